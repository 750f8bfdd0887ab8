/*
 * Checks the generated pictures at three levels: the raw bytes of the bitmap files, the speed
 * coded in the mask's red channel, and the picture MapPicture renders with a pin on it. The
 * expected pictures come from the folder that QZB_DATA_DIR names, which initTestCase verifies
 * before the other tests run. The refusal tests build an Imagens folder of their own in a
 * temporary directory, spoil or leave out one file there, and read the reason from the
 * MapPictureError. Each test loads its pictures afresh, so none depends on what another left
 * behind.
 */
#include "core/DataFolder.h"
#include "core/MapProjection.h"
#include "core/MapSpeed.h"
#include "diagrams/MapPicture.h"
#include "support/TestHelpers.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

// The map pictures as the build generates them: the mask's coding, the pin's placement
// and the speeds engineers expect at known places.
class TestMapPicture : public QObject
{
    Q_OBJECT

private:
    // Encodes a white picture of the given image's size. The callers pass images whose pixels were
    // never set, so the fill must come before the save. Size is then the only thing wrong with the
    // file.
    static QByteArray bmp(QImage image)
    {
        image.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }

    // An 8-bit picture whose pixels follow its header at once.
    static QByteArray withoutColourTable(int width, int height)
    {
        QImage indexed(width, height, QImage::Format_Indexed8);
        indexed.setColorCount(2);
        indexed.setColor(0, qRgb(100, 0, 0));
        indexed.setColor(1, qRgb(255, 255, 255));
        indexed.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        indexed.save(&buffer, "BMP");
        // Bytes 10 to 13 of a bitmap hold the offset of its pixels. It is read before anything is
        // cut, because the size of the colour table follows from it: the table fills the space
        // from byte 54, where the 14-byte and 40-byte headers end, up to that offset.
        const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + 10);
        bytes.remove(54, static_cast<qsizetype>(offset) - 54);
        // With the table gone the pixels start at 54. The header has to say so, or a reader would
        // start too far into the rows.
        qToLittleEndian<quint32>(54, bytes.data() + 10);
        // The count of colours used is cleared too, so the header no longer announces the entries
        // that were removed.
        qToLittleEndian<quint32>(0, bytes.data() + 46);
        return bytes;
    }

    DataFolder data() const
    {
        return DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("QZB_DATA_DIR"), "QZB_DATA_DIR is not set");
        // One file stands for the whole folder here. When initTestCase fails, Qt Test runs none of
        // the test functions, so a missing folder gives one clear message instead of a failure in
        // each.
        QVERIFY2(QFile::exists(QString::fromStdString(data().imagePath("mapa.bmp"))),
                 "the data folder was not generated");
    }

    // The rows fix the coding as 30 plus the red value divided by 10, rounded down: 9 gives 30 +
    // 0, 100 gives 30 + 10 and 209 gives 30 + 20. From 210 on the result is -1, the same value
    // that white gives, so -1 alone does not tell "outside" from "above 50".
    void maskColourCoding_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("speed");
        QTest::newRow("R 0 is 30") << 0 << 0 << 0 << 30;
        QTest::newRow("R 9 is still 30") << 9 << 0 << 0 << 30;
        QTest::newRow("R 10 is 31") << 10 << 0 << 0 << 31;
        QTest::newRow("R 100 is 40") << 100 << 0 << 0 << 40;
        QTest::newRow("R 209 is 50") << 209 << 0 << 0 << 50;
        QTest::newRow("R 210 is above 50") << 210 << 0 << 0 << -1;
        QTest::newRow("white is outside") << 255 << 255 << 255 << -1;
        QTest::newRow("green and blue do not count") << 100 << 255 << 255 << 40;
        QTest::newRow("almost white is above 50") << 255 << 255 << 254 << -1;
    }

    // The colour goes through the same conversion the page uses (QImage pixel to the
    // 0x00BBGGRR value), so a swapped red and blue would show here.
    void maskColourCoding()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(int, speed);
        // Just one pixel of the 3 × 2 picture carries the tested colour, so a reader that mixed up
        // x and y or missed by one would meet white. If red and blue were swapped, the row with
        // red 100 alone would read 0 and give 30 instead of 40.
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        image.setPixel(1, 1, qRgb(r, g, b));
        const MaskReader read = imageMaskReader(image);
        QCOMPARE(mapSpeedAt(*read(1, 1)), speed);
        // Column 3 is the first one past the right edge and row -1 the first above the top. Both
        // must give an empty optional, not a colour.
        QVERIFY(!read(3, 1).has_value());
        QVERIFY(!read(1, -1).has_value());
    }

    // Windows bitmaps, 24 bits, uncompressed, no palette: what the program reads, and what
    // an engineer who replaces them must supply.
    void filesAreUncompressed24BitBitmaps_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("map") << "mapa.bmp" << 393 << 467;
        QTest::newRow("mask") << "mapa_gradiente.bmp" << 393 << 467;
        QTest::newRow("pin") << "qzb_pin.bmp" << 21 << 36;
        QTest::newRow("S1 picture") << "fator_s1.bmp" << 393 << 480;
    }

    void filesAreUncompressed24BitBitmaps()
    {
        QFETCH(QString, file);
        QFETCH(int, width);
        QFETCH(int, height);
        QFile f(QString::fromStdString(data().imagePath(file.toStdString())));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The header fields checked below end at byte 49, so this length keeps each of those reads
        // inside the array.
        QVERIFY(bytes.size() > 54);
        // Reads a little-endian number from its last byte to its first. A width of 393 is stored
        // as 89 01 in hexadecimal: v becomes 0x01, then 0x0189. The cast matters because a signed
        // char of 0x89 would extend its sign and set all the higher bits.
        auto le = [&](int at, int size) {
            qint64 v = 0;
            for (int i = size - 1; i >= 0; --i)
                v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(le(18, 4), qint64(width));
        // A positive height also means the rows are stored bottom-up. The negative height of a
        // top-down bitmap would come out of le as a huge positive number and fail here.
        QCOMPARE(le(22, 4), qint64(height));
        QCOMPARE(le(28, 2), qint64(24)); // bits per pixel
        QCOMPARE(le(30, 4), qint64(0));  // BI_RGB
        QCOMPARE(le(46, 4), qint64(0));  // no palette
        // Reading back through Qt gives the bytes of the file exactly (bottom-up rows).
        const QImage image(f.fileName());
        QCOMPARE(image.size(), QSize(width, height));
        const qint64 offset = le(10, 4);
        // Bitmap rows are padded to a multiple of four bytes: 393 pixels take 1179 bytes and
        // become 1180, and the pin's 21 take 63 and become 64.
        const int rowBytes = (width * 3 + 3) & ~3;
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 5) {
                // The picture's top row is the last one in the file, hence height - 1 - y. Within
                // a pixel the bytes run blue, green, red.
                const int at = static_cast<int>(offset) + (height - 1 - y) * rowBytes + x * 3;
                const QRgb expected = qRgb(static_cast<unsigned char>(bytes[at + 2]),
                                           static_cast<unsigned char>(bytes[at + 1]),
                                           static_cast<unsigned char>(bytes[at]));
                if ((image.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF))
                    QFAIL(qPrintable(QString("pixel %1,%2 differs").arg(x).arg(y)));
            }
    }

    // Every pixel of the generated mask is white or a speed; neighbouring pixels never
    // jump by more than 1 m/s, which an isopleth drawn between them could not show.
    void generatedMaskHoldsOnlyValidSmoothCodes()
    {
        const MapPicture pictures(data());
        const QImage& mask = pictures.mask();
        QCOMPARE(mask.size(), pictures.map().size());
        // Counts the pixels that carry a speed. Of the 393 × 467 = 183531 pixels, the limits at
        // the end accept roughly 22 to 49 per cent.
        int coded = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const QRgb c = mask.pixel(x, y);
                const int v = mapSpeedAt(MaskColour(c));
                const bool white = (c & 0xFFFFFF) == 0xFFFFFF;
                // White has to be set apart first, since it also yields -1. Any other colour with
                // red above 209 yields -1 as well and fails the lower limit.
                if (!white && (v < 30 || v > 50))
                    QFAIL(qPrintable(QString("pixel %1,%2 carries no speed").arg(x).arg(y)));
                if (white)
                    continue;
                ++coded;
                // The edge test comes first so that pixel() is not asked for a column past the
                // last. A white neighbour is passed over, because at the border there is no speed
                // to compare.
                if (x + 1 < mask.width() && (mask.pixel(x + 1, y) & 0xFFFFFF) != 0xFFFFFF) {
                    const int right = mapSpeedAt(MaskColour(mask.pixel(x + 1, y)));
                    if (std::abs(right - v) > 1)
                        QFAIL(qPrintable(QString("jump at %1,%2").arg(x).arg(y)));
                }
            }
        // Brazil covers roughly a third of the picture.
        QVERIFY2(coded > 40000 && coded < 90000, qPrintable(QString::number(coded)));
    }

    void coordinatesToPixelAndBack()
    {
        const MapProjection projection = MapProjection::load(data());
        for (double lat = -33; lat <= 5; lat += 2.5)
            for (double lon = -73; lon <= -35; lon += 3.1) {
                // The pixel position keeps its fraction, which is why the way back can be held to
                // 1e-9 degrees.
                const PixelPoint p = projection.toPixel(lat, lon);
                QVERIFY(p.x >= 0 && p.x < 393 && p.y >= 0 && p.y < 467);
                const GeoPoint back = projection.toLatLon(p.x, p.y);
                QZB_COMPARE_NEAR(back.lat, lat, 1e-9);
                QZB_COMPARE_NEAR(back.lon, lon, 1e-9);
                // The centre of the pixel holding the point is within half a pixel of it.
                const GeoPoint centre =
                    projection.toLatLon(std::floor(p.x) + 0.5, std::floor(p.y) + 0.5);
                // Half a pixel is 0.5 / pixelsPerDegree() degrees of latitude; the extra 1e-9
                // absorbs rounding when a point falls on a pixel's edge.
                QZB_COMPARE_NEAR(centre.lat, lat, 0.5 / projection.pixelsPerDegree() + 1e-9);
            }
    }

    // The pin's point lands on the marker; around it the map shows through.
    void pinPointLandsOnTheMarker()
    {
        const MapPicture pictures(data());
        const QImage& pin = pictures.pin();
        // The pin has no alpha channel: the colour of its bottom left pixel marks what is
        // transparent.
        const QRgb transparent = pin.pixel(0, pin.height() - 1);
        QVERIFY(pin.pixel(MapPicture::kPinPointX, MapPicture::kPinPointY) != transparent);

        // Far enough from the edges for the whole 21 × 36 pin to fit, so tx and ty below stay
        // inside the map.
        const int mx = 200, my = 300;
        const QImage drawn = pictures.render(mx, my);
        QCOMPARE(drawn.size(), pictures.map().size());
        int pinPixels = 0;
        for (int y = 0; y < pin.height(); ++y)
            for (int x = 0; x < pin.width(); ++x) {
                const int tx = mx - MapPicture::kPinPointX + x;
                const int ty = my - MapPicture::kPinPointY + y;
                const QRgb expected =
                    pin.pixel(x, y) == transparent ? pictures.map().pixel(tx, ty) : pin.pixel(x, y);
                QCOMPARE(drawn.pixel(tx, ty) & 0xFFFFFF, expected & 0xFFFFFF);
                pinPixels += pin.pixel(x, y) != transparent;
            }
        // Without a fair number of opaque pixels, out of 21 × 36 = 756, the loop would merely have
        // compared the map with itself.
        QVERIFY(pinPixels > 100);
        QCOMPARE(drawn.pixel(mx, my) & 0xFFFFFF,
                 pin.pixel(MapPicture::kPinPointX, MapPicture::kPinPointY) & 0xFFFFFF);
        // Outside the pin's box the map is untouched, and the source map keeps no pin.
        QCOMPARE(drawn.pixel(mx + 15, my), pictures.map().pixel(mx + 15, my));
        QVERIFY(pictures.render(mx, my) == drawn);
    }

    // A zero in either coordinate means that no place is marked, even when the other one is valid.
    void noPinWhenAMarkerCoordinateIsZero_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("no place") << 0 << 0;
        QTest::newRow("x 0") << 0 << 300;
        QTest::newRow("y 0") << 200 << 0;
    }

    void noPinWhenAMarkerCoordinateIsZero()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        const MapPicture pictures(data());
        QVERIFY(pictures.render(x, y) == pictures.map());
    }

    // Column 392 is the map's last and row 2 is near its top, so the pin cannot fit whole. What
    // sticks out is dropped: the picture keeps its size and the pin's point is still drawn.
    void pinNearTheEdgeIsClipped()
    {
        const MapPicture pictures(data());
        const QImage drawn = pictures.render(392, 2);
        QCOMPARE(drawn.size(), pictures.map().size());
        QCOMPARE(drawn.pixel(392, 2) & 0xFFFFFF,
                 pictures.pin().pixel(MapPicture::kPinPointX, MapPicture::kPinPointY) & 0xFFFFFF);
    }

    void missingPictureNamesTheFile_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("map") << "mapa.bmp";
        QTest::newRow("mask") << "mapa_gradiente.bmp";
        QTest::newRow("pin") << "qzb_pin.bmp";
    }

    void missingPictureNamesTheFile()
    {
        QFETCH(QString, missing);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/Imagens"));
        for (const char* name : {"mapa.bmp", "mapa_gradiente.bmp", "qzb_pin.bmp"})
            if (missing != name)
                QVERIFY(QFile::copy(QString::fromStdString(data().imagePath(name)),
                                    dir.path() + "/Imagens/" + name));
        try {
            MapPicture pictures{DataFolder(dir.path().toStdString())};
            // QFAIL returns from the function and throws nothing, so it does not end up in the
            // handler below.
            QFAIL("no error for a missing picture");
        } catch (const MapPictureError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains("\"" + missing + "\"") && message.contains("encontrado"),
                     qPrintable(message));
        }
    }

    // A picture the window would show wrongly is refused, naming the file and what is
    // wrong: Qt's reader fills a mask cut short with black, which reads as 30 m/s.
    void faultyPictureIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: the generated file cut to a quarter
        QTest::addColumn<QString>("why");
        QTest::newRow("mask cut to a quarter")
            << "mapa_gradiente.bmp" << QByteArray() << "não pôde ser lido: o bitmap está cortado";
        QTest::newRow("map cut to a quarter") << "mapa.bmp" << QByteArray() << "está cortado";
        // The mask must match the map exactly, and one row less is the smallest departure from it.
        QTest::newRow("mask a row short")
            << "mapa_gradiente.bmp" << bmp(QImage(393, 466, QImage::Format_RGB32))
            << "tem 393 × 466 pixels; o programa espera 393 × 467";
        QTest::newRow("map of another size")
            << "mapa.bmp" << bmp(QImage(400, 480, QImage::Format_RGB32)) << "tem 400 × 480 pixels";
        // The pin has a least size, not a fixed one. A width of 10 ends at column 9, and the
        // expected minimum of 11 shows that column 10 must exist.
        QTest::newRow("pin without its point")
            << "qzb_pin.bmp" << bmp(QImage(10, 36, QImage::Format_RGB32))
            << "o programa espera pelo menos 11 × 36";
        // The size is right here, so the refusal can come only from the missing table.
        QTest::newRow("8-bit mask without its colour table")
            << "mapa_gradiente.bmp" << withoutColourTable(393, 467) << "nenhuma tabela de cores";
    }

    void faultyPictureIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/Imagens"));
        for (const char* file : {"mapa.bmp", "mapa_gradiente.bmp", "qzb_pin.bmp"})
            QVERIFY(QFile::copy(QString::fromStdString(data().imagePath(file)),
                                dir.path() + "/Imagens/" + file));
        QFile f(dir.path() + "/Imagens/" + name);
        // The cut keeps the header, which still promises 393 × 467 pixels. The rows alone need
        // 1180 × 467 = 551060 bytes and only about a quarter of them remain. The file is closed
        // again because an open QFile cannot be opened a second time for writing.
        if (bytes.isEmpty()) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
            bytes.truncate(bytes.size() / 4);
            f.close();
        }
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
        // Closing flushes the buffered bytes to disk before MapPicture reads the file.
        f.close();
        try {
            MapPicture pictures{DataFolder(dir.path().toStdString())};
            QFAIL("the faulty picture was read");
        } catch (const MapPictureError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.startsWith("O arquivo de imagem \"" + name + "\""), e.what());
            QVERIFY2(message.contains(why), e.what());
            QVERIFY2(message.contains(dir.path() + "/Imagens/" + name), e.what());
        }
    }

    void unreadablePictureIsAnError()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/Imagens"));
        QFile bad(dir.path() + "/Imagens/mapa_gradiente.bmp");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("BM not a bitmap");
        bad.close();
        try {
            // Loads the mask on its own, since the folder holds no other picture and the
            // constructor needs all three. The 15 bytes begin with the bitmap signature but are
            // too short for the headers.
            MapPicture::loadImage(DataFolder(dir.path().toStdString()), MapPicture::kMaskFile);
            QFAIL("no error for an unreadable picture");
        } catch (const MapPictureError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("não pôde ser lido"), e.what());
        }
    }
};

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMapPicture)
#include "tst_mappicture.moc"
