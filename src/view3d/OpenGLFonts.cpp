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

bool inRange(const QByteArray& codes, int first, int count)
{
    for (char ch : codes) {
        const int c = static_cast<unsigned char>(ch);
        if (c < first || c > first + count - 1)
            return false;
    }
    return true;
}

// The GLU tessellator emitting straight into the display list being compiled.
class Tessellator
{
public:
    Tessellator() : m_tess(gluNewTess())
    {
        gluTessCallback(m_tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&glBegin));
        gluTessCallback(m_tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&glVertex3dv));
        gluTessCallback(m_tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&glEnd));
        gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA,
                        reinterpret_cast<_GLUfuncptr>(&Tessellator::combine));
    }
    ~Tessellator() { gluDeleteTess(m_tess); }
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    // Fills the contours at depth z, facing +Z or -Z.
    void fill(const QList<QPolygonF>& contours, Qt::FillRule rule, double z, bool facingBack)
    {
        std::deque<std::array<double, 3>> vertices;
        gluTessProperty(m_tess, GLU_TESS_WINDING_RULE,
                        rule == Qt::WindingFill ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
        gluTessNormal(m_tess, 0, 0, facingBack ? -1 : 1);
        gluTessBeginPolygon(m_tess, &m_combined);
        for (const QPolygonF& contour : contours) {
            gluTessBeginContour(m_tess);
            // Closed subpaths repeat their first point at the end; the tessellator
            // closes contours itself.
            qsizetype n = contour.size();
            if (n > 1 && contour.first() == contour.last())
                --n;
            for (qsizetype i = 0; i < n; ++i) {
                vertices.push_back({contour[i].x(), contour[i].y(), z});
                gluTessVertex(m_tess, vertices.back().data(), vertices.back().data());
            }
            gluTessEndContour(m_tess);
        }
        gluTessEndPolygon(m_tess);
        m_combined.clear();
    }

private:
    static void APIENTRY combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
    {
        auto* store = static_cast<std::deque<std::array<double, 3>>*>(data);
        store->push_back({coords[0], coords[1], coords[2]});
        *out = store->back().data();
    }

    GLUtesselator* m_tess;
    std::deque<std::array<double, 3>> m_combined;
};

// The glyph's outlines in em units, Y upwards.
QList<QPolygonF> glyphContours(const QRawFont& raw, quint32 glyph, double em, float deviation)
{
    // Curves are flattened at the font's pixel size, where Qt's flattening is fine enough
    // for labels; the deviation asked for is not finer than that.
    Q_UNUSED(deviation);
    QList<QPolygonF> contours = raw.pathForGlyph(glyph).toSubpathPolygons();
    QTransform toEm;
    toEm.scale(1.0 / em, -1.0 / em);
    for (QPolygonF& c : contours)
        c = toEm.map(c);
    return contours;
}

void compileOutlineGlyph(Tessellator& tess, const QList<QPolygonF>& contours, Qt::FillRule rule,
                         TFont3DFormat format, float extrusion)
{
    if (format == TFont3DFormat::f_WGL_FONT_LINES) {
        for (const QPolygonF& c : contours) {
            glBegin(GL_LINE_LOOP);
            for (const QPointF& p : c)
                glVertex3d(p.x(), p.y(), 0);
            glEnd();
        }
        return;
    }
    glFrontFace(GL_CCW);
    tess.fill(contours, rule, 0, false);
    if (extrusion <= 0)
        return;
    // The back face and the sides; the back is wound the other way round.
    glFrontFace(GL_CW);
    tess.fill(contours, rule, -extrusion, true);
    glFrontFace(GL_CCW);
    for (const QPolygonF& c : contours) {
        glBegin(GL_QUAD_STRIP);
        for (const QPointF& p : c) {
            glVertex3d(p.x(), p.y(), 0);
            glVertex3d(p.x(), p.y(), -extrusion);
        }
        glEnd();
    }
}

} // namespace

OpenGLFont3D::~OpenGLFont3D()
{
    if (base != 0 && haveContext())
        glDeleteLists(base, count);
}

OpenGLFont2D::~OpenGLFont2D()
{
    if (base != 0 && haveContext())
        glDeleteLists(base, count);
}

QByteArray fontCodes(const QString& text)
{
    QByteArray codes;
    codes.reserve(text.size());
    for (QChar c : text)
        codes.append(c.unicode() < 256 ? char(c.unicode()) : char(0));
    return codes;
}

std::unique_ptr<OpenGLFont3D> buildOutlineFont(const QFont& font, int first, TFont3DFormat format,
                                               float extrusion, float deviation, int count)
{
    if (count <= 0 || first < 0 || !haveContext())
        return nullptr;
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
    const double em = raw.isValid() && raw.pixelSize() > 0 ? raw.pixelSize() : 1.0;
    Tessellator tess;
    for (int i = 0; i < count; ++i) {
        const int code = first + i;
        GlyphMetricsFloat& m = result->metrics[std::size_t(i)];
        QList<QPolygonF> contours;
        if (raw.isValid() && code < 0x10000) {
            const QList<quint32> glyphs =
                raw.glyphIndexesForString(QString(QChar(static_cast<char16_t>(code))));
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < count; ++i) {
        const int code = first + i;
        const QString s(QChar(static_cast<char16_t>(code)));
        const int advance = fm.horizontalAdvance(s);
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
        for (int y = 0; y < h; ++y) {
            const uchar* line = glyph.constScanLine(h - 1 - y);
            for (int x = 0; x < w; ++x)
                if (line[x] >= 128)
                    bits[std::size_t(y * rowBytes + x / 8)] |= GLubyte(0x80 >> (x % 8));
        }
        glNewList(base + GLuint(i), GL_COMPILE);
        glBitmap(w, h, 0, GLfloat(fm.descent()), GLfloat(advance), 0, bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return result;
}

void textSize3D(const OpenGLFont3D* font, const QString& text, double* size)
{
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
    GLint frontFace = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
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
    glPushAttrib(GL_LIST_BIT);
    glListBase(font->base - GLuint(font->first));
    glCallLists(GLsizei(codes.size()), GL_UNSIGNED_BYTE, codes.constData());
    glPopAttrib();
}
