#include "core/FieldValue.h"

#include "core/AsciiText.h"
#include "core/ControlChars.h"
#include "core/WindAnalysis.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

bool isTrimmed(unsigned char c)
{
    return c <= ' ';
}

std::string trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && isTrimmed(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Parses the whole text as a C-locale number: optional sign, digits with "." as decimal
// point, optional exponent. Returns false when something is left over. Anything a
// 99-character buffer could not hold is still parsed here, never truncated into a
// different number.
bool parseNumber(const std::string& text, double& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // from_chars would also take "inf", "nan" and hexadecimal; a typed number is none of them.
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.'))
        return false;
    double parsed = 0;
    auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small to represent: strtod would give ±HUGE_VAL or 0.
        const char* e = first;
        while (e != last && *e != 'e' && *e != 'E')
            ++e;
        bool tiny = e != last && e + 1 != last && e[1] == '-';
        parsed = tiny ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return result.ptr == last;
}

[[noreturn]] void raiseMissing(Field field)
{
    throw ConversionError("O campo " + fieldMessageName(field) + " deve ter um valor definido.",
                          field, InputFault::Missing);
}

[[noreturn]] void raiseInvalid(const std::string& untrimmed, Field field)
{
    throw ConversionError(notANumberMessage(untrimmed, field), field);
}

} // namespace

std::string notANumberMessage(const std::string& text, Field field)
{
    return "O valor \"" + quotedFieldText(text) + "\" não pode ser atribuído ao campo " +
           fieldMessageName(field) + " pois não é um valor numérico válido.";
}

std::string quotedFieldText(const std::string& text)
{
    // Every control character as its visible picture: a NUL must not cut the message,
    // a line break must not split it.
    return visibleControlChars(text);
}

double readFieldValue(const std::string& text, Field field, bool silent, double defaultValue,
                      bool allowNegative, bool fieldEnabled)
{
    std::string t = trim(text);
    if (t.empty()) {
        if (silent || !fieldEnabled)
            return defaultValue;
        raiseMissing(field);
    }
    if (equalsNoCaseAscii(t, "NAN") || equalsNoCaseAscii(t, "-NAN"))
        return 0.0;

    // Decimal comma: the first comma is the decimal point, a second one ends the text.
    std::size_t comma = t.find(',');
    if (comma != std::string::npos) {
        t[comma] = '.';
        std::size_t second = t.find(',', comma + 1);
        if (second != std::string::npos)
            t.erase(second);
    }

    double value = 0;
    bool whole = parseNumber(t, value);
    if (whole && !allowNegative && value < 0)
        value = -value;
    if (whole)
        return value;
    if (silent)
        return defaultValue;
    raiseInvalid(text, field);
}

double readFieldValue(const WindAnalysis& analysis, Field field, bool silent, double defaultValue,
                      bool allowNegative)
{
    return readFieldValue(analysis.text(field), field, silent, defaultValue, allowNegative,
                          analysis.isFieldEnabled(field));
}

double readStrict(const WindAnalysis& a, Field field, Negatives negatives)
{
    return readFieldValue(a, field, false, 0, negatives == Negatives::Keep);
}

double readOr(const WindAnalysis& a, Field field, double fallback)
{
    return readFieldValue(a, field, true, fallback, true);
}

double readOr(const std::string& text, Field field, double fallback)
{
    return readFieldValue(text, field, true, fallback, true);
}
