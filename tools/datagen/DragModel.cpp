/*
 * Evaluates a Ca surface spanned by four corner values and loads its parameters from one section
 * of an ini-like text. Loading collects the section's numbers by key, takes the required ones and
 * checks them against the chart's axis and the growth rules. Evaluation relies on those checks:
 * positive exponents and ordered corners make Ca grow with both ratios.
 */
#include "DragModel.h"

#include "core/DataText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

double DragModel::at(double widthRatio, double heightRatio) const
{
    const double s = std::clamp(widthRatio, 0.2, 4.0);
    const double r = std::clamp(heightRatio, 0.5, heightRatioMax);
    // Position on a logarithmic axis, 0 at a ratio of 0.2 and 1 at 4; a ratio of 1 gives log 5 /
    // log 20, about 0.54.
    const double u = std::log10(s / 0.2) / std::log10(4 / 0.2);
    const double v = std::log10(r / 0.5) / std::log10(heightRatioMax / 0.5);
    const double bigU = std::pow(u, exponentU);
    const double bigV = std::pow(v, exponentV);
    // The four weights add up to 1, so the result stays between the corners and equals one of them
    // at each corner of the chart.
    return ca00 * (1 - bigU) * (1 - bigV) + ca10 * bigU * (1 - bigV) + ca01 * (1 - bigU) * bigV +
           ca11 * bigU * bigV;
}

DragModel DragModel::load(const QString& path, Turbulence t)
{
    const std::string file = path.toStdString();
    const std::optional<std::string> text = readDataFile(file);
    if (!text)
        throw std::runtime_error("cannot read " + file);
    const std::string wanted = t == Turbulence::Low ? "baixa" : "alta";
    std::map<std::string, double> values;
    std::istringstream in(*text);
    std::string line, section;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        line = trimDataText(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Lines of other sections, or before the first, are passed over without a check of their
        // form.
        if (section != wanted)
            continue;
        const auto eq = line.find('=');
        double number = 0;
        if (eq == std::string::npos || !parseDataNumber(line.substr(eq + 1), number))
            throw std::runtime_error(file + ", line " + std::to_string(lineNumber) +
                                     ": expected key=number");
        // A key given twice keeps its last value.
        values[trimDataText(line.substr(0, eq))] = number;
    }
    auto take = [&](const char* key) {
        const auto found = values.find(key);
        if (found == values.end())
            throw std::runtime_error(file + ": [" + wanted + "] lacks " + key);
        return found->second;
    };
    DragModel m;
    m.heightRatioMax = take("h_l1_max");
    m.ca00 = take("ca_00");
    m.ca10 = take("ca_10");
    m.ca01 = take("ca_01");
    m.ca11 = take("ca_11");
    m.exponentU = take("expoente_u");
    m.exponentV = take("expoente_v");
    const DragChartGeometry& g = dragChartGeometry(t);
    // The model and the chart must use the same top, or v would reach 1 somewhere other than the
    // end of the axis.
    if (m.heightRatioMax != g.heightRatioMax)
        throw std::runtime_error(file + ": [" + wanted + "] h_l1_max must be " +
                                 std::to_string(g.heightRatioMax) + ", the chart's axis");
    // Monotone: each corner above the ones below and to the right of it.
    if (!(m.ca00 <= m.ca10 && m.ca00 <= m.ca01 && m.ca10 <= m.ca11 && m.ca01 <= m.ca11) ||
        !(m.exponentU > 0 && m.exponentV > 0) || m.ca00 < 0 || m.ca11 > 2.55)
        throw std::runtime_error(file + ": [" + wanted +
                                 "] corners must grow with both ratios, exponents be positive "
                                 "and Ca lie in 0..2.55");
    return m;
}
