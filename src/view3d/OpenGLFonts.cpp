/*
 * Turns a range of character codes into OpenGL display lists, one per code, and draws text by
 * calling them. Outline glyphs go from Qt paths through flattening and tessellation into triangles
 * or line loops; bitmap glyphs are painted by Qt and packed into bits. Both builders reserve one
 * contiguous block of lists, so list number and code differ by a constant that the drawing
 * functions rely on. Building, drawing and deleting lists need a current context; measuring text
 * uses only the stored metrics.
 */
#include "view3d/OpenGLFonts.h"

#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>

namespace {

bool haveContext()
{
    return QOpenGLContext::currentContext() != nullptr;
}

// The cast matters where char is signed: code 233 would otherwise compare as -23 and be refused.
bool inRange(const QByteArray& codes, int first, int count)
{
    for (char ch : codes) {
        const int c = static_cast<unsigned char>(ch);
        if (c < first || c > first + count - 1)
            return false;
    }
    return true;
}

// The GLU tessellator turning a glyph's contours into triangles (collected, so that the
// whole glyph goes to the GL in one batch).
class Tessellator
{
public:
    // The _DATA callbacks get the pointer given to gluTessBeginPolygon as their last argument,
    // which is how these static functions reach the object.
    Tessellator() : m_tess(gluNewTess())
    {
        gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA,
                        reinterpret_cast<_GLUfuncptr>(&Tessellator::begin));
        gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA,
                        reinterpret_cast<_GLUfuncptr>(&Tessellator::vertex));
        gluTessCallback(m_tess, GLU_TESS_END_DATA,
                        reinterpret_cast<_GLUfuncptr>(&Tessellator::end));
        gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA,
                        reinterpret_cast<_GLUfuncptr>(&Tessellator::combine));
        // A fixed normal spares GLU from working out a plane and keeps the triangles' winding
        // relative to +Z, whichever way a contour runs.
        gluTessNormal(m_tess, 0, 0, 1);
    }
    ~Tessellator() { gluDeleteTess(m_tess); }
    // The object owns its GLU handle; a copy would delete it twice.
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    // Triangles (three points each) covering the contours, counter-clockwise seen from +Z.
    std::vector<QPointF> triangles(const QList<QPolygonF>& contours, Qt::FillRule rule)
    {
        m_vertices.clear();
        m_triangles.clear();
        // With the nonzero rule, overlapping contours of one direction merge and an inner contour
        // of the opposite direction cuts a hole; with the odd rule every second level of nesting
        // is a hole.
        gluTessProperty(m_tess, GLU_TESS_WINDING_RULE,
                        rule == Qt::WindingFill ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
        gluTessBeginPolygon(m_tess, this);
        for (const QPolygonF& contour : contours) {
            gluTessBeginContour(m_tess);
            // Contours repeat their first point at the end; the tessellator closes them.
            qsizetype n = contour.size();
            if (n > 1 && contour.first() == contour.last())
                --n;
            for (qsizetype i = 0; i < n; ++i) {
                // GLU keeps the pointer, not the numbers, until gluTessEndPolygon. The vertex must
                // therefore stay in place while more are added, which push_back on a deque
                // guarantees and on a vector would not.
                m_vertices.push_back({contour[i].x(), contour[i].y(), 0});
                gluTessVertex(m_tess, m_vertices.back().data(), m_vertices.back().data());
            }
            gluTessEndContour(m_tess);
        }
        gluTessEndPolygon(m_tess);
        return std::move(m_triangles);
    }

private:
    static void APIENTRY begin(GLenum mode, void* self)
    {
        auto* t = static_cast<Tessellator*>(self);
        t->m_mode = mode;
        t->m_run.clear();
    }
    static void APIENTRY vertex(void* data, void* self)
    {
        auto* t = static_cast<Tessellator*>(self);
        const double* v = static_cast<const double*>(data);
        t->m_run.push_back(QPointF(v[0], v[1]));
    }
    // Splits the finished run into separate triangles. Points 0 to 3 give (0,1,2) and (0,2,3) as a
    // fan, but (0,1,2) and (2,1,3) as a strip, where every second triangle has its first two
    // points swapped. Plain triangles are taken at i = 2, 5, 8 and so on.
    static void APIENTRY end(void* self)
    {
        auto* t = static_cast<Tessellator*>(self);
        const std::vector<QPointF>& r = t->m_run;
        for (std::size_t i = 2; i < r.size(); ++i) {
            if (t->m_mode == GL_TRIANGLES) {
                if (i % 3 == 2)
                    t->m_triangles.insert(t->m_triangles.end(), {r[i - 2], r[i - 1], r[i]});
            } else if (t->m_mode == GL_TRIANGLE_FAN) {
                t->m_triangles.insert(t->m_triangles.end(), {r[0], r[i - 1], r[i]});
            } else if (i % 2 == 0) { // strip: keep every triangle counter-clockwise
                t->m_triangles.insert(t->m_triangles.end(), {r[i - 2], r[i - 1], r[i]});
            } else {
                t->m_triangles.insert(t->m_triangles.end(), {r[i - 1], r[i - 2], r[i]});
            }
        }
    }
    // GLU calls this where contours cross or points coincide and a new vertex is needed. The
    // vertex joins the same deque, because its address comes back later through the vertex
    // callback.
    static void APIENTRY combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* self)
    {
        auto* t = static_cast<Tessellator*>(self);
        t->m_vertices.push_back({coords[0], coords[1], coords[2]});
        *out = t->m_vertices.back().data();
    }

    GLUtesselator* m_tess;
    std::deque<std::array<double, 3>> m_vertices; // stable addresses for the tessellator
    GLenum m_mode = GL_TRIANGLES;
    // Points of the primitive between one begin and its end callback.
    std::vector<QPointF> m_run;
    std::vector<QPointF> m_triangles;
};

