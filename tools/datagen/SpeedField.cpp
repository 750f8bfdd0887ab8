/*
 * Fits a smooth surface through scattered speed readings and evaluates it at any position. Loading
 * parses the text lines into control points and hands them to the constructor, which solves one
 * dense linear system for the weights. Evaluation then only sums kernel terms and a plane, so it
 * must scale longitude exactly as the fit did; both go through x() for that.
 */
#include "SpeedField.h"

#include "DataLines.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace {
// Longitudes are shortened as on the map, so the spline bends alike in both directions.
const double kLonFactor = std::cos(15.0 * 3.14159265358979323846 / 180.0);

// Takes the squared distance, which saves a square root: for r2 = 4 it gives 0.5 * 4 * ln 4 = 4 *
// ln 2, about 2.77. Zero needs its own case because 0 * log(0) is NaN.
double kernel(double r2)
{
    return r2 > 0 ? 0.5 * r2 * std::log(r2) : 0.0; // r² log r
}

// Gaussian elimination with partial pivoting; the system is small (a few dozen points).
std::vector<double> solve(std::vector<std::vector<double>> m, std::vector<double> b)
{
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c]))
                pivot = r;
        // Repeated positions, points all on one line or fewer than three points end here, since
        // they leave the matrix singular.
        if (std::abs(m[pivot][c]) < 1e-12)
            throw std::runtime_error("speed field: control points are degenerate");
        // The spline matrix has zeros all along its diagonal, so elimination without row swaps
        // would divide by zero at once.
        std::swap(m[c], m[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = m[r][c] / m[c][c];
            for (std::size_t k = c; k < n; ++k)
                m[r][k] -= f * m[c][k];
            b[r] -= f * b[c];
        }
    }
    std::vector<double> x(n);
    // The index is unsigned, so it is tested before the decrement: n = 3 visits 2, 1, 0.
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            s -= m[i][k] * x[k];
        x[i] = s / m[i][i];
    }
    return x;
}
} // namespace

SpeedField SpeedField::load(const QString& path)
{
    std::vector<ControlPoint> points;
    readDataLines(path, [&](const QString& line) -> const char* {
        const QStringList cells = line.split(';');
        bool ok[3] = {false, false, false};
        ControlPoint p;
        if (cells.size() >= 3) {
            p.lon = cells[0].toDouble(&ok[0]);
            p.lat = cells[1].toDouble(&ok[1]);
            p.speed = cells[2].toDouble(&ok[2]);
            // The place is optional: value() yields an empty string when the fourth cell is
            // absent.
            p.place = cells.value(3);
        }
        if (!ok[0] || !ok[1] || !ok[2])
            return "expected lon;lat;speed;place";
        points.push_back(p);
        return nullptr;
    });
    return SpeedField(std::move(points));
}

SpeedField::SpeedField(std::vector<ControlPoint> points) : m_points(std::move(points))
{
    const std::size_t n = m_points.size();
    std::vector<std::vector<double>> m(n + 3, std::vector<double>(n + 3, 0.0));
    std::vector<double> b(n + 3, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = x(m_points[i].lon), yi = m_points[i].lat;
        for (std::size_t j = 0; j < n; ++j) {
            const double dx = xi - x(m_points[j].lon), dy = yi - m_points[j].lat;
            m[i][j] = kernel(dx * dx + dy * dy);
        }
        // The last three rows keep a zero right-hand side, forcing the kernel weights to sum to
        // zero, also when multiplied by x or y.
        m[i][n] = m[n][i] = 1;
        m[i][n + 1] = m[n + 1][i] = xi;
        m[i][n + 2] = m[n + 2][i] = yi;
        b[i] = m_points[i].speed;
    }
    m_weights = solve(std::move(m), std::move(b));
}

double SpeedField::x(double lon) const
{
    return lon * kLonFactor;
}

double SpeedField::at(double lon, double lat) const
{
    const std::size_t n = m_points.size();
    const double px = x(lon);
    double v = m_weights[n] + m_weights[n + 1] * px + m_weights[n + 2] * lat;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = px - x(m_points[i].lon), dy = lat - m_points[i].lat;
        v += m_weights[i] * kernel(dx * dx + dy * dy);
    }
    return v;
}
