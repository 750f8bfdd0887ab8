/*
 * Checks how Ca is read off the drag charts, with value maps made of functions and a chart that
 * records what it is asked to show, so no picture file is needed. A building's h, l1 and l2 become
 * two ratios, the ratios a pixel, and the pixel's red byte a Ca rounded to tenths.
 * readDragCoefficients does this for wind at 0° and 90°; updateDragCoefficients calls on it for a
 * whole record, keeps CaComputed true to the last reading and limits repeated warnings. The later
 * tests follow one record through several updates, so the order of their calls matters.
 */
#include "core/AnalysisInputs.h"
#include "core/DragCoefficient.h"
#include "core/Notifier.h"
#include "core/WindAnalysis.h"
#include "support/Fakes.h"

#include <QtTest>

#include <map>
#include <vector>

namespace {
// Value maps made of a function of the pixel; a turbulence without one has no file.
class FakeFiles : public IDragChartFiles
{
public:
    // An empty reader stands for a file that is missing. The request is noted first, so asked also
    // holds those that found nothing.
    PixelReader valueMap(Turbulence t) override
    {
        asked.push_back(t);
        const auto found = maps.find(t);
        return found == maps.end() ? PixelReader() : found->second;
    }
    // These folders need not exist: the paths serve for the text of the warnings.
    std::string valueMapPath(Turbulence t) const override
    {
        return "/dados/Imagens/" + dragValueMapFileName(t);
    }
    std::string chartPath(Turbulence t) const override
    {
        return "/dados/Imagens/" + dragChartFileName(t);
    }
    // Filled by each test before the reading; leaving a turbulence out is how a test takes its
    // file away.
    std::map<Turbulence, PixelReader> maps;
    std::vector<Turbulence> asked;
};

class FakeChart : public IDragChartPicture
{
public:
    // Every call is noted, even when readable is false, so a test can count attempts to show a
    // chart as well as successes.
    bool showChart(Turbulence t, const DragMarkers* markers) override
    {
        // The markers are copied, as the pointer need not stay valid after the call. No markers is
        // kept apart from markers at some default point.
        shown.push_back({t, markers ? std::optional<DragMarkers>(*markers) : std::nullopt});
        return readable;
    }
    struct Shown
    {
        Turbulence turbulence;
        std::optional<DragMarkers> markers;
    };
    // Set to false to act as a chart picture that cannot be read.
    bool readable = true;
    std::vector<Shown> shown;
};

// A value map whose red byte is a fixed number everywhere on a chart-sized picture.
PixelReader uniformMap(int red, Turbulence t)
{
    const DragChartGeometry& g = dragChartGeometry(t);
    // The geometry is captured by copy. Outside the picture there is no colour, which the lookups
    // must tell apart from red 0.
    return [red, g](int x, int y) -> std::optional<std::uint32_t> {
        if (x < 0 || y < 0 || x >= g.pictureWidth || y >= g.pictureHeight)
            return std::nullopt;
        // Red is the lowest byte of the number. Green and blue are filled with other values, so
        // reading the wrong byte gives another Ca.
        return 0x00cc8800u | static_cast<std::uint32_t>(red);
    };
}

// Red grows to the left: Ca tells which side of the chart was read.
PixelReader leftIsHigherMap()
{
    return [](int x, int) -> std::optional<std::uint32_t> {
        // At the left edge, x = 13, red is 250 - 6 = 244 and Ca 2.4; it falls by one every two
        // pixels and stops at 0.
        return static_cast<std::uint32_t>(std::max(0, 250 - x / 2));
    };
}

// CaWind is left as the record has it, so a test that needs a certain chart sets it, or relies on
// a new record selecting the low-turbulence one.
void setBuilding(WindAnalysis& a, const char* dimA, const char* dimB, const char* dimH)
{
    setBuildingKind(a, BuildingKind::MultiStorey, EditOrigin::Program);
    setFieldText(a, Field::DimA, dimA, EditOrigin::Program);
    setFieldText(a, Field::DimB, dimB, EditOrigin::Program);
    setFieldText(a, Field::DimH, dimH, EditOrigin::Program);
}
} // namespace

