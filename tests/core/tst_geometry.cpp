/*
 * Drives a WindAnalysis record through setBuildingKind, clickOption and setFieldText, then
 * compares the derived texts, enabled flags and building class left in it. Each edit is expected
 * to update the dependent values at once, so the tests read them with no separate calculation
 * step. Order matters: the kind can change which of θ and h1 is the entered one, so tests that set
 * it do so before choosing the roof input and typing dimensions. Refusals are checked with
 * readDimensions followed by checkDimensionRanges, which report the first bad field by a
 * ConversionError. Every test, and every table row, starts from a new record, apart from the view
 * test, which needs none.
 */
#include "core/AnalysisInputs.h"
#include "core/FieldValue.h"
#include "core/Geometry.h"
#include "core/ViewRequests.h"
#include "core/WindAnalysis.h"

#include <QtTest>

// The building kind, its dimensions and what is derived from them.
class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void derivedDimensions_data();
    void derivedDimensions();
    void roofAngleAndRise_data();
    void roofAngleAndRise();
    void multiStoreyAndBack();
    void archIsDescribedByItsRise();
    void classFollowsDimensionChanges_data();
    void classFollowsDimensionChanges();
    void multiStoreyKeepsItsClass();
    void derivedTextDoesNotRecurse();
    void dimensionChecks_data();
    void dimensionChecks();
    void viewRequests_data();
    void viewRequests();
};

// The rows agree with these rules: a1 is the larger of b/3 and a/4 but at most 2h, a2 is a/2 - a1,
// and b1 is the smaller of 2h and b/2. For 40 x 20 x 6, a1 = min(max(6.67, 10), 12) = 10, a2 = 20
// - 10 = 10 and b1 = min(12, 10) = 10.
void TestGeometry::derivedDimensions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<QString>("a2");
    QTest::addColumn<QString>("b1");
    QTest::newRow("40 x 20 x 6") << "40"
                                 << "20"
                                 << "6"
                                 << "10.00"
                                 << "10.00"
                                 << "10.00";
    // A low building, where 2h = 6 is the limit for both a1 and b1. The length cut from a1 goes to
    // a2: 20 - 6 = 14.
    QTest::newRow("40 x 20 x 3") << "40"
                                 << "20"
                                 << "3"
                                 << "6.00"
                                 << "14.00"
                                 << "6.00";
    // b/3 = 9 exceeds a/4 = 7.5 and stays under 2h = 20, so a1 = 9, a2 = 15 - 9 = 6 and b1 = 27/2
    // = 13.5.
    QTest::newRow("b/3 wins") << "30"
                              << "27"
                              << "10"
                              << "9.00"
                              << "6.00"
                              << "13.50";
    // Blank dimensions of a gable still give "0.00". Empty derived texts are what a multi-storey
    // building shows.
    QTest::newRow("empty inputs as zero") << ""
                                          << ""
                                          << ""
                                          << "0.00"
                                          << "0.00"
                                          << "0.00";
}

void TestGeometry::derivedDimensions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, h);
    WindAnalysis w;
    setBuildingKind(w, BuildingKind::Gable);
    // A zero angle makes the rise h1 zero, so the top height is h alone and the roof does not
    // enter the comparison of heights at the end.
    setFieldText(w, Field::DimTeta, "0");
    setFieldText(w, Field::DimA, a.toStdString());
    setFieldText(w, Field::DimB, b.toStdString());
    setFieldText(w, Field::DimH, h.toStdString());
    // QTEST compares with the named column of the current row, which is why the expected texts are
    // not fetched above.
    QTEST(QString::fromStdString(w.DimA1), "a1");
    QTEST(QString::fromStdString(w.DimA2), "a2");
    QTEST(QString::fromStdString(w.DimB1), "b1");
    // The top height (h + h1, h1 = 0 here) goes to both heights of S2 and S1.
    QCOMPARE(QString::fromStdString(w.S2ZText), QString::fromStdString(w.S1ZText));
}

