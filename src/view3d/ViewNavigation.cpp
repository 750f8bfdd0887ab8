/*
 * Turns drag distances and wheel deltas into new view values, held within the limits in
 * ViewState.h where there are any.
 */
#include "view3d/ViewState.h"

#include <algorithm>

namespace view_nav {

double draggedTilt(double savedTilt, int dy, int panelHeight)
{
    // An empty panel takes no drag (no division by zero).
    const double t = panelHeight > 0 ? savedTilt + dy * 360.0 / panelHeight : savedTilt;
    return std::clamp(t, kMinTilt, kMaxTilt);
}

double draggedTurn(double savedTurn, int dx, int panelWidth)
{
    double t = panelWidth > 0 ? savedTurn + dx * 360.0 / panelWidth : savedTurn;
    while (t > 360)
        t -= 360;
    while (t < 0)
        t += 360;
    return t;
}

double draggedLift(double savedLift, int dyUp)
{
    return savedLift + dyUp * 0.1;
}

double wheelDistance(double distance, int delta)
{
    // Distances are negative, so shrinking them zooms in and min() stops at the near limit: -15
    // becomes -14.55, while -6.1 would give -5.917 and is held at -6.
    if (delta > 0)
        return std::min(distance * kZoomStep, kNearest);
    return std::max(distance / kZoomStep, kFarthest);
}

double aspectRatio(int width, int height)
{
    return height == 0 ? double(width) : double(width) / height;
}

} // namespace view_nav
