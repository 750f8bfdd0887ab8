/*
 * Applies edits, clicks and loaded values to the analysis record and runs the recalculation each
 * one calls for. A text goes through setFieldText, which stores it before running the handler,
 * since handlers work on the record itself. Options go through the row of their group, which knows
 * how to read and set the selection and which handler follows. The Modified flag is set here only
 * for edits of user origin that change something, and is never cleared.
 */
#include "core/AnalysisInputs.h"

#include "core/Geometry.h"
#include "core/InternalPressure.h"
#include "core/TopoFactor.h"

namespace {

// Only the texts that deriveDimensions starts from count here; DimA1, DimA2 and DimB1 fall to the
// default, so writing them starts no new derivation.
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

// Selects an option; says whether the selection changed.
bool select(WindAnalysis& a, const OptionGroupRow& row, int option, EditOrigin origin)
{
    if (row.selected(a) == option)
        return false;
    row.select(a, option);
    if (origin == EditOrigin::User)
        a.Modified = true;
    return true;
}

} // namespace

int selectedOption(const WindAnalysis& a, OptionGroup group)
{
    return optionGroup(group).selected(a);
}

void setFieldText(WindAnalysis& a, Field field, const std::string& text, EditOrigin origin)
{
    // Helper has no text in the record, and asking for one throws, so it must leave before the
    // lookup below.
    if (field == Field::Helper)
        return;
    // A reference into the record: assigning to it below changes the field itself.
    std::string& current = a.text(field);
    if (current == text)
        return; // an edit box reports no change when its text stays the same
    current = text;
    if (origin == EditOrigin::User)
        a.Modified = true;

    switch (field) {
    case Field::V0:
        // A V0 typed, set by New or read from a project no longer comes from a map; a
        // project says where its V0 came from after its text.
        a.V0From = V0Origin::Typed;
        // The file name goes together with the origin, so a typed V0 keeps no trace of the file an
        // earlier one came from.
        a.V0IsoplethFile.clear();
        break;
    case Field::S1Z:
    case Field::S1D:
    case Field::S1Theta:
        slopeTextsChanged(a);
        break;
    case Field::Cpi1:
    case Field::Cpi2:
        userCpiChanged(a);
        break;
    default:
        // Text written into a disabled partner edit does not recompute.
        if (isDimensionInput(field) && a.isFieldEnabled(field))
            deriveDimensions(a);
        break;
    }
}

void setOpeningArea(WindAnalysis& a, int zone, const std::string& text, EditOrigin origin)
{
    // Checked before the cast, which would turn a negative zone into a huge index.
    if (zone < 0 || zone >= kOpeningZoneCount)
        return;
    std::string& cell = a.OpeningArea[static_cast<std::size_t>(zone)];
    if (cell == text)
        return;
    cell = text;
    if (origin == EditOrigin::User)
        a.Modified = true;
}

void clickOption(WindAnalysis& a, OptionGroup group, int option, EditOrigin origin)
{
    const OptionGroupRow& row = optionGroup(group);
    if (!isOptionOf(row, option))
        return;
    select(a, row, option, origin);
    // Outside any test of change: clicking the selected option computes again but does not mark
    // the project as modified.
    row.handler(a);
}

void setOptionChecked(WindAnalysis& a, OptionGroup group, int option, bool checked)
{
    const OptionGroupRow& row = optionGroup(group);
    if (!isOptionOf(row, option))
        return;
    const bool selected = row.selected(a) == option;
    if (checked && !selected) {
        row.select(a, option);
        row.handler(a);
    } else if (!checked && selected) {
        // No handler runs here, so values computed for the old option stay until something else
        // recomputes them.
        row.select(a, row.none);
    }
}

void selectNewProjectOption(WindAnalysis& a, OptionGroup group)
{
    setOptionChecked(a, group, optionGroup(group).newOption, true);
}

void selectByLabel(WindAnalysis& a, int tag)
{
    const OptionGroupRow* row = optionGroupOfTag(tag);
    if (!row)
        return;
    // Tags of a group run in the order of its options: with first 1 and firstTag 10, tag 12 gives
    // option 3.
    const int option = row->first + tag - row->firstTag;
    switch (row->labelClick) {
    case LabelClickRuns::HandlerAlways:
        clickOption(a, row->group, option, EditOrigin::User);
        break;
    case LabelClickRuns::HandlerOnChange:
        if (select(a, *row, option, EditOrigin::User))
            row->handler(a);
        break;
    }
}

void setBuildingKind(WindAnalysis& a, BuildingKind kind, EditOrigin origin)
{
    // Compared before Kind is overwritten; applyBuildingKind then runs even when the kind is the
    // same.
    if (a.Kind != kind && origin == EditOrigin::User)
        a.Modified = true;
    a.Kind = kind;
    applyBuildingKind(a);
}
