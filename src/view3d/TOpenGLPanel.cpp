/*
 * Carries an OpenGL widget from its first layout event to the end of its context, with the owner's
 * handlers called along the way. The first polish, resize or show event runs OnPreInit and then
 * fixes the surface format, so settings changed later do not reach the context. initializeGL
 * builds the default fonts before OnInit, and paintGL either lets OnPaint draw straight to the
 * widget or, in manual mode, into one of two framebuffer objects that SwapBuffers exchanges. Fonts
 * and framebuffer objects belong to the context, so they are released while it is current. The
 * message handler and the answer of the context probe are shared by all panels.
 */
#include "view3d/TOpenGLPanel.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <GL/gl.h>

#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

TOpenGLPanel::MessageHandler& messageHandler()
{
    // Built on the first call, so a handler can be set even while other static objects are still
    // being initialised.
    static TOpenGLPanel::MessageHandler handler;
    return handler;
}

bool g_forceFailure = false;
// Empty until the probe has run; after that it holds the answer, a failure included, for the rest
// of the process.
std::optional<bool> g_available;

// Qt reports no system error codes for its contexts; the texts keep their code slot.
QString withCode(const char* text)
{
    return QString::fromLatin1(text) + QLatin1Char('0');
}

} // namespace

// Relies on `current` holding exactly one of the two flags, which m_flags does from its default
// value on. With double buffering current, a value holding both loses double buffering and keeps
// GDI; a value holding neither gains GDI.
TPFDFlags keepGdiOrDoubleBuffer(TPFDFlags current, TPFDFlags value)
{
    const TPFDFlags pair = TPFDFlag::f_PFD_SUPPORT_GDI | TPFDFlag::f_PFD_DOUBLEBUFFER;
    if ((value & pair) == pair)
        value &= ~(current & pair); // the newly added one wins
    else if (!(value & pair))
        value |= pair & ~current; // the one not in the current set comes in
    return value;
}

bool hasExtensionWord(const char* extensions, const char* name)
{
    // glGetString may give null, and an empty name would match the empty word left after a
    // trailing space.
    if (!extensions || !name || !*name)
        return false;
    const std::size_t n = std::strlen(name);
    const char* p = extensions;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        // The length is compared first, so that a name which is merely the beginning of a longer
        // word does not match: GL_EXT_texture is not found in GL_EXT_texture3D.
        if (std::size_t(end - p) == n && std::strncmp(p, name, n) == 0)
            return true;
        p = end;
    }
    return false;
}

QRect printedImageRect(TOpenGLPrintScale scale, QSize image, int& pixelsPerInch, QSize dpi,
                       QSize page)
{
    // The margin is 0.18 inch on each axis, in printer dots: 108 dots at 600 dpi.
    const int mX = int(dpi.width() * 0.18);
    const int mY = int(dpi.height() * 0.18);
    int right = 0;
    int bottom = 0;
    switch (scale) {
    case TOpenGLPrintScale::pglProportional:
        // The reset goes back to the caller through the reference, and it also keeps the divisions
        // below away from zero. An image 960 pixels wide at 96 pixels per inch is 10 inches, thus
        // 6000 dots at 600 dpi.
        if (pixelsPerInch < 1)
            pixelsPerInch = 96;
        right = int(double(image.width()) / pixelsPerInch * dpi.width()) + mX;
        bottom = int(double(image.height()) / pixelsPerInch * dpi.height()) + mY;
        break;
    case TOpenGLPrintScale::pglNone:
        right = image.width() + mX;
        bottom = image.height() + mY;
        break;
    case TOpenGLPrintScale::pglPrintToFit: {
        // As large as the printable area less the margins allows, proportions kept,
        // from the top-left margin.
        const double roomW = page.width() - 2.0 * mX;
        const double roomH = page.height() - 2.0 * mY;
        if (image.isEmpty() || roomW <= 0 || roomH <= 0)
            return QRect(mX, mY, 0, 0);
        // The tighter direction sets the scale for both. At 600 dpi a page of 4800 x 6600 dots
        // leaves 4584 x 6384; an image of 764 x 500 gets min(6, 12.768) = 6 and prints at 4584 x
        // 3000.
        const double f = std::min(roomW / image.width(), roomH / image.height());
        right = int(image.width() * f) + mX;
        bottom = int(image.height() * f) + mY;
        break;
    }
    }
    return QRect(mX, mY, right - mX, bottom - mY);
}

