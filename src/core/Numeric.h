#pragma once

#include <string>

// Degrees to radians and back.
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;

// Straight-line value through (x1, y1) and (x2, y2) at x. No guard for x1 == x2.
double interpolate(double x1, double y1, double x2, double y2, double x);

// lo if lo > x; otherwise x if x <= hi; otherwise hi.
double clampBetween(double lo, double x, double hi);

// a if |a| > |b|, otherwise b (b on a tie).
double largerMagnitude(double a, double b);

// Every occurrence of character, left to right, replaced by replacement.
std::string replaceChar(const std::string& text, char character, const std::string& replacement);
