#pragma once

#include <QString>

#include <vector>

// The basic wind speed V0 over the country: a thin-plate spline through the control
// points of data/v0_pontos.txt. The map's colours, its isopleths and the mask all come
// from this one field, so what the user sees and what the program reads agree.
class SpeedField
{
public:
    struct ControlPoint
    {
        double lon = 0;
        double lat = 0;
        double speed = 0;
        QString place;
    };

    static SpeedField load(const QString& path);
    explicit SpeedField(std::vector<ControlPoint> points);

    // Unclamped; the readings are limited to 30..50 where the field is used.
    double at(double lon, double lat) const;
    const std::vector<ControlPoint>& points() const { return m_points; }

private:
    double x(double lon) const;
    std::vector<ControlPoint> m_points;
    std::vector<double> m_weights; // one per point, then the affine part a0 + a1 x + a2 y
};
