#include "core/InternalPressure.h"

#include "core/FieldValue.h"
#include "core/NumberFormat.h"
#include "core/Numeric.h"
#include "core/WindAnalysis.h"

#include <cmath>
#include <cstddef>

namespace {
constexpr std::array<double, 2> kOppositeFaces = {0.2, -0.3};
constexpr std::array<double, 2> kFourFaces = {-0.3, 0};
constexpr std::array<double, 2> kSealed = {-0.2, 0};
constexpr double kHighSuction = -0.4;
constexpr double kSmallestDenominator = 0.001;

constexpr std::array<const char*, 4> kDominantCaptions = {
    "Abertura dominante na face de barlavento: ",
    "Abertura dominante na face de sotavento: ",
    "Abertura dominante não situada em zona de alta sucção externa: ",
    "Abertura dominante situada em zona de alta sucção externa: ",
};

double area(const WindAnalysis& a, std::size_t zone)
{
    return readOr(a.OpeningArea[zone], Field::Helper, 0);
}

double ratio(double numerator, double denominator)
{
    return denominator > kSmallestDenominator ? numerator / denominator : 0;
}

std::string pairText(double x, double y)
{
    return "Cpi = " + formatDisplay(x, 2) + " ou Cpi = " + formatDisplay(y, 2);
}

// Roof zones E F G H I J of the balance, for the building's own roof. Wind at 0° runs along
// the ridge: E and G lie in the first band from the windward gable, F and H in the second,
// I and J in the rest. Wind at 90° crosses the ridge: E, F and I lie on the windward side,
// G, H and J on the leeward side (E, F, G, H at the edge, I and J beyond it).
std::array<double, 6> roofZones(const WindAnalysis& a, int wind)
{
    const RoofCpe& r = a.RoofCpe;
    switch (a.Kind) {
    case BuildingKind::MonoPitch:
        // The single slope: at 0° its first, second and remaining bands; at 90° its
        // windward (high) and leeward (low) halves.
        if (wind == 0)
            return {r.Mono0H1L1, r.Mono0H2L2, r.Mono0H1L1, r.Mono0H2L2, r.Mono0IJ, r.Mono0IJ};
        return {r.Mono90H, r.Mono90H, r.Mono90L, r.Mono90L, r.Mono90H, r.Mono90L};
    case BuildingKind::Arch:
        // At 0° the bands from the windward gable end (the first, the second, the last); at
        // 90° the strips from the windward eave: the first at the windward edge, the last
        // at the leeward edge, the second and the fifth beyond them.
        if (wind == 0)
            return {r.Arch0[0], r.Arch0[1], r.Arch0[0], r.Arch0[1], r.Arch0[3], r.Arch0[3]};
        return {r.Arch90[0], r.Arch90[0], r.Arch90[5], r.Arch90[5], r.Arch90[1], r.Arch90[4]};
    case BuildingKind::Gable:
    case BuildingKind::MultiStorey:
        break;
    }
    if (wind == 0)
        return {r.Roof0EG, r.Roof0FH, r.Roof0EG, r.Roof0FH, r.Roof0IJ, r.Roof0IJ};
    return {r.Roof90EF, r.Roof90EF, r.Roof90GH, r.Roof90GH, r.Roof90I, r.Roof90J};
}

bool hasOpenings(const OpeningZones& zones)
{
    for (const OpeningZone& z : zones) {
        if (z.area != 0)
            return true;
    }
    return false;
}

// Whether the selected option's pair is worked out: the fixed pairs and the user's always
// are, the dominant openings once the page was entered, the opening balance once it had
// a result.
bool selectedPairKnown(const WindAnalysis& a)
{
    switch (static_cast<CpiChoice>(a.CpiOption)) {
    case CpiChoice::OppositeFaces:
    case CpiChoice::FourFaces:
    case CpiChoice::Sealed:
    case CpiChoice::UserValues:
        return true;
    case CpiChoice::FromOpenings:
        return a.CpiFromOpeningsComputed;
    case CpiChoice::DominantWindward:
    case CpiChoice::DominantLeeward:
    case CpiChoice::DominantParallel:
    case CpiChoice::DominantHighSuction:
        return a.CpiOptionsComputed;
    case CpiChoice::None:
        break;
    }
    return false;
}

// The pair in force follows the selected option's current values. With no option
// selected there is no pair.
void putSelectedPairInForce(WindAnalysis& a)
{
    if (a.CpiOption < 0 || a.CpiOption >= static_cast<int>(a.CpiOptions.size())) {
        a.CpiPairKnown = false;
        return;
    }
    const auto& pair = a.CpiOptions[static_cast<std::size_t>(a.CpiOption)];
    a.Cpi0 = pair[0];
    a.Cpi90 = pair[1];
    a.CpiPairKnown = selectedPairKnown(a);
}

// The opening balance without a result: "NÃO CALCULADO", a zero pair.
void clearOpeningResult(WindAnalysis& a)
{
    a.CpiResultText = kCpiNotComputed;
    a.CpiFromOpenings0 = 0;
    a.CpiFromOpenings90 = 0;
    a.CpiFromOpeningsComputed = false;
    a.CpiOptions[7] = {0, 0};
}
} // namespace

double windwardDominantCpi(double k)
{
    if (k <= 1)
        return 0.1;
    if (k <= 1.5)
        return interpolate(1, 0.1, 1.5, 0.3, k);
    if (k <= 2)
        return interpolate(1.5, 0.3, 2, 0.5, k);
    if (k <= 3)
        return interpolate(2, 0.5, 3, 0.6, k);
    if (k <= 6)
        return interpolate(3, 0.6, 6, 0.8, k);
    return 0.8;
}

