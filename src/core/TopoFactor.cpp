/*
 * Derives S1 from the selected terrain case and, for slopes and hills, from three typed texts.
 * computeS1 has readSlopeData check the texts, turns a refusal into a status through refusedState,
 * and otherwise passes the numbers to slopeS1, which touches no record. S1, its status and the
 * computed flag are shared through the record. The storey forces reuse readSlopeData and slopeS1
 * with heights of their own.
 */
#include "core/TopoFactor.h"

#include "core/CheckedInput.h"
#include "core/FieldValue.h"
#include "core/Numeric.h"
#include "core/WindAnalysis.h"

#include <cmath>

namespace {
// Tangents of 3° and 14°, that is of θ - 3° where the formula's ranges meet, so S1 has no jump
// there.
constexpr double kTan3 = 0.0524077792830412;   // the value at 6°
constexpr double kTan14 = 0.24932800284318068; // the value at 17°
constexpr double kFrom45 = 0.31;
} // namespace

void applyTopoCase(WindAnalysis& a)
{
    switch (static_cast<TopoCaseChoice>(a.TopoCase)) {
    case TopoCaseChoice::Flat:
        a.S1 = 1.0;
        break;
    case TopoCaseChoice::SlopesAndHills:
        // Reset first because computeS1 leaves S1 alone when the data is missing or refused;
        // without this the previous case's value, such as 0.9, would remain.
        a.S1 = 1.0;
        computeS1(a);
        break;
    case TopoCaseChoice::DeepValley:
        a.S1 = 0.9;
        break;
    default:
        break; // no case selected: S1 stays as it was
    }
}

void slopeTextsChanged(WindAnalysis& a)
{
    if (a.topoCaseIs(TopoCaseChoice::SlopesAndHills))
        a.S1 = 1.0;
    computeS1(a);
}

SlopeData readSlopeData(const WindAnalysis& a)
{
    SlopeData data;
    data.z = readChecked(a.S1ZText, Field::S1Z, Admits::AnyNumber);
    if (data.z < 0)
        throw ConversionError(s1RefusalText(S1State::NegativeZ), Field::S1Z,
                              InputFault::OutOfRange);
    data.d = readChecked(a.S1DText, Field::S1D, Admits::AnyNumber);
    // d must be above zero because slopeS1 divides z by it.
    if (!(data.d > 0))
        throw ConversionError(s1RefusalText(S1State::NonPositiveD), Field::S1D,
                              InputFault::OutOfRange);
    data.theta = readChecked(a.S1ThetaText, Field::S1Theta, Admits::AnyNumber);
    if (data.theta < 0)
        throw ConversionError(s1RefusalText(S1State::NegativeTheta), Field::S1Theta,
                              InputFault::OutOfRange);
    return data;
}

namespace {
// The status box's account of slope data that readSlopeData refused.
S1State refusedState(const ConversionError& e)
{
    switch (e.fault()) {
    case InputFault::Missing:
        return S1State::MissingData;
    case InputFault::NotANumber:
        return e.field() == Field::S1Z   ? S1State::InvalidZ
               : e.field() == Field::S1D ? S1State::InvalidD
                                         : S1State::InvalidTheta;
    case InputFault::OutOfRange:
        break;
    }
    return e.field() == Field::S1Z   ? S1State::NegativeZ
           : e.field() == Field::S1D ? S1State::NonPositiveD
                                     : S1State::NegativeTheta;
}
} // namespace

void computeS1(WindAnalysis& a)
{
    // Cleared before any return, so the flag is 1 only after a full computation. The status is not
    // reset when another case is selected, so a reader of it has to check the case as well.
    a.S1Computed = 0;
    if (!a.topoCaseIs(TopoCaseChoice::SlopesAndHills))
        return;
    // A text of blanks counts as present; the read below finds it empty.
    if (a.S1ThetaText.empty() || a.S1ZText.empty() || a.S1DText.empty()) {
        a.S1Status = S1State::MissingData;
        return;
    }
    // Data that is not a number, or that the slope cannot have, leaves S1 as it was and
    // says why: a malformed θ must not pass for 0 (flat ground, S1 = 1).
    SlopeData data;
    try {
        data = readSlopeData(a);
    } catch (const ConversionError& e) {
        a.S1Status = refusedState(e);
        return;
    }
    a.S1 = slopeS1(data.z, data.d, data.theta);
    a.S1Status = S1State::Computed;
    a.S1Computed = 1;
}

double slopeS1(double z, double d, double theta)
{
    // Falls from 2.5 at the ground to 0 at z = 2.5·d, where the slope no longer raises S1.
    const double c = 2.5 - z / d;
    double s1;
    if (theta > 45) {
        s1 = 1 + c * kFrom45;
    } else if (theta > 17) {
        const double s17 = 1 + c * kTan14;
        const double s45 = 1 + c * kFrom45;
        // Linear over the 28° from 17° to 45°. With z = 10, d = 20 and θ = 31°, c is 2, the ends
        // are 1.499 and 1.62, and halfway S1 is 1.559.
        s1 = s17 + (s45 - s17) * (theta - 17) / 28;
    } else if (theta > 6) {
        s1 = 1 + c * std::tan((theta - 3) * kDegToRad);
    } else if (theta > 3) {
        s1 = interpolate(3, 1.0, 6, 1 + c * kTan3, theta);
    } else {
        s1 = 1.0;
    }
    // Never below 1 (z above 2.5·d).
    if (!(s1 >= 1.0))
        s1 = 1.0;
    return s1;
}

// Height decides first: above 130 is case 1, below 300 case 3. In the band between, bounds
// included, x from 53 to 306 is case 2 and the margins beside it give case 1, as at (20, 200).
int s1CaseAtPoint(int x, int y)
{
    if (y < 130)
        return 1;
    if (y > 300)
        return 3;
    return (x >= 53 && x <= 306) ? 2 : 1;
}

// Malformed or out-of-range data does not count as missing, since computeS1 has recorded a status
// of its own for it.
bool s1IsMissing(const WindAnalysis& a)
{
    return a.topoCaseIs(TopoCaseChoice::SlopesAndHills) &&
           (a.S1Status == S1State::NotComputed || a.S1Status == S1State::MissingData);
}

bool slopeFieldsVisible(const WindAnalysis& a)
{
    return a.topoCaseIs(TopoCaseChoice::SlopesAndHills);
}
