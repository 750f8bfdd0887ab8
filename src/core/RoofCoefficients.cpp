#include "core/RoofCoefficients.h"

#include "core/FieldValue.h"
#include "core/Numeric.h"
#include "core/WindAnalysis.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {
// Two-slope roofs: angle, then wind at 90° zones E/F and G/H, wind at 0° zones E/G and F/H.
struct GableRow
{
    double theta;
    std::array<double, 4> value;
};

// Three blocks by h/b: up to 0.5 (rows 0-8), up to 1.5 (rows 9-17), up to 5 (rows 18-27).
// The 90° row of each block repeats its 60° row, so steeper roofs get the 60° values.
constexpr std::array<GableRow, 28> kGableTable{{
    {0, {-0.8, -0.4, -0.8, -0.4}},  {5, {-0.9, -0.4, -0.8, -0.4}},  {10, {-1.2, -0.4, -0.8, -0.6}},
    {15, {-1.0, -0.4, -0.8, -0.6}}, {20, {-0.4, -0.4, -0.7, -0.6}}, {30, {0, -0.4, -0.7, -0.6}},
    {45, {+0.3, -0.5, -0.7, -0.6}}, {60, {+0.7, -0.6, -0.7, -0.6}}, {90, {+0.7, -0.6, -0.7, -0.6}},

    {0, {-0.8, -0.6, -1.0, -0.6}},  {5, {-0.9, -0.6, -0.9, -0.6}},  {10, {-1.1, -0.6, -0.8, -0.6}},
    {15, {-1.0, -0.6, -0.8, -0.6}}, {20, {-0.7, -0.5, -0.8, -0.6}}, {30, {-0.2, -0.5, -0.8, -0.8}},
    {45, {+0.2, -0.5, -0.8, -0.8}}, {60, {+0.6, -0.5, -0.8, -0.8}}, {90, {+0.6, -0.5, -0.8, -0.8}},

    {0, {-0.8, -0.6, -0.9, -0.7}},  {5, {-0.8, -0.6, -0.8, -0.8}},  {10, {-0.8, -0.6, -0.8, -0.8}},
    {15, {-0.8, -0.6, -0.8, -0.8}}, {20, {-0.8, -0.6, -0.8, -0.8}}, {30, {-1.0, -0.5, -0.8, -0.7}},
    {40, {-0.2, -0.5, -0.8, -0.7}}, {50, {+0.2, -0.5, -0.8, -0.7}}, {60, {+0.5, -0.5, -0.8, -0.7}},
    {90, {+0.5, -0.5, -0.8, -0.7}},
}};
constexpr std::array<std::size_t, 3> kGableBlockStart{0, 9, 18};
constexpr std::array<double, 3> kGableBlockTop{0.5, 1.5, 5.0};

// One-slope roofs: angle, then H and L at 90°, H and L at -90°, the first and the second
// H/L zones at 0°.
struct MonoRow
{
    double theta;
    std::array<double, 6> value;
};

constexpr std::array<MonoRow, 8> kMonoTable{{
    {0, {-1.0, -0.5, -0.5, -1.0, -1.0, -0.5}},
    {5, {-1.0, -0.5, -0.5, -1.0, -1.0, -0.5}},
    {10, {-1.0, -0.5, -0.4, -1.0, -1.0, -0.5}},
    {15, {-0.9, -0.5, -0.3, -1.0, -1.0, -0.5}},
    {20, {-0.8, -0.5, -0.2, -1.0, -0.9, -0.5}},
    {25, {-0.7, -0.5, -0.1, -0.9, -0.8, -0.5}},
    {30, {-0.5, -0.5, 0, -0.6, -0.8, -0.5}},
    {90, {-0.5, -0.5, 0, -0.6, -0.8, -0.5}},
}};

// Arched roofs, wind at 90°: key h/b, then the six strips T2..T7 from the windward side.
// Two blocks by rise ratio: 0.2 (rows 0-6) and 0.1 (rows 7-12); the key 1000 closes each.
struct ArchRow
{
    double key;
    std::array<double, 6> value;
};

