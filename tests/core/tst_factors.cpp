/*
 * Tests the way from typed inputs to the dynamic pressure: topography gives S1, roughness, class
 * and height give S2, the group gives S3, and their product with V0 gives Vk, from which q and the
 * memo follow. The tests drive a WindAnalysis through clickOption and setFieldText, or set a
 * member directly to see what happens when no handler runs. enterPdin works from the state at hand
 * after checking S1 and the height, while refreshPressure first takes the inputs in again and may
 * refuse with a message and a field. The decimal separator for display is shared by the tests, so
 * cleanup restores it.
 */
#include "core/AnalysisInputs.h"
#include "core/DynamicPressure.h"
#include "core/NumberFormat.h"
#include "core/ResultsRefresh.h"
#include "core/TerrainFactor.h"
#include "core/TopoFactor.h"
#include "core/WindAnalysis.h"
#include "support/TestHelpers.h"

#include <QtTest>

#include <cmath>

// S1, S2, S3, Vk, q and the calculation memo.
class TestFactors : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after each test function and each data row, also when the row failed part
    // way. Two tests switch the separator to a comma; without the reset, captions checked later
    // would depend on the order in which the tests run.
    void cleanup() { setDisplayDecimalSeparator('.'); }
    void s1Slopes_data();
    void s1Slopes();
    void s1StatusShowsDisplaySeparator();
    void s1Cases();
    void s1PictureRegions_data();
    void s1PictureRegions();
    void s2Table_data();
    void s2Table();
    void s2HandlersFollowSelection();
    void suggestedClassBySize_data();
    void suggestedClassBySize();
    void s3Groups_data();
    void s3Groups();
    void startStateIsConsistent();
    void pressureAndMemo_data();
    void pressureAndMemo();
    void memoWithNothingSelected();
    void pdinChecks();
    void refreshFromCurrentInputs_data();
    void refreshFromCurrentInputs();
    void refreshFollowsChangedInputs();
};

// Selects the slope case first, since S1 follows the slope texts in that case. No compute function
// is called: the callers read S1 and S1Status straight away and so rely on the edits themselves to
// work them out.
static WindAnalysis slopes(const char* z, const char* d, const char* theta)
{
    WindAnalysis a;
    clickOption(a, OptionGroup::TopoCase, 2);
    setFieldText(a, Field::S1Z, z);
    setFieldText(a, Field::S1D, d);
    setFieldText(a, Field::S1Theta, theta);
    return a;
}

