#pragma once

#include "core/WindAnalysis.h"

#include <string>
#include <vector>

// The building figure as a list of drawing primitives, built without OpenGL so that what
// the figure shows can be checked directly; FigurePainter draws the list.

struct Vec3
{
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Rgba
{
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

enum class PrimitiveKind
{
    Polygon,     // one filled polygon (quads and triangles)
    TriangleFan, // filled fan around the first point
    LineStrip,   // connected lines through the points
    Segments,    // separate lines, points taken in pairs
    Label,       // outline text centred on `at`
};

// What a primitive belongs to, which decides its alpha.
enum class PrimitiveRole
{
    Ground,  // always opaque
    Wind,    // the wind arrows and their labels, always opaque
    Face,    // the building's faces and edges: alpha = opacity
    Element, // a dimension or zone: alpha = emphasis · opacity
    Portal,  // the portal frames of p: alpha = emphasis · (1 − opacity)
};

struct LabelRotation
{
    double angle = 0; // degrees
    Vec3 axis;
};

struct ScenePrimitive
{
    PrimitiveKind kind = PrimitiveKind::Polygon;
    PrimitiveRole role = PrimitiveRole::Face;
    int code = -1; // element code (0 to 21) for elements and portal frames
    Rgba colour;
    std::vector<Vec3> points;
    // Labels only.
    std::string text; // UTF-8
    Vec3 at;
    double scale = 1;
    std::vector<LabelRotation> rotations;
};

// What the figure shows besides the view's angles.
struct FigureContent
{
    BuildingKind kind = BuildingKind::Gable;
    int highlight = 0; // element code, 22 for none
    double opacity = 1;
};

constexpr int kNoEmphasis = 22;

// Weight of element `code`: 0.1 for all when nothing is emphasised, else 1 for the
// emphasised element and 0.2 for the others.
double emphasisOf(int code, int highlight);

// Faces, lines and labels in drawing order; what is too faint to see is left out.
std::vector<ScenePrimitive> buildBuildingScene(const FigureContent& content);
