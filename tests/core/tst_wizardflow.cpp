/*
 * Drives a WizardFlow over a bare record, with fakes that note its messages and its calls to the
 * view. A test types texts and clicks options into the record, moves with next(), previous() or
 * tabClicked(), then reads the page, the last message, the focused field and the computed numbers.
 * Checks happen at two moments: leaving a page can be refused, and entering one can send the user
 * to the page with the bad input. In the second case tabClicked() still returns true, so
 * currentPage() has to be checked as well.
 */
#include "core/AnalysisInputs.h"
#include "core/Notifier.h"
#include "core/WindAnalysis.h"
#include "core/WizardFlow.h"
#include "support/Fakes.h"
#include "support/TestHelpers.h"

#include <QtTest>

#include <vector>

namespace {
// Records the flow's calls in order, so back() is the latest one. The lists grow until a test
// clears them, which it must do before claiming that a step entered no page.
class FakeView : public IWizardView
{
public:
    void focusField(Field field) override { focused.push_back(field); }
    void pageShown(Page page) override { shown.push_back(page); }
    void pageEntered(Page page) override { entered.push_back(page); }
    std::vector<Field> focused;
    std::vector<Page> shown;
    std::vector<Page> entered;
};

// A started wizard with its own record and fakes. Members are built in the order they are declared
// and the flow is given the three before it, so it has to stay last.
struct Wizard
{
    WindAnalysis a;
    FakeNotifier notifier;
    FakeView view;
    WizardFlow flow{a, notifier, &view};

    Wizard() { flow.start(); }

    // Types enough for next() to leave the dimensions page. V0 and the options keep their start
    // values, which the expected numbers below rely on.
    void fillShed()
    {
        setFieldText(a, Field::DimA, "40");
        setFieldText(a, Field::DimB, "20");
        setFieldText(a, Field::DimH, "6");
        setFieldText(a, Field::DimTeta, "10");
        setFieldText(a, Field::DimP, "5");
    }
    // Gives an empty string when nothing was said, so a comparison fails cleanly instead of
    // calling back() on an empty vector.
    QString lastMessage() const
    {
        return notifier.messages.empty() ? QString()
                                         : QString::fromStdString(notifier.messages.back().text);
    }
};
} // namespace

// Needed for the Page columns of the last test; fields travel as int and are cast back.
Q_DECLARE_METATYPE(Page)

// The page flow of the wizard: what leaving and entering each page checks and works out.
class TestWizardFlow : public QObject
{
    Q_OBJECT

private slots:
    void nextWithEmptyDimensionShowsMessage();
    void tabClickRefusesSilently();
    void pIsRequiredByNextOnly();
    void nonPositiveDimensionsAreRefused_data();
    void nonPositiveDimensionsAreRefused();
    void walkThroughShed();
    void walkThroughMultiStorey();
    void s1MissingSendsBack();
    void badV0OnEnteringS1();
    void negativeHeightOnS2();
    void s2IsComputedOnLeaving();
    void typedV0SurvivesV0Page();
    void typedRiseSurvivesDimensionsPage();
    void resultsPagesUseCurrentInputs();
    void resultsPageSendsToMissingInput_data();
    void resultsPageSendsToMissingInput();
};

void TestWizardFlow::nextWithEmptyDimensionShowsMessage()
{
    Wizard w;
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::Dimensoes);
    QCOMPARE(w.lastMessage(), QString("O campo \"a\" deve ter um valor definido."));
    QCOMPARE(int(w.notifier.messages.back().icon), int(MessageIcon::Error));
    QCOMPARE(w.view.focused.back(), Field::DimA);
}

void TestWizardFlow::tabClickRefusesSilently()
{
    Wizard w;
    // The same empty field as in the test above: the move is refused and the focus set, but no
    // message appears.
    QVERIFY(!w.flow.tabClicked(Page::V0));
    QCOMPARE(w.flow.currentPage(), Page::Dimensoes);
    QVERIFY(w.notifier.messages.empty());
    QCOMPARE(w.view.focused.back(), Field::DimA);
}

void TestWizardFlow::pIsRequiredByNextOnly()
{
    Wizard w;
    w.fillShed();
    setFieldText(w.a, Field::DimP, "");
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::Dimensoes);
    QCOMPARE(w.lastMessage(), QString("O campo \"p\" deve ter um valor definido."));
    // The same empty p does not hold back a tab click.
    QVERIFY(w.flow.tabClicked(Page::V0));
    QCOMPARE(w.flow.currentPage(), Page::V0);
}