// The expected S1 is 1 + (2.5 - z/d) · tan(θ - 3°) from 6° to 17° and 1 + (2.5 - z/d) · 0.31 from
// 45° up. It is 1 at 3°, and straight lines join 3° to 6° and 17° to 45°. With z 10 and d 20 the
// bracket is 2.0, so θ 10° gives 1 + 2 · tan 7°, about 1.2456.
void TestFactors::s1Slopes_data()
{
    QTest::addColumn<QString>("z");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("theta");
    QTest::addColumn<double>("s1");
    QTest::addColumn<int>("state");

    const double c = 2.0; // z = 10, d = 20
    const int ok = int(S1State::Computed);
    QTest::newRow("theta 3 is flat") << "10"
                                     << "20"
                                     << "3" << 1.0 << ok;
    // 4.5° is halfway from 3° to 6°, so S1 lies halfway between 1 and 1 + 2 · tan 3°; the literal
    // is tan 3°. The comma in the text is read as a decimal separator.
    QTest::newRow("theta 4.5 halfway to 6") << "10"
                                            << "20"
                                            << "4,5" << 1 + 0.5 * c * 0.0524077792830412 << ok;
    QTest::newRow("theta 6 through interpolation") << "10"
                                                   << "20"
                                                   << "6" << 1 + c * std::tan(3 * M_PI / 180) << ok;
    QTest::newRow("theta 10") << "10"
                              << "20"
                              << "10" << 1 + c * std::tan(7 * M_PI / 180) << ok;
    QTest::newRow("theta 17 by the tangent") << "10"
                                             << "20"
                                             << "17" << 1 + c * std::tan(14 * M_PI / 180) << ok;
    // (17 + 45)/2 = 31, so the factor is the mean of tan 14° = 0.2493 and 0.31, about 0.2797, and
    // S1 is about 1.559.
    QTest::newRow("theta 31 halfway 17-45")
        << "10"
        << "20"
        << "31" << 1 + c * (0.24932800284318068 + 0.31) / 2 << ok;
    QTest::newRow("theta 45") << "10"
                              << "20"
                              << "45" << 1 + c * 0.31 << ok;
    QTest::newRow("theta 50 as 45") << "10"
                                    << "20"
                                    << "50" << 1 + c * 0.31 << ok;
    // z/d is 3, which would make the bracket 2.5 - 3 = -0.5 and S1 less than 1. S1 is held at 1
    // and the state is still Computed, because a point high above the slope is sound input.
    QTest::newRow("z above 2.5 d falls back to 1") << "60"
                                                   << "20"
                                                   << "30" << 1.0 << ok;
    // Slope data the slope cannot have, or that is not a number, is refused and named:
    // it never passes for 0 (a θ of 0 is flat ground, S1 = 1, q 35 % low on a hill).
    QTest::newRow("zero d refused") << "10"
                                    << "0"
                                    << "30" << 1.0 << int(S1State::NonPositiveD);
    QTest::newRow("zero z and d refused") << "0"
                                          << "0"
                                          << "30" << 1.0 << int(S1State::NonPositiveD);
    QTest::newRow("negative d refused") << "10"
                                        << "-20"
                                        << "10" << 1.0 << int(S1State::NonPositiveD);
    // NaN needs a check of its own: a comparison such as d <= 0 is false for it, so a test of the
    // sign would let it through. It is reported as an invalid text, not as a d that is too small.
    QTest::newRow("nan d refused") << "10"
                                   << "nan"
                                   << "10" << 1.0 << int(S1State::InvalidD);
    QTest::newRow("20m d refused") << "10"
                                   << "20m"
                                   << "10" << 1.0 << int(S1State::InvalidD);
    QTest::newRow("negative z refused") << "-10"
                                        << "20"
                                        << "10" << 1.0 << int(S1State::NegativeZ);
    // A number too large for a double is refused as invalid. Taken as infinity it would look like
    // a point far above the slope and give a plausible S1 of 1.
    QTest::newRow("1e999 z refused") << "1e999"
                                     << "20"
                                     << "10" << 1.0 << int(S1State::InvalidZ);
    QTest::newRow("zero z is the ground") << "0"
                                          << "20"
                                          << "10" << 1 + 2.5 * std::tan(7 * M_PI / 180) << ok;
    QTest::newRow("negative theta") << "10"
                                    << "20"
                                    << "-5" << 1.0 << int(S1State::NegativeTheta);
    QTest::newRow("missing theta") << "10"
                                   << "20"
                                   << "" << 1.0 << int(S1State::MissingData);
    QTest::newRow("missing d") << "10"
                               << ""
                               << "20" << 1.0 << int(S1State::MissingData);
    QTest::newRow("degree sign refused") << "10"
                                         << "20"
                                         << "10°" << 1.0 << int(S1State::InvalidTheta);
    QTest::newRow("abc theta refused") << "10"
                                       << "20"
                                       << "abc" << 1.0 << int(S1State::InvalidTheta);
    QTest::newRow("nan theta refused") << "10"
                                       << "20"
                                       << "nan" << 1.0 << int(S1State::InvalidTheta);
    // Blank text counts as missing and not as an invalid number. The difference decides what
    // s1IsMissing returns and which caption is shown.
    QTest::newRow("blank theta is missing") << "10"
                                            << "20"
                                            << " " << 1.0 << int(S1State::MissingData);
}

void TestFactors::s1Slopes()
{
    QFETCH(QString, z);
    QFETCH(QString, d);
    QFETCH(QString, theta);
    QFETCH(double, s1);
    QFETCH(int, state);
    WindAnalysis a = slopes(qPrintable(z), qPrintable(d), qPrintable(theta));
    QCOMPARE(int(a.S1Status), state);
    // The flag has to agree with the state: 1 for Computed and 0 for each refusal. Refused data
    // also leaves S1 at 1.0, so S1 alone cannot tell flat ground from a refused slope.
    QCOMPARE(a.S1Computed, state == int(S1State::Computed) ? 1 : 0);
    QVERIFY2(std::fabs(a.S1 - s1) < 1e-12, qPrintable(QString::number(a.S1, 'g', 17)));
}

