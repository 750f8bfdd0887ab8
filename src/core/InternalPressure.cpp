#include "core/InternalPressure.h"

#include "core/FieldValue.h"
#include "core/NumberFormat.h"
#include "core/Numeric.h"
#include "core/WindAnalysis.h"

#include <cmath>
#include <cstddef>

namespace {
// NBR 6123, 6.2.5 and 6.2.6: the fixed values and the two tables of the dominant openings,
// each ratio with its Cpi (linear between rows, the end rows' values beyond them).
constexpr double kPermeableFace = 0.2;
constexpr double kImpermeableFace = -0.3;
constexpr std::array<double, 2> kFourFaces = {-0.3, 0};
constexpr std::array<double, 2> kSealed = {-0.2, 0};
constexpr double kSmallestDenominator = 0.001;

struct RatioRow
{
    double ratio;
    double cpi;
};

constexpr std::array<RatioRow, 5> kWindwardByRatio = {{
    {1, 0.1},
    {1.5, 0.3},
    {2, 0.5},
    {3, 0.6},
    {6, 0.8},
}};

constexpr std::array<RatioRow, 6> kHighSuctionByRatio = {{
    {0.25, -0.4},
    {0.5, -0.5},
    {0.75, -0.6},
    {1.0, -0.7},
    {1.5, -0.8},
    {3, -0.9},
}};

template <std::size_t N> double byRatio(const std::array<RatioRow, N>& table, double k)
{
    if (k <= table.front().ratio)
        return table.front().cpi;
    for (std::size_t i = 1; i < N; ++i) {
        if (k <= table[i].ratio)
            return interpolate(table[i - 1].ratio, table[i - 1].cpi, table[i].ratio, table[i].cpi,
                               k);
    }
    return table.back().cpi;
}

constexpr std::array<const char*, 4> kDominantCaptions = {
    "Abertura dominante na face de barlavento:",
    "Abertura dominante na face de sotavento:",
    "Abertura dominante não situada em zona de alta sucção externa:",
    "Abertura dominante situada em zona de alta sucção externa:",
};

constexpr std::array<const char*, kOpeningZoneCount> kZoneNames = {
    "A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2", "D1", "D2", "E", "F", "G", "H", "I", "J",
};

// Where the zones lie for one wind direction (grid indices of the walls).
struct WindFaces
{
    std::vector<std::size_t> windward; // the face the wind meets
    std::size_t leeward;               // a zone of the leeward face
    const char* leewardName;
    std::vector<std::size_t> parallel; // the faces parallel to the wind, in grid order
    const char* parallelNames;
    std::vector<std::size_t> strip; // the zones that hold the high-suction strip
    const char* stripNames;
};

// At 0° the wind meets C and leaves by D, along A and B; at 90° it meets A and leaves by B,
// along C and D. The strip runs along the windward edge of the parallel faces.
const WindFaces& windFaces(int wind)
{
    // clang-format off
    static const WindFaces at0{
        {6, 7},    8, "D", {0, 1, 2, 3, 4, 5}, "A1 a A3, B1 a B3", {0, 3}, "A1 e B1"};
    static const WindFaces at90{
        {0, 1, 2}, 3, "B", {6, 7, 8, 9},       "C1, C2, D1, D2",   {6, 8}, "C1 e D1"};
    // clang-format on
    return wind == 0 ? at0 : at90;
}

bool isOneOf(const std::vector<std::size_t>& zones, std::size_t zone)
{
    for (std::size_t z : zones) {
        if (z == zone)
            return true;
    }
    return false;
}

// A negative area is a typing slip, not an opening.
double openingArea(const OpeningZone& z)
{
    return z.area > 0 ? z.area : 0;
}

double openingsIn(const OpeningZones& zones, const std::vector<std::size_t>& which)
{
    double sum = 0;
    for (std::size_t z : which)
        sum += openingArea(zones[z]);
    return sum;
}

// The openings of the faces under external suction, walls and roof (the zones whose
// external coefficient is negative), leaving out the given zones.
double suctionOpenings(const OpeningZones& zones, const std::vector<std::size_t>& leftOut1,
                       const std::vector<std::size_t>& leftOut2 = {})
{
    double sum = 0;
    for (std::size_t z = 0; z < zones.size(); ++z) {
        if (zones[z].cpe < 0 && !isOneOf(leftOut1, z) && !isOneOf(leftOut2, z))
            sum += openingArea(zones[z]);
    }
    return sum;
}

// A Cpi as the captions show it: two decimals, no minus in front of a zero.
std::string cpiText(double value)
{
    std::string text = formatDisplay(value, 2);
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.,") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// "7", "7,5", "0,25": up to two decimals, none that add nothing.
std::string shortNumber(double value)
{
    std::string text = formatDisplay(value, 2);
    const std::size_t separator = text.find(displayDecimalSeparator());
    if (separator != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.size() == separator + 1)
            text.erase(separator);
    }
    return text;
}

std::string areaText(double value)
{
    return shortNumber(value) + " m²";
}

// Beyond the last row of a ratio table: "razão acima de 6".
template <std::size_t N> std::string beyondTable(const std::array<RatioRow, N>& table)
{
    return "razão acima de " + shortNumber(table.back().ratio);
}

DominantOpening windwardOpening(const OpeningZones& zones, const WindFaces& f)
{
    const double windward = openingsIn(zones, f.windward);
    const double suction = suctionOpenings(zones, f.windward);
    if (windward <= 0)
        return {windwardDominantCpi(0), "sem abertura na face de barlavento"};
    // Nothing else open: the ratio is beyond every row of the table.
    if (suction <= kSmallestDenominator)
        return {kWindwardByRatio.back().cpi, beyondTable(kWindwardByRatio) + " (barlavento " +
                                                 areaText(windward) +
                                                 ", nenhuma abertura nas faces em sucção)"};
    const double k = windward / suction;
    return {windwardDominantCpi(k), "razão " + formatDisplay(k, 2) + " (barlavento " +
                                        areaText(windward) + ", faces em sucção " +
                                        areaText(suction) + ")"};
}

DominantOpening leewardOpening(const OpeningZones& zones, const WindFaces& f)
{
    return {zones[f.leeward].cpe, std::string("Ce da face ") + f.leewardName + ", a sotavento"};
}

// The zone of the parallel faces with the largest opening (the first on a tie).
DominantOpening parallelOpening(const OpeningZones& zones, const WindFaces& f)
{
    std::size_t largest = f.parallel.front();
    for (std::size_t z : f.parallel) {
        if (openingArea(zones[z]) > openingArea(zones[largest]))
            largest = z;
    }
    const double area = openingArea(zones[largest]);
    std::string basis = std::string("Ce da zona ") + kZoneNames[largest];
    if (area > 0)
        basis += ", a de maior abertura (" + areaText(area) + ")";
    else
        basis += std::string(" (nenhuma abertura em ") + f.parallelNames + ")";
    return {zones[largest].cpe, basis};
}

DominantOpening highSuctionOpening(const OpeningZones& zones, const WindFaces& f)
{
    const double strip = openingsIn(zones, f.strip);
    const double others = suctionOpenings(zones, f.windward, f.strip);
    const std::string where = std::string("faixa de alta sucção ") + f.stripNames;
    if (strip <= 0)
        return {highSuctionDominantCpi(0), "sem abertura na " + where};
    if (others <= kSmallestDenominator)
        return {kHighSuctionByRatio.back().cpi,
                beyondTable(kHighSuctionByRatio) + " (" + where + " " + areaText(strip) +
                    ", nenhuma outra abertura nas faces em sucção)"};
    const double k = strip / others;
    return {highSuctionDominantCpi(k), "razão " + formatDisplay(k, 2) + " (" + where + " " +
                                           areaText(strip) + ", outras faces em sucção " +
                                           areaText(others) + ")"};
}

std::string dominantCaption(std::size_t type, const DominantOpening& at0,
                            const DominantOpening& at90)
{
    return std::string(kDominantCaptions[type]) + "\r\n- vento a 0°: Cpi = " + cpiText(at0.cpi) +
           " — " + at0.basis + "\r\n- vento a 90°: Cpi = " + cpiText(at90.cpi) + " — " + at90.basis;
}

PermeableFaces permeableFaces(const WindAnalysis& a)
{
    return a.cpiFacesAre(PermeableFaces::LongSides) ? PermeableFaces::LongSides
                                                    : PermeableFaces::GableEnds;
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

// The pair in force follows the selected option's current values, and its cases: both
// values of the four-faces and sealed options for each direction, else the direction's
// own. With no option selected there is no pair.
void putSelectedPairInForce(WindAnalysis& a)
{
    a.CpiCases0.clear();
    a.CpiCases90.clear();
    if (a.CpiOption < 0 || a.CpiOption >= static_cast<int>(a.CpiOptions.size())) {
        a.CpiPairKnown = false;
        return;
    }
    const auto& pair = a.CpiOptions[static_cast<std::size_t>(a.CpiOption)];
    a.Cpi0 = pair[0];
    a.Cpi90 = pair[1];
    a.CpiPairKnown = selectedPairKnown(a);
    if (!a.CpiPairKnown)
        return;
    if (a.cpiChoiceIs(CpiChoice::FourFaces) || a.cpiChoiceIs(CpiChoice::Sealed)) {
        a.CpiCases0 = {pair[0], pair[1]};
        a.CpiCases90 = {pair[0], pair[1]};
    } else {
        a.CpiCases0 = {pair[0]};
        a.CpiCases90 = {pair[1]};
    }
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

double windwardDominantCpi(double ratio)
{
    return byRatio(kWindwardByRatio, ratio);
}

double highSuctionDominantCpi(double ratio)
{
    return byRatio(kHighSuctionByRatio, ratio);
}

std::array<double, 2> oppositeFacesCpi(PermeableFaces faces)
{
    if (faces == PermeableFaces::LongSides)
        return {kImpermeableFace, kPermeableFace};
    return {kPermeableFace, kImpermeableFace};
}

DominantOpening dominantOpeningCpi(const WindAnalysis& a, CpiChoice option, int wind)
{
    const OpeningZones zones = openingZones(a, wind);
    const WindFaces& faces = windFaces(wind);
    switch (option) {
    case CpiChoice::DominantWindward:
        return windwardOpening(zones, faces);
    case CpiChoice::DominantLeeward:
        return leewardOpening(zones, faces);
    case CpiChoice::DominantParallel:
        return parallelOpening(zones, faces);
    case CpiChoice::DominantHighSuction:
        return highSuctionOpening(zones, faces);
    default:
        break;
    }
    return {};
}

std::string cpiCasesText(const std::vector<double>& cases)
{
    if (cases.empty())
        return "Cpi não calculado";
    std::string text = "Cpi = " + cpiText(cases.front());
    for (std::size_t i = 1; i < cases.size(); ++i)
        text += " e " + cpiText(cases[i]);
    if (cases.size() == 2)
        text += " (os dois casos)";
    return text;
}

const char* openingZoneName(int zone)
{
    return zone >= 0 && zone < kOpeningZoneCount ? kZoneNames[static_cast<std::size_t>(zone)] : "";
}

std::string permeableFacesText(const WindAnalysis& a)
{
    return permeableFaces(a) == PermeableFaces::LongSides ? "Faces permeáveis: A e B (laterais)"
                                                          : "Faces permeáveis: C e D (oitões)";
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
        zones[i].area = readOr(a.OpeningArea[i], Field::Helper, 0);
        zones[i].cpe = i < walls.size() ? walls[i] : roof[i - walls.size()];
    }
    return zones;
}

void computeCpiOptions(WindAnalysis& a)
{
    a.CpiOptions[0] = oppositeFacesCpi(permeableFaces(a));
    a.CpiOptions[1] = kFourFaces;
    for (std::size_t t = 0; t < kDominantCaptions.size(); ++t) {
        const auto option = static_cast<CpiChoice>(static_cast<int>(CpiChoice::DominantWindward) +
                                                   static_cast<int>(t));
        const DominantOpening at0 = dominantOpeningCpi(a, option, 0);
        const DominantOpening at90 = dominantOpeningCpi(a, option, 90);
        a.CpiOptions[static_cast<std::size_t>(option)] = {at0.cpi, at90.cpi};
        a.CpiCaptions[t] = dominantCaption(t, at0, at90);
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
    a.CpiOptions[0] = oppositeFacesCpi(permeableFaces(a));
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

void applyPermeableFaces(WindAnalysis& a)
{
    a.CpiOptions[0] = oppositeFacesCpi(permeableFaces(a));
    putSelectedPairInForce(a);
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
