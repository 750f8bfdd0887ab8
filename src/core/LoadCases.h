#pragma once

#include <array>
#include <string>
#include <vector>

class WindAnalysis;

// The load cases of a shed: for each wind direction and each Cpi value of its cases, the net
// coefficient Ce − Cpi and the pressure on every zone and edge strip. Positive pushes the
// surface in, negative pulls it out.

// The sixteen zones in the order of the openings grid.
inline constexpr std::array<const char*, 16> kZoneNames{
    "A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2", "D1", "D2", "E", "F", "G", "H", "I", "J"};

struct ZoneLoad
{
    std::string zone; // "A1" … "J", "local.wall", "local.oitao", "local.H1", …
    double ce = 0;
    double net = 0; // ce − cpi
    double pKN = 0; // net·q in kN/m²
    double p = 0;   // net·q in the project's unit
};

struct LoadCase
{
    int wind = 0; // 0, 90, or -90 (one-slope roof, wind from the low eave)
    double cpi = 0;
    std::vector<ZoneLoad> zones;
};

// The largest pressure and the largest suction of a zone over all cases.
struct GoverningLoad
{
    std::string zone;
    double maxKN = 0;
    double minKN = 0;
    double max = 0; // in the project's unit
    double min = 0;
};

// The external coefficient of each of the sixteen zones for wind at 0°, 90° or -90°
// (the one-slope roof's wind from the low eave: the walls mirrored, its own roof values).
std::array<double, 16> zoneCoefficients(const WindAnalysis& a, int wind);

// The wind directions of the building's cases: 0 and 90, and -90 for a one-slope roof.
std::vector<int> caseDirections(const WindAnalysis& a);

// Every case from the coefficients and Cpi cases in the record and its q. None for a
// multi-storey building or while the Cpi cases are unknown.
std::vector<LoadCase> loadCases(const WindAnalysis& a);

// Per zone, in the order of the cases' zones.
std::vector<GoverningLoad> governingLoads(const std::vector<LoadCase>& cases);

// "Vento 0°, Cpi = -0,30", with the display decimal separator.
std::string loadCaseTitle(const LoadCase& c);

// How pages and tables name a zone key: "A1", "Paredes (cpe médio)", "Oitão (cpe médio)".
std::string zoneDisplayName(const std::string& key);
