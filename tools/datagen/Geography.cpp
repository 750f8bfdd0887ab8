#include "Geography.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

std::vector<Region> loadRegions(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QTextStream in(&file);
    std::vector<Region> regions;
    int lineNumber = 0;
    auto fail = [&](const char* what) {
        throw std::runtime_error(path.toStdString() + ":" + std::to_string(lineNumber) + ": " +
                                 what);
    };
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString word = line.section(' ', 0, 0);
        if (word == "estado" || word == "pais") {
            Region r;
            r.code = line.section(' ', 1, 1);
            r.name = line.section(' ', 2);
            regions.push_back(r);
        } else if (word == "parte") {
            if (regions.empty())
                fail("part before any region");
            regions.back().parts.emplace_back();
        } else if (word == "anel") {
            if (regions.empty() || regions.back().parts.empty())
                fail("ring before any part");
            Ring ring;
            const QStringList points = line.mid(5).split(' ', Qt::SkipEmptyParts);
            for (const QString& p : points) {
                bool okLon = false, okLat = false;
                const double lon = p.section(',', 0, 0).toDouble(&okLon);
                const double lat = p.section(',', 1, 1).toDouble(&okLat);
                if (!okLon || !okLat)
                    fail("bad coordinate");
                ring.push_back({lon, lat});
            }
            regions.back().parts.back().push_back(std::move(ring));
        } else {
            fail("unknown line");
        }
    }
    return regions;
}
