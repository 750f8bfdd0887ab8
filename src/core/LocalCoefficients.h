#pragma once

#include <optional>
#include <string>
#include <vector>

class WindAnalysis;

// Local edge coefficients (cpe médio): the higher suction on narrow strips along the edges,
// which cladding, purlins and their fixings are designed with.

// One roof strip: its key ("oitao", "beiral1", ... or "H1", ... "Le"), the name the pages
// show, and its value; none where the standard gives no value at this angle.
struct RoofStrip
{
    std::string key;
    std::string name;
    std::optional<double> cpe;
    // The angle lies between a filled column and an empty one: the filled value is kept.
    bool held = false;
};

struct LocalCpe
{
    double wall = 0;            // windward part of the walls parallel to the wind
    double wallStrip = 0;       // its length along the wall: 0.2·b or h, the smaller
    bool hasRoofStrips = false; // arched roofs have none
    double roofStrip = 0;       // width of the roof strips: h or 0.15·b, the smaller
    std::vector<RoofStrip> roof;
    // h/b beyond 6 or a/b beyond 4: the wall value is the table's last band's.
    bool outsideTable = false;
};

// The wall value by h/b (bands up to 1/2, 3/2 and 6) and a/b (1 to 3/2, 2 to 4, straight
// line between). Beyond the table, its last band.
double wallLocalCpe(double a, double b, double h);

// The four strips of a two-slope roof by h/b and θ. Between a filled column and an empty
// one the filled value holds up to the empty column; at or beyond it there is none. θ
// below 0 is read at 0, above 60° at 60°.
std::vector<RoofStrip> gableLocalCpe(double b, double h, double theta);

// The six strips of a one-slope roof by θ, held at 5° and 30° beyond the table.
std::vector<RoofStrip> monoPitchLocalCpe(double theta);

// The strips of a shed of the given dimensions (nothing for the arch roof).
LocalCpe localCoefficients(const WindAnalysis& a);

// Widths of the strips.
double wallStripLength(double b, double h);
double roofStripWidth(double b, double h);