TOpenGLPanel::TOpenGLPanel(QWidget* owner) : QOpenGLWidget(owner)
{
    // "Arial", 9 pixels high; fontconfig picks the nearest face the system has.
    m_font3D = QFont(QStringLiteral("Arial"));
    m_font3D.setPixelSize(9);
    m_font2D = m_font3D;
    setFocusPolicy(Qt::NoFocus);
    setFormat(requestedFormat());
}

TOpenGLPanel::~TOpenGLPanel()
{
    // Cut first, so that the hook cannot call back into a panel whose members are already
    // destroyed.
    QObject::disconnect(m_contextGone);
    // The fonts and framebuffers need their context current to free their GL objects, so they go
    // here and not in the member destructors, which run after doneCurrent.
    if (isValid()) {
        makeCurrent();
        DestroyGLContext();
        doneCurrent();
    }
}

void TOpenGLPanel::setMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void TOpenGLPanel::showMessage(const QString& text)
{
    if (messageHandler())
        messageHandler()(text);
    else
        qWarning().noquote() << text;
}

bool TOpenGLPanel::openGLAvailable()
{
    // Tested ahead of the remembered answer and never stored in it, so switching the forced
    // failure off brings the real answer back.
    if (g_forceFailure)
        return false;
    if (!g_available) {
        // The offscreen and minimal platforms can make contexts (through the X server when
        // there is one) but cannot show a GL widget inside a window.
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
            g_available = false;
            return false;
        }
        QOpenGLContext probe;
        bool ok = probe.create();
        if (ok) {
            QOffscreenSurface surface;
            surface.setFormat(probe.format());
            surface.create();
            // Creating a context is not enough to say yes: it must also become current on a
            // surface of the same format.
            ok = surface.isValid() && probe.makeCurrent(&surface);
            if (ok)
                probe.doneCurrent();
        }
        g_available = ok;
    }
    return *g_available;
}

void TOpenGLPanel::forceContextFailure(bool fail)
{
    g_forceFailure = fail;
}

void TOpenGLPanel::SetPFDPixelType(TPFDPixelTypes type)
{
    m_pixelType = type;
}

void TOpenGLPanel::SetPFDFlags(TPFDFlags value)
{
    m_flags = keepGdiOrDoubleBuffer(m_flags, value);
}

QSurfaceFormat TOpenGLPanel::requestedFormat() const
{
    // Starting from the application's default format keeps the settings not overridden below, such
    // as the sample count.
    QSurfaceFormat f = QSurfaceFormat::defaultFormat();
    // The colour bits are shared out as a 32-bit pixel is: 8 bits per channel with alpha.
    const int perChannel = m_colorBits >= 24 ? 8 : m_colorBits >= 15 ? 5 : 4;
    f.setRedBufferSize(perChannel);
    f.setGreenBufferSize(perChannel);
    f.setBlueBufferSize(perChannel);
    f.setAlphaBufferSize(m_colorBits >= 32 ? 8 : 0);
    // 32-bit depth buffers are rare; 24 is what the drivers give for "as deep as you can".
    f.setDepthBufferSize(std::min<int>(m_depthBits, 24));
    f.setSwapBehavior(m_flags.testFlag(TPFDFlag::f_PFD_DOUBLEBUFFER)
                          ? QSurfaceFormat::DoubleBuffer
                          : QSurfaceFormat::SingleBuffer);
    f.setStereo(m_flags.testFlag(TPFDFlag::f_PFD_STEREO));
    // Fixed-function drawing: a compatibility context.
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    return f;
}

bool TOpenGLPanel::event(QEvent* e)
{
    // Qt makes the context when the panel is first laid out or shown; the first of these
    // events is the last moment before it exists.
    const bool beforeContext =
        e->type() == QEvent::Polish || e->type() == QEvent::Resize || e->type() == QEvent::Show;
    if (beforeContext && !m_preInitDone) {
        // Set before the handler runs, because a handler that resizes or shows the panel can send
        // another of these events from inside this one.
        m_preInitDone = true;
        if (OnPreInit)
            OnPreInit(this);
        // Replaces the format set in the constructor, so that what OnPreInit changed counts.
        setFormat(requestedFormat());
        if (!openGLAvailable()) {
            m_contextFailed = true;
            showMessage(QStringLiteral("Open GL Context Create Failed"));
        }
    }
    return QOpenGLWidget::event(e);
}

