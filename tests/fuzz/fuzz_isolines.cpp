// The isopleth readers (GeoJSON and KML) on arbitrary bytes: they must take or refuse
// every input without a crash, a hang or an unbounded allocation, and a map they take must
// give a V0 between its lowest and its highest line anywhere.
#include "core/IsoplethMap.h"
#include "geodata/IsoplethFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const IsoplethMap map =
            parseIsopleths(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        double lowest = 1e300, highest = -1e300;
        for (const IsoplethLine& line : map.lines()) {
            lowest = std::min(lowest, line.speed);
            highest = std::max(highest, line.speed);
        }
        // A few places about the country, a pole and the antimeridian.
        const GeoPoint places[] = {{-15, -50}, {-30, -51}, {0, -60}, {-90, 0}, {10, 180}};
        for (const GeoPoint& p : places) {
            const double v = map.speedAt(p.lat, p.lon);
            if (!std::isfinite(v) || v < lowest - 1e-9 || v > highest + 1e-9)
                std::abort();
        }
    } catch (const IsoplethError&) {
        // Refused with a reason: what the reader should do with bad input.
    }
    return 0;
}
