// The small windows around the main window: settings, about box, splash, message boxes
// and project file dialogs.

#include "core/IsoplethMap.h"
#include "core/WindAnalysis.h"
#include "geodata/IsoplethFile.h"
#include "project/AppInfo.h"
#include "shell/AboutDialog.h"
#include "shell/QtFileDialogs.h"
#include "shell/QtNotifier.h"
#include "shell/QtTranslations.h"
#include "shell/SettingsDialog.h"
#include "shell/SplashScreen.h"
#include "support/ActiveWindow.h"
#include "support/Mnemonics.h"
#include "support/TestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the first modal window of type W once it is up, so that a test can drive a
// dialog that is shown with exec(); `act` closes it. Gives up (and fails the test) after
// five seconds.
template <class W> void whenModal(std::function<void(W*)> act)
{
    // Timer and counter live on the heap because whenModal() returns before the dialog opens. The
    // timer then fires inside the dialog's own event loop. Both ways out of the callback free the
    // two, so the counter must not be touched after that.
    auto* poll = new QTimer;
    auto* tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act]() {
        // A modal window of another type counts as none, and the polling goes on until one of type
        // W is in front.
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            // The timer stops before `act` runs: `act` may process events itself, and a further
            // tick would call it a second time on the same dialog. deleteLater() is needed because
            // this code runs in the timer's own signal.
            poll->stop();
            poll->deleteLater();
            delete tries;
            act(w);
            // A check that failed inside `act` left the window open: close it so that the
            // test ends instead of waiting on it.
            if (w->isVisible())
                w->close();
        } else if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
            delete tries;
            QFAIL("no modal window came up");
        }
    });
    // Tries come 10 ms apart, so the limit of 500 is the five seconds. Call this before the dialog
    // is opened, since exec() does not return until the dialog is closed.
    poll->start(10);
}

QComboBox* unitCombo(SettingsDialog& dlg)
{
    return dlg.findChild<QComboBox*>(QStringLiteral("cmbUniForca"));
}

// QFileDialog's accept() is protected; through QDialog it is the dialog's own, with its checks.
void accept(QDialog* dlg)
{
    dlg->accept();
}

// Gives null when there is no line edit of that object name, so the names in these tests must
// match those set in the dialog.
QLineEdit* field(QWidget& dlg, const char* name)
{
    return dlg.findChild<QLineEdit*>(QLatin1String(name));
}

// Job data as a project would hold them. The registration, the contracting party and the length
// unit keep their defaults, and the unit "tf" differs from the "N" that the editing test picks.
WindAnalysis jobData()
{
    WindAnalysis a;
    a.Trabalho = "Galpão de estocagem";
    a.Cliente = "Cooperativa Agrícola";
    a.Obra = "Armazém 3";
    a.Responsavel = "Eng. Ana Souza";
    a.ForceUnitText = "tf";
    return a;
}

} // namespace

// Most tests drive a real window: those that block are served by whenModal(), the others are shown
// and operated directly. The tests share the user's settings and the application's translators, so
// a test that needs a setting sets or removes it first. Slots run in the order they are declared.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void configShowsItsFieldsAndUnits();
    void configSelectsAndStoresTheUnit_data();
    void configSelectsAndStoresTheUnit();
    void configCopiesTheJobData();
    void configEditOkAndCancel_data();
    void configEditOkAndCancel();
    void configChoosesTheIsoplethMap_data();
    void configChoosesTheIsoplethMap();
    void configGoesBackToTheApproximation();
    void isoplethSettingIsReadAtStart();

    void aboutLabelsDependOnTheProgramsName_data();
    void aboutLabelsDependOnTheProgramsName();
    void aboutBuildDateHasSingleSpaces_data();
    void aboutBuildDateHasSingleSpaces();
    void aboutClosesWithEscAndOk_data();
    void aboutClosesWithEscAndOk();
    void aboutLinkOpensTheMakersSiteAndStaysOpen_data();
    void aboutLinkOpensTheMakersSiteAndStaysOpen();

    void splashHasThePictureSizeAndNoFrame();
    void splashAsksOnceForTheMainWindow();

    void notifierShowsBoxes_data();
    void notifierShowsBoxes();
    void heldNoticesWaitForTheWindow();
    void notifierAsksInPortuguese_data();
    void notifierAsksInPortuguese();

    void fileDialogsAreSetUpForProjects();
    void fileDialogsReturnTheChosenPath();

    void configRefusesWhatTheFileCannotHold_data();
    void configRefusesWhatTheFileCannotHold();
    void configLettersAreItsOwn();

    // Last: from here on Qt's own texts are Portuguese.
    void qtTranslationsFollowTheUsersPortuguese_data();
    void qtTranslationsFollowTheUsersPortuguese();
    void qtDialogsSpeakPortuguese();
};

void TestDialogs::initTestCase()
{
    // Test mode comes first, so that what is looked up in the standard folders afterwards goes to
    // test folders. The settings are then emptied, as values from an earlier run would change the
    // results.
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa"));
    settings.clear();
}

