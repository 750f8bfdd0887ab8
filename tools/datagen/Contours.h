#pragma once

#include <QPointF>
#include <QPolygonF>

#include <vector>

// Values sampled on a grid; the sample (i, j) stands at the point (i + 0.5, j + 0.5),
// the centre of pixel (i, j).
struct Grid
{
    int width = 0;
    int height = 0;
    std::vector<double> values;

    double at(int i, int j) const { return values[static_cast<std::size_t>(j) * width + i]; }
};

// The lines where the sampled field equals level (marching squares, linear along the
// cell edges), joined into polylines. They run between the centres of pixels on either
// side of the level, so a line of 40 separates the pixels that read 39 from those that
// read 40.
std::vector<QPolygonF> contourLines(const Grid& grid, double level);
