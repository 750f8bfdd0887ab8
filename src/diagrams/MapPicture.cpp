#include "diagrams/MapPicture.h"

#include "core/DataFolder.h"
#include "diagrams/DataImage.h"

MapPicture::MapPicture(const DataFolder& data)
    : m_map(loadImage(data, kMapFile)), m_mask(loadImage(data, kMaskFile)),
      m_pin(loadImage(data, kPinFile))
{
}

QImage MapPicture::loadImage(const DataFolder& data, const char* fileName)
{
    // The map and its mask are read by pixel under the pointer, so both have the map's
    // size; the pin's point must lie inside the pin.
    const std::string name(fileName);
    const PictureSize size =
        name == kPinFile ? PictureSize{kPinPointX + 1, kPinPointY + 1, PictureSize::Rule::AtLeast}
                         : PictureSize{kMapWidth, kMapHeight};
    try {
        return loadDataImage(data, name, size);
    } catch (const DataFileError& e) {
        throw MapPictureError(e.what());
    }
}

MaskReader MapPicture::maskReader() const
{
    return imageMaskReader(m_mask);
}

QImage MapPicture::render(int markerX, int markerY,
                          const std::function<void(QImage&)>& beneathPin) const
{
    QImage picture = m_map.copy();
    if (beneathPin)
        beneathPin(picture);
    if (markerX != 0 && markerY != 0)
        drawPin(picture, m_pin, markerX, markerY);
    return picture;
}

void MapPicture::drawPin(QImage& picture, const QImage& pin, int markerX, int markerY)
{
    if (pin.isNull())
        return;
    const QImage source = pin.convertToFormat(QImage::Format_RGB32);
    const QRgb transparent = source.pixel(0, source.height() - 1) & 0xFFFFFF;
    // In 64 bits: a marker near the int limits must not overflow.
    const long long left = static_cast<long long>(markerX) - kPinPointX;
    const long long top = static_cast<long long>(markerY) - kPinPointY;
    for (int y = 0; y < source.height(); ++y) {
        const long long ty = top + y;
        if (ty < 0 || ty >= picture.height())
            continue;
        for (int x = 0; x < source.width(); ++x) {
            const long long tx = left + x;
            const QRgb c = source.pixel(x, y);
            if (tx < 0 || tx >= picture.width() || (c & 0xFFFFFF) == transparent)
                continue;
            picture.setPixel(static_cast<int>(tx), static_cast<int>(ty), c | 0xFF000000);
        }
    }
}

std::uint32_t MaskColour(QRgb pixel)
{
    return static_cast<std::uint32_t>(qRed(pixel)) |
           (static_cast<std::uint32_t>(qGreen(pixel)) << 8) |
           (static_cast<std::uint32_t>(qBlue(pixel)) << 16);
}

MaskReader imageMaskReader(const QImage& mask)
{
    return [mask](int x, int y) -> std::optional<std::uint32_t> {
        if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height())
            return std::nullopt;
        return MaskColour(mask.pixel(x, y));
    };
}
