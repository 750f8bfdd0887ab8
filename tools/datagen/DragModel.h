#pragma once

#include "core/DragCoefficient.h"

#include <QString>

// The smooth, monotone model of Ca against l1/l2 and h/l1 from which each drag chart and
// its value map are drawn (data/ca_modelo.ini says how its parameters were chosen).
struct DragModel
{
    double heightRatioMax = 40; // the top of the chart's h/l1 axis
    double ca00 = 0, ca10 = 0, ca01 = 0,
           ca11 = 0; // corners: (0.2, 0.5), (4, 0.5), (0.2, top), (4, top)
    double exponentU = 1, exponentV = 1;

    // Ca at a point of the chart; ratios outside the chart are read at its nearer end.
    double at(double widthRatio, double heightRatio) const;

    // Reads the section "baixa" (low) or "alta" (high) of the model file; throws
    // std::runtime_error naming the file and line on a fault.
    static DragModel load(const QString& path, Turbulence t);
};
