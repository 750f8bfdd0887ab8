/*
 * Checks the conversion between geographic coordinates and pixels of the country map, and the
 * reading of the two text files behind it, the projection settings and the list of capitals.
 * Parsers are first given text written in the tests, good and bad, so that accepted forms and
 * error messages are fixed independently of the real files. The shipped files are then loaded
 * through sourceData() and checked for plausible content. Errors arrive as exceptions, and the
 * tests on bad projection files also require the message to name the file.
 */
#include "core/Capitals.h"
#include "core/DataFolder.h"
#include "core/MapProjection.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {
// Deliberately uneven: a comment line, spaces around one equals sign and one Windows line ending.
// Every test that parses it thus also checks that the parser tolerates these.
const char* const kGood = "# comment\n"
                          "projecao=equiretangular\n"
                          "longitude_centro=-54.4\n"
                          "latitude_centro = -15.0\n"
                          "x_centro=196.5\r\n"
                          "y_centro=232\n"
                          "pixels_por_grau=10\n";

// The files shipped in data/, the sources of the generated Imagens folder.
QString sourceData(const char* name)
{
    return qEnvironmentVariable("QZB_TEST_DATA") + "/../data/" + name;
}
} // namespace

class TestMapProjection : public QObject
{
    Q_OBJECT

private slots:
    // The centre coordinates must land on the centre pixel, which fixes the offsets. The second
    // point moves one degree on both axes at once, so swapped axes or a wrong sign would show: y
    // grows southwards, from 232 to 242, and x eastwards, from 196.5 to about 206.16.
    void knownPointsLandWhereDrawn()
    {
        const MapProjection p = MapProjection::parse(kGood, "test");
        const PixelPoint centre = p.toPixel(-15.0, -54.4);
        QCOMPARE(centre.x, 196.5);
        QCOMPARE(centre.y, 232.0);
        // One degree of latitude is 10 pixels down; one of longitude 10·cos 15° across.
        const PixelPoint south = p.toPixel(-16.0, -53.4);
        QZB_COMPARE_NEAR(south.y, 242.0, 1e-9);
        QZB_COMPARE_NEAR(south.x, (196.5 + 10 * std::cos(15 * M_PI / 180)), 1e-9);
    }

