// fator_s1.bmp: the three cases of the topographic factor. The picture has the size of
// its control (393 × 480), so the click regions of the S1 page are positions in it: the
// flat case above y 130, slopes and hills between y 130 and 300 and x 53 and 306, the
// deep valley below y 300.

#include "Bmp.h"
#include "Generators.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kWidth = 393;
constexpr int kHeight = 480;

const QColor kFrame(0xc9, 0xd3, 0xdd);
const QColor kPanel(0xf7, 0xfa, 0xfc);
const QColor kGround(0xe2, 0xd3, 0xad);
const QColor kGroundLine(0x8a, 0x76, 0x4e);
const QColor kWind(0x2f, 0x74, 0xc0);
const QColor kBuilding(0xa9, 0xb4, 0xc0);
const QColor kBuildingLine(0x4a, 0x55, 0x60);
const QColor kText(0x1d, 0x35, 0x57);
const QColor kDimension(0xb0, 0x3a, 0x2e);

QFont font(int pixelSize, bool bold = false, bool italic = false)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Has to come first in each case: its filled background would cover anything drawn there earlier.
void panel(QPainter& p, const QRectF& r, const QString& title)
{
    p.setPen(QPen(kFrame, 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(kText);
    p.setFont(font(11, true));
    p.drawText(r.adjusted(8, 5, -8, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
}

// The value of the factor in a badge at the panel's bottom-right corner, over the ground.
void factorBadge(QPainter& p, const QRectF& r, const QString& factor)
{
    // The same font measures and draws the text. The right edge stays 6 pixels inside the panel,
    // so a longer text makes the badge grow to the left.
    const QFont f = font(11, true, true);
    const double w = QFontMetricsF(f).horizontalAdvance(factor) + 12;
    const QRectF box(r.right() - w - 6, r.bottom() - 24, w, 18);
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 4, 4);
    p.setPen(kText);
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, factor);
}

// Draws the shaft and then a filled head whose tip is exactly at the end point, and leaves the
// painter with no pen and a coloured brush, so callers set their own before drawing on.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width = 1.6)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QLineF back(to, from);
    // Direction from the tip back to the start. Screen y grows downwards, hence the minus here and
    // again in the sines below. For an arrow to the right the two rear corners lie about 5 pixels
    // left of the tip, 2.4 above and below it.
    const double a = std::atan2(-back.dy(), back.dx());
    const double s = 5.5;
    QPolygonF head;
    head << to << to + QPointF(s * std::cos(a + 0.45), -s * std::sin(a + 0.45))
         << to + QPointF(s * std::cos(a - 0.45), -s * std::sin(a - 0.45));
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

// Wind arrows blowing from the left, stacked from y0 upwards.
void wind(QPainter& p, double x, double y0, int count, double step, double length)
{
    // Each arrow is 4 pixels longer than the one below it: a length of 46 with three arrows gives
    // 46, 50 and 54.
    for (int i = 0; i < count; ++i)
        arrow(p, QPointF(x, y0 - i * step), QPointF(x + length + 4 * i, y0 - i * step), kWind);
}

// Takes the middle of the bottom edge as its base. The roof adds 7 pixels above h and 2 on either
// side, which matters when placing things next to it.
void building(QPainter& p, QPointF base, double w, double h)
{
    p.setPen(QPen(kBuildingLine, 1));
    p.setBrush(kBuilding);
    p.drawRect(QRectF(base.x() - w / 2, base.y() - h, w, h));
    QPolygonF roof;
    roof << QPointF(base.x() - w / 2 - 2, base.y() - h) << QPointF(base.x(), base.y() - h - 7)
         << QPointF(base.x() + w / 2 + 2, base.y() - h);
    p.setBrush(QColor(0x7b, 0x87, 0x94));
    p.drawPolygon(roof);
}

// Expects an open path running from one side to the other. A copy is closed down to bottom and
// filled without a pen, then the open original is stroked, so the ground line appears on the
// surface only and not down the sides.
void ground(QPainter& p, const QPainterPath& surface, double bottom)
{
    QPainterPath fill = surface;
    const QPointF end = surface.currentPosition();
    // The first element is the path's starting point, which the closing edge must come back under.
    const QPointF start = surface.elementAt(0);
    fill.lineTo(end.x(), bottom);
    fill.lineTo(start.x(), bottom);
    fill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGround);
    p.drawPath(fill);
    p.setPen(QPen(kGroundLine, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(surface);
}

void dimensionLine(QPainter& p, QPointF a, QPointF b, const QString& label, QPointF labelAt)
{
    // Two arrows from the middle outwards put a head on both ends of the line.
    arrow(p, (a + b) / 2, a, kDimension, 1.0);
    arrow(p, (a + b) / 2, b, kDimension, 1.0);
    p.setPen(kDimension);
    p.setFont(font(11, true, true));
    p.drawText(QRectF(labelAt.x() - 10, labelAt.y() - 8, 20, 16), Qt::AlignCenter, label);
}

void flatCase(QPainter& p)
{
    const QRectF r(6, 6, 381, 118);
    panel(p, r, "Terreno plano ou fracamente acidentado");
    QPainterPath surface(QPointF(14, 98));
    surface.cubicTo(QPointF(90, 92), QPointF(140, 101), QPointF(200, 97));
    surface.cubicTo(QPointF(260, 93), QPointF(320, 100), QPointF(379, 96));
    p.save();
    // Kept one pixel inside the panel, so that the ground does not paint over the frame at the
    // bottom.
    p.setClipRect(r.adjusted(1, 1, -1, -1));
    ground(p, surface, r.bottom());
    p.restore();
    wind(p, 24, 86, 3, 14, 46);
    // Stands on (200, 97), the point where the two surface curves join, so its base meets the
    // ground.
    building(p, QPointF(200, 97), 26, 22);
    factorBadge(p, r, "S1 = 1,0");
}

void slopeCase(QPainter& p)
{
    const QRectF r(53, 134, 253, 162);
    panel(p, r, "Taludes e morros");
    const double baseY = 268, topY = 198;
    // The slope is the straight line between these two points, 74 pixels across and 70 up. The
    // angle, the dashed line and the dimensions use the same levels and follow if they move.
    const QPointF foot(122, baseY), crest(196, topY);
    QPainterPath surface(QPointF(r.left() + 2, baseY));
    surface.lineTo(foot);
    surface.lineTo(crest);
    surface.lineTo(QPointF(r.right() - 2, topY));
    p.save();
    p.setClipRect(r.adjusted(1, 1, -1, -1));
    ground(p, surface, r.bottom());
    p.restore();
    wind(p, 62, 252, 3, 15, 34);

    building(p, QPointF(236, topY), 18, 28);
    // d: the difference of level between the foot and the crest.
    dimensionLine(p, QPointF(284, baseY), QPointF(284, topY), "d", QPointF(295, 233));
    // Carries the level of the foot through the hill to the lower end of d, which stands at x =
    // 284, far from the foot itself.
    p.setPen(QPen(kDimension, 0.8, Qt::DashLine));
    p.drawLine(QPointF(foot.x(), baseY), QPointF(290, baseY));
    // z: the height of the point considered above the ground.
    dimensionLine(p, QPointF(256, topY), QPointF(256, topY - 30), "z", QPointF(266, topY - 15));
    // θ: the mean inclination of the slope.
    p.setPen(QPen(kDimension, 1.1));
    p.setBrush(Qt::NoBrush);
    // atan2(70, 74) is about 43.4°. drawArc counts in sixteenths of a degree, counter-clockwise
    // from the right, so the arc spans 694 from the level line up to the slope.
    const double angle = std::atan2(baseY - topY, crest.x() - foot.x()) * 180 / 3.14159265358979;
    p.drawArc(QRectF(foot.x() - 26, baseY - 26, 52, 52), 0, static_cast<int>(angle * 16));
    p.setPen(kDimension);
    p.setFont(font(11, true, true));
    p.drawText(QRectF(foot.x() + 26, baseY - 18, 16, 14), Qt::AlignCenter, "θ");
    // A narrower rectangle than the panel: it ends at x = 253, which keeps the badge left of the
    // line for d.
    factorBadge(p, QRectF(r.left(), r.top(), 200, r.height()), "S1 = f(z, d, θ)");
}

void valleyCase(QPainter& p)
{
    const QRectF r(6, 304, 381, 170);
    panel(p, r, "Vale profundo protegido de ventos de qualquer direção");
    const double floorY = 440;
    QPainterPath surface(QPointF(14, 368));
    surface.cubicTo(QPointF(70, 362), QPointF(110, 368), QPointF(140, 400));
    // The control points beside (196, floorY) share its height, so the curve is level there and
    // the building stands on flat ground.
    surface.cubicTo(QPointF(160, 430), QPointF(175, floorY), QPointF(196, floorY));
    surface.cubicTo(QPointF(218, floorY), QPointF(232, 430), QPointF(252, 400));
    surface.cubicTo(QPointF(282, 368), QPointF(330, 362), QPointF(379, 366));
    p.save();
    p.setClipRect(r.adjusted(1, 1, -1, -1));
    ground(p, surface, r.bottom());
    p.restore();
    // The wind passes over the valley; down in it the building is sheltered.
    for (int i = 0; i < 3; ++i) {
        // Rows at 356, 345 and 334, each 6 pixels shorter at either end than the one below. The
        // ground stays below y = 362, so the lowest arrow clears the valley's edges.
        const double y = 356 - i * 11;
        arrow(p, QPointF(30 + 6 * i, y), QPointF(350 - 6 * i, y), kWind, 1.4);
    }
    arrow(p, QPointF(170, 418), QPointF(186, 418), QColor(0x8a, 0xb4, 0xe0), 1.2);
    building(p, QPointF(196, floorY), 22, 20);
    factorBadge(p, r, "S1 = 0,9");
}
} // namespace

// The three panels do not overlap, so the cases could be drawn in another order. Their places must
// stay within the click regions described above.
void generateS1Picture(const GeneratorContext& c)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    flatCase(p);
    slopeCase(p);
    valleyCase(p);
    // Ends painting before the image is handed to the writer.
    p.end();
    writeBmp24(image, c.outDir + "/fator_s1.bmp");
}