constexpr std::array<ArchRow, 13> kArchTable{{
    {0, {+0.3, -0.3, -0.6, -0.7, -0.6, -0.2}},
    {0.125, {-0.5, -0.5, -0.7, -0.7, -0.5, -0.2}},
    {0.25, {-0.9, -0.6, -0.8, -0.8, -0.4, -0.2}},
    {0.5, {-1.2, -0.7, -0.9, -0.8, -0.3, -0.2}},
    {1.0, {-1.4, -0.8, -0.9, -0.9, -0.4, -0.4}},
    {5.0, {-1.8, -1.0, -1.1, -1.2, -0.8, -0.7}},
    {1000, {-1.8, -1.0, -1.1, -1.2, -0.8, -0.7}},

    {0, {-1.0, -0.4, -0.4, -0.4, -0.4, -0.3}},
    {0.125, {-1.0, -0.4, -0.4, -0.4, -0.4, -0.3}},
    {0.25, {-1.2, -0.5, -0.4, -0.4, -0.4, -0.3}},
    {0.5, {-1.5, -1.0, -0.7, -0.5, -0.4, -0.3}},
    {1.0, {-1.8, -1.0, -0.8, -0.6, -0.4, -0.3}},
    {1000, {-1.8, -1.0, -0.8, -0.6, -0.4, -0.3}},
}};
// Rise ratios above this take the block of the higher arches; the 0° values use it too.
constexpr double kArchRiseThreshold = 0.15;
constexpr std::size_t kArchHighFirst = 0, kArchHighLast = 6;
constexpr std::size_t kArchLowFirst = 7, kArchLowLast = 12;

// Zones I and J at 0° of the two roofs with slopes: from the second zones' value at a/b = 1
// to -0.2 at a/b = 2.
constexpr double kIJFar = -0.2;

template <std::size_t N>
std::array<double, N> interpolateRows(double x1, const std::array<double, N>& y1, double x2,
                                      const std::array<double, N>& y2, double x)
{
    std::array<double, N> result{};
    for (std::size_t j = 0; j < N; ++j)
        result[j] = interpolate(x1, y1[j], x2, y2[j], x);
    return result;
}

double readSilent(const WindAnalysis& analysis, Field field)
{
    return readOr(analysis, field, 0);
}
} // namespace

void gableRoofCoefficients(double a, double b, double h, double theta, RoofCpe& cpe)
{
    const double r = h / b;
    const double s = a / b;

    std::size_t block = 0;
    if (r > kGableBlockTop[0])
        block = 1;
    if (r > kGableBlockTop[1])
        block = 2;
    cpe.OutsideTable = r > kGableBlockTop[2];

    // Every angle from 60° up has the 60° values. Below 0° the first segment is extended,
    // down to a vertical -90°, so no typed angle gives an infinite coefficient.
    theta = clampBetween(-90, theta, 90);
    // Stops at the 60° row at the latest, so the pair never leaves the block.
    std::size_t i = kGableBlockStart[block];
    while (static_cast<int>(kGableTable[i].theta) < 55 && theta > kGableTable[i + 1].theta)
        ++i;
    const auto value = interpolateRows(kGableTable[i].theta, kGableTable[i].value,
                                       kGableTable[i + 1].theta, kGableTable[i + 1].value, theta);
    cpe.Roof90EF = value[0];
    cpe.Roof90GH = value[1];
    cpe.Roof0EG = value[2];
    cpe.Roof0FH = value[3];

    if (s > 2)
        cpe.Roof0IJ = kIJFar;
    else if (s > 1)
        cpe.Roof0IJ = interpolate(1, cpe.Roof0FH, 2, kIJFar, s);
    else
        cpe.Roof0IJ = cpe.Roof0FH;

    cpe.Roof90I = cpe.Roof90EF;
    cpe.Roof90J = cpe.Roof90GH;
}

