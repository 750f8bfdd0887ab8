#include "core/IsoplethMap.h"

#include "core/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

// How V0 is read at a place P, as an engineer reads the figure:
//
// 1. Find the nearest point Q0 of all lines; its line has the speed v0, at the distance d0.
//    A place within kOnLine of a line reads that line's speed.
// 2. The lines that enclose P lie on both sides of it. Look for the nearest point Q1 of all
//    lines (Q0's own line included) on the far side of P from Q0: the points X with
//    (X − P)·(Q0 − P) < 0, the direction to Q0 taken along the ground. Its line has the
//    speed v1, at the distance d1.
// 3. V0 = v0 + (v1 − v0)·d0/(d0 + d1): linear in the distance to each line, so that on
//    either line it is that line's speed. When nothing lies on the far side, P is beyond
//    the outermost line (or inside the innermost ring) and reads v0.
//
// The far side settles on which side of the nearest line P lies, whatever the spacing of
// the lines: just outside a 40 with the 45 near on the other side and the 35 far off, the
// 45 lies on the near side of P and does not count; the 35 does. The nearest point on the
// far side is never hidden behind another line: a line crossed on the way to it would
// hold a nearer point on the far side. So inside a 45 ring set in a 40, the far side
// meets the ring itself and the place reads 45; between the ring and the 40 it reads
// between them, and past the 40 (the outermost) it reads 40. A line that ends in the open
// can be seen past its end; lines traced up to the edge of the mapped area read as drawn.
//
// Distances are chords between points on the WGS 84 ellipsoid turned into arcs on a sphere
// of the mean radius: for lines a few hundred kilometres apart, within a few metres of
// the geodesic. A segment of a file is a straight line in longitude and latitude; longer
// ones are cut into pieces of kStep degrees, whose chords stay within 10 m of the surface.

namespace {
constexpr double kA = 6378137.0;              // WGS 84 semi-major axis, metres
constexpr double kF = 1 / 298.257223563;      // flattening
constexpr double kE2 = kF * (2 - kF);         // first eccentricity squared
constexpr double kMeanRadius = 6371008.8;     // metres
constexpr double kOnLine = 10.0;              // metres
constexpr double kStep = 0.1;                 // degrees
constexpr std::size_t kMaxPieces = 2'000'000; // points after cutting, for all lines
constexpr std::uint32_t kRunLength = 16;      // segments in a run
constexpr std::size_t kFanOut = 8;            // boxes in a box of the level above

std::string messageNumber(double v)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(10);
    out << v;
    return out.str();
}

double arc(double chord2)
{
    const double c = std::sqrt(chord2);
    return 2 * kMeanRadius * std::asin(std::min(1.0, c / (2 * kMeanRadius)));
}
} // namespace

void checkIsoplethLine(const IsoplethLine& line)
{
    const auto fail = [&](const std::string& why) { throw IsoplethError(line.label + ": " + why); };
    if (!std::isfinite(line.speed) || line.speed <= 0 || line.speed > 100)
        fail("a velocidade v0 " + messageNumber(line.speed) + " está fora de 0 a 100 m/s.");
    if (line.points.size() > kMaxIsoplethPoints)
        fail("mais de 1 MiB de coordenadas (" + std::to_string(kMaxIsoplethPoints) +
             " pontos) numa linha.");
    if (line.points.size() < 2)
        fail("a linha tem menos de dois pontos.");
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        const GeoPoint& g = line.points[i];
        const std::string where = "o ponto " + std::to_string(i + 1) + " tem ";
        if (!std::isfinite(g.lat) || std::abs(g.lat) > 90)
            fail(where + "latitude " + messageNumber(g.lat) + ", fora de -90 a 90.");
        if (!std::isfinite(g.lon) || std::abs(g.lon) > 180)
            fail(where + "longitude " + messageNumber(g.lon) + ", fora de -180 a 180.");
    }
}

