#pragma once

#include "core/ExternalCoefficients.h"

class WindAnalysis;

// External pressure coefficients of the walls of a shed, after the standard's table by
// h/b and a/b (a the larger plan side).

// The coefficients of a building a × b with walls of height h. A ratio beyond the table
// (h/b above 6, a/b above 4) takes the table's last band or row and sets OutsideTable.
WallCpe wallCoefficients(double a, double b, double h);

// Reads a, b and h from the record (an empty or malformed text counts as 0) and stores
// the coefficients in its WallCpe. The diagrams are drawn by whoever shows them.
void computeWallCoefficients(WindAnalysis& analysis);
