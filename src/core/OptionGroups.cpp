#include "core/OptionGroups.h"

#include "core/DynamicPressure.h"
#include "core/Geometry.h"
#include "core/InternalPressure.h"
#include "core/TerrainFactor.h"
#include "core/TopoFactor.h"
#include "core/WindAnalysis.h"

#include <stdexcept>

namespace {
// Most groups keep their selection in an int member of the record.
template <int WindAnalysis::*Member> int selectedIn(const WindAnalysis& a)
{
    return a.*Member;
}

template <int WindAnalysis::*Member> void selectIn(WindAnalysis& a, int option)
{
    a.*Member = option;
}

// The roof radios are kept as the RoofInput choice.
int selectedRoofInput(const WindAnalysis& a)
{
    switch (a.RoofRadio) {
    case RoofInput::Theta:
        return 1;
    case RoofInput::H1:
        return 2;
    case RoofInput::None:
        break;
    }
    return 0;
}

void selectRoofInput(WindAnalysis& a, int option)
{
    a.RoofRadio = option == 1 ? RoofInput::Theta : option == 2 ? RoofInput::H1 : RoofInput::None;
}

using C = WindAnalysis;
constexpr LabelClickRuns kAlways = LabelClickRuns::HandlerAlways;
constexpr LabelClickRuns kOnChange = LabelClickRuns::HandlerOnChange;

// clang-format off
const std::vector<OptionGroupRow> kGroups = {
//   group                       selected / select of the record                                      first last none handler             label click tag ini prefix   kept file default new
    {OptionGroup::TopoCase,      selectedIn<&C::TopoCase>,        selectIn<&C::TopoCase>,               1,   3,   0, applyTopoCase,  kAlways,    1, "s1.topo",    3,   1,           1},
    {OptionGroup::Roughness,     selectedIn<&C::RoughnessOption>, selectIn<&C::RoughnessOption>,        1,   5,   0, storeRoughness,  kAlways,    4, "s2.rug",     5,   1,           1},
    {OptionGroup::BuildingClass, selectedIn<&C::ClassOption>,     selectIn<&C::ClassOption>,            1,   3,   0, storeBuildingClass,  kAlways,    9, "s2.classe",  3,   1,           1},
    {OptionGroup::StatGroup,     selectedIn<&C::StatGroupOption>, selectIn<&C::StatGroupOption>,        1,   5,   0, storeStatGroup, kAlways,   12, "s3.grupo",   5,   2,           3},
    // The user's own pair (option 8) is not kept in the project file.
    {OptionGroup::Cpi,           selectedIn<&C::CpiOption>,       selectIn<&C::CpiOption>,              0,   8,  -1, applyCpiChoice, kOnChange, 17, "cpi.op",     8,   0,           0},
    // The permeable pair has a key of its own ("cpi.faces" = CD or AB).
    {OptionGroup::CpiFaces,      selectedIn<&C::CpiFaces>,        selectIn<&C::CpiFaces>,               1,   2,   0, applyPermeableFaces, kAlways, 0, nullptr,     0,   1,           1},
    // The roof radios have keys of their own ("dim.theta.ck", "dim.h1.ck").
    {OptionGroup::RoofInput,     selectedRoofInput,               selectRoofInput,                      1,   2,   0, applyRoofInput,    kAlways,    0, nullptr,      0,   1,           1},
};
// clang-format on
} // namespace

const std::vector<OptionGroupRow>& optionGroups()
{
    return kGroups;
}

const OptionGroupRow& optionGroup(OptionGroup group)
{
    for (const OptionGroupRow& row : kGroups) {
        if (row.group == group)
            return row;
    }
    throw std::invalid_argument("option group without a row");
}

const OptionGroupRow* optionGroupOfTag(int tag)
{
    for (const OptionGroupRow& row : kGroups) {
        if (row.firstTag > 0 && tag >= row.firstTag && tag <= row.firstTag + row.last - row.first)
            return &row;
    }
    return nullptr;
}

int optionTag(OptionGroup group, int option)
{
    const OptionGroupRow& row = optionGroup(group);
    return row.firstTag > 0 ? row.firstTag + option - row.first : 0;
}

std::string optionButtonName(OptionGroup group, int option)
{
    return "RadioButton" + std::to_string(optionTag(group, option));
}

std::string optionKey(const OptionGroupRow& row, int option)
{
    const int n = option - row.first + 1;
    if (!row.iniPrefix || n < 1 || n > row.storedOptions)
        return {};
    return row.iniPrefix + std::to_string(n) + ".ck";
}
