// mapa.bmp, mapa_gradiente.bmp and the text files that describe them.

#include "Bmp.h"
#include "Generators.h"
#include "MapModel.h"
#include "core/Capitals.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Speeds that get an isopleth on the map and a tick on the legend. The legend's scale runs from 30
// to 50, so a level outside that range would put its tick off the bar.
const double kLevels[] = {30, 35, 40, 45, 50};

const QColor kOcean(0xe3, 0xed, 0xf4);
const QColor kNeighbour(0xf3, 0xf1, 0xec);
const QColor kNeighbourBorder(0xc4, 0xc0, 0xb6);
const QColor kCoast(0x4a, 0x55, 0x60);
// Partly transparent: a border traced by two neighbouring states is stroked twice and comes out
// darker than one traced once.
const QColor kStateBorder(0x55, 0x66, 0x77, 110);
const QColor kIsopleth(0x1d, 0x35, 0x57);
const QColor kText(0x1d, 0x35, 0x57);
const QColor kMutedText(0x5a, 0x66, 0x72);

// Pale at 30 m/s, deeper towards 50, light enough for the lines and the pin on top.
QColor speedColour(double v)
{
    struct Stop
    {
        double v;
        QColor c;
    };
    // Speeds must rise from entry to entry, and the ends must match the clamp below, or the search
    // would pick a wrong segment or none.
    static const Stop stops[] = {{30, QColor(0xf6, 0xf7, 0xdf)},
                                 {35, QColor(0xdc, 0xef, 0xc9)},
                                 {40, QColor(0xb3, 0xe0, 0xc2)},
                                 {45, QColor(0x85, 0xc9, 0xc9)},
                                 {50, QColor(0x5d, 0xa8, 0xcc)}};
    v = std::clamp(v, 30.0, 50.0);
    for (std::size_t i = 0; i + 1 < std::size(stops); ++i) {
        if (v <= stops[i + 1].v) {
            // Share of the way from one stop to the next: 42.5 lies between 40 and 45 and gives t
            // = 0.5, an even mix of the two colours.
            const double t = (v - stops[i].v) / (stops[i + 1].v - stops[i].v);
            const QColor& a = stops[i].c;
            const QColor& b = stops[i + 1].c;
            return QColor::fromRgbF(static_cast<float>(a.redF() + t * (b.redF() - a.redF())),
                                    static_cast<float>(a.greenF() + t * (b.greenF() - a.greenF())),
                                    static_cast<float>(a.blueF() + t * (b.blueF() - a.blueF())));
        }
    }
    // A clamped speed has returned from the loop by now; only a NaN, which fails each comparison,
    // gets here.
    return stops[std::size(stops) - 1].c;
}

bool isCoded(const MapModel& m, QPointF p)
{
    // Rounds down instead of cutting off the fraction: a cast alone would turn -0.4 into 0 and
    // count a point left of the picture as column 0.
    const int x = static_cast<int>(std::floor(p.x()));
    const int y = static_cast<int>(std::floor(p.y()));
    return x >= 0 && y >= 0 && x < m.coded.width() && y < m.coded.height() &&
           m.coded.constScanLine(y)[x] != 0;
}

// Well inside the country: the whole label fits on land.
bool roomForLabel(const MapModel& m, QPointF p)
{
    // Tests eight points, 45° apart, on a circle of 6 pixels around p. One of them off the coded
    // area or off the picture is enough to refuse the place.
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265358979 / 4;
        if (!isCoded(m, p + QPointF(6 * std::cos(a), 6 * std::sin(a))))
            return false;
    }
    return true;
}

