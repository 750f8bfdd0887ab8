// Results are never stale: whatever way the user reaches "Resultados" (walking the pages,
// a tab click right after opening a project, after changing θ, after Novo and new
// dimensions, after changing the job data on the page itself), the report shows what the
// current inputs give. And what was saved comes back: the building class, the site.

#include "tst_mainwindow_support.h"

#include "core/WizardFlow.h"
#include "shell/pages/PageResultados.h"
#include "shell/SettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// Runs `act` on the settings dialog once it is up; `act` closes it.
void whenSettingsOpen(std::function<void(SettingsDialog*)> act)
{
    // The timer is on the heap because this function returns before the dialog exists. It fires
    // inside the dialog's modal event loop, so call this before the action that opens the dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act]() {
        if (auto* w = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget())) {
            // Stopped before `act` runs, so that `act` is called once even if it spins the event
            // loop; deleteLater() because the timer is still emitting its signal here.
            poll->stop();
            poll->deleteLater();
            act(w);
            // If `act` left the dialog up, closing it ends the modal loop; otherwise the caller
            // would not get control back.
            if (w->isVisible())
                w->close();
        }
    });
    poll->start(10);
}
} // namespace

// Three tests compare a report with that of a separate window walked page by page; the others
// check the report text, the record or the fields directly. Each test opens its own windows, and
// the tests share only m_dir.
class TestResultsCurrent : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reopenedProjectThenResultsTab();
    void changedThetaThenResultsTab();
    void newProjectWithOtherDimensions();
    void settingsChangedOnResults();
    void openingBalanceIsWorkedOutOnNext();
    void siteComesBackAfterReopening();
    void newProjectClearsTheSite();

private:
    // The report's text, less what names the run rather than the inputs: when it was made
    // and the project file it was saved as.
    QString reportOf(WindowHarness& w) const
    {
        auto* page = w.find<PageResultados>("tsResultados");
        // The fixed sentence makes a failed comparison readable, but two of them compare equal, so
        // a test also has to show that a real report was there.
        if (!page || !w.reportReady())
            return QStringLiteral("no report of the record as it is");
        QStringList lines = page->document()->toPlainText().split(QLatin1Char('\n'));
        for (int i = 0; i + 1 < int(lines.size()); ++i)
            if (lines[i].trimmed() == QStringLiteral("Data do relatório") ||
                lines[i].trimmed() == QStringLiteral("Arquivo do projeto"))
                lines[i + 1].clear();
        return lines.join(QLatin1Char('\n'));
    }

    // The report of a fresh window given the typical shed with θ and walked page by page.
    QString walkedReport(const QString& a, const QString& b, const QString& theta)
    {
        WindowHarness w;
        if (!w.open())
            return QStringLiteral("window not shown");
        // The inputs a new project starts from, as after Arquivo → Novo.
        w.find<QAction>("mnuFileNew")->trigger();
        // The shed goes in first and a, b and theta are typed over it; the other way round the
        // shed's own values would win.
        w.fillTypicalShed();
        w.type("txtDimA", a);
        w.type("txtDimB", b);
        w.type("txtDimTeta", theta);
        // The page count bounds the walk: a page that refuses "Próximo" ends it instead of looping
        // for ever.
        for (int i = 0; i < kPageCount && w.page() != Page::Resultados; ++i)
            w.next();
        return reportOf(w);
    }

    void walkToResults(WindowHarness& w) const
    {
        for (int i = 0; i < kPageCount && w.page() != Page::Resultados; ++i)
            w.next();
        // A failed comparison leaves only this helper; the test is marked as failed, but its
        // caller carries on.
        QCOMPARE(w.page(), Page::Resultados);
    }

    void clickMenu(WindowHarness& w, const char* name) const
    {
        auto* action = w.find<QAction>(name);
        QVERIFY(action);
        action->trigger();
    }

    // One folder for the whole run, removed with the test object, so tests that save need
    // different file names, as galpao.qzb and local.qzb are.
    QTemporaryDir m_dir;
};

