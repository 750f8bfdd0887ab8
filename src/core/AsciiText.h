#pragma once

#include <string>

// Letter case of the program's own keys and names, which are plain ASCII: bytes outside
// a..z (accents in Windows-1252 or UTF-8 included) are left as they are.

std::string upperAscii(std::string text);

// a == b ignoring the case of ASCII letters.
bool equalsNoCaseAscii(const std::string& a, const std::string& b);
