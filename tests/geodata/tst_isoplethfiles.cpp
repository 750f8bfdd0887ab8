/*
 * Drives readIsoplethFile with real files on disk and checks the V0 it interpolates, the lines it
 * keeps and the reason it gives for each refusal. The good maps come from fixtures; the bad ones
 * are mostly short GeoJSON or KML texts put together by the helpers. They go through write() into
 * one temporary folder, because the reader takes a path and names the file in its errors. A map
 * that is read answers through speedAt and lines(), while a refusal arrives as an IsoplethError
 * whose text is compared with the row's reason.
 */
#include "core/IsoplethMap.h"
#include "geodata/IsoplethFile.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {
// The synthetic maps of data/:
// - paralelas: lines along parallels between longitudes -50 and -46, the 40 at latitude
//   -20, the 45 just south of it at -21 and the 35 far north at -10. From a point at
//   longitude -48 the distance to each line is the difference of latitude, so V0 can be
//   worked out by hand. The KML gives the speeds each way KML files carry them (a number
//   as name, Data, SimpleData with a decimal comma).
// - aneis: a 45 ring inside a 40 ring, squares centred on (-15, -50); the 40 spans 3° each
//   way of the centre, the 45 one degree (in GeoJSON a LineString and a Polygon).
// - vale: two 40s in one MultiLineString, at -20 and -22, with the 45 between them.
QByteArray fixture(const QString& name)
{
    QFile f(testDataPath("geodata/data/" + name));
    // The QVERIFY macros leave a function with a plain return, which one that returns a value
    // cannot use. qFatal stops the program instead.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// Wraps one LineString as the first feature of a collection, which is why the messages expected
// from it say "Feição 1". Both arguments go in as raw JSON, so a row can pass a wrong type, but
// they must be well formed or the refusal would be about the JSON itself.
QByteArray oneLine(const QByteArray& properties, const QByteArray& coordinates)
{
    return "{\"type\": \"FeatureCollection\", \"features\": [{\"type\": \"Feature\", "
           "\"properties\": " +
           properties +
           ", \"geometry\": {\"type\": \"LineString\", \"coordinates\": " + coordinates + "}}]}";
}

// The KML counterpart: the name carries the speed, and the coordinates are pairs of
// longitude,latitude separated by spaces. Nothing is escaped, so the arguments must not hold
// markup characters.
QByteArray kmlLine(const QByteArray& name, const QByteArray& coordinates)
{
    return "<kml><Placemark><name>" + name + "</name><LineString><coordinates>" + coordinates +
           "</coordinates></LineString></Placemark></kml>";
}

// Builds a JSON array of points along the parallel -20, spaced 0.00001° apart. Five decimals keep
// neighbours distinct, and 65537 points reach only about -49.345, so no point is refused for its
// range before the count matters.
QByteArray manyPoints(int count)
{
    QByteArray coordinates = "[";
    for (int i = 0; i < count; ++i)
        coordinates += (i ? ",[" : "[") + QByteArray::number(-50 + i * 1e-5, 'f', 5) + ",-20]";
    return coordinates + "]";
}
} // namespace

// Isopleth files of GeoJSON and KML: V0 read between the lines as an engineer reads the
// figure, and every file that cannot be used refused with the reason.
class TestIsoplethFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsV0BetweenTheLines_data();
    void readsV0BetweenTheLines();
    void refusesWhatCannotBeUsed_data();
    void refusesWhatCannotBeUsed();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void keepsEveryLineWithItsSpeed();

private:
    // Replaces any earlier file of the same name and returns its path. The file is closed as the
    // function returns, so the reader finds all the bytes on disk.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Shared by all the tests and removed with the object. File names therefore have to differ
    // wherever a leftover would matter, as for the folder and the pipe.
    QTemporaryDir m_dir;
};

