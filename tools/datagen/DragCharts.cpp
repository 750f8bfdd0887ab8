// qzb_vbt.bmp, qzb_vat.bmp: the drag coefficient charts for low- and high-turbulence
// wind; qzb_vbtval.bmp, qzb_vatval.bmp: their value maps. Chart and value map come from
// the same model on the same pixel grid, the one the program's lookup uses: the value
// map's pixel (i, j) holds 100 × Ca of the chart point at the pixel's centre in its red
// component, and the iso-lines of the chart are the lines of that same sampled field.

#include "Bmp.h"
#include "Contours.h"
#include "DragModel.h"
#include "Generators.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QColor kFrame(0x4a, 0x55, 0x60);
const QColor kGrid(0xd9, 0xd4, 0xca);
const QColor kGridMajor(0xb8, 0xb0, 0xa2);
const QColor kIsoLine(0x1d, 0x35, 0x57);
const QColor kText(0x1d, 0x35, 0x57);
const QColor kMutedText(0x6a, 0x72, 0x7c);

QFont font(int pixelSize, bool bold = false)
{
    // Sizes are in pixels, so the text keeps its proportion to the picture whatever the screen's
    // resolution.
    QFont f("DejaVu Sans");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// "0,5", "1", "2,2": the chart speaks Portuguese.
QString number(double v)
{
    // Three significant digits without trailing zeros: 2.5 becomes "2,5" and 40 stays "40".
    QString s = QString::number(v, 'g', 3);
    return s.replace('.', ',');
}

// Pale cream at the lowest Ca, light peach at the highest: the markers (sky blue and
// green) and the dark iso-lines stand out on it.
QColor bandColour(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const QColor a(0xff, 0xfd, 0xf6), b(0xf6, 0xdc, 0xc4);
    return QColor::fromRgbF(static_cast<float>(a.redF() + t * (b.redF() - a.redF())),
                            static_cast<float>(a.greenF() + t * (b.greenF() - a.greenF())),
                            static_cast<float>(a.blueF() + t * (b.blueF() - a.blueF())));
}

// Everything a chart and its value map have in common. Both makers build one from the same
// turbulence, which is what keeps the drawn lines and the stored values in agreement.
struct Chart
{
    Turbulence turbulence;
    const DragChartGeometry& g;
    DragModel model;
    Grid field; // Ca at every pixel centre of the picture
    QRectF plot;

    Chart(const GeneratorContext& c, Turbulence t)
        : turbulence(t), g(dragChartGeometry(t)),
          model(DragModel::load(c.dataDir + "/ca_modelo.ini", t))
    {
        field.width = g.pictureWidth;
        field.height = g.pictureHeight;
        // Sized before the loop assigns by index. The layout is row after row, as Grid::at
        // expects, and the added 0.5 takes the model at the pixel's centre.
        field.values.resize(static_cast<std::size_t>(field.width) * field.height);
        for (int j = 0; j < field.height; ++j)
            for (int i = 0; i < field.width; ++i)
                field.values[static_cast<std::size_t>(j) * field.width + i] =
                    model.at(g.widthRatioAt(i + 0.5), g.heightRatioAt(j + 0.5));
        // The top left corner takes both maxima: the width ratio grows from right to left, the
        // height ratio from bottom to top.
        plot = QRectF(QPointF(g.xOf(g.widthRatioMax), g.yOf(g.heightRatioMax)),
                      QPointF(g.xOf(g.widthRatioMin), g.yOf(g.heightRatioMin)));
    }
};

std::vector<double> widthGrid()
{
    return {0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1.5, 2, 2.5, 3, 4};
}

std::vector<double> widthLabels()
{
    return {0.2, 0.3, 0.5, 1, 2, 3, 4};
}

std::vector<double> heightGrid(double top)
{
    // Multiples 1 to 9 of each decade, cut to the axis. A top of 6 gives 0.5 to 0.9 and then 1 to
    // 6; a top of 40 gives 0.5 to 0.9, 1 to 9 and 10 to 40. The small tolerance keeps the end
    // values in despite rounding.
    std::vector<double> v;
    for (double decade = 0.1; decade <= top; decade *= 10)
        for (int k = 1; k <= 9; ++k)
            if (k * decade >= 0.5 - 1e-9 && k * decade <= top + 1e-9)
                v.push_back(k * decade);
    return v;
}

std::vector<double> heightLabels(double top)
{
    if (top > 10)
        return {0.5, 1, 2, 3, 5, 10, 20, 40};
    return {0.5, 1, 1.5, 2, 3, 4, 6};
}

void drawGrid(QPainter& p, const Chart& c)
{
    p.save();
    // With smoothing off and x or y at a half pixel, each line fills exactly one column or row.
    // The restore at the end gives the later steps their smoothing back.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (double s : widthGrid()) {
        // True for whole powers of ten, whose logarithm is an integer: 1 among the widths, 1 and
        // 10 among the heights.
        const bool major = std::abs(std::log10(s) - std::round(std::log10(s))) < 1e-9;
        p.setPen(QPen(major ? kGridMajor : kGrid, 1));
        const double x = std::round(c.g.xOf(s)) + 0.5;
        p.drawLine(QPointF(x, c.plot.top()), QPointF(x, c.plot.bottom()));
    }
    for (double r : heightGrid(c.g.heightRatioMax)) {
        const bool major = std::abs(std::log10(r) - std::round(std::log10(r))) < 1e-9;
        p.setPen(QPen(major ? kGridMajor : kGrid, 1));
        const double y = std::round(c.g.yOf(r)) + 0.5;
        p.drawLine(QPointF(c.plot.left(), y), QPointF(c.plot.right(), y));
    }
    p.restore();
}

