/*
 * Writes a building's wind results as semicolon-separated text. A multi-storey record takes its
 * own branch and yields one row per storey band, any other yields one row per zone of each load
 * case. Both branches send their numbers through the same four-decimal formatter and their fields
 * through the same row builder.
 */
#include "core/LoadsCsv.h"

#include "core/LoadCases.h"
#include "core/NumberFormat.h"
#include "core/PressureUnit.h"
#include "core/StoreyForces.h"
#include "core/WindAnalysis.h"

#include <string>
#include <vector>

namespace {
constexpr const char* kEol = "\r\n";

// Four decimals with the decimal comma; no "-0,0000".
std::string number(double value)
{
    std::string text = formatFixed(value, 4);
    // A tiny negative such as -0.00004 formats as "-0.0000", which holds nothing but "-", "0" and
    // ".", so its sign is dropped.
    if (text.find_first_not_of("-0.") == std::string::npos && !text.empty() && text[0] == '-')
        text.erase(0, 1);
    for (char& c : text) {
        if (c == '.')
            c = ',';
    }
    return text;
}

std::string row(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ';';
        // Fields are joined without quoting, so none may contain ";" or a line break.
        line += fields[i];
    }
    return line + kEol;
}

// "kgf/m2": the unit without the superscript, for an ASCII file.
std::string asciiUnit(PressureUnit unit)
{
    std::string text = pressureUnitText(unit);
    const std::string squared = "²";
    const std::size_t at = text.find(squared);
    // The replaced length comes from the string itself because the superscript takes more than one
    // byte in UTF-8.
    if (at != std::string::npos)
        text.replace(at, squared.size(), "2");
    return text;
}

std::string storeysCsv(const WindAnalysis& a)
{
    const StoreyForces f = storeyForces(a);
    std::string csv = row({"Pavimento", "z base (m)", "z topo (m)", "S1", "S2", "Vk (m/s)",
                           "q (kN/m2)", "F 0 graus (kN)", "F 90 graus (kN)"});
    for (std::size_t i = 0; i < f.bands.size(); ++i) {
        const StoreyBand& b = f.bands[i];
        csv += row({std::to_string(i + 1), number(b.zBottom), number(b.zTop), number(b.s1),
                    number(b.s2), number(b.vk), number(b.qKN), number(b.f0kN), number(b.f90kN)});
    }
    return csv;
}
} // namespace

std::string loadsCsv(const WindAnalysis& a)
{
    if (a.Kind == BuildingKind::MultiStorey)
        return storeysCsv(a);
    const std::string unit = asciiUnit(pressureUnit(a));
    std::string csv =
        row({"Vento (graus)", "Cpi", "Zona", "Ce", "Ce - Cpi", "p (kN/m2)", "p (" + unit + ")"});
    // With no load cases the result is the header row alone.
    for (const LoadCase& c : loadCases(a)) {
        for (const ZoneLoad& z : c.zones)
            csv += row({std::to_string(c.wind), number(c.cpi), z.zone, number(z.ce), number(z.net),
                        number(z.pKN), number(z.p)});
    }
    return csv;
}