void TestIsoplethFiles::readsV0BetweenTheLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("expected");

    // Both formats describe the same map, so each place must give the same V0 from either.
    for (const char* suffix : {"geojson", "kml"}) {
        const QString file = QString("paralelas.") + suffix;
        const QByteArray bytes = fixture(file);
        // 0.3° from the 40, 0.7° from the 45: 40 + 5 · 0.3.
        QTest::addRow("%s: between two lines, 30 %% of the way", suffix)
            << file << bytes << -20.3 << -48.0 << 41.5;
        QTest::addRow("%s: between two lines, midway", suffix)
            << file << bytes << -20.5 << -48.0 << 42.5;
        QTest::addRow("%s: on a line", suffix) << file << bytes << -20.0 << -48.0 << 40.0;
        // At -47.3 no end of the line is near: the distance has to be measured to the segment, not
        // to its points.
        QTest::addRow("%s: on a line, between its points", suffix)
            << file << bytes << -21.0 << -47.3 << 45.0;
        // Past the outermost line the speed stays at that line's value. Carrying on at 5 m/s per
        // degree would give 55 here, 2° beyond the 45.
        QTest::addRow("%s: beyond the outer line south", suffix)
            << file << bytes << -23.0 << -48.0 << 45.0;
        QTest::addRow("%s: beyond the outer line north", suffix)
            << file << bytes << -5.0 << -48.0 << 35.0;
        // Nearest the 40, whose other neighbour, the 45, is near but on the same side as
        // the 40: the place lies between the 40 and the far 35. 40 − 5 · 0.4/10.
        QTest::addRow("%s: just outside a line, its other neighbour far", suffix)
            << file << bytes << -19.6 << -48.0 << 39.8;
        // 4.4° from the 40, 5.6° from the 35.
        QTest::addRow("%s: between lines far apart", suffix)
            << file << bytes << -15.6 << -48.0 << 37.8;
    }
    // The inner ring runs from -51 to -49 in longitude and the outer one from -53 to -47. A place
    // inside the inner ring is enclosed by the 45 alone, and one outside the outer ring has only
    // the 40 beside it, so neither is interpolated.
    for (const char* suffix : {"geojson", "kml"}) {
        const QString file = QString("aneis.") + suffix;
        const QByteArray bytes = fixture(file);
        QTest::addRow("%s: inside the inner ring", suffix)
            << file << bytes << -15.0 << -50.0 << 45.0;
        // Only 0.2° from the inner ring's east side, yet still inside it, so the 40 must have no
        // influence.
        QTest::addRow("%s: inside the inner ring, near its edge", suffix)
            << file << bytes << -15.0 << -49.2 << 45.0;
        // 1° from the 45 at -49 and 1° from the 40 at -47.
        QTest::addRow("%s: between the rings, midway", suffix)
            << file << bytes << -15.0 << -48.0 << 42.5;
        // 0.5° from the 45, 1.5° from the 40 (along the parallel both): 45 − 5 · 0.25.
        QTest::addRow("%s: between the rings, a quarter of the way", suffix)
            << file << bytes << -15.0 << -48.5 << 43.75;
        QTest::addRow("%s: on the inner ring's corner", suffix)
            << file << bytes << -14.0 << -49.0 << 45.0;
        QTest::addRow("%s: outside the outer ring", suffix)
            << file << bytes << -15.0 << -45.0 << 40.0;
    }
    // The place is 0.5° north of the 40 at -22 and has the 45 on its other side. The result is
    // right only if the two parts of the feature count as separate lines.
    QTest::newRow("a 45 between two 40s of one feature")
        << "vale.geojson" << fixture("vale.geojson") << -21.5 << -48.0 << 42.5;
    // Neither the mark nor a crs that names the default system may change the result, so the
    // expected value is that of the plain file at the same place. The replaced text must match the
    // fixture's spelling exactly for the crs to go in.
    QTest::newRow("with a byte order mark and a WGS 84 crs")
        << "bom.geojson"
        << "\xEF\xBB\xBF" + fixture("paralelas.geojson")
                                .replace("\"type\": \"FeatureCollection\",",
                                         "\"type\": \"FeatureCollection\", \"crs\": {\"type\": "
                                         "\"name\", \"properties\": {\"name\": \"EPSG:4326\"}},")
        << -20.3 << -48.0 << 41.5;
}

void TestIsoplethFiles::readsV0BetweenTheLines()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, expected);
    const IsoplethMap map = readIsoplethFile(write(name, file));
    // The tolerance is well under the 0.2 m/s that separates the closest expected value, 39.8,
    // from the 40 of its nearest line.
    QZB_COMPARE_NEAR(map.speedAt(lat, lon), expected, 0.05);
}

