#pragma once

#include "core/MapSpeed.h"

#include <QImage>

#include <functional>
#include <stdexcept>
#include <string>

class DataFolder;

// A picture of the data folder that cannot be read; the message names the file.
class MapPictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The isopleth map, its speed mask and the pin, as read from Imagens/. The map is shown
// unscaled from its top-left corner, so a pointer position over it is a pixel of the map
// and of the mask alike.
class MapPicture
{
public:
    static constexpr const char* kMapFile = "mapa.bmp";
    static constexpr const char* kMaskFile = "mapa_gradiente.bmp";
    static constexpr const char* kPinFile = "qzb_pin.bmp";
    // The pin's point in its picture: it is drawn with this pixel on the marker.
    static constexpr int kPinPointX = 10;
    static constexpr int kPinPointY = 35;

    // Throws MapPictureError when a picture is missing or cannot be used.
    explicit MapPicture(const DataFolder& data);

    const QImage& map() const { return m_map; }
    const QImage& mask() const { return m_mask; }
    const QImage& pin() const { return m_pin; }

    // Reads the mask as the core expects: 0x00BBGGRR, empty outside the picture.
    MaskReader maskReader() const;

    // A fresh copy of the map with the pin on (markerX, markerY), or without a pin when
    // either coordinate is 0 (no place marked), at this thread's diagramScale(). beneathPin
    // draws on the map before the pin.
    QImage render(int markerX, int markerY,
                  const std::function<void(QImage&)>& beneathPin = {}) const;

    // Draws pin onto picture with its point on (markerX, markerY). The colour of the
    // pin's bottom-left pixel is transparent.
    static void drawPin(QImage& picture, const QImage& pin, int markerX, int markerY);

    // Loads one of the three pictures of Imagens/ with the core's bitmap reader, checked
    // for its size (the map's for the map and the mask), or throws MapPictureError naming
    // it and saying what is wrong.
    static QImage loadImage(const DataFolder& data, const char* fileName);

private:
    QImage m_map;
    QImage m_mask;
    QImage m_pin;
};

// The colour of an image pixel as mapSpeedAt takes it: red in the lowest byte.
std::uint32_t MaskColour(QRgb pixel);

// MaskReader over an image (shared, not copied); empty outside it.
MaskReader imageMaskReader(const QImage& mask);
