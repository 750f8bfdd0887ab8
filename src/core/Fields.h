#pragma once

#include <string>

// The text inputs of the wizard. Each one has the component name of its edit box;
// messages about a field name it by that name from its fourth character on.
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
    Helper, // the hidden edit through which grid cells are read
};

constexpr int kFieldCount = static_cast<int>(Field::Helper) + 1;

// "txtDimA" for Field::DimA, and so on.
const char* fieldComponentName(Field field);

// The name used in messages: the component name from its fourth character on, upper case
// ("DIMA", "V0", "S1THETA").
std::string fieldMessageName(Field field);
