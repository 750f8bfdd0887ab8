#pragma once

#include "core/WindAnalysis.h"

#include <optional>

// The views of the 3D figure that the dimensions page asks for, as it is edited.

// Records a request (what the figure glides to).
void animateViewTo(WindAnalysis& a, const ViewRequest& view);

// Entering one of the dimension fields (a, b, h, h1, θ, p). No request for other fields.
std::optional<ViewRequest> viewForField(BuildingKind kind, Field field);

// The overview shown when the kind changes.
ViewRequest viewForKind(BuildingKind kind);

// A cell of the opening-area grid selected (row 0 is the heading: no request).
std::optional<ViewRequest> viewForGridRow(BuildingKind kind, int row);