// Adds the cubic from p0 (already in `out`) through c1, c2 to p3, as straight pieces no
// farther than `tolerance` from the curve.
void flattenCubic(QPolygonF& out, QPointF p0, QPointF c1, QPointF c2, QPointF p3, double tolerance,
                  int depth = 0)
{
    // Distance from the line through p0 and p3. When the two ends coincide there is no line to
    // divide by, so the distance from p0 is used, which keeps a closed loop from being taken for a
    // flat piece.
    auto distance = [&](QPointF p) {
        const QPointF d = p3 - p0;
        const double len = std::hypot(d.x(), d.y());
        if (len < 1e-12)
            return std::hypot(p.x() - p0.x(), p.y() - p0.y());
        return std::fabs((p.x() - p0.x()) * d.y() - (p.y() - p0.y()) * d.x()) / len;
    };
    // A cubic stays within the hull of its four points, so when both control points are near the
    // chord's line the curve is too. The depth limit bounds one curve to 4096 pieces, even with a
    // tiny tolerance.
    if (depth >= 12 || std::max(distance(c1), distance(c2)) <= tolerance) {
        out << p3;
        return;
    }
    // Halves the curve by repeated midpoints; mid lies on the curve and ends one half and starts
    // the other. For (0,0), (0,4), (4,4), (4,0) it is (2,3). The first half goes first so that
    // points are added in path order.
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
    const QPointF ab = (a + b) / 2, bc = (b + c) / 2, mid = (ab + bc) / 2;
    flattenCubic(out, p0, a, ab, mid, tolerance, depth + 1);
    flattenCubic(out, mid, bc, c, p3, tolerance, depth + 1);
}

