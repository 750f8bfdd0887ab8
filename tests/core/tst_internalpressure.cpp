/*
 * Checks the internal pressure coefficients, from the bare ratio curves up to the pair in force on
 * a WindAnalysis. Tests on a whole analysis start either from shed(), whose wall and roof
 * coefficients are computed from its dimensions, or from a blank analysis with a few coefficients
 * written by hand. They then set opening areas, pick an option and run computeCpiOptions or
 * computeCpiFromOpenings, and read back Cpi0, Cpi90, the case lists, the texts and CpiPairKnown.
 * The display decimal separator is state outside the analysis: tests that expect comma text set
 * it, and cleanup puts the point back.
 */
#include "core/AnalysisInputs.h"
#include "core/InternalPressure.h"
#include "core/NumberFormat.h"
#include "core/RoofCoefficients.h"
#include "core/WallCoefficients.h"
#include "core/WindAnalysis.h"
#include "support/TestHelpers.h"

#include <QtTest>

#include <vector>

// Makes CpiChoice known to Qt's type system, so that it can be a column in dominantOpenings_data
// and be fetched again by QFETCH. The macro has to stay outside any namespace.
Q_DECLARE_METATYPE(CpiChoice)

namespace {
// Opening areas by zone name, the others 0.
void setAreas(WindAnalysis& a, const std::vector<std::pair<int, const char*>>& cells)
{
    // Clearing first makes a second call replace the earlier areas instead of adding to them.
    // noOpeningsLeavesNotComputed relies on this when it passes an empty list to take the openings
    // away again.
    for (int zone = 0; zone < kOpeningZoneCount; ++zone)
        setOpeningArea(a, zone, "0");
    for (const auto& [zone, text] : cells)
        setOpeningArea(a, zone, text);
}

// Each roof member its own value, so a zone shows which member it reads.
void setRoofMembers(WindAnalysis& a)
{
    // The reference goes to the member itself, so the values below land in the analysis without
    // computeRoofCoefficients having to run.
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

// A gable shed 40 × 20 m with walls 6 m high (h/b 0.3, a/b 2) and a roof at θ, with the
// external coefficients of the standard's tables as the wall and roof pages work them out.
// At 0°: A1 B1 -0.8, A2 B2 -0.4, A3 B3 -0.2, C +0.7, D -0.3, roof E G -0.8 (θ 10°);
// at 90°: A +0.7, B -0.5, C1 D1 -0.9, C2 D2 -0.5, roof E F -1.2 (θ 10°) or +0.3 (θ 45°).
WindAnalysis shed(const char* theta = "10")
{
    WindAnalysis a;
    setFieldText(a, Field::DimA, "40");
    setFieldText(a, Field::DimB, "20");
    setFieldText(a, Field::DimH, "6");
    setFieldText(a, Field::DimTeta, theta);
    // Both computations take the dimensions as input, so the four fields have to be set before
    // them. The internal pressure options are not computed here; a test that needs them calls
    // computeCpiOptions itself.
    computeWallCoefficients(a);
    computeRoofCoefficients(a);
    return a;
}

// Opening areas written as "C1=7;D1=4", the other zones 0.
void setAreasByName(WindAnalysis& a, const QString& cells)
{
    // The position of a name is its zone index, so this order must agree with the k constants
    // below and with the zone order of setOpeningArea: C1 is seventh and gives 6, as kC1 does.
    static const QStringList names = {"A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2",
                                      "D1", "D2", "E",  "F",  "G",  "H",  "I",  "J"};
    for (int zone = 0; zone < kOpeningZoneCount; ++zone)
        setOpeningArea(a, zone, "0");
    // Skipping empty parts lets a row pass an empty string for a shed with no openings at all.
    for (const QString& cell : cells.split(';', Qt::SkipEmptyParts)) {
        const QStringList nameAndArea = cell.split('=');
        // value(0) and value(1) give an empty string where a part is missing, so a malformed cell
        // does not index out of range. An unknown name gives -1, which the next check catches
        // before it can be used as a zone.
        const int zone = int(names.indexOf(nameAndArea.value(0)));
        // On failure the macro returns from the enclosing function, which is why the helper
        // returns void. The message is the cell that could not be matched.
        QVERIFY2(zone >= 0, qPrintable(cell));
        // The area is passed on as text, so rows can write it with a decimal comma, such as "2,5".
        setOpeningArea(a, zone, nameAndArea.value(1).toStdString());
    }
}

// Indexes into the array of opening zones, with the walls first and the roof from 10 on. The gaps
// are zones with no constant here: 4 and 5 are B2 and B3, 9 is D2.
constexpr int kA1 = 0, kA2 = 1, kA3 = 2, kB1 = 3, kC1 = 6, kC2 = 7, kD1 = 8, kE = 10, kF = 11,
              kG = 12, kH = 13, kI = 14, kJ = 15;
} // namespace

// The internal pressure coefficient: dominant openings, the flow balance, the options.
class TestInternalPressure : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, even a failed one. Without it
    // a comma set by one test would carry over, and calculatePutsNewPairInForce, which expects
    // "0.20", would depend on the order of the tests.
    void cleanup() { setDisplayDecimalSeparator('.'); }
    // Qt Test pairs a slot with its table by name: the function with the _data suffix fills the
    // rows, then the slot of the same name runs once for each row. Renaming one without the other
    // breaks the pair.
    void windwardRatio_data();
    void windwardRatio();
    void highSuctionRatio_data();
    void highSuctionRatio();
    void dominantOpenings_data();
    void dominantOpenings();
    void dominantCaptionsSayWhatTheyUsed();
    void casesByOption_data();
    void casesByOption();
    void casesText_data();
    void casesText();
    void permeableFacesChoice();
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
    // The rows fit straight lines between 0.1 at ratio 1, 0.3 at 1.5, 0.5 at 2, 0.6 at 3 and 0.8
    // at 6, flat outside that range. A ratio below 1 therefore still gives 0.1.
    QTest::newRow("0.75") << 0.75 << 0.1;
    QTest::newRow("1") << 1.0 << 0.1;
    QTest::newRow("1.25") << 1.25 << 0.2;
    QTest::newRow("1.5") << 1.5 << 0.3;
    QTest::newRow("2") << 2.0 << 0.5;
    QTest::newRow("2.5") << 2.5 << 0.55;
    // Two thirds of the way from 3 to 6: 0.6 + 0.2 × (5 - 3) / (6 - 3) = 0.733. The fraction is
    // left unrounded because the comparison allows 1e-12.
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

void TestInternalPressure::highSuctionRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("cpi");
    // The curve is flat below 0.25 and from 3 up, so 0.1 gives the same -0.4 as 0.25. In between
    // the suction grows with the ratio.
    QTest::newRow("below the table") << 0.1 << -0.4;
    QTest::newRow("0.25") << 0.25 << -0.4;
    QTest::newRow("0.375") << 0.375 << -0.45;
    QTest::newRow("0.5") << 0.5 << -0.5;
    QTest::newRow("0.75") << 0.75 << -0.6;
    QTest::newRow("1") << 1.0 << -0.7;
    QTest::newRow("1.25") << 1.25 << -0.75;
    QTest::newRow("1.5") << 1.5 << -0.8;
    // Between -0.8 at 1.5 and -0.9 at 3 the ratio 2 lies a third of the way: (2 - 1.5) / (3 - 1.5)
    // = 1/3, hence -0.833.
    QTest::newRow("2") << 2.0 << -0.8 - 0.1 / 3;
    QTest::newRow("exactly 3") << 3.0 << -0.9;
    QTest::newRow("10") << 10.0 << -0.9;
}

