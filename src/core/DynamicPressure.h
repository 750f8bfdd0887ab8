#pragma once

#include <string>

class WindAnalysis;

// Statistical factor S3, characteristic speed Vk, dynamic pressure q and the memo.

// Stores the group and S3 of the selected group option (group 2, S3 = 1.00 when none of
// groups 1, 3, 4, 5 is selected).
void storeStatGroup(WindAnalysis& a);

double s3ForGroup(int group);

// What entering the pdin page found wrong, if anything.
enum class PdinProblem
{
    None,
    S1Missing,     // back to the S1 page
    HeightMissing, // back to the S2 page, focus on the height
};

struct PdinCheck
{
    PdinProblem problem = PdinProblem::None;
    std::string message;
};

// The two checks made on entering the pdin page, in order.
PdinCheck checkPdinEntry(const WindAnalysis& a);

// q in kN/m² for a speed in m/s: 0.613·Vk²/1000.
double dynamicPressureKN(double vk);

// Vk = V0·S1·S2·S3 and q in the three units.
void computePressure(WindAnalysis& a);

// The ten lines of the calculation memo.
void writeMemo(WindAnalysis& a);

// Entering the pdin page: the checks, then the pressure and the memo. Returns the check;
// nothing is computed when it failed.
PdinCheck enterPdin(WindAnalysis& a);
