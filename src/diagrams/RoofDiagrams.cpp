/*
 * Draws the roof coefficient plans on a fixed pixel template and builds the set for one building
 * kind. roofDiagrams picks the coefficients from the RoofCpe record and puts them in the order the
 * template expects, once per wind direction. drawRoofDiagram then makes a blank image, draws the
 * outline and hands over to the layout helper for that kind and mode. The helpers share the
 * painter and its current pen, so the order of pen changes matters. They take the six values by
 * position, so the argument order in roofDiagrams and the text positions in the helpers must
 * change together.
 */
#include "diagrams/RoofDiagrams.h"

#include "core/ExternalCoefficients.h"
#include "diagrams/DiagramPrimitives.h"

#include <QPainter>

#include <array>

namespace {
QString number(double value)
{
    return formatCoefficient(value);
}

// Draws the arrow and label of the wind against the plan: from the top for 0, from the left for
// 90, from the right for -90. Another mode draws nothing.
void windMark(QPainter& canvas, int mode)
{
    switch (mode) {
    case 0:
        drawArrow(canvas, 100, 10, 100, 40);
        drawTextAt(canvas, 110, 15, QStringLiteral("0°"));
        break;
    case 90:
        drawArrow(canvas, 5, 128, 35, 128);
        drawCentredText(canvas, 17, 118, QStringLiteral("90°"));
        break;
    case -90:
        drawArrow(canvas, 196, 128, 166, 128);
        drawCentredText(canvas, 184, 118, QStringLiteral("-90°"));
        break;
    default:
        break;
    }
}

// Draws a dash-dot line and puts the plain 1-wide pen back, so the arrows and leader lines drawn
// afterwards are not dashed. A caller using a 2-wide pen has to finish with it first.
void zoneLimit(QPainter& canvas, int x1, int y1, int x2, int y2)
{
    setPen(canvas, 1, Qt::DashDotLine);
    drawLine(canvas, x1, y1, x2, y2);
    setPen(canvas, 1);
}

// Gable at 0° and 90°, and the mono-pitch roof at 0°: six zones in three rows.
void sixZones(QPainter& canvas, BuildingKind kind, int mode, const std::array<double, 6>& v)
{
    // The ridge is drawn with the 2-wide pen left by drawRoofDiagram, as heavy as the outline, so
    // it must come before the pen drops to 1. A mono-pitch roof has no ridge, and the same line
    // becomes a dash-dot zone limit.
    if (kind == BuildingKind::Gable) {
        drawLine(canvas, 100, 47, 100, 207); // the ridge
        setPen(canvas, 1);
    } else {
        setPen(canvas, 1);
        zoneLimit(canvas, 100, 47, 100, 207);
    }
    zoneLimit(canvas, 54, 128, 145, 128);
    zoneLimit(canvas, 54, 87, 145, 87);
    windMark(canvas, mode);

    // Values go row by row, left then right: v[0] and v[1] in the top row, v[2] and v[3] in the
    // middle, v[4] and v[5] at the bottom. The letters below follow the same order.
    drawCentredText(canvas, 77, 70, number(v[0]));
    drawCentredText(canvas, 122, 70, number(v[1]));
    drawCentredText(canvas, 77, 114, number(v[2]));
    drawCentredText(canvas, 122, 114, number(v[3]));
    drawCentredText(canvas, 77, 168, number(v[4]));
    drawCentredText(canvas, 122, 168, number(v[5]));

    const bool gable = kind == BuildingKind::Gable;
    drawCentredText(canvas, 77, 59, gable ? QStringLiteral("E") : QStringLiteral("H"));
    drawCentredText(canvas, 122, 59, gable ? QStringLiteral("G") : QStringLiteral("L"));
    drawCentredText(canvas, 77, 102, gable ? QStringLiteral("F") : QStringLiteral("H"));
    drawCentredText(canvas, 122, 102, gable ? QStringLiteral("H") : QStringLiteral("L"));
    drawCentredText(canvas, 77, 156, QStringLiteral("I"));
    drawCentredText(canvas, 122, 156, QStringLiteral("J"));
}

// Mono-pitch roof with the wind across the slope (90° or -90°), with a side view of the
// roof above the plan.
void monoAcross(QPainter& canvas, int mode, const std::array<double, 6>& v)
{
    drawRectangle(canvas, 54, 47, 145, 208);
    // The side view stands on the plan's width, still with the 2-wide pen. As y grows downwards,
    // its left end (y 13) is the high one and its right end (y 24) the low one, matching H on the
    // left and L on the right.
    drawLine(canvas, 54, 36, 54, 13);
    drawLine(canvas, 54, 13, 145, 24);
    drawLine(canvas, 145, 24, 145, 36);
    setPen(canvas, 1);
    zoneLimit(canvas, 100, 47, 100, 207);
    zoneLimit(canvas, 54, 128, 145, 128);

    windMark(canvas, mode);
    // The wind is shown a second time beside the side view, at half its height: 24.5 lies midway
    // between 13 and 36.
    if (mode == 90) {
        drawArrow(canvas, 5, 24.5, 35, 24.5);
        drawCentredText(canvas, 17, 14, QStringLiteral("90°"));
    } else {
        drawArrow(canvas, 196, 24.5, 166, 24.5);
        drawCentredText(canvas, 184, 14, QStringLiteral("-90°"));
    }

    // This layout has four places, so v[4] and v[5] are not printed.
    drawCentredText(canvas, 77, 87, number(v[0]));
    drawCentredText(canvas, 122, 87, number(v[1]));
    drawCentredText(canvas, 77, 168, number(v[2]));
    drawCentredText(canvas, 122, 168, number(v[3]));

    drawCentredText(canvas, 77, 99, QStringLiteral("H"));
    drawCentredText(canvas, 122, 99, QStringLiteral("L"));
    drawCentredText(canvas, 77, 156, QStringLiteral("I"));
    drawCentredText(canvas, 122, 156, QStringLiteral("J"));
}

// Arch with the wind from the top: three limits cut the plan into four bands, A to D from the
// windward edge, which take v[0] to v[3].
void archAlong(QPainter& canvas, const std::array<double, 6>& v)
{
    setPen(canvas, 1);
    zoneLimit(canvas, 54, 133, 145, 133);
    zoneLimit(canvas, 54, 105, 145, 105);
    zoneLimit(canvas, 54, 76, 145, 76);
    windMark(canvas, 0);

    drawCentredText(canvas, 122, 62, number(v[0]));
    drawCentredText(canvas, 122, 91, number(v[1]));
    drawCentredText(canvas, 122, 119, number(v[2]));
    drawCentredText(canvas, 100, 168, number(v[3]));

    drawCentredText(canvas, 77, 62, QStringLiteral("A"));
    drawCentredText(canvas, 77, 91, QStringLiteral("B"));
    drawCentredText(canvas, 77, 119, QStringLiteral("C"));
    drawCentredText(canvas, 100, 156, QStringLiteral("D"));
}

// Six strips across the wind; read from the windward edge they carry values 3, 2, 1, 6,
// 5, 4, each written at the margin at the end of a leader line.
void archAcross(QPainter& canvas, const std::array<double, 6>& v)
{
    setPen(canvas, 1);
    for (int x : {70, 85, 100, 114, 129})
        zoneLimit(canvas, x, 47, x, 207);
    windMark(canvas, 90);

    // Each leader starts in the middle of its strip: 92 lies between 85 and 100, the third strip,
    // and carries v[0]; 107 lies in the fourth and carries v[5]. The three heights (198, 178, 158)
    // keep the numbers in each margin apart.
    drawLine(canvas, 92, 198, 5, 198);
    drawLine(canvas, 107, 198, 196, 198);
    drawCentredText(canvas, 17, 189, number(v[0]));
    drawCentredText(canvas, 184, 189, number(v[5]));
    drawLine(canvas, 77, 178, 5, 178);
    drawLine(canvas, 122, 178, 196, 178);
    drawCentredText(canvas, 17, 169, number(v[1]));
    drawCentredText(canvas, 184, 169, number(v[4]));
    drawLine(canvas, 62, 158, 5, 158);
    drawLine(canvas, 137, 158, 196, 158);
    drawCentredText(canvas, 17, 149, number(v[2]));
    drawCentredText(canvas, 184, 149, number(v[3]));
}
} // namespace

