/*
 * Paints a veil over the whole map, then each isopleth with a speed tag at its middle, and last
 * the caption with the file's name. The projection turns each line's degrees into the map's
 * pixels, and the drawing is made directly on the image passed in. The order matters: a later veil
 * would fade the lines, and a later line could cross the caption.
 */
#include "diagrams/IsoplethDrawing.h"

#include "core/IsoplethMap.h"
#include "core/MapProjection.h"
#include "core/MapSpeed.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

namespace {
const QColor kLine(0xb0, 0x1c, 0x2e);
const QColor kVeil(255, 255, 255, 185);

// The point halfway along the line, where its speed is written.
QPointF halfway(const QPolygonF& line)
{
    double length = 0;
    for (int i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    // Walks along the pieces until the remaining half length falls inside one. With pieces of 4
    // and 6 the half is 5: the first leaves 1, so the point lies 1/6 along the second.
    double left = length / 2;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF piece(line[i - 1], line[i]);
        if (piece.length() >= left && piece.length() > 0)
            return piece.pointAt(left / piece.length());
        left -= piece.length();
    }
    // Reached when all points coincide and there is no length to halve. The line must have at
    // least one point.
    return line.front();
}

void drawTag(QPainter& p, QPointF centre, const QString& text)
{
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(text) + 6;
    const double h = fm.ascent() + 3;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    p.setPen(QPen(kLine, 0.8));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(box, 3, 3);
    p.setPen(kLine);
    p.drawText(box, Qt::AlignCenter, text);
}
} // namespace

void drawIsopleths(QImage& map, const IsoplethMap& isopleths, const MapProjection& projection,
                   const QString& fileName)
{
    QPainter p(&map);
    p.fillRect(map.rect(), kVeil);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    for (const IsoplethLine& line : isopleths.lines()) {
        // The projection is equirectangular: a straight segment in degrees is straight here.
        QPolygonF polyline;
        for (const GeoPoint& g : line.points) {
            const PixelPoint px = projection.toPixel(g.lat, g.lon);
            polyline << QPointF(px.x, px.y);
        }
        p.setPen(QPen(kLine, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(polyline);
        const QPointF middle = halfway(polyline);
        // A line may run beyond the picture; its tag is drawn only when its middle falls inside.
        if (map.rect().contains(middle.toPoint()))
            drawTag(p, middle, QString::fromStdString(mapSpeedText(line.speed)));
    }

    // The painter holds its own copy of the font, so the change counts only after setFont is
    // called again.
    font.setBold(false);
    font.setPixelSize(9);
    p.setFont(font);
    const QString caption = QStringLiteral("Isopletas: ") + fileName;
    const QRectF box(4, 4, QFontMetricsF(font).horizontalAdvance(caption) + 8, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRect(box);
    p.setPen(kLine);
    p.drawText(box, Qt::AlignCenter, caption);
}