void TestDialogs::configShowsItsFieldsAndUnits()
{
    SettingsDialog dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Configuração"));
    for (const char* name :
         {"txtTrabalho", "txtCliente", "txtObra", "txtResponsavel", "txtRegistro"})
        QVERIFY2(field(dlg, name), name);

    QStringList labels;
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        labels << l->text();
    const QStringList wanted{
        "&Trabalho", "C&liente", "O&bra", "&Responsável", "Re&gistro profissional (CREA/CAU)",
        "&Unidade:", "/ m²"};
    // Labels are compared with their "&", so moving a mnemonic to another letter fails here as
    // well.
    for (const QString& text : wanted)
        QVERIFY2(labels.contains(text), qPrintable(text));

    QComboBox* units = unitCombo(dlg);
    QVERIFY(units);
    QVERIFY(!units->isEditable());
    QStringList items;
    for (int i = 0; i < units->count(); ++i)
        items << units->itemText(i);
    // The order counts too: configEditOkAndCancel() picks "N" by its index, 3.
    QCOMPARE(items, QStringList({"kgf", "tf", "kN", "N"}));

    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("butOK"));
    auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("butCancel"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(cancel->text(), QStringLiteral("&Cancelar"));
    QVERIFY(ok->isDefault());
}

void TestDialogs::configSelectsAndStoresTheUnit_data()
{
    QTest::addColumn<QString>("recordUnit");
    QTest::addColumn<QString>("shown");  // empty: nothing selected
    QTest::addColumn<QString>("chosen"); // empty: left as shown
    QTest::addColumn<QString>("stored");

    QTest::newRow("tf kept") << "tf"
                             << "tf"
                             << ""
                             << "tf";
    QTest::newRow("tf changed to N") << "tf"
                                     << "tf"
                                     << "N"
                                     << "N";
    QTest::newRow("KN in capitals is kN") << "KN"
                                          << "kN"
                                          << ""
                                          << "kN";
    QTest::newRow("KGF in capitals is kgf") << "KGF"
                                            << "kgf"
                                            << ""
                                            << "kgf";
    // Capitals are ignored when the record's unit is matched, but the whole text has to match: "n"
    // finds "N" and not "kN". What is stored is the spelling of the list.
    QTest::newRow("n in lower case is N") << "n"
                                          << "N"
                                          << ""
                                          << "N";
    // An unknown unit is shown as no selection and does not survive OK: if the user leaves it so,
    // "lbf" is stored as "kgf".
    QTest::newRow("unknown unit falls back to kgf") << "lbf"
                                                    << ""
                                                    << ""
                                                    << "kgf";
    QTest::newRow("empty unit falls back to kgf") << ""
                                                  << ""
                                                  << ""
                                                  << "kgf";
    // Once the user chooses a unit, the fallback plays no part.
    QTest::newRow("unknown unit, kN chosen") << "MPa"
                                             << ""
                                             << "kN"
                                             << "kN";
}