void TestWizardFlow::nonPositiveDimensionsAreRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("a zero") << int(Field::DimA) << "0"
                            << "O campo \"a\" deve ser maior que zero.";
    QTest::newRow("b negative") << int(Field::DimB) << "-20"
                                << "O campo \"b\" deve ser maior que zero.";
    // "nan" gets the message for zero, not the one for text that is no number. A check written as
    // value <= 0 would let it through, since every comparison with NaN is false.
    QTest::newRow("h nan") << int(Field::DimH) << "nan"
                           << "O campo \"h\" deve ser maior que zero.";
}

void TestWizardFlow::nonPositiveDimensionsAreRefused()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Wizard w;
    w.fillShed();
    setFieldText(w.a, static_cast<Field>(field), text.toStdString());
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::Dimensoes);
    QCOMPARE(w.lastMessage(), message);
    QCOMPARE(int(w.view.focused.back()), field);
    // By the tab as well: the user must learn why the page cannot be left.
    w.notifier.messages.clear();
    // S3 lies four pages on, but the page being left is the one that refuses. Unlike an empty
    // field, a value that is not positive gets its message on a tab click too.
    QVERIFY(!w.flow.tabClicked(Page::S3));
    QCOMPARE(w.lastMessage(), message);
}

void TestWizardFlow::walkThroughShed()
{
    Wizard w;
    w.fillShed();
    QVERIFY(!w.flow.canGoBack());
    // The order for a shed. CoefArrasto is missing because it is hidden for this kind, and next()
    // passes over hidden pages.
    const std::vector<Page> expected = {Page::V0,         Page::S1,  Page::S2,     Page::S3,
                                        Page::PDin,       Page::CpeParedes,
                                        Page::CpeTelhado, Page::Cpi, Page::Cargas, Page::Resultados};
    for (Page p : expected) {
        w.flow.next();
        QCOMPARE(w.flow.currentPage(), p);
    }
    QVERIFY(w.notifier.messages.empty());
    QVERIFY(!w.flow.canGoNext());
    QVERIFY(w.flow.canGoBack());
    w.flow.next(); // nothing after the results
    QCOMPARE(w.flow.currentPage(), Page::Resultados);
    w.flow.previous();
    QCOMPARE(w.flow.currentPage(), Page::Cargas);
    w.flow.previous();
    QCOMPARE(w.flow.currentPage(), Page::Cpi);
    QVERIFY(!w.flow.isPageVisible(Page::CoefArrasto));

    // V0 50 (start text), S1 1, S2 for category I class A at z = 6 + 10·tan 10° = 7.76,
    // S3 of group 2.
    const double s2 = 1.10 * std::pow(0.776, 0.06);
    // The tight tolerance holds only with the height cut to two decimals: 6 + 1.7633 becomes 7.76,
    // then 7.76 / 10 = 0.776 and S2 is about 1.083.
    QZB_COMPARE_NEAR(w.a.S2, s2, 1e-12);
    // S1 and S3 are both 1 here, so Vk is V0 times S2, about 54.2.
    QZB_COMPARE_NEAR(w.a.Vk, 50 * s2, 1e-9);
    QCOMPARE(w.a.Memo.size(), std::size_t(10));
}

void TestWizardFlow::walkThroughMultiStorey()
{
    Wizard w;
    setBuildingKind(w.a, BuildingKind::MultiStorey);
    setFieldText(w.a, Field::DimA, "30");
    setFieldText(w.a, Field::DimB, "20");
    setFieldText(w.a, Field::DimH, "45");
    setFieldText(w.a, Field::DimP, "0"); // read (strictly) but never used
    // Five steps: V0, S1, S2, S3 and pdin, the same as for a shed. The kinds part ways after that.
    for (int i = 0; i < 5; ++i)
        w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::PDin);
    w.flow.next();
    // One page stands in for the wall, roof and Cpi pages of the shed, in both directions.
    QCOMPARE(w.flow.currentPage(), Page::CoefArrasto);
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::Cargas);
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::Resultados);
    w.flow.previous();
    QCOMPARE(w.flow.currentPage(), Page::Cargas);
    w.flow.previous();
    QCOMPARE(w.flow.currentPage(), Page::CoefArrasto);
    w.flow.previous();
    QCOMPARE(w.flow.currentPage(), Page::PDin);
    QVERIFY(!w.flow.tabClicked(Page::Cpi)); // hidden
    // The height alone, with no roof rise added, written with two decimals.
    QCOMPARE(QString::fromStdString(w.a.S2ZText), QString("45.00"));
}

