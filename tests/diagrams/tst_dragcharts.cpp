/*
 * Reads the generated drag charts and their value maps from the folder named by QZB_DATA_DIR and
 * checks sizes, readings, markers and error messages. DragChartFiles opens the files of a
 * DataFolder and hands out PixelReader maps; DragChartPictures, built on it, holds the images on
 * which markers are drawn. Some tests use these classes directly, while others go through
 * readDragCoefficients or updateDragCoefficients with a FakeNotifier that collects the messages.
 * Faults are staged in temporary folders, so the generated data stays unchanged.
 */
#include "core/AnalysisInputs.h"
#include "core/DataFolder.h"
#include "core/DataPicture.h"
#include "core/DragCoefficient.h"
#include "core/Notifier.h"
#include "core/WindAnalysis.h"
#include "diagrams/CaMarker.h"
#include "diagrams/DragChartFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

namespace {
// Stands in for the user interface: messages are kept in order of arrival so that tests can count
// and read them, and a question is answered No at once, without waiting for a user.
class FakeNotifier : public INotifier
{
public:
    void showMessage(const std::string& text, MessageIcon) override { messages.push_back(text); }
    Answer ask(const std::string&, QuestionButtons) override { return Answer::No; }
    std::vector<std::string> messages;
};

// A picture of the data folder as Qt's own reader sees it.
QImage qtPicture(const DataFolder& data, const std::string& fileName)
{
    // The conversion gives a fixed format, because QImage equality also compares formats. A
    // missing or unreadable file yields a null image, which stays null through the conversion.
    return QImage(QString::fromStdString(data.imagePath(fileName)), "BMP")
        .convertToFormat(QImage::Format_RGB32);
}

// A multi-storey building 30 × 20 × 60 m, typed in.
WindAnalysis tallBuilding()
{
    WindAnalysis a;
    setBuildingKind(a, BuildingKind::MultiStorey, EditOrigin::Program);
    setFieldText(a, Field::DimA, "30", EditOrigin::Program);
    setFieldText(a, Field::DimB, "20", EditOrigin::Program);
    setFieldText(a, Field::DimH, "60", EditOrigin::Program);
    return a;
}

// Takes the low byte of the packed colour, unlike QRgb, where the low byte is blue. A position
// without a colour gives -1, below every real value of 0 to 255, so it cannot pass for a reading.
int red(const PixelReader& map, int x, int y)
{
    const std::optional<std::uint32_t> c = map(x, y);
    return c ? static_cast<int>(*c & 0xff) : -1;
}
} // namespace

// The drag charts and value maps as the build generates them, read as the program reads
// them, and the markers drawn on them.
class TestDragCharts : public QObject
{
    Q_OBJECT

private:
    // Builds a new DataFolder on each call from the environment variable, which initTestCase has
    // already found to be set.
    DataFolder data() const
    {
        return DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString());
    }

private slots:
    void initTestCase();
    void picturesHaveTheChartGrid_data();
    void picturesHaveTheChartGrid();
    void publicReadingsOfTheLowTurbulenceChart_data();
    void publicReadingsOfTheLowTurbulenceChart();
    void caGrowsWithBothRatios_data();
    void caGrowsWithBothRatios();
    void highTurbulenceReadsNoMoreThanLow();
    void markerShape();
    void markerNearTheTopIsClipped();
    void markerWithoutPicture();
    void chartIsReloadedForEachReading();
    void squarePlanShowsOnlyThe90Marker();
    void missingFilesInADataFolder();
    void faultyChartIsNamed_data();
    void faultyChartIsNamed();
};

void TestDragCharts::initTestCase()
{
    // Qt Test runs this slot first and skips the other tests if it fails, so a missing data folder
    // is reported once rather than by each test.
    QVERIFY2(qEnvironmentVariableIsSet("QZB_DATA_DIR"), "QZB_DATA_DIR is not set");
    QVERIFY2(QFile::exists(QString::fromStdString(data().imagePath("qzb_vbtval.bmp"))),
             "the data folder was not generated");
}

