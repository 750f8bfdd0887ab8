/*
 * Trims, converts and loads the text of data files, independently of the user's locale.
 */
#include "core/DataText.h"

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

std::string trimDataText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool parseDataNumber(const std::string& text, double& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    // The read must stop at the end of the text: "1.5" passes, while "1.5 " and "1.5x" leave
    // something over and fail, so trim first.
    return !in.fail() && in.eof() && std::isfinite(value);
}

std::optional<std::string> readDataFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // An empty file gives an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}
