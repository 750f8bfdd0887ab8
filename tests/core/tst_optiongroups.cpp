/*
 * Clicks labels and buttons on a fresh WindAnalysis and checks what the option tables make of
 * them. A label's tag goes through selectByLabel, and the outcome is read back as the selected
 * option, the button's name, the tag and the Modified flag; a separate test maps a group and
 * option to a project file key. A slot ending in _data fills the table for the slot of the same
 * name, which then runs once per row, so rows share no state.
 */
#include "core/AnalysisInputs.h"
#include "core/OptionGroups.h"
#include "core/WindAnalysis.h"
#include "support/TestHelpers.h"

#include <QtTest>

// Lets a table column hold the enum: addColumn and QFETCH work by metatype.
Q_DECLARE_METATYPE(OptionGroup)

// The option groups as the pages, the label clicks and the project file see them.
class TestOptionGroups : public QObject
{
    Q_OBJECT

private slots:
    void labelSelectsItsOption_data();
    void labelSelectsItsOption();
    void labelOfNoGroupDoesNothing_data();
    void labelOfNoGroupDoesNothing();
    void labelOnSelectedOptionRunsHandlerOnlyOutsideCpi();
    void projectKeys_data();
    void projectKeys();
};

void TestOptionGroups::labelSelectsItsOption_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<OptionGroup>("group");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("button");

    // Tags run on from one group to the next while options start again in each: roughness begins
    // at tag 4, so its option 5 is 4 + 5 - 1 = 8. The rows take both ends of each group, where a
    // shift by one would show.
    QTest::newRow("S1 flat") << 1 << OptionGroup::TopoCase << 1 << QS("RadioButton1");
    QTest::newRow("S1 valley") << 3 << OptionGroup::TopoCase << 3 << QS("RadioButton3");
    QTest::newRow("roughness I") << 4 << OptionGroup::Roughness << 1 << QS("RadioButton4");
    QTest::newRow("roughness V") << 8 << OptionGroup::Roughness << 5 << QS("RadioButton8");
    QTest::newRow("class A") << 9 << OptionGroup::BuildingClass << 1 << QS("RadioButton9");
    QTest::newRow("class C") << 11 << OptionGroup::BuildingClass << 3 << QS("RadioButton11");
    QTest::newRow("group 1") << 12 << OptionGroup::StatGroup << 1 << QS("RadioButton12");
    QTest::newRow("group 5") << 16 << OptionGroup::StatGroup << 5 << QS("RadioButton16");
    // Cpi counts its options from 0, unlike the groups above: tag 25 is 17 + 8, option 8.
    QTest::newRow("Cpi opposite faces") << 17 << OptionGroup::Cpi << 0 << QS("RadioButton17");
    QTest::newRow("Cpi user values") << 25 << OptionGroup::Cpi << 8 << QS("RadioButton25");
}

void TestOptionGroups::labelSelectsItsOption()
{
    QFETCH(int, tag);
    QFETCH(OptionGroup, group);
    QFETCH(int, option);
    QFETCH(QString, button);

    WindAnalysis a;
    // Start from another option, so that the click changes the selection.
    const OptionGroupRow& row = optionGroup(group);
    setOptionChecked(a, group, option == row.first ? row.last : row.first, true);
    // Choosing the start option may itself mark the record as changed; cleared here, the flag
    // checked below can come from the label click alone.
    a.Modified = false;

    selectByLabel(a, tag);
    QCOMPARE(selectedOption(a, group), option);
    QVERIFY(a.Modified);
    QCOMPARE(QString::fromStdString(optionButtonName(group, option)), button);
    // The way back: the option found from the tag must give the same tag again.
    QCOMPARE(optionTag(group, option), tag);
}

void TestOptionGroups::labelOfNoGroupDoesNothing_data()
{
    QTest::addColumn<int>("tag");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("after the Cpi options") << 26;
}

void TestOptionGroups::labelOfNoGroupDoesNothing()
{
    QFETCH(int, tag);
    WindAnalysis a;
    selectByLabel(a, tag);
    QVERIFY(!a.Modified);
    QCOMPARE(a.TopoCase, 1);
    QCOMPARE(a.CpiOption, 0);
}

void TestOptionGroups::labelOnSelectedOptionRunsHandlerOnlyOutsideCpi()
{
    WindAnalysis a;
    // Selections made without their handlers, as a load leaves them at times.
    a.RoughnessOption = 3;
    a.CpiOption = 8;
    // Shows that option and effect disagree at the start (option 3, Roughness still 1); otherwise
    // the checks below could pass without any handler running.
    QCOMPARE(a.Roughness, 1);
    QVERIFY(!a.isFieldEnabled(Field::Cpi1));

    // The roughness text runs the category handler again on its selected option ...
    selectByLabel(a, 6);
    // Tag 6 is roughness option 6 - 4 + 1 = 3, the one already selected.
    QCOMPARE(a.Roughness, 3);
    // ... while a Cpi text does nothing on an option already selected.
    selectByLabel(a, 25);
    QVERIFY(!a.isFieldEnabled(Field::Cpi1));
    // Its button does run the handler.
    clickOption(a, OptionGroup::Cpi, 8);
    QVERIFY(a.isFieldEnabled(Field::Cpi1));
    QVERIFY(a.isFieldEnabled(Field::Cpi2));
}

void TestOptionGroups::projectKeys_data()
{
    QTest::addColumn<OptionGroup>("group");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("key");

    QTest::newRow("S1 case 1") << OptionGroup::TopoCase << 1 << QS("s1.topo1.ck");
    QTest::newRow("roughness III") << OptionGroup::Roughness << 3 << QS("s2.rug3.ck");
    QTest::newRow("class C") << OptionGroup::BuildingClass << 3 << QS("s2.classe3.ck");
    QTest::newRow("group 5") << OptionGroup::StatGroup << 5 << QS("s3.grupo5.ck");
    // Key numbers start at 1 while Cpi options start at 0, so option 0 is op1 and option 7 is op8.
    QTest::newRow("Cpi first option") << OptionGroup::Cpi << 0 << QS("cpi.op1.ck");
    QTest::newRow("Cpi from openings") << OptionGroup::Cpi << 7 << QS("cpi.op8.ck");
    QTest::newRow("Cpi user values not kept") << OptionGroup::Cpi << 8 << QString();
    QTest::newRow("roof radios have own keys") << OptionGroup::RoofInput << 1 << QString();
    QTest::newRow("permeable faces have their own key") << OptionGroup::CpiFaces << 2 << QString();
}

void TestOptionGroups::projectKeys()
{
    QFETCH(OptionGroup, group);
    QFETCH(int, option);
    QFETCH(QString, key);
    // An option without a key gives an empty string, which compares equal to the null QString() of
    // the rows.
    QCOMPARE(QString::fromStdString(optionKey(optionGroup(group), option)), key);
}

QTEST_GUILESS_MAIN(TestOptionGroups)
#include "tst_optiongroups.moc"
