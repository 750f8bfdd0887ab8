#include "core/ResultsRefresh.h"

#include "core/CheckedInput.h"
#include "core/DragCoefficient.h"
#include "core/DynamicPressure.h"
#include "core/FieldValue.h"
#include "core/Geometry.h"
#include "core/InternalPressure.h"
#include "core/RoofCoefficients.h"
#include "core/TerrainFactor.h"
#include "core/TopoFactor.h"
#include "core/WallCoefficients.h"
#include "core/WindAnalysis.h"

#include <cmath>

namespace {
const char* const kS1Missing = "Faltam dados para calcular o fator estatístico S1";
const char* const kHeightMissing = "A altura sobre o terreno precisa ser declarada";

InputRefusal refusalOf(const ConversionError& e)
{
    // A text that is no number is an error; a number the quantity cannot take, a warning.
    const MessageIcon icon =
        e.fault() == InputFault::OutOfRange ? MessageIcon::Warning : MessageIcon::Error;
    return {e.field(), e.what(), icon};
}

// The S2 height as "Próximo" on the S2 page checks it: given, a number, not negative.
bool s2HeightIsGiven(const WindAnalysis& a)
{
    try {
        return readChecked(a, Field::S2Z, Admits::NonNegative) >= 0;
    } catch (const ConversionError&) {
        return false;
    }
}
} // namespace

double readV0(const WindAnalysis& a)
{
    // The memo shows V0 as typed: it must be the number Vk is worked out from.
    return readChecked(a, Field::V0, Admits::Speed);
}

std::optional<InputRefusal> checkDimensionInputs(const WindAnalysis& a)
{
    try {
        readDimensions(a, FrameSpacing::NotRequired);
        checkDimensionRanges(a);
    } catch (const ConversionError& e) {
        return refusalOf(e);
    }
    return std::nullopt;
}

std::optional<InputRefusal> refreshPressure(WindAnalysis& a)
{
    double v0 = 0;
    try {
        v0 = readV0(a);
    } catch (const ConversionError& e) {
        return refusalOf(e);
    }
    if (s1IsMissing(a))
        return InputRefusal{Field::S1Z, kS1Missing, MessageIcon::None};
    if (a.topoCaseIs(TopoCaseChoice::SlopesAndHills)) {
        try {
            readSlopeData(a);
        } catch (const ConversionError& e) {
            return refusalOf(e);
        }
    }
    if (!s2HeightIsGiven(a))
        return InputRefusal{Field::S2Z, kHeightMissing, MessageIcon::None};

    // Every input is sound: the factors follow the pages' options and texts.
    applyTopoCase(a);
    storeRoughness(a);
    storeBuildingClass(a);
    computeS2(a);
    storeStatGroup(a);

    // Vk and q go beyond a double only for an absurd V0; they are then left as they were.
    const double vk = v0 * a.S1 * a.S2 * a.S3;
    if (!std::isfinite(vk * vk))
        return refusalOf(tooLargeError(a.V0Text, Field::V0));
    a.V0 = v0;
    computePressure(a);
    writeMemo(a);
    return std::nullopt;
}

void refreshCoefficients(WindAnalysis& a, const DragChartAccess& charts)
{
    if (!shedPagesVisible(a)) {
        if (charts.files && charts.warnings)
            updateDragCoefficients(a, *charts.files, nullptr, *charts.warnings);
        return;
    }
    computeWallCoefficients(a);
    computeRoofCoefficients(a);
    // The options' pairs from the new walls and roof; the opening balance is worked out
    // again when its option is the chosen one, the user's pair read from its texts.
    computeCpiOptions(a);
    applyCpiChoice(a);
}

std::optional<InputRefusal> refreshResults(WindAnalysis& a, const DragChartAccess& charts)
{
    if (auto refusal = checkDimensionInputs(a))
        return refusal;
    if (auto refusal = refreshPressure(a))
        return refusal;
    refreshCoefficients(a, charts);
    return std::nullopt;
}

std::optional<InputRefusal> checkCpiInForce(const WindAnalysis& a)
{
    if (!shedPagesVisible(a))
        return std::nullopt;
    if (a.cpiChoiceIs(CpiChoice::UserValues)) {
        try {
            readStrict(a, Field::Cpi1);
            readStrict(a, Field::Cpi2);
        } catch (const ConversionError& e) {
            return refusalOf(e);
        }
    }
    if (a.cpiChoiceIs(CpiChoice::FromOpenings) && !a.CpiFromOpeningsComputed)
        return InputRefusal{Field::Cpi1, kNoOpeningAreas, MessageIcon::Warning};
    return std::nullopt;
}
