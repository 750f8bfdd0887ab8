#pragma once

#include <string>

// Fixed-point text with "." as the decimal point, whatever the process locale
// (the calculation memo and the derived dimensions use it): formatFixed(1.005, 2) == "1.00"
// as printf("%.2f") would give.
std::string formatFixed(double value, int decimals);

// printf("%-<width>.<decimals>f"): fixed-point, padded with spaces on the right.
std::string formatFixedLeft(double value, int decimals, int width);

// Numbers shown on screen use the user's decimal separator; the window sets it at start.
void setDisplayDecimalSeparator(char separator);

// The display separator for the decimal point of the user's locale (UTF-8): that point
// when it is one ASCII character, "." otherwise.
char displaySeparatorFor(const std::string& localeDecimalPoint);
char displayDecimalSeparator();

// formatFixed with the display decimal separator (the "0.00" pattern on screen).
std::string formatDisplay(double value, int decimals);
