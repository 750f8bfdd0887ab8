// The drag charts' value maps as the window and qzb read them from a data folder: a file
// that is not a value map of its chart gives no Ca, and the warning says which file and
// what is wrong with it.
#include "core/AnalysisInputs.h"
#include "core/DataFolder.h"
#include "core/DataPicture.h"
#include "core/DragChartFolder.h"
#include "core/DragCoefficient.h"
#include "core/WindAnalysis.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>

namespace {
// Channels run 0 to 255 and are written as single bytes, so a larger number would wrap in the
// file.
struct Rgb
{
    int red, green, blue;
};

Rgb rgb(int red, int green, int blue)
{
    return {red, green, blue};
}

using Colour = std::function<Rgb(int x, int y)>;
using Index = std::function<int(int x, int y)>;

// The size of the low-turbulence chart, which a project with CaWind 0 reads.
constexpr int kWidth = 434;
// Both sides must match the chart exactly; the size rows below show that even a picture twice as
// large is refused.
constexpr int kHeight = 401;
// The point of a = 30, b = 20, h = 45 for wind at 0° (l1 = 20, l2 = 30) on that chart.
constexpr int kPointX = 235;
// Here l1/l2 is 20/30 and h/l1 is 45/20 = 2.25. initTestCase checks both constants against the
// lookup, so a change in the chart's geometry shows there first.
constexpr int kPointY = 253;

// Bitmap headers are little-endian on every platform, so the bytes are not copied from memory as
// they lie. The caller must have made the array long enough, as nothing is appended.
void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A bitmap file with a 40-byte header; rows bottom-up unless topDown.
QByteArray header(int width, int height, int bits, const QByteArray& table, bool topDown = false)
{
    // 14 bytes of file header and 40 of picture header. Fields not set below stay 0, among them
    // the compression at byte 30, which means plain pixels.
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // Where the pixels begin: 54 without a table, 54 + 2 × 4 = 62 with a table of two colours.
    put32(b, 10, static_cast<quint32>(54 + table.size()));
    put32(b, 14, 40);
    put32(b, 18, static_cast<quint32>(width));
    // A negative height is how the format marks rows stored from the top down.
    put32(b, 22, static_cast<quint32>(topDown ? -height : height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<quint16>(bits));
    return b + table;
}

QByteArray bmp24(int width, int height, const Colour& colour)
{
    QByteArray b = header(width, height, 24, {});
    // Rows are padded to a multiple of 4 bytes: 434 pixels take 1302 bytes and are stored in 1304.
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int row = 0; row < height; ++row) {
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            // The first row in the file is the bottom one, so row 0 asks for y = height - 1. The
            // colour functions can then count y from the top, as the lookups do.
            const Rgb c = colour(x, height - 1 - row);
            line[3 * x] = char(c.blue);
            line[3 * x + 1] = char(c.green);
            line[3 * x + 2] = char(c.red);
        }
        b += line;
    }
    put32(b, 2, static_cast<quint32>(b.size()));
    return b;
}

QByteArray bmp32TopDown(int width, int height, const Colour& colour)
{
    // Four bytes a pixel are already a multiple of 4, so these rows need no padding, and y runs in
    // file order because the height is negative.
    QByteArray b = header(width, height, 32, {}, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            b += char(c.blue);
            b += char(c.green);
            b += char(c.red);
            b += char(0);
        }
    return b;
}

// 8 bits a pixel with a table of the given reds (none: no table at all).
QByteArray bmp8(int width, int height, const QList<int>& reds, const Index& index)
{
    QByteArray table;
    // Table entries are blue, green, red and an unused byte. Starting from a QByteArray makes each
    // + append a byte; between plain chars it would add numbers.
    for (const int red : reds)
        table += QByteArray(1, char(0)) + char(0) + char(red) + char(0);
    QByteArray b = header(width, height, 8, table);
    // The number of colours in the table. With no reds it is 0, which the format takes as the full
    // 256, while the pixels start right after the header and leave no room for them.
    put32(b, 46, static_cast<quint32>(reds.size()));
    // One byte a pixel, padded as above: 434 pixels are stored in 436 bytes.
    const int stride = (width + 3) / 4 * 4;
    for (int row = 0; row < height; ++row) {
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x)
            line[x] = char(index(x, height - 1 - row));
        b += line;
    }
    return b;
}

