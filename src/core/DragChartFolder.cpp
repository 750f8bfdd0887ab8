#include "core/DragChartFolder.h"

#include "core/BmpPixels.h"

PixelReader DragChartFolder::valueMap(Turbulence t)
{
    std::optional<BmpPixels> pixels = readBmpFile(valueMapPath(t));
    if (!pixels)
        return {};
    return bmpPixelReader(std::move(*pixels));
}

std::string DragChartFolder::valueMapPath(Turbulence t) const
{
    return m_data.imagePath(dragValueMapFileName(t));
}

std::string DragChartFolder::chartPath(Turbulence t) const
{
    return m_data.imagePath(dragChartFileName(t));
}
