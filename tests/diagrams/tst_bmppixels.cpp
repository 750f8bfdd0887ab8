// The value maps are read by the core's own bitmap reader (the command line loads no
// picture library); Qt's reader is the reference it must agree with.
#include "core/BmpPixels.h"
#include "core/RegularFile.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QtEndian>
#include <QtTest>

namespace {
// A picture with every pixel different, so a row or column off by one shows.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y) % 256, (y * 53 + x * 3) % 256, (x * y) % 256));
    return image;
}

QByteArray asBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

std::uint32_t expected(QRgb c)
{
    return static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
           (static_cast<std::uint32_t>(qBlue(c)) << 16);
}

std::optional<BmpPixels> decode(const QByteArray& bytes, QString* why = nullptr)
{
    try {
        return decodeBmp(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()));
    } catch (const BmpError& e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A bitmap written by hand: a 40-byte header, the masks or table given, rows as given.
QByteArray handMade(int width, int height, int bits, quint32 compression, const QByteArray& between,
                    const QByteArray& rows)
{
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, static_cast<quint32>(54 + between.size()));
    put32(b, 14, 40);
    put32(b, 18, static_cast<quint32>(width));
    put32(b, 22, static_cast<quint32>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<quint16>(bits));
    put32(b, 30, compression);
    b += between;
    b += rows;
    put32(b, 2, static_cast<quint32>(b.size()));
    return b;
}
} // namespace

class TestBmpPixels : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithQt_data();
    void agreesWithQt();
    void bitFieldsAndTopDown_data();
    void bitFieldsAndTopDown();
    void refused_data();
    void refused();
    void pastTheTableIsKept_data();
    void pastTheTableIsKept();
    void readerIsEmptyOutside();
};

void TestBmpPixels::agreesWithQt_data()
{
    QTest::addColumn<QImage>("image");
    // Odd widths: every row is padded.
    QTest::newRow("24 bits") << pattern(13, 7);
    QTest::newRow("32 bits with alpha") << pattern(5, 3).convertToFormat(QImage::Format_ARGB32);
    QTest::newRow("8 bits, colour table")
        << pattern(11, 4).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QTest::newRow("1 bit") << pattern(19, 3).convertToFormat(QImage::Format_Mono,
                                                             Qt::ThresholdDither);
    QTest::newRow("one pixel") << pattern(1, 1);
}

void TestBmpPixels::agreesWithQt()
{
    QFETCH(QImage, image);
    const QByteArray bytes = asBmp(image);
    QImage reference;
    QVERIFY(reference.loadFromData(bytes, "BMP"));
    const std::optional<BmpPixels> pixels = decode(bytes);
    QVERIFY(pixels);
    QCOMPARE(pixels->width, reference.width());
    QCOMPARE(pixels->height, reference.height());
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            QCOMPARE(pixels->at(x, y), expected(reference.pixel(x, y)));
}

void TestBmpPixels::bitFieldsAndTopDown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::uint32_t>("topLeft");
    QTest::addColumn<std::uint32_t>("bottomRight");

    // 2 × 2, 16 bits 5-6-5: red, green / blue, white; bottom row first.
    QByteArray masks(12, '\0');
    put32(masks, 0, 0xF800);
    put32(masks, 4, 0x07E0);
    put32(masks, 8, 0x001F);
    QByteArray rows(8, '\0');
    put16(rows, 0, 0x001F); // bottom left: blue
    put16(rows, 2, 0xFFFF); // bottom right: white
    put16(rows, 4, 0xF800); // top left: red
    put16(rows, 6, 0x07E0); // top right: green
    QTest::newRow("16 bits 5-6-5")
        << handMade(2, 2, 16, 3, masks, rows) << std::uint32_t{0xFF} << std::uint32_t{0xFFFFFF};

    // 2 × 1, 16 bits without masks: 5-5-5.
    QByteArray plain(4, '\0');
    put16(plain, 0, 0x7C00); // red
    put16(plain, 2, 0x001F); // blue
    QTest::newRow("16 bits 5-5-5")
        << handMade(2, 1, 16, 0, {}, plain) << std::uint32_t{0xFF} << std::uint32_t{0xFF0000};

    // Top-down (negative height): the first row is the top.
    QByteArray down(8, '\0');
    down[2] = char(0xFF); // top: red (B, G, R)
    down[4] = char(0xFF); // bottom: blue
    QByteArray topDown = handMade(1, 2, 24, 0, {}, down);
    put32(topDown, 22, static_cast<quint32>(-2));
    QTest::newRow("24 bits top-down") << topDown << std::uint32_t{0xFF} << std::uint32_t{0xFF0000};

    // 4 bits with a two-colour table; indices past the table read as black.
    QByteArray table(8, '\0');
    table[0] = char(0xFF); // 0: blue
    table[5] = char(0xFF); // 1: green
    QByteArray nibbles(4, '\0');
    nibbles[0] = char(0x1F); // 1 then 15 (past the table)
    QByteArray four = handMade(2, 1, 4, 0, table, nibbles);
    put32(four, 46, 2);
    QTest::newRow("4 bits, short table") << four << std::uint32_t{0xFF00} << std::uint32_t{0};
}

