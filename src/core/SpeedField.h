#pragma once

#include <stdexcept>
#include <string>
#include <vector>

class DataFolder;

// A control point file that cannot be used; the message names the file and the line.
class SpeedFieldError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The program's own approximation of the V0 field: a thin-plate spline through the control
// points of v0_pontos.txt. The map picture, its isopleths and the speed mask are drawn from
// this one field, so the value read here agrees with the map around the place and is
// exactly a control point's value at that point.
class SpeedField
{
public:
    static constexpr const char* kFileName = "v0_pontos.txt";

    struct ControlPoint
    {
        double lon = 0;
        double lat = 0;
        double speed = 0;
        std::string place;
    };

    // Lines "longitude;latitude;V0;place" with a decimal point; '#' starts a comment line.
    // Throws SpeedFieldError naming sourceName and the line.
    static SpeedField parse(const std::string& text, const std::string& sourceName);
    static SpeedField loadFile(const std::string& path);
    static SpeedField load(const DataFolder& data); // Imagens/v0_pontos.txt

    // Throws SpeedFieldError when the points cannot carry a spline (fewer than three, or
    // all on one line, or two at one place).
    explicit SpeedField(std::vector<ControlPoint> points);

    // Unclamped; the map reads it within 30..50.
    double at(double lon, double lat) const;
    const std::vector<ControlPoint>& points() const { return m_points; }

private:
    std::vector<ControlPoint> m_points;
    std::vector<double> m_x;       // the points' longitudes as the spline measures them
    std::vector<double> m_weights; // one per point, then the affine part a0 + a1 x + a2 y
};
