/*
 * Converts text between Windows-1252 and UTF-8 and tells whether a text is valid or fits. The
 * loops share one pattern: pass over a run of ASCII, then handle one character beyond it. One
 * table serves both directions, indexed by byte one way and searched by code point the other.
 * UTF-8 input goes through a single strict decoder, so the conversion and both checks agree on
 * what is malformed. Nothing is kept between calls.
 */
#include "project/Cp1252.h"

#include <algorithm>
#include <array>

namespace {
// Code points of the bytes 0x80..0x9F; the undefined ones keep their own number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside the table a byte is its own code point: 0xE9 gives U+00E9, while 0x80 gives U+20AC.
char32_t toCodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

// How many bytes at the start of the text are ASCII.
std::size_t asciiRunLength(std::string_view text)
{
    // Where char is signed, bytes from 0x80 up are negative, and without the cast the comparison
    // would never be true.
    const auto end = std::find_if(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return static_cast<std::size_t>(end - text.begin());
}

// Three bytes are the most needed, as toCodePoint gives nothing above 0x2122. U+20AC comes out as
// E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Gives the byte for a code point, or -1 when there is none. U+0080 has none, since byte 0x80
// stands for U+20AC; U+0081 is found in the table and gives 0x81.
int fromCodePoint(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is malformed.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must pass an i inside the text. When 0 is returned, cp may hold a partial value
    // and must not be used.
    const unsigned char lead = byte(i);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this test also keeps the loop below
    // inside the text.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // A starting size only: a byte beyond ASCII grows to two or three.
    out.reserve(bytes.size());
    appendCp1252AsUtf8(out, bytes);
    return out;
}

void appendCp1252AsUtf8(std::string& out, std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII, most of a project file, goes across as it is.
        const std::size_t run = asciiRunLength(bytes.substr(i));
        out.append(bytes, i, run);
        i += run;
        // The run may have reached the end, where there is no byte left to convert.
        if (i < bytes.size())
            appendUtf8(out, toCodePoint(static_cast<unsigned char>(bytes[i++])));
    }
}

std::string utf8ToCp1252(std::string_view text)
{
    std::string out;
    // Enough for the whole result, since each sequence or malformed byte gives a single byte.
    out.reserve(text.size());
    appendUtf8AsCp1252(out, text);
    return out;
}

void appendUtf8AsCp1252(std::string& out, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // ASCII, most of a project file, goes across as it is.
        const std::size_t run = asciiRunLength(text.substr(i));
        out.append(text, i, run);
        i += run;
        if (i == text.size())
            break;
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(text, i, cp);
        if (length == 0) {
            // Moves on by one byte, so good text after a bad byte is kept: E2 followed by "A"
            // gives "?A".
            out += '?';
            ++i;
            continue;
        }
        const int byte = fromCodePoint(cp);
        // A valid character without a byte gives one "?", however many bytes it took in UTF-8.
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += length;
    }
}

// Stops at the first malformed sequence; an empty text is valid.
bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        i += asciiRunLength(bytes.substr(i));
        if (i == bytes.size())
            break;
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(bytes, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::optional<std::string> firstCharOutsideCp1252(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        i += asciiRunLength(text.substr(i));
        if (i == text.size())
            break;
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(text, i, cp);
        if (length == 0) {
            // A stray byte is spelled out so that the result can be shown as text: 0xE9 gives the
            // four characters \xE9.
            static const char* const kHex = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(text[i]);
            return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
        }
        if (fromCodePoint(cp) < 0)
            return std::string(text.substr(i, length));
        i += length;
    }
    return std::nullopt;
}
