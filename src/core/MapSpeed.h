#pragma once

#include "core/MapProjection.h"
#include "core/V0Origin.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class WindAnalysis;
class V0Map;

// The basic wind speed read from the isopleth map: the colour coding of its mask, the
// precision V0 is given to, and what a pointer move, a click or a place entry does to the
// record.

// The map picture's size in pixels: marker and pointer positions lie inside it.
inline constexpr int kMapWidth = 393;
inline constexpr int kMapHeight = 467;

// A stored marker coordinate brought into the picture (0 stays "no marker").
int clampMarkerX(int x);
int clampMarkerY(int y);

// colour: red in the lowest byte, green in the middle, blue in the highest.
// Returns the speed in whole m/s, or -1 for white or a speed above 50.
int mapSpeedAt(std::uint32_t colour);

// The speed the colour codes to 0.1 m/s, 30 + R/10; empty where mapSpeedAt gives -1.
std::optional<double> maskSpeedTenths(std::uint32_t colour);

// Reads the mask pixel at (x, y); empty outside the picture.
using MaskReader = std::function<std::optional<std::uint32_t>(int x, int y)>;

// V0 as the program gives it from a map: to 0.1 m/s, raised to the next tenth and never
// lowered. A reading within 0.001 m/s above a tenth stays on it: the readings are not
// finer than that, and a control point of 45.3 must read 45.3, not 45.4.
double roundSpeedUp(double speed);

// A speed read from a map as the V0 field shows it: one decimal with the display
// separator, none when it is whole ("45", "45,3").
std::string mapSpeedText(double speed);

// Text under the map for a speed ("45,3 m/s"; below 0: the invitation to click).
std::string mapSpeedLabel(double speed);

// The pointer moved over the map: stores the position, returns the label text.
std::string mapPointerMove(WindAnalysis& a, int x, int y, const V0Map& map);

// What a click or a place entry did.
struct MarkerResult
{
    std::string label;
    bool speedTaken = false; // V0 text was filled
    bool redrawPin = false;  // the map should be redrawn with the pin at the marker
};

// A click at the pointer position: places the pin and, inside the coded area, fills the
// V0 text with the speed at the pixel's centre and keeps where it came from. Outside the
// coded area, V0 and the pin stay where they were; MapSpeed becomes -1.
MarkerResult mapPlaceMarker(WindAnalysis& a, const V0Map& map);

// A place given by its coordinates: V0 is read at the place itself, not at the centre of
// its pixel, and the pointer and the pin go to that pixel. Outside the coded area nothing
// of the record changes.
MarkerResult mapPlaceAt(WindAnalysis& a, const V0Map& map, double lat, double lon);

// A speed read from a map becomes the V0 text, with where it came from (fileName: the
// isopleth file's name, empty otherwise). Marks the record modified when it changes.
void takeMapSpeed(WindAnalysis& a, double speed, V0Origin origin, const std::string& fileName);

// The place the record's pin marks: the centre of its pixel. Empty without a pin. The site
// the project names (namedSite) is where V0 was read when it was placed by coordinates.
std::optional<GeoPoint> markedPlace(const WindAnalysis& a, const MapProjection& projection);

// The site the project names in its latitude and longitude texts (decimal point or comma,
// in range); empty when it names none.
std::optional<GeoPoint> namedSite(const WindAnalysis& a);
