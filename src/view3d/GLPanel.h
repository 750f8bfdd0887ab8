#pragma once

#include "view3d/OpenGLFonts.h"

#include <QFlags>
#include <QFont>
#include <QOpenGLWindow>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QOpenGLFramebufferObject;

enum class PixelType
{
    Rgba,
    ColorIndex,
};

enum class SwapMode
{
    Auto,   // the panel shows each paint as soon as it is drawn
    Manual, // nothing shows until the owner calls swapBuffers
};

enum class PrintScale
{
    OnePixelPerPixel, // one printer pixel per screen pixel
    PrintToFit,       // as large as the page allows, proportions kept
    Proportional,     // the screen size at pixelsPerInch, in inches on paper
};

enum class PixelFormatFlag : std::uint16_t
{
    DrawToWindow = 1 << 0,
    DrawToBitmap = 1 << 1,
    SupportGdi = 1 << 2,
    SupportOpenGL = 1 << 3,
    GenericAccelerated = 1 << 4,
    GenericFormat = 1 << 5,
    NeedPalette = 1 << 6,
    NeedSystemPalette = 1 << 7,
    DoubleBuffer = 1 << 8,
    Stereo = 1 << 9,
    SwapLayerBuffers = 1 << 10,
};
Q_DECLARE_FLAGS(PixelFormatFlags, PixelFormatFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(PixelFormatFlags)

// Texture data read from a picture: rows bottom first, R G B (A = 255) bytes per pixel.
struct BmpTexture
{
    int components = 3; // 3 or 4
    int width = 0;
    int height = 0;
    std::uint32_t format = 0; // GL_RGB or GL_RGBA
    std::uint32_t type = 0;   // GL_UNSIGNED_BYTE
    std::vector<std::uint8_t> data;
};

// The GDI and double-buffer rule of the flags: exactly one of SupportGdi and
// DoubleBuffer is in the set. When `value` holds both, the one newly added wins;
// when it holds neither, the one just removed is replaced by the other.
PixelFormatFlags keepGdiOrDoubleBuffer(PixelFormatFlags current, PixelFormatFlags value);

// True when `name` is one whole word of the space-separated `extensions`.
bool hasExtensionWord(const char* extensions, const char* name);

// Where printImage puts an image of `image` pixels on a page of `dpi` dots per inch
// with a printable area of `page` dots. `pixelsPerInch` below 1 is reset to 96.
QRect printedImageRect(PrintScale scale, QSize image, int& pixelsPerInch, QSize dpi, QSize page);

// A panel that owns an OpenGL context and draws through four events, each run with the
// context current: onPreInit (before the context exists), onInit, onResize and onPaint.
// Beside them: outline and bitmap text, texture loading, printing and saving the image,
// and the extension query.
//
// The panel is a native window of its own, put among widgets with
// QWidget::createWindowContainer: the window around it stays a plain raster window, so
// adding the panel to a window already on the screen does not make that window's surface
// again, and the window's other paints are not composed through OpenGL. The panel never
// takes the keyboard.
//
// The context is Qt's: the pixel-format properties become the panel's QSurfaceFormat
// (colour bits split over red, green, blue and alpha, depth bits, double buffering,
// samples), taken when the panel's native window is made, on its first showing; set them
// before. Colour-index pixels, palettes, GDI drawing and the other descriptor flags have no
// counterpart there; their setters keep their values and rules, and the format ignores
// them.
class GLPanel : public QOpenGLWindow
{
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(GLPanel* sender)>;
    // Where the panel's failure messages go. By default they are logged.
    using MessageHandler = std::function<void(const QString& text)>;

    // Said when no OpenGL context can be made on the display.
    static constexpr const char* kNoContextMessage =
        "Não foi possível criar o contexto OpenGL; a figura 3D não será mostrada.";

    explicit GLPanel(QWindow* owner = nullptr);
    ~GLPanel() override;

    static void setMessageHandler(MessageHandler handler);
    static void showMessage(const QString& text);
    // Whether a context can be made on this display; asked once and remembered.
    static bool openGLAvailable();
    // For tests: every context creation fails from now on (until set back).
    static void forceContextFailure(bool fail);

    NotifyEvent onPreInit;
    NotifyEvent onInit;
    NotifyEvent onResize;
    NotifyEvent onPaint;

    PixelType pixelType() const { return m_pixelType; }
    void setPixelType(PixelType type);
    PixelFormatFlags pixelFormatFlags() const { return m_flags; }
    void setPixelFormatFlags(PixelFormatFlags value);
    std::uint8_t colorBits() const { return m_colorBits; }
    void setColorBits(std::uint8_t bits);
    std::uint8_t depthBits() const { return m_depthBits; }
    void setDepthBits(std::uint8_t bits);
    // Samples per pixel for smoothed edges (0: none).
    int samples() const { return m_samples; }
    void setSamples(int samples);
    SwapMode swapMode = SwapMode::Auto;
    int pixelsPerInch() const { return m_pixelsPerInch; }
    void setPixelsPerInch(int ppi) { m_pixelsPerInch = ppi; }
    PrintScale printScale() const { return m_printScale; }
    void setPrintScale(PrintScale scale) { m_printScale = scale; }

    bool font3DEnabled = false;
    const QFont& font3D() const { return m_font3D; }
    void setFont3D(const QFont& font) { m_font3D = font; }
    int font3DFirstGlyph = 32;
    int font3DGlyphCount = 96;
    float font3DMaxDeviation = 0;
    float font3DExtrusion = 0.1f;
    OutlineStyle font3DFormat() const { return m_font3DFormat; }
    void setFont3DFormat(OutlineStyle format) { m_font3DFormat = format; }
    bool font2DEnabled = false;
    const QFont& font2D() const { return m_font2D; }
    void setFont2D(const QFont& font) { m_font2D = font; }
    int font2DFirstGlyph = 32;
    int font2DGlyphCount = 96;

    // The surface format the properties ask for.
    QSurfaceFormat requestedFormat() const;
    // True once the context exists (and it could be made).
    bool hasContext() const { return isValid(); }
    bool contextFailed() const { return m_contextFailed; }
    // True while the context of the last paint has double buffering.
    bool isDoubleBuffered() const { return m_doubleBuffered; }

    void makeCurrentContext();
    void doneCurrentContext();
    // Manual mode: shows what was drawn since the last swap.
    void swapBuffers();
    bool sharesListsWith(GLPanel* other) const;

    void create3DFont();
    void create2DFont();
    const OpenGLFont3D* defaultFont3D() const { return m_default3D.get(); }
    const OpenGLFont2D* defaultFont2D() const { return m_default2D.get(); }

    void textSize3D(const QString& text, double* size) const;
    void draw3DText(const QString& text);
    void draw2DText(const QString& text);

    // None for a missing or unreadable picture.
    static std::unique_ptr<BmpTexture> loadBmpTexture(const QString& fileName, bool alpha);

    // The panel's picture as it shows now, drawn again for the purpose (what a double-
    // buffered window holds after its swap is not to be read back). Null without a context.
    QImage panelImage();
    // Saves the picture as a Windows bitmap; throws std::runtime_error when it cannot.
    void saveImageToFile(const QString& fileName);
    // Prints the picture on the default printer; with no printer, says so and does nothing.
    void printImage();
    bool hasExtension(const char* name);

    // The screen's colour depth. Changing it is left to the desktop: setDisplayBitsPerPixel answers
    // false.
    int displayBitsPerPixel() const;
    bool setDisplayBitsPerPixel(int bitsPerPixel);

    // How many paints were drawn (onPaint called).
    int paintCount() const { return m_paintCount; }

protected:
    bool event(QEvent* e) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void destroyContext();
    // The format asked for, while the native window is still to be made.
    void applyFormat();
    bool contextUsable() const;
    // One paint through onPaint, shown in the framebuffer `target`; with `samples` per
    // pixel when drawing straight (swapping by hand, the panel's own samples).
    void paintInto(unsigned target, int samples);

    PixelType m_pixelType = PixelType::Rgba;
    PixelFormatFlags m_flags = PixelFormatFlag::DrawToWindow | PixelFormatFlag::SupportOpenGL |
                               PixelFormatFlag::DoubleBuffer;
    std::uint8_t m_colorBits = 32;
    std::uint8_t m_depthBits = 32;
    int m_samples = 0;
    int m_pixelsPerInch = 96;
    PrintScale m_printScale = PrintScale::Proportional;
    QFont m_font3D;
    QFont m_font2D;
    OutlineStyle m_font3DFormat = OutlineStyle::Polygons;

    std::unique_ptr<OpenGLFont3D> m_default3D;
    std::unique_ptr<OpenGLFont2D> m_default2D;

    bool m_preInitDone = false;
    bool m_contextFailed = false;
    // The clean-up hook on the context; cut in the destructor, since the
    // context dies in the base class's destructor, after this object is gone.
    QMetaObject::Connection m_contextGone;
    bool m_doubleBuffered = true;
    bool m_inPaint = false;
    bool m_firstFrameDrawn = false;
    int m_paintCount = 0;
    // Manual swapping: paints go to the back buffer; the front one is what shows.
    std::unique_ptr<QOpenGLFramebufferObject> m_back;
    std::unique_ptr<QOpenGLFramebufferObject> m_front;
    // With samples, automatic swapping: the picture drawn with them, then shown.
    std::unique_ptr<QOpenGLFramebufferObject> m_smooth;
};
