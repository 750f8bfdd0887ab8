#include "core/Fields.h"

#include "core/AsciiText.h"

#include <array>

namespace {
constexpr std::array<const char*, kFieldCount> kComponentNames = {
    "txtDimA",    "txtDimB",  "txtDimH",  "txtDimTeta", "txtDimH1",  "txtDimP",
    "txtDimA1",   "txtDimA2", "txtDimB1", "txtV0",      "txtS1Z",    "txtS1D",
    "txtS1Theta", "txtS2Z",   "txtCpi1",  "txtCpi2",    "txtHelper",
};
} // namespace

const char* fieldComponentName(Field field)
{
    return kComponentNames.at(static_cast<std::size_t>(field));
}

std::string fieldMessageName(Field field)
{
    std::string name = fieldComponentName(field);
    return upperAscii(name.size() > 3 ? name.substr(3, 64) : std::string());
}