// The glyph's outlines in em units, Y upwards. Curves become straight pieces within
// `deviation` em of the outline; 0 means one design unit of the font.
QList<QPolygonF> glyphContours(const QRawFont& raw, quint32 glyph, double em, float deviation)
{
    const QPainterPath path = raw.pathForGlyph(glyph);
    // The path is in pixels, so the tolerance is too. At an em of 9 pixels and 2048 units per em,
    // one design unit is about 0.0044 pixels; a deviation of 0.01 gives 0.09.
    const double designUnit = raw.unitsPerEm() > 0 ? em / raw.unitsPerEm() : em / 2048;
    const double tolerance = deviation > 0 ? deviation * em : designUnit;
    QList<QPolygonF> contours;
    QPolygonF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        // A new contour starts here, so the previous one is stored, unless it is a lone point that
        // encloses nothing.
        case QPainterPath::MoveToElement:
            if (current.size() > 1)
                contours << current;
            current = QPolygonF{QPointF(e)};
            break;
        case QPainterPath::LineToElement:
            current << QPointF(e);
            break;
        case QPainterPath::CurveToElement:
            // Qt spreads a cubic over three elements: this one holds the first control point, the
            // next two the second control point and the end. Both are consumed here.
            if (i + 2 < path.elementCount() && !current.isEmpty()) {
                flattenCubic(current, current.last(), QPointF(e), QPointF(path.elementAt(i + 1)),
                             QPointF(path.elementAt(i + 2)), tolerance);
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (current.size() > 1)
        contours << current;
    QTransform toEm;
    // Qt's glyph paths grow downwards from the baseline, hence the negative Y scale.
    toEm.scale(1.0 / em, -1.0 / em);
    for (QPolygonF& c : contours) {
        c = toEm.map(c);
        // Repeating the first point gives the extruded sides their last edge, since they are built
        // from pairs of neighbouring points.
        if (c.size() > 1 && c.first() != c.last())
            c << c.first();
    }
    return contours;
}

void compileOutlineGlyph(Tessellator& tess, const QList<QPolygonF>& contours, Qt::FillRule rule,
                         OutlineStyle format, float extrusion)
{
    // Lines mode draws flat contours at depth 0 and ignores the extrusion and the fill rule.
    if (format == OutlineStyle::Lines) {
        for (const QPolygonF& c : contours) {
            glBegin(GL_LINE_LOOP);
            for (const QPointF& p : c)
                glVertex3d(p.x(), p.y(), 0);
            glEnd();
        }
        return;
    }
    const std::vector<QPointF> tris = tess.triangles(contours, rule);
    // The front faces +Z at depth 0; the back, extruded, faces -Z; the sides join them.
    glFrontFace(GL_CCW);
    glBegin(GL_TRIANGLES);
    for (const QPointF& p : tris)
        glVertex3d(p.x(), p.y(), 0);
    if (extrusion > 0) {
        const double z = -extrusion;
        // The last two corners are swapped to reverse the winding, so that the back faces away
        // from the front.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            glVertex3d(tris[i].x(), tris[i].y(), z);
            glVertex3d(tris[i + 2].x(), tris[i + 2].y(), z);
            glVertex3d(tris[i + 1].x(), tris[i + 1].y(), z);
        }
        for (const QPolygonF& c : contours) {
            // Each contour edge becomes a rectangle between depth 0 and z, made of two triangles.
            for (qsizetype i = 0; i + 1 < c.size(); ++i) {
                const QPointF a = c[i], b = c[i + 1];
                glVertex3d(a.x(), a.y(), 0);
                glVertex3d(a.x(), a.y(), z);
                glVertex3d(b.x(), b.y(), z);
                glVertex3d(a.x(), a.y(), 0);
                glVertex3d(b.x(), b.y(), z);
                glVertex3d(b.x(), b.y(), 0);
            }
        }
    }
    glEnd();
}

} // namespace

OpenGLFont3D::~OpenGLFont3D()
{
    // glDeleteLists acts on whichever context is current, so the owner must make the right one
    // current first, as GLPanel does before destroyContext.
    if (base != 0 && haveContext())
        glDeleteLists(base, count);
}

