#pragma once

#include <QImage>
#include <QString>

// Writes an image as a Windows bitmap: 24 bits per pixel, uncompressed, no palette,
// bottom-up rows. Written by hand so the colours are exactly the image's (the mask is
// read pixel by pixel) and the format does not depend on the Qt version. The resolution
// is 96 ppi times the image's device pixel ratio.
void writeBmp24(const QImage& image, const QString& path);