void TestInternalPressure::highSuctionRatio()
{
    QFETCH(double, ratio);
    QFETCH(double, cpi);
    QZB_COMPARE_NEAR(highSuctionDominantCpi(ratio), cpi, 1e-12);
}

void TestInternalPressure::dominantOpenings_data()
{
    // Each row must stream its values in this column order and with these exact types, since Qt
    // Test checks the type of each value at run time. A coefficient has to be written as a double,
    // for example 0.4.
    QTest::addColumn<CpiChoice>("option");
    QTest::addColumn<int>("wind");
    QTest::addColumn<QString>("theta");
    QTest::addColumn<QString>("areas");
    QTest::addColumn<double>("cpi");
    QTest::addColumn<QString>("basis");

    const CpiChoice windward = CpiChoice::DominantWindward;
    const CpiChoice leeward = CpiChoice::DominantLeeward;
    const CpiChoice parallel = CpiChoice::DominantParallel;
    const CpiChoice strip = CpiChoice::DominantHighSuction;

    // Windward: the windward openings over those of every zone under suction, roof included.
    QTest::newRow("windward: ratio 1.75")
        << windward << 0 << QS("10") << QS("C1=7;D1=4") << 0.4
        << QS("razão 1,75 (barlavento 7 m², faces em sucção 4 m²)");
    // The lower sum is A1 10 + B1 10 + D1 10 + E 30 = 60 m². Without the roof it would be 30 m², a
    // ratio of 2 and a Cpi of 0.5 instead of 0.1.
    QTest::newRow("windward: the roof's openings count")
        << windward << 0 << QS("10") << QS("C1=30;C2=30;A1=10;B1=10;D1=10;E=30") << 0.1
        << QS("razão 1,00 (barlavento 60 m², faces em sucção 60 m²)");
    QTest::newRow("windward: 6 over 8")
        << windward << 0 << QS("10") << QS("A1=1;A2=1;A3=1;B1=1;B2=1;B3=1;C1=3;C2=3;D1=1;D2=1")
        << 0.1 << QS("razão 0,75 (barlavento 6 m², faces em sucção 8 m²)");
    // The same openings as the row above, with the wind turned: A is now windward with 3 m², and C
    // joins the suction side, 3 + 6 + 2 = 11 m². The ratio 0.27 still gives the lowest value, 0.1.
    QTest::newRow("windward 90°: 3 over 11")
        << windward << 90 << QS("10") << QS("A1=1;A2=1;A3=1;B1=1;B2=1;B3=1;C1=3;C2=3;D1=1;D2=1")
        << 0.1 << QS("razão 0,27 (barlavento 3 m², faces em sucção 11 m²)");
    QTest::newRow("windward: ratio 5")
        << windward << 0 << QS("10") << QS("C1=10;A1=2") << 0.6 + 0.2 * 2 / 3
        << QS("razão 5,00 (barlavento 10 m², faces em sucção 2 m²)");
    QTest::newRow("windward: a lone opening is a ratio above 6")
        << windward << 0 << QS("10") << QS("C1=10") << 0.8
        << QS("razão acima de 6 (barlavento 10 m², nenhuma abertura nas faces em sucção)");
    // The coefficient alone would not show the difference, as 10 / 0.001 is also far above 6. The
    // text does: it must say that there is no opening under suction. The comma in the area is
    // accepted on input.
    QTest::newRow("windward: 0.001 elsewhere is nothing")
        << windward << 0 << QS("10") << QS("C1=10;D1=0,001") << 0.8
        << QS("razão acima de 6 (barlavento 10 m², nenhuma abertura nas faces em sucção)");
    // With nothing open to windward there is no ratio to form, yet the option still yields a
    // value, the lowest of the curve, and the text gives the reason.
    QTest::newRow("windward: no windward opening") << windward << 0 << QS("10") << QS("A1=5") << 0.1
                                                   << QS("sem abertura na face de barlavento");
    // Were A2 added as it stands, the suction side would be 4 - 3 = 1 m², the ratio 7 and the Cpi
    // 0.8. Ignoring it leaves 7 / 4 = 1.75, which is 0.3 + 0.2 × 0.5 = 0.4.
    QTest::newRow("windward: a negative area is no opening")
        << windward << 0 << QS("10") << QS("C1=7;D1=4;A2=-3") << 0.4
        << QS("razão 1,75 (barlavento 7 m², faces em sucção 4 m²)");
    QTest::newRow("windward 90°: roof under suction counts")
        << windward << 90 << QS("10") << QS("A1=10;E=10;B1=5") << 0.1
        << QS("razão 0,67 (barlavento 10 m², faces em sucção 15 m²)");
    // The same areas as the row above. Only the roof angle differs: at 45° zone E has +0.3, so its
    // 10 m² leave the lower sum and the ratio rises from 10 / 15 to 10 / 5.
    QTest::newRow("windward 90°: roof under pressure does not")
        << windward << 90 << QS("45") << QS("A1=10;E=10;B1=5") << 0.5
        << QS("razão 2,00 (barlavento 10 m², faces em sucção 5 m²)");

    QTest::newRow("leeward 0°: Ce of D")
        << leeward << 0 << QS("10") << QS("") << -0.3 << QS("Ce da face D, a sotavento");
    // No areas are given in either leeward row: this option takes the external coefficient of the
    // leeward face whatever is open.
    QTest::newRow("leeward 90°: Ce of B")
        << leeward << 90 << QS("10") << QS("") << -0.5 << QS("Ce da face B, a sotavento");

    // Parallel face outside the strip: Ce of the zone with the largest opening.
    QTest::newRow("parallel 0°: A2 largest") << parallel << 0 << QS("10") << QS("A1=3;A2=5") << -0.4
                                             << QS("Ce da zona A2, a de maior abertura (5 m²)");
    // A3 comes before B1 in zone order, so it wins the tie. The choice shows in the result, since
    // A3 gives -0.2 and B1 would give -0.8.
    QTest::newRow("parallel 0°: a tie takes the first")
        << parallel << 0 << QS("10") << QS("A3=2,5;B1=2,5") << -0.2
        << QS("Ce da zona A3, a de maior abertura (2,5 m²)");
    // C1 is the windward face at 0°, so its 9 m² do not make it a candidate. With no candidate
    // open, the first zone of the parallel faces is used.
    QTest::newRow("parallel 0°: no opening, the first zone")
        << parallel << 0 << QS("10") << QS("C1=9") << -0.8
        << QS("Ce da zona A1 (nenhuma abertura em A1 a A3, B1 a B3)");
    QTest::newRow("parallel 90°: C2 largest")
        << parallel << 90 << QS("10") << QS("C2=4;D1=3") << -0.5
        << QS("Ce da zona C2, a de maior abertura (4 m²)");
    QTest::newRow("parallel 90°: no opening, the first zone")
        << parallel << 90 << QS("10") << QS("") << -0.9
        << QS("Ce da zona C1 (nenhuma abertura em C1, C2, D1, D2)");

    // High-suction strip: its openings over the other openings under suction.
    QTest::newRow("strip: 30 m² in A1, 15 m² elsewhere")
        << strip << 0 << QS("10") << QS("A1=30;D1=15") << -0.8 - 0.1 / 3
        << QS("razão 2,00 (faixa de alta sucção A1 e B1 30 m², outras faces em sucção 15 m²)");
    QTest::newRow("strip: ratio 0.5")
        << strip << 0 << QS("10") << QS("A1=5;D1=10") << -0.5
        << QS("razão 0,50 (faixa de alta sucção A1 e B1 5 m², outras faces em sucção 10 m²)");
    QTest::newRow("strip: below 0.25")
        << strip << 0 << QS("10") << QS("A1=1;D1=10") << -0.4
        << QS("razão 0,10 (faixa de alta sucção A1 e B1 1 m², outras faces em sucção 10 m²)");
    // C is under pressure at 0° and stays out of the lower sum. Counting its 100 m² would give 10
    // / 110, below 0.25, and so -0.4 instead of -0.7.
    QTest::newRow("strip: the windward face left out")
        << strip << 0 << QS("10") << QS("A1=10;C1=100;D1=10") << -0.7
        << QS("razão 1,00 (faixa de alta sucção A1 e B1 10 m², outras faces em sucção 10 m²)");
    // The upper sum is 20 + 10 from the strips A1 and B1. A2 is on the same face as A1 but outside
    // the strip, so it counts below with the roof: 5 + 5 = 10 m².
    QTest::newRow("strip: both strips and the roof")
        << strip << 0 << QS("10") << QS("A1=20;B1=10;A2=5;E=5") << -0.9
        << QS("razão 3,00 (faixa de alta sucção A1 e B1 30 m², outras faces em sucção 10 m²)");
    QTest::newRow("strip: nothing else open")
        << strip << 0 << QS("10") << QS("A1=5") << -0.9
        << QS("razão acima de 3 (faixa de alta sucção A1 e B1 5 m², nenhuma outra abertura "
              "nas faces em sucção)");
    QTest::newRow("strip: no opening in it") << strip << 0 << QS("10") << QS("A2=10") << -0.4
                                             << QS("sem abertura na faixa de alta sucção A1 e B1");
    QTest::newRow("strip 90°: ratio 3")
        << strip << 90 << QS("10") << QS("C1=6;D1=6;B1=4") << -0.9
        << QS("razão 3,00 (faixa de alta sucção C1 e D1 12 m², outras faces em sucção 4 m²)");
    // At 90° A is the windward face, so its 50 m² drop out and the ratio is 6 / 4 = 1.5.
    QTest::newRow("strip 90°: ratio 1.5")
        << strip << 90 << QS("10") << QS("C1=6;B1=4;A1=50") << -0.8
        << QS("razão 1,50 (faixa de alta sucção C1 e D1 6 m², outras faces em sucção 4 m²)");
}

