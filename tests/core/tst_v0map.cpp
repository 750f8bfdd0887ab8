#include "core/BmpPixels.h"
#include "core/DataFolder.h"
#include "core/IsoplethMap.h"
#include "core/MapSpeed.h"
#include "core/NumberFormat.h"
#include "core/SpeedField.h"
#include "core/V0Map.h"
#include "core/WindAnalysis.h"
#include "support/TestHelpers.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// A map of 400 × 400 pixels coded 40 m/s (R 100) everywhere but x ≥ 300, with (lat 0,
// lon -50) at the pixel (200, 200) and ten pixels to the degree.
MaskReader syntheticMask()
{
    return [](int x, int y) -> std::optional<std::uint32_t> {
        if (x < 0 || y < 0 || x >= 400 || y >= 400)
            return std::nullopt;
        return x >= 300 ? 0xFFFFFFu : 100u;
    };
}

V0Map syntheticMap()
{
    return V0Map(syntheticMask(), MapProjection(-50, 0, 200, 200, 10), std::nullopt);
}

// A 40 along the equator and a 45 one degree south, from longitude -55 to -45.
std::shared_ptr<const IsoplethMap> twoLines()
{
    std::vector<IsoplethLine> lines(2);
    lines[0] = {40, {{0, -55}, {0, -45}}, "Feição 1"};
    lines[1] = {45, {{-1, -55}, {-1, -45}}, "Feição 2"};
    return std::make_shared<IsoplethMap>(std::move(lines));
}

class SeparatorScope
{
public:
    explicit SeparatorScope(char c) : m_saved(displayDecimalSeparator())
    {
        setDisplayDecimalSeparator(c);
    }
    ~SeparatorScope() { setDisplayDecimalSeparator(m_saved); }

private:
    char m_saved;
};
} // namespace

