/*
 * Turns computed loads and local coefficients into four kinds of picture: wall edge strips, roof
 * edge strips, the net values of one load case and the forces by storey band. Each is drawn on a
 * fresh picture after startDiagram has set pen, brush and font. The strip drawings fit the plan to
 * the building's proportions, the load case uses one fixed plan, and the storey profile scales
 * heights and forces to its own space. Helpers that change the painter restore it, because
 * drawTextAt fills its cell with whatever brush is current.
 */
#include "diagrams/LoadDrawings.h"

#include "core/LoadCases.h"
#include "core/LocalCoefficients.h"
#include "core/NumberFormat.h"
#include "core/StoreyForces.h"
#include "core/WindAnalysis.h"
#include "diagrams/DiagramPrimitives.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
const QColor kPressure(250, 210, 210);
const QColor kSuction(205, 222, 250);
const QColor kHatch(90, 90, 90);
// Where the building's windward face stands in the storey profile, for 0° and for 90°.
constexpr int kFace0 = 160;
constexpr int kFace90 = 360;

QString number(double value)
{
    return formatCoefficient(value);
}

QString metres(double value)
{
    return QString::fromStdString(formatDisplay(value, 2)) + QStringLiteral(" m");
}

// The plan a × b fitted in a box, a vertical.
QRect fitPlan(double a, double b, const QRect& box)
{
    // Written as a negation so that NaN is caught along with zero and negative sizes; the plan
    // then fills the whole box.
    if (!(a > 0 && b > 0))
        return box;
    // The smaller ratio makes both sides fit: a = 20 and b = 10 in a box 133 wide and 190 high
    // give min(13.3, 9.5) = 9.5, a plan of 95 × 190.
    const double scale = std::min(box.width() / b, box.height() / a);
    // The minimum of 20 pixels keeps a very long or narrow building visible, at the cost of its
    // true proportions.
    const int w = std::max(20, static_cast<int>(b * scale));
    const int h = std::max(20, static_cast<int>(a * scale));
    return QRect(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
}

void hatch(QPainter& p, const QRect& r)
{
    p.save();
    p.setPen(QPen(kHatch, 1));
    p.setBrush(QBrush(kHatch, Qt::BDiagPattern));
    p.drawRect(r);
    p.restore();
}

// A strip at least 4 pixels wide, so that a narrow one still shows.
int atLeast(double pixels)
{
    return std::max(4, static_cast<int>(pixels));
}

// The arrow points the way the wind blows over the plan: downwards from the top edge for 0°, to
// the right from the left edge for 90°. Saving the painter keeps the wider pen out of the drawing
// that follows.
void drawWind(QPainter& p, int wind, const QRect& plan)
{
    p.save();
    setPen(p, 2);
    const QString label = QString::number(wind) + QStringLiteral("°");
    if (wind == 0) {
        drawArrow(p, plan.center().x(), 8, plan.center().x(), 36);
        drawTextAt(p, plan.center().x() + 8, 6, label);
    } else if (wind == 90) {
        drawArrow(p, 4, plan.center().y(), 30, plan.center().y());
        drawTextAt(p, 2, plan.center().y() - 28, label);
    } else {
        const int right = p.device()->width() - 4;
        drawArrow(p, right, plan.center().y(), right - 26, plan.center().y());
        drawTextAt(p, right - 34, plan.center().y() - 28, label);
    }
    p.restore();
}

// A zone box: name and net value on the pressure or suction colour.
void zoneBox(QPainter& p, const QRect& r, const QString& name, double net)
{
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(pressureColour(net));
    // With a pen of width 1, drawRect covers one pixel more than the rectangle's width and height;
    // taking one off keeps the outline inside r and off the neighbouring zone.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.drawText(r, Qt::AlignCenter, name + QLatin1Char('\n') + number(net));
    p.restore();
}
} // namespace

// Zero is neither pressure nor suction and stays white, as does a zone that loadCaseDrawing finds
// no value for.
QColor pressureColour(double value)
{
    return value > 0 ? kPressure : value < 0 ? kSuction : QColor(Qt::white);
}

