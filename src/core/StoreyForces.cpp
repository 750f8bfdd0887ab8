#include "core/StoreyForces.h"

#include "core/DynamicPressure.h"
#include "core/FieldValue.h"
#include "core/TerrainFactor.h"
#include "core/TopoFactor.h"
#include "core/WindAnalysis.h"

#include <cmath>

namespace {
// More bands than this is not a building (a storey of a millimetre): none are made.
constexpr double kMaxBands = 10000;

// The S1 of the record at height z.
double s1At(const WindAnalysis& a, double z)
{
    if (!a.topoCaseIs(TopoCaseChoice::SlopesAndHills) || a.S1Status != S1State::Computed)
        return a.S1;
    try {
        const SlopeData slope = readSlopeData(a);
        return slopeS1(z, slope.d, slope.theta);
    } catch (const ConversionError&) {
        // The page refused its data and shows why; its last S1 stands.
        return a.S1;
    }
}
} // namespace

StoreyForces storeyForces(const WindAnalysis& a, double lenA, double b, double h, double storey)
{
    StoreyForces f;
    f.bandHeight = storey;
    if (!(lenA > 0 && b > 0 && h > 0 && storey > 0) || h / storey > kMaxBands)
        return f;
    // A height within a millionth of a band of a multiple of it ends on that multiple.
    const double count = std::ceil(h / storey - 1e-6);
    for (int i = 0; i < static_cast<int>(count); ++i) {
        StoreyBand band;
        band.zBottom = i * storey;
        band.zTop = i + 1 == static_cast<int>(count) ? h : (i + 1) * storey;
        band.s1 = s1At(a, band.zTop);
        band.s2 = s2AtHeight(a.Roughness, a.BuildingClass, band.zTop);
        band.vk = a.V0 * band.s1 * band.s2 * a.S3;
        band.qKN = dynamicPressureKN(band.vk);
        const double height = band.zTop - band.zBottom;
        const double mid = 0.5 * (band.zTop + band.zBottom);
        band.f0kN = a.Ca0 * band.qKN * b * height;
        band.f90kN = a.Ca90 * band.qKN * lenA * height;
        f.v0kN += band.f0kN;
        f.v90kN += band.f90kN;
        f.m0kNm += band.f0kN * mid;
        f.m90kNm += band.f90kN * mid;
        f.bands.push_back(band);
    }
    return f;
}

double storeyHeight(const WindAnalysis& a)
{
    return readOr(a, Field::DimPav, 0);
}

StoreyForces storeyForces(const WindAnalysis& a)
{
    return storeyForces(a, readOr(a, Field::DimA, 0), readOr(a, Field::DimB, 0),
                        readOr(a, Field::DimH, 0), storeyHeight(a));
}
