/*
 * Turns a finished analysis into the JSON object that describes one project. analysisResultsJson
 * copies the fields group by group through small converters for text, number lists and coefficient
 * tables, and lets insertLoadsJson add the loads to the same object at the end. nonFiniteResult is
 * a separate check on the main figures, for use before the object is relied on. QJsonObject keeps
 * its keys sorted, so the order of the inserts does not show in the output.
 */
#include "cli/ResultsJson.h"

#include "cli/LoadsJson.h"
#include "core/TerrainFactor.h"
#include "core/WindAnalysis.h"

#include <QJsonArray>
#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {
QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// A text that is wholly a number (C notation, as the derived-dimension step writes it)
// becomes that number; anything else stays text.
QJsonValue numberOrText(const std::string& text)
{
    // from_chars ignores the locale and accepts a leading minus but no plus or spaces. The fixed
    // format takes no exponent, so "1e3" stops after the 1, result.ptr falls short of last, and
    // the value stays text. "12.5" is read to its end and becomes a number. The finite test keeps
    // "inf" and "nan" as text.
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (!text.empty() && result.ec == std::errc() && result.ptr == last && std::isfinite(value))
        return value;
    return utf8(text);
}

// For arrays whose length is part of the type; the overload for vectors further down does the same
// for lists that may be empty.
template <std::size_t N> QJsonArray numbers(const std::array<double, N>& values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

// As qzb v0 names them.
QString v0SourceName(V0Origin origin)
{
    switch (origin) {
    case V0Origin::Approximation:
        return QStringLiteral("approximation");
    case V0Origin::Isopleths:
        return QStringLiteral("isolines");
    // Leaves the switch for the shared return, so a typed value is reported as "user".
    case V0Origin::Typed:
        break;
    }
    return QStringLiteral("user");
}

QJsonObject wallJson(const WallCpe& c)
{
    QJsonObject o;
    o.insert("Wall0A1B1", c.Wall0A1B1);
    o.insert("Wall0A2B2", c.Wall0A2B2);
    o.insert("Wall0A3B3", c.Wall0A3B3);
    o.insert("Wall0C", c.Wall0C);
    o.insert("Wall0D", c.Wall0D);
    o.insert("Wall90A", c.Wall90A);
    o.insert("Wall90B", c.Wall90B);
    o.insert("Wall90C1D1", c.Wall90C1D1);
    o.insert("Wall90C2D2", c.Wall90C2D2);
    o.insert("OutsideTable", c.OutsideTable);
    return o;
}

QJsonArray numbers(const std::vector<double>& values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

// Gives an array of arrays, one inner array for each option, in the order the analysis holds them.
QJsonArray cpiPairs(const WindAnalysis& a)
{
    QJsonArray pairs;
    for (const auto& pair : a.CpiOptions)
        pairs.append(numbers(pair));
    return pairs;
}

QJsonObject roofJson(const RoofCpe& c)
{
    QJsonObject o;
    o.insert("Roof0EG", c.Roof0EG);
    o.insert("Roof0FH", c.Roof0FH);
    o.insert("Roof0IJ", c.Roof0IJ);
    o.insert("Roof90EF", c.Roof90EF);
    o.insert("Roof90GH", c.Roof90GH);
    o.insert("Roof90I", c.Roof90I);
    o.insert("Roof90J", c.Roof90J);
    o.insert("Mono90H", c.Mono90H);
    o.insert("Mono90L", c.Mono90L);
    o.insert("MonoM90H", c.MonoM90H);
    o.insert("MonoM90L", c.MonoM90L);
    o.insert("Mono0H1L1", c.Mono0H1L1);
    o.insert("Mono0H2L2", c.Mono0H2L2);
    o.insert("Mono0IJ", c.Mono0IJ);
    o.insert("Arch90", numbers(c.Arch90));
    o.insert("Arch0", numbers(c.Arch0));
    o.insert("OutsideTable", c.OutsideTable);
    return o;
}
} // namespace

// Returns the name of the first main figure that is infinite or not a number, or an empty string
// when all eight are finite. JSON has no such numbers and Qt writes them as null. The coefficients
// are not checked here.
std::string nonFiniteResult(const WindAnalysis& a)
{
    // The order decides which name is reported: if both V0 and Vk are infinite, the answer is
    // "V0".
    const std::pair<const char*, double> results[] = {
        {"V0", a.V0}, {"S1", a.S1},     {"S2", a.S2},   {"S3", a.S3},
        {"Vk", a.Vk}, {"QKgf", a.QKgf}, {"QTf", a.QTf}, {"QKN", a.QKN},
    };
    for (const auto& [name, value] : results) {
        if (!std::isfinite(value))
            return name;
    }
    return {};
}

QJsonObject analysisResultsJson(const WindAnalysis& a)
{
    QJsonObject o;
    o.insert("V0", a.V0);
    o.insert("V0Source", v0SourceName(a.V0From));
    // The file's name is written only when V0 was read from isopleths, so a reader must not expect
    // the key otherwise.
    if (a.V0From == V0Origin::Isopleths)
        o.insert("V0File", utf8(a.V0IsoplethFile));
    o.insert("S1", a.S1);
    o.insert("S1Status", utf8(s1StatusCaption(a)));
    o.insert("S2", a.S2);
    o.insert("S3", a.S3);
    o.insert("Vk", a.Vk);
    o.insert("QKgf", a.QKgf);
    o.insert("QTf", a.QTf);
    o.insert("QKN", a.QKN);
    // The derived dimensions are held as text, so each of these keys may carry a number or a
    // string.
    o.insert("DimA1", numberOrText(a.DimA1));
    o.insert("DimA2", numberOrText(a.DimA2));
    o.insert("DimB1", numberOrText(a.DimB1));
    o.insert("DimTheta", numberOrText(a.DimTheta));
    o.insert("DimH1", numberOrText(a.DimH1));
    // Drag coefficients, only when read (not for a shed, nor with a value map missing).
    if (a.CaComputed) {
        o.insert("Ca0", a.Ca0);
        o.insert("Ca90", a.Ca90);
    }
    // The key is there even without any lines, as an empty array.
    QJsonArray memo;
    for (const std::string& line : a.Memo)
        memo.append(utf8(line));
    o.insert("Memo", memo);
    o.insert("WallCpe", wallJson(a.WallCpe));
    o.insert("RoofCpe", roofJson(a.RoofCpe));
    o.insert("CpiOptions", cpiPairs(a));
    o.insert("Cpi0", a.Cpi0);
    o.insert("Cpi90", a.Cpi90);
    o.insert("CpiFromOpenings0", a.CpiFromOpenings0);
    o.insert("CpiFromOpenings90", a.CpiFromOpenings90);
    // The Cpi values each wind direction is to be worked with (empty while not known).
    o.insert("CpiCases0", numbers(a.CpiCases0));
    o.insert("CpiCases90", numbers(a.CpiCases90));
    // The class the building's size calls for, beside the one chosen; only with dimensions.
    const int suggested = suggestedBuildingClass(largestBuildingDimension(a));
    // Zero stands for no suggestion, and the key is then left out.
    if (suggested != 0)
        o.insert("SuggestedClass", buildingClassLetter(suggested));
    // Writes into this same object, so a load key equal to one above would replace it.
    insertLoadsJson(a, o);
    return o;
}