OpenGLFont2D::~OpenGLFont2D()
{
    if (base != 0 && haveContext())
        glDeleteLists(base, count);
}

// One byte per UTF-16 unit. Units above 255 become 0, which a font starting at 32 does not hold,
// so a single such character keeps the whole text from being drawn.
QByteArray fontCodes(const QString& text)
{
    QByteArray codes;
    codes.reserve(text.size());
    for (QChar c : text)
        codes.append(c.unicode() < 256 ? char(c.unicode()) : char(0));
    return codes;
}

std::unique_ptr<OpenGLFont3D> buildOutlineFont(const QFont& font, int first, OutlineStyle format,
                                               float extrusion, float deviation, int count)
{
    if (count <= 0 || first < 0 || !haveContext())
        return nullptr;
    // The lists are numbered consecutively from base; 0 means that none could be reserved.
    const GLuint base = glGenLists(count);
    if (base == 0)
        return nullptr;
    auto result = std::make_unique<OpenGLFont3D>();
    result->first = first;
    result->count = count;
    result->base = base;
    result->extrusion = extrusion;
    result->metrics.resize(std::size_t(count));

    const QRawFont raw = QRawFont::fromFont(font);
    // Every measure is divided by em, so it must not be zero even when the font cannot be loaded.
    const double em = raw.isValid() && raw.pixelSize() > 0 ? raw.pixelSize() : 1.0;
    Tessellator tess;
    for (int i = 0; i < count; ++i) {
        const int code = first + i;
        GlyphMetricsFloat& m = result->metrics[std::size_t(i)];
        QList<QPolygonF> contours;
        if (raw.isValid() && code < 0x10000) {
            const QList<quint32> glyphs =
                raw.glyphIndexesForString(QString(QChar(static_cast<char16_t>(code))));
            // Glyph 0 stands for a missing character. Such a code keeps empty contours and no
            // advance, but its list is still compiled, so that the numbering has no gaps.
            if (!glyphs.isEmpty() && glyphs[0] != 0) {
                contours = glyphContours(raw, glyphs[0], em, deviation);
                const QList<QPointF> adv = raw.advancesForGlyphIndexes(glyphs);
                m.cellIncX = float(adv.value(0).x() / em);
                m.cellIncY = 0;
            }
        }
        QRectF box;
        for (const QPolygonF& c : contours)
            box = box.united(c.boundingRect());
        m.blackBoxX = float(box.width());
        m.blackBoxY = float(box.height());
        m.originX = float(box.left());
        m.originY = float(box.bottom()); // Y upwards: the ink's top

        glNewList(base + GLuint(i), GL_COMPILE);
        compileOutlineGlyph(tess, contours, Qt::WindingFill, format, extrusion);
        // The move is part of the list, so each glyph leaves the modelview matrix at the start of
        // the next one. Drawing text thus changes the matrix, and a caller that needs the old one
        // must save it.
        glTranslatef(m.cellIncX, m.cellIncY, 0);
        glEndList();
    }
    return result;
}