void TestInternalPressure::dominantOpenings()
{
    QFETCH(CpiChoice, option);
    QFETCH(int, wind);
    QFETCH(QString, theta);
    QFETCH(QString, areas);
    QFETCH(double, cpi);
    QFETCH(QString, basis);
    // The expected texts are in Portuguese format with a comma, so the separator has to be set
    // before dominantOpeningCpi builds its text.
    setDisplayDecimalSeparator(',');
    // The temporary byte array lives until the end of the full statement, so the pointer stays
    // valid for the whole call to shed.
    WindAnalysis a = shed(theta.toLatin1().constData());
    setAreasByName(a, areas);
    // The function takes the coefficients and areas straight from the analysis, so
    // computeCpiOptions need not run first.
    const DominantOpening found = dominantOpeningCpi(a, option, wind);
    QZB_COMPARE_NEAR(found.cpi, cpi, 1e-12);
    QCOMPARE(QString::fromStdString(found.basis), basis);
}

void TestInternalPressure::dominantCaptionsSayWhatTheyUsed()
{
    setDisplayDecimalSeparator(',');
    WindAnalysis a = shed();
    setAreasByName(a, "C1=7;D1=4");
    computeCpiOptions(a);
    // Captions are numbered from 0 and options from their enum value, so caption 0 belongs to
    // option 2 and caption 1 to option 3. At 90° the open C1 is no longer windward, hence the
    // second line with 0,10.
    QCOMPARE(QString::fromStdString(a.CpiCaptions[0]),
             QS("Abertura dominante na face de barlavento:\r\n"
                "- vento a 0°: Cpi = 0,40 — razão 1,75 (barlavento 7 m², faces em sucção 4 m²)\r\n"
                "- vento a 90°: Cpi = 0,10 — sem abertura na face de barlavento"));
    QCOMPARE(QString::fromStdString(a.CpiCaptions[1]),
             QS("Abertura dominante na face de sotavento:\r\n"
                "- vento a 0°: Cpi = -0,30 — Ce da face D, a sotavento\r\n"
                "- vento a 90°: Cpi = -0,50 — Ce da face B, a sotavento"));
    // Each option's pair is the one its caption shows.
    for (int t = 0; t < 4; ++t) {
        // The four dominant options hold the consecutive values 2 to 5. The cast and the index
        // into CpiOptions both depend on that numbering.
        const auto option = static_cast<CpiChoice>(2 + t);
        QCOMPARE(a.CpiOptions[std::size_t(2 + t)][0], dominantOpeningCpi(a, option, 0).cpi);
        QCOMPARE(a.CpiOptions[std::size_t(2 + t)][1], dominantOpeningCpi(a, option, 90).cpi);
    }
    // Options 1 and 6 are not tied to the openings; the same call fills in their pairs too.
    QCOMPARE(a.CpiOptions[1][0], -0.3);
    QCOMPARE(a.CpiOptions[6][0], -0.2);
}