void TestDragCharts::picturesHaveTheChartGrid_data()
{
    QTest::addColumn<int>("turbulence");
    QTest::addColumn<bool>("valueMap");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("qzb_vbt.bmp") << 0 << false << 434 << 401;
    QTest::newRow("qzb_vbtval.bmp") << 0 << true << 434 << 401;
    QTest::newRow("qzb_vat.bmp") << 1 << false << 426 << 314;
    QTest::newRow("qzb_vatval.bmp") << 1 << true << 426 << 314;
}

void TestDragCharts::picturesHaveTheChartGrid()
{
    QFETCH(int, turbulence);
    QFETCH(bool, valueMap);
    QFETCH(int, width);
    QFETCH(int, height);
    // The rows carry the enumerator as an int, which needs no meta-type registration: 0 is low
    // turbulence and 1 is high.
    const Turbulence t = static_cast<Turbulence>(turbulence);
    const QImage image =
        qtPicture(data(), valueMap ? dragValueMapFileName(t) : dragChartFileName(t));
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), width);
    QCOMPARE(image.height(), height);
    // The files must also agree with the geometry the program uses to place points, not only with
    // the sizes written in the rows.
    QCOMPARE(image.width(), dragChartGeometry(t).pictureWidth);
    QCOMPARE(image.height(), dragChartGeometry(t).pictureHeight);
}

void TestDragCharts::publicReadingsOfTheLowTurbulenceChart_data()
{
    QTest::addColumn<double>("widthRatio");
    QTest::addColumn<double>("heightRatio");
    QTest::addColumn<double>("published");
    QTest::newRow("l1/l2 0.60, h/l1 1.40") << 0.60 << 1.40 << 0.97;
    QTest::newRow("l1/l2 0.476, h/l1 1.25") << 0.476 << 1.25 << 0.90;
    QTest::newRow("l1/l2 2.10, h/l1 0.595") << 2.10 << 0.595 << 1.20;
}

void TestDragCharts::publicReadingsOfTheLowTurbulenceChart()
{
    QFETCH(double, widthRatio);
    QFETCH(double, heightRatio);
    QFETCH(double, published);
    DragChartFiles files(data());
    const PixelReader map = files.valueMap(Turbulence::Low);
    QVERIFY(map);
    // Turns the two ratios back into lengths from a freely chosen l1. For the first row l2 = 12 /
    // 0.60 = 20 and h = 1.40 * 12 = 16.8.
    const double l1 = 12, l2 = l1 / widthRatio, h = heightRatio * l1;
    int x = 0, y = 0;
    // Besides the coefficient, the call sets x and y to the chart position it read, and the map is
    // sampled there again below.
    const std::optional<double> ca = lowTurbulenceCa(map, h, l1, l2, x, y);
    QVERIFY(ca);
    // The chart's own value (hundredths) within 0.05 of the reading; the program's reading
    // (tenths) is the reading rounded to a tenth.
    const double drawn = red(map, x, y) / 100.0;
    QVERIFY2(std::abs(drawn - published) <= 0.05,
             qPrintable(QString("chart %1, published %2").arg(drawn).arg(published)));
    // For the first row 0.97 * 10 rounds to 10, so the program must read 1.0, while the map's own
    // value may lie between 0.92 and 1.02. The small tolerance only absorbs floating-point error.
    QVERIFY2(std::abs(*ca - std::round(published * 10) / 10) < 1e-9,
             qPrintable(QString("read %1, published %2").arg(*ca).arg(published)));
}

void TestDragCharts::caGrowsWithBothRatios_data()
{
    QTest::addColumn<int>("turbulence");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::newRow("low turbulence") << 0 << 70 << 220;
    QTest::newRow("high turbulence") << 1 << 70 << 160;
}

