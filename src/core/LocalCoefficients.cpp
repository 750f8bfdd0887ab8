/*
 * Looks up the local suction coefficients for walls and roof edges in fixed tables. The ratio h/b
 * picks the band for walls and two-slope roofs, while one-slope roofs have a single table; the
 * roof angle is then read along each row. Cells may be empty, and an empty reading travels to the
 * caller as an absent value, not a number. The last function reads the dimensions from the record
 * and chooses the roof table by building kind.
 */
#include "core/LocalCoefficients.h"

#include "core/FieldValue.h"
#include "core/Numeric.h"
#include "core/WindAnalysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {
// The wall table's last column: per h/b band, a/b up to 3/2 and a/b from 2.
constexpr std::array<std::array<double, 2>, 3> kWallLocal{{
    {-0.9, -1.0},
    {-1.1, -1.1},
    {-1.2, -1.2},
}};
// The first two bounds choose the band; the last only decides whether the building is flagged as
// outside the table.
constexpr std::array<double, 3> kHbBandTop{0.5, 1.5, 6.0};
constexpr double kLastAb = 4.0;

// A table cell that may be empty: NaN marks "no value at this angle".
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct StripTable
{
    // Column angles in ascending order; each row needs one cell per angle, as both are read with
    // the same index.
    std::vector<double> theta;
    // Rows in the order of the strips' keys.
    std::vector<std::vector<double>> rows;
};

const std::array<const char*, 4> kGableKeys{"oitao", "beiral1", "beiral2", "cumeeira"};
const std::array<const char*, 4> kGableNames{"Oitão", "Beiral 1", "Beiral 2", "Cumeeira"};

// One table per h/b band, in the order hbBand numbers them. Rows follow kGableKeys, so a reordered
// row would be given another strip's key.
const std::array<StripTable, 3>& gableTables()
{
    static const std::array<StripTable, 3> tables{{
        {{0, 5, 10, 15, 20, 30, 45, 60},
         {{-2.0, -1.4, -1.4, -1.4, -1.0, -0.8, kNone, kNone},
          {-2.0, -1.2, -1.4, -1.2, kNone, kNone, kNone, kNone},
          {-2.0, -1.2, kNone, kNone, kNone, kNone, kNone, kNone},
          {kNone, -1.0, -1.2, -1.2, -1.2, -1.1, -1.1, -1.1}}},
        {{0, 5, 10, 15, 20, 30, 45, 60},
         {{-2.0, -2.0, -2.0, -1.8, -1.5, -1.0, kNone, kNone},
          {-2.0, -2.0, -2.0, -1.5, -1.5, kNone, kNone, kNone},
          {-2.0, -1.5, -1.5, -1.5, -1.5, kNone, kNone, kNone},
          {kNone, -1.0, -1.2, -1.2, -1.0, -1.0, kNone, kNone}}},
        {{0, 5, 10, 15, 20, 30, 40, 50, 60},
         {{-2.0, -2.0, -2.0, -1.8, -1.5, -1.5, -1.0, kNone, kNone},
          {-2.0, -2.0, -2.0, -1.8, -1.5, kNone, kNone, kNone, kNone},
          {-2.0, -1.5, -1.5, -1.5, -1.5, kNone, kNone, kNone, kNone},
          {kNone, -1.0, -1.2, -1.2, -1.2, kNone, kNone, kNone, kNone}}},
    }};
    return tables;
}

const std::array<const char*, 6> kMonoKeys{"H1", "H2", "L1", "L2", "He", "Le"};

const StripTable& monoTable()
{
    static const StripTable table{{5, 10, 15, 20, 25, 30},
                                  {{-2.0, -2.0, -1.8, -1.8, -1.8, -1.8},
                                   {-1.5, -1.5, -0.9, -0.8, -0.7, -0.5},
                                   {-2.0, -2.0, -1.8, -1.8, -0.9, -0.5},
                                   {-1.5, -1.5, -1.4, -1.4, -0.9, -0.5},
                                   {-2.0, -2.0, -2.0, -2.0, -2.0, -2.0},
                                   {-2.0, -2.0, -2.0, -2.0, -2.0, -2.0}}};
    return table;
}

// For example 0.5 gives band 0, 0.6 and 1.5 give band 1, and 1.6 or 9 give band 2.
std::size_t hbBand(double hb)
{
    // A bound belongs to the band below it; beyond the last, the last band.
    if (hb > kHbBandTop[1])
        return 2;
    if (hb > kHbBandTop[0])
        return 1;
    return 0;
}

std::optional<double> cell(double v)
{
    if (std::isnan(v))
        return std::nullopt;
    return v;
}

