#include "view3d/GLPanel.h"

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

GLPanel::MessageHandler& messageHandler()
{
    static GLPanel::MessageHandler handler;
    return handler;
}

bool g_forceFailure = false;
std::optional<bool> g_available;

// Qt reports no system error codes for its contexts; the texts keep their code slot.
QString withCode(const char* text)
{
    return QString::fromLatin1(text) + QLatin1Char('0');
}

} // namespace

PixelFormatFlags keepGdiOrDoubleBuffer(PixelFormatFlags current, PixelFormatFlags value)
{
    const PixelFormatFlags pair = PixelFormatFlag::SupportGdi | PixelFormatFlag::DoubleBuffer;
    if ((value & pair) == pair)
        value &= ~(current & pair); // the newly added one wins
    else if (!(value & pair))
        value |= pair & ~current; // the one not in the current set comes in
    return value;
}

bool hasExtensionWord(const char* extensions, const char* name)
{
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
        if (std::size_t(end - p) == n && std::strncmp(p, name, n) == 0)
            return true;
        p = end;
    }
    return false;
}

QRect printedImageRect(PrintScale scale, QSize image, int& pixelsPerInch, QSize dpi, QSize page)
{
    const int mX = int(dpi.width() * 0.18);
    const int mY = int(dpi.height() * 0.18);
    int right = 0;
    int bottom = 0;
    switch (scale) {
    case PrintScale::Proportional:
        if (pixelsPerInch < 1)
            pixelsPerInch = 96;
        right = int(double(image.width()) / pixelsPerInch * dpi.width()) + mX;
        bottom = int(double(image.height()) / pixelsPerInch * dpi.height()) + mY;
        break;
    case PrintScale::OnePixelPerPixel:
        right = image.width() + mX;
        bottom = image.height() + mY;
        break;
    case PrintScale::PrintToFit: {
        // As large as the printable area less the margins allows, proportions kept,
        // from the top-left margin.
        const double roomW = page.width() - 2.0 * mX;
        const double roomH = page.height() - 2.0 * mY;
        if (image.isEmpty() || roomW <= 0 || roomH <= 0)
            return QRect(mX, mY, 0, 0);
        const double f = std::min(roomW / image.width(), roomH / image.height());
        right = int(image.width() * f) + mX;
        bottom = int(image.height() * f) + mY;
        break;
    }
    }
    return QRect(mX, mY, right - mX, bottom - mY);
}

GLPanel::GLPanel(QWindow* owner) : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate, owner)
{
    // "Arial", 9 pixels high; fontconfig picks the nearest face the system has.
    m_font3D = QFont(QStringLiteral("Arial"));
    m_font3D.setPixelSize(9);
    m_font2D = m_font3D;
    // The keyboard stays with the widgets around the panel, clicked or not.
    setFlag(Qt::WindowDoesNotAcceptFocus);
    applyFormat();
}

GLPanel::~GLPanel()
{
    QObject::disconnect(m_contextGone);
    if (isValid()) {
        makeCurrent();
        destroyContext();
        doneCurrent();
    }
}

void GLPanel::setMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void GLPanel::showMessage(const QString& text)
{
    if (messageHandler())
        messageHandler()(text);
    else
        qWarning().noquote() << text;
}

bool GLPanel::openGLAvailable()
{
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
            ok = surface.isValid() && probe.makeCurrent(&surface);
            if (ok)
                probe.doneCurrent();
        }
        g_available = ok;
    }
    return *g_available;
}

void GLPanel::forceContextFailure(bool fail)
{
    g_forceFailure = fail;
}

void GLPanel::setPixelType(PixelType type)
{
    m_pixelType = type;
}

void GLPanel::setPixelFormatFlags(PixelFormatFlags value)
{
    m_flags = keepGdiOrDoubleBuffer(m_flags, value);
    applyFormat();
}

void GLPanel::setColorBits(std::uint8_t bits)
{
    m_colorBits = bits;
    applyFormat();
}

void GLPanel::setDepthBits(std::uint8_t bits)
{
    m_depthBits = bits;
    applyFormat();
}

void GLPanel::setSamples(int samples)
{
    m_samples = samples;
    applyFormat();
}

void GLPanel::applyFormat()
{
    // The native window is made with its format; later changes would give a context
    // that does not fit the window.
    if (handle())
        return;
    // The samples are taken by the picture the panel draws in (see paintInto), so that
    // the window needs no visual with samples, which many displays do not offer.
    QSurfaceFormat windowFormat = requestedFormat();
    windowFormat.setSamples(0);
    setFormat(windowFormat);
}