void TestDialogs::configSelectsAndStoresTheUnit()
{
    QFETCH(QString, recordUnit);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QFETCH(QString, stored);

    WindAnalysis a;
    a.ForceUnitText = recordUnit.toStdString();
    SettingsDialog dlg;
    dlg.load(a);
    QComboBox* units = unitCombo(dlg);
    // An index of -1 is a combo box with nothing selected, which is different from showing its
    // first unit.
    if (shown.isEmpty())
        QCOMPARE(units->currentIndex(), -1);
    else
        QCOMPARE(units->currentText(), shown);

    if (!chosen.isEmpty())
        units->setCurrentIndex(units->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
    dlg.store(a);
    QCOMPARE(QString::fromStdString(a.ForceUnitText), stored);
}

void TestDialogs::configCopiesTheJobData()
{
    WindAnalysis a = jobData();
    // Two fields the dialog has no control for get values of their own, so that a store() that
    // rebuilt the record from defaults would be noticed.
    a.Contratante = "Construtora Horizonte";
    a.LengthUnit = "cm";
    SettingsDialog dlg;
    dlg.load(a);
    QCOMPARE(field(dlg, "txtTrabalho")->text(), QStringLiteral("Galpão de estocagem"));
    QCOMPARE(field(dlg, "txtCliente")->text(), QStringLiteral("Cooperativa Agrícola"));
    QCOMPARE(field(dlg, "txtObra")->text(), QStringLiteral("Armazém 3"));
    QCOMPARE(field(dlg, "txtResponsavel")->text(), QStringLiteral("Eng. Ana Souza"));

    // store() returns whether something changed. Loading and storing again must give false, or
    // pressing OK would mark an untouched project as modified.
    QVERIFY2(!dlg.store(a), "storing what was loaded is no change");
    field(dlg, "txtObra")->setText(QStringLiteral("Armazém 4 – ampliação"));
    QVERIFY(dlg.store(a));
    QCOMPARE(a.Obra, std::string("Armazém 4 – ampliação"));
    // The dialog edits neither the contracting party nor the length unit.
    QCOMPARE(a.Contratante, std::string("Construtora Horizonte"));
    QCOMPARE(a.LengthUnit, std::string("cm"));
}

void TestDialogs::configEditOkAndCancel_data()
{
    QTest::addColumn<bool>("edits");
    QTest::addColumn<int>("closeBy"); // 0 OK button, 1 Cancel button, 2 Esc
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("changed");

    QTest::newRow("OK after edits") << true << 0 << true << true;
    // OK without edits is still an accepted dialog, but the project does not become modified. The
    // two results are therefore separate columns.
    QTest::newRow("OK without edits") << false << 0 << true << false;
    QTest::newRow("Cancel after edits") << true << 1 << false << false;
    QTest::newRow("Esc after edits") << true << 2 << false << false;
}

void TestDialogs::configEditOkAndCancel()
{
    QFETCH(bool, edits);
    QFETCH(int, closeBy);
    QFETCH(bool, accepted);
    QFETCH(bool, changed);

    // The copy is what the record must equal again after Cancel or Esc.
    const WindAnalysis before = jobData();
    WindAnalysis a = before;
    whenModal<SettingsDialog>([edits, closeBy](SettingsDialog* dlg) {
        if (edits) {
            field(*dlg, "txtTrabalho")->setText(QStringLiteral("Outro trabalho"));
            field(*dlg, "txtResponsavel")->setText(QStringLiteral("Eng. João Lima"));
            field(*dlg, "txtRegistro")->setText(QStringLiteral("CREA-SP 5060123456"));
            // Index 3 is "N" in the list kgf, tf, kN, N.
            unitCombo(*dlg)->setCurrentIndex(3);
        }
        if (closeBy == 0)
            dlg->findChild<QPushButton*>(QStringLiteral("butOK"))->click();
        else if (closeBy == 1)
            dlg->findChild<QPushButton*>(QStringLiteral("butCancel"))->click();
        else
            QTest::keyClick(dlg, Qt::Key_Escape);
    });
    IsoplethChoice isopleths;
    // Blocks until the callback above has closed the dialog. The dialog works on its own fields,
    // and the record takes them over on OK.
    QCOMPARE(SettingsDialog::edit(a, isopleths, nullptr), accepted);

    QCOMPARE(a.Modified, changed);
    if (changed) {
        QCOMPARE(a.Trabalho, std::string("Outro trabalho"));
        QCOMPARE(a.Responsavel, std::string("Eng. João Lima"));
        QCOMPARE(a.Registro, std::string("CREA-SP 5060123456"));
        QCOMPARE(a.ForceUnitText, std::string("N"));
    } else {
        QCOMPARE(a.Trabalho, before.Trabalho);
        QCOMPARE(a.Responsavel, before.Responsavel);
        QCOMPARE(a.ForceUnitText, before.ForceUnitText);
    }
    // These two fields were not edited in any row, so they must stay the same even when the others
    // are stored.
    QCOMPARE(a.Cliente, before.Cliente);
    QCOMPARE(a.Obra, before.Obra);
}

void TestDialogs::configChoosesTheIsoplethMap_data()
{
    QTest::addColumn<QString>("file"); // under the tests' data folder
    QTest::addColumn<bool>("ok");      // closed with OK, else Cancel
    QTest::addColumn<bool>("taken");   // the file's map is in use afterwards
    QTest::addColumn<QString>("said"); // under the choice

    QTest::newRow("a tracing, OK") << "geodata/data/aneis.kml" << true << true << "2 linhas lidas.";
    // The file is read and its two lines are reported before the dialog is closed, yet Cancel
    // leaves both the map in use and the settings as they were.
    QTest::newRow("a tracing, Cancel")
        << "geodata/data/aneis.kml" << false << false << "2 linhas lidas.";
    // OK is accepted here although the file was refused: the dialog closes normally and goes on
    // with the approximate map.
    QTest::newRow("not an isopleth file")
        << "cli/data/galpao.qzb" << true << false
        << "Arquivo de isopletas \"galpao.qzb\" recusado. O arquivo não é GeoJSON nem KML.";
    QTest::newRow("a folder") << "geodata/data" << true << false << "É uma pasta, não um arquivo.";
}

// The file is read when chosen: one that cannot be used is refused with the reason and
// nothing changes; only OK keeps the choice, in the user's settings.
void TestDialogs::configChoosesTheIsoplethMap()
{
    QFETCH(QString, file);
    QFETCH(bool, ok);
    QFETCH(bool, taken);
    QFETCH(QString, said);
    // Removes what an earlier row stored. The last check expects an empty setting whenever the
    // file is not taken.
    QSettings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa")).remove(kIsoplethFileKey);
    const QString path = testDataPath(file);

    WindAnalysis a = jobData();
    IsoplethChoice isopleths;
    whenModal<SettingsDialog>([path, ok, said](SettingsDialog* dlg) {
        // Replaces the file dialog by a function that returns the path at once, so that no second
        // modal window opens over this one.
        dlg->setFileChooser([path](const QString&) { return path; });
        auto* chosen = dlg->findChild<QRadioButton*>(QStringLiteral("radMapaArquivo"));
        QVERIFY(dlg->findChild<QRadioButton*>(QStringLiteral("radMapaAproximado"))->isChecked());
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("butIsopletas")),
                          Qt::LeftButton);
        const QString text = dlg->findChild<QLabel*>(QStringLiteral("labIsopletas"))->text();
        QVERIFY2(text.contains(said), qPrintable(text));
        // Texts ending in "lidas." are those of files that were read. In the other rows the button
        // for a map from a file must not stay chosen, or the dialog would show a choice it does
        // not have.
        if (said.endsWith("lidas."))
            QVERIFY(chosen->isChecked());
        else
            QVERIFY(!chosen->isChecked());
        dlg->findChild<QPushButton*>(ok ? QStringLiteral("butOK") : QStringLiteral("butCancel"))
            ->click();
    });
    QCOMPARE(SettingsDialog::edit(a, isopleths, nullptr), ok);

    QCOMPARE(bool(isopleths.map), taken);
    // Path and map go together: when the map is not taken the path is empty too, also after a
    // refusal closed with OK.
    QCOMPARE(isopleths.path, taken ? path : QString());
    if (taken)
        QCOMPARE(isopleths.map->lines().size(), std::size_t(2));
    const QSettings settings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa"));
    QCOMPARE(settings.value(kIsoplethFileKey).toString(), taken ? path : QString());
    // The project's own data is not touched.
    QVERIFY(!a.Modified);
}

