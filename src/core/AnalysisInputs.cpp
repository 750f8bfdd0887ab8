#include "core/AnalysisInputs.h"

#include "core/DynamicPressure.h"
#include "core/Geometry.h"
#include "core/TerrainFactor.h"
#include "core/TopoFactor.h"

namespace {

int& selection(CWindAnalysis& a, OptionGroup group)
{
    static int roofDummy = 0;
    switch (group) {
    case OptionGroup::TopoCase:
        return a.TopoCase;
    case OptionGroup::Roughness:
        return a.RoughnessOption;
    case OptionGroup::BuildingClass:
        return a.ClassOption;
    case OptionGroup::StatGroup:
        return a.StatGroupOption;
    case OptionGroup::Cpi:
        return a.CpiOption;
    case OptionGroup::RoofInput:
        break;
    }
    return roofDummy;
}

int noneOf(OptionGroup group)
{
    return group == OptionGroup::Cpi ? -1 : 0;
}

bool validOption(OptionGroup group, int option)
{
    switch (group) {
    case OptionGroup::TopoCase:
        return option >= 1 && option <= 3;
    case OptionGroup::Roughness:
        return option >= 1 && option <= 5;
    case OptionGroup::BuildingClass:
        return option >= 1 && option <= 3;
    case OptionGroup::StatGroup:
        return option >= 1 && option <= 5;
    case OptionGroup::Cpi:
        return option >= 0 && option <= 8;
    case OptionGroup::RoofInput:
        return option == 1 || option == 2;
    }
    return false;
}

void setSelection(CWindAnalysis& a, OptionGroup group, int option)
{
    if (group == OptionGroup::RoofInput) {
        a.RoofRadio = option == 1   ? RoofInput::Theta
                      : option == 2 ? RoofInput::H1
                                    : RoofInput::None;
        return;
    }
    selection(a, group) = option;
}

void cpiOptionClick(CWindAnalysis& a)
{
    const bool user = a.CpiOption == 8;
    a.setFieldEnabled(Field::Cpi1, user);
    a.setFieldEnabled(Field::Cpi2, user);
}

// The click handler of each group.
void runHandler(CWindAnalysis& a, OptionGroup group)
{
    switch (group) {
    case OptionGroup::TopoCase:
        RadioButton1Click(a);
        break;
    case OptionGroup::Roughness:
        RadioButton4Click(a);
        break;
    case OptionGroup::BuildingClass:
        RadioButton9Click(a);
        break;
    case OptionGroup::StatGroup:
        RadioButton12Click(a);
        break;
    case OptionGroup::Cpi:
        cpiOptionClick(a);
        break;
    case OptionGroup::RoofInput:
        radDimTetaClick(a);
        break;
    }
}

bool isDimensionInput(Field field)
{
    switch (field) {
    case Field::DimA:
    case Field::DimB:
    case Field::DimH:
    case Field::DimH1:
    case Field::DimTeta:
    case Field::DimP:
        return true;
    default:
        return false;
    }
}

} // namespace

int SelectedOption(const CWindAnalysis& a, OptionGroup group)
{
    if (group == OptionGroup::RoofInput) {
        switch (a.RoofRadio) {
        case RoofInput::Theta:
            return 1;
        case RoofInput::H1:
            return 2;
        case RoofInput::None:
            return 0;
        }
        return 0;
    }
    return selection(const_cast<CWindAnalysis&>(a), group);
}

void SetFieldText(CWindAnalysis& a, Field field, const std::string& text, EditOrigin origin)
{
    if (field == Field::Helper)
        return;
    std::string& current = a.text(field);
    if (current == text)
        return; // an edit box reports no change when its text stays the same
    current = text;
    if (origin == EditOrigin::User)
        a.Modified = true;

    switch (field) {
    case Field::S1Z:
    case Field::S1D:
    case Field::S1Theta:
        txtS1ZChange(a);
        break;
    default:
        // Text written into a disabled partner edit does not recompute.
        if (isDimensionInput(field) && a.isFieldEnabled(field))
            butCalculaCamposClick(a);
        break;
    }
}

void SetOpeningArea(CWindAnalysis& a, int zone, const std::string& text, EditOrigin origin)
{
    if (zone < 0 || zone >= kOpeningZoneCount)
        return;
    std::string& cell = a.OpeningArea[static_cast<std::size_t>(zone)];
    if (cell == text)
        return;
    cell = text;
    if (origin == EditOrigin::User)
        a.Modified = true;
}

void ClickOption(CWindAnalysis& a, OptionGroup group, int option, EditOrigin origin)
{
    if (!validOption(group, option))
        return;
    if (SelectedOption(a, group) != option) {
        setSelection(a, group, option);
        if (origin == EditOrigin::User)
            a.Modified = true;
    }
    runHandler(a, group);
}

void SetOptionChecked(CWindAnalysis& a, OptionGroup group, int option, bool checked)
{
    if (!validOption(group, option))
        return;
    const bool selected = SelectedOption(a, group) == option;
    if (checked && !selected) {
        setSelection(a, group, option);
        runHandler(a, group);
    } else if (!checked && selected) {
        setSelection(a, group, noneOf(group));
    }
}

void LabelClick(CWindAnalysis& a, int tag)
{
    OptionGroup group;
    int option;
    if (tag >= 1 && tag <= 3) {
        group = OptionGroup::TopoCase;
        option = tag;
    } else if (tag >= 4 && tag <= 8) {
        group = OptionGroup::Roughness;
        option = tag - 3;
    } else if (tag >= 9 && tag <= 11) {
        group = OptionGroup::BuildingClass;
        option = tag - 8;
    } else if (tag >= 12 && tag <= 16) {
        group = OptionGroup::StatGroup;
        option = tag - 11;
    } else if (tag >= 17 && tag <= 25) {
        // Selecting runs the option's own handler, and only when it was not selected.
        if (a.CpiOption != tag - 17) {
            a.CpiOption = tag - 17;
            a.Modified = true;
            cpiOptionClick(a);
        }
        return;
    } else {
        return;
    }
    ClickOption(a, group, option, EditOrigin::User);
}

void SetBuildingKind(CWindAnalysis& a, BuildingKind kind, EditOrigin origin)
{
    if (a.Kind != kind && origin == EditOrigin::User)
        a.Modified = true;
    a.Kind = kind;
    tabTipoEdificacaoChange(a);
}
