/*
 * Picks the view of the 3D figure that goes with a field, a building kind or a grid row. The
 * lookups only return a view; it reaches the record when it is passed to animateViewTo.
 * Initialisers follow the order tilt, turn, distance, opacity, lift, highlight.
 */
#include "core/ViewRequests.h"

void animateViewTo(WindAnalysis& a, const ViewRequest& view)
{
    a.RequestedView = view;
    // Counts a repeat of the same view too, which comparing RequestedView alone would not reveal.
    ++a.ViewRequestCount;
}

std::optional<ViewRequest> viewForField(BuildingKind kind, Field field)
{
    const bool multi = kind == BuildingKind::MultiStorey;
    switch (field) {
    case Field::DimA:
        return multi ? ViewRequest{70, 0, -23, 1, -0.2, 0} : ViewRequest{90, 0, -20, 1, 0, 0};
    case Field::DimB:
        return multi ? ViewRequest{60, 90, -23, 1, -1.9, 4} : ViewRequest{90, 90, -20, 1, 0, 4};
    case Field::DimH:
        return multi ? ViewRequest{30, 90, -20.3, 1, -2.8, 12} : ViewRequest{30, 90, -15, 1, 0, 12};
    case Field::DimH1:
        return ViewRequest{40, 90, -10, 1, 0, 13};
    case Field::DimTeta:
        return ViewRequest{32, 90, -7.5, 1, 0, 21};
    case Field::DimP:
        // The building fades out so that the portal frames show.
        return ViewRequest{40, 0, -10, 0, 0, 20};
    default:
        return std::nullopt;
    }
}

ViewRequest viewForKind(BuildingKind kind)
{
    if (kind == BuildingKind::MultiStorey)
        return {30, 40, -23, 1, -2.4, 22};
    return {30, 45, -15, 1, 0, 22};
}

std::optional<ViewRequest> viewForGridRow(BuildingKind kind, int row)
{
    if (row >= 1 && row <= 3)
        return ViewRequest{20, 0, -10, 1, 0, row};
    // From here the highlight skips 4, which DimB uses: row 4 gives 5.
    if (row >= 4 && row <= 6)
        return ViewRequest{20, 180, -10, 1, 0, row + 1};
    if (row == 7 || row == 8)
        return ViewRequest{20, 90, -10, 1, 0, row + 1};
    if (row == 9 || row == 10)
        return ViewRequest{20, -90, -10, 1, 0, row + 1};
    // The offset grows to 3 because 12 and 13 are the highlights of DimH and DimH1: row 11 gives
    // 14, row 16 gives 19.
    if (row == 11 || row == 12 || row == 15) {
        if (kind == BuildingKind::MonoPitch)
            return ViewRequest{73, 180, -10, 1, -0.9, row + 3};
        return ViewRequest{64, 0, -10, 1, 0, row + 3};
    }
    if (row == 13 || row == 14 || row == 16)
        return ViewRequest{64, 180, -10, 1, 0, row + 3};
    return std::nullopt;
}
