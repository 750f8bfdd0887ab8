#include "core/AnalysisInputs.h"
#include "core/InternalPressure.h"
#include "core/WindAnalysis.h"
#include "support/TestHelpers.h"

#include <QtTest>

#include <vector>

namespace {
// Opening areas by zone name, the others 0.
void setAreas(WindAnalysis& a, const std::vector<std::pair<int, const char*>>& cells)
{
    for (int zone = 0; zone < kOpeningZoneCount; ++zone)
        setOpeningArea(a, zone, "0");
    for (const auto& [zone, text] : cells)
        setOpeningArea(a, zone, text);
}

// Each roof member its own value, so a zone shows which member it reads.
void setRoofMembers(WindAnalysis& a)
{
    RoofCpe& r = a.RoofCpe;
    r.Roof0EG = -0.81;
    r.Roof0FH = -0.82;
    r.Roof0IJ = -0.83;
    r.Roof90EF = -0.84;
    r.Roof90GH = -0.85;
    r.Roof90I = -0.86;
    r.Roof90J = -0.87;
    r.Mono90H = -0.11;
    r.Mono90L = -0.12;
    r.Mono0H1L1 = -0.15;
    r.Mono0H2L2 = -0.16;
    r.Mono0IJ = -0.17;
    r.Arch0 = {-0.40, -0.41, -0.42, -0.43};
    r.Arch90 = {-0.50, -0.51, -0.52, -0.53, -0.54, -0.55};
}

constexpr int kA1 = 0, kA2 = 1, kA3 = 2, kB1 = 3, kC1 = 6, kC2 = 7, kD1 = 8, kE = 10, kF = 11,
              kG = 12, kH = 13, kI = 14, kJ = 15;
} // namespace

// The internal pressure coefficient: dominant openings, the flow balance, the options.
class TestInternalPressure : public QObject
{
    Q_OBJECT

private slots:
    void windwardRatio_data();
    void windwardRatio();
    void dominantWindwardFromAreas();
    void dominantCaptionsShowTheirPairs();
    void balanceRoot_data();
    void balanceRoot();
    void roofZonesFollowTheRoofKind_data();
    void roofZonesFollowTheRoofKind();
    void balanceOnOwnRoof_data();
    void balanceOnOwnRoof();
    void userValues();
    void calculatePutsNewPairInForce();
    void noOpeningsLeavesNotComputed();
    void pairKnownByOption_data();
    void pairKnownByOption();
    void reenteringResetsOpeningResult();
};

void TestInternalPressure::windwardRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("cpi");
    QTest::newRow("0.75") << 0.75 << 0.1;
    QTest::newRow("1") << 1.0 << 0.1;
    QTest::newRow("1.25") << 1.25 << 0.2;
    QTest::newRow("1.5") << 1.5 << 0.3;
    QTest::newRow("2") << 2.0 << 0.5;
    QTest::newRow("2.5") << 2.5 << 0.55;
    QTest::newRow("5") << 5.0 << 0.6 + 0.2 * 2 / 3;
    QTest::newRow("exactly 6") << 6.0 << 0.8;
    QTest::newRow("7") << 7.0 << 0.8;
}

void TestInternalPressure::windwardRatio()
{
    QFETCH(double, ratio);
    QFETCH(double, cpi);
    QZB_COMPARE_NEAR(windwardDominantCpi(ratio), cpi, 1e-12);
}

