/*
 * Turns a sampled grid into polylines for one level, in two stages. Each cell with corners on both
 * sides of the level adds one or two segments between crossings on its edges, filed under edge ids
 * in a link table. The table is then walked from edge to edge to chain the segments, open lines
 * first and closed loops after. The grid is only read, and the order of the resulting lines is
 * unspecified because it follows a hash map.
 */
#include "Contours.h"

#include <array>
#include <unordered_map>

namespace {
// Every crossing lies on one cell edge; an edge is named by its lower-left sample and
// its direction, so the two cells sharing an edge produce the same point and the
// segments can be chained exactly.
struct Crossing
{
    long long edge;
    QPointF point;
};
} // namespace

std::vector<QPolygonF> contourLines(const Grid& grid, double level)
{
    const int w = grid.width;
    const int h = grid.height;
    // Ids are never negative, which leaves -1 free to mean "no edge" in the walk. With w = 10,
    // sample (3, 2) owns 46 for its horizontal edge and 47 for its vertical one.
    auto edgeId = [w](int i, int j, bool vertical) {
        return (static_cast<long long>(j) * w + i) * 2 + (vertical ? 1 : 0);
    };
    auto cross = [&](int i0, int j0, int i1, int j1) {
        const double a = grid.at(i0, j0) - level, b = grid.at(i1, j1) - level;
        // Values 39 and 41 at level 40 give a = -1, b = 1 and t = 0.5. The result has meaning only
        // if the ends lie on different sides of the level; the switch below uses no other
        // crossings.
        const double t = a / (a - b);
        const QPointF p(i0 + 0.5 + t * (i1 - i0), j0 + 0.5 + t * (j1 - j0));
        const bool vertical = i0 == i1;
        return Crossing{edgeId(std::min(i0, i1), std::min(j0, j1), vertical), p};
    };

    // An edge belongs to at most two cells and gets one link from each, so two links mean the line
    // goes on and one means it ends at the grid's border.
    std::unordered_map<long long, std::vector<long long>> links;
    std::unordered_map<long long, QPointF> points;
    auto addSegment = [&](const Crossing& a, const Crossing& b) {
        links[a.edge].push_back(b.edge);
        links[b.edge].push_back(a.edge);
        points[a.edge] = a.point;
        points[b.edge] = b.point;
    };

    for (int j = 0; j + 1 < h; ++j) {
        for (int i = 0; i + 1 < w; ++i) {
            const double v00 = grid.at(i, j), v10 = grid.at(i + 1, j);
            const double v01 = grid.at(i, j + 1), v11 = grid.at(i + 1, j + 1);
            // Bits run clockwise from the top left corner: 1, 2, 4, 8. Complementary codes such as
            // 1 and 14 cut off the same corner and share a segment.
            const int code = (v00 >= level ? 1 : 0) | (v10 >= level ? 2 : 0) |
                             (v11 >= level ? 4 : 0) | (v01 >= level ? 8 : 0);
            if (code == 0 || code == 15)
                continue;
            const Crossing top = cross(i, j, i + 1, j);
            const Crossing right = cross(i + 1, j, i + 1, j + 1);
            const Crossing bottom = cross(i, j + 1, i + 1, j + 1);
            const Crossing left = cross(i, j, i, j + 1);
            // Decides the two saddle codes, where diagonal corners are high: a high mean joins
            // them through the centre, so the lines cut off the low corners instead.
            const bool centreHigh = (v00 + v10 + v01 + v11) / 4 >= level;
            switch (code) {
            case 1:
            case 14:
                addSegment(left, top);
                break;
            case 2:
            case 13:
                addSegment(top, right);
                break;
            case 4:
            case 11:
                addSegment(right, bottom);
                break;
            case 8:
            case 7:
                addSegment(bottom, left);
                break;
            case 3:
            case 12:
                addSegment(left, right);
                break;
            case 6:
            case 9:
                addSegment(top, bottom);
                break;
            case 5:
                if (centreHigh) {
                    addSegment(left, bottom);
                    addSegment(top, right);
                } else {
                    addSegment(left, top);
                    addSegment(right, bottom);
                }
                break;
            case 10:
                if (centreHigh) {
                    addSegment(left, top);
                    addSegment(right, bottom);
                } else {
                    addSegment(left, bottom);
                    addSegment(top, right);
                }
                break;
            }
        }
    }

    std::vector<QPolygonF> lines;
    std::unordered_map<long long, bool> used;
    auto walk = [&](long long start) {
        QPolygonF line;
        long long previous = -1, current = start;
        while (true) {
            line << points[current];
            used[current] = true;
            long long next = -1;
            for (long long n : links[current])
                if (n != previous && !used[n]) {
                    next = n;
                    break;
                }
            if (next < 0) {
                // Close a loop back onto its start.
                for (long long n : links[current])
                    if (n == start && n != previous && line.size() > 2)
                        line << points[start];
                break;
            }
            previous = current;
            current = next;
        }
        lines.push_back(line);
    };
    // Open lines start at an end (an edge with one link), loops anywhere.
    for (const auto& [edge, neighbours] : links)
        if (neighbours.size() == 1 && !used[edge])
            walk(edge);
    // Must follow the open lines: a walk begun in the middle of one would split it.
    for (const auto& [edge, neighbours] : links)
        if (!used[edge])
            walk(edge);
    return lines;
}
