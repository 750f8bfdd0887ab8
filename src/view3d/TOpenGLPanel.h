#pragma once

#include "view3d/OpenGLFonts.h"

#include <QFlags>
#include <QFont>
#include <QOpenGLWidget>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QOpenGLFramebufferObject;

enum class TPFDPixelTypes
{
    f_PFD_TYPE_RGBA,
    f_PFD_TYPE_COLORINDEX,
};

enum class TOpenGLSwapBuffers
{
    Auto,   // the panel shows each paint as soon as it is drawn
    Manual, // nothing shows until the owner calls SwapBuffers
};

enum class TOpenGLPrintScale
{
    pglNone,         // one printer pixel per screen pixel
    pglPrintToFit,   // as large as the page allows, proportions kept
    pglProportional, // the screen size at PixelsPerInch, in inches on paper
};

enum class TPFDFlag : std::uint16_t
{
    f_PFD_DRAW_TO_WINDOW = 1 << 0,
    f_PFD_DRAW_TO_BITMAP = 1 << 1,
    f_PFD_SUPPORT_GDI = 1 << 2,
    f_PFD_SUPPORT_OPENGL = 1 << 3,
    f_PFD_GENERIC_ACCELERATED = 1 << 4,
    f_PFD_GENERIC_FORMAT = 1 << 5,
    f_PFD_NEED_PALETTE = 1 << 6,
    f_PFD_NEED_SYSTEM_PALETTE = 1 << 7,
    f_PFD_DOUBLEBUFFER = 1 << 8,
    f_PFD_STEREO = 1 << 9,
    f_PFD_SWAP_LAYER_BUFFERS = 1 << 10,
};
Q_DECLARE_FLAGS(TPFDFlags, TPFDFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPFDFlags)

// Texture data read from a picture: rows bottom first, R G B (A = 255) bytes per pixel.
struct BMPTexture
{
    int components = 3; // 3 or 4
    int width = 0;
    int height = 0;
    std::uint32_t format = 0; // GL_RGB or GL_RGBA
    std::uint32_t type = 0;   // GL_UNSIGNED_BYTE
    std::vector<std::uint8_t> data;
};

// The GDI and double-buffer rule of the flags: exactly one of f_PFD_SUPPORT_GDI and
// f_PFD_DOUBLEBUFFER is in the set. When `value` holds both, the one newly added wins;
// when it holds neither, the one just removed is replaced by the other.
TPFDFlags keepGdiOrDoubleBuffer(TPFDFlags current, TPFDFlags value);

// True when `name` is one whole word of the space-separated `extensions`.
bool hasExtensionWord(const char* extensions, const char* name);

// Where PrintOpenGLPanel puts an image of `image` pixels on a page of `dpi` dots per inch
// with a printable area of `page` dots. `pixelsPerInch` below 1 is reset to 96.
QRect printedImageRect(TOpenGLPrintScale scale, QSize image, int& pixelsPerInch, QSize dpi,
                       QSize page);

// A panel that owns an OpenGL context and draws through four events, each run with the
// context current: OnPreInit (before the context exists), OnInit, OnResize and OnPaint.
// Beside them: outline and bitmap text, texture loading, printing and saving the image,
// and the extension query.
//
// The context is Qt's: the pixel-format properties become the panel's QSurfaceFormat
// (colour bits split over red, green, blue and alpha, depth bits, double buffering).
// Colour-index pixels, palettes, GDI drawing and the other descriptor flags have no
// counterpart there; their setters keep their values and rules, and the format ignores
// them.
class TOpenGLPanel : public QOpenGLWidget
{
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(TOpenGLPanel* sender)>;
    // Where the panel's failure messages go (English texts). By default they are logged.
    using MessageHandler = std::function<void(const QString& text)>;

    explicit TOpenGLPanel(QWidget* owner = nullptr);
    ~TOpenGLPanel() override;

    static void setMessageHandler(MessageHandler handler);
    static void showMessage(const QString& text);
    // Whether a context can be made on this display; asked once and remembered.
    static bool openGLAvailable();
    // For tests: every context creation fails from now on (until set back).
    static void forceContextFailure(bool fail);

    NotifyEvent OnPreInit;
    NotifyEvent OnInit;
    NotifyEvent OnResize;
    NotifyEvent OnPaint;

    TPFDPixelTypes PixelType() const { return m_pixelType; }
    void SetPFDPixelType(TPFDPixelTypes type);
    TPFDFlags PFDFlags() const { return m_flags; }
    void SetPFDFlags(TPFDFlags value);
    std::uint8_t cColorBits() const { return m_colorBits; }
    void SetPFDNumColorBits(std::uint8_t bits) { m_colorBits = bits; }
    std::uint8_t cDepthBits() const { return m_depthBits; }
    void SetPFDNumDepthBits(std::uint8_t bits) { m_depthBits = bits; }
    TOpenGLSwapBuffers GLSwapBuffers = TOpenGLSwapBuffers::Auto;
    int PixelsPerInch() const { return m_pixelsPerInch; }
    void SetOpenGLPixelsPerInch(int ppi) { m_pixelsPerInch = ppi; }
    TOpenGLPrintScale PrintScale() const { return m_printScale; }
    void SetOpenGLPrintScale(TOpenGLPrintScale scale) { m_printScale = scale; }