// The function returned outlives this call, so it holds its own copy of red.
Colour uniform(int red)
{
    return [red](int, int) { return rgb(red, 0, 0); };
}

// Red 140 (Ca 1.4) everywhere but at one pixel.
Colour exceptAt(int px, int py, Rgb odd)
{
    return [=](int x, int y) { return x == px && y == py ? odd : rgb(140, 0, 0); };
}

void setBuilding(WindAnalysis& a)
{
    setBuildingKind(a, BuildingKind::MultiStorey, EditOrigin::Program);
    setFieldText(a, Field::DimA, "30", EditOrigin::Program);
    setFieldText(a, Field::DimB, "20", EditOrigin::Program);
    setFieldText(a, Field::DimH, "45", EditOrigin::Program);
    // Selects the low-turbulence chart, the one kWidth, kHeight and valueMapPath belong to.
    a.CaWind = 0;
}

// What a data folder gives for the building above: the record after the reading and the
// warnings shown.
struct Reading
{
    WindAnalysis analysis;
    FakeNotifier notifier;
};

void readFrom(const QString& root, Reading& r)
{
    // The fields are set before the old values, so the record the reading meets holds 9.1, 9.2 and
    // CaComputed true whatever setting a field does to it.
    setBuilding(r.analysis);
    // Values of an earlier building: a failed reading must not let them pass for this one's.
    r.analysis.Ca0 = 9.1;
    r.analysis.Ca90 = 9.2;
    r.analysis.CaComputed = true;
    DragChartFolder files{DataFolder(root.toStdString())};
    // Without a chart picture to draw on, the value map is the one file whose absence can cause a
    // warning here.
    updateDragCoefficients(r.analysis, files, nullptr, r.notifier);
}

// The name must be the one the low-turbulence chart's value map has, or the rows with a good file
// would fail as missing.
QString valueMapPath(const QTemporaryDir& dir)
{
    return dir.filePath("Imagens/qzb_vbtval.bmp");
}
} // namespace

class TestDataFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faultyValueMapGivesNoCa_data();
    void faultyValueMapGivesNoCa();
    void valueMapIsRead_data();
    void valueMapIsRead();
    void sizeIsCheckedAsAsked_data();
    void sizeIsCheckedAsAsked();
};

// Qt Test runs this before the other tests and skips them if it fails: the rows with a pixel at
// the building's point mean nothing if the point has moved.
void TestDataFiles::initTestCase()
{
    QCOMPARE(dragChartPoint(Turbulence::Low, 45, 20, 30), (ChartPoint{kPointX, kPointY}));
}

// What stands at the value map's path before the reading. The data table carries it as an int,
// cast back in the test.
enum class Put
{
    File,
    Nothing,
    Folder,
};

