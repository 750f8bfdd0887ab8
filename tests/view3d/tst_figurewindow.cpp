// The figure inside the real main window, with no OpenGL at all (a context can never be
// made): the glide still runs on its worker thread and every other page works.

#include "core/DataFolder.h"
#include "core/Notifier.h"
#include "core/WizardFlow.h"
#include "shell/MainWindow.h"
#include "view3d/BuildingFigure.h"
#include "view3d/GLPanel.h"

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

struct Window
{
    QuietNotifier notifier;
    NoFileDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    bool open()
    {
        window = std::make_unique<MainWindow>(
            DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()), notifier, dialogs);
        window->show();
        return QTest::qWaitForWindowActive(window.get());
    }
    BuildingFigure* figure() const { return window->findChild<BuildingFigure*>("fraFiguraDim"); }
    QLineEdit* edit(const char* name) const
    {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
};

} // namespace

class TestFigureWindow : public QObject
{
    Q_OBJECT

    QStringList m_glMessages;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        GLPanel::forceContextFailure(true);
        GLPanel::setMessageHandler([this](const QString& t) { m_glMessages << t; });
    }

    // The message once for the whole run, then an empty figure; the program goes on.
    void noOpenGLSaysSoOnceAndGoesOn()
    {
        Window w;
        QVERIFY(w.open());
        // Said when the panel would be made, after the window's first paint.
        QTRY_COMPARE(m_glMessages, QStringList{QString::fromUtf8(GLPanel::kNoContextMessage)});
        QVERIFY(w.notifier.messages.empty());
        QVERIFY(w.figure());
        QVERIFY(!w.figure()->panel());

        // The page still asks for views, and the figure keeps them for later.
        w.edit("txtDimB")->setFocus();
        QCOMPARE(w.figure()->highlightCode(), 4);
        QTRY_VERIFY(!w.window->isFigureGliding());
        QCOMPARE(w.figure()->viewState().turn, 90.0);

        w.window->flow().showPage(Page::S3);
        QCOMPARE(w.window->flow().currentPage(), Page::S3);

        Window second;
        QVERIFY(second.open());
        QTRY_VERIFY(second.figure()->paintCount() > 0);
        QCoreApplication::processEvents();
        QCOMPARE(m_glMessages.size(), 1);
    }

    // Entering p and at once going back to a: the emphasis moves at once; the figure
    // ends opaque and on a's view, not faded out on p's.
    void latestRequestWins()
    {
        Window w;
        QVERIFY(w.open());
        QTRY_VERIFY(!w.window->isFigureGliding());
        w.edit("txtDimP")->setFocus();
        QVERIFY(w.window->isFigureGliding());
        QCOMPARE(w.figure()->highlightCode(), 20);
        QTest::qWait(60);
        w.edit("txtDimA")->setFocus();
        QCOMPARE(w.figure()->highlightCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!w.window->isFigureGliding(), 10000);
        const ViewState v = w.figure()->viewState();
        QCOMPARE(v.opacity, 1.0);
        QCOMPARE(v.tilt, 90.0);
        QCOMPARE(v.turn, 0.0);
        QCOMPARE(v.distance, -20.0);
        // Idle again: the repaint timer stops.
        QTRY_VERIFY(!w.window->isFigureRepaintPending());
    }

    // Closing the window during a glide: the run ends with the window, and nothing of it
    // reaches the destroyed figure.
    void closingDuringGlide()
    {
        Window w;
        QVERIFY(w.open());
        QTRY_VERIFY(!w.window->isFigureGliding());
        w.edit("txtDimB")->setFocus();
        QVERIFY(w.window->isFigureGliding());
        QTest::qWait(50);
        QVERIFY(w.window->isFigureGliding());
        QVERIFY(w.window->close());
        w.window.reset();
        QTest::qWait(100);
    }

    void destroyingDuringGlide()
    {
        Window w;
        QVERIFY(w.open());
        w.edit("txtDimH")->setFocus();
        QVERIFY(w.window->isFigureGliding());
        w.window.reset();
        QTest::qWait(100);
    }
};

QTEST_MAIN(TestFigureWindow)
#include "tst_figurewindow.moc"