void drawBands(QPainter& p, const Chart& c)
{
    QImage bands(c.g.pictureWidth, c.g.pictureHeight, QImage::Format_RGB32);
    // The lowest and highest corners span the colour scale, so with corners 0.5 and 1.5 a Ca of 1
    // gets t = 0.5, the colour halfway. The labels' patches repeat this formula and must change
    // with it.
    const double lo = c.model.ca00, hi = c.model.ca11;
    for (int j = 0; j < bands.height(); ++j) {
        // Writing whole QRgb values relies on the 32-bit format chosen above.
        auto* line = reinterpret_cast<QRgb*>(bands.scanLine(j));
        for (int i = 0; i < bands.width(); ++i)
            line[i] = bandColour((c.field.at(i, j) - lo) / (hi - lo)).rgb();
    }
    p.save();
    // The field covers the margins too; the clip keeps them white.
    p.setClipRect(c.plot);
    p.drawImage(0, 0, bands);
    p.restore();
}

// The point at half the length of a polyline, and the direction there.
bool middleOf(const QPolygonF& line, QPointF& at)
{
    // The first pass measures the whole line, the second uses up half of that length segment by
    // segment. Segments of 20 and 40 give a half of 30; 10 remain after the first, so the point
    // lies at 10 / 40 = 0.25 of the second.
    double length = 0;
    for (int i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    // Too short to carry a label. This also covers lines with no points or one, and leaves the
    // output point untouched.
    if (length < 30)
        return false;
    double half = length / 2;
    for (int i = 1; i < line.size(); ++i) {
        const double seg = QLineF(line[i - 1], line[i]).length();
        if (seg >= half) {
            at = QLineF(line[i - 1], line[i]).pointAt(seg > 0 ? half / seg : 0);
            return true;
        }
        half -= seg;
    }
    // Rounding in the subtractions may leave a tiny rest after the last segment; the caller then
    // treats the line as having no middle.
    return false;
}

void drawIsoLines(QPainter& p, const Chart& c)
{
    const QRectF inner = c.plot.adjusted(1, 1, -1, -1);
    // Labels are gathered here and drawn after the last level, so no iso-line runs over a label.
    std::vector<std::pair<QPointF, QString>> labels;
    for (int level = 1; level <= 25; ++level) {
        // Counting in whole tenths avoids the error that adding 0.1 repeatedly would build up.
        const double ca = level / 10.0;
        // Only levels strictly between the lowest and highest corner are drawn: corners of 0.7 and
        // 2 leave 0.8 to 1.9.
        if (ca <= c.model.ca00 + 1e-9 || ca >= c.model.ca11 - 1e-9)
            continue;
        const std::vector<QPolygonF> lines = contourLines(c.field, ca);
        p.save();
        p.setClipRect(c.plot);
        p.setPen(
            QPen(kIsoLine, level % 5 == 0 ? 1.6 : 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        double longest = 0;
        QPointF labelAt;
        for (const QPolygonF& line : lines) {
            p.drawPolyline(line);
            // Only the part inside the chart can carry the label.
            QPolygonF inside;
            // Together with the 1 pixel already taken off, points must lie 11 pixels from the
            // sides and 9 from the top and bottom, which leaves room for the label's box.
            for (const QPointF& q : line)
                if (inner.adjusted(10, 8, -10, -8).contains(q))
                    inside << q;
            QPointF middle;
            // A number of points, not pixels. The contour has a point for each cell edge it
            // crosses, so the count is good enough to pick the level's longest line.
            const double length = inside.size();
            if (length > longest && middleOf(inside, middle)) {
                longest = length;
                labelAt = middle;
            }
        }
        p.restore();
        // A level whose lines are all too short inside the chart is drawn without a label.
        if (longest > 0)
            labels.emplace_back(labelAt, QString::number(ca, 'f', 1).replace('.', ','));
    }
    // Labels on a patch of the chart's colour, so the line seems to pass under them.
    p.setFont(font(10, true));
    const QFontMetricsF fm(p.font());
    for (const auto& [at, text] : labels) {
        const double w = fm.horizontalAdvance(text) + 4;
        const QRectF box(at.x() - w / 2, at.y() - 7, w, 14);
        // Truncation finds the pixel that contains the point, as x = 12.7 lies in column 12. The
        // clamp keeps the index inside the grid.
        const double v = c.field.at(std::clamp(static_cast<int>(at.x()), 0, c.field.width - 1),
                                    std::clamp(static_cast<int>(at.y()), 0, c.field.height - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(bandColour((v - c.model.ca00) / (c.model.ca11 - c.model.ca00)));
        p.drawRoundedRect(box, 3, 3);
        p.setPen(kText);
        p.drawText(box, Qt::AlignCenter, text);
    }
}

void drawAxes(QPainter& p, const Chart& c)
{
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A one pixel pen draws a rectangle one pixel wider and higher than its size; the reduction
    // keeps the frame's right and bottom sides within the plot.
    p.drawRect(c.plot.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, true);

    const QFont small = font(10);
    p.setFont(small);
    p.setPen(kText);
    const double below = c.plot.bottom() + 2;
    for (double s : widthLabels()) {
        const double x = c.g.xOf(s);
        p.drawLine(QPointF(x, c.plot.bottom()), QPointF(x, c.plot.bottom() + 2));
        p.drawText(QRectF(x - 16, below, 32, 12), Qt::AlignCenter, number(s));
    }
    const double right = c.plot.right() + 3;
    for (double r : heightLabels(c.g.heightRatioMax)) {
        // The labels of the ends stay beside the chart, clear of the corners' texts.
        const double y = c.g.yOf(r);
        QRectF box(right, y - 6, 30, 12);
        if (r <= c.g.heightRatioMin)
            box.moveBottom(y);
        else if (r >= c.g.heightRatioMax)
            box.moveTop(y);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, number(r));
    }
    p.setFont(font(11, true));
    const double bottomSpace = c.g.pictureHeight - c.plot.bottom();
    // The box starts 13 pixels under the plot, below the numbers, and the 13 taken from its height
    // make it end at the picture's bottom edge.
    p.drawText(QRectF(c.plot.left(), below + 11, c.plot.width(), bottomSpace - 13),
               Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf8("l₁ / l₂"));
    p.drawText(
        QRectF(c.plot.right() + 2, 0, c.g.pictureWidth - c.plot.right() - 2, c.plot.top() - 1),
        Qt::AlignLeft | Qt::AlignBottom, QString::fromUtf8("h / l₁"));
}

void drawTitle(QPainter& p, const Chart& c)
{
    const QString title = c.turbulence == Turbulence::Low
                              ? QString::fromUtf8("Ca — vento de baixa turbulência")
                              : QString::fromUtf8("Ca — vento de alta turbulência");
    const QRectF band(c.plot.left(), 0, c.plot.width(), c.plot.top() - 1);
    p.setPen(kText);
    p.setFont(font(11, true));
    p.drawText(band, Qt::AlignLeft | Qt::AlignBottom, title);
    p.setPen(kMutedText);
    p.setFont(font(9));
    p.drawText(band.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignBottom,
               QString::fromUtf8("aproximação por modelo"));
}

void makeChart(const GeneratorContext& ctx, Turbulence t)
{
    const Chart c(ctx, t);
    QImage image(c.g.pictureWidth, c.g.pictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Back to front: the bands would cover whatever was drawn before them, and the frame goes over
    // the ends of the grid and iso-lines.
    drawBands(p, c);
    drawGrid(p, c);
    drawIsoLines(p, c);
    drawAxes(p, c);
    drawTitle(p, c);
    // Finishes the painting before the image is read for writing.
    p.end();
    writeBmp24(image, ctx.outDir + "/" + QString::fromStdString(dragChartFileName(t)));
}

void makeValueMap(const GeneratorContext& ctx, Turbulence t)
{
    const Chart c(ctx, t);
    QImage image(c.g.pictureWidth, c.g.pictureHeight, QImage::Format_RGB32);
    // The image starts uninitialised; this loop sets every pixel, margins included.
    for (int j = 0; j < image.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < image.width(); ++i) {
            // Rounded, not truncated: a Ca of 1.238 is stored as 124. The model's upper limit of
            // 2.55 gives 255, the most a component can hold, so the clamp cuts nothing from a
            // loaded model.
            const int red =
                std::clamp(static_cast<int>(std::lround(100 * c.field.at(i, j))), 0, 255);
            line[i] = qRgb(red, 0, 0);
        }
    }
    writeBmp24(image, ctx.outDir + "/" + QString::fromStdString(dragValueMapFileName(t)));
}
} // namespace

void generateLowTurbulenceChart(const GeneratorContext& c)
{
    makeChart(c, Turbulence::Low);
}

void generateLowTurbulenceValueMap(const GeneratorContext& c)
{
    makeValueMap(c, Turbulence::Low);
}

void generateHighTurbulenceChart(const GeneratorContext& c)
{
    makeChart(c, Turbulence::High);
}

void generateHighTurbulenceValueMap(const GeneratorContext& c)
{
    makeValueMap(c, Turbulence::High);
}
