// The main window as the keyboard drives it: every key goes to the widget that has the
// focus, as a user's keyboard sends it. Open and select-all, the letters of menus and
// buttons, Enter in a field, Tab through the openings table, F1 and "Abrir recente".
//
// With QZB_SCREENSHOTS set to a folder the help window is saved there as ajuda.png.

#include "tst_mainwindow_support.h"

#include "shell/HelpWindow.h"
#include "shell/RecentProjects.h"
#include "support/Mnemonics.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {
// Sends a key where the keyboard sends it: to the focused widget (or to the open menu).
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    QVERIFY2(target, "no widget has the focus");
    QTest::keyClick(target, key, modifiers);
}
} // namespace

class TestWindowKeys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> h;

    QTableWidget* grid() const { return h->find<QTableWidget>("grid"); }

    // Saves the record as a project under `path` with Ctrl+Shift+S.
    void saveAs(const QString& path)
    {
        h->dialogs.saveName = QFile::encodeName(path).toStdString();
        press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }

    QStringList recentMenuTexts() const
    {
        QStringList texts;
        auto* recent = h->find<QAction>("mnuFileRecent");
        for (QAction* a : recent->menu()->actions())
            texts << a->text();
        return texts;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QSettings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa")).clear();
        h = std::make_unique<WindowHarness>();
        QVERIFY(h->open());
    }

    void cleanup() { h.reset(); }

    void ctrlOOpens_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("button") << "butProximo";
        QTest::newRow("grid") << "grid";
        QTest::newRow("text field") << "txtDimA";
    }

    void ctrlOOpens()
    {
        QFETCH(QString, focus);
        QWidget* w = h->find<QWidget>(focus.toLatin1().constData());
        w->setFocus();
        QVERIFY(w->hasFocus());
        press(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(h->dialogs.openCalls, 1);
        QCOMPARE(h->window->windowTitle(), QStringLiteral("QZ_Brisa"));
    }

    // In a text field Ctrl+A selects all, as everywhere; it opens nothing.
    void ctrlASelectsAllInAField()
    {
        h->type("txtDimA", QStringLiteral("40"));
        press(Qt::Key_End);
        press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(h->dialogs.openCalls, 0);
        QCOMPARE(h->edit("txtDimA")->selectedText(), QStringLiteral("40"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
        QCOMPARE(h->edit("txtDimA")->text(), QStringLiteral("25"));
    }

    void everyMenuAndButtonHasItsOwnLetter()
    {
        const QStringList problems = mnemonicProblems(*h->window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
    }

    // Alt and a button's letter press it; Alt+A is the "Arquivo" menu, not "Anterior".
    void altLettersReachTheirTargets()
    {
        h->fillTypicalShed();
        // A button's letter clicks it as the mouse does, a moment later.
        press(Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(h->page(), Page::V0);
        press(Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(h->page(), Page::Dimensoes);
        press(Qt::Key_A, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("&Arquivo"));
        press(Qt::Key_Escape);
        QCOMPARE(h->page(), Page::Dimensoes);
    }

    void enterInAFieldGoesNext()
    {
        h->fillTypicalShed();
        h->edit("txtDimB")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(h->page(), Page::V0);
        QVERIFY(h->notifier.messages.empty());

        // On V0 a speed typed and Enter (the keypad's too) go on to S1.
        h->type("txtV0", QStringLiteral("40"));
        press(Qt::Key_Enter);
        QCOMPARE(h->page(), Page::S1);
    }

    // Enter does what Próximo does, refusals included.
    void enterInAFieldRefusesAsNextDoes()
    {
        h->fillTypicalShed();
        h->type("txtDimA", QString());
        press(Qt::Key_Return);
        QCOMPARE(h->page(), Page::Dimensoes);
        QCOMPARE(h->notifier.messages.size(), std::size_t(1));
        QVERIFY(h->edit("txtDimA")->hasFocus());
    }

    // The place fields of V0 keep Enter for placing the pin: the page stays.
    void enterInThePlaceFieldsPlacesThePin()
    {
        h->fillTypicalShed();
        h->next();
        QCOMPARE(h->page(), Page::V0);
        h->type("txtLatitude", QStringLiteral("-30,03"));
        h->type("txtLongitude", QStringLiteral("-51,23"));
        press(Qt::Key_Return);
        QCOMPARE(h->page(), Page::V0);
        QVERIFY(!h->edit("txtV0")->text().isEmpty());
    }

    void tabMovesThroughTheAreasOnly()
    {
        QTableWidget* g = grid();
        h->edit("txtDimP")->setFocus();
        press(Qt::Key_Tab);
        QVERIFY(g->hasFocus());
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), 1);
        // Sideways and to the row's start the cursor stays on the areas.
        press(Qt::Key_Left);
        QCOMPARE(g->currentColumn(), 1);
        press(Qt::Key_Home);
        QCOMPARE(g->currentColumn(), 1);
        for (int row = 1; row < g->rowCount(); ++row) {
            press(Qt::Key_Tab);
            QCOMPARE(g->currentRow(), row);
            QCOMPARE(g->currentColumn(), 1);
        }
        // After the last area Tab leaves the table; Shift+Tab comes back to the last area.
        press(Qt::Key_Tab);
        QVERIFY(!g->hasFocus());
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(g->hasFocus());
        QCOMPARE(g->currentRow(), g->rowCount() - 1);
        QCOMPARE(g->currentColumn(), 1);
        // Typing there writes the area.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        press(Qt::Key_Return);
        QTRY_COMPARE(QString::fromStdString(h->window->analysis().OpeningArea[15]),
                     QStringLiteral("3"));
        // Shift+Tab from the first area leaves the table backwards.
        g->setCurrentCell(0, 1);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!g->hasFocus());
        QVERIFY(h->edit("txtDimP")->hasFocus());
    }

    void f1ShowsTheHelpOfThePage()
    {
        press(Qt::Key_F1);
        auto* help = h->window->findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(h->notifier.messages.empty());
        QCOMPARE(help->browser()->source().fragment(), QStringLiteral("dimensoes"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("NBR 6123")));
        const int top = help->browser()->verticalScrollBar()->value();

        // Back in the main window, on another page, F1 shows that page's part.
        h->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h->window.get()));
        h->fillTypicalShed();
        h->next();
        h->edit("txtV0")->setFocus();
        press(Qt::Key_F1);
        QCOMPARE(help->browser()->source().fragment(), QStringLiteral("v0"));
        QCOMPARE(h->window->findChildren<HelpWindow*>().size(), 1);
        QVERIFY(help->browser()->verticalScrollBar()->value() > top);

        // With QZB_SCREENSHOTS set to a folder the help is saved there as ajuda.png.
        const QString shots = qEnvironmentVariable("QZB_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QVERIFY(QTest::qWaitForWindowExposed(help));
            QVERIFY(help->grab().save(QDir(shots).filePath(QStringLiteral("ajuda.png"))));
        }
    }

    // Each page has its part in the help page; links between the parts lead there.
    void theHelpHasAPartForEveryPage()
    {
        QFile file(
            QString::fromStdString(DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString())
                                       .filePath(HelpWindow::kHelpFileName)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (const char* anchor : {"dimensoes", "v0", "s1", "s2", "s3", "pdin", "ce-paredes",
                                   "ce-telhado", "cpi", "ca", "cargas", "resultados"}) {
            QVERIFY2(html.contains(QStringLiteral("<a name=\"%1\">").arg(anchor)), anchor);
            QVERIFY2(html.contains(QStringLiteral("href=\"#%1\"").arg(anchor)), anchor);
        }
    }

    void recentProjectsKeepTheLastFive()
    {
        QTemporaryDir dir;
        auto* recent = h->find<QAction>("mnuFileRecent");
        QVERIFY(!recent->isEnabled());
        h->fillTypicalShed();
        QStringList paths;
        for (int i = 1; i <= 6; ++i) {
            paths.prepend(dir.filePath(QStringLiteral("galpão %1.qzb").arg(i)));
            saveAs(paths.first());
        }
        QVERIFY(recent->isEnabled());
        QCOMPARE(RecentProjects().paths(), paths.mid(0, 5));
        QCOMPARE(recentMenuTexts().size(), 5);
        QCOMPARE(recentMenuTexts().first(), RecentProjects::menuText(0, paths[0]));

        // Alt+A, C ("Abrir recente"), 3: the third newest opens and comes first.
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(h->window->windowTitle(), QStringLiteral("QZ_Brisa"));
        press(Qt::Key_A, Qt::AltModifier);
        press(Qt::Key_C);
        press(Qt::Key_3);
        QCOMPARE(h->window->windowTitle(), QStringLiteral("QZ_Brisa | ") + paths[2]);
        QCOMPARE(h->edit("txtDimA")->text(), QStringLiteral("40"));
        QCOMPARE(RecentProjects().paths().first(), paths[2]);
        QCOMPARE(RecentProjects().paths().size(), 5);

        // The next run offers the same list.
        h.reset();
        h = std::make_unique<WindowHarness>();
        QVERIFY(h->open());
        QCOMPARE(recentMenuTexts().size(), 5);
        QCOMPARE(recentMenuTexts().first(), RecentProjects::menuText(0, paths[2]));
    }

    // A project that is gone says so and leaves the list.
    void recentProjectGoneLeavesTheList()
    {
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("a.qzb"));
        const QString gone = dir.filePath(QStringLiteral("b.qzb"));
        h->fillTypicalShed();
        saveAs(kept);
        saveAs(gone);
        QVERIFY(QFile::remove(gone));
        h->find<QAction>("mnuRecent1")->trigger();
        QCOMPARE(h->notifier.messages.size(), std::size_t(1));
        QCOMPARE(RecentProjects().paths(), QStringList{kept});
        QCOMPARE(recentMenuTexts().size(), 1);
    }

    void recentMenuTextsAreShortAndLiteral_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "/obras/galpão.qzb"
                               << "&1 /obras/galpão.qzb";
        QTest::newRow("& shown as itself") << "/obras/P&D.qzb"
                                           << "&1 /obras/P&&D.qzb";
        QTest::newRow("long, cut in the middle")
            << "/home/ana/" + QString(80, 'x') + "/galpao.qzb"
            << "&1 /home/ana/" + QString(24, 'x') + u8"…" + QString(24, 'x') + "/galpao.qzb";
    }

    void recentMenuTextsAreShortAndLiteral()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(RecentProjects::menuText(0, path), text);
    }
};

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
