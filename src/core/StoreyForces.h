#pragma once

#include <vector>

class WindAnalysis;

// The wind force on each storey of a multi-storey building, band by band from the ground.

struct StoreyBand
{
    double zBottom = 0;
    double zTop = 0; // the height S1, S2 and q are taken at
    double s1 = 1;
    double s2 = 1;
    double vk = 0;    // m/s
    double qKN = 0;   // kN/m²
    double f0kN = 0;  // Ca0·q·b·(band height)
    double f90kN = 0; // Ca90·q·a·(band height)
};

struct StoreyForces
{
    double bandHeight = 0;
    std::vector<StoreyBand> bands;
    double v0kN = 0; // base shear, wind at 0°
    double v90kN = 0;
    double m0kNm = 0; // moment about the ground, each band's force at its mid-height
    double m90kNm = 0;
};

// Bands of height storey from the ground to h, the last one shorter when h is not a
// multiple of it. S2 at each band's top with the record's category and class, S1 there for
// slopes and hills (the page's d and θ; the other cases their constant), V0, S3, Ca0 and
// Ca90 from the record. No bands when a, b, h or the storey height is not above 0.
StoreyForces storeyForces(const WindAnalysis& a, double lenA, double b, double h, double storey);

// The same with the dimensions and the storey height read from the record.
StoreyForces storeyForces(const WindAnalysis& a);

// The storey height of the record, 0 when it does not read as a number.
double storeyHeight(const WindAnalysis& a);