void TestWizardFlow::s1MissingSendsBack()
{
    Wizard w;
    w.fillShed();
    w.flow.next(); // V0
    w.flow.next(); // S1
    // Case 2 asks for z, d and θ; the flat case used in the walks asks for none of them.
    clickOption(w.a, OptionGroup::TopoCase, 2);
    setFieldText(w.a, Field::S1Z, "10");
    setFieldText(w.a, Field::S1D, "20");
    // θ missing: the tab to S2 is refused silently, Próximo names the field.
    QVERIFY(!w.flow.tabClicked(Page::S2));
    QVERIFY(w.notifier.messages.empty());
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::S1);
    QCOMPARE(w.lastMessage(), QString("O campo \"θ\" deve ter um valor definido."));

    // Entering S2 from V0 (not leaving S1) shows the message and returns to S1.
    w.flow.previous(); // going back checks nothing
    QCOMPARE(w.flow.currentPage(), Page::V0);
    w.view.entered.clear();
    // True although the user ends on S1: leaving V0 was allowed, and it is the check on entering
    // S2 that sends the user back.
    QVERIFY(w.flow.tabClicked(Page::S2));
    QCOMPARE(w.flow.currentPage(), Page::S1);
    QCOMPARE(w.lastMessage(), QString("Faltam dados para calcular o fator estatístico S1"));
    // The focus goes to z, which is filled in, and not to the missing θ: this check names the
    // factor, not the field.
    QCOMPARE(w.view.focused.back(), Field::S1Z);
    QVERIFY(w.view.entered.empty()); // neither page's own work ran

    // The same check on entering pdin.
    w.flow.previous();
    // Starts from V0 again, since from S1 the click would be refused on leaving and the check on
    // entry would not be reached.
    QVERIFY(w.flow.tabClicked(Page::PDin));
    QCOMPARE(w.flow.currentPage(), Page::S1);

    // Negative θ: Próximo stays on the page; the status box tells why.
    setFieldText(w.a, Field::S1Theta, "-3");
    w.notifier.messages.clear();
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::S1);
    setFieldText(w.a, Field::S1Theta, "10");
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::S2);
}

void TestWizardFlow::badV0OnEnteringS1()
{
    Wizard w;
    w.fillShed();
    w.flow.next();
    // Written past the text field, so that 42 can be told from the start value when the test asks
    // whether V0 was kept.
    w.a.V0 = 42;
    setFieldText(w.a, Field::V0, "");
    // Próximo keeps the page: an empty V0 must not go on as the start value.
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::V0);
    QCOMPARE(w.lastMessage(), QString("O campo \"V0 (m/s)\" deve ter um valor definido."));
    QCOMPARE(w.view.focused.back(), Field::V0);
    // The S1 tab changes the page and names V0 on entering it; V0 keeps its value.
    QVERIFY(w.flow.tabClicked(Page::S1));
    QCOMPARE(w.flow.currentPage(), Page::S1);
    QCOMPARE(w.lastMessage(), QString("O campo \"V0 (m/s)\" deve ter um valor definido."));
    QCOMPARE(w.a.V0, 42.0);
    QVERIFY(w.flow.tabClicked(Page::V0));
    // Empty, not a number and negative are three separate refusals, each with its own message; all
    // of them keep next() on the page.
    setFieldText(w.a, Field::V0, "abc");
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::V0);
    QCOMPARE(w.lastMessage(),
             QString("O valor \"abc\" não pode ser atribuído ao campo \"V0 (m/s)\" pois não é "
                     "um valor numérico válido."));
    // A negative V0 is no speed: the memo would show it, the results use another.
    setFieldText(w.a, Field::V0, "-35");
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::V0);
    QCOMPARE(w.lastMessage(), QString("O campo \"V0 (m/s)\" deve ser maior que zero."));
    setFieldText(w.a, Field::V0, "35");
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::S1);
    QCOMPARE(w.a.V0, 35.0);
}