// The derived text is the rise when θ is entered and the angle when h1 is. A gable rises over half
// the width and a mono-pitch over the whole of it. The top height is h = 6 plus the rise.
void TestGeometry::roofAngleAndRise_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("byTheta");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("derived");
    QTest::addColumn<QString>("topHeight");
    // 10/2 * tan 10° = 0.88, so the top is at 6.88.
    QTest::newRow("gable theta 10") << 0 << true << "10"
                                    << "10"
                                    << "0.88"
                                    << "6.88";
    // The slope spans the full width: 10 * tan 10° = 1.76, twice the gable's rise for the same
    // angle.
    QTest::newRow("mono theta 10") << 1 << true << "10"
                                   << "10"
                                   << "1.76"
                                   << "7.76";
    // The same relation turned round: atan(1 / 5) = 11.31 degrees. For the mono-pitch below it is
    // atan(1 / 10) = 5.71.
    QTest::newRow("gable h1 1") << 0 << false << "10"
                                << "1"
                                << "11.31"
                                << "7.00";
    QTest::newRow("mono h1 1") << 1 << false << "10"
                               << "1"
                               << "5.71"
                               << "7.00";
    // With no width there is no slope to take an angle from. The result must be 0.00 and not the
    // 90 degrees that a division by zero would lead to. The rise still counts in the top height.
    QTest::newRow("h1 with zero b") << 0 << false << "0"
                                    << "1"
                                    << "0.00"
                                    << "7.00";
}

void TestGeometry::roofAngleAndRise()
{
    QFETCH(int, kind);
    QFETCH(bool, byTheta);
    QFETCH(QString, b);
    QFETCH(QString, entered);
    WindAnalysis w;
    setBuildingKind(w, static_cast<BuildingKind>(kind));
    // Option 1 makes θ the entered value and option 2 makes it h1. The click has to come before
    // the texts, because it decides which field is typed and which one is calculated.
    clickOption(w, OptionGroup::RoofInput, byTheta ? 1 : 2);
    // Exactly one of the two fields may be open for typing. If both were, the entered value and
    // the derived one could contradict each other.
    QCOMPARE(w.isFieldEnabled(Field::DimTeta), byTheta);
    QCOMPARE(w.isFieldEnabled(Field::DimH1), !byTheta);
    setFieldText(w, Field::DimA, "40");
    setFieldText(w, Field::DimB, b.toStdString());
    setFieldText(w, Field::DimH, "6");
    setFieldText(w, byTheta ? Field::DimTeta : Field::DimH1, entered.toStdString());
    QTEST(QString::fromStdString(byTheta ? w.DimH1 : w.DimTheta), "derived");
    QTEST(QString::fromStdString(w.S2ZText), "topHeight");
}

// Goes from the starting shed to a multi-storey building and on to a mono-pitch shed with one
// record, to show what a change of kind clears, what it disables and what it brings back.
void TestGeometry::multiStoreyAndBack()
{
    WindAnalysis w;
    setFieldText(w, Field::DimA, "40");
    setFieldText(w, Field::DimB, "20");
    setFieldText(w, Field::DimH, "6");
    setFieldText(w, Field::DimTeta, "10");
    // Makes sure there is something to clear, otherwise the emptiness checked after the change
    // would prove nothing.
    QVERIFY(!w.DimA1.empty());

    setBuildingKind(w, BuildingKind::MultiStorey);
    // The texts are cleared and not set to "0.00", although a, b and h still hold their values.
    QVERIFY(w.DimA1.empty() && w.DimA2.empty() && w.DimB1.empty());
    QVERIFY(!w.GridEnabled);
    QVERIFY(!w.isFieldEnabled(Field::DimP));
    QVERIFY(!w.isFieldEnabled(Field::DimTeta) && !w.isFieldEnabled(Field::DimH1));
    // Neither θ nor h1 describes the roof of this kind, so no roof option stays selected and both
    // fields are closed.
    QCOMPARE(int(w.RoofRadio), int(RoofInput::None));
    QVERIFY(!w.RoofRadiosEnabled);
    QVERIFY(!shedPagesVisible(w));
    QCOMPARE(QString::fromStdString(w.S2ZText), QString("6.00")); // h alone
    QCOMPARE(QString::fromStdString(w.S1ZText), QString("6.00"));

    // Leaving the multi-storey kind must select a roof input again. It becomes θ, since None would
    // leave a shed with no way to describe its roof.
    setBuildingKind(w, BuildingKind::MonoPitch);
    QCOMPARE(int(w.RoofRadio), int(RoofInput::Theta));
    QVERIFY(w.GridEnabled && w.isFieldEnabled(Field::DimP) && w.RoofRadiosEnabled);
    QVERIFY(shedPagesVisible(w));
    // Nothing was typed again, so the 10.00 shows that a, b and h survived both changes and that
    // a1 was calculated from them anew.
    QCOMPARE(QString::fromStdString(w.DimA1), QString("10.00"));
}

