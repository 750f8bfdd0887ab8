/*
 * Formats numbers as text in two ways: with a fixed "." for output that must not vary, and with a
 * chosen separator for display. The separator is one value shared by the whole program, so
 * changing it affects later display calls only.
 */
#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {
char g_displaySeparator = '.';
}

std::string formatFixed(double value, int decimals)
{
    // NaN and infinity are spelled out here so their text does not depend on the library.
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Large enough for any double in fixed notation (309 digits) plus decimals.
    char buffer[400];
    // to_chars ignores the locale, so formatDisplay can rely on finding ".".
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return "?";
    return std::string(buffer, result.ptr);
}

std::string formatFixedLeft(double value, int decimals, int width)
{
    std::string text = formatFixed(value, decimals);
    // Longer text is kept whole, never cut.
    if (static_cast<int>(text.size()) < width)
        text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

void setDisplayDecimalSeparator(char separator)
{
    g_displaySeparator = separator;
}

char displaySeparatorFor(const std::string& localeDecimalPoint)
{
    const bool ascii =
        localeDecimalPoint.size() == 1 && static_cast<unsigned char>(localeDecimalPoint[0]) < 0x80;
    return ascii ? localeDecimalPoint[0] : '.';
}

char displayDecimalSeparator()
{
    return g_displaySeparator;
}

std::string formatDisplay(double value, int decimals)
{
    std::string text = formatFixed(value, decimals);
    for (char& c : text) {
        if (c == '.')
            c = g_displaySeparator;
    }
    return text;
}