std::unique_ptr<OpenGLFont2D> buildBitmapFont(const QFont& font, int first, int count)
{
    if (count <= 0 || first < 0 || !haveContext())
        return nullptr;
    const GLuint base = glGenLists(count);
    if (base == 0)
        return nullptr;
    auto result = std::make_unique<OpenGLFont2D>();
    result->first = first;
    result->count = count;
    result->base = base;

    const QFontMetrics fm(font);
    const int h = fm.height();
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are packed to whole bytes: a glyph 9 pixels wide takes 2 bytes a row, while an
    // alignment of 4 would make OpenGL read 4. The caller's setting is put back after the loop.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < count; ++i) {
        const int code = first + i;
        const QString s(QChar(static_cast<char16_t>(code)));
        const int advance = fm.horizontalAdvance(s);
        // A character without advance still needs a non-empty image to paint on; the list keeps
        // the real advance of 0.
        const int w = std::max(advance, 1);
        QImage glyph(w, h, QImage::Format_Grayscale8);
        glyph.fill(0);
        {
            QPainter p(&glyph);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(0, fm.ascent(), s);
        }
        // One bit per pixel, rows from the bottom up, most significant bit first.
        const int rowBytes = (w + 7) / 8;
        std::vector<GLubyte> bits(std::size_t(rowBytes * h), 0);
        // Qt stores the top row first and glBitmap expects the bottom one first, so rows are read
        // in reverse. Grey levels from 128 count as ink. Pixel x = 10 goes to byte 1 of its row,
        // mask 0x20.
        for (int y = 0; y < h; ++y) {
            const uchar* line = glyph.constScanLine(h - 1 - y);
            for (int x = 0; x < w; ++x)
                if (line[x] >= 128)
                    bits[std::size_t(y * rowBytes + x / 8)] |= GLubyte(0x80 >> (x % 8));
        }
        glNewList(base + GLuint(i), GL_COMPILE);
        // The descent as vertical origin puts the baseline on the raster position, and the advance
        // then moves that position to the next glyph. OpenGL copies the bits while compiling, so
        // the buffer may go afterwards.
        glBitmap(w, h, 0, GLfloat(fm.descent()), GLfloat(advance), 0, bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return result;
}

void textSize3D(const OpenGLFont3D* font, const QString& text, double* size)
{
    // On these inputs the caller's array is left as it was, unlike for a character outside the
    // font, which sets all three sizes to 0.
    if (!font || !size || text.isEmpty())
        return;
    const QByteArray codes = fontCodes(text);
    size[0] = 0;
    size[1] = 0;
    size[2] = font->extrusion;
    for (int i = 0; i < codes.size(); ++i) {
        const int c = static_cast<unsigned char>(codes[i]);
        if (c < font->first || c > font->first + font->count - 1) {
            size[0] = size[1] = size[2] = 0;
            return;
        }
        const GlyphMetricsFloat& m = font->metrics[std::size_t(c - font->first)];
        // Characters before the last count with their advance and the last with its ink width,
        // leaving out the gap after it: advances of 0.6 and a last ink width of 0.5 give 1.1 for
        // two characters.
        if (i + 1 < codes.size()) {
            size[0] += m.cellIncX;
            size[1] += m.cellIncY;
        } else {
            size[0] += m.blackBoxX;
            size[1] += m.blackBoxY;
        }
    }
}

void drawText3D(const OpenGLFont3D* font, const QString& text)
{
    if (!font || text.isEmpty() || !haveContext())
        return;
    const QByteArray codes = fontCodes(text);
    if (!inRange(codes, font->first, font->count))
        return;
    glPushAttrib(GL_LIST_BIT);
    // The outline lists set the front face themselves and GL_LIST_BIT does not cover it, so it is
    // saved and restored by hand.
    GLint frontFace = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    // The subtraction may wrap below zero, and adding the code wraps it back: with base 1 and
    // first 32, code 65 calls list 34.
    glListBase(font->base - GLuint(font->first));
    glCallLists(GLsizei(codes.size()), GL_UNSIGNED_BYTE, codes.constData());
    glFrontFace(GLenum(frontFace));
    glPopAttrib();
}

void drawText2D(const OpenGLFont2D* font, const QString& text)
{
    if (!font || text.isEmpty() || !haveContext())
        return;
    const QByteArray codes = fontCodes(text);
    if (!inRange(codes, font->first, font->count))
        return;
    // Only the list base is restored. The text starts at the current raster position and leaves it
    // after the last glyph, so a second call continues on the same line.
    glPushAttrib(GL_LIST_BIT);
    glListBase(font->base - GLuint(font->first));
    glCallLists(GLsizei(codes.size()), GL_UNSIGNED_BYTE, codes.constData());
    glPopAttrib();
}
