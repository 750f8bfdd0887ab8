#pragma once

#include "core/DataFolder.h"
#include "core/DragCoefficient.h"

// The drag charts' files in Imagens/ of the data folder. The value maps are read here,
// without any picture library, each time one is asked for (so a file put back while the
// program runs is found); the window adds the charts themselves (DragChartFiles).
class DragChartFolder : public IDragChartFiles
{
public:
    explicit DragChartFolder(DataFolder data) : m_data(std::move(data)) {}

    PixelReader valueMap(Turbulence t) override;
    std::string valueMapPath(Turbulence t) const override;
    std::string chartPath(Turbulence t) const override;

    const DataFolder& data() const { return m_data; }

private:
    DataFolder m_data;
};
