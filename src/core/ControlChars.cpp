/*
 * Finds, removes and makes visible the control characters of a UTF-8 text. The public functions
 * walk the text by the length controlCharLength gives at the current byte: 0 for an ordinary byte,
 * 1 or 2 for a control character. Other bytes pass through unchanged, so multi-byte letters
 * survive and malformed UTF-8 is not repaired.
 */
#include "core/ControlChars.h"

namespace {
// How many bytes the control character at text[i] takes: 1 for 0x00-0x1F and 0x7F, 2 for
// U+0080-U+009F in UTF-8; 0 when there is none.
std::size_t controlCharLength(std::string_view text, std::size_t i)
{
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F)
        return 1;
    // A C2 that ends the text has no second byte to test, so it counts as ordinary.
    if (byte == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F)
            return 2;
    }
    return 0;
}
} // namespace

bool hasControlChars(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (controlCharLength(text, i) > 0)
            return true;
    }
    return false;
}

std::string withoutControlChars(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = controlCharLength(text, i);
        if (length == 0)
            out += text[i];
        i += length > 0 ? length : 1;
    }
    return out;
}

std::string visibleControlChars(std::string_view text)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = controlCharLength(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            out += text[i];
            ++i;
        } else if (length == 1) {
            // U+2400 + n for 0x00-0x1F, U+2421 for DEL; all of them E2 90 xx in UTF-8.
            const unsigned picture = byte == 0x7F ? 0x21u : byte;
            out += '\xE2';
            out += '\x90';
            // The picture number is at most 0x21, so it fits below the 0x80 bit: LF (0x0A) ends in
            // 8A, DEL in A1.
            out += static_cast<char>(0x80 | picture);
            ++i;
        } else {
            const auto code = static_cast<unsigned char>(text[i + 1]);
            out += "<U+00";
            // After C2 the second byte equals the code point: C2 85 gives 8 and 5.
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
            out += '>';
            i += 2;
        }
    }
    return out;
}
