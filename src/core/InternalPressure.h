#pragma once

class CWindAnalysis;

// Internal pressure coefficient Cpi of a shed.

// The click handler of the nine Cpi options: the two user fields are typed only with
// their option selected.
void RadioButton17Click(CWindAnalysis& a);
inline void applyCpiChoice(CWindAnalysis& a)
{
    RadioButton17Click(a);
}
