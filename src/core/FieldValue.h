#pragma once

#include "core/Fields.h"

#include <stdexcept>
#include <string>

class CWindAnalysis;

// A text that must be a number is not one (or is empty). Carries the message the user
// sees and the field, so the window can move the focus there.
class EConvertError : public std::runtime_error
{
public:
    EConvertError(const std::string& message, Field field)
        : std::runtime_error(message), m_field(field)
    {
    }
    Field field() const { return m_field; }

private:
    Field m_field;
};

// Reads a number typed into a field: comma or point as decimal separator, text cut at a
// second comma, "NAN"/"-NAN" as 0. Silent reads give the default for an empty or
// malformed text; strict reads throw EConvertError naming the field (an empty text in a
// disabled field gives the default in both modes). Without allowNegative a negative
// value is turned positive.
double GetFieldValue(const std::string& text, Field field, bool silent, double defaultValue,
                     bool allowNegative, bool fieldEnabled = true);

// The same on the record's text and enabled state of the field.
double GetFieldValue(const CWindAnalysis& analysis, Field field, bool silent, double defaultValue,
                     bool allowNegative);
