#include "diagrams/DragChartFiles.h"

#include "core/FieldValue.h"
#include "core/WindAnalysis.h"
#include "diagrams/CaMarker.h"
#include "diagrams/DataImage.h"
#include "diagrams/DiagramScale.h"

QImage DragChartFiles::load(Turbulence t) const
{
    // The markers are placed by the chart's pixel grid: a picture of another size would
    // show them off their points.
    const DragChartGeometry& g = dragChartGeometry(t);
    return loadDataImage(data(), dragChartFileName(t), {g.pictureWidth, g.pictureHeight});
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
    QImage chart = atDiagramScale(m_files.load(t));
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
    try {
        pictures.showChart(t, a.CaComputed ? &markers : nullptr);
    } catch (const DataFileError&) {
        return {}; // the page said why when it was shown
    }
    return pictures.image(t);
}