void TestInternalPressure::casesByOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("faces");
    QTest::addColumn<double>("cpi0");
    QTest::addColumn<double>("cpi90");
    QTest::addColumn<QList<double>>("cases0");
    QTest::addColumn<QList<double>>("cases90");
    // The faces column is an int because clickOption takes the button's index, so the enum is
    // converted here.
    const int gableEnds = static_cast<int>(PermeableFaces::GableEnds);
    const int longSides = static_cast<int>(PermeableFaces::LongSides);
    // C and D permeable: the wind at 0° meets a permeable face; A and B: the wind at 90° does.
    QTest::newRow("opposite faces C and D")
        << 0 << gableEnds << 0.2 << -0.3 << QList<double>{0.2} << QList<double>{-0.3};
    QTest::newRow("opposite faces A and B")
        << 0 << longSides << -0.3 << 0.2 << QList<double>{-0.3} << QList<double>{0.2};
    // "The more harmful of the two": both are cases of each direction.
    QTest::newRow("four faces") << 1 << gableEnds << -0.3 << 0.0 << QList<double>{-0.3, 0}
                                << QList<double>{-0.3, 0};
    // For the options with two cases, Cpi0 and Cpi90 hold the first and the second case rather
    // than one value for each wind direction. Code that needs the values for a direction has to
    // read the case list: here both lists are -0.2 and 0.
    QTest::newRow("sealed") << 6 << gableEnds << -0.2 << 0.0 << QList<double>{-0.2, 0}
                            << QList<double>{-0.2, 0};
    QTest::newRow("leeward opening")
        << 3 << longSides << -0.3 << -0.5 << QList<double>{-0.3} << QList<double>{-0.5};
}