void drawRoofDiagram(QImage& bitmap, BuildingKind kind, int mode, double value1, double value2,
                     double value3, double value4, double value5, double value6)
{
    bitmap = emptyDiagram(kRoofDiagramWidth, kRoofDiagramHeight);
    // The blank image is already set, so a multi-storey building gets an empty picture rather than
    // an unset one.
    if (kind == BuildingKind::MultiStorey)
        return;
    const std::array<double, 6> v{value1, value2, value3, value4, value5, value6};
    QPainter canvas(&bitmap);
    startDiagram(canvas);
    // The layouts start with this 2-wide pen, and some draw with it before thinning it.
    setPen(canvas, 2);
    drawRectangle(canvas, 54, 47, 145, 208);

    switch (kind) {
    case BuildingKind::Gable:
        if (mode == 0 || mode == 90)
            sixZones(canvas, kind, mode, v);
        break;
    case BuildingKind::MonoPitch:
        if (mode == 0)
            sixZones(canvas, kind, mode, v);
        else if (mode == 90 || mode == -90)
            monoAcross(canvas, mode, v);
        break;
    case BuildingKind::Arch:
        if (mode == 0)
            archAlong(canvas, v);
        else if (mode == 90)
            archAcross(canvas, v);
        break;
    case BuildingKind::MultiStorey:
        break;
    }
    setPen(canvas, 1);
}

