#pragma once

#include <QImage>

struct WallCpe;

// The wall coefficient drawings: a plan of the shed with the wind, a box outside each
// wall zone, the action on the wall, the zone names and the coefficients. Fixed templates:
// only the printed numbers change.

constexpr int kWallDiagramWidth = 273;
constexpr int kWallDiagramHeight = 289;

// Wind at 0°, from the top of the picture; the long sides A and B are vertical.
void drawWallDiagram0(QImage& bitmap, double wall0A1B1, double wall0A2B2, double wall0A3B3,
                      double wall0C, double wall0D);

// Wind at 90°, from the left of the picture.
void drawWallDiagram90(QImage& bitmap, double wall90A, double wall90B, double wall90C1D1,
                       double wall90C2D2);

// The two drawings of the wall page for the record's coefficients.
QImage wallDiagram0(const WallCpe& cpe);
QImage wallDiagram90(const WallCpe& cpe);
