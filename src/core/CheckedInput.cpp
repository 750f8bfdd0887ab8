/*
 * Turns field texts into numbers and refuses those the calculation cannot take, with a
 * ConversionError that carries the field and the kind of fault. readFinite refuses infinities and
 * NaN; readChecked calls it and then applies the range that Admits names. The overloads taking a
 * WindAnalysis only fetch the text first.
 */
#include "core/CheckedInput.h"

#include "core/FieldValue.h"
#include "core/WindAnalysis.h"

#include <cmath>

namespace {
bool isNanText(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Blanks and control characters count alike. Without the cast, an accented byte would be
    // negative where char is signed, and would be trimmed as a blank.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    std::string t = text.substr(begin, end - begin);
    // One minus sign is dropped but a plus is not: " -nan " matches, "+nan" does not.
    if (!t.empty() && t[0] == '-')
        t.erase(0, 1);
    if (t.size() != 3)
        return false;
    for (char& c : t) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return t == "NAN";
}

// "nan", "inf", "infinity", "nan(...)" in any case, with a sign or blanks around them.
bool spellsNanOrInfinity(const std::string& text)
{
    // Blanks are dropped everywhere, not only at the ends, and only the beginning is compared, so
    // "infinity" and "nan(1)" match too.
    std::string t;
    for (char c : text) {
        if (static_cast<unsigned char>(c) > ' ')
            t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (!t.empty() && (t[0] == '-' || t[0] == '+'))
        t.erase(0, 1);
    return t.rfind("nan", 0) == 0 || t.rfind("inf", 0) == 0;
}

[[noreturn]] void refuseNotANumber(const std::string& text, Field field)
{
    throw ConversionError(notANumberMessage(text, field), field, InputFault::NotANumber);
}

[[noreturn]] void refuseRange(Field field, const std::string& rule)
{
    throw ConversionError("O campo " + fieldMessageName(field) + " " + rule, field,
                          InputFault::OutOfRange);
}
} // namespace

double readFinite(const std::string& text, Field field)
{
    const double value = readFieldValue(text, field, false, 0, true);
    if (!std::isfinite(value))
        refuseNotANumber(text, field);
    return value;
}

double readFinite(const WindAnalysis& a, Field field)
{
    return readFinite(a.text(field), field);
}

double readChecked(const std::string& text, Field field, Admits admits)
{
    // Must come before readFinite, which would refuse an infinity as not a number; a speed gets
    // the message about being above zero instead.
    if (admits == Admits::Speed && spellsNanOrInfinity(text))
        refuseRange(field, "deve ser maior que zero.");
    const double value = readFinite(text, field);
    // readFieldValue reads "NAN" as 0. A quantity that must be above zero refuses the 0 as
    // any zero; for the others a 0 would pass for a real value.
    if (isNanText(text) && admits != Admits::Positive && admits != Admits::Speed)
        refuseNotANumber(text, field);
    switch (admits) {
    case Admits::AnyNumber:
        break;
    case Admits::NonNegative:
        if (value < 0)
            refuseRange(field, "não pode ser negativo.");
        break;
    case Admits::Positive:
    case Admits::Speed:
        // Written as a negation so that a NaN, which fails every comparison, would be refused too.
        if (!(value > 0))
            refuseRange(field, "deve ser maior que zero.");
        break;
    case Admits::AngleBelow90:
        if (value < 0)
            refuseRange(field, "não pode ser negativo.");
        // 90 itself is refused; 89.9 passes.
        if (value >= 90)
            refuseRange(field, "deve ser menor que 90 graus.");
        break;
    }
    return value;
}

double readChecked(const WindAnalysis& a, Field field, Admits admits)
{
    return readChecked(a.text(field), field, admits);
}

// Returns the error without throwing it, so the caller chooses where to throw.
ConversionError tooLargeError(const std::string& text, Field field)
{
    return ConversionError("O valor \"" + quotedFieldText(text) + "\" do campo " +
                               fieldMessageName(field) + " é grande demais para o cálculo.",
                           field, InputFault::OutOfRange);
}