void TestDragCharts::caGrowsWithBothRatios()
{
    QFETCH(int, turbulence);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    const Turbulence t = static_cast<Turbulence>(turbulence);
    const DragChartGeometry& g = dragChartGeometry(t);
    DragChartFiles files(data());
    const PixelReader map = files.valueMap(t);
    QVERIFY(map);
    // Over the chart area: never less towards larger l1/l2 (left) or larger h/l1 (up).
    const ChartPoint topLeft = dragChartPoint(t, g.heightRatioMax, 1, 1 / g.widthRatioMax);
    // With l1 = 1, h is the height ratio itself and l2 is the inverse of the width ratio. The
    // largest ratios thus give the top left corner and the smallest the bottom right.
    const ChartPoint bottomRight = dragChartPoint(t, g.heightRatioMin, 1, 1 / g.widthRatioMin);
    for (int y = topLeft.y; y <= bottomRight.y; ++y) {
        for (int x = topLeft.x; x <= bottomRight.x; ++x) {
            // Comparing each pixel with its left and upper neighbours is enough, since single
            // steps that never fall add up to whole rows and columns that never fall. The first
            // column and row have no neighbour inside the area, so that comparison is left out
            // there.
            const int here = red(map, x, y);
            if (x > topLeft.x && red(map, x - 1, y) < here)
                QFAIL(qPrintable(QString("falls leftwards at (%1, %2)").arg(x).arg(y)));
            if (y > topLeft.y && red(map, x, y - 1) < here)
                QFAIL(qPrintable(QString("falls upwards at (%1, %2)").arg(x).arg(y)));
        }
    }
    // As the values never fall leftwards or upwards, these two corners hold the extremes of the
    // whole area. They are in hundredths: 70 stands for a Ca of 0.70.
    QCOMPARE(red(map, bottomRight.x, bottomRight.y), lowest);
    QCOMPARE(red(map, topLeft.x, topLeft.y), highest);
}

void TestDragCharts::highTurbulenceReadsNoMoreThanLow()
{
    DragChartFiles files(data());
    const PixelReader low = files.valueMap(Turbulence::Low);
    const PixelReader high = files.valueMap(Turbulence::High);
    // Steps grow by a factor of 1.2, which spreads the samples evenly by ratio: 17 width ratios up
    // to about 3.70 and 14 height ratios up to about 5.35.
    for (double s = 0.2; s <= 4.0; s *= 1.2) {
        for (double r = 0.5; r <= 6.0; r *= 1.2) {
            int x = 0, y = 0;
            const double caLow = *lowTurbulenceCa(low, r, 1, 1 / s, x, y);
            const double caHigh = *highTurbulenceCa(high, r, 1, 1 / s, x, y);
            QVERIFY2(
                caHigh <= caLow + 1e-9,
                qPrintable(
                    QString("l1/l2 %1, h/l1 %2: %3 > %4").arg(s).arg(r).arg(caHigh).arg(caLow)));
        }
    }
}

void TestDragCharts::markerShape()
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Pixels are tested by their offset from the point (100, 80). The box lies from 25 to 7 pixels
    // above it, here y 55 to 73, with its left outline at x - 20, and the pointer fills the gap
    // down to the point.
    drawCaMarker(&image, 100, 80, kCaMarker0Colour, QStringLiteral("ca(0°)"));
    // The box, filled, between its black outlines; the pointer down to the point.
    QCOMPARE(QColor(image.pixel(82, 70)), kCaMarker0Colour);
    QCOMPARE(QColor(image.pixel(117, 70)), kCaMarker0Colour);
    QCOMPARE(QColor(image.pixel(80, 66)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(100, 78)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(101, 75)), kCaMarker0Colour);
    // Outside the callout nothing changed: left of the pointer, above and beside the box.
    QCOMPARE(QColor(image.pixel(90, 77)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(100, 50)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(125, 66)), QColor(Qt::white));
    // The label is centred on x: its dark pixels lie on both sides alike.
    int left = 200, right = 0;
    // Searches inside the box only: the limits on x leave 82 to 118, so the black side outlines
    // are not taken for letters. A grey level below 80 picks out the dark strokes.
    for (int y = 57; y < 71; ++y)
        for (int x = 70; x < 130; ++x)
            if (qGray(image.pixel(x, y)) < 80 && x > 81 && x < 119) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Allows two pixels because the ink of the first and last characters need not fill their
    // advance widths equally.
    QVERIFY2(std::abs((left + right) / 2.0 - 100) <= 2,
             qPrintable(QString("label from %1 to %2").arg(left).arg(right)));
}

void TestDragCharts::markerNearTheTopIsClipped()
{
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    drawCaMarker(&image, 50, 12, kCaMarker90Colour, QStringLiteral("ca(90°)"));
    // The box would span y −13 to 5: what is left of it is at the top, not moved down.
    QCOMPARE(QColor(image.pixel(33, 2)), kCaMarker90Colour);
    // Two pixels above the point but beside the pointer, this would be coloured if the box had
    // been pushed down to fit into the picture.
    QCOMPARE(QColor(image.pixel(33, 10)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(50, 10)), QColor(Qt::black));
}

