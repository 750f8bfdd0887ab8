/*
 * Shows the figure and bare OpenGL panels in real windows and checks what they draw by reading
 * pixels back. FigureWindow wraps the figure for the tests of the whole picture, while tests of
 * the panel alone give a GLPanel its callbacks, show it and wait until it is exposed. Panels and
 * their contexts come to life only while events are processed, so the tests wait for a condition
 * before they touch them. Messages from the panels go to one shared list that is emptied before
 * each test. Without OpenGL nothing runs, and the printer and screenshot tests skip themselves
 * when their surroundings do not fit.
 */
#include "core/ViewRequests.h"
#include "view3d/BuildingFigure.h"
#include "view3d/GLPanel.h"

#include "support/TestHelpers.h"
#include <QDir>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QPainterPath>
#include <QPrinterInfo>
#include <QRawFont>
#include <QScreen>
#include <QTemporaryDir>

#include <QtTest>

#include <GL/gl.h>

#include <cmath>
#include <stdexcept>

// Needed for the columns of these types in the _data() functions.
Q_DECLARE_METATYPE(BuildingKind)
Q_DECLARE_METATYPE(SwapMode)

namespace {

// The figure is square, so project() works with an aspect ratio of 1.
constexpr int kSide = 480;

// Where a model point shows in the panel's picture (top-left origin), as the figure
// projects it.
QPoint project(const ViewState& v, int w, int h, QVector3D point)
{
    // Each call multiplies on the right, so a point is turned first, then tilted, moved and
    // projected last. Changing the order of these lines would give other pixels.
    QMatrix4x4 m;
    m.perspective(45, float(w) / h, 1, 2000);
    // The upward shift grows with the distance: at -20 it is -0.05 · -20 = 1, plus the lift.
    m.translate(0, float(-0.05 * v.distance + v.lift), float(v.distance));
    m.rotate(float(v.tilt), 1, 0, 0);
    m.rotate(float(v.turn), 0, 1, 0);
    // Mapping a point also divides by w, so the result lies in -1 to 1 for whatever is in view.
    const QVector3D ndc = m.map(point);
    // Centre 0 becomes half the size, 240 of 480. The y axis points up here and down in an image,
    // hence 1 - y.
    return QPoint(int((ndc.x() + 1) / 2 * w), int((1 - ndc.y()) / 2 * h));
}

// Each channel may be 2 steps of 255 off, which allows for rounding on the way through OpenGL. For
// 0.61 the target is 155.55, so 154 to 157 pass.
bool closeTo(QRgb pixel, double r, double g, double b)
{
    auto near = [](int c, double want) { return std::abs(c - want * 255) <= 2; };
    return near(qRed(pixel), r) && near(qGreen(pixel), g) && near(qBlue(pixel), b);
}

QString rgb(QRgb p)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

// The highlight code is not part of a ViewState; FigureWindow::show passes it on separately.
ViewState stateOf(const ViewRequest& r)
{
    return {r.tilt, r.turn, r.distance, r.opacity, r.lift};
}

// The frame shown on its own, as on the dimensions page.
struct FigureWindow
{
    BuildingFigure frame;
    FigureWindow()
    {
        // The frame is prepared and given its size before it is shown, so both are in place when
        // the first paint comes.
        frame.prepareFigure();
        frame.resize(kSide, kSide);
        frame.show();
    }
    // The panel comes after the frame's first paint, its context with the panel's own.
    bool ready()
    {
        // Exposure alone is not enough, as panel() may still be null then. The other methods use
        // the panel without a check, so a test must see this return true before it calls them.
        return QTest::qWaitForWindowExposed(&frame) &&
               QTest::qWaitFor([this] { return frame.panel() && frame.panel()->hasContext(); });
    }
    QImage picture()
    {
        // Without an alpha channel, pixel comparisons and saved pictures deal with plain opaque
        // colours.
        return frame.panel()->panelImage().convertToFormat(QImage::Format_RGB32);
    }
    void show(BuildingKind kind, const ViewRequest& r)
    {
        frame.setBuildingKind(kind);
        frame.setHighlightCode(r.highlight);
        frame.applyViewState(stateOf(r));
    }
};

} // namespace

// The panel and the figure drawn for real with OpenGL (under an X server).
class TestFigureGl : public QObject
{
    Q_OBJECT

