#pragma once

#include <optional>
#include <string>
#include <string_view>

// Project files are Windows-1252 text; the record holds UTF-8.

// Every byte maps to one character. The five bytes that Windows-1252 leaves undefined
// map to the control characters of the same number, so any byte sequence survives the
// round trip back to Windows-1252.
std::string cp1252ToUtf8(std::string_view bytes);
// The same, added to the end of out.
void appendCp1252AsUtf8(std::string& out, std::string_view bytes);

// Characters that Windows-1252 cannot hold (and bytes that are not valid UTF-8) become "?".
std::string utf8ToCp1252(std::string_view text);
// The same, added to the end of out.
void appendUtf8AsCp1252(std::string& out, std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// The first character of a UTF-8 text that Windows-1252 cannot hold (as UTF-8, or "\xNN"
// for a byte that is not UTF-8); nothing when every character fits.
std::optional<std::string> firstCharOutsideCp1252(std::string_view text);
