#pragma once

#include "view3d/BuildingScene.h"
#include "view3d/ViewState.h"

#include <vector>

struct OpenGLFont3D;

// Draws the figure's primitive list with OpenGL (context current).
namespace figure_gl {

// Viewport, a 45° perspective and an identity model-view for a panel of this size in
// device pixels.
void setProjection(int width, int height);
// The fixed state the figure draws with: depth test, blending, smooth lines.
void setDrawingState();
// Clears to the sky and draws the scene seen from `view`. Labels need `font`; without it
// the figure draws no text.
void paint(const std::vector<ScenePrimitive>& scene, const ViewState& view,
           const OpenGLFont3D* font);

} // namespace figure_gl
