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

// The picture's image; null when its kind is not one we read, its data does not decode or
// either side is longer than maxSide pixels.
QImage decodeRtfPicture(const RtfPicture& picture, int maxSide);

// The size it is shown at, in pixels, along one side: the goal size (twips) or the image's
// own, scaled by a percentage.
double rtfPictureExtent(int goal, int natural, int scale);
