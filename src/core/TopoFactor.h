#pragma once

class WindAnalysis;

// Topographic factor S1.

// Applies the selected case: shows the slope fields only for case 2; S1 = 1.0 (flat),
// 0.9 (deep valley), or recomputed for slopes and hills.
void applyTopoCase(WindAnalysis& a);

// Any of the three slope texts changed.
void slopeTextsChanged(WindAnalysis& a);

// The slope data, read strictly in the order z, d, θ.
struct SlopeData
{
    double z = 0;
    double d = 0;
    double theta = 0;
};

// Throws ConversionError naming the first field that cannot be used: empty, not a number
// ("NAN" and "1e999" included), z below 0, d not above 0 or θ below 0. The range refusals
// carry the status box's texts ("d deve ser maior que zero").
SlopeData readSlopeData(const WindAnalysis& a);

// S1 of slopes and hills at a height z over the ground, for the slope's d and θ: never
// below 1.
double slopeS1(double z, double d, double theta);

// Works out S1 for slopes and hills from z, d and θ, and sets the status.
void computeS1(WindAnalysis& a);

// The case chosen by a click on the S1 picture at (x, y) of its control (1, 2 or 3).
int s1CaseAtPoint(int x, int y);

// True when the slopes-and-hills case is selected and S1 has not been worked out from
// complete data (not computed yet, or data missing).
bool s1IsMissing(const WindAnalysis& a);

// The slope fields are visible only for case 2.
bool slopeFieldsVisible(const WindAnalysis& a);
