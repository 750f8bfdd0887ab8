/*
 * Feeds building shapes and wind data to the load functions and checks the strip coefficients, net
 * zone pressures and storey forces they return. QtTest pairs a slot with the slot of the same name
 * ending in _data and runs it once per row of that table. Tests on sheds start from shed(), which
 * fills in the dimensions and the wall and roof coefficients; the load case tests then add the
 * internal pressures, and q where it is checked, before they call the free function loadCases. The
 * storey tests fill a WindAnalysis by hand instead. No state passes between slots, since each run
 * builds its own analysis.
 */
#include "core/LoadCases.h"
#include "core/LocalCoefficients.h"
#include "core/RoofCoefficients.h"
#include "core/StoreyForces.h"
#include "core/WallCoefficients.h"
#include "core/WindAnalysis.h"

#include <QtTest>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

using Values = std::vector<double>;
// A strip without a value at that angle is NaN in a row of expectations.
using Strips = std::vector<double>;
// Lets addColumn and QFETCH carry vectors of doubles. Strips is an alias of the same type, so this
// one declaration covers both names and a second one would clash.
Q_DECLARE_METATYPE(Values)

namespace {
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Matches strips by position, so the expectations must follow the order in which the function
// returns them. A failed check returns from this helper only and not from the calling slot; QtTest
// still records the failure, but statements after the call would run.
void compareStrips(const std::vector<RoofStrip>& actual, const Strips& expected)
{
    // Has to come first: the loop indexes expected with positions taken from actual, and a shorter
    // table would be read past its end.
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const RoofStrip& s = actual[i];
        // NaN compares unequal even to itself, so the empty cell has to be recognised with isnan
        // before any comparison. A strip expected to be empty must hold no value at all; a zero
        // would fail here.
        if (std::isnan(expected[i])) {
            QVERIFY2(!s.cpe, qPrintable(QStringLiteral("strip %1 has %2 where the table is empty")
                                            .arg(QString::fromStdString(s.key))
                                            .arg(s.cpe.value_or(0))));
            continue;
        }
        QVERIFY2(s.cpe, qPrintable(QStringLiteral("strip %1 has no value, the table gives %2")
                                       .arg(QString::fromStdString(s.key))
                                       .arg(expected[i])));
        // Dereferencing cpe is allowed here because the check above has already returned if the
        // strip holds no value. The tolerance absorbs the rounding of interpolated values such as
        // −1.15.
        QVERIFY2(std::fabs(*s.cpe - expected[i]) < 1e-9,
                 qPrintable(QStringLiteral("strip %1 is %2, the table gives %3")
                                .arg(QString::fromStdString(s.key))
                                .arg(*s.cpe)
                                .arg(expected[i])));
    }
}

// Takes the dimensions as text, the form in which WindAnalysis holds them. They are set before the
// two compute calls, which work on the analysis as it stands; a dimension changed by a caller
// afterwards would leave the coefficients describing the old shape. The internal pressures and q
// stay unset, so tests of load cases must supply them.
WindAnalysis shed(BuildingKind kind, const char* a, const char* b, const char* h, const char* theta)
{
    WindAnalysis analysis;
    analysis.Kind = kind;
    analysis.DimA = a;
    analysis.DimB = b;
    analysis.DimH = h;
    analysis.DimTheta = theta;
    computeWallCoefficients(analysis);
    computeRoofCoefficients(analysis);
    analysis.ForceUnitText = "kN";
    return analysis;
}

// Returns a pointer into the zones of the given case, valid only while that case lives and its
// vector is unchanged. An unknown name gives nullptr, which callers must check before reading the
// load.
const ZoneLoad* findZone(const LoadCase& c, const std::string& zone)
{
    for (const ZoneLoad& z : c.zones) {
        if (z.zone == zone)
            return &z;
    }
    return nullptr;
}
} // namespace

