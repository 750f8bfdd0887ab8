#include "core/ControlChars.h"

#include <algorithm>

bool isControlChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool hasControlChars(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), isControlChar);
}

std::string withoutControlChars(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!isControlChar(c))
            out += c;
    }
    return out;
}

std::string visibleControlChars(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!isControlChar(c)) {
            out += c;
            continue;
        }
        // U+2400 + n for 0x00-0x1F, U+2421 for DEL; all of them E2 90 xx in UTF-8.
        const auto byte = static_cast<unsigned char>(c);
        const unsigned picture = byte == 0x7F ? 0x21u : byte;
        out += '\xE2';
        out += '\x90';
        out += static_cast<char>(0x80 | picture);
    }
    return out;
}