void TestInternalPressure::dominantWindwardFromAreas()
{
    WindAnalysis a;
    // C1 = C2 = 3, the other walls 1: 6/8 and 3/11, both +0.1.
    setAreas(a, {{kA1, "1"},
                 {kA2, "1"},
                 {kA3, "1"},
                 {kB1, "1"},
                 {4, "1"},
                 {5, "1"},
                 {kC1, "3"},
                 {kC2, "3"},
                 {kD1, "1"},
                 {9, "1"}});
    auto pair = dominantOpeningCpi(a, 0);
    QZB_COMPARE_NEAR(pair[0], 0.1, 1e-12);
    QZB_COMPARE_NEAR(pair[1], 0.1, 1e-12);

    // C1 = 10, A1 = 2: 10/2 = 5 at 0°, 2/10 at 90°.
    setAreas(a, {{kC1, "10"}, {kA1, "2"}});
    pair = dominantOpeningCpi(a, 0);
    QZB_COMPARE_NEAR(pair[0], 0.6 + 0.2 * 2 / 3, 1e-12);
    QZB_COMPARE_NEAR(pair[1], 0.1, 1e-12);

    // A denominator of 0.001 or less makes the ratio 0.
    setAreas(a, {{kC1, "10"}, {kA1, "0,001"}});
    pair = dominantOpeningCpi(a, 0);
    QZB_COMPARE_NEAR(pair[0], 0.1, 1e-12);
}

void TestInternalPressure::dominantCaptionsShowTheirPairs()
{
    WindAnalysis a;
    setAreas(a, {{kC1, "10"}, {kA1, "2"}});
    a.WallCpe.Wall0D = -0.5;
    a.WallCpe.Wall90B = -0.45;
    computeCpiOptions(a);
    QCOMPARE(QString::fromStdString(a.CpiCaptions[0]),
             QS("Abertura dominante na face de barlavento: Cpi = 0.73 ou Cpi = 0.10"));
    QCOMPARE(QString::fromStdString(a.CpiCaptions[1]),
             QS("Abertura dominante na face de sotavento: Cpi = -0.50 ou Cpi = -0.45"));
    QCOMPARE(QString::fromStdString(a.CpiCaptions[3]),
             QS("Abertura dominante situada em zona de alta sucção externa: Cpi = -0.40 ou "
                "Cpi = -0.40"));
    QCOMPARE(a.CpiOptions[1][0], -0.3);
    QCOMPARE(a.CpiOptions[6][0], -0.2);
}

void TestInternalPressure::balanceRoot_data()
{
    QTest::addColumn<double>("windwardCpe");
    QTest::addColumn<double>("leewardCpe");
    QTest::addColumn<double>("root");
    QTest::newRow("+0.7 and -0.3: the mean") << 0.7 << -0.3 << 0.2;
    QTest::newRow("-0.2 and -0.6: the mean") << -0.2 << -0.6 << -0.4;
}

void TestInternalPressure::balanceRoot()
{
    QFETCH(double, windwardCpe);
    QFETCH(double, leewardCpe);
    QFETCH(double, root);
    OpeningZones zones{};
    zones[kC1] = {2.0, windwardCpe};
    zones[kD1] = {2.0, leewardCpe};
    QZB_COMPARE_NEAR(solveInternalPressure(zones), root, 1e-7);
    QVERIFY(openingFlowBalance(zones, root - 0.01) > 0);
    QVERIFY(openingFlowBalance(zones, root + 0.01) < 0);
}

void TestInternalPressure::roofZonesFollowTheRoofKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("wind");
    QTest::addColumn<int>("zone");
    QTest::addColumn<double>("cpe");
    // Each roof member gets its own value: the zone shows which member it reads.
    const auto mono = static_cast<int>(BuildingKind::MonoPitch);
    const auto arch = static_cast<int>(BuildingKind::Arch);
    const auto gable = static_cast<int>(BuildingKind::Gable);
    QTest::newRow("gable 0 E") << gable << 0 << kE << -0.81;
    QTest::newRow("gable 90 J") << gable << 90 << kJ << -0.87;
    QTest::newRow("mono 0 E first band") << mono << 0 << kE << -0.15;
    QTest::newRow("mono 0 H second band") << mono << 0 << kH << -0.16;
    QTest::newRow("mono 0 I rest") << mono << 0 << kI << -0.17;
    QTest::newRow("mono 90 F windward") << mono << 90 << kF << -0.11;
    QTest::newRow("mono 90 G leeward") << mono << 90 << kG << -0.12;
    QTest::newRow("arch 0 E first band") << arch << 0 << kE << -0.40;
    QTest::newRow("arch 0 J last band") << arch << 0 << kJ << -0.43;
    QTest::newRow("arch 90 E windward edge") << arch << 90 << kE << -0.50;
    QTest::newRow("arch 90 H leeward edge") << arch << 90 << kH << -0.55;
    QTest::newRow("arch 90 I") << arch << 90 << kI << -0.51;
    QTest::newRow("arch 90 J") << arch << 90 << kJ << -0.54;
}

