#pragma once

#include <array>

// The figure's five view values, always in this order.
struct ViewState
{
    double tilt = 30;      // degrees about X
    double turn = 45;      // degrees about Y
    double distance = -15; // along Z, negative: in front of the eye
    double opacity = 1;    // of the building: 1 opaque, 0 invisible
    double lift = 0;       // extra vertical shift

    std::array<double, 5> values() const { return {tilt, turn, distance, opacity, lift}; }
    static ViewState fromValues(const std::array<double, 5>& v)
    {
        return {v[0], v[1], v[2], v[3], v[4]};
    }
    bool operator==(const ViewState& o) const { return values() == o.values(); }
    bool operator!=(const ViewState& o) const { return !(*this == o); }
};

// Mouse and wheel navigation of the figure.
namespace view_nav {

constexpr double kMinTilt = 6;
constexpr double kMaxTilt = 90;
constexpr double kZoomStep = 0.97;
constexpr double kNearest = -6;
constexpr double kFarthest = -30;

// Left button held: the tilt follows the vertical drag (a full panel height is 360°,
// held to 6..90), the turn the horizontal drag (a full width is 360°, kept in 0..360).
double draggedTilt(double savedTilt, int dy, int panelHeight);
double draggedTurn(double savedTurn, int dx, int panelWidth);
// Right button held: dragging up lifts the scene, 0.1 per pixel.
double draggedLift(double savedLift, int dyUp);
// A wheel turn away from the user (positive delta) zooms in, one step per event.
double wheelDistance(double distance, int delta);
// Width over height; a panel of height 0 uses its width.
double aspectRatio(int width, int height);

} // namespace view_nav
