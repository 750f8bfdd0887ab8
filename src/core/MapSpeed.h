#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class WindAnalysis;

// The basic wind speed read from the colour-coded mask of the isopleth map.

// The map picture's size in pixels: marker and pointer positions lie inside it.
inline constexpr int kMapWidth = 393;
inline constexpr int kMapHeight = 467;

// A stored marker coordinate brought into the picture (0 stays "no marker").
int clampMarkerX(int x);
int clampMarkerY(int y);

// colour: red in the lowest byte, green in the middle, blue in the highest.
// Returns the speed in whole m/s, or -1 for white or a speed above 50.
int mapSpeedAt(std::uint32_t colour);

// Reads the mask pixel at (x, y); empty outside the picture.
using MaskReader = std::function<std::optional<std::uint32_t>(int x, int y)>;

// Text under the map for a speed (-1: the invitation to click).
std::string mapSpeedLabel(int speed);

// The pointer moved over the map: stores the position, returns the label text.
std::string mapPointerMove(WindAnalysis& a, int x, int y, const MaskReader& mask);

// A click (or a place given by coordinates) at the pointer position: places the pin
// and, inside the coded area, fills the V0 text. Returns the label text. When the point
// is outside the coded area, V0 and the pin stay where they were; MapSpeed becomes -1.
struct MarkerResult
{
    std::string label;
    bool speedTaken = false; // V0 text was filled
    bool redrawPin = false;  // the map should be redrawn with the pin at the marker
};
MarkerResult mapPlaceMarker(WindAnalysis& a, const MaskReader& mask);