void TestDialogs::configGoesBackToTheApproximation()
{
    const QString path = testDataPath("geodata/data/paralelas.kml");
    // Starts as if a file were already in use: map and path are filled in together and saved, so
    // there is a stored key for the test to see removed.
    IsoplethChoice isopleths{path, std::make_shared<const IsoplethMap>(readIsoplethFile(path))};
    saveIsoplethChoice(isopleths);
    WindAnalysis a;
    whenModal<SettingsDialog>([path](SettingsDialog* dlg) {
        QVERIFY(dlg->findChild<QRadioButton*>(QStringLiteral("radMapaArquivo"))->isChecked());
        // The dialog shows the path with the platform's separators, so the expected path is
        // converted in the same way.
        QCOMPARE(dlg->findChild<QLineEdit*>(QStringLiteral("txtIsopletas"))->text(),
                 QDir::toNativeSeparators(path));
        QTest::mouseClick(dlg->findChild<QRadioButton*>(QStringLiteral("radMapaAproximado")),
                          Qt::LeftButton);
        dlg->findChild<QPushButton*>(QStringLiteral("butOK"))->click();
    });
    QVERIFY(SettingsDialog::edit(a, isopleths, nullptr));
    QVERIFY(!isopleths.map);
    // The key itself must be gone. Reading its value would not tell a removed key from one left
    // with an empty text.
    QVERIFY(!QSettings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa"))
                 .contains(kIsoplethFileKey));
}

// At start the file of the settings is read again; one gone since gives the approximate
// map and says why.
void TestDialogs::isoplethSettingIsReadAtStart()
{
    QSettings settings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa"));
    settings.setValue(kIsoplethFileKey, testDataPath("geodata/data/vale.geojson"));
    // Writes the setting out, so that loadIsoplethChoice() finds it through a settings object of
    // its own.
    settings.sync();
    QString problem;
    IsoplethChoice choice = loadIsoplethChoice(&problem);
    QVERIFY(choice.map);
    QCOMPARE(choice.fileName(), QStringLiteral("vale.geojson"));
    QVERIFY(problem.isEmpty());

    // There is no such file. The same variables are used again, so this also shows that a failed
    // load replaces the earlier map and fills in the reason.
    settings.setValue(kIsoplethFileKey, testDataPath("geodata/data/sumiu.geojson"));
    settings.sync();
    choice = loadIsoplethChoice(&problem);
    QVERIFY(!choice.map);
    QCOMPARE(problem, QS("Arquivo de isopletas \"sumiu.geojson\" recusado. O arquivo não existe."));
    // Leaves no missing file in the settings for the tests that follow.
    settings.remove(kIsoplethFileKey);
}

void TestDialogs::aboutLabelsDependOnTheProgramsName_data()
{
    QTest::addColumn<QString>("exePath");
    QTest::addColumn<bool>("shown");

    QTest::newRow("installed program") << "/usr/bin/QZ_Brisa" << true;
    // The name counts anywhere in the path and in small letters too: here the folder carries it
    // while the program is called something else.
    QTest::newRow("name in the folder, lower case") << "/opt/qz_brisa/bin/programa" << true;
    QTest::newRow("name without underscore") << "/home/ana/QzBrisa.AppImage" << true;
    QTest::newRow("copied under another name") << "/home/ana/vento" << false;
    // The name is accepted with an underscore or with nothing between its two parts. A hyphen
    // makes it a different name.
    QTest::newRow("name with a hyphen") << "/usr/local/bin/qz-brisa" << false;
    QTest::newRow("empty path") << "" << false;
}

void TestDialogs::aboutLabelsDependOnTheProgramsName()
{
    QFETCH(QString, exePath);
    QFETCH(bool, shown);

    // The path is handed in, so the labels depend on the row and not on where the test program
    // itself lies.
    AboutDialog box(nullptr, exePath);
    auto* ver = box.findChild<QLabel*>(QStringLiteral("labVer"));
    auto* build = box.findChild<QLabel*>(QStringLiteral("labBuild"));
    QVERIFY(ver && build);
    if (shown) {
        QCOMPARE(ver->text(), AboutDialog::versionCaption());
        // The placeholder would match the pattern below as well, so it is ruled out by itself.
        QVERIFY(ver->text() != QStringLiteral("Versão 0.0.0.0"));
        QVERIFY2(QRegularExpression(QStringLiteral("^Versão \\d+\\.\\d+\\.\\d+\\.\\d+$"))
                     .match(ver->text())
                     .hasMatch(),
                 qPrintable(ver->text()));
        // The library's build date: the test itself may be compiled on another day.
        QVERIFY2(QRegularExpression(QStringLiteral("^Build: [A-Z][a-z]{2} +\\d{1,2} \\d{4}$"))
                     .match(build->text())
                     .hasMatch(),
                 qPrintable(build->text()));
    } else {
        // Under another name the box shows fixed texts and not the real version and build date.
        QCOMPARE(ver->text(), QStringLiteral("Versão 0.0.0.0"));
        QCOMPARE(build->text(), QStringLiteral("Build: 30 Mar 1983"));
    }
    QVERIFY(ver->alignment() & Qt::AlignRight);
    QVERIFY(build->alignment() & Qt::AlignRight);
    QVERIFY2(build->geometry().bottom() <= ver->geometry().top(), "the build date sits above");
}

