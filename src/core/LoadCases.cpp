/*
 * Turns external coefficients into net wind loads, one case for each pairing of a wind direction
 * with an internal coefficient. loadCases takes the winds from caseDirections, the sixteen grid
 * values from zoneCoefficients and the arithmetic from zoneLoad; governingLoads then reduces
 * finished cases to each zone's extremes. The zone key ties the steps together: governingLoads
 * matches on it and zoneDisplayName turns it into a readable name.
 */
#include "core/LoadCases.h"

#include "core/InternalPressure.h"
#include "core/LocalCoefficients.h"
#include "core/NumberFormat.h"
#include "core/PressureUnit.h"
#include "core/WindAnalysis.h"

#include <algorithm>
#include <cstddef>

namespace {
// kLocalWall must keep this prefix: zoneDisplayName strips it before comparing with "wall".
constexpr const char* kLocalPrefix = "local.";
constexpr const char* kLocalWall = "local.wall";

ZoneLoad zoneLoad(const std::string& zone, double ce, double cpi, double qKN, double qUnit)
{
    ZoneLoad z;
    z.zone = zone;
    z.ce = ce;
    z.net = ce - cpi;
    z.pKN = z.net * qKN;
    z.p = z.net * qUnit;
    return z;
}
} // namespace

// -90 is answered here because openingZones covers only 0° and 90°.
std::array<double, 16> zoneCoefficients(const WindAnalysis& a, int wind)
{
    std::array<double, 16> ce{};
    if (wind == -90) {
        // Wind from the low eave: B is windward, A leeward, and the windward parts of C and D
        // lie beside B; the roof's halves take the table's -90° values.
        const WallCpe& w = a.WallCpe;
        const RoofCpe& r = a.RoofCpe;
        // Positions follow the grid order A1 to J, so a reordered entry would silently load
        // another zone.
        ce = {w.Wall90B,    w.Wall90B,    w.Wall90B,    w.Wall90A,    w.Wall90A,  w.Wall90A,
              w.Wall90C2D2, w.Wall90C1D1, w.Wall90C2D2, w.Wall90C1D1, r.MonoM90H, r.MonoM90H,
              r.MonoM90L,   r.MonoM90L,   r.MonoM90H,   r.MonoM90L};
        return ce;
    }
    const OpeningZones zones = openingZones(a, wind);
    for (std::size_t i = 0; i < zones.size(); ++i)
        ce[i] = zones[i].cpe;
    return ce;
}

std::vector<int> caseDirections(const WindAnalysis& a)
{
    if (a.Kind == BuildingKind::MonoPitch)
        return {0, 90, -90};
    return {0, 90};
}

std::vector<LoadCase> loadCases(const WindAnalysis& a)
{
    std::vector<LoadCase> cases;
    // An empty result means no loads can be given yet, or at all for this kind, not zero load.
    if (a.Kind == BuildingKind::MultiStorey || !a.CpiPairKnown)
        return cases;
    const LocalCpe local = localCoefficients(a);
    const double qUnit = qInUnit(a);
    for (const int wind : caseDirections(a)) {
        const std::array<double, 16> ce = zoneCoefficients(a, wind);
        // The one-slope roof's wind from the low eave has the 90° Cpi cases.
        for (const double cpi : wind == 0 ? a.CpiCases0 : a.CpiCases90) {
            LoadCase c;
            c.wind = wind;
            c.cpi = cpi;
            for (std::size_t i = 0; i < ce.size(); ++i)
                c.zones.push_back(zoneLoad(kZoneNames[i], ce[i], cpi, a.QKN, qUnit));
            c.zones.push_back(zoneLoad(kLocalWall, local.wall, cpi, a.QKN, qUnit));
            for (const RoofStrip& strip : local.roof) {
                // A strip without a coefficient is left out of the case rather than loaded with
                // zero.
                if (strip.cpe)
                    c.zones.push_back(
                        zoneLoad(kLocalPrefix + strip.key, *strip.cpe, cpi, a.QKN, qUnit));
            }
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

// The first case seeds both extremes, so a zone always under suction keeps a negative maximum:
// -0.5 and -1.1 give max -0.5, min -1.1. Zones stay in order of first appearance.
std::vector<GoverningLoad> governingLoads(const std::vector<LoadCase>& cases)
{
    std::vector<GoverningLoad> result;
    for (const LoadCase& c : cases) {
        for (const ZoneLoad& z : c.zones) {
            auto it = std::find_if(result.begin(), result.end(),
                                   [&](const GoverningLoad& g) { return g.zone == z.zone; });
            if (it == result.end()) {
                result.push_back({z.zone, z.pKN, z.pKN, z.p, z.p});
                continue;
            }
            it->maxKN = std::max(it->maxKN, z.pKN);
            it->minKN = std::min(it->minKN, z.pKN);
            it->max = std::max(it->max, z.p);
            it->min = std::min(it->min, z.p);
        }
    }
    return result;
}

// The sign is judged on the rounded text, so "-0,30" keeps it.
std::string loadCaseTitle(const LoadCase& c)
{
    std::string cpi = formatDisplay(c.cpi, 2);
    // No "-0,00".
    if (cpi.find_first_not_of("-0.,") == std::string::npos && !cpi.empty() && cpi[0] == '-')
        cpi.erase(0, 1);
    return "Vento " + std::to_string(c.wind) + "°, Cpi = " + cpi;
}

// Grid keys pass unchanged; an unlisted strip shows its bare key with the suffix.
std::string zoneDisplayName(const std::string& key)
{
    const std::string prefix = kLocalPrefix;
    if (key.compare(0, prefix.size(), prefix) != 0)
        return key;
    const std::string strip = key.substr(prefix.size());
    std::string name = strip;
    if (strip == "wall")
        name = "Paredes";
    else if (strip == "oitao")
        name = "Oitão";
    else if (strip == "beiral1")
        name = "Beiral 1";
    else if (strip == "beiral2")
        name = "Beiral 2";
    else if (strip == "cumeeira")
        name = "Cumeeira";
    return name + " (cpe médio)";
}
