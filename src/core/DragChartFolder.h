#pragma once

#include "core/DataFolder.h"
#include "core/DragCoefficient.h"

// The drag charts' files in Imagens/ of the data folder. The value maps are read here,
// without any picture library, each time one is asked for (so a file put back while the
// program runs is found), and checked: the chart's size, and in the chart's area a red byte
// that codes a Ca of a chart everywhere. The window adds the charts themselves
// (DragChartFiles).
class DragChartFolder : public IDragChartFiles
{
public:
    explicit DragChartFolder(DataFolder data) : m_data(std::move(data)) {}

    // Throws DataFileError saying what is wrong with the file.
    PixelReader valueMap(Turbulence t) override;
    std::string valueMapPath(Turbulence t) const override;
    std::string chartPath(Turbulence t) const override;

    const DataFolder& data() const { return m_data; }

private:
    DataFolder m_data;
};