namespace {
using Vec3 = IsoplethMap::Vec3;

Vec3 operator-(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 operator+(const Vec3& a, const Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3 operator*(double k, const Vec3& a)
{
    return {k * a.x, k * a.y, k * a.z};
}

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Squared distance from p to the box [low, high].
template <typename Box> double boxDistance2(const Box& box, const Vec3& p)
{
    const auto axis = [](double lo, double hi, double v) {
        return v < lo ? lo - v : (v > hi ? v - hi : 0.0);
    };
    const Vec3 d{axis(box.low.x, box.high.x, p.x), axis(box.low.y, box.high.y, p.y),
                 axis(box.low.z, box.high.z, p.z)};
    return dot(d, d);
}

template <typename Box> Box merged(const Box& a, const Box& b)
{
    return {
        {std::min(a.low.x, b.low.x), std::min(a.low.y, b.low.y), std::min(a.low.z, b.low.z)},
        {std::max(a.high.x, b.high.x), std::max(a.high.y, b.high.y), std::max(a.high.z, b.high.z)}};
}

// The least (X − p)·u over the box: when it is not negative, no point of the box lies on
// the far side of p.
template <typename Box> double leastAlong(const Box& box, const Vec3& p, const Vec3& u)
{
    return std::min(box.low.x * u.x, box.high.x * u.x) +
           std::min(box.low.y * u.y, box.high.y * u.y) +
           std::min(box.low.z * u.z, box.high.z * u.z) - dot(p, u);
}

// The point of the segment a + t·(b − a), t in [low, high], nearest to p.
Vec3 nearestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p, double low, double high)
{
    const Vec3 e = b - a;
    const double len2 = dot(e, e);
    const double t = len2 > 0 ? dot(p - a, e) / len2 : 0;
    return a + std::clamp(t, low, high) * e;
}
} // namespace

IsoplethMap::Vec3 IsoplethMap::onEllipsoid(double lat, double lon)
{
    const double phi = lat * kDegToRad, lambda = lon * kDegToRad;
    const double s = std::sin(phi), c = std::cos(phi);
    const double n = kA / std::sqrt(1 - kE2 * s * s);
    return {n * c * std::cos(lambda), n * c * std::sin(lambda), n * (1 - kE2) * s};
}

IsoplethMap::IsoplethMap(std::vector<IsoplethLine> lines) : m_lines(std::move(lines))
{
    if (m_lines.empty())
        throw IsoplethError("O arquivo não tem nenhuma isopleta (linha com a velocidade v0).");
    for (const IsoplethLine& line : m_lines)
        checkIsoplethLine(line);

    const auto add = [this](double lat, double lon) {
        if (m_points.size() >= kMaxPieces)
            throw IsoplethError("As isopletas do arquivo são longas demais: passam de " +
                                std::to_string(kMaxPieces) + " trechos de 0,1 grau.");
        m_points.push_back(onEllipsoid(lat, lon));
    };
    for (std::size_t l = 0; l < m_lines.size(); ++l) {
        const std::vector<GeoPoint>& g = m_lines[l].points;
        const auto start = static_cast<std::uint32_t>(m_points.size());
        add(g[0].lat, g[0].lon);
        for (std::size_t i = 1; i < g.size(); ++i) {
            const double dLat = g[i].lat - g[i - 1].lat, dLon = g[i].lon - g[i - 1].lon;
            const double span = std::max(std::abs(dLat), std::abs(dLon));
            // At most 3600 pieces, for a span of 360°; the total is checked point by point.
            const auto pieces = static_cast<std::size_t>(std::max(1.0, std::ceil(span / kStep)));
            for (std::size_t k = 1; k <= pieces; ++k) {
                const double t = static_cast<double>(k) / static_cast<double>(pieces);
                add(g[i - 1].lat + t * dLat, g[i - 1].lon + t * dLon);
            }
        }
        const auto end = static_cast<std::uint32_t>(m_points.size() - 1); // last point
        for (std::uint32_t first = start; first < end; first += kRunLength) {
            Run run;
            run.line = static_cast<std::uint32_t>(l);
            run.first = first;
            run.segments = std::min(kRunLength, end - first);
            run.box = {m_points[first], m_points[first]};
            for (std::uint32_t i = first + 1; i <= first + run.segments; ++i)
                run.box = merged(run.box, {m_points[i], m_points[i]});
            m_runs.push_back(run);
        }
    }
    buildBoxes();
}

void IsoplethMap::buildBoxes()
{
    std::vector<Box> below;
    for (const Run& run : m_runs)
        below.push_back(run.box);
    while (below.size() > kFanOut) {
        std::vector<Box> level;
        for (std::size_t i = 0; i < below.size(); i += kFanOut) {
            Box box = below[i];
            for (std::size_t k = i + 1; k < std::min(below.size(), i + kFanOut); ++k)
                box = merged(box, below[k]);
            level.push_back(box);
        }
        m_levels.push_back(level);
        below = std::move(level);
    }
}

template <typename Skip, typename Scan>
void IsoplethMap::searchRuns(const Vec3& p, const double& limit2, Skip skip, Scan scan) const
{
    // Boxes waiting, nearest first; level 0 is a run, level k a box of m_levels[k - 1].
    struct Entry
    {
        double distance2;
        std::size_t level;
        std::size_t index;
    };
    const auto farther = [](const Entry& a, const Entry& b) { return a.distance2 > b.distance2; };
    std::vector<Entry> waiting;
    const auto add = [&](std::size_t level, std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            const Box& box = level == 0 ? m_runs[i].box : m_levels[level - 1][i];
            if (skip(box))
                continue;
            waiting.push_back({boxDistance2(box, p), level, i});
            std::push_heap(waiting.begin(), waiting.end(), farther);
        }
    };
    const std::size_t top = m_levels.size();
    add(top, 0, top == 0 ? m_runs.size() : m_levels.back().size());
    while (!waiting.empty() && waiting.front().distance2 < limit2) {
        std::pop_heap(waiting.begin(), waiting.end(), farther);
        const Entry e = waiting.back();
        waiting.pop_back();
        if (e.level == 0) {
            scan(m_runs[e.index]);
            continue;
        }
        const std::size_t count = e.level == 1 ? m_runs.size() : m_levels[e.level - 2].size();
        add(e.level - 1, e.index * kFanOut, std::min(count, (e.index + 1) * kFanOut));
    }
}