void TestGeometry::archIsDescribedByItsRise()
{
    WindAnalysis w;
    setBuildingKind(w, BuildingKind::Arch);
    // Choosing the arch selects h1 by itself, with no click needed. The dimension checks below
    // rely on this.
    QCOMPARE(int(w.RoofRadio), int(RoofInput::H1));
    QVERIFY(w.isFieldEnabled(Field::DimH1));
    QVERIFY(!w.isFieldEnabled(Field::DimTeta));
    // Clicking θ on an arch puts the rise back.
    clickOption(w, OptionGroup::RoofInput, 1);
    QCOMPARE(int(w.RoofRadio), int(RoofInput::H1));
    setFieldText(w, Field::DimH, "5");
    // The rise goes straight into the top height: 5 + 2.5 = 7.50. The comma is accepted as the
    // decimal mark.
    setFieldText(w, Field::DimH1, "2,5");
    QCOMPARE(QString::fromStdString(w.S2ZText), QString("7.50"));
    QVERIFY(w.DimTheta.empty()); // nothing derived for the arch's angle
}

// Each row changes one thing in a shed of 40 x 20 x 6 with θ = 10 whose class was set to 3. The
// class becomes 1, which is class A, if a dimension really changed, and stays 3 otherwise.
void TestGeometry::classFollowsDimensionChanges_data()
{
    QTest::addColumn<int>("field"); // -1: the page visited, nothing typed
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("classAfter");
    QTest::newRow("a edited") << int(Field::DimA) << "50" << 1;
    QTest::newRow("b edited") << int(Field::DimB) << "15" << 1;
    QTest::newRow("h edited") << int(Field::DimH) << "7,5" << 1;
    QTest::newRow("theta edited") << int(Field::DimTeta) << "15" << 1;
    // The comparison is with the previous content. Leaving a field without changing it must not
    // cost the user the chosen class.
    QTest::newRow("a typed again as it was") << int(Field::DimA) << "40" << 3;
    QTest::newRow("page visited without a change") << -1 << "" << 3;
    // p is typed into the same group of fields, but a change to it must not reset the class.
    QTest::newRow("p edited (no effect on the class)") << int(Field::DimP) << "6" << 3;
}

// New dimensions put a shed back into class A; the same dimensions keep the user's class.
void TestGeometry::classFollowsDimensionChanges()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, classAfter);
    WindAnalysis w;
    setFieldText(w, Field::DimA, "40");
    setFieldText(w, Field::DimB, "20");
    setFieldText(w, Field::DimH, "6");
    setFieldText(w, Field::DimTeta, "10");
    // The class is chosen after the dimensions. Chosen earlier, it would be put back to 1 by the
    // edits that fill them in.
    clickOption(w, OptionGroup::BuildingClass, 3);
    // Confirms that the click took effect, so that a final value of 3 means the class was kept and
    // a value of 1 means it was reset.
    QCOMPARE(w.BuildingClass, 3);
    if (field < 0)
        applyBuildingKind(w); // what entering "Dimensões" runs
    else
        setFieldText(w, static_cast<Field>(field), text.toStdString());
    // The option shown and the class used in the record are separate members and must change
    // together.
    QCOMPARE(w.ClassOption, classAfter);
    QCOMPARE(w.BuildingClass, classAfter);
}