void TestResultsCurrent::init()
{
    QVERIFY(m_dir.isValid());
}

void TestResultsCurrent::reopenedProjectThenResultsTab()
{
    const QString expected = walkedReport("40", "20", "10");
    // Neither fallback text holds "Cpe" or comes near 1000 characters, so two missing reports
    // can't pass as equal.
    QVERIFY(expected.contains(QStringLiteral("Cpe")) || expected.size() > 1000);

    const QString path = m_dir.filePath(QStringLiteral("galpao.qzb"));
    {
        // The block destroys this window before the next one opens, so the second has to take the
        // project from the file.
        WindowHarness w;
        QVERIFY(w.open());
        clickMenu(w, "mnuFileNew");
        w.fillTypicalShed();
        walkToResults(w);
        w.dialogs.saveName = path.toStdString();
        clickMenu(w, "SalvarComo1");
        QVERIFY(QFile::exists(path));
    }
    WindowHarness w;
    QVERIFY(w.open());
    w.dialogs.openName = path.toStdString();
    clickMenu(w, "mnuFileOpen");
    QCOMPARE(w.page(), Page::Dimensoes);
    w.clickTab(Page::Resultados);
    QCOMPARE(w.page(), Page::Resultados);
    QCOMPARE(reportOf(w), expected);
}

void TestResultsCurrent::changedThetaThenResultsTab()
{
    const QString expected = walkedReport("40", "20", "30");
    WindowHarness w;
    QVERIFY(w.open());
    clickMenu(w, "mnuFileNew");
    w.fillTypicalShed();
    walkToResults(w);
    // The report for θ = 10 must differ from the one for θ = 30; otherwise the last comparison
    // would pass with the old report still showing.
    QVERIFY(reportOf(w) != expected);
    w.clickTab(Page::Dimensoes);
    w.type("txtDimTeta", QStringLiteral("30"));
    w.clickTab(Page::Resultados);
    QCOMPARE(w.page(), Page::Resultados);
    QCOMPARE(reportOf(w), expected);
}

void TestResultsCurrent::newProjectWithOtherDimensions()
{
    const QString expected = walkedReport("60", "25", "10");
    WindowHarness w;
    QVERIFY(w.open());
    w.fillTypicalShed();
    walkToResults(w);
    w.notifier.answer = Answer::No; // do not save the first project
    clickMenu(w, "mnuFileNew");
    w.clickTab(Page::Dimensoes);
    // The same shed as before, then made 60 by 25, so a report left over from the first project
    // can't match.
    w.fillTypicalShed();
    w.type("txtDimA", QStringLiteral("60"));
    w.type("txtDimB", QStringLiteral("25"));
    w.clickTab(Page::Resultados);
    QCOMPARE(w.page(), Page::Resultados);
    QCOMPARE(reportOf(w), expected);
}

void TestResultsCurrent::settingsChangedOnResults()
{
    WindowHarness w;
    QVERIFY(w.open());
    w.fillTypicalShed();
    walkToResults(w);
    QVERIFY(!reportOf(w).contains(QStringLiteral("Galpão do Porto")));
    whenSettingsOpen([](SettingsDialog* dlg) {
        dlg->findChild<QLineEdit*>(QStringLiteral("txtTrabalho"))
            ->setText(QStringLiteral("Galpão do Porto"));
        dlg->findChild<QComboBox*>(QStringLiteral("cmbUniForca"))->setCurrentText(
            QStringLiteral("kN"));
        dlg->findChild<QPushButton*>(QStringLiteral("butOK"))->click();
    });
    clickMenu(w, "mnuEditConfig");
    // The page has not changed, so the report must have been made again in place, without a tab
    // click to prompt it.
    QCOMPARE(w.page(), Page::Resultados);
    const QString report = reportOf(w);
    QVERIFY2(report.contains(QStringLiteral("Galpão do Porto")), qPrintable(report.left(400)));
    QVERIFY(report.contains(QStringLiteral("kN/m²")));
}