class TestDragCoefficient : public QObject
{
    Q_OBJECT

private slots:
    void chartPoint_data();
    void chartPoint();
    void redByteRounding_data();
    void redByteRounding();
    void fileNamesFollowTheLetter();
    void wrongLetterWarnsAndChangesNothing();
    void squarePlanGivesOnePoint();
    void wind0And90SwapTheRoles();
    void windKindChoosesChart_data();
    void windKindChoosesChart();
    void missingValueMapIsNamedOnceAndNotComputed();
    void missingChartKeepsTheValues();
    void valueMapSmallerThanTheChart();
    void dimensionsWithoutAPoint_data();
    void dimensionsWithoutAPoint();
    void geometryInverseMatchesThePixels();
};

// x falls as l1/l2 grows and y falls as h/l1 grows, so slender and tall buildings lie towards the
// top. The two charts have different sizes and ends: h/l1 stops at 40 on the low-turbulence chart
// and at 6 on the other.
void TestDragCoefficient::chartPoint_data()
{
    QTest::addColumn<int>("turbulence");
    QTest::addColumn<double>("widthRatio");  // l1/l2
    QTest::addColumn<double>("heightRatio"); // h/l1
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    const int low = static_cast<int>(Turbulence::Low);
    const int high = static_cast<int>(Turbulence::High);
    QTest::newRow("low, square, h = l1") << low << 1.0 << 1.0 << 185 << 316;
    QTest::newRow("high, square, h = l1") << high << 1.0 << 1.0 << 196 << 206;
    QTest::newRow("low, l1/l2 0.5, h/l1 2") << low << 0.5 << 2.0 << 270 << 262;
    QTest::newRow("high, l1/l2 0.5, h/l1 2") << high << 0.5 << 2.0 << 280 << 134;
    // Ratios beyond a chart are read at its nearer end.
    QTest::newRow("low, h/l1 60 read at 40") << low << 1.0 << 60.0 << 185 << 28;
    QTest::newRow("low, h/l1 40") << low << 1.0 << 40.0 << 185 << 28;
    QTest::newRow("high, h/l1 60 read at 6") << high << 1.0 << 60.0 << 196 << 19;
    QTest::newRow("high, h/l1 6") << high << 1.0 << 6.0 << 196 << 19;
    // Read in pairs, the rows show that a ratio past the end gives the same pixel as the end
    // itself: 10 and 4 both give x = 13.
    QTest::newRow("low, l1/l2 10 read at 4") << low << 10.0 << 1.0 << 13 << 316;
    QTest::newRow("low, l1/l2 4") << low << 4.0 << 1.0 << 13 << 316;
    QTest::newRow("high, l1/l2 10 read at 4") << high << 10.0 << 1.0 << 29 << 206;
    // Both ratios at their lower ends give (384, 370), the far corner of the chart's area.
    QTest::newRow("low, l1/l2 0.05 read at 0.2") << low << 0.05 << 0.2 << 384 << 370;
    QTest::newRow("high, l1/l2 0.05 read at 0.2") << high << 0.05 << 0.2 << 390 << 277;
}

void TestDragCoefficient::chartPoint()
{
    QFETCH(int, turbulence);
    QFETCH(double, widthRatio);
    QFETCH(double, heightRatio);
    QFETCH(int, x);
    QFETCH(int, y);
    // l1 = 10, so l2 = 10 / (l1/l2) and h = 10 · h/l1.
    const double l1 = 10;
    // For l1/l2 0.5 and h/l1 2 this gives h = 20, l1 = 10 and l2 = 20. Just the ratios count, so
    // any positive l1 would do.
    const ChartPoint p =
        dragChartPoint(static_cast<Turbulence>(turbulence), heightRatio * l1, l1, l1 / widthRatio);
    QCOMPARE(p.x, x);
    QCOMPARE(p.y, y);

    // The lookups give the same point, and read the value map there.
    int readX = -1, readY = -1;
    // Red 110 stands at the expected pixel and 0 elsewhere; Ca 1.1 can come from no other place.
    const PixelReader atPoint = [&](int px, int py) -> std::optional<std::uint32_t> {
        return px == x && py == y ? 110u : 0u;
    };
    const auto lookup =
        static_cast<Turbulence>(turbulence) == Turbulence::Low ? lowTurbulenceCa : highTurbulenceCa;
    const std::optional<double> ca =
        lookup(atPoint, heightRatio * l1, l1, l1 / widthRatio, readX, readY);
    QCOMPARE(readX, x);
    QCOMPARE(readY, y);
    QVERIFY(ca);
    QCOMPARE(*ca, 1.1);
}