QSurfaceFormat GLPanel::requestedFormat() const
{
    QSurfaceFormat f = QSurfaceFormat::defaultFormat();
    // The colour bits are shared out as a 32-bit pixel is: 8 bits per channel with alpha.
    const int perChannel = m_colorBits >= 24 ? 8 : m_colorBits >= 15 ? 5 : 4;
    f.setRedBufferSize(perChannel);
    f.setGreenBufferSize(perChannel);
    f.setBlueBufferSize(perChannel);
    f.setAlphaBufferSize(m_colorBits >= 32 ? 8 : 0);
    // 32-bit depth buffers are rare; 24 is what the drivers give for "as deep as you can".
    f.setDepthBufferSize(std::min<int>(m_depthBits, 24));
    f.setSwapBehavior(m_flags.testFlag(PixelFormatFlag::DoubleBuffer)
                          ? QSurfaceFormat::DoubleBuffer
                          : QSurfaceFormat::SingleBuffer);
    f.setStereo(m_flags.testFlag(PixelFormatFlag::Stereo));
    // Fixed-function drawing: a compatibility context.
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setSamples(m_samples);
    return f;
}

bool GLPanel::event(QEvent* e)
{
    // Qt makes the context with the first paint, after the native window is made and
    // shown; the first of these events comes before it.
    const bool beforeContext = e->type() == QEvent::PlatformSurface ||
                               e->type() == QEvent::Show || e->type() == QEvent::Expose;
    if (beforeContext && !m_preInitDone) {
        m_preInitDone = true;
        if (onPreInit)
            onPreInit(this);
        if (!openGLAvailable()) {
            m_contextFailed = true;
            showMessage(QString::fromUtf8(kNoContextMessage));
        }
    }
    return QOpenGLWindow::event(e);
}

bool GLPanel::contextUsable() const
{
    return !m_contextFailed && context() && context()->isValid();
}

void GLPanel::initializeGL()
{
    // Qt calls this even when the context could not be made; then nothing is drawn.
    if (!contextUsable()) {
        m_contextFailed = true;
        return;
    }
    m_doubleBuffered = m_flags.testFlag(PixelFormatFlag::DoubleBuffer);
    QObject::disconnect(m_contextGone);
    m_contextGone = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        destroyContext();
        doneCurrent();
    });
    if (!onInit)
        return;
    if (font3DEnabled)
        create3DFont();
    if (font2DEnabled)
        create2DFont();
    onInit(this);
}

void GLPanel::resizeGL(int, int)
{
    if (!contextUsable())
        return;
    m_back.reset();
    m_front.reset();
    m_smooth.reset();
    if (onResize)
        onResize(this);
}

void GLPanel::paintGL()
{
    if (!contextUsable())
        return;
    // The first picture drawn with samples makes a software renderer compile the code that
    // brings them down to pixels (≈ 60 ms on Mesa's llvmpipe), and the figure would wait
    // for it. The first frame is drawn without samples; the next, asked for at once,
    // smooths the edges.
    const bool rough = m_samples > 0 && !m_firstFrameDrawn;
    m_firstFrameDrawn = true;
    paintInto(defaultFramebufferObject(), rough ? 0 : m_samples);
    if (rough)
        update();
}

void GLPanel::paintInto(unsigned target, int samples)
{
    if (!onPaint)
        return;
    ++m_paintCount;
    QOpenGLExtraFunctions* f = context()->extraFunctions();
    const QSize size = QSize(width(), height()) * devicePixelRatio();
    auto make = [&] {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(m_samples);
        auto fbo = std::make_unique<QOpenGLFramebufferObject>(size, format);
        fbo->bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return fbo;
    };
    // Where onPaint draws, and which picture is shown from it: straight into the target;
    // into a picture of several samples a pixel, then brought down to the target; or,
    // swapping by hand, into the back picture while the front one is shown.
    const bool manual = swapMode == SwapMode::Manual && m_doubleBuffered;
    QOpenGLFramebufferObject* drawn = nullptr;
    if (manual) {
        if (!m_back || m_back->size() != size) {
            m_back = make();
            m_front = make();
        }
        drawn = m_back.get();
    } else if (samples > 0) {
        if (!m_smooth || m_smooth->size() != size)
            m_smooth = make();
        drawn = m_smooth.get();
    }
    if (drawn)
        drawn->bind();
    else
        f->glBindFramebuffer(GL_FRAMEBUFFER, target);
    m_inPaint = true;
    onPaint(this);
    m_inPaint = false;
    if (const QOpenGLFramebufferObject* shown = manual ? m_front.get() : drawn) {
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, shown->handle());
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        f->glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, size.width(),
                             size.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        f->glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
}