QImage wallStripsDrawing(const LocalCpe& local, double a, double b)
{
    QImage image = emptyDiagram(kWallStripsWidth, kWallStripsHeight);
    QPainter p(&image);
    startDiagram(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawTextAt(p, 8, 6, QStringLiteral("cpe médio das paredes"));
    const QRect plan = fitPlan(a, b, QRect(70, 56, 133, 190));
    p.drawRect(plan.adjusted(0, 0, -1, -1));
    // Each end of each wall: the windward part of the wall when the wind runs along it.
    const double scaleA = a > 0 ? plan.height() / a : 0;
    // Each direction has its own scale, because fitPlan may have widened one side to its 20-pixel
    // minimum. A size of zero gives scale 0, and atLeast then still shows a strip of 4 pixels.
    const double scaleB = b > 0 ? plan.width() / b : 0;
    // Half the wall is the limit, so the strips of its two ends never overlap. With a = 20 drawn
    // 190 pixels high, a strip of 2 m takes 19 pixels and the limit is 95.
    const int alongA = std::min(plan.height() / 2, atLeast(local.wallStrip * scaleA));
    const int alongB = std::min(plan.width() / 2, atLeast(local.wallStrip * scaleB));
    const int t = 8;
    // bottom() is the last row inside the plan, hence the + 1 that makes the second strip end
    // exactly on it; right() works the same way below.
    for (const int top : {plan.top(), plan.bottom() - alongA + 1}) {
        hatch(p, QRect(plan.left() - t, top, t, alongA));
        hatch(p, QRect(plan.right() + 1, top, t, alongA));
    }
    for (const int left : {plan.left(), plan.right() - alongB + 1}) {
        hatch(p, QRect(left, plan.top() - t, alongB, t));
        hatch(p, QRect(left, plan.bottom() + 1, alongB, t));
    }
    drawCentredText(p, plan.left() - 24, plan.center().y(), QStringLiteral("A"));
    drawCentredText(p, plan.right() + 24, plan.center().y(), QStringLiteral("B"));
    drawCentredText(p, plan.center().x(), plan.top() - 20, QStringLiteral("C"));
    drawCentredText(p, plan.center().x(), plan.bottom() + 20, QStringLiteral("D"));
    const int y = 270;
    drawTextAt(p, 8, y, QStringLiteral("cpe médio = ") + number(local.wall));
    drawTextAt(p, 8, y + 18, QStringLiteral("comprimento da faixa = ") + metres(local.wallStrip));
    drawTextAt(p, 8, y + 36, QStringLiteral("(0,2·b ou h, o menor; a barlavento)"));
    return image;
}

QImage roofStripsDrawing(BuildingKind kind, const LocalCpe& local, double a, double b)
{
    QImage image = emptyDiagram(kRoofStripsWidth, kRoofStripsHeight);
    QPainter p(&image);
    startDiagram(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawTextAt(p, 8, 6, QStringLiteral("cpe médio do telhado"));
    // Without strips there is no plan to draw, so the picture carries only the note.
    if (!local.hasRoofStrips) {
        drawTextAt(p, 8, 40, QStringLiteral("Telhados em arco: a norma"));
        drawTextAt(p, 8, 58, QStringLiteral("não dá coeficientes locais"));
        drawTextAt(p, 8, 76, QStringLiteral("(cpe médio)."));
        return image;
    }
    const QRect plan = fitPlan(a, b, QRect(36, 36, 128, 230));
    p.drawRect(plan.adjusted(0, 0, -1, -1));
    const double scaleA = a > 0 ? plan.height() / a : 0;
    const double scaleB = b > 0 ? plan.width() / b : 0;
    // A quarter of the plan at most for each edge strip, which leaves at least half of it between
    // two opposite ones.
    const int yA = std::min(plan.height() / 4, atLeast(local.roofStrip * scaleA));
    const int yB = std::min(plan.width() / 4, atLeast(local.roofStrip * scaleB));
    const int half = plan.height() / 2;
    std::map<std::string, double> value;
    // Only strips that have a value enter the map; the lookup in strip() then leaves the others
    // out of the plan, though the list below it still names them.
    for (const RoofStrip& s : local.roof) {
        if (s.cpe)
            value[s.key] = *s.cpe;
    }
    // The name is drawn after the hatch, since its opaque cell must cover the lines to be
    // readable.
    auto strip = [&](const std::string& key, const QRect& r, const QString& name) {
        if (!value.count(key))
            return; // no value at this angle: nothing to design the strip for
        hatch(p, r);
        drawCentredText(p, r.center().x(), r.center().y(), name);
    };

    if (kind == BuildingKind::Gable) {
        // Gable edges at the top and bottom; eaves on the long sides; the ridge in the middle.
        const int end1 = std::min(half, atLeast(std::max(b / 3, a / 4) * scaleA));
        strip("oitao", QRect(plan.left(), plan.top(), plan.width(), yA), QStringLiteral("O"));
        strip("oitao", QRect(plan.left(), plan.bottom() - yA + 1, plan.width(), yA),
              QStringLiteral("O"));
        // The eaves strips run between the gable strips: B1 from yA to end1 at both ends, B2 in
        // between. end1 is the larger of b/3 and a/4: with a = 40 and b = 15 that is 10 m, 57
        // pixels on a plan 230 high, under the limit of 115.
        for (const int x : {plan.left(), plan.right() - yB + 1}) {
            strip("beiral1", QRect(x, plan.top() + yA, yB, end1 - yA), QStringLiteral("B1"));
            strip("beiral1", QRect(x, plan.bottom() - end1 + 1, yB, end1 - yA),
                  QStringLiteral("B1"));
            strip("beiral2", QRect(x, plan.top() + end1, yB, plan.height() - 2 * end1),
                  QStringLiteral("B2"));
        }
        // The ridge strip is centred on the plan's width and stops at the gable strips, so the two
        // hatches do not cross.
        strip("cumeeira",
              QRect(plan.center().x() - yB / 2, plan.top() + yA, yB, plan.height() - 2 * yA),
              QStringLiteral("C"));
        // Drawn after the strips, because the label's opaque cell would otherwise interrupt the
        // ridge line.
        p.drawLine(plan.center().x(), plan.top(), plan.center().x(), plan.bottom());
    } else {
        // High eave on the left (H), low eave on the right (L).
        const int toB = std::min(half, atLeast(b * scaleA));
        const int halfW = plan.width() / 2;
        strip("He", QRect(plan.left(), plan.top(), halfW, yA), QStringLiteral("He"));
        strip("He", QRect(plan.left(), plan.bottom() - yA + 1, halfW, yA), QStringLiteral("He"));
        // The right part takes what halfW leaves, so an odd width shows no gap at the plan's edge.
        strip("Le", QRect(plan.left() + halfW, plan.top(), plan.width() - halfW, yA),
              QStringLiteral("Le"));
        strip("Le", QRect(plan.left() + halfW, plan.bottom() - yA + 1, plan.width() - halfW, yA),
              QStringLiteral("Le"));
        const int x1 = plan.left();
        const int x2 = plan.right() - yB + 1;
        // Each entry holds a side's left pixel and the keys of its end and middle strips; the keys
        // serve as labels too.
        for (const auto& [x, one, two] : {std::tuple{x1, "H1", "H2"}, std::tuple{x2, "L1", "L2"}}) {
            strip(one, QRect(x, plan.top() + yA, yB, toB - yA), QLatin1String(one));
            strip(one, QRect(x, plan.bottom() - toB + 1, yB, toB - yA), QLatin1String(one));
            // Once toB reaches its limit of half the plan, an even height leaves no middle part,
            // and H2 and L2 are not drawn.
            if (plan.height() - 2 * toB > 0)
                strip(two, QRect(x, plan.top() + toB, yB, plan.height() - 2 * toB),
                      QLatin1String(two));
        }
        drawCentredText(p, plan.left() - 20, plan.center().y(), QStringLiteral("H"));
        drawCentredText(p, plan.right() + 20, plan.center().y(), QStringLiteral("L"));
    }

    int y = 276;
    for (const RoofStrip& s : local.roof) {
        // The gable roof's strips are listed by their names; the other roofs use the keys, the
        // same marks as on the plan.
        const QString shown = kind == BuildingKind::Gable ? QString::fromStdString(s.name)
                                                          : QString::fromStdString(s.key);
        const QString v = s.cpe ? number(*s.cpe) : QStringLiteral("—");
        drawTextAt(p, 8, y, shown + QStringLiteral(": ") + v);
        y += 16;
    }
    // These lines follow the list, so each further strip moves them down 16 pixels; the picture's
    // fixed height has to leave room for them.
    drawTextAt(p, 8, y + 4, QStringLiteral("largura = ") + metres(local.roofStrip));
    drawTextAt(p, 8, y + 22, QStringLiteral("(h ou 0,15·b, o menor)"));
    return image;
}

// Gathers the net values by zone name, draws the walls and roof as boxes around one plan, then
// lists the edge strips as text. The plan has the same size for every building and is not to
// scale.
QImage loadCaseDrawing(const LoadCase& loadCase)
{
    QImage image = emptyDiagram(kLoadCaseWidth, kLoadCaseHeight);
    QPainter p(&image);
    startDiagram(p);
    std::map<std::string, double> net;
    for (const ZoneLoad& z : loadCase.zones)
        net[z.zone] = z.net;
    // A zone the load case lacks reads as 0. Testing with count first keeps operator[] from adding
    // an entry for it.
    auto at = [&](const char* zone) { return net.count(zone) ? net[zone] : 0.0; };

    const QRect plan(104, 80, 132, 240);
    drawWind(p, loadCase.wind, plan);
    const int third = plan.height() / 3;
    const int halfW = plan.width() / 2;
    const int w = 56;
    // Walls: A on the left, B on the right in three zones; C at the top, D at the bottom in two.
    const char* const sideA[] = {"A1", "A2", "A3"};
    const char* const sideB[] = {"B1", "B2", "B3"};
    for (int i = 0; i < 3; ++i) {
        // Wall boxes stand 4 pixels clear of the plan on both sides: the left ones end at 99 with
        // the plan starting at 104, the right ones start at 240 with the plan ending at 235.
        zoneBox(p, QRect(plan.left() - w - 4, plan.top() + i * third, w, third), sideA[i],
                at(sideA[i]));
        zoneBox(p, QRect(plan.right() + 5, plan.top() + i * third, w, third), sideB[i],
                at(sideB[i]));
    }
    const char* const sideC[] = {"C1", "C2"};
    const char* const sideD[] = {"D1", "D2"};
    for (int i = 0; i < 2; ++i) {
        // The C boxes cover rows 42 to 75, between the 0° arrow, whose tip is on row 36, and the
        // plan's top at 80.
        zoneBox(p, QRect(plan.left() + i * halfW, plan.top() - 38, halfW, 34), sideC[i],
                at(sideC[i]));
        zoneBox(p, QRect(plan.left() + i * halfW, plan.bottom() + 5, halfW, 34), sideD[i],
                at(sideD[i]));
    }
    // The roof: E, F, I on the A side, G, H, J on the B side, from C towards D.
    const char* const roofA[] = {"E", "F", "I"};
    const char* const roofB[] = {"G", "H", "J"};
    for (int i = 0; i < 3; ++i) {
        zoneBox(p, QRect(plan.left(), plan.top() + i * third, halfW, third), roofA[i],
                at(roofA[i]));
        zoneBox(p, QRect(plan.left() + halfW, plan.top() + i * third, plan.width() - halfW, third),
                roofB[i], at(roofB[i]));
    }

    int y = plan.bottom() + 48;
    drawTextAt(p, 8, y,
               QStringLiteral("Cpi = ") + number(loadCase.cpi) +
                   QStringLiteral("; faixas de borda (cpe médio − Cpi):"));
    y += 18;
    int column = 0;
    const QString suffix = QStringLiteral(" (cpe médio)");
    for (const ZoneLoad& z : loadCase.zones) {
        // rfind with position 0 tests only the start of the name. These zones have no box in the
        // plan and appear only here.
        if (z.zone.rfind("local.", 0) != 0)
            continue;
        QString name = QString::fromStdString(zoneDisplayName(z.zone));
        // The heading above already says "cpe médio"; without the suffix the name fits its column
        // better.
        if (name.endsWith(suffix))
            name.chop(suffix.size());
        p.save();
        // drawTextAt fills its cell with the brush, so this colours the text's background as
        // pressure or suction.
        p.setBrush(pressureColour(z.net));
        drawTextAt(p, 8 + column * 110, y, name + QStringLiteral(": ") + number(z.net));
        p.restore();
        // Three columns start at 8, 118 and 228; the row advances after every third entry.
        column = (column + 1) % 3;
        if (column == 0)
            y += 18;
    }
    return image;
}

QImage storeyProfileDrawing(const StoreyForces& forces)
{
    QImage image = emptyDiagram(kStoreyProfileWidth, kStoreyProfileHeight);
    QPainter p(&image);
    startDiagram(p);
    const int top = 40;
    const int bottom = 380;
    drawTextAt(p, 8, 6, QStringLiteral("Forças por pavimento (kN)"));
    drawCentredText(p, 100, 28, QStringLiteral("Vento a 0°"));
    drawCentredText(p, 300, 28, QStringLiteral("Vento a 90°"));
    p.drawLine(0, bottom, kStoreyProfileWidth - 1, bottom);
    // Must come before back() is read: without bands only the titles and the ground line are
    // drawn.
    if (forces.bands.empty())
        return image;
    // The last band's top is taken as the building's height, so the bands must run from the ground
    // up and that top must be above zero, as it divides below.
    const double h = forces.bands.back().zTop;
    double largest = 0;
    // One maximum serves both winds, so arrows on the left and on the right can be compared by
    // length.
    for (const StoreyBand& band : forces.bands)
        largest = std::max({largest, band.f0kN, band.f90kN});
    const double scaleZ = (bottom - top) / h;
    // The largest force gets 100 pixels: with 50 kN as the largest, 1 kN takes 2 pixels.
    const double scaleF = largest > 0 ? 100.0 / largest : 0;
    // The labels of every band while they fit, else of every n-th and the top one.
    const int rowsThatFit = std::max(1, (bottom - top) / 16);
    // The 340 pixels hold 21 rows of 16. With 50 bands, 50 / 21 rounds up to 3, so every third
    // band is labelled; up to 21 bands all are.
    const int every =
        static_cast<int>(std::ceil(static_cast<double>(forces.bands.size()) / rowsThatFit));
    // The building seen across each wind, the arrows reaching its windward face.
    for (const int x : {kFace0, kFace90})
        drawRectangle(p, x, top, x + 30, bottom);
    for (std::size_t i = 0; i < forces.bands.size(); ++i) {
        const StoreyBand& band = forces.bands[i];
        // The arrow stands at the band's mid-height and the dotted line at its top. For h = 34 the
        // scale is 10 pixels per metre, so a band from 3 to 6 m gets its arrow on row 335 and its
        // line on row 320.
        const int y = static_cast<int>(bottom - 0.5 * (band.zTop + band.zBottom) * scaleZ);
        const int yTop = static_cast<int>(bottom - band.zTop * scaleZ);
        p.save();
        p.setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
        p.drawLine(kFace0, yTop, kFace0 + 30, yTop);
        p.drawLine(kFace90, yTop, kFace90 + 30, yTop);
        p.restore();
        setPen(p, 1);
        // The 8 extra pixels leave room for the 7-pixel head even when the force is zero. With the
        // scale of 2 above, 25 kN starts at 160 − 50 − 8 = 102.
        drawArrow(p, kFace0 - band.f0kN * scaleF - 8, y, kFace0, y);
        drawArrow(p, kFace90 - band.f90kN * scaleF - 8, y, kFace90, y);
        // i + 1 counts from one, and the last band is labelled even off the step: with 50 bands
        // and a step of 3, the 48th and the 50th.
        const bool labelled =
            (i + 1) % static_cast<std::size_t>(every) == 0 || i + 1 == forces.bands.size();
        if (labelled) {
            const QFontMetrics m(p.font());
            const QString f0 = QString::fromStdString(formatDisplay(band.f0kN, 1));
            const QString f90 = QString::fromStdString(formatDisplay(band.f90kN, 1));
            // The longest arrow starts at 52 on the left and at 252 on the right, which leaves the
            // space before it for the numbers.
            drawTextAt(p, 4, y - m.height() / 2, f0);
            drawTextAt(p, 204, y - m.height() / 2, f90);
        }
    }
    // The totals come from the record as they are; they are not summed from the bands drawn here.
    drawTextAt(p, 8, bottom + 8,
               QStringLiteral("V = ") + QString::fromStdString(formatDisplay(forces.v0kN, 1)) +
                   QStringLiteral(" kN"));
    drawTextAt(p, 208, bottom + 8,
               QStringLiteral("V = ") + QString::fromStdString(formatDisplay(forces.v90kN, 1)) +
                   QStringLiteral(" kN"));
    return image;
}
