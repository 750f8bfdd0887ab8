#pragma once

#include <array>
#include <string>

class WindAnalysis;

// Internal pressure coefficient Cpi of a shed.

// One opening zone of the flow balance: its opening area and external coefficient.
struct OpeningZone
{
    double area = 0;
    double cpe = 0;
};

// The sixteen zones in grid order: A1 A2 A3 B1 B2 B3 C1 C2 D1 D2 E F G H I J.
using OpeningZones = std::array<OpeningZone, 16>;

// The result line of the opening option before (or without) a calculation.
inline constexpr const char* kCpiNotComputed =
    "- vento a 0º: Cpi = NÃO CALCULADO\r\n- vento a 90°: Cpi = NÃO CALCULADO";

// Shown when the balance is asked for a building without any opening area.
inline constexpr const char* kNoOpeningAreas =
    "Informe as áreas das aberturas (página Dimensões) para calcular o Cpi pelas aberturas.";

// Cpi of a dominant opening in the windward face, by the ratio of its area to the sum of
// the other faces' openings.
double windwardDominantCpi(double ratio);

// The pair (0°, 90°) of the dominant-opening options: type 0 windward, 1 leeward, 2 in a
// parallel face outside the high-suction zone, 3 in a high-suction zone.
std::array<double, 2> dominantOpeningCpi(const WindAnalysis& a, int type);

// Σ A·sign(Cpe − x)·√|Cpe − x|: the net inflow at an internal coefficient x. Falls as x grows.
double openingFlowBalance(const OpeningZones& zones, double x);

// The root of the balance by 33 halvings of [−50, 50].
double solveInternalPressure(const OpeningZones& zones);

// The zones for wind at 0° and 90°: the opening areas of the grid with the external
// coefficients of the walls and of the building's own roof.
OpeningZones openingZones(const WindAnalysis& a, int wind);

// Entering the Cpi page: the pairs of every option, the four dominant-opening captions,
// the opening result reset (and worked out again when its option is selected).
void computeCpiOptions(WindAnalysis& a);

// The click handler of the nine Cpi options: the pair in force becomes the selected
// option's pair; the two user fields are typed only with their option selected.
void applyCpiChoice(WindAnalysis& a);

// A new or loaded project: nothing worked out from another project's openings or walls
// stays; the pair in force is the selected option's (none for the options worked out on
// entering the page, until it is entered).
void resetCpiResults(WindAnalysis& a);

// "Calcular Cpi de acordo com as áreas das aberturas": selects the opening option and
// balances the flow. Returns false, leaving the result not computed, when no opening area
// is given (the caller shows kNoOpeningAreas).
bool computeCpiFromOpenings(WindAnalysis& a);

// One of the two user values changed: the user pair follows the texts.
void userCpiChanged(WindAnalysis& a);