IsoplethMap::Nearest IsoplethMap::nearest(const Vec3& p) const
{
    Nearest best;
    best.distance2 = std::numeric_limits<double>::infinity();
    searchRuns(
        p, best.distance2, [](const Box&) { return false; },
        [&](const Run& run) {
            for (std::uint32_t i = run.first; i < run.first + run.segments; ++i) {
                const Vec3 x = nearestOnSegment(m_points[i], m_points[i + 1], p, 0, 1);
                const double d2 = dot(x - p, x - p);
                if (d2 < best.distance2)
                    best = {d2, run.line, x};
            }
        });
    return best;
}

IsoplethMap::Nearest IsoplethMap::nearestBeyond(const Vec3& p, const Vec3& away) const
{
    Nearest best;
    best.distance2 = std::numeric_limits<double>::infinity();
    searchRuns(
        p, best.distance2, [&](const Box& box) { return leastAlong(box, p, away) >= 0; },
        [&](const Run& run) {
            for (std::uint32_t i = run.first; i < run.first + run.segments; ++i) {
                const Vec3& a = m_points[i];
                const Vec3& b = m_points[i + 1];
                const double fa = dot(a - p, away);
                const double fb = dot(b - p, away);
                if (fa >= 0 && fb >= 0)
                    continue;
                // Only the part of the segment on the far side counts.
                double low = 0, high = 1;
                if (fa >= 0)
                    low = fa / (fa - fb);
                else if (fb >= 0)
                    high = fa / (fa - fb);
                const Vec3 x = nearestOnSegment(a, b, p, low, high);
                const double d2 = dot(x - p, x - p);
                if (d2 < best.distance2)
                    best = {d2, run.line, x};
            }
        });
    if (!std::isfinite(best.distance2))
        best.distance2 = -1;
    return best;
}

double IsoplethMap::speedAt(double lat, double lon) const
{
    const Vec3 p = onEllipsoid(lat, lon);
    const Nearest q0 = nearest(p);
    const double v0 = m_lines[q0.line].speed;
    const double d0 = arc(q0.distance2);
    if (d0 <= kOnLine)
        return v0;

    // The direction to Q0 along the ground: without its part along the vertical at P.
    const double phi = lat * kDegToRad, lambda = lon * kDegToRad;
    const Vec3 up{std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda),
                  std::sin(phi)};
    Vec3 u = q0.point - p;
    u = u - dot(u, up) * up;
    const double length = std::sqrt(dot(u, u));
    if (!(length > 0))
        return v0;
    u = (1 / length) * u;

    const Nearest q1 = nearestBeyond(p, u);
    if (q1.distance2 < 0)
        return v0;
    const double v1 = m_lines[q1.line].speed;
    const double d1 = arc(q1.distance2);
    return v0 + (v1 - v0) * d0 / (d0 + d1);
}
