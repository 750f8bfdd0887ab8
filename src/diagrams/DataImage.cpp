/*
 * Loads a data picture through the core's checks, then copies its pixels one by one into a 32-bit
 * Qt image.
 */
#include "diagrams/DataImage.h"

QImage loadDataImage(const DataFolder& data, const std::string& fileName, const PictureSize& size)
{
    return toImage(readDataPicture(data, fileName, size));
}

QImage toImage(const BmpPixels& pixels)
{
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width; ++x) {
            // Red sits in the lowest byte, the reverse of QRgb: 0x0000FF becomes qRgb(255, 0, 0).
            const std::uint32_t c = pixels.at(x, y);
            line[x] = qRgb(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                           static_cast<int>((c >> 16) & 0xFFu));
        }
    }
    return image;
}
