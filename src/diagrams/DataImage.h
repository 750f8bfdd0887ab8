#pragma once

#include "core/DataPicture.h"

#include <QImage>

#include <string>

class DataFolder;

// A picture of Imagens/ for the window, read and checked as the core reads its data
// pictures (readDataPicture), so the window never shows a picture the command line would
// refuse: in 32 bits per pixel. Throws DataFileError.
QImage loadDataImage(const DataFolder& data, const std::string& fileName, const PictureSize& size);

// The pixels as an image in 32 bits per pixel.
QImage toImage(const BmpPixels& pixels);
