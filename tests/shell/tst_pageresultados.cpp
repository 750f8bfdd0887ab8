// The "Resultados" page: the report built at each entry behind the panel, kept as a file,
// and the notices of missing data files said once.
//
// With QZB_SCREENSHOTS set to a folder, the page with its report is saved there.

#include "tst_mainwindow_support.h"

#include "core/WizardFlow.h"
#include "shell/pages/PageResultados.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {
int occurrences(const QString& text, const QString& what)
{
    return int(text.count(what));
}
} // namespace

class TestPageResultados : public QObject
{
    Q_OBJECT

private slots:
    void reportBuiltOnEntry();
    void reenteringRebuilds();
    void savesInEveryFormat_data();
    void savesInEveryFormat();
    void saveFailureIsShown();
    void missingStylesSaidOnce();

private:
    WindowHarness h;

    PageResultados* page() const { return h.find<PageResultados>("tsResultados"); }
    QString reportText() const { return page()->document()->toPlainText(); }

    void reachResults(WindowHarness& w)
    {
        w.fillTypicalShed();
        for (int i = 0; i < kPageCount && w.page() != Page::Resultados; ++i)
            w.next();
        QCOMPARE(w.page(), Page::Resultados);
    }
};

void TestPageResultados::reportBuiltOnEntry()
{
    QVERIFY(h.open());
    QWidget* view = h.find<QWidget>("fraEditorRTF1");
    QWidget* panel = h.find<QWidget>("pnlGerandoRelatorio");
    QVERIFY(!view->isVisible());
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

    if (const QString dir = qEnvironmentVariable("QZB_SCREENSHOTS"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        h.window->grab().save(QDir(dir).filePath("resultados_relatorio.png"));
    }
}

void TestPageResultados::reenteringRebuilds()
{
    // Back to another page: the report hides and the panel is what the page shows.
    h.back();
    QVERIFY(h.page() != Page::Resultados);
    QVERIFY(!h.find<QWidget>("fraEditorRTF1")->isVisible());

    h.window->analysis().Trabalho = "Galpão revisado";
    h.next();
    QCOMPARE(h.page(), Page::Resultados);
    QVERIFY(h.find<QWidget>("fraEditorRTF1")->isVisible());
    const QString text = reportText();
    // One report, numbered from 1 again, with the current inputs.
    QCOMPARE(occurrences(text, QStringLiteral("1.1. DETERMINAÇÃO DA PRESSÃO DINÂMICA")), 1);
    QCOMPARE(occurrences(text, QStringLiteral("1.4. COEFICIENTES DE PRESSÃO INTERNA")), 1);
    QVERIFY(text.startsWith(QStringLiteral("Galpão revisado")));
}

void TestPageResultados::savesInEveryFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("rtf") << "r.rtf"
                         << "r.rtf" << QByteArray("{\\rtf1");
    QTest::newRow("pdf") << "r.pdf"
                         << "r.pdf" << QByteArray("%PDF-");
    QTest::newRow("odt") << "r.odt"
                         << "r.odt" << QByteArray("PK");
    QTest::newRow("html") << "r.html"
                          << "r.html" << QByteArray("<!DOCTYPE");
    QTest::newRow("no extension gets .rtf") << "relatorio"
                                            << "relatorio.rtf" << QByteArray("{\\rtf1");
}

void TestPageResultados::savesInEveryFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    QString proposed;
    page()->setFileAsker([&](const QString& p) {
        proposed = p;
        return dir.filePath(name);
    });
    h.click("btnSalvarRelatorio");
    QVERIFY(proposed.endsWith(".rtf"));
    QFile f(dir.filePath(written));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(written));
    QVERIFY(f.readAll().startsWith(magic));
    QVERIFY(h.notifier.messages.empty());

    // Cancelling writes nothing.
    page()->setFileAsker([](const QString&) { return QString(); });
    h.click("btnSalvarRelatorio");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestPageResultados::saveFailureIsShown()
{
    page()->setFileAsker([](const QString&) { return QStringLiteral("/nao/existe/r.rtf"); });
    h.click("btnSalvarRelatorio");
    QCOMPARE(h.notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(h.notifier.messages.back().text)
                .contains(QStringLiteral("Não foi possível gravar o arquivo \"r.rtf\"")));
    QCOMPARE(h.notifier.messages.back().icon, MessageIcon::Error);
    h.notifier.messages.clear();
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
        std::make_unique<TFrm_PDin>(DataFolder(data.path().toStdString()), w.notifier, w.dialogs);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    reachResults(w);
    w.back();
    w.next();
    QCOMPARE(w.page(), Page::Resultados);
    QCOMPARE(w.notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(w.notifier.messages.front().text).contains("qzb_styles.ini"));
    // The report still has its looks: the built-in styles took the file's place.
    auto* p = w.window->findChild<PageResultados*>("tsResultados");
    QVERIFY(p->styles() == StyleSet::builtIn());
    QVERIFY(p->document()->toPlainText().contains(QStringLiteral("1.1.5. Pressão dinâmica")));
}

QTEST_MAIN(TestPageResultados)
#include "tst_pageresultados.moc"