// The row's value at theta, theta already inside the table's columns; held says whether it
// was kept from a filled column beside an empty one.
std::optional<double> rowValue(const std::vector<double>& thetas, const std::vector<double>& row,
                               double theta, bool& held)
{
    held = false;
    std::size_t i = 0;
    // Stops at the last pair of columns at the latest, so i + 1 stays a valid index. With columns
    // 0, 5, 10, 15 an angle of 12 ends at i = 2, between 10 and 15.
    while (i + 2 < thetas.size() && theta > thetas[i + 1])
        ++i;
    if (theta <= thetas[i])
        return cell(row[i]);
    // An angle exactly on a column returns that column's own cell, even an empty one, and is not
    // marked as held. So a strip with -0.8 at 30° and nothing at 45° still gives -0.8 at 44°,
    // held, but no value at 45°.
    if (theta >= thetas[i + 1])
        return cell(row[i + 1]);
    const double lo = row[i];
    const double hi = row[i + 1];
    if (std::isnan(lo) && std::isnan(hi))
        return std::nullopt;
    // The standard says nothing between a filled cell and an empty one: the filled value
    // holds up to the empty column, the safe side.
    held = std::isnan(lo) || std::isnan(hi);
    if (std::isnan(hi))
        return lo;
    if (std::isnan(lo))
        return hi;
    // Both neighbours are filled here. Between -1.4 at 15° and -1.0 at 20°, an angle of 17.5°
    // gives -1.2.
    return interpolate(thetas[i], lo, thetas[i + 1], hi, theta);
}

template <std::size_t N>
std::vector<RoofStrip> strips(const StripTable& table, const std::array<const char*, N>& keys,
                              const std::array<const char*, N>& names, double theta)
{
    std::vector<RoofStrip> result;
    for (std::size_t k = 0; k < N; ++k) {
        RoofStrip strip{keys[k], names[k], std::nullopt};
        // The held flag is written straight into the strip through the reference parameter, next
        // to its value.
        strip.cpe = rowValue(table.theta, table.rows[k], theta, strip.held);
        result.push_back(strip);
    }
    return result;
}
} // namespace

double wallStripLength(double b, double h)
{
    // For b = 10 and h = 3 the strip is 2 long; for b = 20 and h = 3 it is limited to 3 by the
    // height.
    return std::min(0.2 * b, h);
}

double roofStripWidth(double b, double h)
{
    return std::min(h, 0.15 * b);
}

double wallLocalCpe(double a, double b, double h)
{
    const auto& band = kWallLocal[hbBand(h / b)];
    const double s = a / b;
    if (s > 2)
        return band[1];
    // In the lowest band, a/b = 1.75 lies halfway between -0.9 and -1.0 and gives -0.95.
    if (s > 1.5)
        return interpolate(1.5, band[0], 2, band[1], s);
    return band[0];
}

std::vector<RoofStrip> gableLocalCpe(double b, double h, double theta)
{
    const StripTable& table = gableTables()[hbBand(h / b)];
    // NaN is replaced first because comparisons with it are false, so rowValue could not place it
    // among the columns. The upper limit of 60 is the last column of all three tables.
    theta = std::isnan(theta) ? 0 : clampBetween(0, theta, 60);
    return strips(table, kGableKeys, kGableNames, theta);
}

std::vector<RoofStrip> monoPitchLocalCpe(double theta)
{
    theta = std::isnan(theta) ? 5 : clampBetween(5, theta, 30);
    // The keys serve as display names too.
    return strips(monoTable(), kMonoKeys, kMonoKeys, theta);
}

LocalCpe localCoefficients(const WindAnalysis& a)
{
    const double lenA = readOr(a, Field::DimA, 0);
    const double b = readOr(a, Field::DimB, 0);
    const double h = readOr(a, Field::DimH, 0);
    const double theta = readOr(a, Field::DimTeta, 0);
    LocalCpe local;
    local.wall = wallLocalCpe(lenA, b, h);
    local.wallStrip = wallStripLength(b, h);
    local.outsideTable = h / b > kHbBandTop[2] || lenA / b > kLastAb;
    switch (a.Kind) {
    case BuildingKind::Gable:
        local.roof = gableLocalCpe(b, h, theta);
        break;
    case BuildingKind::MonoPitch:
        local.roof = monoPitchLocalCpe(theta);
        break;
    // These kinds leave with the wall values filled, no roof strips and a strip width of 0.
    case BuildingKind::Arch:
    case BuildingKind::MultiStorey:
        return local;
    }
    local.hasRoofStrips = true;
    local.roofStrip = roofStripWidth(b, h);
    return local;
}
