// The page "Cargas" in the real window: the load cases of a shed as a table beside the
// drawing of the chosen case, the storey forces of a multi-storey building, the storey height
// on "Dimensões", and the export of the cases to CSV from the page and the menu.
//
// With QZB_SCREENSHOTS set to a folder, the pages are saved there (the pictures in
// docs/screenshots come from this).

#include "tst_mainwindow_support.h"

#include "core/LoadCases.h"
#include "core/NumberFormat.h"
#include "core/StoreyForces.h"
#include "core/WizardFlow.h"
#include "diagrams/LoadDrawings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(BuildingKind)

namespace {
QImage shown(const QLabel* label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
} // namespace

class TestPageCargas : public QObject
{
    Q_OBJECT

private:
    WindowHarness h;
    QTemporaryDir m_dir;

    void chooseKind(BuildingKind kind)
    {
        h.window->flow().showPage(Page::Dimensoes);
        h.window->flow().enterPage();
        QTabBar* kinds = h.find<QTabBar>("tabTipoEdificacao");
        const int index = static_cast<int>(kind);
        QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(index).center());
        QCOMPARE(h.window->analysis().Kind, kind);
    }

    void nextUntil(Page page)
    {
        for (int i = 0; i < kPageCount && h.page() != page; ++i)
            h.next();
        QCOMPARE(h.page(), page);
        QVERIFY2(h.notifier.messages.empty(),
                 h.notifier.messages.empty() ? "" : h.notifier.messages.back().text.c_str());
    }

    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("QZB_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        QVERIFY(h.window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

    QRadioButton* cpiOption(int n) const
    {
        return h.find<QRadioButton>(
            QStringLiteral("RadioButton%1").arg(17 + n).toLatin1().constData());
    }

    // A gable or mono-pitch shed 40 × 20 × 6 m, θ 10°, with the Cpi option clicked, up to
    // "Cargas".
    void shedUpToLoads(BuildingKind kind, int cpi)
    {
        chooseKind(kind);
        h.fillTypicalShed();
        nextUntil(Page::Cpi);
        cpiOption(cpi)->click();
        h.next();
        QCOMPARE(h.page(), Page::Cargas);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QVERIFY(m_dir.isValid());
        QVERIFY(h.open());
    }

    void cleanupTestCase() { h.window->analysis().Modified = false; }

    void shedCases_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<int>("cpi");
        QTest::addColumn<QStringList>("cases");
        QTest::addColumn<int>("zones");
        QTest::addColumn<QString>("shot");
        QTest::newRow("gable, two opposite faces")
            << BuildingKind::Gable << 0
            << QStringList{"Vento 0°, Cpi = 0,20", "Vento 90°, Cpi = -0,30"} << 20
            << "cargas_galpao_2_aguas";
        QTest::newRow("gable, four faces: both values each way")
            << BuildingKind::Gable << 1
            << QStringList{"Vento 0°, Cpi = -0,30", "Vento 0°, Cpi = 0,00",
                           "Vento 90°, Cpi = -0,30", "Vento 90°, Cpi = 0,00"}
            << 20 << "";
        QTest::newRow("mono-pitch: the wind from the low eave")
            << BuildingKind::MonoPitch << 0
            << QStringList{"Vento 0°, Cpi = 0,20", "Vento 90°, Cpi = -0,30",
                           "Vento -90°, Cpi = -0,30"}
            << 23 << "cargas_galpao_1_agua";
    }

