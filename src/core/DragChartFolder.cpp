#include "core/DragChartFolder.h"

#include "core/BmpPixels.h"
#include "core/DataPicture.h"

#include <algorithm>

namespace {
// The charts of the standard read from Ca = 0.7 to 2.2. A value map may code a little past
// either end (the edges of a digitised chart), but black (Ca 0) or white (2.6) is no
// reading of a chart: a picture holding them is not a value map.
constexpr int kLowestRed = 45;   // Ca 0.5
constexpr int kHighestRed = 254; // Ca 2.5

// The first pixel of the chart's area (where readings are taken) whose red byte codes no
// Ca of a chart; the message names it.
std::optional<std::string> codingFault(const BmpPixels& pixels, Turbulence t)
{
    const DragChartGeometry& g = dragChartGeometry(t);
    // The area's corners: the largest ratios lie to the left and at the top.
    const ChartPoint topLeft = dragChartPoint(t, g.heightRatioMax, 1, 1 / g.widthRatioMax);
    const ChartPoint bottomRight = dragChartPoint(t, g.heightRatioMin, 1, 1 / g.widthRatioMin);
    for (int y = std::max(0, topLeft.y); y <= std::min(bottomRight.y, pixels.height - 1); ++y) {
        for (int x = std::max(0, topLeft.x); x <= std::min(bottomRight.x, pixels.width - 1); ++x) {
            const std::uint32_t c = pixels.at(x, y);
            const int red = static_cast<int>(c & 0xFFu);
            if (red >= kLowestRed && red <= kHighestRed)
                continue;
            return "não segue a codificação de um mapa de valores: no pixel (" + std::to_string(x) +
                   ", " + std::to_string(y) + ") a cor (" + std::to_string(red) + ", " +
                   std::to_string((c >> 8) & 0xFFu) + ", " + std::to_string((c >> 16) & 0xFFu) +
                   ") tem vermelho " + std::to_string(red) +
                   ", e o vermelho deve ser 100 × Ca, de " + std::to_string(kLowestRed) + " a " +
                   std::to_string(kHighestRed) + " (Ca de 0,5 a 2,5)";
        }
    }
    return std::nullopt;
}
} // namespace

PixelReader DragChartFolder::valueMap(Turbulence t)
{
    const DragChartGeometry& g = dragChartGeometry(t);
    const std::string name = dragValueMapFileName(t);
    BmpPixels pixels = readDataPicture(m_data, name, {g.pictureWidth, g.pictureHeight});
    if (const std::optional<std::string> fault = codingFault(pixels, t))
        throw DataFileError(dataPictureMessage(m_data, name, *fault));
    return bmpPixelReader(std::move(pixels));
}

std::string DragChartFolder::valueMapPath(Turbulence t) const
{
    return m_data.imagePath(dragValueMapFileName(t));
}

std::string DragChartFolder::chartPath(Turbulence t) const
{
    return m_data.imagePath(dragChartFileName(t));
}
