// The main window driven as a user drives it: typing into the fields, clicking tabs,
// buttons, option texts and the S1 picture, with the message boxes captured.

#include "tst_mainwindow_support.h"

#include "core/AnalysisInputs.h"
#include "core/WindAnalysis.h"
#include "core/WizardFlow.h"
#include "shell/pages/PageDimensoes.h"
#include "shell/pages/PageS1.h"
#include "shell/pages/S1Picture.h"
#include "support/TestHelpers.h"
#include "view3d/BuildingFigure.h"
#include "view3d/GLPanel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <cmath>

// Runs the real main window inside a WindowHarness and checks what a user would see: the page
// shown, the messages, the field texts and the values stored in the analysis record. Before every
// test function and every data row a new window is opened, and afterwards it is destroyed, so no
// test can lean on what another left behind. Functions ending in _data fill a table whose rows are
// then fetched by the test of the same name. The harness's notifier and dialogs stand in for
// message boxes and file dialogs, so answers are set before the action that asks. The metatype
// declarations let the enums travel through those tables.
Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(BuildingKind)
Q_DECLARE_METATYPE(Answer)

namespace {
// With no message recorded this gives an empty string, so a compare fails with readable text
// instead of calling back() on an empty list.
QString lastMessage(const FakeNotifier& n)
{
    return n.messages.empty() ? QString() : QString::fromStdString(n.messages.back().text);
}

// The five real values are compared with an absolute tolerance of 1e-9, which also works where the
// expected value is 0. The highlight code must match exactly. The arguments come in the same order
// as the numbers in the gridRowTurnsFigure table.
bool sameView(const ViewRequest& v, double tilt, double turn, double distance, double opacity,
              double lift, int highlight)
{
    auto near = [](double x, double y) { return qAbs(x - y) < 1e-9; };
    return near(v.tilt, tilt) && near(v.turn, turn) && near(v.distance, distance) &&
           near(v.opacity, opacity) && near(v.lift, lift) && v.highlight == highlight;
}
} // namespace

// Qt Test calls each private slot as a test, except the four with reserved names and the _data
// ones. A failed check returns from the test function at once, so later steps may rely on earlier
// ones having passed.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Made in init() and released in cleanup(). slopeFieldsShowS1WithLocalSeparator replaces it
    // halfway, because that test needs a window made under another locale.
    std::unique_ptr<WindowHarness> h;

    // Próximo from "Dimensões" until the given page, with the typical shed typed in.
    void walkTo(Page target)
    {
        h->fillTypicalShed();
        // Resultados also ends the loop, so a target that was skipped or already passed shows up
        // in the compare below rather than pressing Próximo on the last page.
        while (h->page() != target && h->page() != Page::Resultados)
            h->next();
        QCOMPARE(h->page(), target);
    }

