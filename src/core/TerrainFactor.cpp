/*
 * Works out S2 from a table row, a table column and a height, and suggests a class from the
 * building's size. The store functions turn the selected options into the category and class kept
 * in the record, and computeS2 reads those, so they have to run before it. The storey forces call
 * s2AtHeight directly with the top of each band. Numbers outside the tables fall back to the first
 * entry in the calculation but give an empty text in the labels.
 */
#include "core/TerrainFactor.h"

#include "core/FieldValue.h"
#include "core/WindAnalysis.h"

#include <algorithm>
#include <cmath>

namespace {
// Laid out category by category (I to V), classes A, B, C side by side.
constexpr double kB[5][3] = {
    {1.10, 1.11, 1.12}, {1.00, 1.00, 1.00}, {0.94, 0.94, 0.93},
    {0.86, 0.85, 0.84}, {0.74, 0.73, 0.71},
};
// NBR 6123 gives p = 0.115 for category III, class C (its S2 table agrees: 1.15 at 100 m).
constexpr double kP[5][3] = {
    {0.06, 0.065, 0.07},  {0.085, 0.09, 0.10}, {0.10, 0.105, 0.115},
    {0.12, 0.125, 0.135}, {0.15, 0.16, 0.175},
};
constexpr double kFr[3] = {1.00, 0.98, 0.95};
// The largest dimension up to which each class holds (item 5.3.2); above the last, class C.
constexpr double kClassUpTo[2] = {20, 50};

// Keeps the table access in bounds; the fallback to the first row matches the 1 that
// storeRoughness stores by default.
int categoryIndex(int category)
{
    return (category >= 1 && category <= 5) ? category - 1 : 0;
}

int classIndex(int buildingClass)
{
    return (buildingClass >= 1 && buildingClass <= 3) ? buildingClass - 1 : 0;
}
} // namespace

int suggestedBuildingClass(double largestDimension)
{
    // The negated test also catches NaN, and infinity is refused too, as it would otherwise come
    // out as class C.
    if (!(largestDimension > 0) || !std::isfinite(largestDimension))
        return 0;
    // The limits belong to the lower class: 20 m gives 1, 20.1 m gives 2.
    if (largestDimension <= kClassUpTo[0])
        return 1;
    if (largestDimension <= kClassUpTo[1])
        return 2;
    return 3;
}

double largestBuildingDimension(const WindAnalysis& a)
{
    const double lenA = readOr(a, Field::DimA, 0);
    const double b = readOr(a, Field::DimB, 0);
    const double h = readOr(a, Field::DimH, 0);
    if (!(lenA > 0 && b > 0 && h > 0))
        return 0;
    // The roof rise is worked out (or typed) for the sheds only.
    const double rise = a.Kind == BuildingKind::MultiStorey ? 0 : readOr(a, Field::DimH1, 0);
    // A negative rise counts as none, so it cannot lower the top below h.
    const double top = h + (rise > 0 ? rise : 0);
    return std::max({lenA, b, top});
}

const char* roughnessCategoryNumeral(int category)
{
    static constexpr const char* kNumerals[5] = {"I", "II", "III", "IV", "V"};
    return category >= 1 && category <= 5 ? kNumerals[category - 1] : "";
}

const char* buildingClassLetter(int buildingClass)
{
    switch (buildingClass) {
    case 1:
        return "A";
    case 2:
        return "B";
    case 3:
        return "C";
    default:
        return "";
    }
}

double s2ParamB(int category, int buildingClass)
{
    return kB[categoryIndex(category)][classIndex(buildingClass)];
}

double s2ParamP(int category, int buildingClass)
{
    return kP[categoryIndex(category)][classIndex(buildingClass)];
}

double s2ParamFr(int buildingClass)
{
    return kFr[classIndex(buildingClass)];
}

void storeRoughness(WindAnalysis& a)
{
    const int option = a.RoughnessOption;
    a.Roughness = (option >= 2 && option <= 5) ? option : 1;
}

void storeBuildingClass(WindAnalysis& a)
{
    const int option = a.ClassOption;
    a.BuildingClass = (option == 2 || option == 3) ? option : 1;
}

double s2LowestHeight(int category)
{
    return category == 5 ? 10.0 : 5.0;
}

double s2Height(int category, double z)
{
    const double lowest = s2LowestHeight(category);
    // NaN needs its own test: it compares false with the lowest height and would pass through
    // std::min unchanged.
    if (std::isnan(z) || z < lowest)
        return lowest;
    return std::min(z, 500.0);
}

double s2AtHeight(int category, int buildingClass, double z)
{
    // Category II, class B at 40 m: 1.00 · 0.98 · 4^0.09 = 1.11. A height of 600 m is computed as
    // 500 m.
    const double held = s2Height(category, z);
    return s2ParamB(category, buildingClass) * s2ParamFr(buildingClass) *
           std::pow(held * 0.1, s2ParamP(category, buildingClass));
}

void computeS2(WindAnalysis& a)
{
    // A height that does not read becomes 0 and is then raised to the category's lowest height.
    a.S2 = s2AtHeight(a.Roughness, a.BuildingClass, readOr(a, Field::S2Z, 0));
}