    QStringList m_messages;

private slots:
    void initTestCase()
    {
        // The handler is static and so serves every panel that the tests make. It is set before
        // the first use of OpenGL, so messages from that are collected too.
        GLPanel::setMessageHandler([this](const QString& text) { m_messages << text; });
        // A failure in initTestCase makes Qt Test leave out all the other tests, so they need no
        // check of their own.
        if (!GLPanel::openGLAvailable())
            QFAIL("no OpenGL context can be made on this display");
    }

    // Runs before each row of each test, so a check for an empty list concerns that row alone.
    void init() { m_messages.clear(); }

    void rendersEachKind_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<double>("wallGrey");
        // The same model point is looked at for every kind; on the multi-storey building the wall
        // there has a darker grey.
        QTest::newRow("gable") << BuildingKind::Gable << 0.7;
        QTest::newRow("mono-pitch") << BuildingKind::MonoPitch << 0.7;
        QTest::newRow("arch") << BuildingKind::Arch << 0.7;
        QTest::newRow("multi-storey") << BuildingKind::MultiStorey << 0.6;
    }

    // Seen from the side of walls A: the sky, the ground and a wall in their colours.
    void rendersEachKind()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(double, wallGrey);
        FigureWindow w;
        QVERIFY(w.ready());
        // Tilt 20, turn 0 and distance -20 at opacity 1. An opaque wall shows its own grey, with
        // nothing blended in from behind.
        const ViewRequest view{20, 0, -20, 1, 0, 1};
        w.show(kind, view);
        const QImage img = w.picture();
        // The picture is in device pixels, so the logical size is scaled by the screen's ratio.
        QCOMPARE(img.size(), QSize(kSide, kSide) * w.frame.devicePixelRatio());
        const ViewState v = stateOf(view);
        const QRgb sky = img.pixel(3, 3);
        QVERIFY2(closeTo(sky, 0.61, 0.87, 0.94), qPrintable(rgb(sky)));
        // A point at ground level near a corner, away from the building.
        const QPoint groundAt = project(v, kSide, kSide, {-5.5f, 0, 4.5f});
        const QRgb ground = img.pixel(groundAt);
        QVERIFY2(closeTo(ground, 0, 0.5, 0), qPrintable(rgb(ground)));
        // The point must lie on bare wall, since a label or an edge line there would give another
        // colour.
        const QPoint wallAt = project(v, kSide, kSide, {2.6f, 0.4f, 2});
        const QRgb wall = img.pixel(wallAt);
        QVERIFY2(closeTo(wall, wallGrey, wallGrey, wallGrey), qPrintable(rgb(wall)));
        QVERIFY(m_messages.isEmpty());
    }

    // The frame is painted (the sky) before its panel and GL context are made, and a view
    // asked for before the context exists is the one the figure is drawn in.
    void panelComesAfterTheFirstPaint()
    {
        BuildingFigure frame;
        frame.prepareFigure();
        const ViewState asked{60, 120, -20, 0.5, 1};
        frame.applyViewState(asked);
        // Stays -1 if the signal never comes, so the check for at least 1 fails in that case too.
        int paintsBeforePanel = -1;
        // The count is read while the signal is being sent, which fixes the moment the panel is
        // made. Read after the waits, it would include later paints.
        connect(&frame, &BuildingFigure::panelMade, this,
                [&] { paintsBeforePanel = frame.paintCount(); });
        // Neither preparing the frame nor giving it a view may create the panel.
        QVERIFY(!frame.panel());
        frame.resize(kSide, kSide);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(QTest::qWaitFor([&] { return frame.panel() && frame.panel()->hasContext(); }));
        QVERIFY(paintsBeforePanel >= 1);
        // The context can exist before anything has been drawn, so the first paint is waited for
        // separately.
        QTRY_VERIFY(frame.panel()->paintCount() > 0);
        QCOMPARE(frame.viewState(), asked);
        QVERIFY(m_messages.isEmpty());
    }

    // Left drag turns and tilts (a full panel height is 360°, held at 90), right drag
    // lifts, the wheel zooms; the view stays where the user left it.
    void mouseAndWheelMoveTheView()
    {
        FigureWindow w;
        QVERIFY(w.ready());
        w.frame.applyViewState({30, 45, -15, 1, 0});
        // Through the window system, as the pointer's events come to the panel's window.
        GLPanel* panel = w.frame.panel();
        QTest::mousePress(panel, Qt::LeftButton, {}, {10, 10});
        QVERIFY(w.frame.isDragging());
        // 30 + 360 goes past the upper limit and is held at 90; the pointer has not moved
        // sideways, so the turn stays 45.
        QTest::mouseMove(panel, {10, 10 + panel->height()});
        QCOMPARE(w.frame.viewState().tilt, 90.0);
        QCOMPARE(w.frame.viewState().turn, 45.0);
        // The pointer is back at the height of the press, and the tilt returns to 30 although it
        // had been held at 90. A drag is thus measured from where it began and not from the
        // previous move. The full width brings the turn round to 45 again.
        QTest::mouseMove(panel, {10 + panel->width(), 10});
        QCOMPARE(w.frame.viewState().tilt, 30.0);
        QCOMPARE(w.frame.viewState().turn, 45.0);
        QTest::mouseMove(panel, {10 + panel->width() / 4, 10});
        // 45 + 90 = 135. The tolerance covers a panel width that 4 does not divide evenly.
        QZB_COMPARE_NEAR(w.frame.viewState().turn, 135, 1);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, {10, 10});
        QVERIFY(!w.frame.isDragging());

        QTest::mousePress(panel, Qt::RightButton, {}, {10, 100});
        // Moving 20 pixels up lifts by 2, or 0.1 for each pixel.
        QTest::mouseMove(panel, {10, 80});
        QZB_COMPARE_NEAR(w.frame.viewState().lift, 2.0, 1e-9);
        QTest::mouseRelease(panel, Qt::RightButton, {}, {10, 80});

        // Moving without a button changes nothing.
        const ViewState before = w.frame.viewState();
        // Both buttons are released, so this also shows that neither drag is still going on.
        QTest::mouseMove(panel, {200, 200});
        QVERIFY(w.frame.viewState() == before);

        // Qt's test library has no wheel; the event as the window system hands it over.
        for (int i = 0; i < 10; ++i) {
            // An angle delta of -120 is one notch of a common wheel. sendEvent delivers it at
            // once, so the distance can be read straight after the loop.
            QWheelEvent e(QPointF(50, 50), panel->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(panel, &e);
        }
        QZB_COMPARE_NEAR(w.frame.viewState().distance, (-15 / std::pow(0.97, 10)), 1e-9);
    }

    // The figure's outline font: "a" measures as its glyph's ink in em units, with the
    // extrusion as depth.
    void labelFontMeasuresGlyphInk()
    {
        FigureWindow w;
        QVERIFY(w.ready());
        // The font may be built later than the context, so it is waited for.
        QTRY_VERIFY(w.frame.hasLabelFont());
        const OpenGLFont3D* font = w.frame.labelFont();
        // The font covers the 192 characters from 32 up to 223, and a character's metrics are
        // found at its code minus 32.
        QCOMPARE(font->first, 32);
        QCOMPARE(font->count, 192);

        // Starting at -1 shows that all three values are really written.
        double size[3] = {-1, -1, -1};
        ::textSize3D(font, QStringLiteral("a"), size);
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(50);
        const QRawFont raw = QRawFont::fromFont(arial);
        const auto glyphs = raw.glyphIndexesForString(QStringLiteral("a"));
        // The ink box is in pixels for a 50 pixel font; divided by that size it is in em units, as
        // the measured text is.
        const QRectF ink = raw.pathForGlyph(glyphs[0]).boundingRect();
        // The outline is built with a coarse deviation; its ink is the glyph's within 1%.
        QZB_COMPARE_NEAR(size[0], ink.width() / raw.pixelSize(), 0.01);
        QZB_COMPARE_NEAR(size[1], ink.height() / raw.pixelSize(), 0.01);
        QCOMPARE(size[2], 1.0);
        // A broad range that also catches the case where both measurements are wrong in the same
        // way, for instance both 0.
        QVERIFY(size[0] > 0.3 && size[0] < 0.8);

        // Advances of all but the last letter, then the last one's ink.
        double two[3];
        ::textSize3D(font, QStringLiteral("aa"), two);
        QVERIFY(two[0] > size[0]);
        // The index is 97 - 32 = 65.
        const GlyphMetricsFloat& a = font->metrics[std::size_t('a' - 32)];
        QZB_COMPARE_NEAR(two[0], (a.cellIncX + a.blackBoxX), 1e-6);

        // One character outside the font: nothing, all zero; an empty text: untouched.
        double bad[3] = {5, 5, 5};
        ::textSize3D(font, QStringLiteral("a\ta"), bad);
        QCOMPARE(bad[0] + bad[1] + bad[2], 0.0);
        double untouched[3] = {5, 5, 5};
        ::textSize3D(font, QString(), untouched);
        QCOMPARE(untouched[0], 5.0);
    }

    // A text with a character outside the font draws nothing at all.
    void textOutsideFontDrawsNothing()
    {
        GLPanel panel;
        // The paint callback reads this through its reference, so each new picture can show
        // another text.
        QString text;
        QImage drawn;
        // The font is made here because building it needs the panel's context, which does not
        // exist before.
        panel.onInit = [](GLPanel* p) {
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(50);
            p->setFont3D(f);
            p->create3DFont();
        };
        panel.onPaint = [&](GLPanel* p) {
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // Four units across 200 pixels make one em 50 pixels high, so the strokes are thick
            // enough to count.
            glOrtho(0, 4, -1, 3, -10, 10);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glColor3f(0, 0, 0);
            GLint before = 0;
            // Drawing text must leave the winding setting as it found it, also when it draws
            // nothing. A QCOMPARE that fails in here ends only the callback, but the test is still
            // recorded as failed.
            glGetIntegerv(GL_FRONT_FACE, &before);
            p->draw3DText(text);
            GLint after = 0;
            glGetIntegerv(GL_FRONT_FACE, &after);
            QCOMPARE(after, before);
        };
        panel.resize(200, 200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Without a font every count of dark pixels would be 0, and the checks for 0 would prove
        // nothing.
        QVERIFY(panel.defaultFont3D());
        // Sets the text and has the panel drawn again, then counts the dark pixels. The order
        // matters, as the callback uses whatever the text is at that moment.
        auto blackPixels = [&](const QString& t) {
            text = t;
            const QImage img = panel.panelImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += qGray(img.pixel(x, y)) < 128;
            return n;
        };
        // Shows that valid text does leave dark pixels, so that the zeros below mean something.
        QVERIFY(blackPixels(QStringLiteral("WWW")) > 100);
        // The two letters before the tab must be missing as well: the text is drawn whole or not
        // at all.
        QCOMPARE(blackPixels(QStringLiteral("WW\tW")), 0);
        QCOMPARE(blackPixels(QString()), 0);
    }

    void panelEvents()
    {
        // Without onInit the default fonts are not built, even when asked for.
        GLPanel quiet;
        quiet.font3DEnabled = true;
        quiet.font2DEnabled = true;
        quiet.resize(64, 64);
        quiet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&quiet));
        QVERIFY(quiet.hasContext());
        QVERIFY(!quiet.defaultFont3D());
        QVERIFY(!quiet.defaultFont2D());
        // Without onPaint a paint draws nothing.
        quiet.panelImage();
        // The count goes up only for paints that reach an onPaint callback.
        QCOMPARE(quiet.paintCount(), 0);

        GLPanel panel;
        QStringList order;
        panel.font3DEnabled = true;
        panel.font2DEnabled = true;
        // The first callback comes before the context exists, so it may set things up but not
        // draw.
        panel.onPreInit = [&](GLPanel* p) {
            order << QStringLiteral("preinit");
            QVERIFY(!p->hasContext());
        };
        panel.onInit = [&](GLPanel* p) {
            order << QStringLiteral("init");
            // By now the context is current and both fonts are built, so onInit can use them.
            QCOMPARE(QOpenGLContext::currentContext(), p->context());
            QVERIFY(p->defaultFont3D());
            QVERIFY(p->defaultFont2D());
        };
        panel.onResize = [&](GLPanel*) { order << QStringLiteral("resize"); };
        panel.onPaint = [&](GLPanel*) { order << QStringLiteral("paint"); };
        panel.resize(64, 64);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTRY_VERIFY(order.contains(QStringLiteral("paint")));
        // Only the start of the list is fixed; how many paints and resizes follow depends on the
        // window system.
        QCOMPARE(order.mid(0, 3), (QStringList{"preinit", "init", "resize"}));
    }

    // In manual mode the picture changes only when the owner swaps.
    void manualSwapShowsNothingUntilSwapped()
    {
        GLPanel panel;
        panel.swapMode = SwapMode::Manual;
        bool swap = false;
        // Each paint clears to red, but the red reaches the picture only when the flag lets the
        // callback swap.
        panel.onPaint = [&](GLPanel* p) {
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            if (swap)
                p->swapBuffers();
        };
        panel.resize(64, 64);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QImage img = panel.panelImage();
        // The callback has run for this picture, yet no red may be seen.
        QVERIFY2(qRed(img.pixel(10, 10)) < 10, qPrintable(rgb(img.pixel(10, 10))));
        swap = true;
        img = panel.panelImage();
        QVERIFY2(closeTo(img.pixel(10, 10), 1, 0, 0), qPrintable(rgb(img.pixel(10, 10))));
    }

    void smoothedEdgesOnScreen_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<SwapMode>("swap");
        QTest::newRow("no samples") << 0 << SwapMode::Auto;
        QTest::newRow("4 samples") << 4 << SwapMode::Auto;
        QTest::newRow("4 samples, swapped by hand") << 4 << SwapMode::Manual;
    }

    // A black triangle on white with a slanted edge, as the screen shows the panel: with
    // samples the edge has greys between, without them none. The window's own visual has
    // no samples on most displays; the panel must smooth its picture itself.
    void smoothedEdgesOnScreen()
    {
        QFETCH(int, samples);
        QFETCH(SwapMode, swap);
        GLPanel panel;
        // Samples and swap mode are set before the panel is shown, since its context is made after
        // that.
        panel.setSamples(samples);
        panel.swapMode = swap;
        panel.onPaint = [](GLPanel* p) {
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, 1, 0, 1, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glColor3f(0, 0, 0);
            glBegin(GL_TRIANGLES);
            glVertex2f(0.1f, 0.1f);
            glVertex2f(0.9f, 0.3f);
            glVertex2f(0.2f, 0.9f);
            glEnd();
            // Manual mode shows nothing unless the callback swaps.
            p->swapBuffers();
        };
        panel.resize(100, 100);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTRY_VERIFY(panel.paintCount() > 0);
        // Counts the pixels that are clearly neither black nor white, from 41 to 214.
        auto greys = [](const QImage& img) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += qGray(img.pixel(x, y)) > 40 && qGray(img.pixel(x, y)) < 215;
            return n;
        };
        // Takes what the screen shows and gives a null image until the triangle is there at full
        // size. Pixel (50, 40) is the point (0.5, 0.6) of the drawing, just inside the slanted
        // edge, which passes at about y = 0.64.
        auto shown = [&] {
            const QImage img = panel.screen()->grabWindow(panel.winId()).toImage();
            return img.size() == panel.size() * panel.devicePixelRatio() &&
                           qGray(img.pixel(50, 40)) < 40
                       ? img
                       : QImage();
        };
        QTRY_VERIFY(!shown().isNull());
        if (samples > 0) {
            // The first frame may come without samples; the smoothed one follows by itself.
            QTRY_VERIFY(greys(shown()) > 20);
            // The panel's own picture must be smoothed as well as the one on the screen.
            QVERIFY(greys(panel.panelImage()) > 20);
        } else {
            QCOMPARE(greys(shown()), 0);
            QCOMPARE(greys(panel.panelImage()), 0);
        }
    }

    void extensionQueryMatchesWholeWords()
    {
        QVERIFY(hasExtensionWord("GL_ARB_multitexture GL_EXT_bgra", "GL_EXT_bgra"));
        QVERIFY(hasExtensionWord("GL_ARB_multitexture GL_EXT_bgra", "GL_ARB_multitexture"));
        // A plain substring search would accept this one and the next, since both are the
        // beginnings of longer names in the list.
        QVERIFY(!hasExtensionWord("GL_ARB_multitexture GL_EXT_bgra", "GL_ARB_multi"));
        QVERIFY(!hasExtensionWord("GL_ARB_multitexture GL_EXT_bgra", "GL_EXT_bgr"));
        QVERIFY(!hasExtensionWord("", "GL_EXT_bgra"));
        // A missing list counts as an empty one.
        QVERIFY(!hasExtensionWord(nullptr, "GL_EXT_bgra"));

        GLPanel panel;
        QByteArray first;
        // Both start with the value that fails, so a callback that never runs cannot let the test
        // pass.
        bool whole = false;
        bool prefix = true;
        panel.onPaint = [&](GLPanel* p) {
            // The driver's own list supplies the name, so the test does not depend on a particular
            // extension. The query needs a current context and is therefore made while painting.
            first = QByteArray(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))
                        .split(' ')
                        .value(0);
            whole = p->hasExtension(first.constData());
            prefix = p->hasExtension(first.left(first.size() - 1).constData());
        };
        panel.resize(32, 32);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.panelImage();
        QVERIFY(!first.isEmpty());
        QVERIFY(whole);
        QVERIFY(!prefix);
        // No context current: no extension.
        panel.doneCurrent();
        QVERIFY(!panel.hasExtension(first.constData()));
    }

    // When both flags are asked for, the one that was not set before wins and the other is
    // dropped. The outcome thus depends on the flags the panel already has, and the order of the
    // steps here matters.
    void gdiAndDoubleBufferExcludeEachOther()
    {
        GLPanel panel;
        const PixelFormatFlags base =
            PixelFormatFlag::DrawToWindow | PixelFormatFlag::SupportOpenGL;
        QCOMPARE(panel.pixelFormatFlags(), base | PixelFormatFlag::DoubleBuffer);
        // Removing double buffering brings GDI drawing in.
        panel.setPixelFormatFlags(base);
        // Neither flag is asked for here, and GDI drawing is put in by the setter itself.
        QCOMPARE(panel.pixelFormatFlags(), base | PixelFormatFlag::SupportGdi);
        // Adding double buffering to it removes GDI drawing.
        panel.setPixelFormatFlags(base | PixelFormatFlag::SupportGdi |
                                  PixelFormatFlag::DoubleBuffer);
        QCOMPARE(panel.pixelFormatFlags(), base | PixelFormatFlag::DoubleBuffer);
        QCOMPARE(panel.requestedFormat().swapBehavior(), QSurfaceFormat::DoubleBuffer);
        // The same request as before, with the opposite outcome: double buffering is already on,
        // so GDI drawing is the new one and wins.
        panel.setPixelFormatFlags(base | PixelFormatFlag::SupportGdi |
                                  PixelFormatFlag::DoubleBuffer);
        QCOMPARE(panel.pixelFormatFlags(), base | PixelFormatFlag::SupportGdi);
        QCOMPARE(panel.requestedFormat().swapBehavior(), QSurfaceFormat::SingleBuffer);
    }

    void printedSize()
    {
        int ppi = 0;
        // Proportional with no resolution set: 96 is assumed and kept.
        QRect r = printedImageRect(PrintScale::Proportional, QSize(480, 240), ppi, QSize(600, 600),
                                   QSize(4800, 6600));
        QCOMPARE(ppi, 96);
        // 600 / 96 = 6.25 printer dots for each pixel, so 480 × 240 becomes 3000 × 1500. The
        // corner at 108 is the margin.
        QCOMPARE(r, QRect(108, 108, 3000, 1500));
        r = printedImageRect(PrintScale::OnePixelPerPixel, QSize(480, 240), ppi, QSize(600, 600),
                             QSize(4800, 6600));
        QCOMPARE(r, QRect(108, 108, 480, 240));
        r = printedImageRect(PrintScale::PrintToFit, QSize(480, 240), ppi, QSize(600, 600),
                             QSize(4800, 6600));
        QCOMPARE(r.topLeft(), QPoint(108, 108));
        // The width decides the size: 4800 - 216 = 4584 wide and 2292 high, well within the page's
        // 6600.
        QCOMPARE(r.width(), 4800 - 2 * 108);
        QCOMPARE(r.height(), (4800 - 2 * 108) / 2);
    }

    void printWithoutPrinterSaysSo()
    {
        // With a printer installed, printImage would go on past the message this test is about.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here");
        GLPanel panel;
        panel.resize(32, 32);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.printImage();
        // The whole list is compared, so a second message would fail the test too.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Imprimir: não há impressora instalada.")});
    }

    void saveAndLoadBitmaps()
    {
        QTemporaryDir dir;
        FigureWindow w;
        QVERIFY(w.ready());
        const QString file = dir.filePath(QStringLiteral("figura.bmp"));
        w.frame.panel()->saveImageToFile(file);
        const QImage saved(file, "BMP");
        QCOMPARE(saved.size(), QSize(kSide, kSide) * w.frame.devicePixelRatio());
        QVERIFY(closeTo(saved.pixel(3, 3), 0.61, 0.87, 0.94));
        // The folder "no" does not exist, so the file cannot be written, and that is reported by
        // an exception.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, w.frame.panel()->saveImageToFile(
                                                         dir.filePath(QStringLiteral("no/x.bmp"))));

        // A 2 × 2 picture: the texture holds the bottom row first.
        QImage small(2, 2, QImage::Format_RGB32);
        small.setPixel(0, 0, qRgb(10, 20, 30));
        small.setPixel(1, 0, qRgb(40, 50, 60));
        small.setPixel(0, 1, qRgb(70, 80, 90));
        small.setPixel(1, 1, qRgb(100, 110, 120));
        const QString pic = dir.filePath(QStringLiteral("t.bmp"));
        QVERIFY(small.save(pic));
        auto rgbTex = GLPanel::loadBmpTexture(pic, false);
        QVERIFY(rgbTex);
        QCOMPARE(rgbTex->components, 3);
        QCOMPARE(rgbTex->format, std::uint32_t(GL_RGB));
        // The rows are packed with no filling: 2 pixels of 3 bytes make 6 bytes each, in the order
        // red, green, blue.
        QCOMPARE(rgbTex->data,
                 (std::vector<std::uint8_t>{70, 80, 90, 100, 110, 120, 10, 20, 30, 40, 50, 60}));
        auto rgbaTex = GLPanel::loadBmpTexture(pic, true);
        QCOMPARE(rgbaTex->format, std::uint32_t(GL_RGBA));
        // 2 · 2 pixels of 4 bytes. The picture has no transparency of its own, so alpha is filled
        // with 255.
        QCOMPARE(rgbaTex->data.size(), std::size_t(16));
        QCOMPARE(rgbaTex->data[3], std::uint8_t(255));
        // A file that is not there gives an empty result and no exception, unlike a failed save.
        QVERIFY(!GLPanel::loadBmpTexture(dir.filePath(QStringLiteral("none.bmp")), false));
    }

    // Pictures of the figure for the documentation, when a folder is given.
    void screenshots()
    {
        const QString out = qEnvironmentVariable("QZB_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("QZB_SCREENSHOT_DIR not set");
        QDir().mkpath(out);
        FigureWindow w;
        QVERIFY(w.ready());
        QTRY_VERIFY(w.frame.hasLabelFont());
        struct Shot
        {
            BuildingKind kind;
            const char* name;
            ViewRequest view;
        };
        const BuildingKind sheds[] = {BuildingKind::Gable, BuildingKind::MonoPitch,
                                      BuildingKind::Arch};
        const char* names[] = {"duas_aguas", "uma_agua", "arco"};
        std::vector<Shot> shots;
        for (int i = 0; i < 3; ++i) {
            // Grid rows are not highlight codes: F is row 12 here but code 15. Both lookups give
            // something that may be empty and are dereferenced unchecked, so rows and fields added
            // here must have a view for that kind.
            shots.push_back({sheds[i], names[i], *viewForGridRow(sheds[i], 7)});  // C1
            shots.push_back({sheds[i], names[i], *viewForGridRow(sheds[i], 12)}); // F
            shots.push_back({sheds[i], names[i], *viewForField(sheds[i], Field::DimP)});
        }
        shots.push_back(
            {BuildingKind::MultiStorey, "predio", viewForKind(BuildingKind::MultiStorey)});
        shots.push_back({BuildingKind::MultiStorey, "predio",
                         *viewForField(BuildingKind::MultiStorey, Field::DimH)});
        // Indexed by highlight code, 0 for a up to 22 for the general view, so the order must
        // follow the codes. Code 20 on a gable shed gives figura_duas_aguas_p.png.
        const char* codeNames[] = {"a",  "A1", "A2", "A3", "b", "B1",   "B2",   "B3",
                                   "C1", "C2", "D1", "D2", "h", "h1",   "E",    "F",
                                   "G",  "H",  "I",  "J",  "p", "teta", "geral"};
        for (const Shot& s : shots) {
            w.show(s.kind, s.view);
            const QString file =
                QStringLiteral("%1/figura_%2_%3.png")
                    .arg(out, QLatin1String(s.name), QLatin1String(codeNames[s.view.highlight]));
            QVERIFY(w.picture().save(file));
        }
    }
};

// Makes the application object that windows, events and the waits above depend on.
QTEST_MAIN(TestFigureGl)
#include "tst_figuregl.moc"