std::array<double, 2> dominantOpeningCpi(const WindAnalysis& a, int type)
{
    switch (type) {
    case 0: {
        const double sa = area(a, 0) + area(a, 1) + area(a, 2);
        const double sb = area(a, 3) + area(a, 4) + area(a, 5);
        const double sc = area(a, 6) + area(a, 7);
        const double sd = area(a, 8) + area(a, 9);
        return {windwardDominantCpi(ratio(sc, sa + sb + sd)),
                windwardDominantCpi(ratio(sa, sb + sc + sd))};
    }
    case 1:
        return {a.WallCpe.Wall0D, a.WallCpe.Wall90B};
    case 2:
        return {a.WallCpe.Wall0A1B1, a.WallCpe.Wall90C1D1};
    default:
        return {kHighSuction, kHighSuction};
    }
}

double openingFlowBalance(const OpeningZones& zones, double x)
{
    double sum = 0;
    for (const OpeningZone& z : zones) {
        const double d = z.cpe - x;
        sum += d >= 0 ? z.area * std::sqrt(d) : -z.area * std::sqrt(-d);
    }
    return sum;
}

double solveInternalPressure(const OpeningZones& zones)
{
    double lo = -50;
    double hi = 50;
    double mid = 0;
    for (int i = 0; i < 33; ++i) {
        mid = (lo + hi) * 0.5;
        if (openingFlowBalance(zones, mid) > 0)
            lo = mid;
        else
            hi = mid;
    }
    return mid;
}

OpeningZones openingZones(const WindAnalysis& a, int wind)
{
    const WallCpe& w = a.WallCpe;
    const std::array<double, 10> walls =
        wind == 0 ? std::array<double, 10>{w.Wall0A1B1, w.Wall0A2B2, w.Wall0A3B3, w.Wall0A1B1,
                                           w.Wall0A2B2, w.Wall0A3B3, w.Wall0C,    w.Wall0C,
                                           w.Wall0D,    w.Wall0D}
                  : std::array<double, 10>{w.Wall90A,    w.Wall90A,   w.Wall90A,    w.Wall90B,
                                           w.Wall90B,    w.Wall90B,   w.Wall90C1D1, w.Wall90C2D2,
                                           w.Wall90C1D1, w.Wall90C2D2};
    const std::array<double, 6> roof = roofZones(a, wind);
    OpeningZones zones;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        zones[i].area = area(a, i);
        zones[i].cpe = i < walls.size() ? walls[i] : roof[i - walls.size()];
    }
    return zones;
}

void computeCpiOptions(WindAnalysis& a)
{
    a.CpiOptions[0] = kOppositeFaces;
    a.CpiOptions[1] = kFourFaces;
    for (int t = 0; t < 4; ++t) {
        const auto pair = dominantOpeningCpi(a, t);
        a.CpiOptions[static_cast<std::size_t>(2 + t)] = pair;
        a.CpiCaptions[static_cast<std::size_t>(t)] =
            kDominantCaptions[static_cast<std::size_t>(t)] + pairText(pair[0], pair[1]);
    }
    a.CpiOptions[6] = kSealed;
    a.CpiOptionsComputed = true;
    clearOpeningResult(a);
    a.CpiOptions[8] = {0, 0};
    if (a.cpiChoiceIs(CpiChoice::FromOpenings))
        computeCpiFromOpenings(a);
    else
        putSelectedPairInForce(a);
}

void applyCpiChoice(WindAnalysis& a)
{
    // The fixed pairs hold before the page has ever been entered.
    a.CpiOptions[0] = kOppositeFaces;
    a.CpiOptions[1] = kFourFaces;
    a.CpiOptions[6] = kSealed;
    a.CpiOptions[7] = {a.CpiFromOpenings0, a.CpiFromOpenings90};
    if (a.cpiChoiceIs(CpiChoice::UserValues))
        userCpiChanged(a);
    putSelectedPairInForce(a);
    const bool user = a.cpiChoiceIs(CpiChoice::UserValues);
    a.setFieldEnabled(Field::Cpi1, user);
    a.setFieldEnabled(Field::Cpi2, user);
}

void resetCpiResults(WindAnalysis& a)
{
    a.CpiOptions = {};
    a.CpiCaptions = {};
    a.CpiOptionsComputed = false;
    clearOpeningResult(a);
    applyCpiChoice(a);
}

bool computeCpiFromOpenings(WindAnalysis& a)
{
    if (!a.cpiChoiceIs(CpiChoice::FromOpenings)) {
        a.CpiOption = static_cast<int>(CpiChoice::FromOpenings);
        applyCpiChoice(a);
    }
    const OpeningZones zones0 = openingZones(a, 0);
    const OpeningZones zones90 = openingZones(a, 90);
    if (!hasOpenings(zones0)) {
        // Without any opening the balance is zero everywhere and has no root: no result,
        // and no earlier one left in force.
        clearOpeningResult(a);
        putSelectedPairInForce(a);
        return false;
    }
    const double cpi0 = solveInternalPressure(zones0);
    const double cpi90 = solveInternalPressure(zones90);
    a.CpiResultText = "- vento a 0º: Cpi = " + formatDisplay(cpi0, 2) +
                      "\r\n- vento a 90°: Cpi = " + formatDisplay(cpi90, 2);
    a.CpiFromOpenings0 = cpi0;
    a.CpiFromOpenings90 = cpi90;
    a.CpiFromOpeningsComputed = true;
    a.CpiOptions[7] = {cpi0, cpi90};
    putSelectedPairInForce(a);
    return true;
}

void userCpiChanged(WindAnalysis& a)
{
    a.CpiOptions[8] = {readOr(a.CpiUser0Text, Field::Cpi1, 0),
                       readOr(a.CpiUser90Text, Field::Cpi2, 0)};
    putSelectedPairInForce(a);
}
