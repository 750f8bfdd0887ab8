#pragma once

#include "Contours.h"
#include "Geography.h"
#include "core/MapProjection.h"
#include "core/SpeedField.h"

#include <QImage>
#include <QPainterPath>
#include <QString>

// Everything the map and its mask are drawn from, in the pixels of the map picture.
struct MapModel
{
    static constexpr int kWidth = 393;
    static constexpr int kHeight = 467;
    // How far beyond the drawn coastline the mask still reads (pixels), so that a click
    // on the coastline itself, or a coastal capital, still gives a speed.
    static constexpr double kCoastMargin = 2.0;

    explicit MapModel(const QString& dataDir);

    QPointF toPixel(const LonLat& p) const;
    QPainterPath path(const Polygon& polygon) const;
    QPainterPath path(const Region& region) const;

    MapProjection projection;
    std::vector<Region> states;
    std::vector<Region> neighbours;
    SpeedField field;
    QPainterPath brazil; // all states together
    Grid speeds;         // the unclamped field at the pixel centres
    QImage coded;        // Grayscale8: 255 where the mask carries a speed
};