// Each reason is a part of the message and not the whole of it, so a row may quote just the words
// that set its case apart.
void TestIsoplethFiles::refusesWhatCannotBeUsed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");

    // A valid line, so that in the rows using it the properties alone are at fault.
    const QByteArray line = "[[-50, -20], [-46, -20]]";
    QTest::newRow("no lines, only a label")
        << QByteArray("{\"type\": \"FeatureCollection\", \"features\": [{\"type\": \"Feature\", "
                      "\"properties\": {\"v0\": 40}, \"geometry\": {\"type\": \"Point\", "
                      "\"coordinates\": [-48, -15]}}]}")
        << "O arquivo não tem nenhuma isopleta";
    QTest::newRow("no features") << QByteArray(
                                        "{\"type\": \"FeatureCollection\", \"features\": []}")
                                 << "O arquivo não tem nenhuma isopleta";
    QTest::newRow("KML without lines")
        << QByteArray("<kml><Document><Placemark><name>40</name></Placemark></Document></kml>")
        << "O arquivo não tem nenhuma isopleta";
    QTest::newRow("a line without a speed")
        << oneLine("{\"nome\": \"norte\"}", line)
        << QS("Feição 1: a linha não tem a velocidade (a propriedade numérica \"v0\", em m/s).");
    QTest::newRow("a speed that is not a number")
        << oneLine("{\"v0\": \"alta\"}", line) << "Feição 1: a linha não tem a velocidade";
    // The range excludes its lower end: zero itself is refused.
    QTest::newRow("a speed of zero")
        << oneLine("{\"v0\": 0}", line) << "Feição 1: a velocidade v0 0 está fora de 0 a 100 m/s.";
    QTest::newRow("a speed of 150")
        << oneLine("{\"v0\": 150}", line) << "a velocidade v0 150 está fora de 0 a 100 m/s.";
    QTest::newRow("KML line without a speed")
        << kmlLine("Isopleta", "-50,-20 -46,-20")
        << QS("Placemark 1 (\"Isopleta\"): a linha não tem a velocidade");
    QTest::newRow("latitude beyond -90")
        << oneLine("{\"v0\": 40}", "[[-50, -20], [-46, -95]]")
        << "Feição 1: o ponto 2 tem latitude -95, fora de -90 a 90.";
    QTest::newRow("longitude beyond 180")
        << oneLine("{\"v0\": 40}", "[[190, -20], [-46, -20]]")
        << "Feição 1: o ponto 1 tem longitude 190, fora de -180 a 180.";
    // Both numbers are far out of range, but it is the latitude that the message names, so for
    // each point it is checked before the longitude.
    QTest::newRow("coordinates in metres (UTM)")
        << oneLine("{\"v0\": 40}", "[[250000, 7400000], [260000, 7400000]]")
        << "o ponto 1 tem latitude 7400000, fora de -90 a 90.";
    QTest::newRow("KML latitude out of range")
        << kmlLine("40", "-50,-20 -46,91")
        << QS("Placemark 1 (\"40\"): o ponto 2 tem latitude 91, fora de -90 a 90.");
    // One point over the limit: 65536 points at 16 bytes each make exactly 1 MiB.
    QTest::newRow("more than 1 MiB of coordinates in one line")
        << oneLine("{\"v0\": 40}", manyPoints(65537))
        << "Feição 1: mais de 1 MiB de coordenadas (65536 pontos) numa linha.";
    QTest::newRow("a line of one point")
        << oneLine("{\"v0\": 40}", "[[-50, -20]]") << "Feição 1: a linha tem menos de dois pontos.";
    // A number written as a string is not converted for a coordinate.
    QTest::newRow("a point that is not a pair of numbers")
        << oneLine("{\"v0\": 40}", "[[-50, -20], [\"-46\", -20]]")
        << "Feição 1: o ponto 2 não é um par de números [longitude, latitude].";
    QTest::newRow("KML point that is not lon,lat")
        << kmlLine("40", "-50,-20 -46;-20")
        << QS("o ponto 2 (\"-46;-20\") não é longitude,latitude[,altitude].");
    // Both words are taken as numbers, so it is left to the range check to stop them. It reports
    // inf because the latitude comes first there.
    QTest::newRow("KML coordinates that are not numbers")
        << kmlLine("40", "-50,-20 nan,inf") << "o ponto 2 tem latitude inf, fora de -90 a 90.";
    // There are no features either, yet the message is about the system: the crs is examined
    // before the lines are counted.
    QTest::newRow("projected coordinates named by the file")
        << QByteArray(
               "{\"type\": \"FeatureCollection\", \"crs\": {\"type\": \"name\", \"properties\": "
               "{\"name\": \"urn:ogc:def:crs:EPSG::31983\"}}, \"features\": []}")
        << "As coordenadas estão em outro sistema (urn:ogc:def:crs:EPSG::31983)";
    QTest::newRow("malformed JSON")
        << QByteArray("{\"type\": \"FeatureCollection\",\n \"features\": [\n")
        << "O arquivo não é um JSON válido";
    QTest::newRow("JSON that is not GeoJSON")
        << QByteArray("{\"linhas\": []}") << "O arquivo não é uma FeatureCollection GeoJSON";
    QTest::newRow("malformed XML")
        << QByteArray("<kml><Placemark><name>40</nome></Placemark></kml>")
        << "O arquivo não é um XML válido (linha 1";
    // Nothing in this text is wrong up to where it stops, so it gets a reason of its own, apart
    // from that of malformed XML.
    QTest::newRow("KML cut short")
        << QByteArray("<kml><Placemark><name>40</name><LineString><coordinates>-50,-20")
        << "O arquivo KML acaba antes de fechar seus elementos";
    QTest::newRow("XML that is not KML")
        << QByteArray("<gpx><trk/></gpx>") << "O arquivo não é KML: o elemento principal é <gpx>";
    // KMZ is zipped KML, and these four bytes open a zip archive, so it can be told by its start.
    QTest::newRow("KMZ") << QByteArray("PK\x03\x04" "rest of a zip") << "É um arquivo KMZ";
    QTest::newRow("neither GeoJSON nor KML")
        << QByteArray("lon;lat;v0\n-50;-20;40\n") << "O arquivo não é GeoJSON nem KML.";
    // A file of nothing but white space counts as empty.
    QTest::newRow("empty") << QByteArray(" \n") << "O arquivo está vazio.";
}

