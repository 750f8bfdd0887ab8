#pragma once

#include "core/ExternalCoefficients.h"

class WindAnalysis;

// External pressure coefficients of the roofs of the three sheds, after the standard's
// tables. Each computation writes only the members of its own roof kind.

// Two-slope roof of angle theta (degrees) over a plan a × b with walls of height h.
// h/b beyond the table's last block takes that block and sets OutsideTable.
void gableRoofCoefficients(double a, double b, double h, double theta, RoofCpe& cpe);

// One-slope roof of angle theta (degrees), taken between 5° and 30°.
void monoPitchRoofCoefficients(double a, double b, double theta, RoofCpe& cpe);

// Arched roof of rise h1 over the span b, on walls of height h. The rise ratio h1/b
// chooses the block of the table (above 0.15 the one for the higher arches); h/b of 1000
// or more takes the block's last row and sets OutsideTable.
void archRoofCoefficients(double a, double b, double h, double h1, RoofCpe& cpe);

// Reads the dimensions from the record (an empty or malformed text counts as 0) and
// computes the coefficients of its kind into its RoofCpe. Nothing for a multi-storey
// building. The diagrams are drawn by whoever shows them.
void computeRoofCoefficients(WindAnalysis& analysis);