void TestInternalPressure::casesByOption()
{
    QFETCH(int, option);
    QFETCH(int, faces);
    QFETCH(double, cpi0);
    QFETCH(double, cpi90);
    QFETCH(QList<double>, cases0);
    QFETCH(QList<double>, cases90);
    // The leeward row needs real wall coefficients, -0.3 on D and -0.5 on B, so a blank analysis
    // would not do.
    WindAnalysis a = shed();
    clickOption(a, OptionGroup::CpiFaces, faces);
    clickOption(a, OptionGroup::Cpi, option);
    computeCpiOptions(a);
    QVERIFY(a.CpiPairKnown);
    QCOMPARE(a.Cpi0, cpi0);
    QCOMPARE(a.Cpi90, cpi90);
    QCOMPARE(QList<double>(a.CpiCases0.begin(), a.CpiCases0.end()), cases0);
    QCOMPARE(QList<double>(a.CpiCases90.begin(), a.CpiCases90.end()), cases90);
}

void TestInternalPressure::casesText_data()
{
    QTest::addColumn<QList<double>>("cases");
    QTest::addColumn<QString>("text");
    QTest::newRow("two cases") << QList<double>{-0.3, 0}
                               << QS("Cpi = -0,30 e 0,00 (os dois casos)");
    QTest::newRow("one case") << QList<double>{0.2} << QS("Cpi = 0,20");
    // -0.001 rounds to zero at two decimals, and the sign must go with it: the text is 0,00 and
    // not -0,00.
    QTest::newRow("a tiny negative is zero") << QList<double>{-0.001} << QS("Cpi = 0,00");
    // An empty list stands for a pair that is not known, which has its own text so that it cannot
    // be taken for a Cpi of 0,00.
    QTest::newRow("not known") << QList<double>{} << QS("Cpi não calculado");
}

