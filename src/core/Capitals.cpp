/*
 * Reads the list of capitals from semicolon-separated text. loadCapitals finds the file in the
 * data folder, loadCapitalsFile reads it, and parseCapitals checks it line by line. The first bad
 * line throws, so a caller gets the whole list or none of it.
 */
#include "core/Capitals.h"

#include "core/DataFolder.h"
#include "core/DataText.h"

#include <cmath>
#include <sstream>

std::vector<Capital> parseCapitals(const std::string& text, const std::string& sourceName)
{
    std::vector<Capital> result;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the file.
        ++lineNumber;
        line = trimDataText(line);
        if (line.empty() || line[0] == '#')
            continue;
        auto fail = [&](const std::string& what) {
            throw CapitalsError(sourceName + ", linha " + std::to_string(lineNumber) + ": " + what);
        };
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        // std::getline yields no cell after a final separator: "Nome;UF;-30;" gives three cells
        // and is refused by the count below.
        while (std::getline(fields, cell, ';'))
            cells.push_back(trimDataText(cell));
        if (cells.size() != 4)
            fail("esperado nome;UF;latitude;longitude");
        Capital c;
        c.name = cells[0];
        c.uf = cells[1];
        if (c.name.empty() || c.uf.empty())
            fail("nome ou UF vazio");
        if (!parseDataNumber(cells[2], c.lat) || std::abs(c.lat) > 90)
            fail("latitude inválida \"" + cells[2] + "\"");
        if (!parseDataNumber(cells[3], c.lon) || std::abs(c.lon) > 180)
            fail("longitude inválida \"" + cells[3] + "\"");
        result.push_back(c);
    }
    return result;
}

std::vector<Capital> loadCapitals(const DataFolder& data)
{
    return loadCapitalsFile(data.imagePath(kCapitalsFileName));
}

std::vector<Capital> loadCapitalsFile(const std::string& path)
{
    const std::optional<std::string> text = readDataFile(path);
    if (!text)
        throw CapitalsError("Arquivo das capitais não encontrado: " + path);
    return parseCapitals(*text, path);
}
