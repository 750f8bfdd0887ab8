/*
 * Pulls lines with their speeds out of KML in one forward pass over the XML stream. The outer loop
 * looks for Placemarks at any depth and hands each to a method that reads up to its end tag,
 * collecting the name, the "v0" field and the coordinate lists. Since these may come in any order,
 * the speed is settled and the lines are built after that end tag. One reader object carries the
 * stream position, the Placemark count and the accepted lines, and any error abandons the whole
 * result.
 */
#include "geodata/KmlIsopleths.h"

#include "geodata/IsoplethFile.h"

#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace {
std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Tells the user which Placemark is meant: number 3 named 45 gives Placemark 3 ("45"). The name is
// cut at 60 characters to keep messages short.
std::string placeLabel(int number, const QString& name)
{
    std::string label = "Placemark " + std::to_string(number);
    if (!name.isEmpty())
        label += " (\"" + utf8(name.left(60)) + "\")";
    return label;
}

// A no-break space is not among these, so it stays inside its tuple and makes the number
// unreadable.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One number of a tuple, the whole text of it.
bool readNumber(const char* first, const char* last, double& value)
{
    // from_chars ignores the locale and stops at the first character it cannot use, so "45abc" is
    // caught by comparing r.ptr with last.
    const std::from_chars_result r = std::from_chars(first, last, value);
    return first != last && r.ec == std::errc() && r.ptr == last;
}

// "lon,lat[,alt]" tuples separated by white space. Read without a string per tuple: a
// traced map has thousands of them.
std::vector<GeoPoint> readCoordinates(const QString& text, const std::string& label)
{
    // The pointers below point into this array, so it must live as long as the loop.
    const QByteArray bytes = text.toUtf8();
    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    std::vector<GeoPoint> points;
    while (true) {
        while (at != end && isSpace(*at))
            ++at;
        if (at == end)
            break;
        const char* tupleEnd = at;
        while (tupleEnd != end && !isSpace(*tupleEnd))
            ++tupleEnd;
        // Tested before the tuple is parsed: exactly kMaxIsoplethPoints points pass, and one more
        // tuple is refused without reading the rest.
        if (points.size() == kMaxIsoplethPoints)
            throw IsoplethError(label + ": mais de 1 MiB de coordenadas (" +
                                std::to_string(kMaxIsoplethPoints) + " pontos) numa linha.");
        double values[3] = {0, 0, 0};
        int count = 0;
        bool ok = true;
        // The <= lets a trailing comma count as an empty last field, which readNumber refuses.
        // After a last field without a comma, field passes tupleEnd and the loop ends. A fourth
        // field fails on count < 3 before values[3] could be touched.
        for (const char* field = at; ok && field <= tupleEnd; ++count) {
            const char* comma = std::find(field, tupleEnd, ',');
            ok = count < 3 && readNumber(field, comma, values[count]);
            field = comma + 1;
        }
        // A space after the comma splits a pair: "-46.6, -23.5" is refused at its first tuple,
        // "-46.6,".
        if (!ok || count < 2)
            throw IsoplethError(label + ": o ponto " + std::to_string(points.size() + 1) + " (\"" +
                                std::string(at, std::min<std::size_t>(40, tupleEnd - at)) +
                                "\") não é longitude,latitude[,altitude].");
        // The order is swapped, latitude first: "-46.6,-23.5,760" is stored as {-23.5, -46.6}. The
        // altitude must be a number but is dropped.
        points.push_back({values[1], values[0]});
        at = tupleEnd;
    }
    return points;
}

// Good for one read() call: the stream moves only forward and the lines are moved out at the end.
class Reader
{
public:
    explicit Reader(const QByteArray& xml) : m_xml(xml) {}

    std::vector<IsoplethLine> read()
    {
        if (!m_xml.readNextStartElement())
            fail();
        // name() leaves out any namespace prefix, so <k:kml> passes as well.
        if (m_xml.name() != QLatin1String("kml"))
            throw IsoplethError("O arquivo não é KML: o elemento principal é <" +
                                utf8(m_xml.name().toString().left(40)) + ">, não <kml>.");
        // Folders and Documents need no handling of their own, as their start tags are simply
        // stepped over.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() && m_xml.name() == QLatin1String("Placemark"))
                readPlacemark();
        }
        // atEnd() is also true after an XML error, so the two endings are told apart here.
        if (m_xml.hasError())
            fail();
        return std::move(m_lines);
    }