// Ca is red / 10 rounded to a whole number, halves up, and then taken as tenths: 125 gives 12.5,
// then 13, then 1.3.
void TestDragCoefficient::redByteRounding_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<double>("ca");
    QTest::newRow("125 rounds up to 1.3") << quint32(125) << 1.3;
    QTest::newRow("124 rounds down to 1.2") << quint32(124) << 1.2;
    QTest::newRow("0 is 0") << quint32(0) << 0.0;
    QTest::newRow("220 is 2.2") << quint32(220) << 2.2;
    // The conversion itself sets no upper limit. Refusing a red of 255 belongs to the reading of
    // the file.
    QTest::newRow("255 is 2.6") << quint32(255) << 2.6;
    // The lowest byte, 0x7d, is 125, so the answer must equal that of the first row.
    QTest::newRow("green and blue ignored") << quint32(0x00fffe7d) << 1.3;
}

void TestDragCoefficient::redByteRounding()
{
    QFETCH(quint32, colour);
    QFETCH(double, ca);
    // A fixed tolerance also suits the row for 0, where a relative one would allow no error at
    // all.
    QVERIFY2(qAbs(caFromColour(colour) - ca) < 1e-12,
             qPrintable(QString("red %1 gave %2").arg(colour & 0xff).arg(caFromColour(colour))));
}

// The charts' names differ in the letter between "v" and "t": b for low turbulence, a for high.
// The value map adds "val". Changing a letter here would lose the files of existing data folders.
void TestDragCoefficient::fileNamesFollowTheLetter()
{
    QCOMPARE(dragChartFileName(Turbulence::Low), std::string("qzb_vbt.bmp"));
    QCOMPARE(dragValueMapFileName(Turbulence::Low), std::string("qzb_vbtval.bmp"));
    QCOMPARE(dragChartFileName(Turbulence::High), std::string("qzb_vat.bmp"));
    QCOMPARE(dragValueMapFileName(Turbulence::High), std::string("qzb_vatval.bmp"));
    QCOMPARE(caWindLetter(0), 'b');
    QCOMPARE(caWindLetter(1), 'a');
}

void TestDragCoefficient::wrongLetterWarnsAndChangesNothing()
{
    FakeFiles files;
    files.maps[Turbulence::Low] = uniformMap(150, Turbulence::Low);
    FakeChart chart;
    FakeNotifier notifier;
    // Numbers no map here could give, so any write to them shows.
    double ca0 = 7, ca90 = 8;
    // The letter's case counts: 'b' would find the map and be read. The arguments after it are h,
    // a and b, in that order.
    QVERIFY(readDragCoefficients('B', 30, 20, 10, ca0, ca90, files, &chart, notifier) !=
            DragReadResult::Done);
    QCOMPARE(notifier.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(notifier.messages[0].text),
             QString::fromUtf8("Uso incorreto da leitura do coeficiente de arrasto\n"
                               "turbulência pode ser somente 'a' ou 'b'."));
    QCOMPARE(notifier.messages[0].icon, MessageIcon::Warning);
    QCOMPARE(ca0, 7.0);
    QCOMPARE(ca90, 8.0);
    // The letter is refused before a file is asked for or a chart shown.
    QVERIFY(files.asked.empty());
    QVERIFY(chart.shown.empty());
}

// With a = b = 15 both directions have l1/l2 = 1 and h/l1 = 3, so the two markers fall on one
// pixel. The map varies with x, so equal values are not owed to a uniform picture.
void TestDragCoefficient::squarePlanGivesOnePoint()
{
    FakeFiles files;
    files.maps[Turbulence::High] = leftIsHigherMap();
    FakeChart chart;
    FakeNotifier notifier;
    double ca0 = 0, ca90 = 0;
    QVERIFY(readDragCoefficients('a', 45, 15, 15, ca0, ca90, files, &chart, notifier) ==
            DragReadResult::Done);
    QCOMPARE(ca0, ca90);
    QCOMPARE(chart.shown.size(), std::size_t(1));
    QVERIFY(chart.shown[0].markers);
    QCOMPARE(chart.shown[0].markers->at0, chart.shown[0].markers->at90);
    QVERIFY(notifier.messages.empty());
}