void TestDialogs::aboutBuildDateHasSingleSpaces_data()
{
    QTest::addColumn<QString>("compilerDate");
    QTest::addColumn<QString>("caption");

    QTest::newRow("two-digit day") << "Dec 16 2026"
                                   << "Build: Dec 16 2026";
    // The compiler pads a one-digit day with a second space. The caption has to reduce the two to
    // one.
    QTest::newRow("one-digit day") << "Mar  4 2014"
                                   << "Build: Mar 4 2014";
}

void TestDialogs::aboutBuildDateHasSingleSpaces()
{
    QFETCH(QString, compilerDate);
    QFETCH(QString, caption);
    QCOMPARE(AboutDialog::buildCaption(compilerDate.toLatin1().constData()), caption);
}

void TestDialogs::aboutClosesWithEscAndOk_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Esc") << true;
    QTest::newRow("OK") << false;
}

void TestDialogs::aboutClosesWithEscAndOk()
{
    QFETCH(bool, byEsc);

    AboutDialog box(nullptr, QStringLiteral("/usr/bin/QZ_Brisa"));
    // The about box shows the same picture as the splash screen, so its size must follow that of
    // the splash.
    QCOMPARE(box.size(), QSize(SplashScreen::kWidth, SplashScreen::kHeight));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    // open() shows the box without blocking, so the test can press the key or button itself, with
    // no need for whenModal().
    box.open();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (byEsc) {
        QTest::keyClick(&box, Qt::Key_Escape);
    } else {
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("OK"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    QVERIFY(!box.isVisible());
}

void TestDialogs::aboutLinkOpensTheMakersSiteAndStaysOpen_data()
{
    QTest::addColumn<QString>("setting"); // empty: not set
    QTest::addColumn<QString>("expected");

    QTest::newRow("default address") << "" << kMakerUrl;
    QTest::newRow("address from the settings") << "https://exemplo.com.br/qzbrisa"
                                               << "https://exemplo.com.br/qzbrisa";
}

void TestDialogs::aboutLinkOpensTheMakersSiteAndStaysOpen()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);

    QSettings settings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa"));
    // An empty row means the key is absent, so it is removed and not stored as an empty address.
    // This also clears what an earlier row may have set.
    if (setting.isEmpty())
        settings.remove(QLatin1String(kMakerUrlKey));
    else
        settings.setValue(QLatin1String(kMakerUrlKey), setting);
    settings.sync();

    AboutDialog box(nullptr, QStringLiteral("/usr/bin/QZ_Brisa"));
    QList<QUrl> opened;
    // Collects the addresses instead of starting a browser.
    box.setUrlOpener([&opened](const QUrl& url) { opened << url; });
    box.open();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    auto* link = box.findChild<QWidget*>(QStringLiteral("Shape1"));
    QVERIFY(link);
    // With the height of 268 the link begins at 227 and fills the bottom left corner, 257 wide and
    // 41 high. Clicks sent to the link are relative to it: (100, 20) is (100, 247) in the box.
    QCOMPARE(link->geometry(), QRect(0, SplashScreen::kHeight - 41, 257, 41));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!link->toolTip().isEmpty());

    // A click elsewhere on the picture opens nothing.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(300, 100));
    QVERIFY(opened.isEmpty());

    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.constFirst(), QUrl(expected));
    // Any button will do.
    QTest::mouseClick(link, Qt::RightButton, {}, QPoint(10, 10));
    // The second click adds a second address, so the link works more than once while the box stays
    // open.
    QCOMPARE(opened.size(), 2);
    QVERIFY(box.isVisible());
    box.close();
}

void TestDialogs::splashHasThePictureSizeAndNoFrame()
{
    SplashScreen splash;
    // The size is written out here, while the about box is compared with the constants. A change
    // of the picture therefore shows up in this test.
    QCOMPARE(splash.size(), QSize(460, 268));
    QCOMPARE(SplashScreen::picture().size(), QSize(460, 268));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.windowType(), Qt::SplashScreen);

    // The link rectangle of the about box lies over the maker's name: that strip is drawn
    // (not white), while the corner where the version labels go stays white.
    const QImage& pic = SplashScreen::picture();
    const QRect maker = SplashScreen::makerRect();
    // White has a lightness of 255, so a value below 160 at the centre of the strip means that
    // something dark is drawn there.
    QVERIFY(pic.pixelColor(maker.center()).lightness() < 160);
    QCOMPARE(pic.pixelColor(440, 20), QColor(Qt::white));
}

void TestDialogs::splashAsksOnceForTheMainWindow()
{
    SplashScreen splash;
    QSignalSpy spy(&splash, &SplashScreen::startRequested);
    // Waits longer than the start delay with the splash still hidden. A timer started in the
    // constructor would already have fired by now.
    QTest::qWait(SplashScreen::kStartDelayMs + 100);
    QCOMPARE(spy.count(), 0); // not before it has been shown

    splash.show();
    QVERIFY(spy.wait(5000));
    // Showing the splash a second time must not ask again, since that would start the main window
    // twice. The wait after it is long enough for a second request to arrive.
    splash.hide();
    splash.show();
    QTest::qWait(SplashScreen::kStartDelayMs + 100);
    QCOMPARE(spy.count(), 1);
}