void TestIsoplethFiles::refusesWhatCannotBeUsed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    // The KML rows go under this .geojson name too and still expect KML messages, so the format
    // has to be recognised from the content.
    const QString path = write("recusado.geojson", file);
    try {
        readIsoplethFile(path);
        QFAIL("the file was taken");
    } catch (const IsoplethError& e) {
        const QString message = QString::fromUtf8(e.what());
        // The message opens with the file's name alone, without its folder.
        QVERIFY2(message.startsWith(QS("Arquivo de isopletas \"recusado.geojson\" recusado. ")),
                 qPrintable(message));
        QVERIFY2(message.contains(why), qPrintable(message));
    }
}

void TestIsoplethFiles::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << "missing" << QS("O arquivo não existe.");
    QTest::newRow("a folder") << "folder" << QS("É uma pasta, não um arquivo.");
    // Reading a pipe would wait for a writer for ever.
    QTest::newRow("a pipe") << "fifo"
                            << QS("Não é um arquivo comum (é um dispositivo, um FIFO ou um "
                                  "soquete).");
    QTest::newRow("over 16 MiB") << "large" << QS("O arquivo passa do limite de 16 MB.");
}

void TestIsoplethFiles::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    // For "missing" none of the branches below applies and the path stays unused.
    const QString path = m_dir.filePath("especial-" + kind);
    if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    // mkfifo fails on a path that exists, so this kind can have only one row in the table.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "large") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Makes the file one byte longer than the limit without writing any content. The expected
        // reason is the size, so that has to be judged before the content is.
        QVERIFY(f.resize(kMaxIsoplethFileBytes + 1));
    }
    try {
        readIsoplethFile(path);
        QFAIL("the file was taken");
    } catch (const IsoplethError& e) {
        const QString message = QString::fromUtf8(e.what());
        // The reason must end the message, which is stricter than the search for a part of it in
        // the test of contents.
        QVERIFY2(message.endsWith("recusado. " + why), qPrintable(message));
    }
}

void TestIsoplethFiles::keepsEveryLineWithItsSpeed()
{
    // What the V0 page draws: each line of the file, with its speed and points as written.
    const IsoplethMap map = readIsoplethFile(write("vale.geojson", fixture("vale.geojson")));
    // The first feature yields two lines and the second one, in the order of the file.
    QCOMPARE(map.lines().size(), std::size_t(3));
    QCOMPARE(map.lines()[0].speed, 40.0);
    QCOMPARE(map.lines()[1].speed, 40.0);
    QCOMPARE(map.lines()[2].speed, 45.0);
    QCOMPARE(map.lines()[1].points.size(), std::size_t(2));
    // GeoJSON writes the longitude first, so a swapped pair would show up here as -46 and -22.
    QCOMPARE(map.lines()[1].points[1].lat, -22.0);
    QCOMPARE(map.lines()[1].points[1].lon, -46.0);
    // Features and the lines within them are both counted from 1 in the label, so index 1 is
    // "linha 2".
    QCOMPARE(QString::fromStdString(map.lines()[1].label), QS("Feição 1, linha 2"));
}

QTEST_GUILESS_MAIN(TestIsoplethFiles)
#include "tst_isoplethfiles.moc"