private:
    // Takes the place from the reader's current position, so it must be called before anything
    // moves the reader on.
    [[noreturn]] void fail()
    {
        const std::string where = " (linha " + std::to_string(m_xml.lineNumber()) + ", coluna " +
                                  std::to_string(m_xml.columnNumber()) + ")";
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            throw IsoplethError("O arquivo KML acaba antes de fechar seus elementos" + where + ".");
        // The reader's own text is in English: the place in the file says enough.
        throw IsoplethError("O arquivo não é um XML válido" + where + ".");
    }

    // Reads up to the Placemark's end; its lines join the result when it has any.
    void readPlacemark()
    {
        // Placemarks without lines count too, so the number in a message matches the position in
        // the file.
        ++m_placemarks;
        QString name;
        std::optional<QString> v0;
        std::vector<std::vector<GeoPoint>> parts;
        // Until the name has been read, messages carry the number alone.
        std::string label = placeLabel(m_placemarks, {});
        // The last entry is the parent of the element being read. An element read whole by a
        // branch below is never pushed, because its end tag is consumed with it.
        std::vector<QString> open; // the elements open inside the Placemark
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isEndElement()) {
                // With nothing left open, this end tag is the Placemark's own.
                if (open.empty())
                    break;
                open.pop_back();
                continue;
            }
            if (!m_xml.isStartElement())
                continue;
            const QStringView element = m_xml.name();
            const bool v0Field = m_xml.attributes().value("name") == QLatin1String("v0");
            // Each branch but the last reads up to the element's end.
            if (element == QLatin1String("name") && open.empty()) {
                // Names deeper down, such as one inside another element, must not replace the
                // Placemark's, hence the test for an empty stack.
                name = m_xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                label = placeLabel(m_placemarks, name);
            } else if (element == QLatin1String("Data") && v0Field) {
                v0 = readDataValue();
            } else if (element == QLatin1String("SimpleData") && v0Field) {
                v0 = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (element == QLatin1String("coordinates")) {
                // Read even for a Point, so that the end tag is consumed and the stack stays in
                // step.
                const QString text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // A Point's coordinates are a label's place, not a line.
                if (!open.empty() && (open.back() == QLatin1String("LineString") ||
                                      open.back() == QLatin1String("LinearRing")))
                    parts.push_back(readCoordinates(text, label));
            } else {
                open.push_back(element.toString());
            }
        }
        if (m_xml.hasError())
            fail();
        if (parts.empty())
            return; // a label or a place mark: nothing to read V0 from
        double speed = 0;
        // A "v0" that is present decides alone: with "abc" in it, a Placemark named "45" is still
        // refused.
        const bool known = v0 ? parseSpeedText(*v0, speed) : parseSpeedText(name, speed);
        if (!known)
            throw IsoplethError(label + ": a linha não tem a velocidade (um campo \"v0\" em "
                                        "ExtendedData, ou um número como nome).");
        // A Polygon with one hole arrives here as two parts, which become two lines of the same
        // speed, labelled ", linha 1" and ", linha 2".
        for (std::size_t i = 0; i < parts.size(); ++i) {
            IsoplethLine line;
            line.speed = speed;
            line.points = std::move(parts[i]);
            line.label = parts.size() > 1 ? label + ", linha " + std::to_string(i + 1) : label;
            checkIsoplethLine(line);
            m_lines.push_back(std::move(line));
        }
    }

    // <Data name="v0"><value>45</value></Data>: the text of its value.
    QString readDataValue()
    {
        // Siblings such as displayName are skipped, and the last value wins. Without one the text
        // stays empty, which parseSpeedText refuses. The loop ends on the end tag of Data, as the
        // caller's stack expects.
        QString value;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("value"))
                value = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                m_xml.skipCurrentElement();
        }
        return value;
    }

    QXmlStreamReader m_xml;
    std::vector<IsoplethLine> m_lines;
    int m_placemarks = 0;
};
} // namespace

std::vector<IsoplethLine> readKmlIsopleths(const QByteArray& xml)
{
    Reader reader(xml);
    return reader.read();
}
