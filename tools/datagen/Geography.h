#pragma once

#include <QString>
#include <QVector>

#include <vector>

struct LonLat
{
    double lon = 0;
    double lat = 0;
};

using Ring = std::vector<LonLat>;

// One polygon: its outline, then its holes.
using Polygon = std::vector<Ring>;

// A state or a country of the outline files in data/.
struct Region
{
    QString code; // "SP", or the ISO numeric code of a country
    QString name;
    std::vector<Polygon> parts;
};

// Reads brasil_estados.txt or paises_vizinhos.txt: a line "<kind> <code> <name>" starts
// a region, "parte" a polygon, "anel lon,lat lon,lat ..." adds a ring to it.
std::vector<Region> loadRegions(const QString& path);