void TestResultsCurrent::openingBalanceIsWorkedOutOnNext()
{
    WindowHarness w;
    QVERIFY(w.open());
    w.fillTypicalShed();
    for (int i = 0; i < kPageCount && w.page() != Page::Cpi; ++i)
        w.next();
    QCOMPARE(w.page(), Page::Cpi);
    // The opening-balance option, the eighth of the page.
    auto* balance = w.find<QRadioButton>("RadioButton24");
    QVERIFY(balance);
    // QTest clicks the centre by default, which can lie beyond a short label, where a radio button
    // ignores it. Four pixels in at half height, (4, 10) for a height of 20, hits the button
    // itself.
    QTest::mouseClick(balance, Qt::LeftButton, {}, QPoint(4, balance->height() / 2));
    // No opening area: "Próximo" says what is missing and stays.
    w.next();
    QCOMPARE(w.page(), Page::Cpi);
    QVERIFY(!w.notifier.messages.empty());
    QVERIFY(QString::fromStdString(w.notifier.messages.back().text)
                .contains(QStringLiteral("áreas das aberturas")));
    QVERIFY(!w.window->analysis().CpiFromOpeningsComputed);
}

void TestResultsCurrent::siteComesBackAfterReopening()
{
    const QString path = m_dir.filePath(QStringLiteral("local.qzb"));
    {
        WindowHarness w;
        QVERIFY(w.open());
        w.fillTypicalShed();
        w.next();
        QCOMPARE(w.page(), Page::V0);
        w.type("txtLatitude", QStringLiteral("-23,55"));
        w.type("txtLongitude", QStringLiteral("-46,63"));
        w.click("butMarcar");
        w.dialogs.saveName = path.toStdString();
        // Saved from the V0 page with the walk unfinished: the site must be kept without a report
        // having been made.
        clickMenu(w, "SalvarComo1");
    }
    WindowHarness w;
    QVERIFY(w.open());
    w.dialogs.openName = path.toStdString();
    clickMenu(w, "mnuFileOpen");
    w.clickTab(Page::V0);
    // The text must come back as typed, decimal comma included, not as a reformatted number.
    QCOMPARE(w.edit("txtLatitude")->text(), QStringLiteral("-23,55"));
    QCOMPARE(w.edit("txtLongitude")->text(), QStringLiteral("-46,63"));
    const QString readout = w.find<QLabel>("L_Vel")->text();
    // "0 m/s" has the right unit but fails on its first character, so the reopened site must give
    // a real speed.
    QVERIFY2(readout.endsWith(QStringLiteral("m/s")) && !readout.startsWith(QLatin1Char('0')),
             qPrintable(readout));
}

void TestResultsCurrent::newProjectClearsTheSite()
{
    WindowHarness w;
    QVERIFY(w.open());
    w.fillTypicalShed();
    w.next();
    w.type("txtLatitude", QStringLiteral("-23,55"));
    w.type("txtLongitude", QStringLiteral("-46,63"));
    w.click("butMarcar");
    // Nonzero here, so that the 0 checked below shows a marker cleared and not one that was never
    // set.
    QVERIFY(w.window->analysis().MarkerX != 0);
    w.notifier.answer = Answer::No;
    clickMenu(w, "mnuFileNew");
    QCOMPARE(w.edit("txtLatitude")->text(), QString());
    QCOMPARE(w.edit("txtLongitude")->text(), QString());
    QCOMPARE(w.window->analysis().MarkerX, 0);
    QVERIFY(!w.find<QLabel>("L_Vel")->text().endsWith(QStringLiteral("m/s")));
}

QTEST_MAIN(TestResultsCurrent)
#include "tst_resultscurrent.moc"