// The reset to class A is for sheds. Here a goes from blank to 50, a real change, and the class
// must still be 2.
void TestGeometry::multiStoreyKeepsItsClass()
{
    WindAnalysis w;
    setBuildingKind(w, BuildingKind::MultiStorey);
    clickOption(w, OptionGroup::BuildingClass, 2);
    setFieldText(w, Field::DimA, "50");
    QCOMPARE(w.BuildingClass, 2);
}

// θ and h1 are derived from each other, so an update of one must not set off an update of the
// other in turn.
void TestGeometry::derivedTextDoesNotRecurse()
{
    WindAnalysis w;
    setFieldText(w, Field::DimB, "10");
    setFieldText(w, Field::DimTeta, "10");
    // 0.88 is the gable rise for b = 10, so this also shows that a new record starts as a gable
    // with θ entered.
    QCOMPARE(QString::fromStdString(w.DimH1), QString("0.88"));
    // h1 is disabled while θ is the entered one: a text put there changes nothing else.
    setFieldText(w, Field::DimH1, "5", EditOrigin::Program);
    // Had the text in h1 been taken as input, the angle would now be atan(5 / 5) = 45 degrees. The
    // entered "10" also keeps its own form and is not rewritten as "10.00".
    QCOMPARE(QString::fromStdString(w.DimTheta), QString("10"));
    QCOMPARE(QString::fromStdString(w.DimH1), QString("5"));
}

// Lets the enum be a column type in the table below. It must stand outside any function and before
// the first use of the type.
Q_DECLARE_METATYPE(BuildingKind)