// Label points of one level: the middle of the longest stretches of its lines that lie
// well inside the country, far enough from the labels already placed.
std::vector<QPointF> labelPoints(const MapModel& m, const std::vector<QPolygonF>& lines,
                                 const std::vector<QPointF>& taken)
{
    struct Run
    {
        double length;
        QPointF middle;
    };
    std::vector<Run> runs;
    for (const QPolygonF& line : lines) {
        // Collects consecutive points with room for a label. A point without room ends the
        // stretch, so one line can yield several.
        QPolygonF run;
        // Ends the current stretch: measures it, records the point halfway along its length and
        // empties it for the next. A stretch of no points or one point has no segment and records
        // nothing, so calling this twice in a row does no harm.
        auto close = [&]() {
            double length = 0;
            for (int i = 1; i < run.size(); ++i)
                length += QLineF(run[i - 1], run[i]).length();
            double half = length / 2;
            for (int i = 1; i < run.size(); ++i) {
                const double seg = QLineF(run[i - 1], run[i]).length();
                // Walks the segments until the remaining half fits in one. With segments of 4, 10
                // and 2 the half is 8: the first leaves 4, and the point lies 4/10 along the
                // second.
                if (seg >= half) {
                    runs.push_back({length, QLineF(run[i - 1], run[i]).pointAt(half / seg)});
                    break;
                }
                half -= seg;
            }
            run.clear();
        };
        for (const QPointF& p : line) {
            if (roomForLabel(m, p))
                run << p;
            else
                close();
        }
        // The last stretch ends with the line itself, with no refused point to close it.
        close();
    }
    // Longest first: the length checks below can then stop the search outright, since what follows
    // is no longer.
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.length > b.length; });
    std::vector<QPointF> chosen;
    for (const Run& r : runs) {
        if (r.length < 12)
            break;
        const bool second = !chosen.empty();
        // A level gets a second label only from a stretch of at least 120 pixels.
        if (second && r.length < 120)
            break;
        bool free = true;
        // Labels of other levels must be more than 28 pixels away, and the level's own first
        // label, tested next, more than 150. A stretch that fails is passed over and a shorter one
        // may still be chosen.
        for (const QPointF& t : taken)
            free = free && QLineF(t, r.middle).length() > 28;
        for (const QPointF& t : chosen)
            free = free && QLineF(t, r.middle).length() > 150;
        if (free)
            chosen.push_back(r.middle);
        if (chosen.size() == 2)
            break;
    }
    return chosen;
}

// Sizes the box from the text in the same font it is drawn with, 6 pixels wider than the text, and
// centres both on the given point.
void drawLabel(QPainter& p, QPointF centre, const QString& text, const QFont& font)
{
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text) + 6;
    const double h = fm.ascent() + 3;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    p.setPen(QPen(kIsopleth, 0.8));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(box, 3, 3);
    p.setFont(font);
    p.setPen(kText);
    p.drawText(box, Qt::AlignCenter, text);
}