void TestInternalPressure::roofZonesFollowTheRoofKind()
{
    QFETCH(int, kind);
    QFETCH(int, wind);
    QFETCH(int, zone);
    QFETCH(double, cpe);
    WindAnalysis a;
    a.Kind = static_cast<BuildingKind>(kind);
    setRoofMembers(a);
    QCOMPARE(openingZones(a, wind)[static_cast<std::size_t>(zone)].cpe, cpe);
}

void TestInternalPressure::balanceOnOwnRoof_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("cpi0");
    QTest::addColumn<double>("cpi90");
    // Equal openings in C1 and in the roof zone I: the roots are the means of the two
    // coefficients, the wall's and the roof's own.
    QTest::newRow("mono-pitch") << static_cast<int>(BuildingKind::MonoPitch) << (0.7 + -0.17) / 2
                                << (-0.5 + -0.11) / 2;
    QTest::newRow("arch") << static_cast<int>(BuildingKind::Arch) << (0.7 + -0.43) / 2
                          << (-0.5 + -0.51) / 2;
}

void TestInternalPressure::balanceOnOwnRoof()
{
    QFETCH(int, kind);
    QFETCH(double, cpi0);
    QFETCH(double, cpi90);
    WindAnalysis a;
    a.Kind = static_cast<BuildingKind>(kind);
    setRoofMembers(a);
    a.WallCpe.Wall0C = 0.7;
    a.WallCpe.Wall90C1D1 = -0.5;
    setAreas(a, {{kC1, "2"}, {kI, "2"}});
    computeCpiOptions(a);
    QVERIFY(computeCpiFromOpenings(a));
    QZB_COMPARE_NEAR(a.Cpi0, cpi0, 1e-7);
    QZB_COMPARE_NEAR(a.Cpi90, cpi90, 1e-7);
}

void TestInternalPressure::userValues()
{
    WindAnalysis a;
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::UserValues));
    QVERIFY(a.isFieldEnabled(Field::Cpi1));
    setFieldText(a, Field::Cpi1, "0,3");
    setFieldText(a, Field::Cpi2, "-0,5");
    QCOMPARE(a.Cpi0, 0.3);
    QCOMPARE(a.Cpi90, -0.5);
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::OppositeFaces));
    QCOMPARE(a.Cpi0, 0.2);
    QCOMPARE(a.Cpi90, -0.3);
    QVERIFY(!a.isFieldEnabled(Field::Cpi1));
}

void TestInternalPressure::calculatePutsNewPairInForce()
{
    WindAnalysis a;
    setAreas(a, {{kC1, "2"}, {kD1, "2"}});
    a.WallCpe.Wall0C = 0.7;
    a.WallCpe.Wall0D = -0.3;
    a.WallCpe.Wall90C1D1 = -0.5;
    computeCpiOptions(a);
    QVERIFY(computeCpiFromOpenings(a));
    QCOMPARE(a.CpiOption, static_cast<int>(CpiChoice::FromOpenings));
    QZB_COMPARE_NEAR(a.Cpi0, 0.2, 1e-7);
    QZB_COMPARE_NEAR(a.Cpi90, -0.5, 1e-7);
    QCOMPARE(a.CpiFromOpenings0, a.CpiOptions[7][0]);
    QCOMPARE(QString::fromStdString(a.CpiResultText),
             QS("- vento a 0º: Cpi = 0.20\r\n- vento a 90°: Cpi = -0.50"));
}

