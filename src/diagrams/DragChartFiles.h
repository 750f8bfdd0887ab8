#pragma once

#include "core/DataFolder.h"
#include "core/DragChartFolder.h"
#include "core/DragCoefficient.h"

#include <QImage>

#include <array>

class WindAnalysis;

// The drag charts' files of the data folder: the value maps as the command line reads them,
// and the charts' pictures, read each time one is asked for.
class DragChartFiles : public DragChartFolder
{
public:
    using DragChartFolder::DragChartFolder;

    // The chart of a turbulence in 32 bits per pixel, of its pixel grid's size. Throws
    // DataFileError saying what is wrong with its file.
    QImage load(Turbulence t) const;
};

// The two charts as shown on the page "Ca": each is loaded afresh with its markers on it
// whenever the core asks, so old markers never stay. Before the first reading, and when a
// chart file is missing or cannot be used (DataFileError), a chart keeps what it had (at
// first an empty picture of the chart's size).
class DragChartPictures : public IDragChartPicture
{
public:
    explicit DragChartPictures(const DragChartFiles& files);

    bool showChart(Turbulence t, const DragMarkers* markers) override;

    const QImage& image(Turbulence t) const { return m_images[index(t)]; }

private:
    static std::size_t index(Turbulence t) { return t == Turbulence::Low ? 0 : 1; }

    const DragChartFiles& m_files;
    std::array<QImage, 2> m_images;
};

// The chart of the record's wind kind as the page "Ca" shows it after its last reading:
// marked at the building's two points when Ca0 and Ca90 were read, unmarked otherwise;
// null when the chart file is missing.
QImage dragChartFor(const WindAnalysis& a, const DataFolder& data);
