// The "Resultados" page: the report made on a worker whenever the record changes, behind
// the panel the first time and behind "Atualizando…" later, into the read-only report editor
// frame; kept as a file through the frame's save as, printed and previewed, and the notices
// of missing data files said once.
//
// With QZB_SCREENSHOTS set to a folder, the page with its report is saved there.

#include "FakeEditorDialogs.h"
#include "tst_mainwindow_support.h"

#include "core/WizardFlow.h"
#include "report/RtfReader.h"
#include "shell/ReportEditor.h"
#include "shell/pages/PageResultados.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

namespace {
int occurrences(const QString& text, const QString& what)
{
    return int(text.count(what));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestPageResultados : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportBuiltOnEntry();
    void viewIsReadOnly();
    void reenteringRebuilds();
    void madeBeforeEntry();
    void staleReportNeverShown();
    void savesInEveryFormat_data();
    void savesInEveryFormat();
    void saveFailureIsShown();
    void printAndPreview();
    void windowKeepsItsSaveAsKey();
    void missingStylesSaidOnce();

private:
    // Declared before the window, so they outlive it.
    FakeEditorDialogs dialogs;
    WindowHarness h;

    PageResultados* page() const { return h.find<PageResultados>("tsResultados"); }
    ReportEditor* frame() const { return page()->editor(); }
    QString reportText() const { return page()->document()->toPlainText(); }

    void reachResults(WindowHarness& w)
    {
        w.fillTypicalShed();
        for (int i = 0; i < kPageCount && w.page() != Page::Resultados; ++i)
            w.next();
        QCOMPARE(w.page(), Page::Resultados);
        QVERIFY(w.reportReady());
    }

    // Clicks a command of the frame's toolbar as the user does.
    void clickCommand(QAction* action) const
    {
        QWidget* button = frame()->ToolBar1->widgetForAction(action);
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
};

void TestPageResultados::initTestCase()
{
    QVERIFY(h.open());
    page()->setEditorDialogs(dialogs);
}

void TestPageResultados::reportBuiltOnEntry()
{
    QWidget* view = h.find<QWidget>("fraEditorRTF1");
    QWidget* panel = h.find<QWidget>("pnlGerandoRelatorio");
    QCOMPARE(view, static_cast<QWidget*>(frame()));
    QVERIFY(!view->isVisible());
    WindAnalysis& a = h.window->analysis();
    a.Trabalho = "Galpão de armazenagem";
    a.Cliente = "Cooperativa Agrícola";
    a.Obra = "Pavilhão 3";
    a.Responsavel = "Eng. Responsável";
    reachResults(h);
    QVERIFY(h.notifier.messages.empty());
    QVERIFY(view->isVisible());
    QVERIFY(!panel->isVisible());
    const QString text = reportText();
    QVERIFY(text.contains(QStringLiteral("1. AÇÃO DO VENTO NA EDIFICAÇÃO")));
    QVERIFY(text.contains(QStringLiteral("1.3. COEFICIENTES DE FORMA EXTERNO PARA TELHADOS COM "
                                         "DUAS ÁGUAS")));
    QVERIFY(text.contains(QStringLiteral("1.4. COEFICIENTES DE PRESSÃO INTERNA")));
    QVERIFY(text.contains(QStringLiteral("a = 40 m")));

    // The frame as the main window holds it: three commands, nothing to save yet.
    QStringList visible;
    for (QAction* a : frame()->ToolBar1->actions())
        if (a->isVisible() && !a->isSeparator())
            visible << a->objectName();
    QCOMPARE(visible, QStringList({"tbSaveAs", "btnPrint", "btnPrintPreview"}));
    QStringList separators;
    for (QAction* a : frame()->ToolBar1->actions())
        if (a->isVisible() && a->isSeparator())
            separators << a->objectName();
    QCOMPARE(separators, QStringList({"ToolButton1", "ToolButton14"}));
    QVERIFY(!frame()->ToolBar2->isVisible());
    QVERIFY(!page()->document()->isModified());
    QCOMPARE(frame()->statusPanel0->text(), QString());
    QCOMPARE(frame()->fileName(), QString());
    // The styles file's set is the report's: every style the report uses is in it.
    QVERIFY(page()->styles().textStyles.size() >= 18);
    QVERIFY(page()->styles().paraStyles.size() >= 7);

    if (const QString dir = qEnvironmentVariable("QZB_SCREENSHOTS"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        h.window->grab().save(QDir(dir).filePath("resultados_relatorio.png"));
        // And the walls' drawing, made for paper, as the screen shows it.
        QTextEdit* view = frame()->rve;
        const QString text = view->document()->toPlainText();
        QTextCursor at(view->document());
        at.setPosition(int(text.indexOf(QStringLiteral("Vento a 0º"))));
        at.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 12);
        view->setTextCursor(at);
        view->ensureCursorVisible();
        h.window->grab().save(QDir(dir).filePath("resultados_figura.png"));
    }
}

void TestPageResultados::viewIsReadOnly()
{
    QTextEdit* rve = frame()->rve;
    QVERIFY(rve->isReadOnly());
    const QString before = reportText();
    rve->setFocus();
    QTest::keyClicks(rve, "xyz");
    QTest::keyClick(rve, Qt::Key_Delete);
    QTest::keyClick(rve, Qt::Key_Backspace);
    QTest::keyClick(rve, Qt::Key_Return);
    QCOMPARE(reportText(), before);
    QVERIFY(!page()->document()->isModified());
    QCOMPARE(frame()->statusPanel0->text(), QString());
}

void TestPageResultados::reenteringRebuilds()
{
    // Back to another page: the report is not what that page shows.
    h.back();
    QVERIFY(h.page() != Page::Resultados);
    QVERIFY(!h.find<QWidget>("fraEditorRTF1")->isVisible());

    h.window->analysis().Trabalho = "Galpão revisado";
    h.next();
    QCOMPARE(h.page(), Page::Resultados);
    // The last report stays in view, marked as being brought up to date; until then it is
    // not saved, printed or previewed.
    QVERIFY(!page()->isReportCurrent());
    QVERIFY(h.find<QWidget>("fraEditorRTF1")->isVisible());
    QVERIFY(page()->updatingLabel()->isVisible());
    QCOMPARE(page()->updatingLabel()->text(), QStringLiteral("Atualizando…"));
    QVERIFY(!frame()->ToolBar1->isEnabled());
    QVERIFY(reportText().startsWith(QStringLiteral("Galpão de armazenagem")));

    QVERIFY(h.reportReady());
    QVERIFY(!page()->updatingLabel()->isVisible());
    QVERIFY(frame()->ToolBar1->isEnabled());
    const QString text = reportText();
    // One report, numbered from 1 again, with the current inputs.
    QCOMPARE(occurrences(text, QStringLiteral("1.1. DETERMINAÇÃO DA PRESSÃO DINÂMICA")), 1);
    QCOMPARE(occurrences(text, QStringLiteral("1.4. COEFICIENTES DE PRESSÃO INTERNA")), 1);
    QVERIFY(text.startsWith(QStringLiteral("Galpão revisado")));
    QVERIFY(!page()->document()->isModified());
    QVERIFY(dialogs.questions.empty());
    QVERIFY(dialogs.messages.empty());
}

void TestPageResultados::madeBeforeEntry()
{
    // Changed on the page before "Resultados": the report is made there, so entering
    // shows it at once, with nothing left to wait for.
    h.back();
    const Page before = h.page();
    h.window->analysis().Obra = "Pavilhão 4";
    h.window->refreshFromModel();
    QVERIFY(QTest::qWaitFor([this] { return page()->isReportCurrent(); }));
    QCOMPARE(h.page(), before);
    h.next();
    QCOMPARE(h.page(), Page::Resultados);
    QVERIFY(page()->isReportCurrent());
    QVERIFY(h.find<QWidget>("fraEditorRTF1")->isVisible());
    QVERIFY(!page()->updatingLabel()->isVisible());
    QVERIFY(!page()->generatingPanel()->isVisible());
    QVERIFY(frame()->ToolBar1->isEnabled());
    QVERIFY(reportText().contains(QStringLiteral("Pavilhão 4")));
}

void TestPageResultados::staleReportNeverShown()
{
    // The record changes while its report is being made: that report is dropped when it is
    // ready, and the one shown next is of the record as it is by then.
    WindAnalysis& a = h.window->analysis();
    a.Trabalho = "Primeira versão";
    page()->updateReport();
    a.Trabalho = "Segunda versão";
    page()->updateReport();
    bool staleShown = false;
    QVERIFY(QTest::qWaitFor([&] {
        staleShown = staleShown || reportText().startsWith(QStringLiteral("Primeira versão"));
        return page()->isReportCurrent();
    }));
    QVERIFY(!staleShown);
    QVERIFY(reportText().startsWith(QStringLiteral("Segunda versão")));
    QVERIFY(!page()->updatingLabel()->isVisible());
}

void TestPageResultados::savesInEveryFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("rtf") << "r.rtf" << QByteArray("{\\rtf1");
    QTest::newRow("RTF in capitals") << "R.RTF" << QByteArray("{\\rtf1");
    QTest::newRow("pdf") << "r.pdf" << QByteArray("%PDF-");
    QTest::newRow("odt") << "r.odt" << QByteArray("PK");
    QTest::newRow("html") << "r.html" << QByteArray("<!DOCTYPE");
    QTest::newRow("other extension is RTF") << "r.txt" << QByteArray("{\\rtf1");
    QTest::newRow("no extension is RTF") << "relatorio" << QByteArray("{\\rtf1");
}

void TestPageResultados::savesInEveryFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    // A project with a name: save as proposes the report beside it, with its name. A report
    // of another project has not been saved yet.
    const QString project = QStringLiteral("/projetos/galpao-%1").arg(QTest::currentDataTag());
    h.window->analysis().FileName = (project + ".qzb").toStdString();
    h.back();
    h.next();
    QCOMPARE(h.page(), Page::Resultados);
    QVERIFY(h.reportReady());

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    dialogs.saveName = path;
    dialogs.saveProposed.clear();
    clickCommand(frame()->tbSaveAs);
    QCOMPARE(dialogs.saveProposed, project + ".rtf");
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(name));
    const QByteArray written = fileBytes(path);
    QVERIFY2(written.startsWith(magic), written.left(20).constData());
    if (magic.startsWith("{\\rtf")) {
        // The whole report, as the page shows it.
        const std::unique_ptr<QTextDocument> back = readRtfFile(path);
        QCOMPARE(back->toPlainText(), reportText());
    } else if (name.endsWith(".html")) {
        QVERIFY(QString::fromUtf8(written).contains(
            QStringLiteral("1.4. COEFICIENTES DE PRESSÃO INTERNA")));
    }
    // Saved: the frame keeps the name, nothing is modified.
    QCOMPARE(frame()->fileName(), path);
    QCOMPARE(frame()->statusPanel0->text(), QString());

    // Cancelling writes nothing more.
    dialogs.saveName.reset();
    clickCommand(frame()->tbSaveAs);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    QCOMPARE(frame()->fileName(), path);
}

