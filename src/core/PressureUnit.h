#pragma once

class WindAnalysis;

// The unit, per m², in which the project shows pressures ("kgf", "tf", "kN"; anything else N).
enum class PressureUnit
{
    Kgf,
    Tf,
    KN,
    N,
};

PressureUnit pressureUnit(const WindAnalysis& a);

// q in the project's unit.
double qInUnit(const WindAnalysis& a);

// "kgf/m²", "tf/m²", "kN/m²", "N/m²".
const char* pressureUnitText(PressureUnit unit);

// Decimals the pages show a pressure with in that unit (as q: 0, 3, 2, 2).
int pressureDecimals(PressureUnit unit);