// Each row gives what to put at the path, the file's bytes and a piece of text the warning must
// contain. The faults are made from one good map where possible, so that nothing else can be the
// cause of the refusal.
void TestDataFiles::faultyValueMapGivesNoCa_data()
{
    QTest::addColumn<int>("put");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");
    const int file = static_cast<int>(Put::File);

    const QByteArray good = bmp24(kWidth, kHeight, uniform(140));
    QTest::newRow("missing") << static_cast<int>(Put::Nothing) << QByteArray()
                             << "não foi encontrado";
    QTest::newRow("a folder") << static_cast<int>(Put::Folder) << QByteArray()
                              << "não pôde ser lido: é uma pasta";
    QTest::newRow("empty") << file << QByteArray() << "não pôde ser lido: o arquivo está vazio";
    // Padded to 200 bytes, longer than the 54 of the headers, so the signature is what is wrong
    // and not the length.
    QTest::newRow("not a bitmap") << file << QByteArray("GIF89a").leftJustified(200, '\0')
                                  << "não é um bitmap";
    // Qt's reader shows such a file with the missing rows black: Ca 0 at the top.
    QTest::newRow("cut to a quarter") << file << good.left(good.size() / 4) << "está cortado";
    // The byte lost is padding of the top row, not a pixel: 1302 of the row's 1304 bytes hold
    // colours. The file is still refused, as its length falls short of what the header promises.
    QTest::newRow("last byte cut") << file << good.left(good.size() - 1) << "está cortado";
    QTest::newRow("smaller than the chart") << file << bmp24(100, 100, uniform(140))
                                            << "tem 100 × 100 pixels; o programa espera 434 × 401";
    QTest::newRow("the other chart's size") << file << bmp24(426, 314, uniform(140))
                                            << "tem 426 × 314 pixels; o programa espera 434 × 401";
    // Exactly twice the chart each way. Every point would have a pixel in it, but of another place
    // on the chart, so larger is no better than smaller.
    QTest::newRow("larger than the chart")
        << file << bmp24(868, 802, uniform(140)) << "tem 868 × 802 pixels";
    // Read without a table, the pixels' own bytes would become the colours.
    QTest::newRow("8 bits without a colour table")
        << file << bmp8(kWidth, kHeight, {}, [](int, int) { return 140; })
        << "nenhuma tabela de cores";
    // The table has colours 0 and 1; a single pixel asks for 7. The warning has to give that
    // pixel, counted from the top although the rows are stored bottom-up.
    QTest::newRow("8 bits, a colour past the table")
        << file
        << bmp8(kWidth, kHeight, {140, 150},
                [](int x, int y) { return x == 200 && y == 100 ? 7 : 1; })
        << "o pixel (200, 100) usa a cor 7 e a tabela de cores tem só 2";
    // (13, 28) is the top left corner of the chart's area, the first pixel looked at. The black
    // pixels outside the area are not the ones named.
    QTest::newRow("black: Ca 0 everywhere") << file << bmp24(kWidth, kHeight, uniform(0))
                                            << "no pixel (13, 28) a cor (0, 0, 0) tem vermelho 0";
    // Red 255 would round to Ca 2.6, just past the 2.5 that is the highest accepted.
    QTest::newRow("white: no value")
        << file << bmp24(kWidth, kHeight, [](int, int) { return rgb(255, 255, 255); })
        << "tem vermelho 255";
    // The rest of the map is good, so the warning must name this very pixel.
    QTest::newRow("one black pixel at the building's point")
        << file << bmp24(kWidth, kHeight, exceptAt(kPointX, kPointY, rgb(0, 0, 0)))
        << QString("no pixel (%1, %2)").arg(kPointX).arg(kPointY);
    // The whole area is checked, not only the pixels read: a dark line, as the chart shown
    // to the user has, at the area's far corner.
    QTest::newRow("one dark pixel far from the point")
        << file << bmp24(kWidth, kHeight, exceptAt(384, 370, rgb(29, 53, 87)))
        << "no pixel (384, 370) a cor (29, 53, 87) tem vermelho 29";
    QByteArray rle = good;
    // Byte 30 is the compression field and 1 stands for run-length coding. The pixels stay as they
    // were: the header alone is enough for the refusal.
    put32(rle, 30, 1);
    QTest::newRow("RLE compressed") << file << rle << "comprimido";
}

void TestDataFiles::faultyValueMapGivesNoCa()
{
    QFETCH(int, put);
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Imagens"));
    if (static_cast<Put>(put) == Put::File) {
        // The file object lives in this block so that it is closed, and its bytes are on disk,
        // before readFrom opens the same path.
        QFile f(valueMapPath(dir));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(file), file.size());
    } else if (static_cast<Put>(put) == Put::Folder) {
        // Makes a folder that bears the bitmap's own name.
        QVERIFY(QDir().mkpath(valueMapPath(dir)));
    }

    Reading r;
    readFrom(dir.path(), r);
    // The old numbers stay in the record, and CaComputed turning false is what tells they are not
    // this building's.
    QVERIFY(!r.analysis.CaComputed);
    QCOMPARE(r.analysis.Ca0, 9.1);
    QCOMPARE(r.analysis.Ca90, 9.2);
    // One warning for the file, although both wind directions need it.
    QCOMPARE(r.notifier.messages.size(), std::size_t(1));
    QCOMPARE(r.notifier.messages[0].icon, MessageIcon::Warning);
    const QString text = QString::fromStdString(r.notifier.messages[0].text);
    QVERIFY2(text.startsWith("O arquivo de imagem \"qzb_vbtval.bmp\""), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(valueMapPath(dir))), qPrintable(text));
    QVERIFY2(text.contains(why), qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("Os coeficientes de arrasto não foram calculados.")),
             qPrintable(text));
}

