#pragma once

class WindAnalysis;

// Factor S2 from the roughness category, the building class and the height.

// Stores the category number of the selected option (1 when none is selected).
void storeRoughness(WindAnalysis& a);

// Stores the class number of the selected option (1 when none is selected).
void storeBuildingClass(WindAnalysis& a);

// S2 = b·Fr·(z/10)^p, z taken between the lowest height of the category and 500 m.
void computeS2(WindAnalysis& a);

// The height S2 is worked out at for a height typed: held between the category's lowest
// height and 500 m (a height that is not a number reads as the lowest).
double s2Height(int category, double z);

// S2 at a height z for a category 1..5 and a class 1..3.
double s2AtHeight(int category, int buildingClass, double z);

// Below this height S2 is that of this height: 5 m, but 10 m in category V, where NBR 6123's
// table holds S2 constant up to 10 m (the power law would fall to 0.67 at 5 m for class A,
// where the table has 0.74).
double s2LowestHeight(int category);

// The class NBR 6123 gives a building by the largest horizontal or vertical dimension of its
// frontal surface, in metres: 1 (A) up to 20 m, 2 (B) up to 50 m, 3 (C) above; 0 when the
// dimension is not known (not above zero). Cladding and its fixings are class A whatever the
// building.
int suggestedBuildingClass(double largestDimension);

// The largest of a, b and the top height (h + h1 for a shed), read silently from the
// dimensions page; 0 when one of a, b and h does not read as a number above zero.
double largestBuildingDimension(const WindAnalysis& a);

// "I" to "V" for a roughness category 1..5; empty otherwise.
const char* roughnessCategoryNumeral(int category);

// "A", "B" or "C" for a class 1..3; empty otherwise.
const char* buildingClassLetter(int buildingClass);

// The parameters of one category (1..5) and class (1..3).
double s2ParamB(int category, int buildingClass);
double s2ParamP(int category, int buildingClass);
double s2ParamFr(int buildingClass);
