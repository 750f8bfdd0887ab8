// The figure inside the real main window, drawn with OpenGL (under an X server), around
// "Novo": the empty project shows the same neutral building as a fresh window does.
//
// With QZB_SCREENSHOTS set to a folder the figure after Novo is saved there as
// figura_novo.png.

#include "core/DataFolder.h"
#include "core/Notifier.h"
#include "shell/MainWindow.h"
#include "support/ActiveWindow.h"
#include "view3d/BuildingFigure.h"
#include "view3d/GLPanel.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

class QuietNotifier : public INotifier
{
public:
    std::vector<std::string> messages;
    void showMessage(const std::string& text, MessageIcon) override { messages.push_back(text); }
    Answer ask(const std::string&, QuestionButtons) override { return Answer::No; }
};

class NoFileDialogs : public IFileDialogs
{
public:
    std::optional<std::string> askOpenFileName(const std::string&) override { return {}; }
    std::optional<std::string> askSaveFileName(const std::string&) override { return {}; }
};

// Notes whether the figure had its GL panel when the window was first painted.
class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(BuildingFigure* figure) : m_figure(figure) {}
    bool painted = false;
    bool panelAtFirstPaint = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            panelAtFirstPaint = m_figure->panel() != nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    BuildingFigure* m_figure;
};

struct Window
{
    QuietNotifier notifier;
    NoFileDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    bool open()
    {
        window = std::make_unique<MainWindow>(
            DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()), notifier, dialogs);
        window->resize(960, 680);
        window->show();
        // The figure's panel comes after the first paint and makes the window's surface
        // again; the keyboard is given to the window that stays.
        if (!QTest::qWaitForWindowExposed(window.get()) ||
            !QTest::qWaitFor([this] { return figure()->panel() != nullptr; }))
            return false;
        return showActive(window.get());
    }
    BuildingFigure* figure() const { return window->findChild<BuildingFigure*>("fraFiguraDim"); }
    QLineEdit* edit(const char* name) const
    {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // The figure once it has stopped moving.
    QImage settledPicture() const
    {
        const bool settled = QTest::qWaitFor(
            [this] { return !window->isFigureGliding() && !window->isFigureRepaintPending(); },
            10000);
        if (!settled)
            return QImage();
        return figure()->panel()->panelImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The share of pixels that differ by more than a little in any channel.
double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}

} // namespace

class TestFigureNew : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!GLPanel::openGLAvailable())
            QFAIL("no OpenGL context can be made on this display");
    }

    // The window is painted before the figure's GL panel and context are made; the
    // figure's first frame follows.
    void windowPaintedBeforeTheFigure()
    {
        Window w;
        w.window = std::make_unique<MainWindow>(
            DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()), w.notifier,
            w.dialogs);
        FirstPaintWatch watch(w.figure());
        w.window->installEventFilter(&watch);
        QVERIFY(!w.figure()->panel());
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(QTest::qWaitFor([&] { return w.figure()->panel() != nullptr; }));
        QVERIFY(watch.painted);
        QVERIFY(!watch.panelAtFirstPaint);
        QTRY_VERIFY(w.figure()->panel()->paintCount() > 0);
        QVERIFY(w.figure()->panel()->hasContext());
        QVERIFY(w.notifier.messages.empty());
    }

    // Dimensions typed, a field of the roof entered, then Ctrl+N: the figure goes back to
    // the building a new window shows, whole and opaque, with nothing emphasised.
    void novoShowsTheNeutralBuilding()
    {
        Window fresh;
        QVERIFY(fresh.open());
        QVERIFY(fresh.edit("txtDimA")->hasFocus());
        QTRY_VERIFY(fresh.figure()->hasLabelFont());
        const QImage neutral = fresh.settledPicture();
        QVERIFY(!neutral.isNull());
        const ViewState start = fresh.figure()->viewState();
        const int startHighlight = fresh.figure()->highlightCode();
        fresh.window.reset();

        Window w;
        QVERIFY(w.open());
        QTRY_VERIFY(w.figure()->hasLabelFont());
        for (const char* name : {"txtDimA", "txtDimB", "txtDimH", "txtDimTeta", "txtDimP"}) {
            w.edit(name)->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        }
        const QImage edited = w.settledPicture();
        QVERIFY(differingShare(edited, neutral) > 0.05);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(w.edit("txtDimA")->text().isEmpty());
        const QImage renewed = w.settledPicture();
        const QString shots = qEnvironmentVariable("QZB_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QVERIFY(renewed.save(QDir(shots).filePath(QStringLiteral("figura_novo.png"))));
        }
        const ViewState v = w.figure()->viewState();
        QCOMPARE(v.opacity, start.opacity);
        QCOMPARE(v.tilt, start.tilt);
        QCOMPARE(v.turn, start.turn);
        QCOMPARE(v.distance, start.distance);
        QCOMPARE(w.figure()->highlightCode(), startHighlight);
        const double share = differingShare(renewed, neutral);
        QVERIFY2(share < 0.01, qPrintable(QString::number(share)));
        QVERIFY(w.notifier.messages.empty());
    }
};

QTEST_MAIN(TestFigureNew)
#include "tst_figurenew.moc"
