/*
 * Turns the project's force unit text into one of four units, and from that picks the stored q,
 * its label and its decimals. qInUnit reads the text again on each call, while the label and the
 * decimals take the unit as an argument, so the same pressureUnit result has to serve both.
 */
#include "core/PressureUnit.h"

#include "core/AsciiText.h"
#include "core/WindAnalysis.h"

PressureUnit pressureUnit(const WindAnalysis& a)
{
    const std::string unit = upperAscii(a.ForceUnitText);
    if (unit == "KGF")
        return PressureUnit::Kgf;
    if (unit == "TF")
        return PressureUnit::Tf;
    if (unit == "KN")
        return PressureUnit::KN;
    return PressureUnit::N;
}

double qInUnit(const WindAnalysis& a)
{
    switch (pressureUnit(a)) {
    case PressureUnit::Kgf:
        return a.QKgf;
    case PressureUnit::Tf:
        return a.QTf;
    case PressureUnit::KN:
        return a.QKN;
    case PressureUnit::N:
        break;
    }
    // N has no q member here, so it is derived: 0.5 kN/m² gives 500 N/m².
    return a.QKN * 1000;
}

const char* pressureUnitText(PressureUnit unit)
{
    switch (unit) {
    case PressureUnit::Kgf:
        return "kgf/m²";
    case PressureUnit::Tf:
        return "tf/m²";
    case PressureUnit::KN:
        return "kN/m²";
    case PressureUnit::N:
        break;
    }
    return "N/m²";
}

int pressureDecimals(PressureUnit unit)
{
    switch (unit) {
    case PressureUnit::Kgf:
        return 0;
    case PressureUnit::Tf:
        return 3;
    case PressureUnit::KN:
    case PressureUnit::N:
        break;
    }
    return 2;
}
