// qzb_pin.bmp: the pin drawn on the map where V0 was taken.

#include "Bmp.h"
#include "Generators.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kWidth = 21;
constexpr int kHeight = 36;
// The pin's point; the program draws the picture at (marker − point).
constexpr int kPointX = 10;
constexpr int kPointY = 35;
// The transparent colour is the bottom-left pixel's; nothing of the pin uses it.
const QRgb kTransparent = qRgb(255, 0, 255);
} // namespace

void generatePin(const GeneratorContext& c)
{
    QImage art(kWidth, kHeight, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(10.5, 10.8);
        const double radius = 9.0;
        const QPointF tip(kPointX + 0.5, kPointY + 0.5);
        QPainterPath body;
        body.moveTo(tip);
        body.cubicTo(QPointF(10.5, 27), QPointF(1.5, 19.5), QPointF(1.5, 10.8));
        body.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 180,
                   -180);
        body.cubicTo(QPointF(19.5, 19.5), QPointF(10.5, 27), tip);
        body.closeSubpath();
        p.setPen(QPen(QColor(0x6e, 0x0f, 0x1c), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xd6, 0x28, 0x3c));
        p.drawPath(body);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf2, 0x6b, 0x7a));
        p.drawEllipse(QPointF(8.0, 7.6), 3.0, 2.2); // highlight
        p.setBrush(Qt::white);
        p.drawEllipse(centre, 3.4, 3.4);
    }
    // Transparency is all or nothing: half-covered edge pixels become the pin's outline
    // or the background, never a blend with the background colour.
    QImage pin(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb a = art.pixel(x, y);
            QRgb out = kTransparent;
            if (qAlpha(a) >= 110)
                out = qRgb(qRed(a) * 255 / qAlpha(a), qGreen(a) * 255 / qAlpha(a),
                           qBlue(a) * 255 / qAlpha(a));
            if (out != kTransparent && qRed(out) == 255 && qGreen(out) == 0 && qBlue(out) == 255)
                out = qRgb(254, 0, 254);
            pin.setPixel(x, y, out);
        }
    // The point itself is always drawn, so the pin visibly touches the site.
    pin.setPixel(kPointX, kPointY, qRgb(0x6e, 0x0f, 0x1c));
    pin.setPixel(kPointX, kPointY - 1, qRgb(0x6e, 0x0f, 0x1c));
    pin.setPixel(0, kHeight - 1, kTransparent);
    writeBmp24(pin, c.outDir + "/qzb_pin.bmp");
}
