/*
 * Draws a callout on an existing image, with its tip at the given point and the label centred in
 * the box above.
 */
#include "diagrams/CaMarker.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

QFont caMarkerFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Sized in pixels, like the callout, so the image's resolution does not change the fit.
    f.setPixelSize(10);
    return f;
}

void drawCaMarker(QImage* bitmap, int x, int y, const QColor& fill, const QString& label)
{
    if (!bitmap || bitmap->isNull())
        return;
    QPainter p(bitmap);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(fill);
    // For a tip at (100, 50) the box spans x 80 to 120 and y 25 to 43.
    const QPolygon callout({QPoint(x, y), QPoint(x, y - 7), QPoint(x - 20, y - 7),
                            QPoint(x - 20, y - 25), QPoint(x + 20, y - 25), QPoint(x + 20, y - 7),
                            QPoint(x + 7, y - 7)});
    p.drawPolygon(callout);

    p.setFont(caMarkerFont());
    const QFontMetrics fm(p.font());
    const int w = fm.horizontalAdvance(label);
    const QRect text(x - w / 2, y - 23, w, fm.height());
    p.fillRect(text, fill);
    p.setPen(Qt::black);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
}
