#pragma once

#include "core/CWindAnalysis.h"

#include <string>

// Input operations on the record, each running the handlers that the same edit or click
// runs in the window. The window calls them from its widgets' events; the project loader
// calls them as it reads a file; the command line through the loader. A user edit also
// sets the modified flag.

enum class OptionGroup
{
    TopoCase,      // 1..3
    Roughness,     // 1..5
    BuildingClass, // 1..3
    StatGroup,     // 1..5
    Cpi,           // 0..8
    RoofInput,     // 1 = θ, 2 = h1
};

enum class EditOrigin
{
    User,    // typed or clicked: marks the project as modified
    Program, // set by New or a load
};

// Puts a text into a field and runs its change handler.
void SetFieldText(CWindAnalysis& a, Field field, const std::string& text,
                  EditOrigin origin = EditOrigin::User);

// The text of one opening-area cell (zone 0..15).
void SetOpeningArea(CWindAnalysis& a, int zone, const std::string& text,
                    EditOrigin origin = EditOrigin::User);

// The selected option of a group (0, or -1 for the Cpi options, when none is selected).
int SelectedOption(const CWindAnalysis& a, OptionGroup group);

// A click on an option: selects it and, when it was not selected before, runs its
// handler; clicking the selected option runs the handler as well (as a radio click does).
void ClickOption(CWindAnalysis& a, OptionGroup group, int option,
                 EditOrigin origin = EditOrigin::User);

// Sets one option's checked state as a project load does: true selects it (running the
// group's handler when it was not selected); false on the selected one leaves the group
// with none selected and runs nothing.
void SetOptionChecked(CWindAnalysis& a, OptionGroup group, int option, bool checked);

// A click on an explanatory label, by its tag (1..25; others do nothing).
void LabelClick(CWindAnalysis& a, int tag);

// The building kind tab changed.
void SetBuildingKind(CWindAnalysis& a, BuildingKind kind, EditOrigin origin = EditOrigin::User);
