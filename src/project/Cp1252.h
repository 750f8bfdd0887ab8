#pragma once

#include <string>
#include <string_view>

// Project files are Windows-1252 text; the record holds UTF-8.

// Every byte maps to one character. The five bytes that Windows-1252 leaves undefined
// map to the control characters of the same number, so any byte sequence survives the
// round trip back to Windows-1252.
std::string cp1252ToUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold (and bytes that are not valid UTF-8) become "?".
std::string utf8ToCp1252(std::string_view text);