void TestFactors::s1StatusShowsDisplaySeparator()
{
    WindAnalysis a = slopes("10", "20", "10");
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)), QString("1.25"));
    // The caption picks up the separator when it is asked for: the text changes from 1.25 to 1,25
    // without any edit to the analysis.
    setDisplayDecimalSeparator(',');
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)), QString("1,25"));
    setFieldText(a, Field::S1Theta, "");
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)),
             QString("Faltam dados para computar a resposta"));
    QVERIFY(s1IsMissing(a));
    setFieldText(a, Field::S1Theta, "-1");
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)), QString("θ não pode ser negativo"));
    QVERIFY(!s1IsMissing(a)); // computed flag 0, but the status is not "missing"
    setFieldText(a, Field::S1Theta, "10°");
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)),
             QString("θ não é um valor numérico válido"));
    // θ is made good again before d is spoiled, and d before Z further down, so that one field at
    // a time is wrong and the caption has to name that one.
    setFieldText(a, Field::S1Theta, "10");
    setFieldText(a, Field::S1D, "0");
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)), QString("d deve ser maior que zero"));
    setFieldText(a, Field::S1D, "x");
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)),
             QString("d não é um valor numérico válido"));
    setFieldText(a, Field::S1D, "20");
    setFieldText(a, Field::S1Z, "-1");
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)), QString("Z não pode ser negativo"));
    setFieldText(a, Field::S1Z, "1 0");
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)),
             QString("Z não é um valor numérico válido"));
    QCOMPARE(a.S1Computed, 0);
    QVERIFY(!s1IsMissing(a));
}

void TestFactors::s1Cases()
{
    WindAnalysis a;
    QCOMPARE(QString::fromStdString(s1StatusCaption(a)), QString("Não Calculado"));
    // The click by itself brings the status up to date: with no slope texts entered it goes from
    // not calculated to missing.
    clickOption(a, OptionGroup::TopoCase, 2);
    QVERIFY(s1IsMissing(a));
    QVERIFY(slopeFieldsVisible(a));

    // Starting from an S1 of about 1.25 makes sure that the 0.9 and the 1.0 checked next come from
    // the clicks and are not left over.
    a = slopes("10", "20", "10");
    QVERIFY(a.S1 > 1.2);
    clickOption(a, OptionGroup::TopoCase, 3);
    QCOMPARE(a.S1, 0.9);
    QVERIFY(!slopeFieldsVisible(a));
    // Editing the hidden slope texts (as a load does) leaves the deep valley's 0.9.
    setFieldText(a, Field::S1Theta, "20", EditOrigin::Program);
    QCOMPARE(a.S1, 0.9);
    clickOption(a, OptionGroup::TopoCase, 1);
    QCOMPARE(a.S1, 1.0);

    // No case selected: S1 stays as it was.
    a.S1 = 0.9;
    // S1 was put at 0.9 by hand because case 1 had just left it at 1.0. Had unchecking or
    // applyTopoCase reset it to 1, the last comparison would show it.
    setOptionChecked(a, OptionGroup::TopoCase, 1, false);
    QCOMPARE(a.TopoCase, 0);
    applyTopoCase(a);
    QCOMPARE(a.S1, 0.9);
}

// Case 2 is the box from x 53 to 306 and y 130 to 300, edges included. The points beside and above
// it give case 1, and from y 301 down the valley counts even at x 0. The rows sit on both sides of
// the edges, so a bound moved by one pixel is noticed.
void TestFactors::s1PictureRegions_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("topoCase");
    QTest::newRow("slopes") << 200 << 200 << 2;
    QTest::newRow("left of slopes") << 20 << 200 << 1;
    QTest::newRow("right of slopes") << 307 << 200 << 1;
    QTest::newRow("slopes left edge") << 53 << 130 << 2;
    QTest::newRow("slopes right edge") << 306 << 300 << 2;
    QTest::newRow("flat above") << 200 << 129 << 1;
    QTest::newRow("valley") << 200 << 350 << 3;
    QTest::newRow("valley left") << 0 << 301 << 3;
}

void TestFactors::s1PictureRegions()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, topoCase);
    QCOMPARE(s1CaseAtPoint(x, y), topoCase);
}

