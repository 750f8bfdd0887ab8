#pragma once

#include <QColor>
#include <QImage>

struct LoadCase;
struct LocalCpe;
struct StoreyForces;
enum class BuildingKind;

// Drawings of the loads: the edge strips beside the coefficient drawings, the net
// coefficients of one load case, and the storey forces of a multi-storey building. The plan
// lies as in the wall drawings: a vertical, C at the top, A on the left.

// The fill that tells a pressure (pushes in) from a suction (pulls out) at a glance, on the
// drawings, the pages' tables and the report's.
QColor pressureColour(double value);

constexpr int kWallStripsWidth = 273;
constexpr int kWallStripsHeight = 330;
constexpr int kRoofStripsWidth = 200;
constexpr int kRoofStripsHeight = 400;
constexpr int kLoadCaseWidth = 340;
constexpr int kLoadCaseHeight = 450;
constexpr int kStoreyProfileWidth = 400;
constexpr int kStoreyProfileHeight = 420;

// The walls' edge strips: hatched at each end of the long and short walls, with their value
// and length, on a plan of a × b.
QImage wallStripsDrawing(const LocalCpe& local, double a, double b);

// The roof's edge strips of a gable or mono-pitch roof, hatched on its plan, each with its
// name; their values and the width below. An arched roof gets a picture saying it has none.
QImage roofStripsDrawing(BuildingKind kind, const LocalCpe& local, double a, double b);

// One load case: the plan with the wind, each wall zone beside its wall and each roof zone
// on the roof, with its net coefficient Ce − Cpi, pressures and suctions told apart by
// colour; the edge strips' net values below.
QImage loadCaseDrawing(const LoadCase& loadCase);

// The storey forces: the building's elevation with an arrow per band, as long as its force,
// for the wind at 0° on the left and at 90° on the right, each with its value in kN.
QImage storeyProfileDrawing(const StoreyForces& forces);