std::vector<RoofDiagram> roofDiagrams(BuildingKind kind, const RoofCpe& c)
{
    std::vector<RoofDiagram> drawings;
    auto draw = [&](int mode, double v1, double v2, double v3, double v4, double v5, double v6) {
        RoofDiagram d;
        d.mode = mode;
        drawRoofDiagram(d.image, kind, mode, v1, v2, v3, v4, v5, v6);
        drawings.push_back(d);
    };
    switch (kind) {
    case BuildingKind::Gable:
        // At 0° the coefficient changes from row to row, so both places of a row get the same
        // value. At 90° it changes from left to right, so EF and GH repeat in the two upper rows.
        draw(0, c.Roof0EG, c.Roof0EG, c.Roof0FH, c.Roof0FH, c.Roof0IJ, c.Roof0IJ);
        draw(90, c.Roof90EF, c.Roof90GH, c.Roof90EF, c.Roof90GH, c.Roof90I, c.Roof90J);
        break;
    case BuildingKind::MonoPitch:
        draw(0, c.Mono0H1L1, c.Mono0H1L1, c.Mono0H2L2, c.Mono0H2L2, c.Mono0IJ, c.Mono0IJ);
        // The zeros fill the fifth and sixth arguments, which monoAcross does not print.
        draw(90, c.Mono90H, c.Mono90L, c.Mono90H, c.Mono90L, 0, 0);
        draw(-90, c.MonoM90H, c.MonoM90L, c.MonoM90H, c.MonoM90L, 0, 0);
        break;
    case BuildingKind::Arch: {
        const auto& t = c.Arch90; // T2..T7
        draw(0, c.Arch0[0], c.Arch0[1], c.Arch0[2], c.Arch0[3], 0, 0);
        // The order undoes the one in archAcross, so that t[0] to t[5] run from the windward edge
        // to the leeward one. For example, t[0] is passed as the third value, which archAcross
        // prints for the first strip.
        draw(90, t[2], t[1], t[0], t[5], t[4], t[3]);
        break;
    }
    case BuildingKind::MultiStorey:
        break;
    }
    return drawings;
}
