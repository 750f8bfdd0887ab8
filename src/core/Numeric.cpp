/*
 * Stateless helpers for the coefficient lookups and for text; arguments are not checked.
 */
#include "core/Numeric.h"

#include <cmath>

double interpolate(double x1, double y1, double x2, double y2, double x)
{
    // x may lie outside the two points: (0, 1) and (10, 3) at 15 give 4.
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

double clampBetween(double lo, double x, double hi)
{
    if (lo > x)
        return lo;
    // A NaN x fails both comparisons and comes out as hi.
    if (x <= hi)
        return x;
    return hi;
}

double largerMagnitude(double a, double b)
{
    return std::fabs(a) > std::fabs(b) ? a : b;
}

std::string replaceChar(const std::string& text, char character, const std::string& replacement)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == character)
            result += replacement;
        else
            result += c;
    }
    return result;
}
