#include "core/WallCoefficients.h"

#include "core/FieldValue.h"
#include "core/Numeric.h"
#include "core/WindAnalysis.h"

#include <array>
#include <cstddef>

namespace {
// One row of the standard's wall table: the eight tabled coefficients, in the order
// A1/B1, A2/B2, C, D at 0° and A, B, C1/D1, C2/D2 at 90°.
using WallRow = std::array<double, 8>;

// Three bands of h/b (up to 0.5, 1.5 and 6), each a pair of rows: a/b up to 1.5, then
// a/b from 2 to 4. The standard's last band runs to h/b = 6.
constexpr std::array<WallRow, 6> kWallTable{{
    {-0.8, -0.5, +0.7, -0.4, +0.7, -0.4, -0.8, -0.4},
    {-0.8, -0.4, +0.7, -0.3, +0.7, -0.5, -0.9, -0.5},
    {-0.9, -0.5, +0.7, -0.5, +0.7, -0.5, -0.9, -0.5},
    {-0.9, -0.4, +0.7, -0.3, +0.7, -0.6, -0.9, -0.5},
    {-1.0, -0.6, +0.8, -0.6, +0.8, -0.6, -1.0, -0.6},
    {-1.0, -0.5, +0.8, -0.3, +0.8, -0.6, -1.0, -0.6},
}};
constexpr std::array<double, 3> kBandTop{0.5, 1.5, 6.0};
constexpr double kLastRowAB = 4.0;
} // namespace

WallCpe wallCoefficients(double a, double b, double h)
{
    const double r = h / b;
    const double s = a / b;
    WallCpe cpe;

    // A bound belongs to the band below it; a ratio that is not a number stays in the first.
    std::size_t band = 0;
    if (r > kBandTop[0])
        band = 1;
    if (r > kBandTop[1])
        band = 2;
    if (r > kBandTop[2])
        cpe.OutsideTable = true;
    if (s > kLastRowAB)
        cpe.OutsideTable = true;

    const WallRow& first = kWallTable[2 * band];
    const WallRow& second = kWallTable[2 * band + 1];
    WallRow value{};
    for (std::size_t j = 0; j < value.size(); ++j) {
        if (s > 2)
            value[j] = second[j];
        else if (s > 1.5)
            value[j] = interpolate(1.5, first[j], 2, second[j], s);
        else
            value[j] = first[j];
    }
    cpe.Wall0A1B1 = value[0];
    cpe.Wall0A2B2 = value[1];
    cpe.Wall0C = value[2];
    cpe.Wall0D = value[3];
    cpe.Wall90A = value[4];
    cpe.Wall90B = value[5];
    cpe.Wall90C1D1 = value[6];
    cpe.Wall90C2D2 = value[7];

    if (s > 2)
        cpe.Wall0A3B3 = -0.2;
    else if (s > 1)
        cpe.Wall0A3B3 = interpolate(1, cpe.Wall0A2B2, 2, -0.2, s);
    else
        cpe.Wall0A3B3 = cpe.Wall0A2B2;
    return cpe;
}

void computeWallCoefficients(WindAnalysis& analysis)
{
    const double b = readOr(analysis, Field::DimB, 0);
    const double h = readOr(analysis, Field::DimH, 0);
    const double a = readOr(analysis, Field::DimA, 0);
    analysis.WallCpe = wallCoefficients(a, b, h);
}
