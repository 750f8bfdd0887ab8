#include "core/Capitals.h"

#include "core/DataFolder.h"

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

namespace {
std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool readNumber(const std::string& text, double& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.eof() && std::isfinite(value);
}
} // namespace

std::vector<Capital> ParseCapitals(const std::string& text, const std::string& sourceName)
{
    std::vector<Capital> result;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        auto fail = [&](const std::string& what) {
            throw CapitalsError(sourceName + ", linha " + std::to_string(lineNumber) + ": " + what);
        };
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ';'))
            cells.push_back(trim(cell));
        if (cells.size() != 4)
            fail("esperado nome;UF;latitude;longitude");
        Capital c;
        c.name = cells[0];
        c.uf = cells[1];
        if (c.name.empty() || c.uf.empty())
            fail("nome ou UF vazio");
        if (!readNumber(cells[2], c.lat) || std::abs(c.lat) > 90)
            fail("latitude inválida \"" + cells[2] + "\"");
        if (!readNumber(cells[3], c.lon) || std::abs(c.lon) > 180)
            fail("longitude inválida \"" + cells[3] + "\"");
        result.push_back(c);
    }
    return result;
}

std::vector<Capital> LoadCapitals(const DataFolder& data)
{
    return LoadCapitalsFile(data.imagePath(kCapitalsFileName));
}

std::vector<Capital> LoadCapitalsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CapitalsError("Arquivo das capitais não encontrado: " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseCapitals(text.str(), path);
}