void TestDialogs::notifierShowsBoxes_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("boxIcon");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain notice") << int(MessageIcon::None) << int(QMessageBox::NoIcon)
                                  << "QZ_Brisa";
    QTest::newRow("information") << int(MessageIcon::Information) << int(QMessageBox::Information)
                                 << "QZ_Brisa";
    QTest::newRow("warning") << int(MessageIcon::Warning) << int(QMessageBox::Warning)
                             << "QZ_Brisa";
    // The error is the one kind with its own title. The other kinds carry the program's name.
    QTest::newRow("error") << int(MessageIcon::Error) << int(QMessageBox::Critical) << "Erro";
}

void TestDialogs::notifierShowsBoxes()
{
    QFETCH(int, icon);
    QFETCH(int, boxIcon);
    QFETCH(QString, title);

    QWidget mainWindow;
    QtNotifier notifier;
    notifier.setParentWidget(&mainWindow);
    QString seenTitle, seenText;
    // -1 is no icon of a message box, so the comparison fails if the callback did not run.
    int seenIcon = -1;
    QWidget* seenParent = nullptr;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        // The values are copied while the box is up, because it may no longer exist once
        // showMessage() returns.
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenParent = box->parentWidget();
        box->accept();
    });
    notifier.showMessage("A altura sobre o terreno precisa ser declarada",
                         static_cast<MessageIcon>(icon));
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, QStringLiteral("A altura sobre o terreno precisa ser declarada"));
    QCOMPARE(seenIcon, boxIcon);
    QCOMPARE(seenParent, &mainWindow);
}

// At start-up the notices of the project's opening wait until the window is shown; then
// they come in their order, over the window.
void TestDialogs::heldNoticesWaitForTheWindow()
{
    QWidget mainWindow;
    QtNotifier notifier;
    notifier.setParentWidget(&mainWindow);
    notifier.holdMessages();
    // Held: each call returns at once, no box comes up (one that did would be closed here
    // and named).
    QStringList shownWhileHeld;
    // whenModal() cannot be used here: it fails the test when no window comes up, which is exactly
    // what is expected. This timer closes a box that should not be there, so that a fault is
    // reported by its text instead of blocking the test.
    QTimer guard;
    connect(&guard, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownWhileHeld << box->text();
            box->accept();
        }
    });
    guard.start(10);
    notifier.showMessage("Falha na abertura do arquivo", MessageIcon::Error);
    notifier.showMessage("Mapa de isopletas não lido", MessageIcon::Warning);
    guard.stop();
    QCOMPARE(shownWhileHeld, QStringList());

    QStringList seen;
    // A named std::function, because the callback has to pass itself on for the second box. It is
    // captured by reference and must live until both boxes are answered.
    std::function<void(QMessageBox*)> answer = [&](QMessageBox* box) {
        seen << box->text();
        QCOMPARE(box->parentWidget(), &mainWindow);
        box->accept();
        // Waits for another box after the first one only. A third wait would find no window and
        // fail the test five seconds later.
        if (seen.size() < 2)
            whenModal<QMessageBox>(answer);
    };
    whenModal<QMessageBox>(answer);
    // Shows the two boxes one after the other and returns when both are closed, so `seen` is
    // complete on the next line.
    notifier.releaseMessages();
    QCOMPARE(seen, QStringList({QStringLiteral("Falha na abertura do arquivo"),
                                QStringLiteral("Mapa de isopletas não lido")}));

    // Released: the next notice is a box at once, and the earlier ones are not shown again.
    seen.clear();
    whenModal<QMessageBox>([&](QMessageBox* box) {
        seen << box->text();
        box->accept();
    });
    notifier.showMessage("Projeto salvo", MessageIcon::Information);
    QCOMPARE(seen, QStringList{QStringLiteral("Projeto salvo")});
}

void TestDialogs::notifierAsksInPortuguese_data()
{
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("key"); // with Alt: a button's mnemonic; Esc alone
    QTest::addColumn<int>("answer");

    QTest::newRow("yes/no: Alt+S") << false << int(Qt::Key_S) << int(Answer::Yes);
    QTest::newRow("yes/no: Alt+N") << false << int(Qt::Key_N) << int(Answer::No);
    // Without a Cancel button Esc means No, so leaving the question does not count as consent.
    // With the button present, the last row expects Cancel.
    QTest::newRow("yes/no: Esc") << false << int(Qt::Key_Escape) << int(Answer::No);
    QTest::newRow("yes/no/cancel: Alt+S") << true << int(Qt::Key_S) << int(Answer::Yes);
    QTest::newRow("yes/no/cancel: Alt+N") << true << int(Qt::Key_N) << int(Answer::No);
    QTest::newRow("yes/no/cancel: Alt+C") << true << int(Qt::Key_C) << int(Answer::Cancel);
    QTest::newRow("yes/no/cancel: Esc") << true << int(Qt::Key_Escape) << int(Answer::Cancel);
}