void TestWizardFlow::negativeHeightOnS2()
{
    Wizard w;
    w.fillShed();
    // A tab click from the dimensions page goes straight to S2, with V0 and S1 left at their start
    // values.
    QVERIFY(w.flow.tabClicked(Page::S2));
    setFieldText(w.a, Field::S2Z, "-10");
    w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::S2);
    QCOMPARE(w.lastMessage(), QString("A altura sobre o terreno precisa ser declarada"));
    QCOMPARE(w.view.focused.back(), Field::S2Z);
    // By the tab the strict read passes (it turns the value positive without changing the
    // text) and S2 counts the negative height as 5 m.
    QVERIFY(w.flow.tabClicked(Page::S3));
    // 5 m gives 5 / 10 = 0.5 in the power. The typed -10 used as it stands would put a negative
    // base there, and the result would be NaN.
    QZB_COMPARE_NEAR(w.a.S2, 1.10 * std::pow(0.5, 0.06), 1e-12);
    // ... and entering pdin sends the user back to S2.
    QVERIFY(w.flow.tabClicked(Page::PDin));
    QCOMPARE(w.flow.currentPage(), Page::S2);
    QCOMPARE(w.lastMessage(), QString("A altura sobre o terreno precisa ser declarada"));
}

void TestWizardFlow::s2IsComputedOnLeaving()
{
    Wizard w;
    w.fillShed();
    QVERIFY(w.flow.tabClicked(Page::S2));
    clickOption(w.a, OptionGroup::Roughness, 2);
    clickOption(w.a, OptionGroup::BuildingClass, 2);
    setFieldText(w.a, Field::S2Z, "10");
    QCOMPARE(w.a.S2, 1.0); // nothing until the page is left
    QVERIFY(w.flow.tabClicked(Page::S3));
    // At 10 m the ratio z / 10 is 1 and the power drops out, leaving the factor 0.98 of this
    // category and class.
    QZB_COMPARE_NEAR(w.a.S2, 0.98, 1e-12);
    setFieldText(w.a, Field::S2Z, "");
    // Going back to S2 with its height empty is allowed; leaving it again is not.
    QVERIFY(w.flow.tabClicked(Page::S2));
    QVERIFY(!w.flow.tabClicked(Page::S3)); // empty height refused silently
    QCOMPARE(w.view.focused.back(), Field::S2Z);
}

void TestWizardFlow::typedV0SurvivesV0Page()
{
    Wizard w;
    w.fillShed();
    QVERIFY(w.flow.tabClicked(Page::V0));
    // Gives the record a pointer position on the map, so that entering the V0 page has something
    // it could wrongly read a speed from.
    w.a.PointerX = 100;
    w.a.PointerY = 100;
    setFieldText(w.a, Field::V0, "42");
    QVERIFY(w.flow.tabClicked(Page::S1));
    QCOMPARE(w.a.V0, 42.0);
    QVERIFY(w.flow.tabClicked(Page::V0));
    QCOMPARE(QString::fromStdString(w.a.V0Text), QString("42"));
    // Shows that the page's own work ran on the second visit, so the typed 42 outlived it.
    QCOMPARE(w.view.entered.back(), Page::V0);
}

void TestWizardFlow::typedRiseSurvivesDimensionsPage()
{
    Wizard w;
    w.fillShed();
    // Option 2 makes the rise the typed value and the angle the derived one.
    clickOption(w.a, OptionGroup::RoofInput, 2);
    setFieldText(w.a, Field::DimH1, "1,234");
    // The comma is read as a decimal separator: atan(1.234 / 10) is 7.03°, with half of b = 20 as
    // the base.
    QCOMPARE(QString::fromStdString(w.a.DimTheta), QString("7.03"));
    QVERIFY(w.flow.tabClicked(Page::V0));
    QVERIFY(w.flow.tabClicked(Page::Dimensoes));
    QCOMPARE(int(w.a.RoofRadio), int(RoofInput::H1));
    // A rise worked back from the rounded 7.03° would be 1.233, so equal text shows that the typed
    // value was kept.
    QCOMPARE(QString::fromStdString(w.a.DimH1), QString("1,234"));
    // A change of kind starts again from the angle.
    setBuildingKind(w.a, BuildingKind::MonoPitch);
    // The chosen input belongs to the old kind's roof and does not carry over.
    QCOMPARE(int(w.a.RoofRadio), int(RoofInput::Theta));
}