void TestGeometry::dimensionChecks_data()
{
    QTest::addColumn<BuildingKind>("kind");
    QTest::addColumn<bool>("byRise"); // the roof given by h1 instead of θ
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("h");
    // θ or h1, whichever is entered; the storey height of a multi-storey building
    QTest::addColumn<QString>("roof");
    QTest::addColumn<QString>("message"); // empty: the building is accepted
    QTest::addColumn<int>("field");

    const auto gable = BuildingKind::Gable;
    const auto mono = BuildingKind::MonoPitch;
    const auto arch = BuildingKind::Arch;
    const auto multi = BuildingKind::MultiStorey;
    // These names hold the codes of the fields to blame. They are unrelated to the columns of the
    // same names, which hold typed texts.
    const int a = int(Field::DimA);
    const int h = int(Field::DimH);
    const int theta = int(Field::DimTeta);
    const int h1 = int(Field::DimH1);
    const QString notNumber = "O valor \"%1\" não pode ser atribuído ao campo \"%2\" pois não é "
                              "um valor numérico válido.";

    QTest::newRow("gable 40 x 20 x 6") << gable << false << "40"
                                       << "20"
                                       << "6"
                                       << "10"
                                       << "" << 0;
    // Equal sides are accepted: a must be at least b, not greater than it.
    QTest::newRow("square plan") << gable << false << "20"
                                 << "20"
                                 << "6"
                                 << "10"
                                 << "" << 0;
    // Zero is a valid angle, and in the next row a valid rise. Negative values are refused for
    // both.
    QTest::newRow("flat mono-pitch") << mono << false << "40"
                                     << "20"
                                     << "6"
                                     << "0"
                                     << "" << 0;
    QTest::newRow("flat arch") << arch << true << "40"
                               << "20"
                               << "6"
                               << "0"
                               << "" << 0;
    // tan 89.9° is about 573, so the rise is about 5730: absurd as a building, but a finite number
    // and below the limit of 90. No other limit on steepness applies.
    QTest::newRow("steep but finite") << gable << false << "40"
                                      << "20"
                                      << "6"
                                      << "89.9"
                                      << "" << 0;
    // The sides are not swapped for the user. The message names both fields, but the error carries
    // a, which is the one the test expects to be blamed.
    QTest::newRow("a smaller than b") << gable << false << "10"
                                      << "30"
                                      << "6"
                                      << "10"
                                      << "O campo \"a\" deve ser maior ou igual ao campo \"b\": a "
                                         "é a maior dimensão horizontal da edificação "
                                         "e b a menor."
                                      << a;
    QTest::newRow("multi-storey a smaller than b")
        << multi << false << "10"
        << "30"
        << "45"
        << "3"
        << "O campo \"a\" deve ser maior ou igual ao campo \"b\": a é a maior dimensão horizontal "
           "da edificação "
           "e b a menor."
        << a;
    const int storey = int(Field::DimPav);
    QTest::newRow("multi-storey, storeys of 3 m") << multi << false << "30"
                                                  << "20"
                                                  << "45"
                                                  << "3" << "" << 0;
    // The storey height may equal h, as in a building of one storey. The next row, with 10 over 9,
    // is the first side of the limit that is refused.
    QTest::newRow("multi-storey, one storey as tall as the building")
        << multi << false << "30"
        << "20"
        << "3,5"
        << "3,5" << "" << 0;
    QTest::newRow("multi-storey, storey taller than the building")
        << multi << false << "30"
        << "20"
        << "9"
        << "10"
        << "O campo \"Altura do pavimento\" não pode ser maior que o campo \"h\"." << storey;
    // A storey of zero height is refused as out of range, while a blank one is reported as a
    // missing value.
    QTest::newRow("multi-storey, storey height zero")
        << multi << false << "30"
        << "20"
        << "9"
        << "0"
        << "O campo \"Altura do pavimento\" deve ser maior que zero." << storey;
    QTest::newRow("multi-storey, storey height empty")
        << multi << false << "30"
        << "20"
        << "9"
        << "" << "O campo \"Altura do pavimento\" deve ter um valor definido." << storey;
    // Read leniently this would be infinity. It is refused as an invalid number before any
    // comparison of dimensions could use it.
    QTest::newRow("h beyond a double") << gable << false << "40"
                                       << "20"
                                       << "1e999"
                                       << "10" << notNumber.arg("1e999", "h") << h;
    QTest::newRow("mono-pitch degree sign") << mono << false << "40"
                                            << "20"
                                            << "6"
                                            << "10°" << notNumber.arg("10°", "θ") << theta;
    // The blank field is h1, because the rise is the entered value here. The derived θ must not be
    // blamed for it.
    QTest::newRow("mono-pitch empty rise") << mono << true << "40"
                                           << "20"
                                           << "6"
                                           << ""
                                           << "O campo \"h1\" deve ter um valor definido." << h1;
    QTest::newRow("arch degree sign") << arch << true << "40"
                                      << "20"
                                      << "6"
                                      << "3°" << notNumber.arg("3°", "h1") << h1;
    QTest::newRow("arch empty rise") << arch << true << "40"
                                     << "20"
                                     << "6"
                                     << ""
                                     << "O campo \"h1\" deve ter um valor definido." << h1;
    QTest::newRow("arch negative rise") << arch << true << "40"
                                        << "20"
                                        << "6"
                                        << "-1"
                                        << "O campo \"h1\" não pode ser negativo." << h1;
    // A lenient read turns nan into 0, and a flat roof is accepted, so this text would slip
    // through as a valid building if it were not refused here.
    QTest::newRow("gable nan angle") << gable << false << "40"
                                     << "20"
                                     << "6"
                                     << "nan" << notNumber.arg("nan", "θ") << theta;
    QTest::newRow("negative angle") << mono << false << "40"
                                    << "20"
                                    << "6"
                                    << "-5"
                                    << "O campo \"θ\" não pode ser negativo." << theta;
    QTest::newRow("right angle") << gable << false << "40"
                                 << "20"
                                 << "6"
                                 << "90"
                                 << "O campo \"θ\" deve ser menor que 90 graus." << theta;
    // a and b are finite by themselves, and equal so that the check of a against b passes. The
    // rise is 1e308 * tan 80°, about 5.7e308, which is over the largest double of about 1.8e308.
    // The error goes to θ.
    QTest::newRow("roof rise beyond a double")
        << mono << false << "1e308"
        << "1e308"
        << "6"
        << "80"
        << "O valor \"80\" do campo \"θ\" é grande demais para o cálculo." << theta;
    // Both heights can be stored, but their sum of 3e308 cannot. It is the sum that has to be
    // checked, and the error goes to h.
    QTest::newRow("top height beyond a double")
        << mono << true << "40"
        << "20"
        << "1.5e308"
        << "1.5e308"
        << "O valor \"1.5e308\" do campo \"h\" é grande demais para o cálculo." << h;
}