// V0 read from a map to 0.1 m/s, never rounded down: the program's approximation (at the
// control points it is fitted to, and where its mask alone is known) and isopleths of a
// file, and what a reading does to the record.
class TestV0Map : public QObject
{
    Q_OBJECT

private:
    DataFolder data() const
    {
        return DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString());
    }

    // The generated data folder's map, read as qzb reads it.
    V0Map generatedMap() const
    {
        return V0Map::load(data(),
                           bmpPixelReader(readBmpFile(data().imagePath("mapa_gradiente.bmp"))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("QZB_DATA_DIR"), "QZB_DATA_DIR is not set");
        QVERIFY2(QFile::exists(QString::fromStdString(data().imagePath(SpeedField::kFileName))),
                 "the data folder was not generated");
    }

    void roundsUpToATenth_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("expected");
        QTest::newRow("a tenth stays") << 41.5 << 41.5;
        QTest::newRow("a whole number stays") << 30.0 << 30.0;
        QTest::newRow("a little above goes up") << 41.52 << 41.6;
        QTest::newRow("just below a tenth goes up to it") << 41.4999 << 41.5;
        QTest::newRow("0.09 above goes up, not down") << 45.09 << 45.1;
        QTest::newRow("arithmetic noise above a tenth stays") << 45.3000004 << 45.3;
        QTest::newRow("45.3 as a sum gives") << (45.2 + 0.1) << 45.3;
    }

    void roundsUpToATenth()
    {
        QFETCH(double, speed);
        QFETCH(double, expected);
        QZB_COMPARE_NEAR(roundSpeedUp(speed), expected, 1e-9);
        QVERIFY(roundSpeedUp(speed) >= speed - 0.001);
    }

    void speedTextUsesTheDisplaySeparator_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma") << "," << 45.3 << "45,3";
        QTest::newRow("point") << "." << 45.3 << "45.3";
        QTest::newRow("whole, no decimal") << "," << 45.0 << "45";
        QTest::newRow("whole after arithmetic") << "," << (44.9 + 0.1) << "45";
        QTest::newRow("a tenth below a whole") << "," << 49.9 << "49,9";
    }

    void speedTextUsesTheDisplaySeparator()
    {
        QFETCH(QString, separator);
        QFETCH(double, speed);
        QFETCH(QString, text);
        const SeparatorScope scope(separator.at(0).toLatin1());
        QCOMPARE(QString::fromStdString(mapSpeedText(speed)), text);
        QCOMPARE(QString::fromStdString(mapSpeedLabel(speed)), text + " m/s");
    }

    void maskCodingToATenth_data()
    {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<double>("speed"); // -1: no speed
        QTest::newRow("R 0") << 0u << 30.0;
        QTest::newRow("R 153") << 153u << 45.3;
        QTest::newRow("R 200") << 200u << 50.0;
        QTest::newRow("R 209 is 50 as in whole numbers") << 209u << 50.0;
        QTest::newRow("R 210 is above 50") << 210u << -1.0;
        QTest::newRow("green and blue do not count") << 0xFFFF64u << 40.0;
        QTest::newRow("white") << 0xFFFFFFu << -1.0;
    }

    void maskCodingToATenth()
    {
        QFETCH(uint, colour);
        QFETCH(double, speed);
        const std::optional<double> read = maskSpeedTenths(colour);
        QCOMPARE(read.has_value(), speed >= 0);
        if (read)
            QZB_COMPARE_NEAR(*read, speed, 1e-9);
    }

    // At each control point inside the map the approximation gives the point's own value
    // (within 30..50), as the field is drawn through them: 46.3 at Porto Alegre, not 46.
    void approximationGivesEachControlPointsValue()
    {
        const V0Map map = generatedMap();
        const SpeedField field = SpeedField::load(data());
        int checked = 0;
        for (const SpeedField::ControlPoint& p : field.points()) {
            const std::optional<std::pair<int, int>> pixel = map.pixelOf(p.lat, p.lon);
            if (!pixel || !map.coded(pixel->first, pixel->second))
                continue;
            const std::optional<double> v0 = map.atPlace(p.lat, p.lon);
            QVERIFY2(v0, p.place.c_str());
            const double expected = std::clamp(p.speed, 30.0, 50.0);
            if (std::abs(*v0 - expected) > 1e-9)
                QFAIL(qPrintable(QString("%1: read %2, its value is %3")
                                     .arg(QString::fromStdString(p.place))
                                     .arg(*v0)
                                     .arg(expected)));
            ++checked;
        }
        QVERIFY2(checked >= 50, qPrintable(QString::number(checked)));
    }

    // Anywhere on the map the reading is the field at the pixel's centre raised to the
    // next tenth, and the mask alone (without the control points) never reads less.
    void neverBelowTheField()
    {
        const V0Map map = generatedMap();
        const V0Map maskOnly(bmpPixelReader(readBmpFile(data().imagePath("mapa_gradiente.bmp"))),
                             map.projection(), std::nullopt);
        const SpeedField field = SpeedField::load(data());
        for (int y = 0; y < kMapHeight; y += 3)
            for (int x = 0; x < kMapWidth; x += 3) {
                const std::optional<double> v0 = map.atPixel(x, y);
                QCOMPARE(v0.has_value(), map.coded(x, y));
                if (!v0)
                    continue;
                const GeoPoint g = map.projection()->toLatLon(x + 0.5, y + 0.5);
                const double exact = std::clamp(field.at(g.lon, g.lat), 30.0, 50.0);
                const double coded = *maskOnly.atPixel(x, y);
                if (*v0 < exact - 0.001 || *v0 > exact + 0.1 || coded < exact - 0.001 ||
                    coded > exact + 0.1)
                    QFAIL(qPrintable(QString("pixel %1,%2: field %3, read %4, coded %5")
                                         .arg(x)
                                         .arg(y)
                                         .arg(exact)
                                         .arg(*v0)
                                         .arg(coded)));
            }
    }

    void publishedSpeeds_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // Values published for these towns, a few tenths above as the control points are.
        QTest::newRow("Porto Alegre 46") << -30.03 << -51.23 << 46.0 << 46.5;
        QTest::newRow("Maringá 45") << -23.42 << -51.94 << 45.0 << 45.5;
        QTest::newRow("Sertanópolis 45") << -23.06 << -51.04 << 45.0 << 45.5;
        QTest::newRow("Joaçaba 45") << -27.18 << -51.50 << 45.0 << 45.5;
        QTest::newRow("Belo Horizonte 32, between 30 and 35") << -19.92 << -43.94 << 31.0 << 33.0;
        // Estimates of common tables.
        QTest::newRow("Manaus 30") << -3.12 << -60.02 << 30.0 << 30.0;
        QTest::newRow("Recife 30") << -8.05 << -34.88 << 30.0 << 30.0;
        QTest::newRow("Cuiabá 30") << -15.60 << -56.10 << 30.0 << 31.0;
        QTest::newRow("Brasília 35") << -15.79 << -47.88 << 35.0 << 36.0;
        QTest::newRow("Rio de Janeiro 35") << -22.91 << -43.17 << 35.0 << 36.0;
        QTest::newRow("São Paulo 40") << -23.55 << -46.63 << 40.0 << 41.0;
        QTest::newRow("Curitiba 42") << -25.43 << -49.27 << 42.0 << 43.0;
        QTest::newRow("Campo Grande 45") << -20.45 << -54.62 << 45.0 << 46.0;
        QTest::newRow("Foz do Iguaçu 45 to 50") << -25.52 << -54.59 << 45.0 << 50.0;
    }

    void publishedSpeeds()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, low);
        QFETCH(double, high);
        const std::optional<double> v0 = generatedMap().atPlace(lat, lon);
        QVERIFY(v0);
        QVERIFY2(*v0 >= low && *v0 <= high, qPrintable(QString("read %1").arg(*v0)));
    }

    void outsideTheCountryReadsNothing_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("Atlantic off Bahia") << -15.0 << -36.5;
        QTest::newRow("Atlantic off Rio Grande do Sul") << -33.0 << -47.0;
        QTest::newRow("Paraguay, Asunción") << -25.28 << -57.63;
        QTest::newRow("Bolivia, La Paz") << -16.5 << -68.15;
        QTest::newRow("north of the picture") << 20.0 << -50.0;
        QTest::newRow("far away") << 1e300 << -1e300;
    }

    void outsideTheCountryReadsNothing()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QVERIFY(!generatedMap().atPlace(lat, lon));
    }

    // A place given by coordinates is read at the place itself and keeps where V0 came
    // from; one outside the coded area changes nothing.
    void placingByCoordinates()
    {
        const SeparatorScope scope(',');
        V0Map map = syntheticMap();
        WindAnalysis a;
        a.Modified = false;

        MarkerResult r = mapPlaceAt(a, map, -0.25, -50.0);
        QVERIFY(r.speedTaken && r.redrawPin);
        QCOMPARE(a.V0Text, std::string("40"));
        QCOMPARE(a.V0From, V0Origin::Approximation);
        QCOMPARE(a.MarkerX, 200);
        QCOMPARE(a.MarkerY, 202);
        QVERIFY(a.Modified);

        // A quarter of a degree from the 40, three quarters from the 45.
        map.setIsopleths(twoLines(), "isopletas.geojson");
        r = mapPlaceAt(a, map, -0.25, -50.0);
        QVERIFY(r.speedTaken);
        QCOMPARE(a.V0Text, std::string("41,3")); // 41.25 raised
        QCOMPARE(a.MapSpeed, 41.3);
        QCOMPARE(QString::fromStdString(r.label), QS("41,3 m/s"));
        QCOMPARE(a.V0From, V0Origin::Isopleths);
        QCOMPARE(a.V0IsoplethFile, std::string("isopletas.geojson"));

        // Outside the coded area (x ≥ 300, east of longitude -40).
        a.Modified = false;
        r = mapPlaceAt(a, map, -0.5, -39.0);
        QVERIFY(!r.speedTaken && !r.redrawPin);
        QCOMPARE(a.V0Text, std::string("41,3"));
        QCOMPARE(a.MarkerX, 200);
        QCOMPARE(a.MarkerY, 202);
        QCOMPARE(a.MapSpeed, 41.3);
        QVERIFY(!a.Modified);
    }

    // A click reads the centre of its pixel; the pointer's label shows the same.
    void clickReadsThePixelsCentre()
    {
        const SeparatorScope scope('.');
        V0Map map = syntheticMap();
        map.setIsopleths(twoLines(), "linhas.kml");
        WindAnalysis a;
        // The centre of pixel (200, 204) is 0.45° south of the 40: 40 + 5 · 0.45.
        QCOMPARE(QString::fromStdString(mapPointerMove(a, 200, 204, map)), QS("42.3 m/s"));
        const MarkerResult r = mapPlaceMarker(a, map);
        QVERIFY(r.speedTaken);
        QCOMPARE(a.V0Text, std::string("42.3"));
        QCOMPARE(a.MarkerX, 200);
        QCOMPARE(a.MarkerY, 204);

        // Back to the approximation: the mask's 40.
        map.setIsopleths(nullptr, "linhas.kml");
        mapPointerMove(a, 100, 100, map);
        mapPlaceMarker(a, map);
        QCOMPARE(a.V0Text, std::string("40"));
        QCOMPARE(a.V0From, V0Origin::Approximation);
        QCOMPARE(a.V0IsoplethFile, std::string());
    }

    // Isopleths need the projection to know where a pixel lies: without it nothing is
    // read, rather than the approximation under the file's name.
    void isoplethsWithoutProjectionReadNothing()
    {
        V0Map map(syntheticMask(), std::nullopt, std::nullopt);
        QCOMPARE(map.atPixel(100, 100).value_or(-1), 40.0);
        map.setIsopleths(twoLines(), "isopletas.geojson");
        QVERIFY(!map.atPixel(100, 100));
    }

    void markedPlaceIsThePinsPixelCentre()
    {
        const MapProjection projection(-50, 0, 200, 200, 10);
        WindAnalysis a;
        QVERIFY(!markedPlace(a, projection));
        a.MarkerX = 210;
        a.MarkerY = 195;
        const std::optional<GeoPoint> g = markedPlace(a, projection);
        QVERIFY(g);
        QZB_COMPARE_NEAR(g->lat, 0.45, 1e-12);
        QZB_COMPARE_NEAR(g->lon, -48.95, 1e-12);
    }
};

QTEST_GUILESS_MAIN(TestV0Map)
#include "tst_v0map.moc"
