#pragma once

#include "core/OptionGroups.h"
#include "core/WindAnalysis.h"

#include <string>

// Input operations on the record, each running the handlers that the same edit or click
// runs in the window. The window calls them from its widgets' events; the project loader
// calls them as it reads a file; the command line through the loader. A user edit also
// sets the modified flag.

enum class EditOrigin
{
    User,    // typed or clicked: marks the project as modified
    Program, // set by New or a load
};

// Puts a text into a field and runs its change handler.
void setFieldText(WindAnalysis& a, Field field, const std::string& text,
                  EditOrigin origin = EditOrigin::User);

// The text of one opening-area cell (zone 0..15).
void setOpeningArea(WindAnalysis& a, int zone, const std::string& text,
                    EditOrigin origin = EditOrigin::User);

// The selected option of a group (the group's "none" value when none is selected).
int selectedOption(const WindAnalysis& a, OptionGroup group);

// A click on an option: selects it and, when it was not selected before, runs its
// handler; clicking the selected option runs the handler as well (as a radio click does).
void clickOption(WindAnalysis& a, OptionGroup group, int option,
                 EditOrigin origin = EditOrigin::User);

// Sets one option's checked state as a project load does: true selects it (running the
// group's handler when it was not selected); false on the selected one leaves the group
// with none selected and runs nothing.
void setOptionChecked(WindAnalysis& a, OptionGroup group, int option, bool checked);

// Selects the option a new project starts with, as setOptionChecked does.
void selectNewProjectOption(WindAnalysis& a, OptionGroup group);

// The click handler shared by the explanatory labels, by the clicked label's tag: selects
// the tagged option of its group (tags of no group do nothing).
void selectByLabel(WindAnalysis& a, int tag);

// The building kind tab changed.
void setBuildingKind(WindAnalysis& a, BuildingKind kind, EditOrigin origin = EditOrigin::User);