void TestPageResultados::saveFailureIsShown()
{
    // A new report has no file yet.
    h.window->analysis().FileName.clear();
    h.back();
    h.next();
    QVERIFY(h.reportReady());
    QCOMPARE(frame()->fileName(), QString());
    dialogs.saveName = QStringLiteral("/nao/existe/r.rtf");
    clickCommand(frame()->tbSaveAs);
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QVERIFY(dialogs.messages.back().text.contains(
        QStringLiteral("Não foi possível gravar o arquivo \"r.rtf\"")));
    QCOMPARE(dialogs.messages.back().icon, MessageIcon::Error);
    // A save that failed leaves no name behind.
    QCOMPARE(frame()->fileName(), QString());
    dialogs.messages.clear();
}

void TestPageResultados::printAndPreview()
{
    dialogs.printers = false;
    clickCommand(frame()->btnPrint);
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(dialogs.messages.back().text,
             QStringLiteral("Não é possível imprimir pois não existem impressoras instaladas"));
    QCOMPARE(dialogs.printerSetups, 0);
    dialogs.messages.clear();

    // The preview shows the report's pages, from the first.
    QString pageLabel;
    dialogs.whileModal = [&](QDialog& preview) {
        for (QLabel* l : preview.findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral(" de ")))
                pageLabel = l->text();
    };
    clickCommand(frame()->btnPrintPreview);
    dialogs.whileModal = nullptr;
    QCOMPARE(dialogs.modalShown, 1);
    QVERIFY2(pageLabel.startsWith(QStringLiteral("1 de ")), qPrintable(pageLabel));
    QVERIFY(pageLabel.mid(5).toInt() > 1);
    QVERIFY(dialogs.messages.empty());
    // Printing after the preview uses its margins.
    QCOMPARE(frame()->printSettings().marginsMm(), 10.0);
}