void TestDragCharts::markerWithoutPicture()
{
    // Both a null pointer and a null image must be accepted. The test passes by returning
    // normally, with the image still null.
    drawCaMarker(nullptr, 10, 10, kCaMarker0Colour, QStringLiteral("ca(0°)"));
    QImage empty;
    drawCaMarker(&empty, 10, 10, kCaMarker0Colour, QStringLiteral("ca(0°)"));
    QVERIFY(empty.isNull());
}

void TestDragCharts::chartIsReloadedForEachReading()
{
    DragChartFiles files(data());
    DragChartPictures pictures(files);
    // A copy read straight from the file, without markers, gives the colours that must come back
    // where the first markers stood.
    const QImage plain = qtPicture(data(), dragChartFileName(Turbulence::Low));
    const DragMarkers first{{100, 200}, {300, 100}};
    const DragMarkers second{{250, 300}, {150, 60}};
    QVERIFY(pictures.showChart(Turbulence::Low, &first));
    // The probe lies 17 pixels left of the marker's point and 10 above it: (100 - 17, 200 - 10).
    // That is inside the box near its left edge, away from the middle of the label. The later
    // probes use the same offset.
    QCOMPARE(QColor(pictures.image(Turbulence::Low).pixel(83, 190)), kCaMarker0Colour);
    QVERIFY(pictures.showChart(Turbulence::Low, &second));
    const QImage& shown = pictures.image(Turbulence::Low);
    // No trace of the first markers; the new ones are there.
    QCOMPARE(shown.pixel(83, 190), plain.pixel(83, 190));
    QCOMPARE(shown.pixel(283, 90), plain.pixel(283, 90));
    QCOMPARE(QColor(shown.pixel(233, 290)), kCaMarker0Colour);
    QCOMPARE(QColor(shown.pixel(133, 50)), kCaMarker90Colour);
    // The other chart is untouched.
    QVERIFY(pictures.image(Turbulence::High).pixel(10, 10) == QColor(Qt::white).rgb());
}

void TestDragCharts::squarePlanShowsOnlyThe90Marker()
{
    DragChartFiles files(data());
    DragChartPictures pictures(files);
    FakeNotifier notifier;
    double ca0 = 0, ca90 = 0;
    // Equal sides make l1/l2 and h/l1 the same for both wind directions, so both readings fall on
    // one chart point.
    QVERIFY(readDragCoefficients('b', 20, 20, 20, ca0, ca90, files, &pictures, notifier) ==
            DragReadResult::Done);
    QCOMPARE(ca0, ca90);
    const ChartPoint p = dragChartPoint(Turbulence::Low, 20, 20, 20);
    // The two markers would cover each other exactly, so the colour at this spot shows which one
    // was drawn.
    QCOMPARE(QColor(pictures.image(Turbulence::Low).pixel(p.x - 17, p.y - 10)), kCaMarker90Colour);
}