// Each expected value is a category parameter times a class factor times (z/10)^p. The height is
// first raised to 5 m, or to 10 m in category V, and cut at 500 m. At z 10 the power is 1, which
// is why category II, class B gives exactly its class factor, 0.98.
void TestFactors::s2Table_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("buildingClass");
    QTest::addColumn<QString>("z");
    QTest::addColumn<double>("s2");

    QTest::newRow("I A z 0") << 1 << 1 << "0" << 1.10 * std::pow(0.5, 0.06);
    QTest::newRow("I A z 5") << 1 << 1 << "5" << 1.10 * std::pow(0.5, 0.06);
    // Neither an empty nor a negative height is refused at this level; both count as 5 m, so the
    // power is taken of 5/10 = 0.5. Refusing them is left to enterPdin, as pdinChecks shows.
    QTest::newRow("I A empty z") << 1 << 1 << "" << 1.10 * std::pow(0.5, 0.06);
    QTest::newRow("I A negative z") << 1 << 1 << "-20" << 1.10 * std::pow(0.5, 0.06);
    QTest::newRow("II B z 10") << 2 << 2 << "10" << 0.98;
    QTest::newRow("IV A z 20") << 4 << 1 << "20" << 0.86 * std::pow(2.0, 0.12);
    // 800 m is cut to 500 m, and 500/10 = 50, so this row and the next have to give the same S2.
    QTest::newRow("V C z 800") << 5 << 3 << "800" << 0.71 * 0.95 * std::pow(50.0, 0.175);
    QTest::newRow("V C z 500") << 5 << 3 << "500" << 0.71 * 0.95 * std::pow(50.0, 0.175);
    // NBR 6123: p = 0.115 for category III, class C.
    QTest::newRow("III C z 30") << 3 << 3 << "30" << 0.93 * 0.95 * std::pow(3.0, 0.115);
    QTest::newRow("I C z 100") << 1 << 3 << "100" << 1.12 * 0.95 * std::pow(10.0, 0.07);
    // Category V holds S2 constant up to 10 m.
    QTest::newRow("V A z 5") << 5 << 1 << "5" << 0.74;
    QTest::newRow("V C z 0") << 5 << 3 << "0" << 0.71 * 0.95;
    QTest::newRow("V B z 9.99") << 5 << 2 << "9.99" << 0.73 * 0.98;
    QTest::newRow("V A z 12") << 5 << 1 << "12" << 0.74 * std::pow(1.2, 0.15);
    QTest::newRow("IV A z 5 still 5 m") << 4 << 1 << "5" << 0.86 * std::pow(0.5, 0.12);
}

void TestFactors::s2Table()
{
    QFETCH(int, category);
    QFETCH(int, buildingClass);
    QFETCH(QString, z);
    QFETCH(double, s2);
    WindAnalysis a;
    clickOption(a, OptionGroup::Roughness, category);
    clickOption(a, OptionGroup::BuildingClass, buildingClass);
    setFieldText(a, Field::S2Z, z.toStdString());
    // S2 is read after an explicit computeS2, once category, class and height are in place, unlike
    // S1, which s1Slopes reads right after the edits.
    computeS2(a);
    QVERIFY2(std::fabs(a.S2 - s2) < 1e-12, qPrintable(QString::number(a.S2, 'g', 17)));
}

void TestFactors::s2HandlersFollowSelection()
{
    WindAnalysis a;
    // RoughnessOption holds the selected button, 0 for none, and Roughness the stored category. A
    // click sets the stored one, unchecking changes the option alone, and storeRoughness brings
    // the two into step, with 0 falling back to category 1.
    clickOption(a, OptionGroup::Roughness, 4);
    QCOMPARE(a.Roughness, 4);
    setOptionChecked(a, OptionGroup::Roughness, 4, false);
    QCOMPARE(a.RoughnessOption, 0);
    QCOMPARE(a.Roughness, 4); // unchecking runs no handler
    storeRoughness(a);
    QCOMPARE(a.Roughness, 1);
    // Assigning the member runs no handler, so storeBuildingClass is called by hand; without a
    // selection it stores class 1.
    a.ClassOption = 0;
    storeBuildingClass(a);
    QCOMPARE(a.BuildingClass, 1);
    // Category III class C uses p = 0.115, as NBR 6123 has it.
    QCOMPARE(s2ParamP(3, 3), 0.115);
}

void TestFactors::suggestedClassBySize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("theta");
    QTest::addColumn<double>("largest");
    QTest::addColumn<QString>("suggested");
    const int gable = static_cast<int>(BuildingKind::Gable);
    const int multi = static_cast<int>(BuildingKind::MultiStorey);
    // A up to 20 m, B from 20 to 50 m, C above 50 m: the largest of a, b and the top height.
    QTest::newRow("20 m is still A")
        << gable << QS("20") << QS("12") << QS("4") << QS("10") << 20.0 << QS("A");
    QTest::newRow("just above 20 m is B")
        << gable << QS("20,5") << QS("12") << QS("4") << QS("10") << 20.5 << QS("B");
    QTest::newRow("50 m is still B")
        << gable << QS("50") << QS("20") << QS("6") << QS("10") << 50.0 << QS("B");
    QTest::newRow("above 50 m is C")
        << gable << QS("60") << QS("20") << QS("6") << QS("10") << 60.0 << QS("C");
    // h 16 + h1 = tan 45° · 12/2 = 6: the top height, 22 m, decides.
    QTest::newRow("the top height of a shed")
        << gable << QS("18") << QS("12") << QS("16") << QS("45") << 22.0 << QS("B");
    // θ stays empty and nothing is added to h, so the top height is h itself, 55 m, which is more
    // than a and b.
    QTest::newRow("a tall building")
        << multi << QS("30") << QS("15") << QS("55") << QString() << 55.0 << QS("C");
    // One missing dimension makes the result 0 even though a is 30 m, and 0 gives an empty letter.
    // Incomplete sizes therefore lead to no suggestion.
    QTest::newRow("no width: none")
        << gable << QS("30") << QString() << QS("6") << QS("10") << 0.0 << QString();
}