    // After "Cpi", "Cargas": a case per column and the governing values at the end, the
    // pressures in the project's unit on their colours; a click on a case's column draws it.
    void shedCases()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(int, cpi);
        QFETCH(QStringList, cases);
        QFETCH(int, zones);
        QFETCH(QString, shot);
        shedUpToLoads(kind, cpi);
        const WindAnalysis& a = h.window->analysis();
        auto* table = h.find<QTableWidget>("tblCargas");
        auto* box = h.find<QComboBox>("cmbCaso");
        QVERIFY(table->isVisible());
        QStringList titles;
        for (int i = 0; i < box->count(); ++i)
            titles << box->itemText(i);
        QCOMPARE(titles, cases);
        QCOMPARE(table->columnCount(), int(cases.size()) + 2);
        QCOMPARE(table->rowCount(), zones);
        QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("A1"));
        QCOMPARE(table->verticalHeaderItem(16)->text(), QStringLiteral("Paredes (cpe médio)"));

        // A1 at 0°: −0,8 − Cpi, times q in kgf/m², shown with one decimal.
        const std::vector<LoadCase> expected = loadCases(a);
        const double p = (-0.8 - expected.front().cpi) * a.QKgf;
        QCOMPARE(table->item(0, 0)->text(), QString::fromStdString(formatDisplay(p, 1)));
        QCOMPARE(table->item(0, 0)->background().color(), pressureColour(-1));
        QCOMPARE(table->horizontalHeaderItem(int(cases.size()))->text(),
                 QStringLiteral("Maior\npressão"));

        // The first case is drawn; a click in the last case's column draws that one.
        QCOMPARE(shown(h.find<QLabel>("imgCaso")),
                 loadCaseDrawing(expected.front()).convertToFormat(QImage::Format_RGB32));
        const int last = int(cases.size()) - 1;
        const QRect cellRect = table->visualRect(table->model()->index(0, last));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellRect.center());
        QCOMPARE(box->currentIndex(), last);
        QCOMPARE(
            shown(h.find<QLabel>("imgCaso")),
            loadCaseDrawing(expected[std::size_t(last)]).convertToFormat(QImage::Format_RGB32));
        if (!shot.isEmpty())
            shoot(shot);
    }

    // Back on "Cargas" with nothing changed, the chosen case still shows; once an input the
    // loads read has changed, they are worked out again.
    void laterVisits()
    {
        shedUpToLoads(BuildingKind::Gable, 1);
        auto* box = h.find<QComboBox>("cmbCaso");
        auto* table = h.find<QTableWidget>("tblCargas");
        QCOMPARE(box->count(), 4);
        const QRect cellRect = table->visualRect(table->model()->index(0, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellRect.center());
        QCOMPARE(box->currentIndex(), 2);

        h.back();
        h.next();
        QCOMPARE(h.page(), Page::Cargas);
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(shown(h.find<QLabel>("imgCaso")),
                 loadCaseDrawing(loadCases(h.window->analysis())[2])
                     .convertToFormat(QImage::Format_RGB32));

        h.back();
        cpiOption(0)->click();
        h.next();
        QCOMPARE(h.page(), Page::Cargas);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->itemText(1), QStringLiteral("Vento 90°, Cpi = -0,30"));
    }

    // The multi-storey building: its storey height on "Dimensões", then after "Ca" the force
    // on each storey, the top one first, with its profile.
    void storeyForces()
    {
        chooseKind(BuildingKind::MultiStorey);
        QVERIFY(h.edit("txtDimPav")->isEnabled());
        h.type("txtDimA", QStringLiteral("30"));
        h.type("txtDimB", QStringLiteral("15"));
        h.type("txtDimH", QStringLiteral("10"));
        h.type("txtDimPav", QStringLiteral("3"));
        shoot(QStringLiteral("dimensoes_predio"));
        nextUntil(Page::Cargas);
        const WindAnalysis& a = h.window->analysis();
        QVERIFY(a.CaComputed);
        auto* table = h.find<QTableWidget>("tblPavimentos");
        QVERIFY(table->isVisible());
        QVERIFY(!h.find<QTableWidget>("tblCargas")->isVisible());
        // 3, 6, 9 and a last storey of 1 m up to 10 m.
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("4"));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("10,00"));
        QCOMPARE(table->item(3, 0)->text(), QStringLiteral("3,00"));
        const StoreyForces f = ::storeyForces(a);
        QCOMPARE(table->item(0, 4)->text(),
                 QString::fromStdString(formatDisplay(f.bands[3].f0kN, 2)));
        QCOMPARE(shown(h.find<QLabel>("imgPerfil")),
                 storeyProfileDrawing(f).convertToFormat(QImage::Format_RGB32));
        QVERIFY(h.find<QLabel>("labPavimentos")
                    ->text()
                    .contains(QStringLiteral("Altura do pavimento: 3,00 m")));
        shoot(QStringLiteral("cargas_predio"));
    }

    void storeyHeightRefused_data()
    {
        QTest::addColumn<QString>("storey");
        QTest::addColumn<QString>("message");
        QTest::newRow("taller than the building")
            << "12"
            << "O campo \"Altura do pavimento\" não pode ser maior que o campo \"h\".";
        QTest::newRow("zero") << "0"
                              << "O campo \"Altura do pavimento\" deve ser maior que zero.";
    }

    // Próximo on "Dimensões" refuses a storey height the building cannot have and puts the
    // cursor in it.
    void storeyHeightRefused()
    {
        QFETCH(QString, storey);
        QFETCH(QString, message);
        chooseKind(BuildingKind::MultiStorey);
        h.type("txtDimA", QStringLiteral("30"));
        h.type("txtDimB", QStringLiteral("15"));
        h.type("txtDimH", QStringLiteral("10"));
        h.type("txtDimPav", storey);
        h.notifier.messages.clear();
        h.next();
        QCOMPARE(h.page(), Page::Dimensoes);
        QVERIFY(!h.notifier.messages.empty());
        QCOMPARE(QString::fromStdString(h.notifier.messages.back().text), message);
        QCOMPARE(QApplication::focusWidget(), h.edit("txtDimPav"));
        h.type("txtDimPav", QStringLiteral("3"));
        h.notifier.messages.clear();
    }

    void storeyHeightOnlyForTheBuilding()
    {
        chooseKind(BuildingKind::Gable);
        QVERIFY(!h.edit("txtDimPav")->isEnabled());
    }

    void exportCases_data()
    {
        QTest::addColumn<QString>("from"); // the page's button or the menu's item
        QTest::addColumn<bool>("chosen");  // a file chosen in the dialog, or cancelled
        QTest::newRow("page button") << "butExportarCasos" << true;
        QTest::newRow("Arquivo menu") << "mnuFileExportCases" << true;
        QTest::newRow("cancelled") << "mnuFileExportCases" << false;
    }

    // The cases go to the CSV file chosen: one row per zone and case.
    void exportCases()
    {
        QFETCH(QString, from);
        QFETCH(bool, chosen);
        shedUpToLoads(BuildingKind::Gable, 0);
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".csv");
        h.dialogs.csvName = chosen ? std::optional<std::string>(path.toStdString()) : std::nullopt;
        if (from.startsWith("mnu"))
            h.find<QAction>(from.toLatin1().constData())->trigger();
        else
            h.click(from.toLatin1().constData());
        QVERIFY(h.notifier.messages.empty());
        if (!chosen) {
            QVERIFY(!QFile::exists(path));
            return;
        }
        const QList<QByteArray> lines = readAll(path).split('\n');
        QCOMPARE(lines.size(), 42);
        QVERIFY(lines[0].startsWith("Vento (graus);Cpi;Zona;Ce;Ce - Cpi;p (kN/m2);p (kgf/m2)"));
        QVERIFY2(lines[1].startsWith("0;0,2000;A1;-0,8000;-1,0000;"), lines[1].constData());
        QCOMPARE(h.page(), Page::Cargas);
    }
};

QTEST_MAIN(TestPageCargas)
#include "tst_pagecargas.moc"