void TOpenGLPanel::initializeGL()
{
    // Taken once per context: later flag changes leave the format of a living context as it is, so
    // painting and swapping go by this copy.
    m_doubleBuffered = m_flags.testFlag(TPFDFlag::f_PFD_DOUBLEBUFFER);
    // Qt calls initializeGL again when the widget gets a new context, for example after moving to
    // another window; the hook must then follow the new one.
    QObject::disconnect(m_contextGone);
    m_contextGone = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        DestroyGLContext();
        doneCurrent();
    });
    // Without an OnInit handler the default fonts are not built either, even when they are
    // enabled.
    if (!OnInit)
        return;
    // Fonts come before OnInit so that the handler can already measure and draw text with them.
    if (Font3D_Enabled)
        Create3DFont();
    if (Font2D_Enabled)
        Create2DFont();
    OnInit(this);
}

void TOpenGLPanel::resizeGL(int, int)
{
    // Both pictures are dropped with the old size. In manual mode the next paint makes new black
    // ones, and the panel shows black until a swap.
    m_back.reset();
    m_front.reset();
    if (OnResize)
        OnResize(this);
}

void TOpenGLPanel::paintGL()
{
    if (!OnPaint)
        return;
    ++m_paintCount;
    if (GLSwapBuffers == TOpenGLSwapBuffers::Auto || !m_doubleBuffered) {
        OnPaint(this);
        return;
    }
    // Framebuffers are measured in device pixels: a 400 x 300 panel at a ratio of 1.5 needs 600 x
    // 450.
    const QSize size = QSize(width(), height()) * devicePixelRatio();
    if (!m_back || m_back->size() != size) {
        auto make = [&] {
            auto fbo = std::make_unique<QOpenGLFramebufferObject>(
                size, QOpenGLFramebufferObject::CombinedDepthStencil);
            fbo->bind();
            // New framebuffer contents are undefined, and the front one may be shown before
            // anything has been swapped into it.
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return fbo;
        };
        m_back = make();
        m_front = make();
    }
    m_back->bind();
    // Tells SwapBuffers that the drawing is still going on, so it must bind the new back buffer
    // instead of asking for another paint.
    m_inPaint = true;
    OnPaint(this);
    m_inPaint = false;
    QOpenGLExtraFunctions* f = context()->extraFunctions();
    // The front buffer is looked up after OnPaint, since a swap inside the handler changes which
    // one it is. Without a swap the previous picture is shown again.
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_front->handle());
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
    f->glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, size.width(), size.height(),
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit left separate read and draw bindings; both go back to the widget's own framebuffer,
    // from which Qt composes the window.
    f->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

// Needs the panel's context current. Calling it twice does no harm, as the pointers are empty
// after the first time.
void TOpenGLPanel::DestroyGLContext()
{
    m_default3D.reset();
    m_default2D.reset();
    m_back.reset();
    m_front.reset();
}

void TOpenGLPanel::MakeOpenGLPanelCurrent()
{
    if (!isValid()) {
        showMessage(withCode("wglMakeCurrent:"));
        return;
    }
    makeCurrent();
    // makeCurrent returns nothing, so success is judged by asking which context is current now.
    if (QOpenGLContext::currentContext() != context())
        showMessage(withCode("wglMakeCurrent:"));
}

void TOpenGLPanel::MakeOpenGLPanelNotCurrent()
{
    if (isValid())
        doneCurrent();
}

void TOpenGLPanel::SwapBuffers()
{
    if (!m_doubleBuffered || GLSwapBuffers == TOpenGLSwapBuffers::Auto || !m_back)
        return;
    // The buffers trade places and nothing is copied: the new back buffer holds the picture shown
    // before, so OnPaint has to clear it or draw over it.
    std::swap(m_back, m_front);
    if (m_inPaint)
        m_back->bind();
    else
        update();
}

bool TOpenGLPanel::PanelShareLists(TOpenGLPanel* other) const
{
    // Qt shares lists between contexts made sharing at creation (the application's
    // shared context); this tells whether the two panels' contexts do.
    return other && isValid() && other->isValid() &&
           QOpenGLContext::areSharing(context(), other->context());
}

void TOpenGLPanel::Create3DFont()
{
    // The old font goes first, so its display lists are free before new ones are reserved. If
    // building fails, the panel is left with no default font.
    m_default3D.reset();
    m_default3D = Create3DFont(m_font3D, Font3D_FirstGylph, m_font3DFormat, Font3D_Extrustion,
                               Font3D_MaxDeviation, Font3D_NumGylph);
}

std::unique_ptr<OpenGLFont3D> TOpenGLPanel::Create3DFont(const QFont& font, int first,
                                                         TFont3DFormat format, float extrusion,
                                                         float deviation, int count)
{
    return buildOutlineFont(font, first, format, extrusion, deviation, count);
}