void TestInternalPressure::noOpeningsLeavesNotComputed()
{
    WindAnalysis a;
    setAreas(a, {});
    computeCpiOptions(a);
    QVERIFY(!computeCpiFromOpenings(a));
    QCOMPARE(QString::fromStdString(a.CpiResultText), QS(kCpiNotComputed));
    QCOMPARE(a.Cpi0, 0.0);
    QCOMPARE(a.Cpi90, 0.0);
    QVERIFY(!a.CpiPairKnown);

    // An earlier result does not stay in force once the openings are gone.
    setAreas(a, {{kC1, "2"}, {kD1, "2"}});
    a.WallCpe.Wall0C = 0.7;
    a.WallCpe.Wall0D = -0.3;
    QVERIFY(computeCpiFromOpenings(a));
    QVERIFY(a.CpiPairKnown);
    setAreas(a, {});
    QVERIFY(!computeCpiFromOpenings(a));
    QCOMPARE(a.Cpi0, 0.0);
    QCOMPARE(a.CpiFromOpenings0, 0.0);
    QVERIFY(!a.CpiPairKnown);
}

void TestInternalPressure::pairKnownByOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("knownBeforeEntry");
    QTest::newRow("opposite faces") << 0 << true;
    QTest::newRow("dominant windward") << 2 << false;
    QTest::newRow("high suction") << 5 << false;
    QTest::newRow("sealed") << 6 << true;
    QTest::newRow("openings") << 7 << false;
    QTest::newRow("user") << 8 << true;
}

void TestInternalPressure::pairKnownByOption()
{
    QFETCH(int, option);
    QFETCH(bool, knownBeforeEntry);
    WindAnalysis a;
    // What an earlier project left: a balance worked out and in force.
    setAreas(a, {{kC1, "2"}, {kD1, "2"}});
    a.WallCpe.Wall0C = 0.7;
    a.WallCpe.Wall0D = -0.3;
    computeCpiOptions(a);
    QVERIFY(computeCpiFromOpenings(a));
    // New, then a load that selects the option, as the project file does it.
    selectNewProjectOption(a, OptionGroup::Cpi);
    resetCpiResults(a);
    setAreas(a, {});
    setOptionChecked(a, OptionGroup::Cpi, option, true);
    applyCpiChoice(a);
    QCOMPARE(a.CpiPairKnown, knownBeforeEntry);
    if (!knownBeforeEntry) {
        QCOMPARE(a.Cpi0, 0.0);
        QCOMPARE(a.Cpi90, 0.0);
    }
    // Entering the page works the dominant openings out; the balance needs openings.
    computeCpiOptions(a);
    QCOMPARE(a.CpiPairKnown, option != 7);
}

void TestInternalPressure::reenteringResetsOpeningResult()
{
    WindAnalysis a;
    setAreas(a, {{kC1, "2"}, {kD1, "2"}});
    a.WallCpe.Wall0C = 0.7;
    a.WallCpe.Wall0D = -0.3;
    computeCpiOptions(a);
    QVERIFY(computeCpiFromOpenings(a));
    // Option 7 selected: entering again works the balance out at once.
    computeCpiOptions(a);
    QZB_COMPARE_NEAR(a.CpiOptions[7][0], 0.2, 1e-7);
    // Another option: the opening result is cleared.
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::FourFaces));
    computeCpiOptions(a);
    QCOMPARE(QString::fromStdString(a.CpiResultText), QS(kCpiNotComputed));
    QCOMPARE(a.CpiOptions[7][0], 0.0);
    QCOMPARE(a.Cpi0, -0.3);
}

QTEST_GUILESS_MAIN(TestInternalPressure)
#include "tst_internalpressure.moc"
