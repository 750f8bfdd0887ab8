// Isopleth files: how long a traced map of 5 000 vertices takes to read (GeoJSON and KML)
// and to answer V0 at 10 000 places. Yardsticks, in the same run: reading the same bytes
// with Qt's bare JSON parser and XML token reader, and for the places the plainest search
// there is, the nearest vertex found by looking at every vertex (which gives no V0 at all).
//
// Usage: bench_isolines [repetitions]

#include "core/IsoplethMap.h"
#include "geodata/IsoplethFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {
// With five lines the speeds run from 30 to 50, and main() checks the answers against those two
// numbers; a change here has to be carried over there.
constexpr int kLines = 5;
constexpr int kVerticesPerLine = 1000;
constexpr int kPlaces = 10000;

// Median wall time of a run, in milliseconds.
double median(int repetitions, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // The middle value for an odd count, the upper of the two middle ones for an even count; for
    // 11 runs it is the sixth fastest. A single slow run, such as a first one with cold caches,
    // hardly moves it. There must be at least one run, which main() ensures.
    return ms[ms.size() / 2];
}

// Five wavy isopleths across the country, 30 to 50 m/s from north to south.
std::vector<IsoplethLine> tracing()
{
    std::vector<IsoplethLine> lines;
    for (int k = 0; k < kLines; ++k) {
        IsoplethLine line;
        line.speed = 30 + 5 * k;
        for (int i = 0; i < kVerticesPerLine; ++i) {
            // Dividing by one less than the count puts the first vertex at -74 and the last
            // exactly at -34.
            const double lon = -74 + 40.0 * i / (kVerticesPerLine - 1);
            // Base latitudes lie 6 degrees apart. The second wave is the same for all lines, and
            // the first shifts neighbours by less than 1.5 degrees against each other, so the
            // lines stay over 4.5 degrees apart and do not cross.
            const double lat =
                -4 - 6 * k + 1.5 * std::sin(0.3 * lon + k) + 0.5 * std::sin(1.3 * lon);
            line.points.push_back({lat, lon});
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

QByteArray geoJson(const std::vector<IsoplethLine>& lines)
{
    QByteArray out = "{\"type\": \"FeatureCollection\", \"features\": [\n";
    for (std::size_t k = 0; k < lines.size(); ++k) {
        out += k ? ",\n" : "";
        out += "{\"type\": \"Feature\", \"properties\": {\"v0\": " +
               QByteArray::number(lines[k].speed) +
               "}, \"geometry\": {\"type\": \"LineString\", \"coordinates\": [";
        // GeoJSON puts longitude before latitude, the reverse of the order in which GeoPoint is
        // filled.
        for (std::size_t i = 0; i < lines[k].points.size(); ++i)
            out += (i ? ", [" : "[") + QByteArray::number(lines[k].points[i].lon, 'f', 6) + ", " +
                   QByteArray::number(lines[k].points[i].lat, 'f', 6) + "]";
        out += "]}}";
    }
    return out + "\n]}\n";
}

QByteArray kml(const std::vector<IsoplethLine>& lines)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n";
    for (const IsoplethLine& line : lines) {
        // KML has no field for the speed, so it travels as the placemark's name. A coordinate is
        // longitude, latitude and height, the height being 0 here.
        out += "<Placemark><name>" + QByteArray::number(line.speed) +
               "</name><LineString><coordinates>\n";
        for (const GeoPoint& p : line.points)
            out += QByteArray::number(p.lon, 'f', 6) + "," + QByteArray::number(p.lat, 'f', 6) +
                   ",0\n";
        out += "</coordinates></LineString></Placemark>\n";
    }
    return out + "</Document></kml>\n";
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Called inside the timed yardsticks, so they pay for reading the file from disk as well as for
// parsing it.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// The ratio is program over yardstick: above 1 the program is slower.
void row(const char* what, double program, const char* yardstick, double base)
{
    std::printf("| %-40s | %9.2f | %-34s | %9.2f | %6.2f |\n", what, program, yardstick, base,
                program / base);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // At least three runs, so the median can discard an outlier; an argument that is not a number
    // counts as 0 and also gives three.
    const int repetitions = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    QTemporaryDir dir;
    const std::vector<IsoplethLine> lines = tracing();
    const QString jsonPath = dir.filePath("isopletas.geojson");
    const QString kmlPath = dir.filePath("isopletas.kml");
    write(jsonPath, geoJson(lines));
    write(kmlPath, kml(lines));

    // A fixed seed, so repeated runs ask about the same places. The latitudes reach beyond the
    // lines, which lie between about -30 and -2, so places outside the outermost lines are timed
    // too.
    std::mt19937 random(24);
    std::uniform_real_distribution<double> lat(-34, 5), lon(-74, -34);
    std::vector<GeoPoint> places(kPlaces);
    for (GeoPoint& p : places)
        p = {lat(random), lon(random)};

    // Writes to a volatile cannot be dropped, so the compiler has to keep the work whose result
    // ends up here.
    volatile double sink = 0;
    const double readJson =
        median(repetitions, [&] { sink = readIsoplethFile(jsonPath).lines().size(); });
    const double bareJson = median(
        repetitions, [&] { sink = QJsonDocument::fromJson(readAll(jsonPath)).object().size(); });
    const double readKml =
        median(repetitions, [&] { sink = readIsoplethFile(kmlPath).lines().size(); });
    const double bareKml = median(repetitions, [&] {
        QXmlStreamReader xml(readAll(kmlPath));
        int tokens = 0;
        // atEnd() is also true after a parse error, so the loop ends on any input. Adding up the
        // text lengths makes the yardstick touch the coordinates without converting them to
        // numbers.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isCharacters())
                tokens += static_cast<int>(xml.text().size());
        }
        sink = tokens;
    });

    // Read once outside the timing, so the next figure holds the lookups alone.
    const IsoplethMap map = readIsoplethFile(jsonPath);
    double lowest = 1e9, highest = -1e9;
    const double answer = median(repetitions, [&] {
        for (const GeoPoint& p : places) {
            const double v = map.speedAt(p.lat, p.lon);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    });
    // The yardstick: every vertex looked at for every place, on a plane.
    std::vector<GeoPoint> vertices;
    for (const IsoplethLine& line : lines)
        vertices.insert(vertices.end(), line.points.begin(), line.points.end());
    const double nearestVertex = median(repetitions, [&] {
        double total = 0;
        for (const GeoPoint& p : places) {
            // A degree of longitude shrinks with the cosine of the latitude: at 30 degrees south
            // it counts as 0.87 of a degree of latitude. The factor converts degrees to radians,
            // and one cosine serves all vertices of a place.
            const double k = std::cos(p.lat * 0.017453292519943295);
            double best = 1e300;
            for (const GeoPoint& v : vertices) {
                const double dx = (v.lon - p.lon) * k, dy = v.lat - p.lat;
                // Squared distances order the vertices just as well, so no root is taken. One run
                // makes 50 million of these comparisons.
                best = std::min(best, dx * dx + dy * dy);
            }
            total += best;
        }
        sink = total;
    });
    // An answer must lie between the speeds of the outermost lines. Checked before the table is
    // printed, so times for wrong answers are not reported.
    if (lowest < 30 || highest > 50)
        qFatal("V0 out of the lines' range: %g .. %g", lowest, highest);

    std::printf("Isopleth file of %d vertices (%d lines), %d places; median of %d runs (ms)\n\n",
                kLines * kVerticesPerLine, kLines, kPlaces, repetitions);
    std::printf("| %-40s | %9s | %-34s | %9s | %6s |\n", "measure", "program", "yardstick",
                "yardstick", "ratio");
    std::printf("|------------------------------------------|-----------|--------------------------"
                "----------|-----------|--------|\n");
    row("read GeoJSON (readIsoplethFile)", readJson, "QJsonDocument::fromJson, same file",
        bareJson);
    row("read KML (readIsoplethFile)", readKml, "QXmlStreamReader tokens, same file", bareKml);
    row("V0 at 10 000 places (speedAt)", answer, "nearest vertex by looking at all", nearestVertex);
    // The median covers all places: 20 ms for 10,000 of them would be 2 µs each.
    std::printf("\nper place: %.2f µs; V0 read %.1f .. %.1f m/s\n", answer * 1000 / kPlaces, lowest,
                highest);
    return 0;
}
