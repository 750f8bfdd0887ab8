/*
 * Draws the wall coefficients on two fixed plans of the shed, one for each wind direction.
 * wallDiagram0 and wallDiagram90 take the values from a WallCpe record and pass them to the
 * matching draw function, which replaces the image, draws the plan, boxes and arrows, and prints
 * the numbers. Box depths and arrow directions belong to the template and do not follow the size
 * or sign of a value. The shapes are tied together only by their pixel coordinates, so moving a
 * wall means moving its boxes, arrows and texts too.
 */
#include "diagrams/WallDiagrams.h"

#include "core/ExternalCoefficients.h"
#include "diagrams/DiagramPrimitives.h"

#include <QPainter>

namespace {
QString number(double value)
{
    return formatCoefficient(value);
}
} // namespace

// The plan is symmetrical about the wind, so each of the three side values is printed twice, at A
// and at B. The 140-pixel side walls are cut at a quarter and at half: 100 to 135, 135 to 170 and
// 170 to 240. On the windward face a step of 19.5 gives five arrows (96, 115.5, 135, 154.5, 174),
// which is why the loop counts in double; the leeward face has three.
void drawWallDiagram0(QImage& bitmap, double wall0A1B1, double wall0A2B2, double wall0A3B3,
                      double wall0C, double wall0D)
{
    // The image is replaced before the painter opens on it, since an image must not be reassigned
    // while it is being painted.
    bitmap = emptyDiagram(kWallDiagramWidth, kWallDiagramHeight);
    QPainter canvas(&bitmap);
    startDiagram(canvas);

    // The plan, and the wind from the top.
    setPen(canvas, 2);
    drawRectangle(canvas, 96, 100, 176, 240);
    setPen(canvas, 1);
    drawArrow(canvas, 136, 10, 136, 40);
    drawTextAt(canvas, 146, 15, QStringLiteral("0°"));

    // Zone boxes outside the walls.
    drawRectangle(canvas, 61, 99, 96, 136);
    drawRectangle(canvas, 175, 99, 211, 136);
    drawRectangle(canvas, 71, 135, 96, 171);
    drawRectangle(canvas, 175, 135, 201, 171);
    drawRectangle(canvas, 84, 170, 96, 240);
    drawRectangle(canvas, 175, 170, 188, 240);
    drawRectangle(canvas, 96, 75, 175, 100);
    drawRectangle(canvas, 96, 239, 175, 252);

    // The limit at y 135 is drawn as two short stubs from the walls, the one at y 170 right across
    // the plan.
    setPen(canvas, 1, Qt::DashDotLine);
    drawLine(canvas, 96, 135, 116, 135);
    drawLine(canvas, 175, 135, 156, 135);
    drawLine(canvas, 96, 170, 175, 170);
    setPen(canvas, 1);

    // Zones A1 and B1.
    drawArrow(canvas, 96, 99, 61, 99);
    drawArrow(canvas, 96, 135, 61, 135);
    drawTextAt(canvas, 26, 110, number(wall0A1B1));
    drawTextAt(canvas, 101, 110, QStringLiteral("A1"));
    drawArrow(canvas, 175, 99, 210, 99);
    drawArrow(canvas, 175, 135, 210, 135);
    drawTextAt(canvas, 216, 110, number(wall0A1B1));
    drawTextAt(canvas, 156, 110, QStringLiteral("B1"));

    // Zones A2 and B2.
    drawArrow(canvas, 96, 170, 71, 170);
    drawTextAt(canvas, 36, 145, number(wall0A2B2));
    drawTextAt(canvas, 101, 145, QStringLiteral("A2"));
    // One arrow on each side is enough here, because the longer arrows of A1 and B1 at y 135
    // already mark the upper end of this zone.
    drawArrow(canvas, 175, 170, 200, 170);
    drawTextAt(canvas, 206, 145, number(wall0A2B2));
    drawTextAt(canvas, 156, 145, QStringLiteral("B2"));

    // Zones A3 and B3.
    drawArrow(canvas, 96, 205, 84, 205);
    drawArrow(canvas, 96, 239, 84, 239);
    drawTextAt(canvas, 46, 200, number(wall0A3B3));
    drawTextAt(canvas, 101, 200, QStringLiteral("A3"));
    drawArrow(canvas, 175, 205, 187, 205);
    drawArrow(canvas, 175, 239, 187, 239);
    drawTextAt(canvas, 196, 200, number(wall0A3B3));
    drawTextAt(canvas, 156, 200, QStringLiteral("B3"));

    // Face C, windward, and face D.
    for (double x = 96; x < 176; x += 19.5)
        drawArrow(canvas, x, 75, x, 99);
    drawCentredText(canvas, 136, 60, number(wall0C));
    for (double x = 96; x < 176; x += 39)
        drawArrow(canvas, x, 240, x, 251);
    drawCentredText(canvas, 136, 265, number(wall0D));

    drawCentredText(canvas, 136, 110, QStringLiteral("C"));
    drawCentredText(canvas, 136, 230, QStringLiteral("D"));
}