QFont uiFont(double pixelSize, bool bold = false)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(static_cast<int>(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void drawLegend(QPainter& p)
{
    const QRectF bar(262, 433, 118, 9);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    // One gradient stop for each m/s, from the function that colours the map, so the bar shows the
    // same uneven steps between colours as the field.
    for (int i = 0; i <= 20; ++i)
        g.setColorAt(i / 20.0, speedColour(30 + i));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(bar);
    p.setPen(QPen(kMutedText, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar);
    p.setFont(uiFont(9));
    for (double v : kLevels) {
        // 35 m/s lies a quarter along the bar: 262 + 5 / 20 · 118 = 291.5.
        const double x = bar.left() + (v - 30) / 20 * bar.width();
        p.setPen(QPen(kIsopleth, 1));
        p.drawLine(QPointF(x, bar.top()), QPointF(x, bar.bottom() + 2));
        p.setPen(kText);
        p.drawText(QRectF(x - 12, bar.bottom() + 2, 24, 12), Qt::AlignCenter, QString::number(v));
    }
    p.setFont(uiFont(9, true));
    p.drawText(QRectF(bar.left() - 2, bar.top() - 15, 140, 13), Qt::AlignLeft | Qt::AlignVCenter,
               "V0 (m/s)");
}

void drawTitle(QPainter& p)
{
    p.setPen(kText);
    p.setFont(uiFont(13, true));
    // This box and the two below all end at x = 386, which lines the right-aligned texts up 7
    // pixels from the picture's edge.
    p.drawText(QRectF(200, 4, 186, 18), Qt::AlignRight | Qt::AlignVCenter, "Velocidade básica V0");
    p.setFont(uiFont(9));
    p.setPen(kMutedText);
    p.drawText(QRectF(240, 21, 146, 12), Qt::AlignRight | Qt::AlignVCenter, "isopletas em m/s");
    p.drawText(QRectF(240, 33, 146, 12), Qt::AlignRight | Qt::AlignVCenter,
               "aproximação da NBR 6123");
}

void copyFile(const GeneratorContext& c, const QString& name)
{
    const QString target = c.outDir + "/" + name;
    // QFile::copy refuses to overwrite, so a file from an earlier run has to go first. The result
    // is not checked: there may be nothing to remove, and if removal fails the copy fails too and
    // throws.
    QFile::remove(target);
    if (!QFile::copy(c.dataDir + "/" + name, target))
        throw std::runtime_error("cannot copy " + name.toStdString());
}
} // namespace

void generateMap(const GeneratorContext& c)
{
    const MapModel& m = c.map();
    QImage image(MapModel::kWidth, MapModel::kHeight, QImage::Format_RGB32);
    image.fill(kOcean);

    // The field's colours, filled through the country's outline so its edge is smooth.
    QImage shade(MapModel::kWidth, MapModel::kHeight, QImage::Format_RGB32);
    for (int j = 0; j < shade.height(); ++j) {
        // Format_RGB32 stores one 32-bit value per pixel, which is what lets a scan line be
        // written as QRgb.
        auto* line = reinterpret_cast<QRgb*>(shade.scanLine(j));
        for (int i = 0; i < shade.width(); ++i)
            line[i] = speedColour(m.speeds.at(i, j)).rgb();
    }

    // Painting order is stacking order: neighbours, coast, field, state borders, isopleths,
    // capitals, labels, then title and legend.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    for (const Region& r : m.neighbours) {
        p.setPen(QPen(kNeighbourBorder, 0.7));
        p.setBrush(kNeighbour);
        p.drawPath(m.path(r));
    }

    // The coast: a dark stroke under the fill, so only its outer half shows.
    p.setPen(QPen(kCoast, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(m.brazil);
    p.setPen(Qt::NoPen);
    // A texture brush is laid out from the painter's origin, and shade has the picture's size, so
    // each shade pixel lands on the picture pixel it was computed for.
    p.setBrush(QBrush(shade));
    for (const Region& r : m.states)
        p.drawPath(m.path(r));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kStateBorder, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Region& r : m.states)
        p.drawPath(m.path(r));

    p.save();
    // The speed grid covers the whole rectangle, so contour lines run on over the sea and the
    // neighbours; the clip cuts them at the outline. The restore after the loop lifts it, or
    // labels and dots near the coast would be cut as well.
    p.setClipPath(m.brazil);
    // Labels are only gathered here and drawn after the last level and the capitals, so that no
    // line or dot crosses a label.
    std::vector<std::pair<QPointF, QString>> labels;
    // Grows from level to level: 30 chooses its places first and the higher levels have to keep
    // clear of them.
    std::vector<QPointF> taken;
    for (double level : kLevels) {
        const std::vector<QPolygonF> lines = contourLines(m.speeds, level);
        p.setPen(QPen(kIsopleth, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF& line : lines)
            p.drawPolyline(line);
        for (const QPointF& at : labelPoints(m, lines, taken)) {
            taken.push_back(at);
            labels.emplace_back(at, QString::number(level));
        }
    }
    p.restore();

    // Capitals as small dots, for orientation.
    const auto capitals = loadCapitalsFile((c.dataDir + "/capitais.txt").toStdString());
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(kCoast);
    for (const Capital& cap : capitals)
        p.drawEllipse(m.toPixel({cap.lon, cap.lat}), 1.8, 1.8);

    for (const auto& [at, text] : labels)
        drawLabel(p, at, text, uiFont(10, true));

    drawTitle(p);
    drawLegend(p);
    p.end();
    writeBmp24(image, c.outDir + "/mapa.bmp");
}

// Writes pixel values directly, without a painter, because smoothed edges would produce red values
// that read as false speeds. Takes the speeds and the coded area from the same model as the map,
// so both pictures agree pixel for pixel.
void generateMapMask(const GeneratorContext& c)
{
    const MapModel& m = c.map();
    QImage mask(MapModel::kWidth, MapModel::kHeight, QImage::Format_RGB32);
    for (int j = 0; j < mask.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(j));
        for (int i = 0; i < mask.width(); ++i) {
            if (!m.coded.constScanLine(j)[i]) {
                // White has a red of 255, beyond the 200 that stands for 50 m/s, so it cannot be
                // mistaken for a speed.
                line[i] = qRgb(255, 255, 255);
                continue;
            }
            // R = 10·(V − 30) raised to a whole number, so that reading the coding to
            // 0.1 m/s (30 + R/10) never gives less than the field at the pixel's centre.
            // The small allowance keeps a speed that is a whole tenth on that tenth.
            const double v = std::clamp(m.speeds.at(i, j), 30.0, 50.0);
            // 37.32 m/s gives 73.2, raised to 74, which reads back as 37.4. At 40 m/s a product a
            // hair above 100 still gives 100, thanks to the allowance.
            const int r = std::clamp(static_cast<int>(std::ceil(10 * (v - 30) - 1e-6)), 0, 200);
            line[i] = qRgb(r, 0, 0);
        }
    }
    writeBmp24(mask, c.outDir + "/mapa_gradiente.bmp");
}

void copyMapProjection(const GeneratorContext& c)
{
    copyFile(c, MapProjection::kFileName);
}

void copyCapitals(const GeneratorContext& c)
{
    copyFile(c, kCapitalsFileName);
}

// The program reads V0 from the field itself, to 0.1 m/s, where the mask says the map reads.
void copySpeedPoints(const GeneratorContext& c)
{
    copyFile(c, SpeedField::kFileName);
}
