#pragma once

#include <string>
#include <string_view>

// Texts typed into one-line fields and stored in project files never hold control
// characters: a line break or a NUL would split or cut the line they are written on, and
// the others have no place in a value either. Control characters here are the bytes
// 0x00-0x1F and 0x7F (tab, CR and LF included) and, texts being UTF-8, the characters
// U+0080-U+009F (the byte pairs C2 80 to C2 9F), which Windows-1252 would write as bytes of
// their own.

bool hasControlChars(std::string_view text);

// The text without its control characters.
std::string withoutControlChars(std::string_view text);

// The text with each control character replaced by something visible, so a message shows
// the whole text and where the odd character is: its picture (U+2400-U+241F, U+2421 for
// 0x7F) for the bytes, "<U+0085>" and the like for U+0080-U+009F, which have no picture.
std::string visibleControlChars(std::string_view text);