void TestDragCoefficient::wind0And90SwapTheRoles()
{
    // a = 40 along the wind at 0°: l1 = b = 10, l1/l2 = 0.25 (right of the chart, low);
    // at 90° l1 = a = 40, l1/l2 = 4 (left edge, high).
    FakeFiles files;
    files.maps[Turbulence::Low] = leftIsHigherMap();
    FakeNotifier notifier;
    double ca0 = 0, ca90 = 0;
    DragMarkers markers;
    // No chart is given, and the markers still come back through the last argument: working out
    // the points does not depend on showing them.
    QCOMPARE(readDragCoefficients('b', 30, 40, 10, ca0, ca90, files, nullptr, notifier, &markers),
             DragReadResult::Done);
    // l1 is the side across the wind: b = 10 at 0°, a = 40 at 90°. h/l1 therefore changes too,
    // from 3 to 0.75.
    QCOMPARE(markers.at0, dragChartPoint(Turbulence::Low, 30, 10, 40));
    QCOMPARE(markers.at90, dragChartPoint(Turbulence::Low, 30, 40, 10));
    QCOMPARE(markers.at90.x, 13);
    // Swapped roles would still give two different points, but with the higher Ca at 0°.
    QVERIFY2(ca90 > ca0, qPrintable(QString("ca0 %1, ca90 %2").arg(ca0).arg(ca90)));
}

void TestDragCoefficient::windKindChoosesChart_data()
{
    QTest::addColumn<int>("caWind");
    QTest::addColumn<int>("turbulence");
    QTest::addColumn<double>("ca");
    // The expected values come from red 140 and red 90 in the test's maps, far enough apart to
    // tell which map was read.
    QTest::newRow("low turbulence") << 0 << static_cast<int>(Turbulence::Low) << 1.4;
    QTest::newRow("high turbulence") << 1 << static_cast<int>(Turbulence::High) << 0.9;
}

void TestDragCoefficient::windKindChoosesChart()
{
    QFETCH(int, caWind);
    QFETCH(int, turbulence);
    QFETCH(double, ca);
    WindAnalysis a;
    setBuilding(a, "30", "20", "45");
    FakeFiles files;
    files.maps[Turbulence::Low] = uniformMap(140, Turbulence::Low);
    files.maps[Turbulence::High] = uniformMap(90, Turbulence::High);
    FakeChart chart;
    FakeNotifier notifier;

    // Switching from the other kind to this one: the values and the chart follow.
    a.CaWind = 1 - caWind;
    updateDragCoefficients(a, files, &chart, notifier);
    a.CaWind = caWind;
    updateDragCoefficients(a, files, &chart, notifier);

    QVERIFY(a.CaComputed);
    QCOMPARE(a.Ca0, ca);
    QCOMPARE(a.Ca90, ca);
    // Both updates show a chart, so the picture does not stay on the kind chosen before.
    QCOMPARE(chart.shown.size(), std::size_t(2));
    QCOMPARE(static_cast<int>(chart.shown.back().turbulence), turbulence);
    QVERIFY(chart.shown.back().markers);
    const Turbulence t = static_cast<Turbulence>(turbulence);
    // The uniform maps give the same Ca in both directions, so the markers are what shows that l1
    // and l2 were exchanged between 0° and 90°.
    QCOMPARE(chart.shown.back().markers->at0, dragChartPoint(t, 45, 20, 30));
    QCOMPARE(chart.shown.back().markers->at90, dragChartPoint(t, 45, 30, 20));
    QVERIFY(notifier.messages.empty());
}

