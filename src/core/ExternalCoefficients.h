#pragma once

#include <array>

// External pressure coefficients of the walls of a shed (negative = suction).
struct WallCpe
{
    // Wind at 0°: C windward, D leeward, A and B parallel to the wind in three zones.
    double Wall0A1B1 = 0;
    double Wall0A2B2 = 0;
    double Wall0A3B3 = 0;
    double Wall0C = 0;
    double Wall0D = 0;
    // Wind at 90°: A windward, B leeward, C and D parallel to the wind in two zones.
    double Wall90A = 0;
    double Wall90B = 0;
    double Wall90C1D1 = 0;
    double Wall90C2D2 = 0;

    // The building lies outside the standard's table (h/b above 6 or a/b above 4): the
    // values are those of the table's last band or row.
    bool OutsideTable = false;
};

// External pressure coefficients of the roof. A member is written only by the
// computation of its roof kind; the others keep their last values.
struct RoofCpe
{
    double Roof0EG = 0;
    double Roof0FH = 0;
    double Roof0IJ = 0;
    double Roof90EF = 0;
    double Roof90GH = 0;
    double Roof90I = 0;
    double Roof90J = 0;

    // Mono-pitch roof: wind at 90°, at -90° and at 0° (first and second H/L zones, I/J).
    double Mono90H = 0;
    double Mono90L = 0;
    double MonoM90H = 0;
    double MonoM90L = 0;
    double Mono0H1L1 = 0;
    double Mono0H2L2 = 0;
    double Mono0IJ = 0;

    // Arched roof: wind at 90°, the six strips T2..T7 from the windward side; wind at 0°.
    std::array<double, 6> Arch90{};
    std::array<double, 4> Arch0{};

    // The building lies outside the standard's table for its roof (gable h/b above the
    // last block, arch h/b of 1000 or more): the values are those of the last block or row.
    bool OutsideTable = false;
};
