/*
 * Turns mask colours into wind speeds and applies map readings to the record. A pointer move only
 * stores the position and returns a label; a click reads the speed at that stored position, so the
 * move has to come first. A click and a place given by coordinates both end in the same step,
 * which moves the pin, fills V0 and its origin, and marks the record modified only on a real
 * change.
 */
#include "core/MapSpeed.h"

#include "core/DataText.h"
#include "core/NumberFormat.h"
#include "core/V0Map.h"
#include "core/WindAnalysis.h"

#include <algorithm>
#include <cmath>

namespace {
const char* const kClickInvitation = "Clique no mapa para marcar a localidade";
}

int mapSpeedAt(std::uint32_t colour)
{
    const std::uint32_t r = colour & 0xFF;
    const std::uint32_t g = (colour >> 8) & 0xFF;
    const std::uint32_t b = (colour >> 16) & 0xFF;
    if (r == 255 && g == 255 && b == 255)
        return -1;
    // Whole-number division drops the tenths: red 153 gives 45, red 209 gives 50, and red 210
    // gives 51, which is refused.
    const int v = 30 + static_cast<int>(r) / 10;
    return v <= 50 ? v : -1;
}

std::optional<double> maskSpeedTenths(std::uint32_t colour)
{
    if (mapSpeedAt(colour) < 0)
        return std::nullopt;
    // Red 153 gives 45.3. Red 201 to 209 still passes the whole-number test above but would exceed
    // 50, so the result is capped.
    return std::min(50.0, 30 + static_cast<double>(colour & 0xFF) / 10);
}

double roundSpeedUp(double speed)
{
    // The 0.01 is in tenths, which makes it 0.001 m/s. So 45.3 stays 45.3 despite binary rounding
    // noise, while 45.32 becomes 453.19, rounds up to 454 and gives 45.4.
    return std::ceil(speed * 10 - 0.01) / 10;
}

std::string mapSpeedText(double speed)
{
    // Rounding to whole tenths first lets 44.99999 count as 450 and print as "45".
    const double tenths = std::round(speed * 10);
    if (std::fmod(tenths, 10) == 0)
        return formatFixed(tenths / 10, 0);
    return formatDisplay(tenths / 10, 1);
}

std::string mapSpeedLabel(double speed)
{
    if (speed < 0)
        return kClickInvitation;
    return mapSpeedText(speed) + " m/s";
}

std::string mapPointerMove(WindAnalysis& a, int x, int y, const V0Map& map)
{
    a.PointerX = x;
    a.PointerY = y;
    // An empty reading becomes -1, which the label function turns into the invitation.
    return mapSpeedLabel(map.atPixel(x, y).value_or(-1.0));
}

void takeMapSpeed(WindAnalysis& a, double speed, V0Origin origin, const std::string& fileName)
{
    a.MapSpeed = speed;
    const std::string v0 = mapSpeedText(speed);
    // Taking the same speed again from the same source leaves the modified flag alone.
    if (a.V0Text != v0 || a.V0From != origin || a.V0IsoplethFile != fileName) {
        a.V0Text = v0;
        a.V0From = origin;
        a.V0IsoplethFile = fileName;
        a.Modified = true;
    }
}

namespace {
// The pin goes to (x, y) and V0 read there into the V0 text.
MarkerResult takeSpeed(WindAnalysis& a, const V0Map& map, int x, int y, double speed)
{
    // Compared before the assignments below, which would otherwise hide the move.
    if (a.MarkerX != x || a.MarkerY != y)
        a.Modified = true;
    a.MarkerX = x;
    a.MarkerY = y;
    takeMapSpeed(a, speed, map.origin(), map.isoplethFile());
    MarkerResult result;
    result.label = mapSpeedLabel(speed);
    result.speedTaken = true;
    result.redrawPin = true;
    return result;
}

MarkerResult invitation()
{
    MarkerResult result;
    result.label = kClickInvitation;
    return result;
}
} // namespace

MarkerResult mapPlaceMarker(WindAnalysis& a, const V0Map& map)
{
    // A zero coordinate means "no pin": such a point (the map's own border) places nothing.
    if (a.PointerX == 0 || a.PointerY == 0)
        return invitation();
    const std::optional<double> speed = map.atPixel(a.PointerX, a.PointerY);
    if (!speed) {
        // Outside the coded area: V0 and the pin already placed stay, so the stored pin
        // always marks the place V0 was taken from.
        a.MapSpeed = -1;
        return invitation();
    }
    return takeSpeed(a, map, a.PointerX, a.PointerY, *speed);
}

MarkerResult mapPlaceAt(WindAnalysis& a, const V0Map& map, double lat, double lon)
{
    const std::optional<std::pair<int, int>> pixel = map.pixelOf(lat, lon);
    const std::optional<double> speed = map.atPlace(lat, lon);
    // All conditions are checked before the first write, so a refused place leaves the record
    // untouched.
    if (!pixel || pixel->first == 0 || pixel->second == 0 || !speed)
        return invitation();
    a.PointerX = pixel->first;
    a.PointerY = pixel->second;
    return takeSpeed(a, map, pixel->first, pixel->second, *speed);
}

std::optional<GeoPoint> markedPlace(const WindAnalysis& a, const MapProjection& projection)
{
    if (a.MarkerX == 0 || a.MarkerY == 0)
        return std::nullopt;
    // Pixel (i, j) spans one unit each way, so its centre is half a pixel in.
    return projection.toLatLon(a.MarkerX + 0.5, a.MarkerY + 0.5);
}

namespace {
std::optional<double> degrees(std::string text, double limit)
{
    for (char& c : text)
        if (c == ',')
            c = '.';
    double value = 0;
    // The limit itself is accepted, so 90 and -90 are valid latitudes.
    if (!parseDataNumber(trimDataText(text), value) || std::abs(value) > limit)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<GeoPoint> namedSite(const WindAnalysis& a)
{
    const std::optional<double> lat = degrees(a.SiteLatText, 90);
    const std::optional<double> lon = degrees(a.SiteLonText, 180);
    if (!lat || !lon)
        return std::nullopt;
    return GeoPoint{*lat, *lon};
}

int clampMarkerX(int x)
{
    // The highest valid index is one less than the size: 400 becomes 392.
    return std::clamp(x, 0, kMapWidth - 1);
}

int clampMarkerY(int y)
{
    return std::clamp(y, 0, kMapHeight - 1);
}