void TestGeometry::dimensionChecks()
{
    QFETCH(BuildingKind, kind);
    QFETCH(bool, byRise);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, h);
    QFETCH(QString, roof);
    QFETCH(QString, message);
    QFETCH(int, field);

    WindAnalysis w;
    // The kind comes first because it sets the roof input. Set later, it could undo the click on
    // h1 and close the field the row needs.
    setBuildingKind(w, kind);
    // The arch already takes its rise as input, so just the other kinds need the click.
    if (byRise && kind != BuildingKind::Arch)
        clickOption(w, OptionGroup::RoofInput, 2);
    setFieldText(w, Field::DimA, a.toStdString());
    setFieldText(w, Field::DimB, b.toStdString());
    setFieldText(w, Field::DimH, h.toStdString());
    // The roof column is used for the storey height here, because θ and h1 are closed for this
    // kind.
    if (kind == BuildingKind::MultiStorey)
        setFieldText(w, Field::DimPav, roof.toStdString());
    else
        setFieldText(w, byRise ? Field::DimH1 : Field::DimTeta, roof.toStdString());
    // The frame spacing is required by the read below, so it gets a valid value and cannot be the
    // reason for a refusal.
    setFieldText(w, Field::DimP, "5");
    // Either call may raise, and the row does not say which one has to. A check can move between
    // the two without changing this table.
    try {
        readDimensions(w, FrameSpacing::Required);
        checkDimensionRanges(w);
        QVERIFY2(message.isEmpty(), "the building should have been refused");
    } catch (const ConversionError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
        QCOMPARE(int(e.field()), field);
    }
}

void TestGeometry::viewRequests_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    // The numbers are tilt, turn, distance, opacity, lift and highlight, in that order. An empty
    // list means the row has no view to show.
    QTest::addColumn<QList<double>>("view");
    QTest::newRow("heading") << 0 << 0 << QList<double>{};
    QTest::newRow("A2") << 0 << 2 << QList<double>{20, 0, -10, 1, 0, 2};
    // The highlight is not the row number: row 2 gives 2, but row 4 gives 5 and row 15 gives 18.
    QTest::newRow("B1") << 0 << 4 << QList<double>{20, 180, -10, 1, 0, 5};
    QTest::newRow("C2") << 0 << 8 << QList<double>{20, 90, -10, 1, 0, 9};
    QTest::newRow("D1") << 0 << 9 << QList<double>{20, -90, -10, 1, 0, 10};
    // The same row needs another view for each kind: the mono-pitch has tilt 73, turn 180 and lift
    // -0.9, while the gable has 64, 0 and 0.
    QTest::newRow("I mono") << 1 << 15 << QList<double>{73, 180, -10, 1, -0.9, 18};
    QTest::newRow("I gable") << 0 << 15 << QList<double>{64, 0, -10, 1, 0, 18};
    QTest::newRow("J gable") << 0 << 16 << QList<double>{64, 180, -10, 1, 0, 19};
}

void TestGeometry::viewRequests()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QList<double>, view);
    const auto v = viewForGridRow(static_cast<BuildingKind>(kind), row);
    // A heading row must give no view at all, not one filled with zeros.
    if (view.isEmpty()) {
        QVERIFY(!v);
        return;
    }
    // Has to come before the values are read, since a failed QVERIFY leaves the function and so
    // prevents reading a view that does not exist.
    QVERIFY(v);
    // The parentheses around the list keep its commas from being taken as separators between the
    // macro's arguments.
    QCOMPARE(
        (QList<double>{v->tilt, v->turn, v->distance, v->opacity, v->lift, double(v->highlight)}),
        view);
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
