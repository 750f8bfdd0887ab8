/*
 * Checks the external pressure coefficients worked out for walls and for gable, mono-pitch and
 * arch roofs. A data row gives plan, height and slope or rise as typed texts; the test puts them
 * in a WindAnalysis, runs computeWallCoefficients or computeRoofCoefficients and compares the
 * resulting members with literal values. The vector built from the members, the expected vector
 * and the list of names are matched by position alone, so a change of order in one has to be made
 * in the others. Two further tests run one analysis several times to see which members a run
 * rewrites and which it leaves.
 */
#include "core/RoofCoefficients.h"
#include "core/WallCoefficients.h"
#include "core/WindAnalysis.h"

#include <QtTest>

#include <cmath>
#include <vector>

using Values = std::vector<double>;
// QTest keeps column values in QVariant, so addColumn and QFETCH need the vector known to Qt's
// meta-type system. The macro specialises a Qt template and therefore stands at global scope,
// before the first use of Values as a column type.
Q_DECLARE_METATYPE(Values)

namespace {
// Serves the mono-pitch and arch cases as well as the gable. The dimensions go in as text, so
// their reading is under test too: decimal commas, empty fields and a b of 0 come through here.
// DimTheta and DimH1 keep their defaults until a roof test sets them.
WindAnalysis shed(BuildingKind kind, const char* a, const char* b, const char* h)
{
    WindAnalysis analysis;
    analysis.Kind = kind;
    analysis.DimA = a;
    analysis.DimB = b;
    analysis.DimH = h;
    return analysis;
}

// The order is a contract with kWallNames and with the rows of walls_data: five members at 0°,
// then four at 90°. A swapped pair would still compile and would report a difference under the
// wrong name.
Values wallValues(const WallCpe& c)
{
    return {c.Wall0A1B1, c.Wall0A2B2, c.Wall0A3B3,  c.Wall0C,    c.Wall0D,
            c.Wall90A,   c.Wall90B,   c.Wall90C1D1, c.Wall90C2D2};
}

// Compares member by member with a tolerance and names the first member that differs.
void compareValues(const Values& actual, const Values& expected, const QStringList& names)
{
    // The sizes are compared first because the loop indexes expected with the length of actual.
    // When QCOMPARE or QVERIFY2 fails it returns from this helper alone; the calling test goes on
    // to its next line, so one row can report both a coefficient and the OutsideTable flag.
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The tolerance is absolute because some expected values are 0, where the relative
        // comparison QCOMPARE makes for doubles leaves no room for rounding. A NaN fails too,
        // since the comparison is then false.
        const bool same = std::fabs(actual[i] - expected[i]) < 1e-9;
        // QStringList::value returns an empty string for an index past the end, so a name list
        // that is too short spoils the message but does not crash the test.
        QVERIFY2(same, qPrintable(QStringLiteral("%1 is %2, the table gives %3")
                                      .arg(names.value(static_cast<int>(i)))
                                      .arg(actual[i])
                                      .arg(expected[i])));
    }
}

const QStringList kWallNames{"Wall0A1B1", "Wall0A2B2", "Wall0A3B3",  "Wall0C",    "Wall0D",
                             "Wall90A",   "Wall90B",   "Wall90C1D1", "Wall90C2D2"};
// Same order as the list built in gableRoof. In the rows of gableRoof_data the last two, Roof90I
// and Roof90J, equal Roof90EF and Roof90GH.
const QStringList kGableNames{"Roof90EF", "Roof90GH", "Roof0EG", "Roof0FH",
                              "Roof0IJ",  "Roof90I",  "Roof90J"};
// The last two are folds of the others: Roof90EF is the value of largest magnitude among the four
// at 90° and -90°, Roof0EG the larger in magnitude of Mono0H1L1 and Mono0H2L2. From -0.5, -0.5, 0
// and -0.6 the first fold takes -0.6.
const QStringList kMonoNames{"Mono90H",   "Mono90L", "MonoM90H", "MonoM90L", "Mono0H1L1",
                             "Mono0H2L2", "Mono0IJ", "Roof90EF", "Roof0EG"};