void TestDragCoefficient::missingValueMapIsNamedOnceAndNotComputed()
{
    WindAnalysis a;
    setBuilding(a, "30", "20", "45");
    FakeFiles files;
    files.maps[Turbulence::Low] = uniformMap(140, Turbulence::Low);
    FakeChart chart;
    FakeNotifier notifier;
    // A good reading comes first, so that there are values to keep and a CaComputed to turn false.
    updateDragCoefficients(a, files, &chart, notifier);
    QVERIFY(a.CaComputed);

    // The high-turbulence value map is missing: the values of the reading before stay,
    // marked as not computed; the file is named once, however often the kind is chosen.
    a.CaWind = 1;
    updateDragCoefficients(a, files, &chart, notifier);
    // The same missing file again: the record ends in the same state, and the count below shows
    // that no second message came.
    updateDragCoefficients(a, files, &chart, notifier);
    QVERIFY(!a.CaComputed);
    // 1.4 is the low-turbulence reading. It must not be used for the kind now chosen, which is why
    // CaComputed has to be looked at before Ca0 and Ca90.
    QCOMPARE(a.Ca0, 1.4);
    QCOMPARE(a.Ca90, 1.4);
    QCOMPARE(notifier.messages.size(), std::size_t(1));
    QCOMPARE(notifier.messages[0].icon, MessageIcon::Warning);
    const QString text = QString::fromStdString(notifier.messages[0].text);
    QVERIFY2(text.contains("/dados/Imagens/qzb_vatval.bmp"), qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("não foram calculados")), qPrintable(text));
    // The chart is shown fresh, without the markers of another building.
    QCOMPARE(chart.shown.back().turbulence, Turbulence::High);
    QVERIFY(!chart.shown.back().markers);

    // Back to the kind whose file is there: computed again, nothing more said.
    a.CaWind = 0;
    updateDragCoefficients(a, files, &chart, notifier);
    QVERIFY(a.CaComputed);
    QCOMPARE(notifier.messages.size(), std::size_t(1));
}

void TestDragCoefficient::missingChartKeepsTheValues()
{
    WindAnalysis a;
    setBuilding(a, "30", "20", "45");
    FakeFiles files;
    files.maps[Turbulence::Low] = uniformMap(125, Turbulence::Low);
    FakeChart chart;
    chart.readable = false;
    FakeNotifier notifier;
    double ca0 = 0, ca90 = 0;
    // The result is not Done although both values were read: the value map was there and the
    // picture was not. A caller that takes this as "no values" would throw away good ones.
    QVERIFY(readDragCoefficients('b', 45, 30, 20, ca0, ca90, files, &chart, notifier) !=
            DragReadResult::Done);
    QCOMPARE(ca0, 1.3);
    QCOMPARE(ca90, 1.3);
    // readDragCoefficients leaves this failure to its result; the message comes from
    // updateDragCoefficients, once for the two calls below.
    QVERIFY(notifier.messages.empty());

    updateDragCoefficients(a, files, &chart, notifier);
    updateDragCoefficients(a, files, &chart, notifier);
    // CaComputed speaks for the values, not for the picture.
    QVERIFY(a.CaComputed);
    QCOMPARE(a.Ca0, 1.3);
    QCOMPARE(notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(notifier.messages[0].text).contains("qzb_vbt.bmp"));
}

void TestDragCoefficient::valueMapSmallerThanTheChart()
{
    // A value map of 100 × 100 pixels has no pixel at (185, 316).
    FakeFiles files;
    files.maps[Turbulence::Low] = [](int x, int y) -> std::optional<std::uint32_t> {
        if (x < 0 || y < 0 || x >= 100 || y >= 100)
            return std::nullopt;
        return 100u;
    };
    FakeNotifier notifier;
    double ca0 = 5, ca90 = 6;
    // With h, a and b all 10 the point is (185, 316), where this map has no colour. The result is
    // the same as for a file that is not there, and neither value is touched.
    QCOMPARE(readDragCoefficients('b', 10, 10, 10, ca0, ca90, files, nullptr, notifier),
             DragReadResult::ValueMapMissing);
    QCOMPARE(ca0, 5.0);
    QCOMPARE(ca90, 6.0);
}