// Here the symmetry is between top and bottom, so the C1D1 and C2D2 values are each printed twice,
// while A and B face along the wind and have one number each.
void drawWallDiagram90(QImage& bitmap, double wall90A, double wall90B, double wall90C1D1,
                       double wall90C2D2)
{
    bitmap = emptyDiagram(kWallDiagramWidth, kWallDiagramHeight);
    QPainter canvas(&bitmap);
    startDiagram(canvas);

    setPen(canvas, 2);
    drawRectangle(canvas, 106, 74, 186, 214);
    drawCentredText(canvas, 126, 84, QStringLiteral("C1"));
    drawCentredText(canvas, 166, 84, QStringLiteral("C2"));
    drawCentredText(canvas, 126, 204, QStringLiteral("D1"));
    drawCentredText(canvas, 166, 204, QStringLiteral("D2"));
    drawCentredText(canvas, 116, 144, QStringLiteral("A"));
    drawCentredText(canvas, 176, 144, QStringLiteral("B"));

    // The wind from the left.
    setPen(canvas, 1);
    drawArrow(canvas, 5, 144, 35, 144);
    drawCentredText(canvas, 17, 134, QStringLiteral("90°"));

    drawRectangle(canvas, 105, 39, 147, 74);
    drawRectangle(canvas, 146, 54, 186, 74);
    // The boxes below the plan are given bottom edge first and the one at B right edge first, so
    // drawRectangle receives its corners in either order.
    drawRectangle(canvas, 105, 249, 147, 213);
    drawRectangle(canvas, 146, 234, 186, 213);
    drawRectangle(canvas, 81, 73, 106, 214);
    drawRectangle(canvas, 198, 73, 185, 214);

    // Faces A (windward) and B.
    for (int y = 73; y <= 213; y += 35) {
        // Five arrows on each face, at y 73, 108, 143, 178 and 213: those on A point into the
        // wall, those on B away from it.
        drawArrow(canvas, 81, y, 105, y);
        drawArrow(canvas, 186, y, 197, y);
    }
    // Zones C1, C2 and D1, D2.
    drawArrow(canvas, 105, 73, 105, 39);
    // The arrow on the border between the two zones has the length of C1's box, so it reaches past
    // the shallower box of C2. The one at the bottom does the same with D1 and D2.
    drawArrow(canvas, 146, 73, 146, 39);
    drawArrow(canvas, 185, 73, 185, 54);
    drawArrow(canvas, 105, 215, 105, 249);
    drawArrow(canvas, 146, 215, 146, 249);
    drawArrow(canvas, 185, 215, 185, 234);

    drawCentredText(canvas, 126, 29, number(wall90C1D1));
    drawCentredText(canvas, 126, 259, number(wall90C1D1));
    drawCentredText(canvas, 166, 44, number(wall90C2D2));
    drawCentredText(canvas, 166, 244, number(wall90C2D2));
    drawCentredText(canvas, 56, 144, number(wall90A));
    drawCentredText(canvas, 221, 144, number(wall90B));
}

QImage wallDiagram0(const WallCpe& cpe)
{
    QImage image;
    // The painter is local to the draw function and has ended by the time it returns, so the image
    // is free to be handed on.
    drawWallDiagram0(image, cpe.Wall0A1B1, cpe.Wall0A2B2, cpe.Wall0A3B3, cpe.Wall0C, cpe.Wall0D);
    return image;
}

QImage wallDiagram90(const WallCpe& cpe)
{
    QImage image;
    drawWallDiagram90(image, cpe.Wall90A, cpe.Wall90B, cpe.Wall90C1D1, cpe.Wall90C2D2);
    return image;
}