void TestWizardFlow::resultsPagesUseCurrentInputs()
{
    Wizard w;
    w.fillShed();
    setFieldText(w.a, Field::V0, "30");
    for (int i = 0; i < 5; ++i)
        w.flow.next();
    QCOMPARE(w.flow.currentPage(), Page::PDin);
    const double s2 = 1.10 * std::pow(0.776, 0.06);
    QZB_COMPARE_NEAR(w.a.Vk, 30 * s2, 1e-9);

    // V0 changed on its page, then straight to pdin by the tab: the memo's Vo and Vk agree.
    QVERIFY(w.flow.tabClicked(Page::V0));
    setFieldText(w.a, Field::V0, "45");
    // Skips S1, S2 and S3, so nothing computed on leaving those pages can be counted on; pdin has
    // to work it out from the current texts.
    QVERIFY(w.flow.tabClicked(Page::PDin));
    QCOMPARE(w.flow.currentPage(), Page::PDin);
    // The fourth line shows the new speed on a second visit, so the memo is made anew and not
    // added to.
    QCOMPARE(QString::fromStdString(w.a.Memo[3]), QString("\t Vo = 45 m/s"));
    QZB_COMPARE_NEAR(w.a.Vk, 45 * s2, 1e-9);

    // The height changed on the dimensions page: S2 follows the Z the memo shows.
    QVERIFY(w.flow.tabClicked(Page::Dimensoes));
    setFieldText(w.a, Field::DimH, "100");
    // With no slope the roof adds nothing: Z is 100 and the ratio in S2 is 100 / 10 = 10.
    setFieldText(w.a, Field::DimTeta, "0");
    QVERIFY(w.flow.tabClicked(Page::PDin));
    QVERIFY(QString::fromStdString(w.a.Memo[5]).endsWith("Z = 100.00m"));
    QZB_COMPARE_NEAR(w.a.S2, 1.10 * std::pow(10.0, 0.06), 1e-12);
    QZB_COMPARE_NEAR(w.a.Vk, 45 * w.a.S2, 1e-9);

    // Every results page does the same.
    setFieldText(w.a, Field::V0, "35");
    // V0 was typed without going to its page, so the new Vk can only come from entering the
    // results.
    QVERIFY(w.flow.tabClicked(Page::Resultados));
    QZB_COMPARE_NEAR(w.a.Vk, 35 * w.a.S2, 1e-9);
    QVERIFY(w.notifier.messages.empty());
}

void TestWizardFlow::resultsPageSendsToMissingInput_data()
{
    QTest::addColumn<Page>("target");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Page>("sentTo");
    // Each row spoils one input and asks for a results page; sentTo is the page where that input
    // is typed, not the one before the target.
    QTest::newRow("pdin, V0 empty")
        << Page::PDin << int(Field::V0) << ""
        << "O campo \"V0 (m/s)\" deve ter um valor definido." << Page::V0;
    QTest::newRow("Ce Paredes, V0 zero")
        << Page::CpeParedes << int(Field::V0) << "0"
        << "O campo \"V0 (m/s)\" deve ser maior que zero." << Page::V0;
    QTest::newRow("Resultados, S2 height nan")
        << Page::Resultados << int(Field::S2Z) << "nan"
        << "A altura sobre o terreno precisa ser declarada" << Page::S2;
    // d counts only in a slope case, which is why the test selects case 2 for all rows.
    QTest::newRow("Cpi, slope d zero") << Page::Cpi << int(Field::S1D) << "0"
                                       << "d deve ser maior que zero" << Page::S1;
}

void TestWizardFlow::resultsPageSendsToMissingInput()
{
    QFETCH(Page, target);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(Page, sentTo);
    Wizard w;
    w.fillShed();
    clickOption(w.a, OptionGroup::TopoCase, 2);
    setFieldText(w.a, Field::S1D, "20");
    setFieldText(w.a, Field::S1Theta, "10");
    // Moves past the input pages while everything is still valid. The input is spoiled afterwards,
    // so no check on leaving its page can catch it.
    QVERIFY(w.flow.tabClicked(Page::S3));
    // One marker line; a memo made for a results page has ten, so the size tells at the end
    // whether it was rebuilt.
    w.a.Memo = {"previous"};
    setFieldText(w.a, static_cast<Field>(field), text.toStdString());
    w.view.entered.clear();
    // Accepted as a move, though the user lands on sentTo.
    QVERIFY(w.flow.tabClicked(target));
    QCOMPARE(w.flow.currentPage(), sentTo);
    QCOMPARE(w.lastMessage(), message);
    QCOMPARE(int(w.view.focused.back()), field);
    QVERIFY(w.view.entered.empty()); // neither page's own work ran
    QCOMPARE(w.a.Memo.size(), std::size_t(1));
}

QTEST_APPLESS_MAIN(TestWizardFlow)
#include "tst_wizardflow.moc"
