#pragma once

#include <string>
#include <vector>

class WindAnalysis;

// The option groups of the wizard, described once: where the selection lives, the options'
// numbers, what a click runs, which tags the labels and buttons carry, how the project file
// keeps the group and which option a new project selects. Everything that deals with a group
// (the input operations, the label clicks, the project file, New and the pages) reads this
// table; adding a group is adding one row.

enum class OptionGroup
{
    TopoCase,      // S1 case, 1..3
    Roughness,     // roughness category, 1..5
    BuildingClass, // building class, 1..3
    StatGroup,     // statistical group, 1..5
    Cpi,           // internal pressure choice, 0..8
    CpiFaces,      // permeable pair of the first Cpi choice: 1 = C and D, 2 = A and B
    RoofInput,     // 1 = θ typed, 2 = h1 typed
};

// What a click on one of the group's explanatory labels runs.
enum class LabelClickRuns
{
    HandlerAlways,   // as a click on the button: the group's handler, changed or not
    HandlerOnChange, // the handler only when the option was not selected yet
};

struct OptionGroupRow
{
    OptionGroup group;
    int (*selected)(const WindAnalysis&); // the selected option, `none` when none
    void (*select)(WindAnalysis&, int);   // stores an option (or `none`) as selected
    int first;                            // option numbers first..last
    int last;
    int none;                       // the selection when no option is selected
    void (*handler)(WindAnalysis&); // the group's click handler
    LabelClickRuns labelClick;
    int firstTag;          // tag of the first option's labels and button number; 0: no tags
    const char* iniPrefix; // "<prefix><n>.ck", n = 1.. in option order; nullptr: own keys
    int storedOptions;     // how many options, from the first, the project file keeps
    int fileDefault;       // the option whose key reads as true when the file lacks it
    int newOption;         // the option "&Novo" selects
};

// The row of a group.
const OptionGroupRow& optionGroup(OptionGroup group);

// Every row, in the order the groups appear in the wizard and in the project file.
const std::vector<OptionGroupRow>& optionGroups();

// The row whose tags include a label's tag, or nullptr.
const OptionGroupRow* optionGroupOfTag(int tag);

inline bool isOptionOf(const OptionGroupRow& row, int option)
{
    return option >= row.first && option <= row.last;
}

// The tag of an option's labels, which is also the number in its button's name
// ("RadioButton<tag>"); 0 for a group without tags.
int optionTag(OptionGroup group, int option);

// "RadioButton<tag>" of an option of a tagged group.
std::string optionButtonName(OptionGroup group, int option);

// The project file key of one option ("s2.rug3.ck"); empty for options the file does not keep.
std::string optionKey(const OptionGroupRow& row, int option);
