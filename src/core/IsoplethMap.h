#pragma once

#include "core/MapProjection.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// An isopleth file that cannot be used; the message says why, in the user's words.
class IsoplethError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One traced isopleth: its speed and its points in WGS 84 degrees, open or closed (a ring
// repeats its first point at the end).
struct IsoplethLine
{
    double speed = 0; // m/s
    std::vector<GeoPoint> points;
    std::string label; // where the file has it, for messages: "Feição 3", "Placemark 2 (\"45\")"
};

// A line holds at most 1 MiB of coordinates: two 8-byte numbers a point.
inline constexpr std::size_t kMaxIsoplethPoints = (1u << 20) / 16;

// Throws IsoplethError naming the line when it cannot be used: a speed that is not a
// number in (0, 100] m/s, fewer than two points, more than kMaxIsoplethPoints points, a
// latitude outside −90..90 or a longitude outside −180..180.
void checkIsoplethLine(const IsoplethLine& line);

// V0 read from traced isopleths as an engineer reads the figure: between the two lines
// that enclose the place, linear in the distance to each (see speedAt).
class IsoplethMap
{
public:
    // Checks every line; throws IsoplethError when there is none or one cannot be used.
    explicit IsoplethMap(std::vector<IsoplethLine> lines);

    // V0 in m/s at a place (degrees), not rounded.
    double speedAt(double lat, double lon) const;

    const std::vector<IsoplethLine>& lines() const { return m_lines; }

    // A point in metres from the Earth's centre.
    struct Vec3
    {
        double x = 0, y = 0, z = 0;
    };

private:
    struct Box
    {
        Vec3 low, high;
    };
    // A run of consecutive segments of one line with the box around them.
    struct Run
    {
        Box box;
        std::uint32_t line = 0;
        std::uint32_t first = 0; // index in m_points of the first segment's start
        std::uint32_t segments = 0;
    };
    struct Nearest
    {
        double distance2 = -1; // squared chord length; negative: nothing found
        std::uint32_t line = 0;
        Vec3 point;
    };

    static Vec3 onEllipsoid(double lat, double lon);
    void buildBoxes();
    // Visits the runs whose boxes lie nearer p than limit2 (which scan may lower), nearest
    // box first, passing over every box that skip rejects.
    template <typename Skip, typename Scan>
    void searchRuns(const Vec3& p, const double& limit2, Skip skip, Scan scan) const;
    Nearest nearest(const Vec3& p) const;
    // The nearest point X with (X − p)·away < 0.
    Nearest nearestBeyond(const Vec3& p, const Vec3& away) const;

    std::vector<IsoplethLine> m_lines;
    std::vector<Vec3> m_points; // every line's points on the ellipsoid (metres), line after line
    std::vector<Run> m_runs;
    // Boxes around boxes, so that a search skips far parts of the map whole: level 0 boxes
    // kFanOut runs, each next level kFanOut boxes of the one below; the last holds at most
    // kFanOut boxes.
    std::vector<std::vector<Box>> m_levels;
};
