#include "core/Geometry.h"

#include "core/AnalysisInputs.h"
#include "core/CheckedInput.h"
#include "core/FieldValue.h"
#include "core/NumberFormat.h"
#include "core/Numeric.h"
#include "core/TerrainFactor.h"
#include "core/TopoFactor.h"
#include "core/ViewRequests.h"
#include "core/WindAnalysis.h"

#include <algorithm>
#include <cmath>

namespace {
// Writes a derived value into its edit, with the user's decimal separator, as every number
// the program writes for the user to read. The edit is disabled or read-only, so its own
// change handler does not run.
void writeDerived(WindAnalysis& a, Field field, double value)
{
    a.text(field) = formatDisplay(value, 2);
}

bool isShed(BuildingKind kind)
{
    return kind != BuildingKind::MultiStorey;
}

// The roof input typed for a shed: θ for a gable or mono-pitch roof given by its angle,
// h1 otherwise (the arch always).
Field roofField(const WindAnalysis& a)
{
    if (a.Kind != BuildingKind::Arch && a.RoofRadio == RoofInput::Theta)
        return Field::DimTeta;
    return Field::DimH1;
}

// The top height goes to the S2 height and from there to the S1 height, whose change
// recomputes S1 as a typed one would.
void writeTopHeight(WindAnalysis& a, double z)
{
    a.S2ZText = formatDisplay(z, 2);
    if (a.S1ZText != a.S2ZText) {
        a.S1ZText = a.S2ZText;
        slopeTextsChanged(a);
    }
}
} // namespace

bool shedPagesVisible(const WindAnalysis& a)
{
    return a.Kind != BuildingKind::MultiStorey;
}

void applyBuildingKind(WindAnalysis& a)
{
    animateViewTo(a, viewForKind(a.Kind));
    updateDimensionControls(a);
    deriveDimensions(a);
}

void updateDimensionControls(WindAnalysis& a)
{
    const bool multi = a.Kind == BuildingKind::MultiStorey;
    a.GridEnabled = !multi;
    a.setFieldEnabled(Field::DimA1, !multi);
    a.setFieldEnabled(Field::DimA2, !multi);
    a.setFieldEnabled(Field::DimB1, !multi);
    a.RoofRadiosEnabled = true;
    switch (a.Kind) {
    case BuildingKind::Arch:
        a.RoofRadio = RoofInput::H1;
        applyRoofInput(a);
        break;
    case BuildingKind::MultiStorey:
        a.RoofRadio = RoofInput::None;
        a.RoofRadiosEnabled = false;
        break;
    case BuildingKind::Gable:
    case BuildingKind::MonoPitch:
        // A new kind starts from the angle; coming back to the page keeps the rise the
        // user chose to type, which would otherwise be replaced by one worked out from
        // the rounded angle.
        if (!(a.ControlsKind == a.Kind && a.RoofRadio == RoofInput::H1))
            a.RoofRadio = RoofInput::Theta;
        applyRoofInput(a);
        break;
    }
    a.ControlsKind = a.Kind;
    a.setFieldEnabled(Field::DimTeta, a.RoofRadio == RoofInput::Theta);
    a.setFieldEnabled(Field::DimH1, a.RoofRadio == RoofInput::H1);
    a.setFieldEnabled(Field::DimP, !multi);
    a.setFieldEnabled(Field::DimPav, multi);
}

void applyRoofInput(WindAnalysis& a)
{
    if (a.Kind == BuildingKind::Gable || a.Kind == BuildingKind::MonoPitch) {
        a.setFieldEnabled(Field::DimTeta, a.RoofRadio == RoofInput::Theta);
        a.setFieldEnabled(Field::DimH1, a.RoofRadio == RoofInput::H1);
        return;
    }
    // The arch is always described by its rise.
    a.RoofRadio = RoofInput::H1;
    a.setFieldEnabled(Field::DimTeta, false);
}

