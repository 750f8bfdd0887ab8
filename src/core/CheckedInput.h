#pragma once

#include "core/Fields.h"

#include <string>

class WindAnalysis;

// What a quantity may be, beyond being a number.
enum class Admits
{
    AnyNumber,
    NonNegative,  // 0 and above
    Positive,     // above 0
    AngleBelow90, // 0 and above, below 90 degrees
    // Above 0, as Positive; a NaN or an infinity, however written ("nan", "-inf",
    // "nan(0x1)", "Infinity"), is refused as not above zero as well, with the same message.
    Speed,
};

// readFieldValue's strict read (negatives kept), refusing as well a number beyond what a
// double holds ("1e999", a 400-digit text). "NAN" still reads as 0.
double readFinite(const std::string& text, Field field);
double readFinite(const WindAnalysis& a, Field field);

// The strict read of a quantity a result is worked out from. Besides what readFieldValue
// refuses (an empty or malformed text), it refuses "NAN", a number beyond what a double
// holds, and a number the quantity cannot take. Every refusal is an ConversionError naming
// the field. Negatives are kept as typed, so that the range check sees them.
double readChecked(const std::string& text, Field field, Admits admits);
double readChecked(const WindAnalysis& a, Field field, Admits admits);

// The refusal of a value whose result no longer fits a double: "O valor "1e200" de V0 é
// grande demais para o cálculo."
class ConversionError;
ConversionError tooLargeError(const std::string& text, Field field);
