#include "core/TerrainFactor.h"

#include "core/FieldValue.h"
#include "core/WindAnalysis.h"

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

int categoryIndex(int category)
{
    return (category >= 1 && category <= 5) ? category - 1 : 0;
}

int classIndex(int buildingClass)
{
    return (buildingClass >= 1 && buildingClass <= 3) ? buildingClass - 1 : 0;
}
} // namespace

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

void computeS2(WindAnalysis& a)
{
    const int cat = a.Roughness;
    const double lowest = s2LowestHeight(cat);
    double z = readOr(a, Field::S2Z, 0);
    if (z < lowest)
        z = lowest;
    else if (z > 500)
        z = 500;
    else if (std::isnan(z))
        z = lowest;
    const int cls = a.BuildingClass;
    a.S2 = s2ParamB(cat, cls) * s2ParamFr(cls) * std::pow(z * 0.1, s2ParamP(cat, cls));
}