void TestFactors::suggestedClassBySize()
{
    QFETCH(int, kind);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, h);
    QFETCH(QString, theta);
    QFETCH(double, largest);
    QFETCH(QString, suggested);
    WindAnalysis w;
    setBuildingKind(w, static_cast<BuildingKind>(kind));
    setFieldText(w, Field::DimA, a.toStdString());
    setFieldText(w, Field::DimB, b.toStdString());
    setFieldText(w, Field::DimH, h.toStdString());
    setFieldText(w, Field::DimTeta, theta.toStdString());
    // The top height goes through a tangent, and tan 45° · 6 is not exactly 6 in binary, hence the
    // tolerance.
    QZB_COMPARE_NEAR(largestBuildingDimension(w), largest, 1e-9);
    // The class is taken from the expected size and not from the computed one, so that rounding
    // cannot push the rows at exactly 20 m and 50 m over a limit.
    QCOMPARE(QString::fromLatin1(buildingClassLetter(suggestedBuildingClass(largest))), suggested);
}

void TestFactors::s3Groups_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("group");
    QTest::addColumn<double>("s3");
    QTest::newRow("1") << 1 << 1 << 1.10;
    QTest::newRow("2") << 2 << 2 << 1.00;
    QTest::newRow("3") << 3 << 3 << 0.95;
    QTest::newRow("4") << 4 << 4 << 0.88;
    QTest::newRow("5") << 5 << 5 << 0.83;
    // With no group selected the stored group falls back to 2 and S3 to 1.00.
    QTest::newRow("none") << 0 << 2 << 1.00;
}

void TestFactors::s3Groups()
{
    QFETCH(int, option);
    QFETCH(int, group);
    QFETCH(double, s3);
    WindAnalysis a;
    // The option is assigned directly and stored by hand, because the row with option 0 stands for
    // no selection and has no button to click.
    a.StatGroupOption = option;
    storeStatGroup(a);
    QCOMPARE(a.StatGroup, group);
    QCOMPARE(a.S3, s3);
}

void TestFactors::startStateIsConsistent()
{
    // The group shown at start is the one whose S3 is in force.
    WindAnalysis a;
    QCOMPARE(a.StatGroupOption, a.StatGroup);
    QCOMPARE(a.S3, s3ForGroup(a.StatGroupOption));
    writeMemo(a);
    QVERIFY(QString::fromStdString(a.Memo[6]).endsWith(" Grupo 2"));
}

// The unit decides both the scale and the decimals of the pressure line: none for kgf, three for
// tf, two for kN and N. KN is accepted as kN, and a unit that is not known is written as N/m².
void TestFactors::pressureAndMemo_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("pdinLine");
    QTest::newRow("kgf") << "kgf"
                         << "\t Pdin = 96 kgf/m²";
    QTest::newRow("tf") << "tf"
                        << "\t Pdin = 0.096 tf/m²";
    QTest::newRow("kN") << "kN"
                        << "\t Pdin = 0.94 kN/m²";
    QTest::newRow("KN in capitals") << "KN"
                                    << "\t Pdin = 0.94 kN/m²";
    QTest::newRow("N") << "N"
                       << "\t Pdin = 941.96 N/m²";
    QTest::newRow("unknown unit as N") << "lbf"
                                       << "\t Pdin = 941.96 N/m²";
}