void TOpenGLPanel::Create2DFont()
{
    m_default2D.reset();
    m_default2D = Create2DFont(m_font2D, Font2D_FirstGylph, Font2D_NumGylph);
}

std::unique_ptr<OpenGLFont2D> TOpenGLPanel::Create2DFont(const QFont& font, int first, int count)
{
    return buildBitmapFont(font, first, count);
}

void TOpenGLPanel::Get3DTextSize(const QString& text, double* size) const
{
    textSize3D(m_default3D.get(), text, size);
}

void TOpenGLPanel::Get3DTextSize(const OpenGLFont3D* font, const QString& text, double* size) const
{
    textSize3D(font, text, size);
}

void TOpenGLPanel::Draw3DText(const QString& text)
{
    drawText3D(m_default3D.get(), text);
}

void TOpenGLPanel::Draw3DText(const OpenGLFont3D* font, const QString& text)
{
    drawText3D(font, text);
}

void TOpenGLPanel::Draw2DText(const QString& text)
{
    drawText2D(m_default2D.get(), text);
}

void TOpenGLPanel::Draw2DText(const OpenGLFont2D* font, const QString& text)
{
    drawText2D(font, text);
}

std::unique_ptr<BMPTexture> TOpenGLPanel::LoadBMPTexture(const QString& fileName, bool alpha)
{
    const QImage image(fileName);
    if (image.isNull())
        return nullptr;
    // Any alpha in the picture is dropped here, which is why the alpha written below is a constant
    // 255.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    auto t = std::make_unique<BMPTexture>();
    t->components = alpha ? 4 : 3;
    t->format = alpha ? GL_RGBA : GL_RGB;
    t->type = GL_UNSIGNED_BYTE;
    t->width = rgb.width();
    t->height = rgb.height();
    // Rows are packed without padding. An RGB row of 3 pixels takes 9 bytes, so uploading it needs
    // GL_UNPACK_ALIGNMENT set to 1 rather than GL's default of 4.
    t->data.resize(std::size_t(t->width) * t->height * t->components);
    std::uint8_t* out = t->data.data();
    for (int i = 0; i < t->height; ++i) {
        // OpenGL takes the first row as the bottom one, so with 4 rows the first one written is
        // row 3. Going through constScanLine skips the padding QImage puts after its rows.
        const uchar* row = rgb.constScanLine(t->height - 1 - i);
        for (int x = 0; x < t->width; ++x) {
            *out++ = row[3 * x];
            *out++ = row[3 * x + 1];
            *out++ = row[3 * x + 2];
            if (alpha)
                *out++ = 255;
        }
    }
    return t;
}

QImage TOpenGLPanel::panelImage()
{
    // grabFramebuffer renders the panel anew, so saving or printing runs OnPaint and raises the
    // paint count. Without a context the ordinary widget picture is taken.
    if (isValid())
        return grabFramebuffer();
    return grab().toImage();
}

void TOpenGLPanel::SaveOpenGLPanelToFile(const QString& fileName)
{
    const QImage image = panelImage().convertToFormat(QImage::Format_RGB888);
    if (!image.save(fileName, "BMP"))
        throw std::runtime_error("Cannot write the bitmap file " + fileName.toStdString());
}

void TOpenGLPanel::PrintOpenGLPanel()
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        showMessage(QStringLiteral("Print: no printer is installed"));
        return;
    }
    const QImage image = panelImage();
    QPrinter printer(QPrinter::HighResolution);
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    // Passing m_pixelsPerInch by reference lets a value below 1 be corrected in the panel itself
    // when the scale is proportional.
    const QRect target =
        printedImageRect(m_printScale, image.size(), m_pixelsPerInch, QSize(dpiX, dpiY),
                         printer.pageRect(QPrinter::DevicePixel).size().toSize());
    QPainter painter;
    if (!painter.begin(&printer)) {
        showMessage(QStringLiteral("Print: the printer could not be started"));
        return;
    }
    painter.drawImage(target, image);
    painter.end();
}

bool TOpenGLPanel::QueryOpenGLExtention(const char* name)
{
    // Asks whichever context is current, which need not be this panel's; call
    // MakeOpenGLPanelCurrent first when outside the GL events.
    if (!QOpenGLContext::currentContext())
        return false;
    return hasExtensionWord(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

int TOpenGLPanel::GetDisplayBPP() const
{
    const QScreen* s = screen();
    return s ? s->depth() : 0;
}

bool TOpenGLPanel::SetDisplayBPP(int)
{
    // Programs do not change the colour depth of a desktop display here.
    return false;
}
