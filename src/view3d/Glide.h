#pragma once

#include "view3d/ViewState.h"

#include <functional>

// The arithmetic of one glide of the figure's view: N interpolated steps with a pause
// after each, stopping once the view is close enough to its target.

constexpr int kGlideSteps = 25;
constexpr int kGlideStepDelayMs = 20;

// The start turn nearer to the target: the current turn, or it plus or minus 360.
double glideStartTurn(double currentTurn, double targetTurn);

// True while the glide must go on: tilt, turn or distance 1 or more from the target, or
// opacity or lift 0.01 or more from it (a fade alone is a glide too).
bool stillGliding(const ViewState& now, const ViewState& target);

// Step i of n from start to target (the last step lands exactly on the target).
ViewState glideStep(const ViewState& start, const ViewState& target, int i, int n);

struct GlideOutcome
{
    int steps = 0;  // steps applied
    int pauses = 0; // pauses taken
    bool abandoned = false;
    ViewState last; // the last step applied (the start when none was)
};

// Runs a glide: each step is handed to `applyStep`, which returns false when the run is
// to be abandoned; `pause` waits one step delay and returns false likewise.
GlideOutcome runGlide(const ViewState& start, const ViewState& target, int steps,
                      const std::function<bool(const ViewState&)>& applyStep,
                      const std::function<bool()>& pause);
