/*
 * Turns a text of control points into the coefficients of a smooth surface and evaluates that
 * surface at any longitude and latitude. Loading runs from load through loadFile and parse to the
 * constructor, which fills one linear system and hands it to solve. Evaluation then sums the same
 * kernel terms with the stored weights, so the constructor and at must agree on the longitude
 * scaling and on the order of the weights.
 */
#include "core/SpeedField.h"

#include "core/DataFolder.h"
#include "core/DataText.h"
#include "core/Numeric.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace {
// Longitudes are shortened as on the map, so the spline bends alike in both directions.
const double kLonFactor = std::cos(15.0 * kDegToRad);

// Takes the squared distance, which spares a square root: 0.5·r²·ln(r²) equals r²·ln r, so r2 = 4
// gives 2.77. At zero distance the logarithm is infinite and the product would be NaN, hence the
// limit 0 is returned outright.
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
        // The row exchange is needed even for good data: the kernel is 0 on the diagonal, so the
        // first division would otherwise be by zero.
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c]))
                pivot = r;
        if (std::abs(m[pivot][c]) < 1e-12)
            throw SpeedFieldError("os pontos de controle não definem um campo (pontos repetidos "
                                  "ou todos numa mesma linha)");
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
    // Back substitution from the last unknown up. The test decrements after comparing, so the
    // unsigned index runs from n - 1 to 0 without wrapping.
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            s -= m[i][k] * x[k];
        x[i] = s / m[i][i];
    }
    return x;
}
} // namespace

SpeedField SpeedField::parse(const std::string& text, const std::string& sourceName)
{
    std::vector<ControlPoint> points;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the file's own lines.
        ++lineNumber;
        line = trimDataText(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ';'))
            cells.push_back(trimDataText(cell));
        ControlPoint p;
        if (cells.size() < 3 || !parseDataNumber(cells[0], p.lon) || std::abs(p.lon) > 180 ||
            !parseDataNumber(cells[1], p.lat) || std::abs(p.lat) > 90 ||
            !parseDataNumber(cells[2], p.speed))
            throw SpeedFieldError(sourceName + ", linha " + std::to_string(lineNumber) +
                                  ": esperado longitude;latitude;V0;local");
        if (cells.size() > 3)
            p.place = cells[3];
        points.push_back(std::move(p));
    }
    // The constructor knows nothing of the source, so its message gets the name here. The line
    // errors above already carry it and are thrown outside this block.
    try {
        return SpeedField(std::move(points));
    } catch (const SpeedFieldError& e) {
        throw SpeedFieldError(sourceName + ": " + e.what());
    }
}

SpeedField SpeedField::loadFile(const std::string& path)
{
    const std::optional<std::string> text = readDataFile(path);
    if (!text)
        throw SpeedFieldError("Arquivo dos pontos do mapa de V0 não encontrado: " + path);
    return parse(*text, path);
}

SpeedField SpeedField::load(const DataFolder& data)
{
    return loadFile(data.imagePath(kFileName));
}

SpeedField::SpeedField(std::vector<ControlPoint> points) : m_points(std::move(points))
{
    const std::size_t n = m_points.size();
    if (n < 3)
        throw SpeedFieldError("são precisos ao menos três pontos de controle");
    for (const ControlPoint& p : m_points)
        m_x.push_back(p.lon * kLonFactor);
    // The three extra rows, with 0 on the right-hand side, make the weights sum to zero, alone and
    // multiplied by x and by y. That leaves the plane to the last three unknowns.
    std::vector<std::vector<double>> m(n + 3, std::vector<double>(n + 3, 0.0));
    std::vector<double> b(n + 3, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double yi = m_points[i].lat;
        for (std::size_t j = 0; j < n; ++j) {
            const double dx = m_x[i] - m_x[j], dy = yi - m_points[j].lat;
            m[i][j] = kernel(dx * dx + dy * dy);
        }
        m[i][n] = m[n][i] = 1;
        m[i][n + 1] = m[n + 1][i] = m_x[i];
        m[i][n + 2] = m[n + 2][i] = yi;
        b[i] = m_points[i].speed;
    }
    m_weights = solve(std::move(m), std::move(b));
}

// Longitude comes first here, while the map's own functions take latitude first.
double SpeedField::at(double lon, double lat) const
{
    const std::size_t n = m_points.size();
    const double px = lon * kLonFactor;
    double v = m_weights[n] + m_weights[n + 1] * px + m_weights[n + 2] * lat;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = px - m_x[i], dy = lat - m_points[i].lat;
        v += m_weights[i] * kernel(dx * dx + dy * dy);
    }
    return v;
}
