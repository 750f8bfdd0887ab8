#pragma once

#include <string>
#include <string_view>

// Texts typed into one-line fields and stored in project files never hold control
// characters: a line break or a NUL would split or cut the line they are written on.
// Control characters here are the bytes 0x00-0x1F and 0x7F (tab, CR and LF included).

bool isControlChar(char c);

bool hasControlChars(std::string_view text);

// The text without its control characters.
std::string withoutControlChars(std::string_view text);

// The text with each control character replaced by its visible picture (U+2400-U+241F,
// U+2421 for 0x7F), so a message shows the whole text and where the odd character is.
std::string visibleControlChars(std::string_view text);