void TestInternalPressure::casesText()
{
    QFETCH(QList<double>, cases);
    QFETCH(QString, text);
    setDisplayDecimalSeparator(',');
    QCOMPARE(QString::fromStdString(cpiCasesText({cases.begin(), cases.end()})), text);
}

void TestInternalPressure::permeableFacesChoice()
{
    WindAnalysis a = shed();
    // Cleared so that the check after the click shows that choosing the faces marks the project as
    // modified by itself.
    a.Modified = false;
    // With the first option selected the pair in force follows the faces at once.
    clickOption(a, OptionGroup::CpiFaces, static_cast<int>(PermeableFaces::LongSides));
    QVERIFY(a.Modified);
    QCOMPARE(a.Cpi0, -0.3);
    QCOMPARE(a.Cpi90, 0.2);
    QCOMPARE(QString::fromStdString(permeableFacesText(a)),
             QS("Faces permeáveis: A e B (laterais)"));
    // Another option keeps its own pair; the faces wait for the first option.
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::Sealed));
    clickOption(a, OptionGroup::CpiFaces, static_cast<int>(PermeableFaces::GableEnds));
    // Still the sealed option's -0.2, although the faces were just changed. The two cases checked
    // next show that the case list was left alone as well; the first option would have a single
    // case.
    QCOMPARE(a.Cpi0, -0.2);
    QCOMPARE(a.CpiCases90.size(), std::size_t(2));
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::OppositeFaces));
    // The faces chosen while the sealed option was selected were remembered and take effect now,
    // with no further call.
    QCOMPARE(a.Cpi0, 0.2);
    QCOMPARE(a.Cpi90, -0.3);
    QCOMPARE(QString::fromStdString(permeableFacesText(a)), QS("Faces permeáveis: C e D (oitões)"));
}