// The loads an engineer designs with: the edge strips' coefficients, the net pressures of
// every wind case and the storey forces, each against values worked out by hand from the
// standard's tables.
class TestLoads : public QObject
{
    Q_OBJECT

private slots:
    // The expected lengths all equal the smaller of 0.2·b and h. With b 20 and h 6 that is min(4,
    // 6) = 4; with h 3 it is min(4, 3) = 3, so the strip never grows taller than the wall in these
    // rows.
    void wallStrip_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("cpe");
        QTest::addColumn<double>("length");
        QTest::newRow("h/b 0.3, a/b 1.2: first band, first column")
            << 24.0 << 20.0 << 6.0 << -0.9 << 4.0;
        // 10 / 20 is exactly 0.5, which pins the upper edge of the first band as inclusive.
        QTest::newRow("h/b 0.5 belongs to the first band, a/b 3")
            << 60.0 << 20.0 << 10.0 << -1.0 << 4.0;
        // 35 / 20 = 1.75, and −0.95 is the mean of the −0.9 and −1.0 expected in the two rows
        // above, so the coefficient is interpolated along a/b.
        QTest::newRow("a/b 1.75: halfway between the columns")
            << 35.0 << 20.0 << 6.0 << -0.95 << 4.0;
        QTest::newRow("h/b 1: second band") << 40.0 << 20.0 << 20.0 << -1.1 << 4.0;
        QTest::newRow("h/b 2: third band, the strip as long as 0.2·b")
            << 20.0 << 10.0 << 20.0 << -1.2 << 2.0;
        QTest::newRow("h/b 8, beyond the table: its last band")
            << 10.0 << 10.0 << 80.0 << -1.2 << 2.0;
        QTest::newRow("low walls: the strip as long as h") << 24.0 << 20.0 << 3.0 << -0.9 << 3.0;
    }
    void wallStrip()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, h);
        QFETCH(double, cpe);
        QFETCH(double, length);
        QCOMPARE_LT(std::fabs(wallLocalCpe(a, b, h) - cpe), 1e-9);
        QCOMPARE(wallStripLength(b, h), length);
    }

    // The angles are picked around the cells of the table: on a column, between two filled
    // columns, beside an empty one, and outside the range. Between filled columns the value is
    // interpolated. At 7.5° the ridge lies midway between the −1.0 held from 5° and the −1.2 of
    // 10°, which gives −1.1. Beside an empty column the filled neighbour's value is kept
    // unchanged, and with both neighbours empty there is no value.
    void gableStrips_data()
    {
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("theta");
        QTest::addColumn<Values>("expected"); // oitão, beiral 1, beiral 2, cumeeira
        const double n = kNoValue;
        QTest::newRow("flat roof: no ridge") << 20.0 << 6.0 << 0.0 << Values{-2.0, -2.0, -2.0, n};
        // The flat roof row has no ridge value at 0°, so at 2.5° there is nothing to interpolate
        // from and the ridge keeps −1.0. The other three strips have values on both sides and are
        // interpolated.
        QTest::newRow("2.5°: the ridge keeps its 5° value")
            << 20.0 << 6.0 << 2.5 << Values{-1.7, -1.6, -1.6, -1.0};
        QTest::newRow("7.5°: beiral 2 held up to its empty column")
            << 20.0 << 6.0 << 7.5 << Values{-1.4, -1.3, -1.2, -1.1};
        QTest::newRow("10°: beiral 2 at its empty column")
            << 20.0 << 6.0 << 10.0 << Values{-1.4, -1.4, n, -1.2};
        QTest::newRow("17.5°: beiral 1 held") << 20.0 << 6.0 << 17.5 << Values{-1.2, -1.2, n, -1.2};
        QTest::newRow("25°: between two empty cells")
            << 20.0 << 6.0 << 25.0 << Values{-0.9, n, n, -1.15};
        // Angles outside the table are clamped to its nearest end and not extrapolated. This row
        // and the negative angle below cover the two ends.
        QTest::newRow("70°: read at 60°") << 20.0 << 6.0 << 70.0 << Values{n, n, n, -1.1};
        QTest::newRow("negative angle: read at 0°")
            << 20.0 << 6.0 << -5.0 << Values{-2.0, -2.0, -2.0, n};
        QTest::newRow("h/b 1, 12.5°") << 20.0 << 20.0 << 12.5 << Values{-1.9, -1.75, -1.5, -1.2};
        QTest::newRow("h/b 2, 35°: its own 40° column")
            << 10.0 << 20.0 << 35.0 << Values{-1.25, n, n, n};
        QTest::newRow("h/b 10, beyond the table: the last block")
            << 10.0 << 100.0 << 15.0 << Values{-1.8, -1.8, -1.5, -1.2};
    }
    void gableStrips()
    {
        QFETCH(double, b);
        QFETCH(double, h);
        QFETCH(double, theta);
        QFETCH(Values, expected);
        compareStrips(gableLocalCpe(b, h, theta), expected);
    }

    // A value kept from a filled column beside an empty one is marked, for the report to say so.
    void heldValuesAreMarked_data()
    {
        QTest::addColumn<double>("theta");
        QTest::addColumn<QStringList>("held");
        QTest::newRow("2.5°: the ridge") << 2.5 << QStringList{"cumeeira"};
        QTest::newRow("7.5°: beiral 2") << 7.5 << QStringList{"beiral2"};
        QTest::newRow("10°: on a column, none") << 10.0 << QStringList{};
        QTest::newRow("25°: oitão between filled columns, none") << 25.0 << QStringList{};
    }
    // Uses the same 20 × 6 m section as most rows of gableStrips_data, so the marks can be read
    // against the values there. QStringList compares in order, and an empty expected list also
    // proves that no strip is marked by mistake.
    void heldValuesAreMarked()
    {
        QFETCH(double, theta);
        QFETCH(QStringList, held);
        QStringList actual;
        for (const RoofStrip& s : gableLocalCpe(20, 6, theta))
            if (s.held)
                actual << QString::fromStdString(s.key);
        QCOMPARE(actual, held);
    }

    // The coefficients depend on the angle alone, so there are no dimension columns. The first and
    // last rows show the clamp at each end: 0° is read at 5° and 40° at 30°. None of the rows
    // expects an empty strip, unlike the gable table.
    void monoPitchStrips_data()
    {
        QTest::addColumn<double>("theta");
        QTest::addColumn<Values>("expected"); // H1 H2 L1 L2 He Le
        QTest::newRow("0°: held at 5°") << 0.0 << Values{-2.0, -1.5, -2.0, -1.5, -2.0, -2.0};
        QTest::newRow("22.5°") << 22.5 << Values{-1.8, -0.75, -1.35, -1.15, -2.0, -2.0};
        QTest::newRow("40°: held at 30°") << 40.0 << Values{-1.8, -0.5, -0.5, -0.5, -2.0, -2.0};
    }
    void monoPitchStrips()
    {
        QFETCH(double, theta);
        QFETCH(Values, expected);
        compareStrips(monoPitchLocalCpe(theta), expected);
    }

    // The building kind travels as an int, so the enum needs no metatype of its own; the test
    // casts it back. The order of the keys is part of the expectation.
    void stripsOfEachShed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("roofStrip");
        QTest::newRow("gable") << int(BuildingKind::Gable)
                               << QStringList{"oitao", "beiral1", "beiral2", "cumeeira"} << 3.0;
        QTest::newRow("mono-pitch") << int(BuildingKind::MonoPitch)
                                    << QStringList{"H1", "H2", "L1", "L2", "He", "Le"} << 3.0;
        QTest::newRow("arch: none") << int(BuildingKind::Arch) << QStringList{} << 0.0;
    }
    void stripsOfEachShed()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, keys);
        QFETCH(double, roofStrip);
        const WindAnalysis a = shed(static_cast<BuildingKind>(kind), "40", "20", "6", "10");
        const LocalCpe local = localCoefficients(a);
        QStringList actual;
        for (const RoofStrip& s : local.roof)
            actual << QString::fromStdString(s.key);
        QCOMPARE(actual, keys);
        // The flag has to agree with the list: an arch has neither roof strips nor a roof strip
        // width.
        QCOMPARE(local.hasRoofStrips, !keys.isEmpty());
        QCOMPARE(local.roofStrip, roofStrip);
        // The wall results are the same for the three kinds, because they come from the plan and
        // height only: 0.2 · 20 = 4 m, and a/b = 40 / 20 = 2 gives −1.0. An arch therefore still
        // has its wall strip.
        QCOMPARE(local.wallStrip, 4.0);
        QCOMPARE_LT(std::fabs(local.wall - -1.0), 1e-9);
    }

    // A gable shed 40 × 20 × 6 m, θ 10°: A1/B1 −0.8, C +0.7, E/G −0.8, I/J −0.2 at 0°;
    // A +0.7, C1/D1 −0.9, E/F −1.2, G/H −0.4 at 90°; walls' strip −1.0, oitão −1.4,
    // cumeeira −1.2, beiral 2 none at 10°.
    void loadCases_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Values>("cases0");
        QTest::addColumn<Values>("cases90");
        QTest::addColumn<double>("q");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<Values>("net"); // of the zone, case by case
        QTest::addColumn<double>("maxKN");
        QTest::addColumn<double>("minKN");
        const auto gable = int(BuildingKind::Gable);
        const auto mono = int(BuildingKind::MonoPitch);
        // Each net value is the external coefficient minus the internal one. For A1 at 0° that is
        // −0.8 − 0.2 = −1.0, and at 90° 0.7 − (−0.3) = 1.0. A negative internal pressure thus adds
        // to the push on a windward wall.
        QTest::newRow("one value per direction, wall A1")
            << gable << Values{0.2} << Values{-0.3} << 1.0 << QStringList{"0 0.2", "90 -0.3"}
            << "A1" << Values{-1.0, 1.0} << 1.0 << -1.0;
        QTest::newRow("one value per direction, roof I")
            << gable << Values{0.2} << Values{-0.3} << 1.0 << QStringList{"0 0.2", "90 -0.3"} << "I"
            << Values{-0.4, -0.9} << -0.4 << -0.9;
        // The largest and smallest values are ordered by sign and not by size: of −1.2 and −0.7
        // the maximum is −0.7, though −1.2 is the stronger suction.
        QTest::newRow("one value per direction, wall strip")
            << gable << Values{0.2} << Values{-0.3} << 1.0 << QStringList{"0 0.2", "90 -0.3"}
            << "local.wall" << Values{-1.2, -0.7} << -0.7 << -1.2;
        QTest::newRow("one value per direction, gable strip")
            << gable << Values{0.2} << Values{-0.3} << 1.0 << QStringList{"0 0.2", "90 -0.3"}
            << "local.oitao" << Values{-1.6, -1.1} << -1.1 << -1.6;
        // With two internal values per direction the cases run through the values of 0° first and
        // then those of 90°, giving four. With q at 0.5 the net extremes 1.0 and −0.9 become 0.5
        // and −0.45 kN, which shows that the governing values are pressures and not coefficients.
        QTest::newRow("two values per direction, wall C1")
            << gable << Values{-0.3, 0} << Values{-0.3, 0} << 0.5
            << QStringList{"0 -0.3", "0 0", "90 -0.3", "90 0"} << "C1"
            << Values{1.0, 0.7, -0.6, -0.9} << 0.5 << -0.45;
        // A mono-pitch roof is not symmetric along its slope, so wind from the opposite side is a
        // third direction, −90. It reuses the internal values given for 90°. B1 is leeward at 90°
        // and windward at −90°: 0.7 − (−0.3) = 1.0.
        QTest::newRow("mono-pitch, wind from the low eave: wall B1 windward")
            << mono << Values{0.2} << Values{-0.3} << 1.0
            << QStringList{"0 0.2", "90 -0.3", "-90 -0.3"} << "B1" << Values{-1.0, -0.2, 1.0} << 1.0
            << -1.0;
        QTest::newRow("mono-pitch, wind from the low eave: C2 the windward part")
            << mono << Values{0.2} << Values{-0.3} << 1.0
            << QStringList{"0 0.2", "90 -0.3", "-90 -0.3"} << "C2" << Values{0.5, -0.2, -0.6} << 0.5
            << -0.6;
        QTest::newRow("mono-pitch, wind from the low eave: roof G on the low half")
            << mono << Values{0.2} << Values{-0.3} << 1.0
            << QStringList{"0 0.2", "90 -0.3", "-90 -0.3"} << "G" << Values{-1.2, -0.2, -0.7}
            << -0.2 << -1.2;
        QTest::newRow("mono-pitch strip H1")
            << mono << Values{0.2} << Values{-0.3} << 1.0
            << QStringList{"0 0.2", "90 -0.3", "-90 -0.3"} << "local.H1" << Values{-2.2, -1.7, -1.7}
            << -1.7 << -2.2;
    }
    void loadCases()
    {
        QFETCH(int, kind);
        QFETCH(Values, cases0);
        QFETCH(Values, cases90);
        QFETCH(double, q);
        QFETCH(QStringList, titles);
        QFETCH(QString, zone);
        QFETCH(Values, net);
        QFETCH(double, maxKN);
        QFETCH(double, minKN);
        WindAnalysis a = shed(static_cast<BuildingKind>(kind), "40", "20", "6", "10");
        a.CpiCases0 = cases0;
        a.CpiCases90 = cases90;
        // Without this flag loadCases returns no cases, even when both lists of internal pressures
        // are filled, as noCasesWithoutCpi shows.
        a.CpiPairKnown = true;
        a.QKN = q;

        // The leading :: is needed because this slot has the same name as the free function and
        // hides it inside the class.
        const std::vector<LoadCase> cases = ::loadCases(a);
        QStringList actualTitles;
        for (const LoadCase& c : cases)
            actualTitles << QStringLiteral("%1 %2").arg(c.wind).arg(c.cpi);
        // Checks the number and order of the cases before the loop below uses a case's position to
        // index net and titles.
        QCOMPARE(actualTitles, titles);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const ZoneLoad* z = findZone(cases[i], zone.toStdString());
            QVERIFY2(z, qPrintable(QStringLiteral("no %1 in case %2").arg(zone, titles[int(i)])));
            QVERIFY2(std::fabs(z->net - net[i]) < 1e-9,
                     qPrintable(QStringLiteral("%1 in case %2: net %3, by hand %4")
                                    .arg(zone, titles[int(i)])
                                    .arg(z->net)
                                    .arg(net[i])));
            QCOMPARE_LT(std::fabs(z->pKN - net[i] * q), 1e-9);
            // Ties the three figures stored in a zone to its case, so a report that prints ce, the
            // internal coefficient and net side by side adds up.
            QCOMPARE_LT(std::fabs(z->ce - cases[i].cpi - z->net), 1e-9);
        }
        for (const GoverningLoad& g : governingLoads(cases)) {
            if (g.zone != zone.toStdString())
                continue;
            QCOMPARE_LT(std::fabs(g.maxKN - maxKN), 1e-9);
            QCOMPARE_LT(std::fabs(g.minKN - minKN), 1e-9);
            // Leaving here marks success. Reaching the end of the loop means that governingLoads
            // left the zone out, which has to fail; otherwise the two checks above would be
            // skipped silently.
            return;
        }
        QFAIL("the zone has no governing values");
    }

    // Every case lists the sixteen zones, then the strips that have a value at the angle:
    // beiral 2 has none at 10°, so a roof designer is not handed a made-up value.
    void zonesOfACase()
    {
        WindAnalysis a = shed(BuildingKind::Gable, "40", "20", "6", "10");
        a.CpiCases0 = {0.2};
        a.CpiCases90 = {-0.3};
        a.CpiPairKnown = true;
        const std::vector<LoadCase> cases = ::loadCases(a);
        QCOMPARE(cases.size(), std::size_t(2));
        QStringList keys;
        for (const ZoneLoad& z : cases[0].zones)
            keys << QString::fromStdString(z.zone);
        // The order matters as well as the names: pressureInProjectUnit reads A1 as zones[0].
        // Strips carry the prefix "local.", which keeps their keys apart from the sixteen zones.
        QCOMPARE(keys, (QStringList{"A1",
                                    "A2",
                                    "A3",
                                    "B1",
                                    "B2",
                                    "B3",
                                    "C1",
                                    "C2",
                                    "D1",
                                    "D2",
                                    "E",
                                    "F",
                                    "G",
                                    "H",
                                    "I",
                                    "J",
                                    "local.wall",
                                    "local.oitao",
                                    "local.beiral1",
                                    "local.cumeeira"}));
    }

    void noCasesWithoutCpi_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("cpiKnown");
        QTest::newRow("Cpi not worked out") << int(BuildingKind::Gable) << false;
        QTest::newRow("multi-storey building") << int(BuildingKind::MultiStorey) << true;
    }
    // Both rows supply usable internal pressures, so an empty result can only come from the flag
    // in the first row and from the building kind in the second.
    void noCasesWithoutCpi()
    {
        QFETCH(int, kind);
        QFETCH(bool, cpiKnown);
        WindAnalysis a = shed(static_cast<BuildingKind>(kind), "40", "20", "6", "10");
        a.CpiPairKnown = cpiKnown;
        a.CpiCases0 = {0.2};
        a.CpiCases90 = {-0.3};
        QVERIFY(::loadCases(a).empty());
    }

    // The pressure in the project's unit is the net coefficient times q in that unit.
    void pressureInProjectUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("expected"); // A1 at 0°, net −1.0
        QTest::newRow("kgf") << "kgf" << -100.0;
        QTest::newRow("tf") << "tf" << -0.1;
        QTest::newRow("kN") << "kN" << -0.98;
        // There is no separate q in newtons: the expected figure is the 0.98 kN scaled by 1000,
        // times the net coefficient −1.0.
        QTest::newRow("N") << "N" << -980.0;
    }
    void pressureInProjectUnit()
    {
        QFETCH(QString, unit);
        QFETCH(double, expected);
        WindAnalysis a = shed(BuildingKind::Gable, "40", "20", "6", "10");
        a.CpiCases0 = {0.2};
        a.CpiCases90 = {-0.3};
        a.CpiPairKnown = true;
        a.ForceUnitText = unit.toStdString();
        a.QKgf = 100;
        a.QTf = 0.1;
        a.QKN = 0.98;
        // Copies the case out, because the vector returned by loadCases is destroyed at the end of
        // this statement and a pointer to its first element would dangle.
        const LoadCase c = ::loadCases(a).front();
        QCOMPARE_LT(std::fabs(c.zones[0].p - expected), 1e-9);
        // pKN stays in kilonewtons whichever unit the project uses; only p follows ForceUnitText.
        QCOMPARE_LT(std::fabs(c.zones[0].pKN - -0.98), 1e-9);
    }

    // V0 40 m/s, S3 1, Ca0 1.2, Ca90 1.0, plan 30 × 15 m. q = 0.613·(V0·S1·S2)²/1000.
    void storeyForces_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("buildingClass");
        QTest::addColumn<bool>("slopes");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("storey");
        QTest::addColumn<Values>("zTop");
        QTest::addColumn<Values>("s2");
        QTest::addColumn<Values>("f0");
        QTest::addColumn<Values>("totals"); // V0 V90 M0 M90
        // First band: V = 40 · 0.920732 = 36.83 m/s and q = 0.8315 kN/m², so F0 = 1.2 · 0.8315 ·
        // 15 · 3 = 44.90 kN. Wind at 0° meets the 15 m side and wind at 90° the 30 m side. V0 sums
        // the bands, and M0 takes each force at the middle of its band: 44.90 · 1.5 + 46.40 · 4.5
        // + 49.91 · 7.5 = 650.46 kNm.
        QTest::newRow("9 m in storeys of 3 m, category II class B")
            << 2 << 2 << false << "9"
            << "3" << Values{3, 6, 9} << Values{0.920732, 0.935965, 0.970751}
            << Values{44.89944, 46.39739, 49.91028}
            << Values{141.2071, 235.3452, 650.4646, 1084.1076};
        // The remainder above the last full storey becomes a shorter band. Its force uses its own
        // 1 m height, and its lever arm is 9.5 m: 650.4646 + 16.95529 · 9.5 = 811.54.
        QTest::newRow("10 m in storeys of 3 m: a last band of 1 m")
            << 2 << 2 << false << "10"
            << "3" << Values{3, 6, 9, 10} << Values{0.920732, 0.935965, 0.970751, 0.98}
            << Values{44.89944, 46.39739, 49.91028, 16.95529}
            << Values{158.1624, 263.604, 811.5398, 1352.5663};
        QTest::newRow("category V below 10 m: S2 of 10 m throughout")
            << 5 << 1 << false << "8"
            << "3" << Values{3, 6, 8} << Values{0.74, 0.74, 0.74}
            << Values{29.00265, 29.00265, 19.3351} << Values{77.3404, 128.9007, 309.3616, 515.6026};
        // In doubles 9.9 / 3.3 comes out slightly above 3, so rounding up the plain quotient would
        // add a fourth band of almost no height. The empty vectors skip the force checks, as this
        // row is about the bands and S2.
        QTest::newRow("decimal comma and a storey height that divides h in floating point")
            << 2 << 2 << false << "9,9"
            << "3,3" << Values{3.3, 6.6, 9.9} << Values{0.920732, 0.944028, 0.979114} << Values{}
            << Values{};
        QTest::newRow("slopes and hills: S1 at each band's top, d 100 m, θ 50°")
            << 2 << 1 << true << "9"
            << "3" << Values{3, 6, 9} << Values{0.942785, 0.957509, 0.991084}
            << Values{146.76853, 149.79827, 158.79286}
            << Values{455.3597, 758.9328, 2085.1914, 3475.3191};
    }
    void storeyForces()
    {
        QFETCH(int, category);
        QFETCH(int, buildingClass);
        QFETCH(bool, slopes);
        QFETCH(QString, h);
        QFETCH(QString, storey);
        QFETCH(Values, zTop);
        QFETCH(Values, s2);
        QFETCH(Values, f0);
        QFETCH(Values, totals);
        WindAnalysis a;
        a.Kind = BuildingKind::MultiStorey;
        a.DimA = "30";
        a.DimB = "15";
        a.DimH = h.toStdString();
        a.DimPav = storey.toStdString();
        a.V0 = 40;
        a.S3 = 1;
        a.S1 = 1;
        a.Roughness = category;
        a.BuildingClass = buildingClass;
        a.Ca0 = 1.2;
        a.Ca90 = 1.0;
        // S1 then varies with height and is worked out for each band from these inputs, in place
        // of the constant 1 set above.
        if (slopes) {
            a.TopoCase = int(TopoCaseChoice::SlopesAndHills);
            a.S1ZText = "0";
            a.S1DText = "100";
            a.S1ThetaText = "50";
            a.S1Status = S1State::Computed;
        }
        const StoreyForces f = ::storeyForces(a);
        QCOMPARE(f.bands.size(), zTop.size());
        for (std::size_t i = 0; i < zTop.size(); ++i) {
            const StoreyBand& band = f.bands[i];
            const QString what = QStringLiteral("band %1").arg(i + 1);
            QVERIFY2(std::fabs(band.zTop - zTop[i]) < 1e-9,
                     qPrintable(what + QStringLiteral(" tops at %1").arg(band.zTop)));
            QVERIFY2(
                std::fabs(band.s2 - s2[i]) < 1e-6,
                qPrintable(what + QStringLiteral(" S2 %1, by hand %2").arg(band.s2).arg(s2[i])));
            if (slopes) {
                // At the top of the first band this gives 1 + (2.5 − 0.03) · 0.31 = 1.7657, and it
                // falls slowly with height.
                const double s1 = 1 + (2.5 - band.zTop / 100) * 0.31;
                QCOMPARE_LT(std::fabs(band.s1 - s1), 1e-9);
            }
            if (!f0.empty())
                QVERIFY2(
                    std::fabs(band.f0kN - f0[i]) < 1e-4,
                    qPrintable(what +
                               QStringLiteral(" F0 %1 kN, by hand %2").arg(band.f0kN).arg(f0[i])));
        }
        if (totals.empty())
            return;
        // The tolerances widen from S2 to the forces to the totals, since the hand values are
        // written with six, five and four decimals.
        QCOMPARE_LT(std::fabs(f.v0kN - totals[0]), 1e-3);
        QCOMPARE_LT(std::fabs(f.v90kN - totals[1]), 1e-3);
        QCOMPARE_LT(std::fabs(f.m0kNm - totals[2]), 1e-3);
        QCOMPARE_LT(std::fabs(f.m90kNm - totals[3]), 1e-3);
    }

    void noBandsForUnusableStoreys_data()
    {
        QTest::addColumn<QString>("storey");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-3";
        QTest::newRow("not a number") << "três";
        // The text is a valid positive number, so a check on the sign alone would accept it and
        // divide 9 m into 90 million bands.
        QTest::newRow("a tenth of a micrometre") << "0,0000001";
    }
    // Plan and height are usable in every row, so the storey height is what decides the empty
    // result. Bad input yields no bands and no exception.
    void noBandsForUnusableStoreys()
    {
        QFETCH(QString, storey);
        WindAnalysis a;
        a.Kind = BuildingKind::MultiStorey;
        a.DimA = "30";
        a.DimB = "15";
        a.DimH = "9";
        a.DimPav = storey.toStdString();
        QVERIFY(::storeyForces(a).bands.empty());
    }
};

// These tests need no event loop or application object, so none is created. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestLoads)
#include "tst_loads.moc"