void TestFactors::pressureAndMemo()
{
    QFETCH(QString, unit);
    QFETCH(QString, pdinLine);
    // Locale of the process must not change the memo's decimal point.
    setDisplayDecimalSeparator(',');
    WindAnalysis a;
    // The text and the number are both set, since plain assignment runs no edit handler to keep
    // them in step. The memo prints the text, while the speed is worked out from a number.
    a.V0Text = "40";
    a.V0 = 40;
    clickOption(a, OptionGroup::Roughness, 2);
    clickOption(a, OptionGroup::BuildingClass, 2);
    setFieldText(a, Field::S2Z, "10");
    computeS2(a);
    clickOption(a, OptionGroup::StatGroup, 2);
    a.ForceUnitText = unit.toStdString();

    const PdinCheck check = enterPdin(a);
    QCOMPARE(int(check.problem), int(PdinProblem::None));
    // Vk is 40 · 1.00 · 0.98 · 1.00 = 39.2. The pressure in newtons is 0.613 · 39.2² = 941.96 and
    // in kgf 39.2²/16 = 96.04, each with its own factor from Vk. Converting 96.04 kgf with 9.80665
    // would give 941.83, so deriving one from the other would break these checks.
    QZB_COMPARE_NEAR(a.Vk, 39.2, 1e-12);
    QZB_COMPARE_NEAR(a.QKgf, 96.04, 1e-9);
    QZB_COMPARE_NEAR(a.QTf, 0.09604, 1e-12);
    QZB_COMPARE_NEAR(a.QKN, 0.94196032, 1e-12);

    // The rule under the title has 27 characters, as many as the title. A factor is padded to ten
    // characters and followed by a space, which lines up the texts on the right. The position of a
    // line counts as well: other tests read Memo[3] to Memo[6] as V0, S1, S2 and S3.
    QStringList expected = {
        "",
        "\t Cálculo da pressão dinâmica ",
        "\t " + QString(27, QChar(0x00AF)) + " ",
        "\t Vo = 40 m/s",
        "\t S1 = 1.00       Caso 1",
        "\t S2 = 0.98       Rugosidade II, Classe B, Z = 10m",
        "\t S3 = 1.00       Grupo 2",
        "",
        "\t Vk = 39.20 m/s",
        pdinLine,
    };
    QStringList memo;
    for (const std::string& line : a.Memo)
        memo << QString::fromStdString(line);
    QCOMPARE(memo, expected);
}

void TestFactors::memoWithNothingSelected()
{
    WindAnalysis a;
    // writeMemo copies the typed V0 and height as they stand, with their spaces and even when they
    // are no number. Checking them is up to enterPdin and refreshPressure, which have to refuse
    // before the memo is written.
    a.V0Text = " 35 ";
    a.S2ZText = "abc";
    a.TopoCase = 0;
    a.RoughnessOption = 0;
    a.ClassOption = 0;
    a.StatGroupOption = 0;
    writeMemo(a);
    QCOMPARE(QString::fromStdString(a.Memo[3]), QString("\t Vo =  35  m/s"));
    QCOMPARE(QString::fromStdString(a.Memo[4]), QString("\t S1 = 1.00       Caso Nenhum"));
    QCOMPARE(QString::fromStdString(a.Memo[5]),
             QString("\t S2 = 1.00       Rugosidade não selecionada, Classe não selecionada, "
                     "Z = abcm"));
    QCOMPARE(QString::fromStdString(a.Memo[6]),
             QString("\t S3 = 1.00       Grupo não selecionado"));
    // A factor wider than ten characters is not cut.
    a.S1 = 123456789.0;
    writeMemo(a);
    QCOMPARE(QString::fromStdString(a.Memo[4]), QString("\t S1 = 123456789.00 Caso Nenhum"));
}

void TestFactors::pdinChecks()
{
    WindAnalysis a;
    // The single line marks an untouched memo. A completed calculation replaces it with ten lines,
    // so a size of 1 proves that a refusal came before writeMemo.
    a.Memo = {"previous"};
    clickOption(a, OptionGroup::TopoCase, 2);
    PdinCheck c = enterPdin(a);
    QCOMPARE(int(c.problem), int(PdinProblem::S1Missing));
    QCOMPARE(QString::fromStdString(c.message),
             QString("Faltam dados para calcular o fator estatístico S1"));
    QCOMPARE(a.Memo.size(), std::size_t(1)); // nothing computed

    clickOption(a, OptionGroup::TopoCase, 1);
    // An empty height, a text that is no number and a negative height share one refusal. The check
    // is needed because computeS2 accepts such heights and counts them as 5 m.
    for (const char* z : {"", "x", "-1"}) {
        a.S2ZText = z;
        c = enterPdin(a);
        QCOMPARE(int(c.problem), int(PdinProblem::HeightMissing));
        QCOMPARE(QString::fromStdString(c.message),
                 QString("A altura sobre o terreno precisa ser declarada"));
    }
    a.S2ZText = "0"; // passes; S2 counts it as 5 m
    c = enterPdin(a);
    QCOMPARE(int(c.problem), int(PdinProblem::None));
    QCOMPARE(a.Memo.size(), std::size_t(10));
}

