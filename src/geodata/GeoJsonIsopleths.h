#pragma once

#include "core/IsoplethMap.h"

#include <QByteArray>

#include <vector>

// The isopleths of a GeoJSON text: a FeatureCollection (or one Feature) whose features
// carry LineString or MultiLineString geometries (Polygon rings and GeometryCollections
// count as lines too) and the speed in the numeric property "v0", in m/s. Coordinates are
// longitude and latitude in WGS 84 (SIRGAS 2000 is the same at this scale). Features
// without lines (labels as points) are passed over. Throws IsoplethError saying why the
// text cannot be used; the lines themselves are checked by checkIsoplethLine.
std::vector<IsoplethLine> readGeoJsonIsopleths(const QByteArray& json);
