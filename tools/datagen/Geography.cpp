/*
 * Turns an outline text file into nested regions, polygons and rings in one pass. The callback
 * keeps no state besides the result vector: a line adds to the last region, or to that region's
 * last polygon, so the order of lines decides what belongs to what. It answers a line it cannot
 * place or parse with an error text, and an accepted one with a null pointer.
 */
#include "Geography.h"

#include "DataLines.h"

std::vector<Region> loadRegions(const QString& path)
{
    std::vector<Region> regions;
    readDataLines(path, [&](const QString& line) -> const char* {
        const QString word = line.section(' ', 0, 0);
        if (word == "estado" || word == "pais") {
            Region r;
            r.code = line.section(' ', 1, 1);
            r.name = line.section(' ', 2);
            regions.push_back(r);
        } else if (word == "parte") {
            if (regions.empty())
                return "part before any region";
            regions.back().parts.emplace_back();
        } else if (word == "anel") {
            if (regions.empty() || regions.back().parts.empty())
                return "ring before any part";
            Ring ring;
            // Position 5 is just past "anel ", so "anel -46.6,-23.5 -46.7,-23.4" leaves two
            // points. Doubled spaces add no empty point.
            const QStringList points = line.mid(5).split(' ', Qt::SkipEmptyParts);
            for (const QString& p : points) {
                bool okLon = false, okLat = false;
                const double lon = p.section(',', 0, 0).toDouble(&okLon);
                const double lat = p.section(',', 1, 1).toDouble(&okLat);
                if (!okLon || !okLat)
                    return "bad coordinate";
                ring.push_back({lon, lat});
            }
            regions.back().parts.back().push_back(std::move(ring));
        } else {
            return "unknown line";
        }
        return nullptr;
    });
    return regions;
}