void TestFactors::refreshFromCurrentInputs_data()
{
    QTest::addColumn<QString>("v0");
    QTest::addColumn<int>("topoCase");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("theta");
    // This is the height for S2; the Z of the slope is fixed at 10 in the test body. A row with an
    // empty message is an accepted one and uses vk, while a refused row uses message and field and
    // its vk is not read.
    QTest::addColumn<QString>("z");
    QTest::addColumn<double>("vk");       // when accepted
    QTest::addColumn<QString>("message"); // when refused
    QTest::addColumn<int>("field");

    const int v0 = int(Field::V0);
    const QString notAbove = "O campo \"V0 (m/s)\" deve ser maior que zero.";
    const QString notNumber = "O valor \"%1\" não pode ser atribuído ao campo \"%2\" pois não é "
                              "um valor numérico válido.";
    const double s2 = 0.98; // category II, class B, z = 10
    QTest::newRow("sound") << "40" << 1 << ""
                           << ""
                           << "10" << 40 * s2 << "" << 0;
    // The memo would show the V0 typed, the results another: every V0 not above zero, in
    // whatever spelling, gets the one refusal.
    QTest::newRow("V0 negative") << "-40" << 1 << ""
                                 << ""
                                 << "10" << 0.0 << notAbove << v0;
    QTest::newRow("V0 inf") << "inf" << 1 << ""
                            << ""
                            << "10" << 0.0 << notAbove << v0;
    QTest::newRow("V0 -Infinity") << "-Infinity" << 1 << ""
                                  << ""
                                  << "10" << 0.0 << notAbove << v0;
    QTest::newRow("V0 nan(0x1)") << "nan(0x1)" << 1 << ""
                                 << ""
                                 << "10" << 0.0 << notAbove << v0;
    QTest::newRow("V0 -NaN") << " -NaN " << 1 << ""
                             << ""
                             << "10" << 0.0 << notAbove << v0;
    // 2.5 - 10/20 = 2.0 makes S1 about 1.2456, so Vk is about 40 · 1.2456 · 0.98 = 48.83.
    QTest::newRow("slope") << "40" << 2 << "20"
                           << "10"
                           << "10" << 40 * (1 + 2.0 * std::tan(7 * M_PI / 180)) * s2 << "" << 0;
    QTest::newRow("V0 empty") << "" << 1 << ""
                              << ""
                              << "10" << 0.0 << "O campo \"V0 (m/s)\" deve ter um valor definido."
                              << v0;
    QTest::newRow("V0 nan") << "nan" << 1 << ""
                            << ""
                            << "10" << 0.0 << notAbove << v0;
    QTest::newRow("V0 zero") << "0" << 1 << ""
                             << ""
                             << "10" << 0.0 << notAbove << v0;
    QTest::newRow("V0 minus zero") << "-0" << 1 << ""
                                   << ""
                                   << "10" << 0.0 << notAbove << v0;
    // The typed value is above zero but becomes 0 as a double, so it gets the refusal for zero.
    QTest::newRow("V0 underflow") << "1e-400" << 1 << ""
                                  << ""
                                  << "10" << 0.0 << notAbove << v0;
    // This text names a finite number that a double cannot hold. Unlike inf it is refused as not
    // valid, with the typed text quoted in the message.
    QTest::newRow("V0 beyond a double") << "1e999" << 1 << ""
                                        << ""
                                        << "10" << 0.0 << notNumber.arg("1e999", "V0 (m/s)") << v0;
    // 1e200 itself fits in a double, but q needs its square, 1e400, and a double ends at about
    // 1.8e308. Without the refusal q would become infinite.
    QTest::newRow("V0 whose q is beyond a double")
        << "1e200" << 1 << ""
        << ""
        << "10" << 0.0 << "O valor \"1e200\" do campo \"V0 (m/s)\" é grande demais para o cálculo."
        << v0;
    // Missing slope data is reported at the Z field of the slope, although θ is the empty one
    // here.
    QTest::newRow("slope angle missing")
        << "40" << 2 << "20"
        << ""
        << "10" << 0.0 << "Faltam dados para calcular o fator estatístico S1" << int(Field::S1Z);
    // An invalid θ gets the general message that quotes the typed text and the field's label, not
    // the shorter wording of s1StatusCaption. A negative θ and a d of 0 do use the caption's
    // wording.
    QTest::newRow("slope angle with degree sign")
        << "40" << 2 << "20"
        << "10°"
        << "10" << 0.0 << notNumber.arg("10°", "θ") << int(Field::S1Theta);
    QTest::newRow("slope angle negative")
        << "40" << 2 << "20"
        << "-5"
        << "10" << 0.0 << "θ não pode ser negativo" << int(Field::S1Theta);
    QTest::newRow("slope zero d") << "40" << 2 << "0"
                                  << "10"
                                  << "10" << 0.0 << "d deve ser maior que zero" << int(Field::S1D);
    QTest::newRow("S2 height empty")
        << "40" << 1 << ""
        << ""
        << "" << 0.0 << "A altura sobre o terreno precisa ser declarada" << int(Field::S2Z);
    QTest::newRow("S2 height nan")
        << "40" << 1 << ""
        << ""
        << "nan" << 0.0 << "A altura sobre o terreno precisa ser declarada" << int(Field::S2Z);
    // Both nan and a height beyond a double are treated like an empty field, with the same message
    // and field.
    QTest::newRow("S2 height beyond a double")
        << "40" << 1 << ""
        << ""
        << "1e999" << 0.0 << "A altura sobre o terreno precisa ser declarada" << int(Field::S2Z);
}

