#pragma once

#include <string>

// The text inputs of the wizard. Each one has the component name of its edit box (which
// tests find it by); messages name it as its page labels it.
enum class Field
{
    DimA,
    DimB,
    DimH,
    DimTeta,
    DimH1,
    DimP,
    DimA1,
    DimA2,
    DimB1,
    V0,
    S1Z,
    S1D,
    S1Theta,
    S2Z,
    Cpi1,
    Cpi2,
    DimPav, // storey height of the multi-storey building
    Helper, // the hidden edit through which grid cells are read
};

constexpr int kFieldCount = static_cast<int>(Field::Helper) + 1;

// "txtDimA" for Field::DimA, and so on.
const char* fieldComponentName(Field field);

// The field as its page labels it: "a", "θ", "V0 (m/s)", "Cpi 0°" (UTF-8).
const char* fieldLabel(Field field);

// The field as messages name it: its label in quotes ("\"a\"", "\"V0 (m/s)\"").
std::string fieldMessageName(Field field);
