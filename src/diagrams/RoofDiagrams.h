#pragma once

#include "core/WindAnalysis.h"

#include <QImage>

#include <vector>

struct RoofCpe;

// The roof coefficient drawings: the roof plan with its zone limits, the wind, the zone
// names and the coefficients. One fixed template per roof kind and wind direction; only
// the printed numbers change.

constexpr int kRoofDiagramWidth = 201;
constexpr int kRoofDiagramHeight = 257;

// mode is the wind direction in degrees: 0, 90, or -90 (mono-pitch roofs only). The six
// values fill the value places of the kind's layout in order; a layout with fewer places
// ignores the rest. Any other kind and mode gives the bare roof plan.
void drawRoofDiagram(QImage& bitmap, BuildingKind kind, int mode, double value1, double value2,
                     double value3, double value4, double value5, double value6);

// One drawing of the roof page.
struct RoofDiagram
{
    int mode = 0;
    QImage image;
};

// The drawings of the roof page for a shed with the record's coefficients: wind at 0° and
// 90°, and at -90° for the mono-pitch roof. None for a multi-storey building.
std::vector<RoofDiagram> roofDiagrams(BuildingKind kind, const RoofCpe& cpe);