    void roundTrip_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("Porto Alegre") << -30.03 << -51.23;
        QTest::newRow("Boa Vista, north of the equator") << 2.82 << -60.67;
        QTest::newRow("Ponta do Seixas, the far east") << -7.15 << -34.79;
        // Lands at about x −437 and y −318. Recovering the coordinates from there shows that
        // neither direction clamps to the picture.
        QTest::newRow("outside the picture") << 40.0 << -120.0;
    }

    void roundTrip()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        const MapProjection p = MapProjection::parse(kGood, "test");
        const PixelPoint px = p.toPixel(lat, lon);
        const GeoPoint back = p.toLatLon(px.x, px.y);
        QZB_COMPARE_NEAR(back.lat, lat, 1e-9);
        QZB_COMPARE_NEAR(back.lon, lon, 1e-9);
    }

    // Starts from a pixel, the opposite way to roundTrip, so the two conversions are shown to be
    // inverses in both orders.
    void pixelToCoordinatesAndBack()
    {
        const MapProjection p = MapProjection::parse(kGood, "test");
        const GeoPoint g = p.toLatLon(12.5, 450.25);
        const PixelPoint px = p.toPixel(g.lat, g.lon);
        QZB_COMPARE_NEAR(px.x, 12.5, 1e-9);
        QZB_COMPARE_NEAR(px.y, 450.25, 1e-9);
    }

    void badFileIsRefusedWithItsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString keys = "longitude_centro=-54.4\nlatitude_centro=-15\nx_centro=196.5\n"
                             "y_centro=232\n";
        QTest::newRow("missing key") << keys << "falta a chave pixels_por_grau";
        // Numbers in this file take a point only, whereas the dimensions typed into a project
        // accept a comma.
        QTest::newRow("comma decimal") << keys + "pixels_por_grau=10,5\n"
                                       << "linha 5: valor inválido para pixels_por_grau";
        QTest::newRow("not a number") << "x_centro=abc\n"
                                      << "linha 1: valor inválido para x_centro";
        QTest::newRow("empty value") << "x_centro=\n"
                                     << "linha 1: valor inválido";
        QTest::newRow("unknown key") << "escala=3\n"
                                     << "linha 1: chave desconhecida \"escala\"";
        QTest::newRow("no equals sign") << "x_centro 196\n"
                                        << "linha 1: esperado chave=valor";
        QTest::newRow("other projection") << "projecao=mercator\n"
                                          << "projeção desconhecida";
        QTest::newRow("zero scale") << keys + "pixels_por_grau=0\n"
                                    << "deve ser positivo";
        // The copy is needed because replace() edits the string in place. "-15" occurs once in the
        // text, so only the latitude changes.
        QTest::newRow("polar centre") << QString(keys).replace("-15", "85") + "pixels_por_grau=10\n"
                                      << "latitude_centro fora";
        QTest::newRow("empty file") << ""
                                    << "falta a chave";
    }

    void badFileIsRefusedWithItsLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            MapProjection::parse(text.toStdString(), "mapa_projecao.ini");
            // Reached only if the parser accepts the text; without it a bad file that raises no
            // error would pass the test.
            QFAIL("accepted");
        } catch (const MapProjectionError& e) {
            const QString what = QString::fromUtf8(e.what());
            QVERIFY2(what.startsWith("mapa_projecao.ini") && what.contains(message),
                     qPrintable(what));
        }
    }

    void missingFileNamesIt()
    {
        // An existing but empty folder, so what fails is finding the file and not opening the
        // folder. It is deleted when dir goes out of scope and must outlive the load.
        QTemporaryDir dir;
        try {
            MapProjection::load(DataFolder(dir.path().toStdString()));
            QFAIL("accepted");
        } catch (const MapProjectionError& e) {
            const QString what = QString::fromUtf8(e.what());
            QVERIFY2(what.contains("não encontrado") && what.contains("mapa_projecao.ini"),
                     qPrintable(what));
        }
    }

    // The shipped projection puts the whole country inside the 393 × 467 picture.
    void shippedProjectionFramesTheCountry()
    {
        const MapProjection p =
            MapProjection::loadFile(sourceData("mapa_projecao.ini").toStdString());
        // Latitude and longitude of the northernmost, southernmost, westernmost and easternmost
        // areas, in that order. If these four fall inside the picture, so does everything between
        // them, because x depends only on longitude and y only on latitude.
        const double extremes[][2] = {
            {5.27, -60.2}, {-33.75, -53.4}, {-7.4, -73.99}, {-7.15, -34.79}};
        for (const auto& e : extremes) {
            const PixelPoint px = p.toPixel(e[0], e[1]);
            QVERIFY(px.x > 0 && px.x < 393 && px.y > 0 && px.y < 467);
        }
    }

    void capitalsParse()
    {
        // Covers a comment, a blank line, spaces around the state code and a Windows line ending
        // after a longitude. None of them may add an entry or end up in a field.
        const auto list = parseCapitals("# header\n\nPorto Alegre; RS ;-30.03;-51.23\r\n"
                                        "Boa Vista;RR;2.82;-60.67\n",
                                        "capitais.txt");
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(list[0].name), QString("Porto Alegre"));
        QCOMPARE(QString::fromStdString(list[0].uf), QString("RS"));
        QZB_COMPARE_NEAR(list[0].lat, -30.03, 1e-12);
        QZB_COMPARE_NEAR(list[0].lon, -51.23, 1e-12);
        QZB_COMPARE_NEAR(list[1].lat, 2.82, 1e-12);
    }

    void badCapitalsLineIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("three fields") << "Natal;RN;-5.79\n"
                                      << "linha 1: esperado";
        QTest::newRow("comma decimal") << "#\nNatal;RN;-5,79;-35.21\n"
                                       << "linha 2: latitude inválida";
        // Reads as a number but is no longitude, so the range check has to refuse it and not the
        // number parser.
        QTest::newRow("longitude out of range") << "Natal;RN;-5.79;-535.21\n"
                                                << "longitude inválida";
        QTest::newRow("no name") << ";RN;-5.79;-35.21\n"
                                 << "nome ou UF vazio";
    }

    void badCapitalsLineIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            parseCapitals(text.toStdString(), "capitais.txt");
            QFAIL("accepted");
        } catch (const CapitalsError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }

    void missingCapitalsFileNamesIt()
    {
        QTemporaryDir dir;
        // Passes only if a CapitalsError is thrown; returning an empty list would fail.
        QVERIFY_THROWS_EXCEPTION(CapitalsError, loadCapitals(DataFolder(dir.path().toStdString())));
    }

    // All 27 federal units, each once, inside the country's latitudes and longitudes.
    void shippedCapitalsAreComplete()
    {
        const auto list = loadCapitalsFile(sourceData("capitais.txt").toStdString());
        QCOMPARE(list.size(), std::size_t(27));
        QSet<QString> units;
        for (const Capital& c : list) {
            units.insert(QString::fromStdString(c.uf));
            QVERIFY(c.lat > -34 && c.lat < 6 && c.lon > -74 && c.lon < -34);
        }
        // Taken with the list size above, this rules out duplicates: a repeated unit would leave
        // the list at 27 but shrink the set to 26.
        QCOMPARE(units.size(), 27);
        QVERIFY(units.contains("DF"));
    }
};

// Creates a core application without a graphical one, so the tests run on machines that have no
// display.
QTEST_GUILESS_MAIN(TestMapProjection)
#include "tst_mapprojection.moc"