void deriveDimensions(WindAnalysis& a)
{
    const double len_a = readOr(a, Field::DimA, 0);
    const double b = readOr(a, Field::DimB, 0);
    const double h = readOr(a, Field::DimH, 0);
    double h1 = readOr(a, Field::DimH1, 0);
    double theta = 0;
    if (a.Kind != BuildingKind::Arch)
        theta = readOr(a, Field::DimTeta, 0);

    if (a.Kind == BuildingKind::Gable || a.Kind == BuildingKind::MonoPitch) {
        // The gable rises over half the width, the mono-pitch roof over the whole width.
        const double run = a.Kind == BuildingKind::Gable ? b * 0.5 : b;
        if (a.RoofRadio == RoofInput::Theta) {
            h1 = std::tan(theta * kDegToRad) * run;
            writeDerived(a, Field::DimH1, h1);
        } else if (a.RoofRadio == RoofInput::H1) {
            const double ratio = a.Kind == BuildingKind::Gable ? 2 * h1 / b : h1 / b;
            theta = std::fabs(b) >= 0.001 ? std::atan(ratio) * kRadToDeg : 0.0;
            writeDerived(a, Field::DimTeta, theta);
        }
    }

    if (a.Kind == BuildingKind::MultiStorey) {
        a.DimB1.clear();
        a.DimA1.clear();
        a.DimA2.clear();
        writeTopHeight(a, h);
        return;
    }

    const double b1 = std::min(b * 0.5, 2 * h);
    const double a1 = std::min(2 * h, std::max(b / 3, len_a / 4));
    const double a2 = len_a * 0.5 - a1;
    writeDerived(a, Field::DimB1, b1);
    writeDerived(a, Field::DimA1, a1);
    writeDerived(a, Field::DimA2, a2);
    writeTopHeight(a, h + h1);
    // New dimensions put the building back into class A, for the user to choose again; the
    // same dimensions (a visit of the page, a project just opened) keep the chosen class.
    const std::string key = dimensionsKey(a);
    const bool changed = !a.DerivedFrom.empty() && a.DerivedFrom != key;
    a.DerivedFrom = key;
    if (changed && a.ClassOption != 1) {
        a.ClassOption = 1;
        storeBuildingClass(a);
    }
}

std::string dimensionsKey(const WindAnalysis& a)
{
    const char sep = '\x1f'; // no field can hold it
    return std::to_string(static_cast<int>(a.Kind)) + sep + a.DimA + sep + a.DimB + sep + a.DimH +
           sep + std::to_string(static_cast<int>(a.RoofRadio)) + sep + a.text(roofField(a));
}

void readDimensions(const WindAnalysis& a, FrameSpacing p)
{
    // "NAN" reads as 0 here, and the range check then asks for a value above zero.
    readFinite(a, Field::DimA);
    readFinite(a, Field::DimB);
    readFinite(a, Field::DimH);
    if (p == FrameSpacing::Required)
        readStrict(a, Field::DimP);
    if (a.Kind == BuildingKind::MultiStorey)
        readFinite(a, Field::DimPav);
    if (isShed(a.Kind))
        readChecked(a, roofField(a), Admits::AnyNumber);
}

void checkDimensionRanges(const WindAnalysis& a)
{
    const double lenA = readChecked(a, Field::DimA, Admits::Positive);
    const double b = readChecked(a, Field::DimB, Admits::Positive);
    const double h = readChecked(a, Field::DimH, Admits::Positive);
    if (lenA < b) {
        throw ConversionError("O campo " + fieldMessageName(Field::DimA) +
                                  " deve ser maior ou igual ao campo " +
                                  fieldMessageName(Field::DimB) +
                                  ": a é a maior dimensão horizontal da edificação e b a menor.",
                              Field::DimA, InputFault::OutOfRange);
    }
    if (a.Kind == BuildingKind::MultiStorey) {
        const double storey = readChecked(a, Field::DimPav, Admits::Positive);
        if (storey > h) {
            throw ConversionError("O campo " + fieldMessageName(Field::DimPav) +
                                      " não pode ser maior que o campo " +
                                      fieldMessageName(Field::DimH) + ".",
                                  Field::DimPav, InputFault::OutOfRange);
        }
    }
    if (!isShed(a.Kind))
        return;
    const Field roof = roofField(a);
    double h1 = 0;
    if (roof == Field::DimTeta) {
        const double theta = readChecked(a, roof, Admits::AngleBelow90);
        const double run = a.Kind == BuildingKind::Gable ? b * 0.5 : b;
        h1 = std::tan(theta * kDegToRad) * run;
    } else {
        h1 = readChecked(a, roof, Admits::NonNegative);
    }
    if (!std::isfinite(h1))
        throw tooLargeError(a.text(roof), roof);
    if (!std::isfinite(h + h1))
        throw tooLargeError(a.DimH, Field::DimH);
}