void TestDragCharts::missingFilesInADataFolder()
{
    // A data folder holding the low-turbulence chart but not its value map.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("Imagens"));
    QVERIFY(QFile::copy(QString::fromStdString(data().imagePath("qzb_vbt.bmp")),
                        dir.filePath("Imagens/qzb_vbt.bmp")));
    DragChartFiles files(DataFolder(dir.path().toStdString()));
    // Called directly, the missing value map throws. Through updateDragCoefficients below, the
    // same fault must arrive as a message instead.
    QVERIFY_THROWS_EXCEPTION(DataFileError, files.valueMap(Turbulence::Low));
    DragChartPictures pictures(files);
    FakeNotifier notifier;

    WindAnalysis a = tallBuilding();
    // Values from an earlier reading, set so that the test can see what a failed update does to
    // them.
    a.Ca0 = 1.1;
    a.Ca90 = 1.2;
    a.CaComputed = true;
    updateDragCoefficients(a, files, &pictures, notifier);
    // After a failed reading the old numbers stay in place but are marked as not computed, so
    // CaComputed has to be checked before Ca0 and Ca90 are used.
    QVERIFY(!a.CaComputed);
    QCOMPARE(a.Ca0, 1.1);
    QCOMPARE(a.Ca90, 1.2);
    QCOMPARE(notifier.messages.size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(notifier.messages[0])
                 .contains(QDir::toNativeSeparators(dir.filePath("Imagens/qzb_vbtval.bmp"))),
             notifier.messages[0].c_str());
    // The chart is there, shown without markers.
    QCOMPARE(pictures.image(Turbulence::Low), qtPicture(files.data(), "qzb_vbt.bmp"));

    // The high-turbulence chart and value map are both missing: one message for each.
    a.CaWind = 1;
    // Updating twice with the same files missing must not repeat the messages: one earlier message
    // plus one for each of the two files makes 3. The value map is reported before the chart,
    // which fixes the order checked below.
    updateDragCoefficients(a, files, &pictures, notifier);
    updateDragCoefficients(a, files, &pictures, notifier);
    QCOMPARE(notifier.messages.size(), std::size_t(3));
    QVERIFY(QString::fromStdString(notifier.messages[1]).contains("qzb_vatval.bmp"));
    QVERIFY(QString::fromStdString(notifier.messages[2]).contains("qzb_vat.bmp"));
}

void TestDragCharts::faultyChartIsNamed_data()
{
    QTest::addColumn<QByteArray>("chart"); // empty: the generated chart cut in half
    QTest::addColumn<QString>("why");
    // An empty array is only a mark here; the test itself builds the shortened file from the
    // generated chart.
    QTest::newRow("cut in half") << QByteArray() << "o bitmap está cortado";
    // A well-formed bitmap of the right height but 500 pixels wide instead of 434, so its size is
    // the only thing to object to.
    QImage wide(500, 401, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "BMP");
    // The markers would fall beside their points.
    QTest::newRow("another size") << bytes << "tem 500 × 401 pixels; o programa espera 434 × 401";
}

// A chart that cannot be shown as it is drawn is named with its fault; Ca is still read
// from its value map, which is sound.
void TestDragCharts::faultyChartIsNamed()
{
    QFETCH(QByteArray, chart);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Imagens"));
    QVERIFY(QFile::copy(QString::fromStdString(data().imagePath("qzb_vbtval.bmp")),
                        dir.filePath("Imagens/qzb_vbtval.bmp")));
    if (chart.isEmpty()) {
        QFile generated(QString::fromStdString(data().imagePath("qzb_vbt.bmp")));
        QVERIFY(generated.open(QIODevice::ReadOnly));
        // Half the bytes keep the start of the file, with its header, but lose part of the pixel
        // data the header announces.
        chart = generated.readAll().left(generated.size() / 2);
    }
    QFile f(dir.filePath("Imagens/qzb_vbt.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(chart), chart.size());
    // QFile buffers what is written, so the file has to be closed before the program reads it
    // back.
    f.close();

    DragChartFiles files(DataFolder(dir.path().toStdString()));
    DragChartPictures pictures(files);
    // Held by value: QImage copies on write, so this keeps the picture as it was even if the chart
    // is changed later.
    const QImage before = pictures.image(Turbulence::Low);
    FakeNotifier notifier;
    WindAnalysis a = tallBuilding();
    updateDragCoefficients(a, files, &pictures, notifier);
    // The coefficients need only the value map, so a chart that cannot be shown must not stop them
    // from being computed.
    QVERIFY(a.CaComputed);
    // A rejected chart leaves the previous picture in place, with neither a partly read image nor
    // markers drawn on it.
    QCOMPARE(pictures.image(Turbulence::Low), before);
    QCOMPARE(notifier.messages.size(), std::size_t(1));
    const QString text = QString::fromStdString(notifier.messages[0]);
    // The message has to carry three things: the file's name, the particular fault from the row,
    // and the statement that the chart was not shown.
    QVERIFY2(text.startsWith("O arquivo de imagem \"qzb_vbt.bmp\""), qPrintable(text));
    QVERIFY2(text.contains(why), qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("não pôde ser mostrado")), qPrintable(text));
}

QTEST_MAIN(TestDragCharts)
#include "tst_dragcharts.moc"
