#pragma once

#include "core/IsoplethMap.h"

#include <QByteArray>

#include <vector>

// The isopleths of a KML text: the LineStrings and LinearRings of its Placemarks (in
// Folders and MultiGeometries too), with the speed in m/s from an ExtendedData field "v0"
// (Data or SimpleData) or, failing that, from the Placemark's name when it is a number.
// Placemarks without lines (labels as points) are passed over. Throws IsoplethError
// saying why the text cannot be used; the lines themselves are checked by
// checkIsoplethLine.
std::vector<IsoplethLine> readKmlIsopleths(const QByteArray& xml);