void TestFactors::refreshFromCurrentInputs()
{
    QFETCH(QString, v0);
    QFETCH(int, topoCase);
    QFETCH(QString, d);
    QFETCH(QString, theta);
    QFETCH(QString, z);
    QFETCH(double, vk);
    QFETCH(QString, message);
    QFETCH(int, field);

    WindAnalysis a;
    a.Memo = {"previous"};
    setFieldText(a, Field::V0, v0.toStdString());
    clickOption(a, OptionGroup::TopoCase, topoCase);
    setFieldText(a, Field::S1Z, "10");
    setFieldText(a, Field::S1D, d.toStdString());
    setFieldText(a, Field::S1Theta, theta.toStdString());
    clickOption(a, OptionGroup::Roughness, 2);
    clickOption(a, OptionGroup::BuildingClass, 2);
    setFieldText(a, Field::S2Z, z.toStdString());

    // Neither computeS2 nor enterPdin is called beforehand: refreshPressure has to work out the
    // factors from the inputs by itself.
    const auto refusal = refreshPressure(a);
    if (message.isEmpty()) {
        // The description may be evaluated even when the check passes, so the message is read only
        // if there is a refusal to read it from.
        QVERIFY2(!refusal, refusal ? refusal->message.c_str() : "");
        QVERIFY2(std::fabs(a.Vk - vk) < 1e-9, qPrintable(QString::number(a.Vk, 'g', 17)));
        QCOMPARE(a.Memo.size(), std::size_t(10));
    } else {
        QVERIFY(refusal);
        QCOMPARE(QString::fromStdString(refusal->message), message);
        // The field is checked along with the text because it tells the caller which input the
        // refusal is about.
        QCOMPARE(int(refusal->field), field);
        QCOMPARE(a.Vk, 0.0); // nothing worked out
        QCOMPARE(a.Memo.size(), std::size_t(1));
    }
}

void TestFactors::refreshFollowsChangedInputs()
{
    WindAnalysis a;
    setFieldText(a, Field::V0, "30");
    setFieldText(a, Field::S2Z, "10");
    clickOption(a, OptionGroup::Roughness, 2);
    QVERIFY(!refreshPressure(a));
    // In category II at 10 m S2 is 1, and S1 and S3 have their start value of 1, so Vk equals V0.
    QCOMPARE(a.Vk, 30.0);
    // Changing V0 and the height after the factors were worked out: the next entry of a
    // results page sees both.
    setFieldText(a, Field::V0, "45");
    setFieldText(a, Field::S2Z, "100");
    QVERIFY(!refreshPressure(a));
    QCOMPARE(a.V0, 45.0);
    // The height factor is (100/10)^0.085, about 1.216, which makes Vk about 54.73. The old height
    // would still give an S2 of 1.
    QZB_COMPARE_NEAR(a.S2, std::pow(10.0, 0.085), 1e-12);
    QZB_COMPARE_NEAR(a.Vk, 45 * a.S2, 1e-12);
    QCOMPARE(QString::fromStdString(a.Memo[3]), QString("\t Vo = 45 m/s"));
    QVERIFY(QString::fromStdString(a.Memo[5]).endsWith("Z = 100m"));
    // A factor whose option changed without a click on the page follows the option.
    a.StatGroupOption = 1;
    QVERIFY(!refreshPressure(a));
    QCOMPARE(a.S3, 1.10);
}

// These tests need no application object, so the main function creates none. The moc output
// follows because the class with Q_OBJECT is defined in this .cpp.
QTEST_APPLESS_MAIN(TestFactors)
#include "tst_factors.moc"
