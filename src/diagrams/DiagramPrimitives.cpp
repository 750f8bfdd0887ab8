/*
 * Supplies the canvas, the starting painter state and the line, arrow and text operations that the
 * drawings are built from. A drawing takes its picture from emptyDiagram, opens a painter on it
 * and calls startDiagram before using the rest. From then on the painter carries the shared state:
 * lines and arrows take its pen, while texts are measured with its font and laid on a cell filled
 * with its brush.
 */
#include "diagrams/DiagramPrimitives.h"

#include "core/NumberFormat.h"
#include "diagrams/DiagramScale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <cmath>

namespace {
// The cast drops the fraction, so both 12.9 and 12.0 give 12, and −0.5 gives 0. The value must be
// finite and fit an int.
int toPixel(double v)
{
    return static_cast<int>(v);
}
} // namespace

QImage emptyDiagram(int width, int height)
{
    const int scale = diagramScale();
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    // Lets the painter keep working in drawing pixels: a 200 × 100 picture at scale 4 has 800 ×
    // 400 device pixels but the same coordinates.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

QFont diagramFont()
{
    // A fixed pixel size, so the drawings look alike on every screen density.
    QFont font(QStringLiteral("DejaVu Sans"));
    // Makes Qt fall back on another sans-serif font where DejaVu Sans is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void startDiagram(QPainter& canvas)
{
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    canvas.setPen(pen);
    canvas.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    canvas.setFont(diagramFont());
}

void setPen(QPainter& canvas, int width, Qt::PenStyle style)
{
    QPen pen = canvas.pen();
    pen.setWidth(width);
    pen.setStyle(style);
    canvas.setPen(pen);
}

void drawLine(QPainter& canvas, int x1, int y1, int x2, int y2)
{
    canvas.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void drawRectangle(QPainter& canvas, int x1, int y1, int x2, int y2)
{
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int right = std::max(x1, x2);
    const int bottom = std::max(y1, y2);
    if (right <= left || bottom <= top)
        return;
    canvas.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void drawArrow(QPainter& canvas, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A zero length would divide by zero below, and a NaN or infinite one cannot be turned into
    // pixels.
    if (length == 0 || !std::isfinite(length))
        return;
    drawLine(canvas, toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2));

    const double ux = dx / length;
    const double uy = dy / length;
    // Distance from the start to the base of the head. An arrow from (0, 0) to (20, 0) has m = 13,
    // so its head is (13, −2), (20, 0), (13, 2).
    const double m = length - 7;
    QPolygon head;
    head << QPoint(toPixel(x1 + ux * m + 2 * uy), toPixel(y1 + uy * m - 2 * ux))
         << QPoint(toPixel(x2), toPixel(y2))
         << QPoint(toPixel(x1 + ux * m - 2 * uy), toPixel(y1 + uy * m + 2 * ux));
    // The inside first, then the three edges as lines, so the head covers the same
    // pixels whichever way the arrow points.
    const QPen pen = canvas.pen();
    const QBrush saved = canvas.brush();
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QBrush(pen.color(), Qt::SolidPattern));
    canvas.drawPolygon(head);
    canvas.setBrush(saved);
    canvas.setPen(pen);
    for (int i = 0; i < head.size(); ++i) {
        const QPoint from = head[i];
        // The remainder leads the last corner back to the first, closing the triangle.
        const QPoint to = head[(i + 1) % head.size()];
        drawLine(canvas, from.x(), from.y(), to.x(), to.y());
    }
}

void drawArrowReversible(QPainter& canvas, double x1, double y1, double x2, double y2,
                         bool reversed)
{
    if (reversed)
        drawArrow(canvas, x2, y2, x1, y1);
    else
        drawArrow(canvas, x1, y1, x2, y2);
}

QRect textCell(const QPainter& canvas, int x, int y, const QString& text)
{
    const QFontMetrics metrics(canvas.font());
    return QRect(x, y, metrics.horizontalAdvance(text), metrics.height());
}

QRect centredTextCell(const QPainter& canvas, int x, int y, const QString& text)
{
    const QRect cell = textCell(canvas, 0, 0, text);
    return cell.translated(x - cell.width() / 2, y - cell.height() / 2);
}

void drawTextAt(QPainter& canvas, int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    const QRect cell = textCell(canvas, x, y, text);
    canvas.fillRect(cell, canvas.brush());
    const QFontMetrics metrics(canvas.font());
    // drawText places the baseline, not the top, on the point it is given; adding the ascent puts
    // the text inside its cell.
    canvas.drawText(QPoint(x, y + metrics.ascent()), text);
}

void drawCentredText(QPainter& canvas, int x, int y, const QString& text)
{
    const QRect cell = centredTextCell(canvas, x, y, text);
    drawTextAt(canvas, cell.left(), cell.top(), text);
}

QString formatCoefficient(double value)
{
    // With a point as separator, −0.004 comes as "-0.00" and loses its minus, while −0.25 keeps it
    // because of its digits 2 and 5.
    std::string text = formatDisplay(value, 2);
    // Rounded to two decimals a tiny negative value is zero: no minus in front of it.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.,") == std::string::npos)
        text.erase(0, 1);
    return QString::fromStdString(text);
}