void TestInternalPressure::balanceRoot_data()
{
    QTest::addColumn<double>("windwardCpe");
    QTest::addColumn<double>("leewardCpe");
    QTest::addColumn<double>("root");
    // With equal areas the flows cancel when both pressure differences have the same size: 0.7 -
    // 0.2 = 0.5 in and -0.3 - 0.2 = -0.5 out.
    QTest::newRow("+0.7 and -0.3: the mean") << 0.7 << -0.3 << 0.2;
    QTest::newRow("-0.2 and -0.6: the mean") << -0.2 << -0.6 << -0.4;
}

void TestInternalPressure::balanceRoot()
{
    QFETCH(double, windwardCpe);
    QFETCH(double, leewardCpe);
    QFETCH(double, root);
    // Each zone holds its area and then its external coefficient. The braces zero the rest, so
    // just the two zones set below let air through.
    OpeningZones zones{};
    zones[kC1] = {2.0, windwardCpe};
    zones[kD1] = {2.0, leewardCpe};
    QZB_COMPARE_NEAR(solveInternalPressure(zones), root, 1e-7);
    // The balance falls as the internal pressure rises: positive below the root, where more air
    // enters than leaves, and negative above it. These two checks fix that sign convention.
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
    // openingZones picks the members by the roof kind and wind direction. No dimensions or areas
    // are set, because the coefficient of a zone does not depend on its being open.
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
    // For the mono-pitch roof the expected values are (0.7 - 0.17) / 2 = 0.265 at 0° and (-0.5 -
    // 0.11) / 2 = -0.305 at 90°. A value read from the gable members, such as -0.83, would move
    // the root well away from these.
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
    // The fields take a decimal comma although the display separator is a point here. Each entry
    // reaches Cpi0 or Cpi90 at once, without a compute call.
    setFieldText(a, Field::Cpi1, "0,3");
    setFieldText(a, Field::Cpi2, "-0,5");
    QCOMPARE(a.Cpi0, 0.3);
    QCOMPARE(a.Cpi90, -0.5);
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::OppositeFaces));
    // Leaving the user option restores the pair of the option chosen, so the typed values do not
    // linger in force.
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
    // At 90° C1 and D1 share this coefficient, so the root is -0.5 itself, the pressure at which
    // neither opening has any flow. At 0° it is the mean of 0.7 and -0.3.
    a.WallCpe.Wall90C1D1 = -0.5;
    computeCpiOptions(a);
    QVERIFY(computeCpiFromOpenings(a));
    // The option was not selected beforehand: a successful calculation selects it, and the new
    // pair is in force straight away.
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
    // QCOMPARE compares doubles relative to their size, so an expected 0.0 is met by an exact zero
    // and not by a small remainder. Since 0 is also a possible coefficient, CpiPairKnown is what
    // tells the two apart.
    QCOMPARE(a.Cpi0, 0.0);
    QCOMPARE(a.Cpi90, 0.0);
    QVERIFY(!a.CpiPairKnown);

    // An earlier result does not stay in force once the openings are gone.
    setAreas(a, {{kC1, "2"}, {kD1, "2"}});
    a.WallCpe.Wall0C = 0.7;
    a.WallCpe.Wall0D = -0.3;
    QVERIFY(computeCpiFromOpenings(a));
    QVERIFY(a.CpiPairKnown);
    // Taking the areas away does not clear the result by itself here; the next calculation finds
    // nothing to balance, returns false and resets the pair.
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
    // The fixed and the typed pairs are known as soon as the option is applied. The dominant
    // openings and the balance have to be computed first.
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
    // With these values the leftover balance is 0.2 at 0°, so anything that survived the reset
    // would show up in the checks for zero further down.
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
        // Nothing to work with either.
        QVERIFY(a.CpiCases0.empty());
        QVERIFY(a.CpiCases90.empty());
    }
    // Entering the page works the dominant openings out; the balance needs openings.
    computeCpiOptions(a);
    // With no areas, the dominant options still come to a value, such as 0.1 for windward, so
    // their pairs become known. The balance, option 7, has nothing to solve and stays unknown.
    QCOMPARE(a.CpiPairKnown, option != 7);
}