    bool Font3D_Enabled = false;
    const QFont& Font3D_Type() const { return m_font3D; }
    void SetFont3DType(const QFont& font) { m_font3D = font; }
    int Font3D_FirstGylph = 32;
    int Font3D_NumGylph = 96;
    float Font3D_MaxDeviation = 0;
    float Font3D_Extrustion = 0.1f;
    TFont3DFormat Font3D_Format() const { return m_font3DFormat; }
    void SetFont3DFormat(TFont3DFormat format) { m_font3DFormat = format; }
    bool Font2D_Enabled = false;
    const QFont& Font2D_Type() const { return m_font2D; }
    void SetFont(const QFont& font) { m_font2D = font; }
    int Font2D_FirstGylph = 32;
    int Font2D_NumGylph = 96;

    // The surface format the properties ask for.
    QSurfaceFormat requestedFormat() const;
    // True once the context exists (and it could be made).
    bool hasContext() const { return isValid(); }
    bool contextFailed() const { return m_contextFailed; }
    // True while the context of the last paint has double buffering.
    bool isDoubleBuffered() const { return m_doubleBuffered; }

    void MakeOpenGLPanelCurrent();
    void MakeOpenGLPanelNotCurrent();
    // Manual mode: shows what was drawn since the last swap.
    void SwapBuffers();
    bool PanelShareLists(TOpenGLPanel* other) const;

    void Create3DFont();
    std::unique_ptr<OpenGLFont3D> Create3DFont(const QFont& font, int first, TFont3DFormat format,
                                               float extrusion, float deviation, int count);
    void Create2DFont();
    std::unique_ptr<OpenGLFont2D> Create2DFont(const QFont& font, int first, int count);
    const OpenGLFont3D* defaultFont3D() const { return m_default3D.get(); }
    const OpenGLFont2D* defaultFont2D() const { return m_default2D.get(); }

    void Get3DTextSize(const QString& text, double* size) const;
    void Get3DTextSize(const OpenGLFont3D* font, const QString& text, double* size) const;
    void Draw3DText(const QString& text);
    void Draw3DText(const OpenGLFont3D* font, const QString& text);
    void Draw2DText(const QString& text);
    void Draw2DText(const OpenGLFont2D* font, const QString& text);

    // None for a missing or unreadable picture.
    static std::unique_ptr<BMPTexture> LoadBMPTexture(const QString& fileName, bool alpha);

    // The panel's picture as it shows now.
    QImage panelImage();
    // Saves the picture as a Windows bitmap; throws std::runtime_error when it cannot.
    void SaveOpenGLPanelToFile(const QString& fileName);
    // Prints the picture on the default printer; with no printer, says so and does nothing.
    void PrintOpenGLPanel();
    bool QueryOpenGLExtention(const char* name);

    // The screen's colour depth. Changing it is left to the desktop: SetDisplayBPP answers
    // false.
    int GetDisplayBPP() const;
    bool SetDisplayBPP(int bitsPerPixel);

    // How many paints were drawn (OnPaint called).
    int paintCount() const { return m_paintCount; }

protected:
    bool event(QEvent* e) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void DestroyGLContext();

    TPFDPixelTypes m_pixelType = TPFDPixelTypes::f_PFD_TYPE_RGBA;
    TPFDFlags m_flags = TPFDFlag::f_PFD_DRAW_TO_WINDOW | TPFDFlag::f_PFD_SUPPORT_OPENGL |
                        TPFDFlag::f_PFD_DOUBLEBUFFER;
    std::uint8_t m_colorBits = 32;
    std::uint8_t m_depthBits = 32;
    int m_pixelsPerInch = 96;
    TOpenGLPrintScale m_printScale = TOpenGLPrintScale::pglProportional;
    QFont m_font3D;
    QFont m_font2D;
    TFont3DFormat m_font3DFormat = TFont3DFormat::f_WGL_FONT_POLYGONS;

    std::unique_ptr<OpenGLFont3D> m_default3D;
    std::unique_ptr<OpenGLFont2D> m_default2D;

    bool m_preInitDone = false;
    bool m_contextFailed = false;
    // The clean-up hook on the context; cut in the destructor, since the
    // context dies in the base class's destructor, after this object is gone.
    QMetaObject::Connection m_contextGone;
    bool m_doubleBuffered = true;
    bool m_inPaint = false;
    int m_paintCount = 0;
    // Manual swapping: paints go to the back buffer; the front one is what shows.
    std::unique_ptr<QOpenGLFramebufferObject> m_back;
    std::unique_ptr<QOpenGLFramebufferObject> m_front;
};