// Each row has at least one side that is not a positive number, so a ratio cannot be formed. Field
// text that is no number counts as such a side.
void TestDragCoefficient::dimensionsWithoutAPoint_data()
{
    QTest::addColumn<QString>("dimA");
    QTest::addColumn<QString>("dimB");
    QTest::addColumn<QString>("dimH");
    QTest::newRow("zero a") << "0"
                            << "20"
                            << "30";
    QTest::newRow("zero b") << "30"
                            << "0"
                            << "30";
    QTest::newRow("zero h") << "30"
                            << "20"
                            << "0";
    QTest::newRow("all empty") << ""
                               << ""
                               << "";
    QTest::newRow("negative b") << "30"
                                << "-20"
                                << "30";
    QTest::newRow("not a number") << "trinta"
                                  << "20"
                                  << "30";
}

void TestDragCoefficient::dimensionsWithoutAPoint()
{
    QFETCH(QString, dimA);
    QFETCH(QString, dimB);
    QFETCH(QString, dimH);
    WindAnalysis a;
    setBuilding(a, "30", "20", "45");
    FakeFiles files;
    files.maps[Turbulence::Low] = uniformMap(140, Turbulence::Low);
    FakeChart chart;
    FakeNotifier notifier;
    updateDragCoefficients(a, files, &chart, notifier);
    QVERIFY(a.CaComputed);

    // The record already holds a good reading, so these rows also check that changing a side to a
    // useless one takes CaComputed back.
    setBuilding(a, qPrintable(dimA), qPrintable(dimB), qPrintable(dimH));
    updateDragCoefficients(a, files, &chart, notifier);
    QVERIFY(!a.CaComputed);
    // An unfinished entry is not a fault of the data folder, so nothing is said.
    QVERIFY(notifier.messages.empty());
    // The chart is shown again all the same, without markers; otherwise those of the 30 × 20
    // building would stay on it.
    QCOMPARE(chart.shown.size(), std::size_t(2));
    QVERIFY(!chart.shown.back().markers);

    // The lookups themselves never leave the chart, whatever the ratios.
    for (const Turbulence t : {Turbulence::Low, Turbulence::High}) {
        const DragChartGeometry& g = dragChartGeometry(t);
        // With l2 = 0 these lead to ratios such as 0/0 and -3/0, neither of them an ordinary
        // number. NaN compares false with both ends of a range, so limiting it needs more care
        // than a large ratio does.
        for (const double l : {0.0, -3.0, std::nan("")}) {
            const ChartPoint p = dragChartPoint(t, l, l, 0.0);
            // A point must be a pixel of the picture even when it means nothing, since the lookups
            // go on to read there.
            QVERIFY(p.x >= 0 && p.x < g.pictureWidth);
            QVERIFY(p.y >= 0 && p.y < g.pictureHeight);
        }
    }
}

void TestDragCoefficient::geometryInverseMatchesThePixels()
{
    // The generator draws the charts at the continuous positions of the ratios; the
    // lookup's pixel of a ratio lies within a pixel of that position.
    for (const Turbulence t : {Turbulence::Low, Turbulence::High}) {
        const DragChartGeometry& g = dragChartGeometry(t);
        // These lie within the ends of both charts. Beyond them the pixel would stop at the edge
        // and no longer match the ratio.
        for (const double s : {0.2, 0.3, 0.5, 1.0, 2.0, 4.0}) {
            for (const double r : {0.5, 1.0, 2.0, 5.0, 6.0}) {
                // With l1 = 1, h is the height ratio itself and l2 = 1/s makes l1/l2 equal to s.
                const ChartPoint p = dragChartPoint(t, r, 1, 1 / s);
                QVERIFY(std::abs(g.xOf(s) - p.x) < 1.7);
                QVERIFY(std::abs(g.yOf(r) - p.y) < 1.7);
                // Going to a position and back involves no whole pixels, so the error allowed is
                // relative and tiny, unlike the 1.7 pixels above.
                QVERIFY(std::abs(g.widthRatioAt(g.xOf(s)) - s) < 1e-9 * s);
                QVERIFY(std::abs(g.heightRatioAt(g.yOf(r)) - r) < 1e-9 * r);
            }
        }
    }
}

// No application object is created: the fakes need neither files nor an event loop.
QTEST_APPLESS_MAIN(TestDragCoefficient)
#include "tst_dragcoefficient.moc"