void TestInternalPressure::reenteringResetsOpeningResult()
{
    WindAnalysis a;
    setAreas(a, {{kC1, "2"}, {kD1, "2"}});
    a.WallCpe.Wall0C = 0.7;
    a.WallCpe.Wall0D = -0.3;
    computeCpiOptions(a);
    // This also selects option 7, which the next step depends on.
    QVERIFY(computeCpiFromOpenings(a));
    // Option 7 selected: entering again works the balance out at once.
    computeCpiOptions(a);
    QZB_COMPARE_NEAR(a.CpiOptions[7][0], 0.2, 1e-7);
    // Another option: the opening result is cleared.
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::FourFaces));
    computeCpiOptions(a);
    QCOMPARE(QString::fromStdString(a.CpiResultText), QS(kCpiNotComputed));
    // The areas in C1 and D1 are still set, so it is the change of option, not a lack of openings,
    // that clears the stored balance. The pair in force is that of the four-faces option.
    QCOMPARE(a.CpiOptions[7][0], 0.0);
    QCOMPARE(a.Cpi0, -0.3);
}

// Runs the tests on a QCoreApplication, with no display needed. The moc output is included after
// it because the Q_OBJECT class is defined in a source file, and its name has to match that
// file's.
QTEST_GUILESS_MAIN(TestInternalPressure)
#include "tst_internalpressure.moc"