private slots:
    // Runs once, before the first window is made. Test mode redirects the standard paths to test
    // folders, which keeps the user's own settings and data out of reach. The C locale fixes the
    // decimal point, on which expected texts such as "10.00" depend.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale::c());
    }

    // If opening the window fails here, Qt Test does not run the test function for that row.
    void init()
    {
        h = std::make_unique<WindowHarness>();
        QVERIFY(h->open());
    }

    void cleanup()
    {
        // Nothing may be asked while the window is torn down.
        h->window->analysis().Modified = false;
        h.reset();
    }

    void startsOnDimensoesWithEmptyProject()
    {
        QCOMPARE(h->page(), Page::Dimensoes);
        QCOMPARE(h->shownIndex(), 0);
        QCOMPARE(h->window->windowTitle(), QStringLiteral("QZ_Brisa"));
        // There is no page before Dimensões, so Anterior must be off from the start while Próximo
        // is on.
        QVERIFY(!h->find<QPushButton>("BB_Anter")->isEnabled());
        QVERIFY(h->find<QPushButton>("butProximo")->isEnabled());
        QCOMPARE(h->pageTabs()->count(), kPageCount);
        QCOMPARE(h->pageTabs()->tabText(5), QStringLiteral("pdin"));
        QCOMPARE(h->pageTabs()->tabText(6), QStringLiteral("Ce Paredes"));
        // The window starts as a gable shed, and the CoefArrasto page belongs to multi-storey
        // buildings only. Tab indexes are the numeric values of Page, which is why the cast works
        // throughout.
        QVERIFY(!h->pageTabs()->isTabVisible(static_cast<int>(Page::CoefArrasto)));
        QVERIFY(h->edit("txtDimA")->hasFocus());
    }

    void nextWithEmptyAShowsErrorAndStays()
    {
        // The focus is taken off the field first. Otherwise the last check would hold even if the
        // refusal never put the cursor back into "a".
        h->find<QWidget>("butProximo")->setFocus();
        h->next();
        QCOMPARE(h->page(), Page::Dimensoes);
        // Exactly one message: the refusal must not be reported a second time on the way.
        QCOMPARE(h->notifier.messages.size(), std::size_t(1));
        QCOMPARE(lastMessage(h->notifier),
                 QStringLiteral("O campo \"a\" deve ter um valor definido."));
        QCOMPARE(h->notifier.messages.back().icon, MessageIcon::Error);
        QVERIFY(h->edit("txtDimA")->hasFocus());
    }

    // An empty "a" blocks the tab just as it blocks Próximo, but without a message. The focus
    // starts in "b" so that its return to "a" can be seen.
    void tabClickWithEmptyAStaysSilently()
    {
        h->edit("txtDimB")->setFocus();
        h->clickTab(Page::V0);
        QCOMPARE(h->page(), Page::Dimensoes);
        // A tab bar selects the clicked tab by itself, so the shown index is checked as well as
        // the page: the two must agree after a refusal.
        QCOMPARE(h->shownIndex(), 0);
        QVERIFY(h->notifier.messages.empty());
        QVERIFY(h->edit("txtDimA")->hasFocus());
    }

    void pIsRequiredByNextOnly()
    {
        h->fillTypicalShed();
        // Typing an empty string clears the field, so "p" is the one value missing from an
        // otherwise complete shed.
        h->type("txtDimP", QString());
        h->clickTab(Page::V0);
        QCOMPARE(h->page(), Page::V0);
        QVERIFY(h->notifier.messages.empty());

        // The same data that let the tab through is now offered to Próximo, which must refuse it.
        // Going back itself asks for nothing.
        h->back();
        QCOMPARE(h->page(), Page::Dimensoes);
        h->next();
        QCOMPARE(h->page(), Page::Dimensoes);
        QCOMPARE(lastMessage(h->notifier),
                 QStringLiteral("O campo \"p\" deve ter um valor definido."));
        QVERIFY(h->edit("txtDimP")->hasFocus());
    }

    // Zero and negative values are reported by both routes. That differs from an empty "a", which
    // a tab click refuses silently.
    void dimensionNotAboveZeroIsRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byTab");
        QTest::addColumn<QString>("message");
        QTest::newRow("a zero, Próximo")
            << "txtDimA"
            << "0" << false << "O campo \"a\" deve ser maior que zero.";
        QTest::newRow("a negative, tab")
            << "txtDimA"
            << "-5" << true << "O campo \"a\" deve ser maior que zero.";
        QTest::newRow("h zero, tab") << "txtDimH"
                                     << "0" << true << "O campo \"h\" deve ser maior que zero.";
    }

    void dimensionNotAboveZeroIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, byTab);
        QFETCH(QString, message);
        h->fillTypicalShed();
        // The byte array made by toLatin1() lives until the end of the full statement, so the
        // pointer stays valid for the call. Keeping the pointer in a variable for later use would
        // leave it dangling.
        h->type(field.toLatin1().constData(), text);
        if (byTab)
            h->clickTab(Page::V0);
        else
            h->next();
        QCOMPARE(h->page(), Page::Dimensoes);
        QCOMPARE(lastMessage(h->notifier), message);
        QVERIFY(h->edit(field.toLatin1().constData())->hasFocus());
    }

    void nextAndBackSkipHiddenPages_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<QList<int>>("pages");
        // The six pages shared by all kinds, as Page values. A shed adds 6, 7 and 8 and skips 9,
        // giving 11 pages in all; a multi-storey building skips 6 to 8 and shows 9, giving 9
        // pages.
        const QList<int> common = {0, 1, 2, 3, 4, 5};
        // "Cargas" (10) after "Cpi" for a shed, after "Ca" for a multi-storey building.
        QTest::newRow("gable shed")
            << BuildingKind::Gable << (common + QList<int>{6, 7, 8, 10, 11});
        QTest::newRow("mono-pitch shed")
            << BuildingKind::MonoPitch << (common + QList<int>{6, 7, 8, 10, 11});
        QTest::newRow("arch shed") << BuildingKind::Arch << (common + QList<int>{6, 7, 8, 10, 11});
        QTest::newRow("multi-storey")
            << BuildingKind::MultiStorey << (common + QList<int>{9, 10, 11});
    }

    // Walks from the first page to the last and back again, recording each page on the way. Both
    // records must equal the same list, so a page skipped in one direction but not in the other
    // fails.
    void nextAndBackSkipHiddenPages()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(QList<int>, pages);
        QTabBar* kinds = h->find<QTabBar>("tabTipoEdificacao");
        // The tab order is the order of BuildingKind, so the enum value picks the tab. Clicking
        // the middle of its rectangle sends the change through the tab bar's own mouse handling.
        QTest::mouseClick(kinds, Qt::LeftButton, {},
                          kinds->tabRect(static_cast<int>(kind)).center());
        QCOMPARE(h->window->analysis().Kind, kind);
        h->type("txtDimA", QStringLiteral("40"));
        h->type("txtDimB", QStringLiteral("20"));
        h->type("txtDimH", QStringLiteral("6"));
        // Every shed's roof is read strictly: the mono-pitch roof needs its θ as well.
        if (kind == BuildingKind::Gable || kind == BuildingKind::MonoPitch)
            h->type("txtDimTeta", QStringLiteral("10"));
        if (kind == BuildingKind::Arch)
            h->type("txtDimH1", QStringLiteral("3"));
        // "p" is left out for a multi-storey building because its field is greyed for that kind.
        if (kind != BuildingKind::MultiStorey)
            h->type("txtDimP", QStringLiteral("5"));

        QList<int> forward{static_cast<int>(h->page())};
        // The size limit ends the loop if Próximo stops moving. A page that refuses is then
        // recorded repeatedly and the list compare fails, instead of the test hanging.
        while (h->page() != Page::Resultados && forward.size() <= kPageCount) {
            QVERIFY(h->find<QPushButton>("butProximo")->isEnabled());
            h->next();
            forward << static_cast<int>(h->page());
            QCOMPARE(h->shownIndex(), forward.back());
        }
        // A complete record must pass every page without a word. If a message did appear, its text
        // is printed with the failure.
        QVERIFY2(h->notifier.messages.empty(), qPrintable(lastMessage(h->notifier)));
        QCOMPARE(forward, pages);
        QVERIFY(!h->find<QPushButton>("butProximo")->isEnabled());
        // The report is made for the record as it stands: the panel gives way to it.
        QVERIFY(h->reportReady());
        QVERIFY(h->find<QWidget>("fraEditorRTF1")->isVisible());
        QVERIFY(!h->find<QWidget>("pnlGerandoRelatorio")->isVisible());

        QList<int> backward{static_cast<int>(h->page())};
        while (h->page() != Page::Dimensoes && backward.size() <= kPageCount) {
            QVERIFY(h->find<QPushButton>("BB_Anter")->isEnabled());
            h->back();
            // Prepending puts the pages visited backwards into forward order, so the list can be
            // compared with the same expected one.
            backward.prepend(static_cast<int>(h->page()));
        }
        QCOMPARE(backward, pages);
        QVERIFY(!h->find<QPushButton>("BB_Anter")->isEnabled());
    }

    // One target is the page straight after S1 and the other lies further on, so both a short and
    // a long jump over S1 are covered.
    void s1MissingSendsBackToS1_data()
    {
        QTest::addColumn<Page>("target");
        QTest::newRow("S2 tab from V0") << Page::S2;
        QTest::newRow("pdin tab from V0") << Page::PDin;
    }

    void s1MissingSendsBackToS1()
    {
        QFETCH(Page, target);
        walkTo(Page::S1);
        // The second option needs slope data, and its fields are still empty. S1 therefore has no
        // value, and the label says so in place of a number.
        h->click("RadioButton2");
        QVERIFY(h->find<QGroupBox>("GBx_Taludes")->isVisible());
        QCOMPARE(h->find<QLabel>("ST_S1")->text(),
                 QStringLiteral("Faltam dados para computar a resposta"));

        // Leaving S1 itself by a tab is refused silently.
        h->clickTab(Page::S2);
        QCOMPARE(h->page(), Page::S1);
        QVERIFY(h->notifier.messages.empty());

        // Going back is allowed although S1 is incomplete. This puts the window before S1, so the
        // next tab click has to jump over it.
        h->back();
        QCOMPARE(h->page(), Page::V0);
        h->clickTab(target);
        // The jump is neither carried out nor simply refused: the window stops on S1, where the
        // missing data can be typed, and this time it says why.
        QCOMPARE(h->page(), Page::S1);
        QCOMPARE(h->shownIndex(), static_cast<int>(Page::S1));
        QCOMPARE(lastMessage(h->notifier),
                 QStringLiteral("Faltam dados para calcular o fator estatístico S1"));
    }

    void badV0IsNamedOnEnteringS1()
    {
        h->fillTypicalShed();
        h->next();
        QCOMPARE(h->page(), Page::V0);
        h->type("txtV0", QStringLiteral("abc"));
        h->next();
        // Próximo keeps the page: V0 must not go on as the start value 1.
        QCOMPARE(h->page(), Page::V0);
        QCOMPARE(
            lastMessage(h->notifier),
            QStringLiteral(
                "O valor \"abc\" não pode ser atribuído ao campo \"V0 (m/s)\" pois não é um valor "
                "numérico válido."));
        QCOMPARE(h->notifier.messages.back().icon, MessageIcon::Error);
        // "0" is a valid number, so it passes the first check and must be caught by the second
        // one, with a different message.
        h->type("txtV0", QStringLiteral("0"));
        h->next();
        QCOMPARE(h->page(), Page::V0);
        QCOMPARE(lastMessage(h->notifier),
                 QStringLiteral("O campo \"V0 (m/s)\" deve ser maior que zero."));
        // The S1 tab changes the page and names V0 on entering S1.
        h->notifier.messages.clear();
        h->clickTab(Page::S1);
        QCOMPARE(h->page(), Page::S1);
        QCOMPARE(lastMessage(h->notifier),
                 QStringLiteral("O campo \"V0 (m/s)\" deve ser maior que zero."));
    }

    // The last column tells whether a click on the text selects the option. The two Classe rows
    // expect no effect, so they guard the difference between those texts and the rest.
    void optionTextsSelectTheirOption_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("selects");
        QTest::newRow("Rugosidade III title") << Page::S2 << "Label14"
                                              << "RadioButton6" << true;
        QTest::newRow("Rugosidade V description") << Page::S2 << "Label19"
                                                  << "RadioButton8" << true;
        QTest::newRow("Classe B does nothing") << Page::S2 << "Label24"
                                               << "RadioButton10" << false;
        QTest::newRow("Classe C description does nothing") << Page::S2 << "Label28"
                                                           << "RadioButton11" << false;
        QTest::newRow("Grupo 5 description") << Page::S3 << "Label43"
                                             << "RadioButton16" << true;
        QTest::newRow("Grupo 1 title") << Page::S3 << "Label33"
                                       << "RadioButton12" << true;
        QTest::newRow("deep valley") << Page::S1 << "Label5"
                                     << "RadioButton3" << true;
    }

    void optionTextsSelectTheirOption()
    {
        QFETCH(Page, page);
        QFETCH(QString, label);
        QFETCH(QString, radio);
        QFETCH(bool, selects);
        // The page is opened through the flow object, with the dimension fields still empty, so no
        // walk through the earlier pages is needed.
        h->window->flow().showPage(page);
        auto* button = h->find<QRadioButton>(radio.toLatin1().constData());
        // The option must be off beforehand. If it were already on, a text that does nothing would
        // pass as one that selects.
        QVERIFY(button && !button->isChecked());
        const bool wasModified = h->window->analysis().Modified;
        h->click(label.toLatin1().constData());
        QCOMPARE(button->isChecked(), selects);
        // A text that selects must mark the record as modified, while one that does nothing must
        // leave the mark exactly as it was.
        QCOMPARE(h->window->analysis().Modified, selects || wasModified);
    }

    // Follows the click into the record: the option chosen, the value taken from it, and for the
    // statistical group the resulting S3.
    void optionTextsStoreTheirValues()
    {
        WindAnalysis& a = h->window->analysis();
        h->window->flow().showPage(Page::S2);
        h->click("Label14");
        QCOMPARE(a.RoughnessOption, 3);
        QCOMPARE(a.Roughness, 3);
        // The Classe B text leaves the class at its start value 1. Only the click on RadioButton10
        // itself, two steps on, makes it 2.
        h->click("Label24");
        QCOMPARE(a.ClassOption, 1);
        QCOMPARE(a.BuildingClass, 1);
        h->click("RadioButton10");
        QCOMPARE(a.BuildingClass, 2);

        h->window->flow().showPage(Page::S3);
        h->click("Label43");
        // Group 5 stores both its number and its factor, 0.83, so a later change to either has to
        // keep the pair together.
        QCOMPARE(a.StatGroupOption, 5);
        QZB_COMPARE_NEAR(a.S3, 0.83, 1e-12);
    }

    // The points are pixels within the picture. At height 200 the middle counts as the hill and x
    // = 20 as flat ground, so the case depends on both coordinates and not on the height alone.
    void s1PictureSelectsCase_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("expectedCase");
        QTest::addColumn<bool>("slopesShown");
        QTest::newRow("slopes and hills") << QPoint(200, 200) << 2 << true;
        QTest::newRow("flat, beside the hill") << QPoint(20, 200) << 1 << false;
        QTest::newRow("flat, top") << QPoint(200, 50) << 1 << false;
        QTest::newRow("deep valley") << QPoint(200, 350) << 3 << false;
    }

    void s1PictureSelectsCase()
    {
        QFETCH(QPoint, at);
        QFETCH(int, expectedCase);
        QFETCH(bool, slopesShown);
        h->window->flow().showPage(Page::S1);
        // Start from another case so that every row changes something.
        h->click(expectedCase == 3 ? "RadioButton1" : "RadioButton3");
        QWidget* picture = h->find<QWidget>("imgS1");
        // The test points only make sense at this size. If the picture were scaled, the same
        // pixels would fall on other parts of it.
        QCOMPARE(picture->size(), QSize(393, 480));
        QTest::mouseClick(picture, Qt::LeftButton, {}, at);
        QCOMPARE(h->window->analysis().TopoCase, expectedCase);
        // The option buttons are numbered like the cases, so case 2 must leave RadioButton2
        // checked, as if it had been clicked itself.
        QVERIFY(h->find<QRadioButton>(qPrintable(QStringLiteral("RadioButton%1").arg(expectedCase)))
                    ->isChecked());
        QCOMPARE(h->find<QGroupBox>("GBx_Taludes")->isVisible(), slopesShown);
        // Case 3 gives S1 = 0.9 at once, with no further fields to fill in, so the value can be
        // checked straight after the click.
        if (expectedCase == 3)
            QZB_COMPARE_NEAR(h->window->analysis().S1, 0.9, 1e-12);
    }

    void slopeFieldsShowS1WithLocalSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimal point") << QLocale::c() << "1.25";
        QTest::newRow("decimal comma") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "1,25";
    }

    void slopeFieldsShowS1WithLocalSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        // The separator is taken from the locale when the window is made.
        QLocale::setDefault(locale);
        // The new window is built before the old one is released by the assignment. The default
        // locale goes back to C as soon as it is open, so only this window sees the other
        // separator.
        h = std::make_unique<WindowHarness>();
        QVERIFY(h->open());
        QLocale::setDefault(QLocale::c());

        h->window->flow().showPage(Page::S1);
        h->click("RadioButton2");
        h->type("txtS1Theta", QStringLiteral("10"));
        h->type("txtS1D", QStringLiteral("20"));
        h->type("txtS1Z", QStringLiteral("10"));
        QCOMPARE(h->find<QLabel>("ST_S1")->text(), shown);
        // 1 + 2·tan 7° is about 1.2456, which the label rounds to 1.25 or 1,25. The record must
        // hold the unrounded value, hence the tolerance of 1e-9.
        QZB_COMPARE_NEAR(h->window->analysis().S1, (1 + 2 * std::tan(7 * M_PI / 180)), 1e-9);

        // A negative angle replaces the number in the label with the reason, so no old S1 value is
        // left standing on the page.
        h->type("txtS1Theta", QStringLiteral("-1"));
        QCOMPARE(h->find<QLabel>("ST_S1")->text(), QStringLiteral("θ não pode ser negativo"));
    }

    // In these rows a1 is the smaller of a/4 and 2h, a2 is the rest of a/2, and b1 is the smaller
    // of 2h and b/2. For 40 x 20 x 3 that gives a1 = 6, a2 = 20 - 6 = 14 and b1 = 6. The roof rise
    // is b/2·tan θ for a gable and b·tan θ for a mono-pitch, so b = 10 and θ = 10 give 0.88 and
    // 1.76.
    void derivedDimensionsFollowTyping_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("hh");
        QTest::addColumn<QString>("theta");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<QString>("a2");
        QTest::addColumn<QString>("b1");
        QTest::addColumn<QString>("h1");
        QTest::newRow("gable 40 x 20 x 6") << BuildingKind::Gable << "40"
                                           << "20"
                                           << "6"
                                           << "10"
                                           << "10.00"
                                           << "10.00"
                                           << "10.00"
                                           << "1.76";
        QTest::newRow("gable, low walls") << BuildingKind::Gable << "40"
                                          << "20"
                                          << "3"
                                          << "0"
                                          << "6.00"
                                          << "14.00"
                                          << "6.00"
                                          << "0.00";
        QTest::newRow("gable b 10 theta 10") << BuildingKind::Gable << "30"
                                             << "10"
                                             << "5"
                                             << "10"
                                             << "7.50"
                                             << "7.50"
                                             << "5.00"
                                             << "0.88";
        QTest::newRow("mono-pitch b 10 theta 10") << BuildingKind::MonoPitch << "30"
                                                  << "10"
                                                  << "5"
                                                  << "10"
                                                  << "7.50"
                                                  << "7.50"
                                                  << "5.00"
                                                  << "1.76";
        // The comma is typed while the C locale is in force and must still be read as a decimal
        // sign, whatever separator is used for showing numbers.
        QTest::newRow("decimal comma typed") << BuildingKind::Gable << "40"
                                             << "20"
                                             << "6,5"
                                             << "10"
                                             << "10.00"
                                             << "10.00"
                                             << "10.00"
                                             << "1.76";
    }

    // No button is pressed and no page changed between typing and reading, so the derived fields
    // have to follow the typing itself.
    void derivedDimensionsFollowTyping()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, hh);
        QFETCH(QString, theta);
        QTabBar* kinds = h->find<QTabBar>("tabTipoEdificacao");
        QTest::mouseClick(kinds, Qt::LeftButton, {},
                          kinds->tabRect(static_cast<int>(kind)).center());
        h->type("txtDimA", a);
        h->type("txtDimB", b);
        h->type("txtDimH", hh);
        h->type("txtDimTeta", theta);
        // QTEST compares with the table column of that name, so the expected values need no
        // fetching first.
        QTEST(h->edit("txtDimA1")->text(), "a1");
        QTEST(h->edit("txtDimA2")->text(), "a2");
        QTEST(h->edit("txtDimB1")->text(), "b1");
        QTEST(h->edit("txtDimH1")->text(), "h1");
        // The angle is the input here and the rise its result, so the rise is greyed.
        // roofRiseGivesAngle checks the opposite setting.
        QVERIFY(!h->edit("txtDimH1")->isEnabled());
        QVERIFY(h->edit("txtDimA1")->isReadOnly());
    }

    // Switching to the rise swaps which of the two fields is open. For a gable with b = 10 and a
    // rise of 1, the angle is atan(1 / 5) = 11.31°. "a" and "h" are still empty, so the roof is
    // worked out without them.
    void roofRiseGivesAngle()
    {
        h->click("radDimH1");
        QVERIFY(h->edit("txtDimH1")->isEnabled());
        QVERIFY(!h->edit("txtDimTeta")->isEnabled());
        h->type("txtDimB", QStringLiteral("10"));
        h->type("txtDimH1", QStringLiteral("1"));
        QCOMPARE(h->edit("txtDimTeta")->text(), QStringLiteral("11.31"));
    }

    // Goes from a gable shed to a multi-storey building and back. The shed values must vanish from
    // view but not be lost.
    void multiStoreyGreysShedInputs()
    {
        h->fillTypicalShed();
        QTabBar* kinds = h->find<QTabBar>("tabTipoEdificacao");
        QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(3).center());
        QCOMPARE(h->window->analysis().Kind, BuildingKind::MultiStorey);
        for (const char* name : {"txtDimA1", "txtDimA2", "txtDimB1"}) {
            QVERIFY2(h->edit(name)->text().isEmpty(), name);
            QVERIFY2(!h->edit(name)->isEnabled(), name);
        }
        QVERIFY(!h->find<QWidget>("grid")->isEnabled());
        QVERIFY(!h->edit("txtDimP")->isEnabled());
        // Neither roof option stays chosen, since this kind takes neither an angle nor a rise.
        QVERIFY(!h->find<QRadioButton>("radDimTeta")->isChecked());
        QVERIFY(!h->find<QRadioButton>("radDimH1")->isChecked());
        QVERIFY(!h->find<QRadioButton>("radDimTeta")->isEnabled());
        QTabBar* pages = h->pageTabs();
        for (Page p : {Page::CpeParedes, Page::CpeTelhado, Page::Cpi})
            QVERIFY(!pages->isTabVisible(static_cast<int>(p)));
        QVERIFY(pages->isTabVisible(static_cast<int>(Page::CoefArrasto)));
        QCOMPARE(h->edit("txtS2Z")->text(), QStringLiteral("6.00"));

        // Back on the first tab, everything greyed is open again, and a1 shows 10.00 without any
        // new typing.
        QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(0).center());
        QVERIFY(h->find<QWidget>("grid")->isEnabled());
        QVERIFY(h->edit("txtDimP")->isEnabled());
        QVERIFY(h->find<QRadioButton>("radDimTeta")->isChecked());
        QCOMPARE(h->edit("txtDimA1")->text(), QStringLiteral("10.00"));
        QVERIFY(!pages->isTabVisible(static_cast<int>(Page::CoefArrasto)));
        QVERIFY(pages->isTabVisible(static_cast<int>(Page::Cpi)));

        // This kind takes the rise as its roof input, so its option is chosen and its field opened
        // without a click.
        QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(2).center());
        QVERIFY(h->find<QRadioButton>("radDimH1")->isChecked());
        QVERIFY(h->edit("txtDimH1")->isEnabled());
    }

    void openingAreasAreStored()
    {
        auto* grid = h->find<QTableWidget>("grid");
        // Sixteen openings, from A1 in row 0 to J in row 15. The row number is also the index into
        // OpeningArea, as the edit of row 3 below shows.
        QCOMPARE(grid->rowCount(), 16);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("A1"));
        QCOMPARE(grid->item(15, 0)->text(), QStringLiteral("J"));
        QCOMPARE(grid->item(3, 1)->text(), QStringLiteral("0"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Áreas (m²)"));
        QCOMPARE(grid->columnWidth(0), 40);
        QCOMPARE(grid->columnWidth(1), 100);

        grid->setFocus();
        grid->setCurrentCell(3, 1);
        // F2 opens the cell editor, which takes the focus. That is how the editor is found here,
        // and why it must differ from the grid.
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QCOMPARE(grid->toolTip(), QString::fromUtf8(PageDimensoes::kGridHintInside));
        auto* cellEdit = qobject_cast<QLineEdit*>(editor);
        QVERIFY(cellEdit);
        // The cell already holds "0". Selecting it lets the typed text replace it instead of being
        // added to it.
        cellEdit->selectAll();
        QTest::keyClicks(cellEdit, QStringLiteral("2,5"));
        // The cell editor commits on Return a moment later (queued).
        QTest::keyClick(editor, Qt::Key_Return);
        // The area is kept as the text typed, comma included, and not as a number. The wait gives
        // the queued commit time to arrive.
        QTRY_COMPARE(QString::fromStdString(h->window->analysis().OpeningArea[3]),
                     QStringLiteral("2,5"));
        QVERIFY(h->window->analysis().Modified);

        // Moving the focus out of the grid has to bring the first hint back.
        h->edit("txtDimA")->setFocus();
        QCOMPARE(grid->toolTip(), QString::fromUtf8(PageDimensoes::kGridHint));
    }

    void gridRowTurnsFigure_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<int>("tableRow");
        QTest::addColumn<QList<double>>("view");
        QTest::newRow("I on a mono-pitch shed")
            << BuildingKind::MonoPitch << 14 << QList<double>{73, 180, -10, 1, -0.9, 18};
        QTest::newRow("I on a gable shed")
            << BuildingKind::Gable << 14 << QList<double>{64, 0, -10, 1, 0, 18};
        QTest::newRow("A1") << BuildingKind::Gable << 0 << QList<double>{20, 0, -10, 1, 0, 1};
        QTest::newRow("D2") << BuildingKind::Arch << 9 << QList<double>{20, -90, -10, 1, 0, 11};
    }

    void gridRowTurnsFigure()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(int, tableRow);
        QFETCH(QList<double>, view);
        QTabBar* kinds = h->find<QTabBar>("tabTipoEdificacao");
        QTest::mouseClick(kinds, Qt::LeftButton, {},
                          kinds->tabRect(static_cast<int>(kind)).center());
        auto* grid = h->find<QTableWidget>("grid");
        const QRect cell = grid->visualRect(grid->model()->index(tableRow, 0));
        // A click lands only on what is visible, so the row must lie inside the viewport. Without
        // this check, a grid too short for row 14 would look like a wrong view.
        QVERIFY(grid->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        const ViewRequest& v = h->window->analysis().RequestedView;
        // The highlight travels in a list of doubles and is turned back into a whole number for
        // the exact compare.
        QVERIFY(sameView(v, view[0], view[1], view[2], view[3], view[4], int(view[5])));
    }

    void gridArrowKeysTurnFigure()
    {
        auto* grid = h->find<QTableWidget>("grid");
        grid->setFocus();
        grid->setCurrentCell(10, 1); // E
        WindAnalysis& a = h->window->analysis();
        // Making the cell current is enough to ask for its view; no key or click has been sent
        // yet.
        QVERIFY(sameView(a.RequestedView, 64, 0, -10, 1, 0, 14));
        QTest::keyClick(grid, Qt::Key_Down); // F
        QVERIFY(sameView(a.RequestedView, 64, 0, -10, 1, 0, 15));
        // Every key released asks again, even one that does not move.
        const int before = a.ViewRequestCount;
        // Shift moves nothing, so the view stays the same and only the counter can show that the
        // request was made.
        QTest::keyClick(grid, Qt::Key_Shift);
        QCOMPARE(a.ViewRequestCount, before + 1);
    }

    // Entering a field, by code or by the Tab key, asks for the view that shows its dimension. The
    // Tab step also fixes the order in which "a" and "b" are reached.
    void enteringFieldsTurnsFigure()
    {
        WindAnalysis& a = h->window->analysis();
        h->edit("txtDimA")->setFocus();
        QVERIFY(sameView(a.RequestedView, 90, 0, -20, 1, 0, 0));
        QTest::keyClick(h->edit("txtDimA"), Qt::Key_Tab);
        QVERIFY(h->edit("txtDimB")->hasFocus());
        QVERIFY(sameView(a.RequestedView, 90, 90, -20, 1, 0, 4));
        h->edit("txtDimP")->setFocus();
        // For "p" just the opacity and the highlight are checked: the building turns fully
        // transparent and code 20 is picked out.
        QCOMPARE(a.RequestedView.opacity, 0.0);
        QCOMPARE(a.RequestedView.highlight, 20);
    }

    // Guards against a figure that keeps repainting while nothing changes, and against one that
    // misses a change.
    void figureRepaintsOnlyAfterChange()
    {
        auto* figure = h->find<BuildingFigure>("fraFiguraDim");
        // Opening the window asks for repaints of its own. They must be over before the count is
        // taken, or they would be counted as needless ones.
        QTRY_VERIFY(!h->window->isFigureRepaintPending());
        const int painted = figure->paintCount();
        // Five timer intervals go by with nothing changed, and the paint count must stand still.
        QTest::qWait(5 * MainWindow::kRepaintIntervalMs);
        QCOMPARE(figure->paintCount(), painted);

        h->edit("txtDimH")->setFocus();
        // Checked before the event loop runs again, since the repaint that follows clears the
        // mark.
        QVERIFY(h->window->isFigureRepaintPending());
        QTRY_VERIFY(figure->paintCount() > painted);
        QTRY_VERIFY(!h->window->isFigureRepaintPending());
        QCOMPARE(figure->highlightCode(), 12);
    }

    void wheelZoomsFigureOnDimensoesOnly()
    {
        auto* figure = h->find<BuildingFigure>("fraFiguraDim");
        // While the figure still glides to its view its distance changes by itself, and no single
        // wheel step could be measured.
        QTRY_VERIFY(!h->window->isFigureGliding());
        double distance = figure->viewState().distance;
        // Each wheel step brings the distance to 97 % of what it was. The lambda also stores the
        // new distance as the base for the next check, so it must be called exactly once after
        // each turn.
        auto zoomedIn = [&] {
            const double before = distance;
            distance = figure->viewState().distance;
            return std::fabs(distance - before * 0.97) < 1e-9;
        };
        // The delta of 120 is one notch of an ordinary wheel. The event goes to any QObject,
        // because the figure's panel is a window and not a widget.
        auto turn = [](QObject* target, QPointF at, QPointF global) {
            QWheelEvent e(at, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            // Only a wheel turn from the system travels up to the parents (and sendEvent
            // would mark it as sent by the program).
            QSpontaneKeyEvent::setSpontaneous(&e);
            qApp->notify(target, &e);
        };
        auto wheel = [&](QWidget* w) {
            const QPointF at = QPointF(w->rect().center());
            turn(w, at, w->mapToGlobal(at));
        };
        wheel(h->edit("txtDimA"));
        QVERIFY(zoomedIn());
        // Over the figure the turn goes to its GL window (or to the frame without OpenGL).
        if (QWindow* panel = figure->panel()) {
            const QPointF at(panel->width() / 2.0, panel->height() / 2.0);
            turn(panel, at, panel->mapToGlobal(at));
        } else {
            wheel(figure);
        }
        QVERIFY(zoomedIn());
        // A tab bar normally changes its tab when the wheel turns over it. Here the turn must zoom
        // the figure and leave the building kind alone; the page tabs below follow the same rule.
        wheel(h->find<QWidget>("tabTipoEdificacao"));
        QVERIFY(zoomedIn());
        QCOMPARE(h->window->analysis().Kind, BuildingKind::Gable);
        wheel(h->pageTabs());
        QVERIFY(zoomedIn());
        QCOMPARE(h->page(), Page::Dimensoes);

        h->window->flow().showPage(Page::S3);
        wheel(h->find<QWidget>("Label33"));
        // Compared directly with the last stored distance, because zoomedIn would expect a step
        // and overwrite the base.
        QCOMPARE(figure->viewState().distance, distance);
    }

    void memoShowsOnPdin()
    {
        walkTo(Page::PDin);
        auto* memo = h->find<QPlainTextEdit>("MemoCalc");
        QVERIFY(memo->isReadOnly());
        // The memo's columns line up only in a font whose letters are all as wide.
        const QFontMetrics metrics(memo->font());
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
                 metrics.horizontalAdvance(QStringLiteral("MMMM")));
        // Splitting keeps the empty lines, so they count towards the ten and the fixed indexes
        // below depend on them.
        const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[1], QStringLiteral("\t Cálculo da pressão dinâmica "));
        QCOMPARE(lines[3], QStringLiteral("\t Vo = 50 m/s"));
        // Only the start of the Vk line is fixed here. The whole line is printed if it does not
        // match.
        QVERIFY2(lines[8].startsWith(QStringLiteral("\t Vk = ")), qPrintable(lines[8]));
    }

    // The & in a text marks its access key and is part of the comparison. An empty key sequence
    // means that the action must have no shortcut at all.
    void menusCarryTheirShortcuts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("new") << "mnuFileNew"
                             << "&Novo" << QKeySequence(QStringLiteral("Ctrl+N"));
        QTest::newRow("open") << "mnuFileOpen"
                              << "&Abrir" << QKeySequence(QStringLiteral("Ctrl+O"));
        QTest::newRow("save") << "mnuFileSave"
                              << "&Salvar" << QKeySequence(QStringLiteral("Ctrl+S"));
        QTest::newRow("save as") << "SalvarComo1"
                                 << "Sal&var Como..."
                                 << QKeySequence(QStringLiteral("Ctrl+Shift+S"));
        QTest::newRow("exit") << "mnuFileExit"
                              << "Sai&r" << QKeySequence();
        QTest::newRow("settings") << "mnuEditConfig"
                                  << "&Configurações..." << QKeySequence();
        QTest::newRow("help") << "mnuHelpContents"
                              << "&Ajuda do QZ_Brisa" << QKeySequence(QStringLiteral("F1"));
        QTest::newRow("about") << "mnuHelpAbout"
                               << "&Sobre..." << QKeySequence();
    }

    void menusCarryTheirShortcuts()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QKeySequence, keys);
        // The action is looked up by its object name, so renaming it breaks this lookup even if
        // the menu looks the same.
        auto* a = h->window->findChild<QAction*>(action);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut(), keys);
        QStringList menus;
        for (QAction* m : h->window->menuBar()->actions())
            menus << m->text();
        QCOMPARE(menus, (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Editar"),
                                     QStringLiteral("A&juda")}));
        QCOMPARE(h->find<QPushButton>("BB_Anter")->text(), QStringLiteral("An&terior"));
        QCOMPARE(h->find<QPushButton>("butProximo")->text(), QStringLiteral("&Próximo"));
    }

    void idleStartupWorkLeavesPagesUnseen()
    {
        // After the figure's first frame the pages are laid out and drawn off the screen:
        // none shows, the page shown stays, and each has the size the pages area gives.
        QVERIFY(QTest::qWaitFor([this] { return h->window->isStartupWorkDone(); }));
        auto* tabs = h->find<QTabWidget>("PageControl1");
        QCOMPARE(h->page(), Page::Dimensoes);
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            // Only the current page may be visible. The drawing done off the screen must not leave
            // another page showing.
            QCOMPARE(page->isVisible(), i == tabs->currentIndex());
            QCOMPARE(page->size(), tabs->currentWidget()->size());
        }
        // The pictures of pages never shown are read when they are drawn.
        const QImage s1 = h->find<S1Picture>("imgS1")->grab().toImage();
        // Images are unequal as soon as size or format differ, so the white one copies both. Only
        // the pixels can then make the difference. A new QImage holds undefined pixels until it is
        // filled.
        QImage white(s1.size(), s1.format());
        white.fill(Qt::white);
        QVERIFY(s1 != white);
    }

    void s1PictureMissingLeavesWhiteArea()
    {
        // A fresh temporary folder contains no pictures, which makes it a data folder where the S1
        // picture cannot be found.
        QTemporaryDir empty;
        WindAnalysis a;
        PageS1 page(a, DataFolder(empty.path().toStdString()));
        auto* picture = page.findChild<S1Picture*>(QStringLiteral("imgS1"));
        QVERIFY(picture);
        QVERIFY(!picture->hasPicture());
        // grab() draws the widget although its page was never shown, so no window is needed here.
        const QImage shown = picture->grab().toImage();
        QCOMPARE(shown.pixelColor(200, 200), QColor(Qt::white));

        // With the generated data folder the picture is there.
        QVERIFY(h->find<S1Picture>("imgS1")->hasPicture());
    }

    // saveNamed tells whether the save dialog returns a file name. "Yes" without a name counts as
    // a change of mind: nothing is saved and the window stays open, so the data is not lost.
    void closingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("saveNamed");
        QTest::addColumn<bool>("closes");
        QTest::newRow("cancel keeps the window") << Answer::Cancel << false << false;
        QTest::newRow("no closes without saving") << Answer::No << false << true;
        QTest::newRow("yes, save dialog cancelled") << Answer::Yes << false << false;
        QTest::newRow("yes, saved") << Answer::Yes << true << true;
    }

    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, saveNamed);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("galpao.qzb"));
        h->type("txtDimA", QStringLiteral("40"));
        QVERIFY(h->window->analysis().Modified);
        // The question is asked inside close(), so both the answer and the file name must be in
        // place before that call.
        h->notifier.answer = answer;
        if (saveNamed)
            h->dialogs.saveName = path.toStdString();

        // close() returns false when the window turns the request down, which is how a cancelled
        // question is seen from outside.
        QCOMPARE(h->window->close(), closes);
        QCOMPARE(h->notifier.questions.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(h->notifier.questions[0].text),
                 QStringLiteral("Os dados foram modificados, deseja salvar estas alterações?"));
        QCOMPARE(h->window->isVisible(), !closes);
        // The file may exist only in the row where a name was given, so "No" and both cancelled
        // rows must leave nothing on disk.
        QCOMPARE(QFile::exists(path), saveNamed);
    }

    // Opening the window and filling in its start values must not count as a change by the user.
    void closingUnchangedAsksNothing()
    {
        QVERIFY(h->window->close());
        QVERIFY(h->notifier.questions.empty());
    }

    void captionFollowsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("predio.qzb"));
        h->fillTypicalShed();
        h->dialogs.saveName = path.toStdString();
        // Sent as keys to the window, so the shortcut itself is tested along with saving under a
        // new name.
        QTest::keyClick(h->window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h->dialogs.saveCalls, 1);
        QCOMPARE(h->window->windowTitle(), QStringLiteral("QZ_Brisa | ") + path);
        QVERIFY(!h->window->analysis().Modified);

        // The save has just cleared the modified mark, so the new project starts from a record
        // with nothing left to save.
        QTest::keyClick(h->window.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(h->window->windowTitle(), QStringLiteral("QZ_Brisa"));
        QVERIFY(h->edit("txtDimA")->text().isEmpty());

        // A fresh window given the file at start-up shows it in its caption.
        WindowHarness other;
        QVERIFY(other.open());
        other.window->loadProject(path.toStdString());
        QCOMPARE(other.window->windowTitle(), QStringLiteral("QZ_Brisa | ") + path);
        QCOMPARE(other.edit("txtDimA")->text(), QStringLiteral("40"));
        // a1 is a derived value, so loading has to fill the calculated fields as well as the typed
        // ones.
        QCOMPARE(other.edit("txtDimA1")->text(), QStringLiteral("10.00"));
        QCOMPARE(other.page(), Page::Dimensoes);
        QVERIFY(other.notifier.messages.empty());
    }
};

// Supplies main(): it creates the application object and runs the slots above. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