void TestPageResultados::windowKeepsItsSaveAsKey()
{
    // Ctrl+Shift+S saves the project, also while the report is shown and focused.
    frame()->rve->setFocus();
    h.dialogs.saveName.reset();
    const int asked = h.dialogs.saveCalls;
    dialogs.saveName.reset();
    dialogs.saveProposed = QStringLiteral("-");
    QTest::keyClick(frame()->rve, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(h.dialogs.saveCalls, asked + 1);
    QCOMPARE(dialogs.saveProposed, QStringLiteral("-"));
}

void TestPageResultados::missingStylesSaidOnce()
{
    // A data folder with the pictures but without the styles file.
    QTemporaryDir data;
    const QString images = qEnvironmentVariable("QZB_DATA_DIR") + "/Imagens";
    QVERIFY(QDir().mkpath(data.filePath("Imagens")));
    for (const QString& f : QDir(images).entryList(QDir::Files))
        QVERIFY(QFile::copy(images + "/" + f, data.filePath("Imagens/" + f)));

    WindowHarness w;
    w.window =
        std::make_unique<MainWindow>(DataFolder(data.path().toStdString()), w.notifier, w.dialogs);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    reachResults(w);
    w.window->analysis().Obra = "Outra obra";
    w.back();
    w.next();
    QCOMPARE(w.page(), Page::Resultados);
    QVERIFY(w.reportReady());
    QCOMPARE(w.notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(w.notifier.messages.front().text).contains("qzb_styles.ini"));
    // The report still has its looks: the built-in styles took the file's place.
    auto* p = w.window->findChild<PageResultados*>("tsResultados");
    QVERIFY(p->styles() == StyleSet::builtIn());
    QVERIFY(p->document()->toPlainText().contains(QStringLiteral("1.1.5. Pressão dinâmica")));
}

QTEST_MAIN(TestPageResultados)
#include "tst_pageresultados.moc"
