#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Text drawn with OpenGL display lists, one list per character: outline (3D) glyphs from
// a font's vector outlines, tessellated and optionally extruded, and bitmap (2D) glyphs.
// Characters are 8-bit codes (Latin-1). Every function here needs a current GL context;
// without one the builders return none and the drawers do nothing.

enum class OutlineStyle
{
    Lines,    // glyph outlines as lines
    Polygons, // filled glyphs
};

// Metrics of one glyph in em units (the font's em height is 1.0), Y upwards.
struct GlyphMetricsFloat
{
    float blackBoxX = 0; // width of the glyph's ink
    float blackBoxY = 0; // height of the glyph's ink
    float originX = 0;   // left of the ink from the pen position
    float originY = 0;   // top of the ink above the baseline
    float cellIncX = 0;  // advance of the pen
    float cellIncY = 0;
};

struct OpenGLFont3D
{
    int first = 0;
    int count = 0;
    std::uint32_t base = 0; // first display list
    float extrusion = 0;
    std::vector<GlyphMetricsFloat> metrics; // one per character

    OpenGLFont3D() = default;
    OpenGLFont3D(const OpenGLFont3D&) = delete;
    OpenGLFont3D& operator=(const OpenGLFont3D&) = delete;
    // Deletes the display lists when a context is current (the owner makes the panel's
    // context current before releasing its fonts).
    ~OpenGLFont3D();
};

struct OpenGLFont2D
{
    int first = 0;
    int count = 0;
    std::uint32_t base = 0;

    OpenGLFont2D() = default;
    OpenGLFont2D(const OpenGLFont2D&) = delete;
    OpenGLFont2D& operator=(const OpenGLFont2D&) = delete;
    ~OpenGLFont2D();
};

// The text as the 8-bit codes the fonts are indexed by; a character with no 8-bit code
// becomes 0, which no font holds, so such a text draws nothing.
QByteArray fontCodes(const QString& text);

// Builds `count` glyphs from character `first` on. `deviation` is the largest distance
// allowed between a curve and its straight approximation (em units; 0: the finest the
// font engine gives). None when no list could be reserved.
std::unique_ptr<OpenGLFont3D> buildOutlineFont(const QFont& font, int first, OutlineStyle format,
                                               float extrusion, float deviation, int count);
std::unique_ptr<OpenGLFont2D> buildBitmapFont(const QFont& font, int first, int count);

// Size of the text: (sum of advances but the last, plus the last glyph's black box;
// extrusion). All three are 0 when a character lies outside the font. Nothing is
// written for a missing font, a missing array or an empty text.
void textSize3D(const OpenGLFont3D* font, const QString& text, double* size);

// Draws the text at the origin (outline) or at the raster position (bitmap); nothing at
// all when one character lies outside the font.
void drawText3D(const OpenGLFont3D* font, const QString& text);
void drawText2D(const OpenGLFont2D* font, const QString& text);
