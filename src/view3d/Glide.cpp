/*
 * Moves a view from a start state to a target in equal steps. runGlide gets each state from
 * glideStep, hands it to the caller and pauses between steps. It ends early once stillGliding
 * finds the view near enough, so the last state applied may stop just short of the target.
 */
#include "view3d/Glide.h"

#include <cmath>

// Turns 360 apart show the same view, so this avoids the long way round: from 350 to 10 it returns
// -10, a move of 20 instead of 340.
double glideStartTurn(double currentTurn, double targetTurn)
{
    const double d = std::fabs(currentTurn - targetTurn);
    if (std::fabs(currentTurn + 360 - targetTurn) < d)
        return currentTurn + 360;
    if (std::fabs(currentTurn - 360 - targetTurn) < d)
        return currentTurn - 360;
    return currentTurn;
}

bool stillGliding(const ViewState& now, const ViewState& target)
{
    return std::fabs(now.tilt - target.tilt) >= 1.0 || std::fabs(now.turn - target.turn) >= 1.0 ||
           std::fabs(now.distance - target.distance) >= 1.0 ||
           std::fabs(now.opacity - target.opacity) >= 0.01 ||
           std::fabs(now.lift - target.lift) >= 0.01;
}

ViewState glideStep(const ViewState& start, const ViewState& target, int i, int n)
{
    if (i >= n)
        return target;
    const auto s = start.values();
    const auto t = target.values();
    std::array<double, 5> v{};
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = s[k] + (t[k] - s[k]) * i / n;
    return ViewState::fromValues(v);
}

GlideOutcome runGlide(const ViewState& start, const ViewState& target, int steps,
                      const std::function<bool(const ViewState&)>& applyStep,
                      const std::function<bool()>& pause)
{
    GlideOutcome out;
    out.last = start;
    for (int i = 1; i <= steps; ++i) {
        const ViewState now = glideStep(start, target, i, steps);
        if (!applyStep(now)) {
            out.abandoned = true;
            return out;
        }
        ++out.steps;
        out.last = now;
        if (!stillGliding(now, target) || i == steps)
            break;
        // Counted before the wait, so a pause that abandons the run is included.
        ++out.pauses;
        if (!pause()) {
            out.abandoned = true;
            return out;
        }
    }
    return out;
}