void TestBmpPixels::bitFieldsAndTopDown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::uint32_t, topLeft);
    QFETCH(std::uint32_t, bottomRight);
    const std::optional<BmpPixels> pixels = decode(bytes);
    QVERIFY(pixels);
    QCOMPARE(pixels->at(0, 0), topLeft);
    QCOMPARE(pixels->at(pixels->width - 1, pixels->height - 1), bottomRight);
}

void TestBmpPixels::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why"); // what the message says is wrong
    const QByteArray good = asBmp(pattern(6, 5));
    QTest::newRow("empty") << QByteArray() << "não é um bitmap";
    QTest::newRow("not a bitmap") << QByteArray("[QZ_Brisa]\nv0=40\n").leftJustified(80, ' ')
                                  << "não é um bitmap";
    QTest::newRow("header cut") << good.left(20) << "cabeçalho do bitmap está cortado";
    QTest::newRow("header only") << good.left(54) << "está cortado";
    QTest::newRow("last row cut") << good.left(good.size() - 1)
                                  << "os pixels de 6 × 5 pedem 100 bytes e o arquivo tem 99";

    QByteArray rle = good;
    put32(rle, 30, 1);
    QTest::newRow("RLE compressed") << rle << "comprimido";
    QByteArray huge = good;
    put32(huge, 18, 0x7FFFFFFF);
    QTest::newRow("width at the int limit") << huge << "2147483647 × 5 pixels";
    QByteArray widest = good;
    put32(widest, 22, 0x80000000u);
    QTest::newRow("height at the int limit, top-down") << widest << "de 1 a 16384";
    QByteArray most = good;
    put32(most, 18, 16384);
    put32(most, 22, 1025);
    put16(most, 28, 1);
    QTest::newRow("within the sides, past the pixels") << most << "mais que o limite de 16777216";
    QByteArray zero = good;
    put32(zero, 18, 0);
    QTest::newRow("no width") << zero << "0 × 5 pixels";
    QByteArray bits = good;
    put16(bits, 28, 7);
    QTest::newRow("7 bits a pixel") << bits << "7 bits por pixel";
    QByteArray offset = good;
    put32(offset, 10, 0xFFFFFFF0u);
    QTest::newRow("pixels past the end") << offset << "os pixels começam no byte 4294967280";
    QByteArray header = good;
    put32(header, 14, 0xFFFFFFF0u);
    QTest::newRow("header longer than the file") << header << "cabeçalho do bitmap está cortado";

    // 8 bits whose pixels follow the header at once: without a table, the pixels' own
    // bytes would be taken for the colours.
    QByteArray rows(8, '\0');
    QTest::newRow("8 bits without a colour table")
        << handMade(3, 2, 8, 0, {}, rows) << "8 bits por pixel (cores indexadas) e nenhuma tabela";
    QByteArray nibbles(4, '\0');
    QTest::newRow("4 bits without a colour table")
        << handMade(2, 2, 4, 0, {}, nibbles) << "nenhuma tabela de cores";
    QByteArray masks(12, '\0');
    QTest::newRow("bit masks on 24 bits")
        << handMade(1, 1, 24, 3, masks, QByteArray(4, '\0')) << "máscaras de cor";
}

void TestBmpPixels::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QString message;
    QVERIFY(!decode(bytes, &message));
    QVERIFY2(message.contains(why), qPrintable(message));
}

void TestBmpPixels::pastTheTableIsKept_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("index");
    // Two colours in the table; rows bottom-up, so the second row given is the top one.
    QTest::newRow("8 bits, top row") << 8
                                     << QByteArray::fromHex("01000000"
                                                            "00050000")
                                     << 1 << 0 << 5;
    QTest::newRow("8 bits, bottom row only") << 8
                                             << QByteArray::fromHex("00000900"
                                                                    "01000100")
                                             << 2 << 1 << 9;
    QTest::newRow("4 bits, second nibble") << 4
                                           << QByteArray::fromHex("00000000"
                                                                  "0f000000")
                                           << 1 << 0 << 15;
}

// Colours past a short table read as black and the first such pixel from the top is kept,
// so that a data picture, for which black is a value, can be refused.
void TestBmpPixels::pastTheTableIsKept()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, rows);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, index);
    QByteArray table(8, '\0');
    table[2] = char(0xFF); // 0: red
    table[5] = char(0xFF); // 1: green
    QByteArray bytes = handMade(3, 2, bits, 0, table, rows);
    put32(bytes, 46, 2);
    const std::optional<BmpPixels> pixels = decode(bytes);
    QVERIFY(pixels);
    QVERIFY(pixels->pastTable);
    QCOMPARE(pixels->pastTable->x, x);
    QCOMPARE(pixels->pastTable->y, y);
    QCOMPARE(pixels->pastTable->index, index);
    QCOMPARE(pixels->pastTable->tableSize, 2);
    QCOMPARE(pixels->at(x, y), std::uint32_t{0});
}

void TestBmpPixels::readerIsEmptyOutside()
{
    const auto reader = bmpPixelReader(*decode(asBmp(pattern(3, 2))));
    QVERIFY(reader(2, 1));
    QVERIFY(!reader(3, 0));
    QVERIFY(!reader(0, 2));
    QVERIFY(!reader(-1, 0));
    QVERIFY_THROWS_EXCEPTION(RegularFileError, readBmpFile("/nao/existe.bmp"));
}

QTEST_GUILESS_MAIN(TestBmpPixels)
#include "tst_bmppixels.moc"
