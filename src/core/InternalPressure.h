#pragma once

#include <array>
#include <string>
#include <vector>

class WindAnalysis;
enum class CpiChoice;
enum class PermeableFaces;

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

// Cpi of a dominant opening in the windward face, by the ratio of its openings' area to the
// area of the openings of all faces under external suction, walls and roof.
double windwardDominantCpi(double ratio);

// Cpi of a dominant opening in the high-suction strip of a face parallel to the wind, by
// the ratio of the strip's openings to the other openings of the faces under suction.
double highSuctionDominantCpi(double ratio);

// The pair (0°, 90°) of two opposite faces equally permeable: +0.2 for the wind
// perpendicular to a permeable face, -0.3 for the wind perpendicular to an impermeable one.
std::array<double, 2> oppositeFacesCpi(PermeableFaces faces);

// What a dominant-opening option gives for one wind direction: Cpi and, in words for the
// option's caption, what it was worked out from.
struct DominantOpening
{
    double cpi = 0;
    std::string basis; // "razão 1,75 (barlavento 7 m², faces em sucção 4 m²)"
};

// The four dominant-opening options (DominantWindward to DominantHighSuction) for wind at
// 0° or 90°, from the opening areas and the external coefficients the balance uses
// (openingZones). A negative area counts as no opening.
DominantOpening dominantOpeningCpi(const WindAnalysis& a, CpiChoice option, int wind);

// The values of one direction's cases as the page and the report show them:
// "Cpi = -0,30 e 0,00 (os dois casos)", "Cpi = 0,20", "Cpi não calculado" for none.
std::string cpiCasesText(const std::vector<double>& cases);

// "Faces permeáveis: C e D (oitões)" or "... A e B (laterais)".
std::string permeableFacesText(const WindAnalysis& a);

// The name of an opening zone of the grid (0 → "A1" … 15 → "J"); empty outside the grid.
const char* openingZoneName(int zone);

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

// The click handler of the permeable pair of the first option: its pair follows the faces.
void applyPermeableFaces(WindAnalysis& a);