void monoPitchRoofCoefficients(double a, double b, double theta, RoofCpe& cpe)
{
    const double s = a / b;
    theta = clampBetween(5, theta, 30);

    std::size_t i = 0;
    while (static_cast<int>(kMonoTable[i].theta) < 27 && theta > kMonoTable[i + 1].theta)
        ++i;
    const auto value = interpolateRows(kMonoTable[i].theta, kMonoTable[i].value,
                                       kMonoTable[i + 1].theta, kMonoTable[i + 1].value, theta);
    cpe.Mono90H = value[0];
    cpe.Mono90L = value[1];
    cpe.MonoM90H = value[2];
    cpe.MonoM90L = value[3];
    cpe.Mono0H1L1 = value[4];
    cpe.Mono0H2L2 = value[5];

    cpe.Roof90EF = largerMagnitude(
        largerMagnitude(largerMagnitude(cpe.Mono90H, cpe.Mono90L), cpe.MonoM90H), cpe.MonoM90L);

    if (s >= 2)
        cpe.Mono0IJ = kIJFar;
    else if (s > 1)
        cpe.Mono0IJ = interpolate(1, cpe.Mono0H2L2, 2, kIJFar, s);
    else
        cpe.Mono0IJ = cpe.Mono0H2L2;

    cpe.Roof0EG = largerMagnitude(largerMagnitude(cpe.Mono0H1L1, cpe.Mono0H2L2), cpe.Mono0IJ);
    // The one-slope roof does not depend on h/b: always inside its table.
    cpe.OutsideTable = false;
}

void archRoofCoefficients(double a, double b, double h, double h1, RoofCpe& cpe)
{
    const double s = a / b;
    const double f = h1 / b;
    const double r = h / b;
    const bool highArch = f > kArchRiseThreshold;

    const std::size_t first = highArch ? kArchHighFirst : kArchLowFirst;
    const std::size_t last = highArch ? kArchHighLast : kArchLowLast;
    cpe.OutsideTable = false;
    if (std::isnan(r)) {
        // No ratio to look up (0/0): the block's first row, as for the walls.
        cpe.Arch90 = kArchTable[first].value;
    } else if (r >= kArchTable[last].key) {
        cpe.Arch90 = kArchTable[last].value;
        cpe.OutsideTable = true;
    } else {
        // A ratio equal to a key moves on to the segment that starts at it.
        std::size_t i = first;
        while (r >= kArchTable[i + 1].key)
            ++i;
        cpe.Arch90 = interpolateRows(kArchTable[i].key, kArchTable[i].value, kArchTable[i + 1].key,
                                     kArchTable[i + 1].value, r);
    }

    double fold = cpe.Arch90[0];
    for (std::size_t j = 1; j < cpe.Arch90.size(); ++j)
        fold = largerMagnitude(fold, cpe.Arch90[j]);
    cpe.Roof90EF = fold;

    if (s >= 4.5) {
        cpe.Arch0 = {-0.8, -0.4, -0.3, -0.2};
    } else {
        const double rc = clampBetween(0.25, r, 0.5);
        const double second = interpolate(0.25, -0.4, 0.5, -0.6, rc);
        const double firstZone = highArch ? -0.8 : interpolate(0.25, -0.8, 0.5, -0.9, rc);
        cpe.Arch0 = {firstZone, second, -0.3, -0.2};
    }
    cpe.Roof0EG = largerMagnitude(
        largerMagnitude(largerMagnitude(cpe.Arch0[0], cpe.Arch0[1]), cpe.Arch0[2]), cpe.Arch0[3]);
}

void computeRoofCoefficients(WindAnalysis& analysis)
{
    RoofCpe& cpe = analysis.RoofCpe;
    switch (analysis.Kind) {
    case BuildingKind::Gable:
        gableRoofCoefficients(readSilent(analysis, Field::DimA), readSilent(analysis, Field::DimB),
                              readSilent(analysis, Field::DimH),
                              readSilent(analysis, Field::DimTeta), cpe);
        break;
    case BuildingKind::MonoPitch:
        monoPitchRoofCoefficients(readSilent(analysis, Field::DimA),
                                  readSilent(analysis, Field::DimB),
                                  readSilent(analysis, Field::DimTeta), cpe);
        break;
    case BuildingKind::Arch:
        archRoofCoefficients(readSilent(analysis, Field::DimA), readSilent(analysis, Field::DimB),
                             readSilent(analysis, Field::DimH), readSilent(analysis, Field::DimH1),
                             cpe);
        break;
    case BuildingKind::MultiStorey:
        break;
    }
}