// Roof90EF is the T value of largest magnitude, which need not be T2: in the row for h/b 0.1 it is
// the -0.7 of T5.
const QStringList kArchNames{"T2",       "T3",       "T4",       "T5",       "T6",       "T7",
                             "Arch0[0]", "Arch0[1]", "Arch0[2]", "Arch0[3]", "Roof90EF", "Roof0EG"};
} // namespace

// External pressure coefficients of walls and roofs looked up in the standard's tables:
// band bounds, interpolations, the folds to the largest magnitude and the ratios beyond
// the tables.
class TestExternalCoefficients : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before walls() and then calls walls() once for each row. The columns have to
    // be declared before the first newRow, and a row streams its values in the same order and with
    // the same types. String literals suit the QString columns because QTest converts them.
    void walls_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("h");
        QTest::addColumn<Values>("expected");
        QTest::addColumn<bool>("outside");
        // Order: A1B1, A2B2, A3B3, C, D at 0°; A, B, C1D1, C2D2 at 90°.
        QTest::newRow("h/b 0.3, a/b 2: second row of the first band")
            << "40"
            << "20"
            << "6" << Values{-0.8, -0.4, -0.2, 0.7, -0.3, 0.7, -0.5, -0.9, -0.5} << false;
        // 35/20 = 1.75 is halfway from the row for 1.5 to the row for 2, so A2B2 is (-0.5 - 0.4)/2
        // = -0.45. A3B3 then starts from that result: it runs from A2B2 at a/b 1 to -0.2 at a/b 2,
        // which gives -0.45 + 0.75 · 0.25 = -0.2625 and not the mean of -0.35 and -0.2.
        QTest::newRow("h/b 1, a/b 1.75: halfway between the rows")
            << "35"
            << "20"
            << "20" << Values{-0.9, -0.45, -0.2625, 0.7, -0.4, 0.7, -0.55, -0.9, -0.5} << false;
        QTest::newRow("square plan, h/b 0.5 belongs to the first band")
            << "10"
            << "10"
            << "5" << Values{-0.8, -0.5, -0.5, 0.7, -0.4, 0.7, -0.4, -0.8, -0.4} << false;
        // A3B3 is interpolated even where the other members take a row as it stands: -0.5 + 0.5 ·
        // 0.3 = -0.35.
        QTest::newRow("a/b 1.5 takes the first row unchanged")
            << "15"
            << "10"
            << "8" << Values{-0.9, -0.5, -0.35, 0.7, -0.5, 0.7, -0.5, -0.9, -0.5} << false;
        QTest::newRow("h/b 1.5 belongs to the second band")
            << "10"
            << "10"
            << "15" << Values{-0.9, -0.5, -0.5, 0.7, -0.5, 0.7, -0.5, -0.9, -0.5} << false;
        // An upper limit belongs to the band it closes, so 15/10 = 1.5 is still in the second band
        // and 15.1/10 = 1.51 already in the third.
        QTest::newRow("h/b just above 1.5 is in the third band")
            << "10"
            << "10"
            << "15.1" << Values{-1.0, -0.6, -0.6, 0.8, -0.6, 0.8, -0.6, -1.0, -0.6} << false;
        QTest::newRow("h/b 5, a/b 4: third band, second row")
            << "40"
            << "10"
            << "50" << Values{-1.0, -0.5, -0.2, 0.8, -0.3, 0.8, -0.6, -1.0, -0.6} << false;
        QTest::newRow("h/b 6 is still inside the table")
            << "10"
            << "10"
            << "60" << Values{-1.0, -0.6, -0.6, 0.8, -0.6, 0.8, -0.6, -1.0, -0.6} << false;
        // The coefficients equal those of h/b 6, so the flag alone tells the two cases apart.
        QTest::newRow("h/b above 6 takes the last band, outside the table")
            << "10"
            << "10"
            << "70" << Values{-1.0, -0.6, -0.6, 0.8, -0.6, 0.8, -0.6, -1.0, -0.6} << true;
        QTest::newRow("a/b above 4 takes the second row, outside the table")
            << "50"
            << "10"
            << "3" << Values{-0.8, -0.4, -0.2, 0.7, -0.3, 0.7, -0.5, -0.9, -0.5} << true;
        QTest::newRow("a smaller than b counts as a/b up to 1")
            << "5"
            << "10"
            << "3" << Values{-0.8, -0.5, -0.5, 0.7, -0.4, 0.7, -0.4, -0.8, -0.4} << false;
        // 37.5/20 = 1.875 lies three quarters of the way from 1.5 to 2: A2B2 is -0.5 + 0.75 · 0.1
        // = -0.425 and A3B3 is -0.425 + 0.875 · 0.225 = -0.228125.
        QTest::newRow("decimal comma, a/b 1.875")
            << "37,5"
            << "20"
            << "20" << Values{-0.9, -0.425, -0.228125, 0.7, -0.35, 0.7, -0.575, -0.9, -0.5}
            << false;
        QTest::newRow("no dimensions: first band, first row")
            << ""
            << ""
            << "" << Values{-0.8, -0.5, -0.5, 0.7, -0.4, 0.7, -0.4, -0.8, -0.4} << false;
        // A positive length over a b of 0 counts as a ratio beyond the table, whereas the empty
        // texts of the row before stay in the first band and row with the flag clear.
        QTest::newRow("b of 0: last band and row, outside the table")
            << "10"
            << "0"
            << "5" << Values{-1.0, -0.5, -0.2, 0.8, -0.3, 0.8, -0.6, -1.0, -0.6} << true;
    }

    void walls()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, h);
        QFETCH(Values, expected);
        QFETCH(bool, outside);
        WindAnalysis analysis =
            shed(BuildingKind::Gable, qPrintable(a), qPrintable(b), qPrintable(h));
        computeWallCoefficients(analysis);
        compareValues(wallValues(analysis.WallCpe), expected, kWallNames);
        QCOMPARE(analysis.WallCpe.OutsideTable, outside);
    }

    // A building beyond the table after one inside it: every member is rewritten, none
    // keeps the earlier building's value.
    void wallsBeyondTheTableLeaveNothingStale()
    {
        // h/b 2 is in the third band, so A1B1 becomes -1.0. The second run has h/b 0.3 and a/b 10,
        // for which A1B1 is -0.8; if the path beyond the table skipped the member, the -1.0 would
        // show.
        WindAnalysis analysis = shed(BuildingKind::Gable, "20", "10", "20");
        computeWallCoefficients(analysis);
        QCOMPARE(analysis.WallCpe.Wall0A1B1, -1.0);
        analysis.DimA = "100";
        analysis.DimH = "3";
        computeWallCoefficients(analysis);
        compareValues(wallValues(analysis.WallCpe),
                      {-0.8, -0.4, -0.2, 0.7, -0.3, 0.7, -0.5, -0.9, -0.5}, kWallNames);
        QVERIFY(analysis.WallCpe.OutsideTable);
        // a/b 4 is the last ratio still inside the table. This step catches a flag that is set
        // beyond the table and then not cleared.
        analysis.DimA = "40";
        computeWallCoefficients(analysis);
        QVERIFY2(!analysis.WallCpe.OutsideTable, "the note stays after coming back inside");
    }

    // Roof0IJ depends on the plan as well as on θ: it runs from Roof0FH at a/b 1 to -0.2 at a/b 2
    // and stays there for longer plans. With FH at -0.6 and a/b 1.5 it is (-0.6 - 0.2)/2 = -0.4.
    void gableRoof_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("theta");
        QTest::addColumn<Values>("expected");
        QTest::addColumn<bool>("outside");
        // Order: EF, GH at 90°; EG, FH, IJ at 0°; I, J at 90°.
        QTest::newRow("h/b 0.3, θ 12.5, a/b 1.5: halfway rows")
            << "30"
            << "20"
            << "6"
            << "12.5" << Values{-1.1, -0.4, -0.8, -0.6, -0.4, -1.1, -0.4} << false;
        QTest::newRow("θ 75 gives the 60° values; square plan: IJ is FH")
            << "20"
            << "20"
            << "6"
            << "75" << Values{0.7, -0.6, -0.7, -0.6, -0.6, 0.7, -0.6} << false;
        QTest::newRow("h/b 2, θ 45: third block between 40° and 50°")
            << "30"
            << "10"
            << "20"
            << "45" << Values{0, -0.5, -0.8, -0.7, -0.2, 0, -0.5} << false;
        QTest::newRow("θ on a row's angle, a/b 2")
            << "40"
            << "20"
            << "6"
            << "10" << Values{-1.2, -0.4, -0.8, -0.6, -0.2, -1.2, -0.4} << false;
        // EF is -0.8 at 0° and changes by -0.02 a degree in the first segment, so at -5° it is
        // -0.8 + 0.1 = -0.7.
        QTest::newRow("θ below 0 extends the first segment")
            << "20"
            << "20"
            << "6"
            << "-5" << Values{-0.7, -0.4, -0.8, -0.4, -0.4, -0.7, -0.4} << false;
        // The text is beyond the range of a double, and without a bound the extended line would
        // run off to infinity. Held at -90° it gives -0.8 + 90 · 0.02 = 1.0.
        QTest::newRow("θ far below 0 is held at -90°")
            << "20"
            << "20"
            << "6"
            << "-1e400" << Values{1.0, -0.4, -0.8, -0.4, -0.4, 1.0, -0.4} << false;
        QTest::newRow("h/b 0.5 belongs to the first block")
            << "20"
            << "20"
            << "10"
            << "0" << Values{-0.8, -0.4, -0.8, -0.4, -0.4, -0.8, -0.4} << false;
        QTest::newRow("h/b just above 0.5: second block")
            << "20"
            << "20"
            << "10.2"
            << "0" << Values{-0.8, -0.6, -1.0, -0.6, -0.6, -0.8, -0.6} << false;
        QTest::newRow("h/b 1, θ 90: second block's 60° row")
            << "20"
            << "20"
            << "20"
            << "90" << Values{0.6, -0.5, -0.8, -0.8, -0.8, 0.6, -0.5} << false;
        QTest::newRow("h/b 5 is in the third block")
            << "10"
            << "10"
            << "50"
            << "0" << Values{-0.8, -0.6, -0.9, -0.7, -0.7, -0.8, -0.6} << false;
        // h/b 6 is outside here although the wall table still includes it, so OutsideTable of the
        // walls and of the roof can differ for one building.
        QTest::newRow("h/b above 5 takes the third block, outside the table")
            << "10"
            << "10"
            << "60"
            << "0" << Values{-0.8, -0.6, -0.9, -0.7, -0.7, -0.8, -0.6} << true;
        QTest::newRow("third block, θ 35 between 30° and 40°")
            << "25"
            << "10"
            << "20"
            << "35" << Values{-0.6, -0.5, -0.8, -0.7, -0.2, -0.6, -0.5} << false;
    }

    void gableRoof()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, h);
        QFETCH(QString, theta);
        QFETCH(Values, expected);
        QFETCH(bool, outside);
        WindAnalysis analysis =
            shed(BuildingKind::Gable, qPrintable(a), qPrintable(b), qPrintable(h));
        analysis.DimTheta = theta.toStdString();
        computeRoofCoefficients(analysis);
        const RoofCpe& c = analysis.RoofCpe;
        compareValues(
            {c.Roof90EF, c.Roof90GH, c.Roof0EG, c.Roof0FH, c.Roof0IJ, c.Roof90I, c.Roof90J},
            expected, kGableNames);
        QCOMPARE(c.OutsideTable, outside);
    }

    // θ is held between 5° and 30° and interpolated inside that range: at 27.5° Mono90H is the
    // mean of -0.7 and -0.5. Mono0IJ runs from Mono0H2L2 at a/b 1 to -0.2 at a/b 2, so a/b 1.9
    // gives -0.5 + 0.9 · 0.3 = -0.23.
    void monoPitchRoof_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("theta");
        QTest::addColumn<Values>("expected");
        // Order: H, L at 90°; H, L at -90°; first, second H/L and IJ at 0°; EF; EG.
        QTest::newRow("θ 2 is taken as 5°; a/b 2")
            << "20"
            << "10"
            << "2" << Values{-1.0, -0.5, -0.5, -1.0, -1.0, -0.5, -0.2, -1.0, -1.0};
        QTest::newRow("θ 45 is taken as 30°; square plan")
            << "10"
            << "10"
            << "45" << Values{-0.5, -0.5, 0, -0.6, -0.8, -0.5, -0.5, -0.6, -0.8};
        QTest::newRow("θ 12.5: halfway rows; a/b 1.5")
            << "15"
            << "10"
            << "12.5" << Values{-0.95, -0.5, -0.35, -1.0, -1.0, -0.5, -0.35, -1.0, -1.0};
        QTest::newRow("θ on 25°; a/b 3")
            << "30"
            << "10"
            << "25" << Values{-0.7, -0.5, -0.1, -0.9, -0.8, -0.5, -0.2, -0.9, -0.8};
        QTest::newRow("θ 27.5 between 25° and 30°")
            << "10"
            << "10"
            << "27.5" << Values{-0.6, -0.5, -0.05, -0.75, -0.8, -0.5, -0.5, -0.75, -0.8};
        QTest::newRow("a/b just below 2 still interpolates IJ")
            << "19"
            << "10"
            << "30" << Values{-0.5, -0.5, 0, -0.6, -0.8, -0.5, -0.23, -0.6, -0.8};
        QTest::newRow("h/b does not matter, nor an empty θ (taken as 5°)")
            << "20"
            << "10"
            << "" << Values{-1.0, -0.5, -0.5, -1.0, -1.0, -0.5, -0.2, -1.0, -1.0};
    }

    void monoPitchRoof()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, theta);
        QFETCH(Values, expected);
        // A height of 500 over a b of 10 is h/b 50, far beyond the wall and gable tables.
        // OutsideTable staying false shows that the mono-pitch lookup takes no account of h.
        WindAnalysis analysis = shed(BuildingKind::MonoPitch, qPrintable(a), qPrintable(b), "500");
        analysis.DimTheta = theta.toStdString();
        computeRoofCoefficients(analysis);
        const RoofCpe& c = analysis.RoofCpe;
        compareValues({c.Mono90H, c.Mono90L, c.MonoM90H, c.MonoM90L, c.Mono0H1L1, c.Mono0H2L2,
                       c.Mono0IJ, c.Roof90EF, c.Roof0EG},
                      expected, kMonoNames);
        QVERIFY(!c.OutsideTable);
    }

    // The rise h1/b picks the block and h/b the row. With a b of 20, an h1 of 2 gives 0.1, a low
    // arch, and an h1 of 4 gives 0.2, a high one. An h of 7.5 gives h/b 0.375, halfway between the
    // keys 0.25 and 0.5, so T2 is the mean of -1.2 and -1.5, -1.35.
    void archRoof_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("h1");
        QTest::addColumn<Values>("expected");
        QTest::addColumn<bool>("outside");
        // Order: T2..T7 at 90°; the four 0° values; EF; EG.
        QTest::newRow("rise 0.1, h/b 0.375, a/b 2: block of the low arches")
            << "40"
            << "20"
            << "7.5"
            << "2"
            << Values{-1.35, -0.75, -0.55, -0.45, -0.4, -0.3, -0.85, -0.5, -0.3, -0.2, -1.35, -0.85}
            << false;
        QTest::newRow("rise 0.2, h/b 0.375: block of the high arches")
            << "40"
            << "20"
            << "7.5"
            << "4"
            << Values{-1.05, -0.65, -0.85, -0.8, -0.35, -0.2, -0.8, -0.5, -0.3, -0.2, -1.05, -0.8}
            << false;
        QTest::newRow("rise exactly 0.15 counts as low")
            << "40"
            << "20"
            << "7.5"
            << "3"
            << Values{-1.35, -0.75, -0.55, -0.45, -0.4, -0.3, -0.85, -0.5, -0.3, -0.2, -1.35, -0.85}
            << false;
        // The first two 0° values are -0.8 and -0.4 here, against -0.85 and -0.5 at a/b 2 with the
        // same h/b. The 90° values are the same in both rows.
        QTest::newRow("a/b 5: fixed 0° values")
            << "100"
            << "20"
            << "7.5"
            << "2"
            << Values{-1.35, -0.75, -0.55, -0.45, -0.4, -0.3, -0.8, -0.4, -0.3, -0.2, -1.35, -0.8}
            << false;
        QTest::newRow("h/b on a key takes that row")
            << "40"
            << "20"
            << "10"
            << "2" << Values{-1.5, -1.0, -0.7, -0.5, -0.4, -0.3, -0.9, -0.6, -0.3, -0.2, -1.5, -0.9}
            << false;
        QTest::newRow("h/b 0.1, high arch: 0° values held at h/b 0.25")
            << "40"
            << "20"
            << "2"
            << "4"
            << Values{-0.34, -0.46, -0.68, -0.7, -0.52, -0.2, -0.8, -0.4, -0.3, -0.2, -0.7, -0.8}
            << false;
        QTest::newRow("h/b 5, high arch")
            << "40"
            << "10"
            << "50"
            << "2" << Values{-1.8, -1.0, -1.1, -1.2, -0.8, -0.7, -0.8, -0.6, -0.3, -0.2, -1.8, -0.8}
            << false;
        QTest::newRow("h/b just below 1000 is inside")
            << "40"
            << "20"
            << "19980"
            << "2" << Values{-1.8, -1.0, -0.8, -0.6, -0.4, -0.3, -0.9, -0.6, -0.3, -0.2, -1.8, -0.9}
            << false;
        // 20000/20 = 1000 is already outside, so this limit is excluded, while the wall limit of 6
        // and the gable limit of 5 are included.
        QTest::newRow("h/b 1000 takes the last row, outside the table")
            << "40"
            << "20"
            << "20000"
            << "2" << Values{-1.8, -1.0, -0.8, -0.6, -0.4, -0.3, -0.9, -0.6, -0.3, -0.2, -1.8, -0.9}
            << true;
        QTest::newRow("b of 0: last row of the low block, outside the table")
            << "40"
            << "0"
            << "5"
            << "0" << Values{-1.8, -1.0, -0.8, -0.6, -0.4, -0.3, -0.8, -0.4, -0.3, -0.2, -1.8, -0.8}
            << true;
    }

    void archRoof()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, h);
        QFETCH(QString, h1);
        QFETCH(Values, expected);
        QFETCH(bool, outside);
        WindAnalysis analysis =
            shed(BuildingKind::Arch, qPrintable(a), qPrintable(b), qPrintable(h));
        analysis.DimH1 = h1.toStdString();
        analysis.DimTheta = "89"; // the arch is described by its rise alone
        computeRoofCoefficients(analysis);
        const RoofCpe& c = analysis.RoofCpe;
        Values actual(c.Arch90.begin(), c.Arch90.end());
        actual.insert(actual.end(), c.Arch0.begin(), c.Arch0.end());
        actual.push_back(c.Roof90EF);
        actual.push_back(c.Roof0EG);
        compareValues(actual, expected, kArchNames);
        QCOMPARE(c.OutsideTable, outside);
    }

    // Each roof writes its own members; the gable's zones F to J keep the last gable's.
    void eachRoofWritesOnlyItsOwnMembers()
    {
        WindAnalysis analysis = shed(BuildingKind::Gable, "30", "20", "6");
        analysis.DimTheta = "12.5";
        analysis.DimH1 = "2";
        computeRoofCoefficients(analysis);
        // This has to be a copy. The later runs write to the same RoofCpe, and through a reference
        // the checks below would compare its members with themselves.
        const RoofCpe gable = analysis.RoofCpe;

        analysis.Kind = BuildingKind::MonoPitch;
        computeRoofCoefficients(analysis);
        analysis.Kind = BuildingKind::Arch;
        computeRoofCoefficients(analysis);
        const RoofCpe& c = analysis.RoofCpe;
        QCOMPARE(c.Roof0FH, gable.Roof0FH);
        QCOMPARE(c.Roof0IJ, gable.Roof0IJ);
        QCOMPARE(c.Roof90GH, gable.Roof90GH);
        QCOMPARE(c.Roof90I, gable.Roof90I);
        QCOMPARE(c.Roof90J, gable.Roof90J);
        // The mono-pitch values stay from its own run.
        QCOMPARE(c.Mono90H, -0.95);
        // EF and EG are the arch's.
        QCOMPARE(c.Roof90EF, c.Arch90[0]);

        const RoofCpe before = analysis.RoofCpe;
        // A multi-storey building has no roof lookup here, and the run leaves the arch's values
        // standing instead of clearing them. Code that reads RoofCpe has to go by Kind first.
        analysis.Kind = BuildingKind::MultiStorey;
        computeRoofCoefficients(analysis);
        QCOMPARE(analysis.RoofCpe.Roof0EG, before.Roof0EG);
        QCOMPARE(analysis.RoofCpe.Arch90, before.Arch90);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output is included after it; without
// that the test would not link.
QTEST_MAIN(TestExternalCoefficients)
#include "tst_externalcoefficients.moc"
