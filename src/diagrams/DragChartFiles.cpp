#include "diagrams/DragChartFiles.h"

#include "core/FieldValue.h"
#include "core/WindAnalysis.h"
#include "diagrams/CaMarker.h"
#include "diagrams/MapPicture.h"

QImage DragChartFiles::load(const std::string& fileName) const
{
    QImage image(QString::fromStdString(data().imagePath(fileName)), "BMP");
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

DragChartPictures::DragChartPictures(const DragChartFiles& files) : m_files(files)
{
    for (const Turbulence t : {Turbulence::Low, Turbulence::High}) {
        const DragChartGeometry& g = dragChartGeometry(t);
        QImage& image = m_images[index(t)];
        image = QImage(g.pictureWidth, g.pictureHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
}

bool DragChartPictures::showChart(Turbulence t, const DragMarkers* markers)
{
    QImage chart = m_files.load(dragChartFileName(t));
    if (chart.isNull())
        return false;
    if (markers) {
        // The 0° marker first: where both fall on one point, "ca(90°)" is seen.
        drawCaMarker(&chart, markers->at0.x, markers->at0.y, kCaMarker0Colour,
                     QString::fromUtf8("ca(0°)"));
        drawCaMarker(&chart, markers->at90.x, markers->at90.y, kCaMarker90Colour,
                     QString::fromUtf8("ca(90°)"));
    }
    m_images[index(t)] = chart;
    return true;
}

QImage dragChartFor(const WindAnalysis& a, const DataFolder& data)
{
    const Turbulence t = a.CaWind == 1 ? Turbulence::High : Turbulence::Low;
    DragChartFiles files(data);
    DragChartPictures pictures(files);
    DragMarkers markers;
    if (a.CaComputed) {
        const double dimA = readOr(a, Field::DimA, 0);
        const double dimB = readOr(a, Field::DimB, 0);
        const double dimH = readOr(a, Field::DimH, 0);
        markers = {dragChartPoint(t, dimH, dimB, dimA), dragChartPoint(t, dimH, dimA, dimB)};
    }
    if (!pictures.showChart(t, a.CaComputed ? &markers : nullptr))
        return {};
    return pictures.image(t);
}