void TestDialogs::notifierAsksInPortuguese()
{
    QFETCH(bool, withCancel);
    QFETCH(int, key);
    QFETCH(int, answer);

    QtNotifier notifier;
    QStringList buttons;
    QString title;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        // Pressed as the keyboard does: to whatever has the focus in the box.
        QWidget* focus = QApplication::focusWidget();
        // The key must go to a widget inside the box. If this check fails the callback ends here
        // and whenModal() closes the box, so ask() still returns.
        QVERIFY(focus && focus->window() == box);
        QTest::keyClick(focus, Qt::Key(key),
                        key == Qt::Key_Escape ? Qt::NoModifier : Qt::AltModifier);
        // A button's letter clicks it as the mouse does, a moment later.
        QTRY_VERIFY(!box->isVisible());
    });
    const Answer got =
        notifier.ask("Salvar as alterações?",
                     withCancel ? QuestionButtons::YesNoCancel : QuestionButtons::YesNo);
    QCOMPARE(int(got), answer);
    QCOMPARE(title, QStringLiteral("QZ_Brisa"));
    // The order of the buttons differs between platforms, so the texts are compared sorted.
    // "&Cancelar" sorts before the other two, which is why it is put in front of the expected
    // list.
    buttons.sort();
    QStringList expected{"&Não", "&Sim"};
    if (withCancel)
        expected.prepend("&Cancelar");
    QCOMPARE(buttons, expected);
}

void TestDialogs::fileDialogsAreSetUpForProjects()
{
    QFileDialog open;
    QtFileDialogs::prepareOpen(open, QString());
    QCOMPARE(open.nameFilters(), QStringList{QStringLiteral("Arquivos do QZ_Brisa (*.qzb)")});
    // The suffix is given without its dot. The dialog adds the dot when it completes a name.
    QCOMPARE(open.defaultSuffix(), QStringLiteral("qzb"));
    QCOMPARE(open.acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(open.fileMode(), QFileDialog::ExistingFile);

    QFileDialog save;
    QtFileDialogs::prepareSave(save, QString());
    QCOMPARE(save.nameFilters(), QStringList{QStringLiteral("Arquivos do QZ_Brisa (*.qzb)")});
    QCOMPARE(save.defaultSuffix(), QStringLiteral("qzb"));
    QCOMPARE(save.acceptMode(), QFileDialog::AcceptSave);
    // The option switches the overwrite question off, so it must not be set: saving over an
    // existing project has to ask first.
    QVERIFY(!save.testOption(QFileDialog::DontConfirmOverwrite));
}

void TestDialogs::fileDialogsReturnTheChosenPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The accents and the space must survive the way to UTF-8 in a std::string and back.
    const QString existing = dir.filePath(QStringLiteral("galpão antigo.qzb"));
    {
        // The inner block closes the file before the dialogs list the folder.
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[QZ_Brisa]\r\n");
    }
    QtFileDialogs dialogs;

    // Save: a name typed without extension gets ".qzb".
    whenModal<QFileDialog>([&](QFileDialog* dlg) {
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, which gives one folder two different paths.
        QCOMPARE(QDir(dlg->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        // The proposed name is filled in once the dialog is up; the user types over it.
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The edit belongs to Qt's own file dialog. A native dialog has no such child and would
        // stop the test here.
        QVERIFY(name);
        // Without this wait the dialog could write its proposal over the name the test types next.
        QVERIFY(QTest::qWaitFor([name]() { return name->text() == QLatin1String("x.qzb"); }));
        name->setText(QStringLiteral("novo galpão"));
        accept(dlg);
    });
    const auto saved = dialogs.askSaveFileName(dir.filePath(QStringLiteral("x.qzb")).toStdString());
    QVERIFY(saved.has_value());
    QCOMPARE(QFileInfo(QString::fromStdString(*saved)).fileName(),
             QStringLiteral("novo galpão.qzb"));

    // Open: the proposed file is preselected.
    whenModal<QFileDialog>([](QFileDialog* dlg) { accept(dlg); });
    const auto opened = dialogs.askOpenFileName(existing.toStdString());
    QVERIFY(opened.has_value());
    QCOMPARE(QFileInfo(QString::fromStdString(*opened)).canonicalFilePath(),
             QFileInfo(existing).canonicalFilePath());

    // Cancelling gives nothing.
    whenModal<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
    // A cancelled dialog gives an empty optional and not an empty name, even though a file was
    // proposed.
    QVERIFY(!dialogs.askOpenFileName(existing.toStdString()).has_value());
}

void TestDialogs::configRefusesWhatTheFileCannotHold_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("refused"); // empty: nothing refused

    // The degree sign, the dash and the euro all exist in Windows-1252, so the text stays as typed
    // and no notice appears.
    QTest::newRow("accents and € are held")
        << "txtObra"
        << "Obra" << u8"Galpão nº 3 – €" << u8"Galpão nº 3 – €" << "";
    QTest::newRow("arrow in Obra") << "txtObra"
                                   << "Obra" << u8"A→B" << "AB" << u8"→";
    QTest::newRow("Greek in Cliente") << "txtCliente"
                                      << "Cliente" << u8"Ωmega" << "mega" << u8"Ω";
    // The emoji is two UTF-16 units but one character. It must be refused whole, leaving no half
    // behind, and be named whole in the notice.
    QTest::newRow("emoji in Responsável")
        << "txtResponsavel" << u8"Responsável" << u8"Ana 😀" << "Ana " << u8"😀";
    QTest::newRow("arrow in the registration")
        << "txtRegistro" << u8"Registro profissional (CREA/CAU)" << u8"CREA→SP" << "CREASP"
        << u8"→";
}

// The job data go into the project file, which holds Windows-1252: a character it cannot
// hold is refused as it is typed, and the dialog names the field as its label does.
void TestDialogs::configRefusesWhatTheFileCannotHold()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, refused);

    SettingsDialog dlg;
    // Key events go to the focus widget, and there is one only when the window is active. The
    // notice's isVisible() also needs the window to be shown.
    QVERIFY(showActive(&dlg));
    // The "::" is needed because the local variable `field` hides the function of that name.
    QLineEdit* edit = ::field(dlg, field.toLatin1().constData());
    edit->setFocus();
    // Typed one character at a time, each to the field that has the focus (a character
    // beyond U+FFFF comes as one key event of two UTF-16 units, as from a keyboard).
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // Takes a surrogate pair as one step. In "Ana 😀" the pair begins at index 4: n is 2, i
        // goes to 5 below and the loop moves it to 6, the end.
        const qsizetype n = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            typed.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
    QCOMPARE(edit->text(), kept);
    auto* note = dlg.findChild<QLabel*>(QStringLiteral("labAviso"));
    QVERIFY(note);
    if (refused.isEmpty()) {
        QVERIFY(!note->isVisible());
        return;
    }
    QVERIFY(note->isVisible());
    // Both texts are put in by one arg() call. With two calls in a row, a "%" typed by the user
    // could be taken for a place marker.
    QCOMPARE(note->text(), QStringLiteral("O campo \"%1\" não aceita o caractere \"%2\": o "
                                          "arquivo de projeto não o guarda.")
                               .arg(label, refused));
    // The field goes on taking what fits.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    // A refusal takes out the one character and does not lock the field or clear what was kept.
    QCOMPARE(edit->text(), kept + "x");
}

