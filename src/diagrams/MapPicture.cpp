#include "diagrams/MapPicture.h"

#include "core/DataFolder.h"
#include "diagrams/DataImage.h"
#include "diagrams/DiagramScale.h"

#include <QPainter>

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
    // atDiagramScale makes a new picture, except at the screen's scale.
    QImage picture = diagramScale() == 1 ? m_map.copy() : atDiagramScale(m_map);
    if (beneathPin)
        beneathPin(picture);
    if (markerX != 0 && markerY != 0)
        drawPin(picture, m_pin, markerX, markerY);
    return picture;
}

void MapPicture::drawPin(QImage& picture, const QImage& pin, int markerX, int markerY)
{
    if (pin.isNull() || picture.isNull())
        return;
    // In 64 bits: a marker near the int limits must not overflow. A pin wholly outside
    // the picture draws nothing.
    const long long left = static_cast<long long>(markerX) - kPinPointX;
    const long long top = static_cast<long long>(markerY) - kPinPointY;
    const QSizeF size = picture.deviceIndependentSize();
    if (left + pin.width() <= 0 || top + pin.height() <= 0 || left >= size.width() ||
        top >= size.height())
        return;
    QImage shape = pin.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = shape.pixel(0, shape.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < shape.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < shape.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == transparent ? 0 : (line[x] | 0xFF000000);
    }
    // Drawn in the picture's own coordinates: on a picture drawn for paper each pixel of
    // the pin covers the same block of device pixels as a pixel of the map.
    QPainter p(&picture);
    p.drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), shape);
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
