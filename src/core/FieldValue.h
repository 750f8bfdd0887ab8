#pragma once

#include "core/Fields.h"

#include <stdexcept>
#include <string>

class WindAnalysis;

// What is wrong with a field's text.
enum class InputFault
{
    Missing,    // empty
    NotANumber, // not a number, or one beyond what a double holds
    OutOfRange, // a number the quantity cannot take (a negative slope, a zero V0)
};

// A text that must be a number is not one (or is empty, or is a number the quantity cannot
// take). Carries the message the user sees and the field, so the window can move the focus
// there. The message never holds a NUL byte, so what() is the whole of it.
class ConversionError : public std::runtime_error
{
public:
    ConversionError(const std::string& message, Field field,
                    InputFault fault = InputFault::NotANumber)
        : std::runtime_error(message), m_field(field), m_fault(fault)
    {
    }
    Field field() const { return m_field; }
    InputFault fault() const { return m_fault; }

private:
    Field m_field;
    InputFault m_fault;
};

// Reads a number typed into a field: comma or point as decimal separator, text cut at a
// second comma, "NAN"/"-NAN" as 0. Silent reads give the default for an empty or
// malformed text; strict reads throw ConversionError naming the field (an empty text in a
// disabled field gives the default in both modes). Without allowNegative a negative
// value is turned positive.
double readFieldValue(const std::string& text, Field field, bool silent, double defaultValue,
                      bool allowNegative, bool fieldEnabled = true);

// The text of a field as a message quotes it: a NUL byte shows as "␀", so that nothing
// reading the message as a C string stops there.
std::string quotedFieldText(const std::string& text);

// "O valor "x" não pode ser atribuído ao campo "a" pois não é um valor numérico válido."
std::string notANumberMessage(const std::string& text, Field field);

// The same on the record's text and enabled state of the field.
double readFieldValue(const WindAnalysis& analysis, Field field, bool silent, double defaultValue,
                      bool allowNegative);

// What a read does with a negative number.
enum class Negatives
{
    Keep,
    MakePositive,
};

// The number in a field of the record; throws ConversionError when the text is empty or not
// a number (an empty disabled field reads as 0).
double readStrict(const WindAnalysis& a, Field field, Negatives negatives = Negatives::Keep);

// The number in a field, or the fallback when the text is empty or not a number.
double readOr(const WindAnalysis& a, Field field, double fallback);
double readOr(const std::string& text, Field field, double fallback);