void TestDialogs::configLettersAreItsOwn()
{
    SettingsDialog dlg;
    // The result is a list of texts, so a failure names the mnemonics at fault.
    const QStringList problems = mnemonicProblems(dlg);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
    // Alt+B goes to "Obra".
    QVERIFY(showActive(&dlg));
    // The key goes to the widget that has the focus and must reach the label "O&bra", which passes
    // the focus to its field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), ::field(dlg, "txtObra"));
}

void TestDialogs::qtTranslationsFollowTheUsersPortuguese_data()
{
    QTest::addColumn<QLocale>("user");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("Brazil") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "pt_BR";
    QTest::newRow("Portugal") << QLocale(QLocale::Portuguese, QLocale::Portugal) << "pt_PT";
    // Every text of the program is Portuguese; Qt's are not left in English.
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "pt_BR";
}

void TestDialogs::qtTranslationsFollowTheUsersPortuguese()
{
    QFETCH(QLocale, user);
    QFETCH(QString, loaded);
    QCOMPARE(installQtTranslations(*qApp, user), loaded);
    QTemporaryDir none;
    // An empty folder holds no translation to load, and the empty result reports that.
    QCOMPARE(installQtTranslations(*qApp, user, none.path()), QString());
}

// Qt's file dialog and the standard buttons in Brazilian Portuguese. With QZB_SCREENSHOTS
// set to a folder the save dialog is saved there as dialogo_salvar.png.
void TestDialogs::qtDialogsSpeakPortuguese()
{
    // Loads the translation again for itself, because the test before ends with a load that finds
    // nothing. The widgets are made after this, so they take the Portuguese texts from the start.
    QCOMPARE(installQtTranslations(*qApp, QLocale(QLocale::Portuguese, QLocale::Brazil)),
             QStringLiteral("pt_BR"));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    QCOMPARE(box.button(QMessageBox::Save)->text(), QStringLiteral("Salvar"));

    QTemporaryDir dir;
    // The names are plain char literals with accents, hence fromUtf8() below. The files give the
    // dialog something to list in the picture.
    for (const char* name : {"galpão de estocagem.qzb", "prédio comercial.qzb"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[QZ_Brisa]\r\n");
    }
    QFileDialog dlg;
    // Asks for Qt's own dialog, whose labels and buttons can be read as widgets. A native dialog
    // takes its texts from the system.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    QtFileDialogs::prepareSave(dlg, dir.filePath(QStringLiteral("novo galpão.qzb")));
    dlg.resize(820, 460);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QStringList texts;
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        texts << l->text();
    for (const QAbstractButton* b : dlg.findChildren<QAbstractButton*>())
        texts << b->text();
    QVERIFY2(texts.contains(QStringLiteral("Cancelar")), qPrintable(texts.join('|')));
    // The English texts are looked for as well, since a dialog translated in part would pass the
    // check for "Cancelar" alone.
    QVERIFY2(!texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join('|')));
    QVERIFY2(!texts.contains(QStringLiteral("File &name:")), qPrintable(texts.join('|')));
    QVERIFY2(!texts.contains(QStringLiteral("Files of type:")), qPrintable(texts.join('|')));
    const QString shots = qEnvironmentVariable("QZB_SCREENSHOTS");
    // The picture is optional. Without the variable the test ends after checking the texts.
    if (!shots.isEmpty()) {
        QTest::qWait(200); // the folder's files are listed by a thread of the dialog
        QVERIFY(dlg.grab().save(QDir(shots).filePath(QStringLiteral("dialogo_salvar.png"))));
    }
    dlg.close();
}

// Makes the QApplication that these widgets need and runs the slots in order. New tests go before
// the translation ones, because a loaded translator stays installed for those that follow.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
