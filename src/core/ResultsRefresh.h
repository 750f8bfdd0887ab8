#pragma once

#include "core/Fields.h"
#include "core/Notifier.h"

#include <optional>
#include <string>

class WindAnalysis;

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

// Both, in the order of the pages: what entering a page that shows results does first.
std::optional<InputRefusal> refreshResults(WindAnalysis& a);
