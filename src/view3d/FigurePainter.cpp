/*
 * Draws a primitive list with immediate-mode OpenGL, in list order and with one colour per
 * primitive. Projection and fixed state are set by separate calls that must come before painting,
 * which itself only clears, places the view and draws. Painting leaves the model-view matrix as it
 * found it.
 */
#include "view3d/FigurePainter.h"

#include "view3d/OpenGLFonts.h"
#include "view3d/ViewState.h"

#include <QString>

#include <GL/gl.h>
#include <GL/glu.h>

namespace figure_gl {

namespace {

void drawLabel(const ScenePrimitive& p, const OpenGLFont3D* font)
{
    if (!font)
        return;
    const QString text = QString::fromUtf8(p.text.c_str());
    glPushMatrix();
    glTranslated(p.at.x, p.at.y, p.at.z);
    if (p.scale != 0)
        glScaled(p.scale, p.scale, p.scale);
    double size[3] = {0, 0, 0};
    textSize3D(font, text, size);
    // These turns come before the centring shift, so the shift runs within the text's own plane
    // and the label pivots about its centre.
    for (const LabelRotation& r : p.rotations)
        glRotated(r.angle, r.axis.x, r.axis.y, r.axis.z);
    // Centred on the point, and flattened: the glyphs are extruded.
    glTranslated(-size[0] / 2, -size[1] / 2, 0);
    glScaled(1, 1, 0.001);
    drawText3D(font, text);
    glPopMatrix();
}

GLenum modeOf(PrimitiveKind kind)
{
    switch (kind) {
    case PrimitiveKind::Polygon:
        return GL_POLYGON;
    case PrimitiveKind::TriangleFan:
        return GL_TRIANGLE_FAN;
    case PrimitiveKind::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveKind::Segments:
    case PrimitiveKind::Label:
        break;
    }
    return GL_LINES;
}

} // namespace

void setProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // gluPerspective multiplies the current matrix; without the identity loaded before it, each
    // resize would stack on the last.
    gluPerspective(45, view_nav::aspectRatio(width, height), 1, 2000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setDrawingState()
{
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.9f, 0.9f, 0.9f, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_FLAT);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glDisable(GL_LIGHTING);
}

void paint(const std::vector<ScenePrimitive>& scene, const ViewState& view,
           const OpenGLFont3D* font)
{
    glClearColor(0.61f, 0.87f, 0.94f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    // OpenGL looks along -Z: a distance of -20 puts the figure 20 units ahead and, before the
    // lift, 1 unit up. The last rotation acts on the points first, so the building turns about its
    // own upright axis and is then tilted.
    glTranslated(0, -0.05 * view.distance + view.lift, view.distance);
    glRotatef(float(view.tilt), 1, 0, 0);
    glRotatef(float(view.turn), 0, 1, 0);
    for (const ScenePrimitive& p : scene) {
        glColor4d(p.colour.r, p.colour.g, p.colour.b, p.colour.a);
        if (p.kind == PrimitiveKind::Label) {
            drawLabel(p, font);
            continue;
        }
        glBegin(modeOf(p.kind));
        for (const Vec3& v : p.points)
            glVertex3d(v.x, v.y, v.z);
        glEnd();
    }
    glPopMatrix();
}

} // namespace figure_gl
