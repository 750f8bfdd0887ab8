#pragma once

#include "core/Fields.h"
#include "core/Notifier.h"

#include <optional>
#include <string>

class WindAnalysis;
class IDragChartFiles;

// Every page that shows results works them out again from the inputs as they are now,
// checking each input page as "Próximo" checks it; a result is never left over from
// inputs that have changed since.

// Why the results could not be brought up to date: the message for the user, the field
// to put the focus in, and so the page the user is sent to.
struct InputRefusal
{
    Field field = Field::DimA;
    std::string message;
    MessageIcon icon = MessageIcon::None;
};

// V0 as entering the S1 page reads it: refused unless it is a number above zero, with one
// message for a negative, a zero, a NaN and an infinity however written.
double readV0(const WindAnalysis& a);

// The dimensions as leaving their page checks them (p, which no result uses, is not
// required).
std::optional<InputRefusal> checkDimensionInputs(const WindAnalysis& a);

// V0, S1, S2, S3, Vk, q and the memo from the current inputs of the V0, S1, S2 and S3
// pages, applying their option groups as "Próximo" does. The first input that is missing
// or wrong stops it, and Vk, q and the memo stay as they were.
std::optional<InputRefusal> refreshPressure(WindAnalysis& a);

// Where the drag coefficients of a multi-storey building are read, and where a data file
// found missing is named (once a run, as a warning beside the results). Without them Ca0
// and Ca90 stay as the "Ca" page last read them.
struct DragChartAccess
{
    IDragChartFiles* files = nullptr;
    INotifier* warnings = nullptr;
};

// The external coefficients of the walls and the roof, the Cpi options with the pair in
// force, or, for a multi-storey building, Ca0 and Ca90: everything the coefficient pages
// show, from the dimensions and openings as they are now.
void refreshCoefficients(WindAnalysis& a, const DragChartAccess& charts);

// All of it, in the order of the pages: what entering a page that shows results does
// first, so that nothing shown, printed or saved belongs to inputs that have changed since.
std::optional<InputRefusal> refreshResults(WindAnalysis& a, const DragChartAccess& charts = {});

// Whether the Cpi pair in force of a shed is one the report may print: the opening balance
// needs an opening area, the user's pair two numbers. Checked before the report and on
// leaving the Cpi page.
std::optional<InputRefusal> checkCpiInForce(const WindAnalysis& a);
