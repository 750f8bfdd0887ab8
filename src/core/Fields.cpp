#include "core/Fields.h"

#include <array>

namespace {
constexpr std::array<const char*, kFieldCount> kComponentNames = {
    "txtDimA",    "txtDimB",  "txtDimH",  "txtDimTeta", "txtDimH1",  "txtDimP",
    "txtDimA1",   "txtDimA2", "txtDimB1", "txtV0",      "txtS1Z",    "txtS1D",
    "txtS1Theta", "txtS2Z",   "txtCpi1",  "txtCpi2",    "txtDimPav", "txtHelper",
};

// As the pages show them beside the fields (Dimensões, V0, S1, S2, Cpi); the grid's cells
// are its column "Áreas (m²)".
constexpr std::array<const char*, kFieldCount> kLabels = {
    "a",        "b", "h", "θ", "h1", "p",      "a1",      "a2",         "b1",
    "V0 (m/s)", "Z", "d", "θ", "Z",  "Cpi 0°", "Cpi 90°", "Altura do pavimento", "Áreas (m²)",
};
} // namespace

const char* fieldComponentName(Field field)
{
    return kComponentNames.at(static_cast<std::size_t>(field));
}

const char* fieldLabel(Field field)
{
    return kLabels.at(static_cast<std::size_t>(field));
}

std::string fieldMessageName(Field field)
{
    return std::string("\"") + fieldLabel(field) + "\"";
}