void TestDataFiles::valueMapIsRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("ca0");
    QTest::addColumn<double>("ca90");

    QTest::newRow("24 bits") << bmp24(kWidth, kHeight, uniform(140)) << 1.4 << 1.4;
    // Red 124 is 12.4 tenths and rounds down to 1.2. A reader that took the negative height as a
    // size would fail here.
    QTest::newRow("32 bits, top-down") << bmp32TopDown(kWidth, kHeight, uniform(124)) << 1.2 << 1.2;
    // At 0° the point is at x = 235, so colour 0, red 90, Ca 0.9. At 90° l1/l2 is 30/20 = 1.5,
    // which lies left of x = 200: colour 1, red 130, Ca 1.3.
    QTest::newRow("8 bits with its table")
        << bmp8(kWidth, kHeight, {90, 130}, [](int x, int) { return x < 200 ? 1 : 0; }) << 0.9
        << 1.3;
    // Only the chart's area holds readings: a frame, a title or a white margin around it is
    // not looked at.
    QTest::newRow("black frame around the chart's area")
        << bmp24(kWidth, kHeight,
                 [](int x, int y) {
                     // The area runs from (13, 28) to (384, 370), both ends included. A check one
                     // pixel too wide would meet the black and refuse the file.
                     return x < 13 || x > 384 || y < 28 || y > 370 ? rgb(0, 0, 0)
                                                                   : rgb(150, 0, 0);
                 })
        << 1.5 << 1.5;
    // The lowest and highest values a chart may code; green and blue are free.
    QTest::newRow("Ca 0.5, grey") << bmp24(kWidth, kHeight, [](int, int) {
        // Red 45 is 4.5 tenths and rounds up to 0.5; red 44 would give 0.4.
        return rgb(45, 45, 45);
    }) << 0.5 << 0.5;
    // Red 254 is 25.4 tenths and rounds down to 2.5, one step of red below the refused 255.
    QTest::newRow("Ca 2.5") << bmp24(kWidth, kHeight, uniform(254)) << 2.5 << 2.5;
}

void TestDataFiles::valueMapIsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(double, ca0);
    QFETCH(double, ca90);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Imagens"));
    QFile f(valueMapPath(dir));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(file), file.size());
    // Here the file object is still in scope during the reading, so it has to be closed by hand
    // for the bytes to be written.
    f.close();

    Reading r;
    readFrom(dir.path(), r);
    QVERIFY(r.notifier.messages.empty());
    QVERIFY(r.analysis.CaComputed);
    // The record started at 9.1 and 9.2, so a match also shows that the reading replaced them.
    QVERIFY(qAbs(r.analysis.Ca0 - ca0) < 1e-9);
    QVERIFY(qAbs(r.analysis.Ca90 - ca90) < 1e-9);
}

// The size asked for is 21 × 36. With atLeast false a difference of one row or column is refused;
// with it true a larger picture passes, but not one short in either direction.
void TestDataFiles::sizeIsCheckedAsAsked_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("atLeast");
    QTest::addColumn<QString>("why"); // empty: read
    QTest::newRow("exact size") << 21 << 36 << false << QString();
    QTest::newRow("one column more")
        << 22 << 36 << false << "tem 22 × 36 pixels; o programa espera 21 × 36";
    QTest::newRow("one row less") << 21 << 35 << false << "tem 21 × 35 pixels";
    QTest::newRow("larger, at least") << 40 << 40 << true << QString();
    QTest::newRow("narrower, at least")
        << 10 << 40 << true << "tem 10 × 40 pixels; o programa espera pelo menos 21 × 36";
}

void TestDataFiles::sizeIsCheckedAsAsked()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, atLeast);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Imagens"));
    QFile f(dir.filePath("Imagens/figura.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Red 10 would be Ca 0.1, refused in a value map. Here it is read: readDataPicture checks the
    // picture, not what its colours code.
    f.write(bmp24(width, height, uniform(10)));
    f.close();
    const PictureSize size{21, 36,
                           atLeast ? PictureSize::Rule::AtLeast : PictureSize::Rule::Exactly};
    // A refusal arrives as an exception, a picture as the return value, so each way out checks
    // that it is the one the row expects.
    try {
        const BmpPixels pixels =
            readDataPicture(DataFolder(dir.path().toStdString()), "figura.bmp", size);
        QVERIFY2(why.isEmpty(), "a picture of the wrong size was read");
        QCOMPARE(pixels.width, width);
    } catch (const DataFileError& e) {
        // The empty text is tested for by itself, since every message contains an empty string and
        // a refused good picture would pass.
        QVERIFY2(!why.isEmpty() && QString::fromUtf8(e.what()).contains(why), e.what());
    }
}

// A core application without a GUI is enough, so the bitmaps are read with no display.
QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
