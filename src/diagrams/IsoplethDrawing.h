#pragma once

#include <QImage>
#include <QString>

class IsoplethMap;
class MapProjection;

// Draws the isopleths of a file over the map picture, so the user sees the lines V0 is
// read from: the map's own colours and lines fade under a veil, each line is drawn in a
// strong colour with its speed, and the top-left corner names the file.
void drawIsopleths(QImage& map, const IsoplethMap& isopleths, const MapProjection& projection,
                   const QString& fileName);
