#include "core/MapSpeed.h"

#include "core/WindAnalysis.h"

#include <algorithm>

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
    const int v = 30 + static_cast<int>(r) / 10;
    return v <= 50 ? v : -1;
}

std::string mapSpeedLabel(int speed)
{
    if (speed < 0)
        return kClickInvitation;
    return std::to_string(speed) + " m/s";
}

namespace {
int speedAt(const MaskReader& mask, int x, int y)
{
    if (!mask)
        return -1;
    const std::optional<std::uint32_t> colour = mask(x, y);
    return colour ? mapSpeedAt(*colour) : -1;
}
} // namespace

std::string mapPointerMove(WindAnalysis& a, int x, int y, const MaskReader& mask)
{
    a.PointerX = x;
    a.PointerY = y;
    return mapSpeedLabel(speedAt(mask, x, y));
}

MarkerResult mapPlaceMarker(WindAnalysis& a, const MaskReader& mask)
{
    MarkerResult result;
    // A zero coordinate means "no pin": such a point (the map's own border) places nothing.
    if (a.PointerX == 0 || a.PointerY == 0) {
        result.label = kClickInvitation;
        return result;
    }
    a.MapSpeed = speedAt(mask, a.PointerX, a.PointerY);
    if (a.MapSpeed < 0) {
        // Outside the coded area: V0 and the pin already placed stay, so the stored pin
        // always marks the place V0 was taken from.
        result.label = kClickInvitation;
        return result;
    }
    if (a.MarkerX != a.PointerX || a.MarkerY != a.PointerY)
        a.Modified = true;
    a.MarkerX = a.PointerX;
    a.MarkerY = a.PointerY;
    const std::string v0 = std::to_string(a.MapSpeed);
    if (a.V0Text != v0) {
        a.V0Text = v0;
        a.Modified = true;
    }
    result.label = mapSpeedLabel(a.MapSpeed);
    result.speedTaken = true;
    result.redrawPin = true;
    return result;
}

int clampMarkerX(int x)
{
    return std::clamp(x, 0, kMapWidth - 1);
}

int clampMarkerY(int y)
{
    return std::clamp(y, 0, kMapHeight - 1);
}
