#pragma once

#include "report/RtfControlWords.h"

#include <QByteArray>
#include <QImage>

// A picture's data and properties, gathered from its \pict group.
struct RtfPicture
{
    enum class Kind
    {
        Unknown,
        Png,
        Jpeg,
        Dib,
        Unsupported,
    };
    Kind kind = Kind::Unknown;
    QByteArray data;
    int highNibble = -1;
    int width = 0; // \picw, \pich: pixels for bitmaps
    int height = 0;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
};

// A word inside a \pict group describes the picture; words that do not are ignored.
void applyPictureWord(RtfPicture& picture, RtfWord word, int value);

// What pictures may still cost: their decoding time and the memory they are kept in.
struct RtfPictureBudget
{
    int maxSide = 0;              // pixels, either side, as stored
    qint64 maxPixels = 0;         // one picture as stored
    qint64 decodedPixelsLeft = 0; // all pictures as stored
    qint64 keptPixelsLeft = 0;    // all pictures as kept
};

struct RtfDecodedPicture
{
    QImage image;     // null when the picture is left out
    double width = 0; // the size it is shown at, in pixels at 96 dpi
    double height = 0;
};

// The picture's image, decoded at no more than the resolution of the report's drawings
// (DiagramScale::kPrint times the size it is shown at), spending from the budget. The image is null when the picture's kind is not
// one we read, its data does not decode, or it does not fit what the budget has left.
RtfDecodedPicture decodeRtfPicture(const RtfPicture& picture, RtfPictureBudget& budget);

// The size it is shown at, in pixels, along one side: the goal size (twips) or the image's
// own, scaled by a percentage.
double rtfPictureExtent(int goal, int natural, int scale);