void GLPanel::destroyContext()
{
    m_default3D.reset();
    m_default2D.reset();
    m_back.reset();
    m_front.reset();
    m_smooth.reset();
}

void GLPanel::makeCurrentContext()
{
    if (!isValid()) {
        showMessage(withCode("wglMakeCurrent:"));
        return;
    }
    makeCurrent();
    if (QOpenGLContext::currentContext() != context())
        showMessage(withCode("wglMakeCurrent:"));
}

void GLPanel::doneCurrentContext()
{
    if (isValid())
        doneCurrent();
}

void GLPanel::swapBuffers()
{
    if (!m_doubleBuffered || swapMode == SwapMode::Auto || !m_back)
        return;
    std::swap(m_back, m_front);
    if (m_inPaint)
        m_back->bind();
    else
        update();
}

bool GLPanel::sharesListsWith(GLPanel* other) const
{
    // Qt shares lists between contexts made sharing at creation (the application's
    // shared context); this tells whether the two panels' contexts do.
    return other && isValid() && other->isValid() &&
           QOpenGLContext::areSharing(context(), other->context());
}

void GLPanel::create3DFont()
{
    m_default3D.reset();
    m_default3D = buildOutlineFont(m_font3D, font3DFirstGlyph, m_font3DFormat, font3DExtrusion,
                                   font3DMaxDeviation, font3DGlyphCount);
}

void GLPanel::create2DFont()
{
    m_default2D.reset();
    m_default2D = buildBitmapFont(m_font2D, font2DFirstGlyph, font2DGlyphCount);
}

void GLPanel::textSize3D(const QString& text, double* size) const
{
    ::textSize3D(m_default3D.get(), text, size);
}

void GLPanel::draw3DText(const QString& text)
{
    drawText3D(m_default3D.get(), text);
}

void GLPanel::draw2DText(const QString& text)
{
    drawText2D(m_default2D.get(), text);
}

std::unique_ptr<BmpTexture> GLPanel::loadBmpTexture(const QString& fileName, bool alpha)
{
    const QImage image(fileName);
    if (image.isNull())
        return nullptr;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    auto t = std::make_unique<BmpTexture>();
    t->components = alpha ? 4 : 3;
    t->format = alpha ? GL_RGBA : GL_RGB;
    t->type = GL_UNSIGNED_BYTE;
    t->width = rgb.width();
    t->height = rgb.height();
    t->data.resize(std::size_t(t->width) * t->height * t->components);
    std::uint8_t* out = t->data.data();
    for (int i = 0; i < t->height; ++i) {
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

QImage GLPanel::panelImage()
{
    if (!contextUsable())
        return QImage();
    makeCurrent();
    QOpenGLFramebufferObjectFormat target;
    target.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QImage image;
    {
        QOpenGLFramebufferObject fbo(QSize(width(), height()) * devicePixelRatio(), target);
        paintInto(fbo.handle(), m_samples);
        image = fbo.toImage();
    }
    context()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    image.setDevicePixelRatio(devicePixelRatio());
    return image;
}

void GLPanel::saveImageToFile(const QString& fileName)
{
    const QImage image = panelImage().convertToFormat(QImage::Format_RGB888);
    if (!image.save(fileName, "BMP"))
        throw std::runtime_error("Cannot write the bitmap file " + fileName.toStdString());
}

void GLPanel::printImage()
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        showMessage(QStringLiteral("Imprimir: não há impressora instalada."));
        return;
    }
    const QImage image = panelImage();
    QPrinter printer(QPrinter::HighResolution);
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    const QRect target =
        printedImageRect(m_printScale, image.size(), m_pixelsPerInch, QSize(dpiX, dpiY),
                         printer.pageRect(QPrinter::DevicePixel).size().toSize());
    QPainter painter;
    if (!painter.begin(&printer)) {
        showMessage(QStringLiteral("Imprimir: a impressora não pôde ser iniciada."));
        return;
    }
    painter.drawImage(target, image);
    painter.end();
}

bool GLPanel::hasExtension(const char* name)
{
    if (!QOpenGLContext::currentContext())
        return false;
    return hasExtensionWord(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

int GLPanel::displayBitsPerPixel() const
{
    const QScreen* s = screen();
    return s ? s->depth() : 0;
}

bool GLPanel::setDisplayBitsPerPixel(int)
{
    // Programs do not change the colour depth of a desktop display here.
    return false;
}
