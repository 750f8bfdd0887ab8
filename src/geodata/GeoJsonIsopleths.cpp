/*
 * Turns GeoJSON text into isopleth lines, each with a speed, its points and a label for messages.
 * readGeoJsonIsopleths parses the JSON, refuses coordinate systems other than longitude and
 * latitude, and gives each feature to one Reader, which gathers the lines. For a feature, the
 * Reader first flattens the geometry into separate lines, then reads the speed they share and
 * checks each line before keeping it. The first problem throws IsoplethError with a message in
 * Portuguese, so a caller gets the whole file's lines or none.
 */
#include "geodata/GeoJsonIsopleths.h"

#include "geodata/IsoplethFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <string>

namespace {
std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The switch has no default: NoError and any value not listed end in the general text after it.
std::string parseErrorText(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return "um objeto não foi fechado com \"}\"";
    case QJsonParseError::MissingNameSeparator:
        return "falta \":\" depois de um nome";
    case QJsonParseError::UnterminatedArray:
        return "uma lista não foi fechada com \"]\"";
    case QJsonParseError::MissingValueSeparator:
        return "falta \",\" entre dois valores";
    case QJsonParseError::IllegalValue:
        return "valor inválido";
    case QJsonParseError::TerminationByNumber:
        return "o texto acaba no meio de um número";
    case QJsonParseError::IllegalNumber:
        return "número inválido";
    case QJsonParseError::IllegalEscapeSequence:
        return "sequência de escape inválida num texto";
    case QJsonParseError::IllegalUTF8String:
        return "texto que não é UTF-8";
    case QJsonParseError::UnterminatedString:
        return "um texto não foi fechado com aspas";
    case QJsonParseError::MissingObject:
        return "esperado um objeto";
    case QJsonParseError::DeepNesting:
        return "listas e objetos encaixados fundo demais";
    case QJsonParseError::DocumentTooLarge:
        return "documento grande demais";
    case QJsonParseError::GarbageAtEnd:
        return "há texto depois do fim do documento";
    case QJsonParseError::NoError:
        break;
    }
    return "erro de sintaxe";
}

int lineOfOffset(const QByteArray& text, int offset)
{
    return 1 + static_cast<int>(text.left(offset).count('\n'));
}

// Coordinate reference systems that are WGS 84 longitude and latitude, or as good as it
// for a map of the country (SIRGAS 2000).
bool isLonLat(const QString& crsName)
{
    static const QStringList kNames = {"urn:ogc:def:crs:OGC:1.3:CRS84",
                                       "urn:ogc:def:crs:OGC::CRS84",
                                       "CRS84",
                                       "urn:ogc:def:crs:EPSG::4326",
                                       "EPSG:4326",
                                       "urn:ogc:def:crs:EPSG::4674",
                                       "EPSG:4674"};
    // The whole name must match, whatever its case. An empty name is not in the list, so a system
    // without a name is refused.
    return kNames.contains(crsName, Qt::CaseInsensitive);
}

// Collects the lines of all features in file order; lines is taken out by the caller when the last
// feature has been read.
class Reader
{
public:
    std::vector<IsoplethLine> lines;

    void readFeature(const QJsonValue& value, int number)
    {
        const std::string label = "Feição " + std::to_string(number);
        if (!value.isObject() || value.toObject().value("type").toString() != "Feature")
            throw IsoplethError(label + ": não é um objeto com \"type\": \"Feature\".");
        const QJsonObject feature = value.toObject();
        std::vector<std::vector<GeoPoint>> parts;
        // The geometry is read before the speed so that a feature without lines, such as a point
        // or a null geometry, is passed over even when it has no v0.
        readGeometry(feature.value("geometry"), label, parts, 0);
        if (parts.empty())
            return; // a label or an empty feature: nothing to read V0 from
        // toObject gives an empty object when the properties are missing or null, so that case
        // ends in the message about the missing speed.
        const QJsonObject properties = feature.value("properties").toObject();
        // "V0" is looked up only when "v0" is absent. A "v0" that is present but null counts as
        // found and is refused below.
        QJsonValue v0 = properties.value("v0");
        if (v0.isUndefined())
            v0 = properties.value("V0");
        double speed = 0;
        // The speed may be a JSON number or a text that parseSpeedText accepts, as some exports
        // write attributes as text.
        if (v0.isDouble())
            speed = v0.toDouble();
        else if (!(v0.isString() && parseSpeedText(v0.toString(), speed)))
            throw IsoplethError(label + ": a linha não tem a velocidade (a propriedade "
                                        "numérica \"v0\", em m/s).");
        // Each part becomes a line of its own with the feature's speed. With two parts, feature 4
        // gives "Feição 4, linha 1" and "Feição 4, linha 2"; a single part keeps the plain label.
        // Moving parts[i] empties only that element, so parts.size() still holds the full count.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            IsoplethLine line;
            line.speed = speed;
            line.points = std::move(parts[i]);
            line.label = parts.size() > 1 ? label + ", linha " + std::to_string(i + 1) : label;
            // Throws for a line it does not accept, so it must run before the line joins the
            // others.
            checkIsoplethLine(line);
            lines.push_back(std::move(line));
        }
    }

private:
    // The outermost collection has depth 0, so eight levels pass and the ninth is refused. This
    // bounds the recursion of readGeometry.
    static constexpr int kMaxDepth = 8; // GeometryCollections inside one another

    // Appends the lines of a geometry to parts, calling itself for collections. A missing or null
    // geometry and points add nothing. A value that is not an object has an empty type and is
    // refused as an unknown geometry.
    void readGeometry(const QJsonValue& value, const std::string& label,
                      std::vector<std::vector<GeoPoint>>& parts, int depth)
    {
        if (value.isNull() || value.isUndefined())
            return;
        const QJsonObject geometry = value.toObject();
        const QString type = geometry.value("type").toString();
        const QJsonValue coordinates = geometry.value("coordinates");
        if (type == "LineString") {
            parts.push_back(readLine(coordinates, label));
        } else if (type == "MultiLineString" || type == "Polygon") {
            // A polygon is a list of rings with the same shape as a list of lines, so its outline
            // and its holes are each read as a line.
            for (const QJsonValue& line : listOf(coordinates, label))
                parts.push_back(readLine(line, label));
        } else if (type == "MultiPolygon") {
            for (const QJsonValue& polygon : listOf(coordinates, label))
                for (const QJsonValue& ring : listOf(polygon, label))
                    parts.push_back(readLine(ring, label));
        } else if (type == "GeometryCollection") {
            if (depth >= kMaxDepth)
                throw IsoplethError(label + ": coleções de geometrias encaixadas fundo demais.");
            // A missing "geometries" list reads as empty and adds nothing.
            for (const QJsonValue& g : geometry.value("geometries").toArray())
                readGeometry(g, label, parts, depth + 1);
        } else if (type != "Point" && type != "MultiPoint") {
            throw IsoplethError(label + ": geometria desconhecida \"" + utf8(type) + "\".");
        }
    }

    // The explicit check is needed because toArray would turn a wrong type into an empty list and
    // hide the mistake.
    static QJsonArray listOf(const QJsonValue& value, const std::string& label)
    {
        if (!value.isArray())
            throw IsoplethError(label + ": \"coordinates\" não é uma lista.");
        return value.toArray();
    }

    static std::vector<GeoPoint> readLine(const QJsonValue& value, const std::string& label)
    {
        const QJsonArray positions = listOf(value, label);
        // Checked here as well as by checkIsoplethLine, so an oversized line is refused
        // before its points are copied.
        if (static_cast<std::size_t>(positions.size()) > kMaxIsoplethPoints)
            throw IsoplethError(label + ": mais de 1 MiB de coordenadas (" +
                                std::to_string(kMaxIsoplethPoints) + " pontos) numa linha.");
        std::vector<GeoPoint> points;
        points.reserve(static_cast<std::size_t>(positions.size()));
        for (qsizetype i = 0; i < positions.size(); ++i) {
            // An entry that is not a list becomes an empty one here and fails the size test below.
            // Numbers after the second, such as a height, are ignored.
            const QJsonArray position = positions[i].toArray();
            if (position.size() < 2 || !position[0].isDouble() || !position[1].isDouble())
                throw IsoplethError(label + ": o ponto " + std::to_string(i + 1) +
                                    " não é um par de números [longitude, latitude].");
            // GeoJSON puts the longitude first and GeoPoint the latitude, so the two are swapped:
            // [-46.6, -23.5] becomes {-23.5, -46.6}.
            points.push_back({position[1].toDouble(), position[0].toDouble()});
        }
        return points;
    }
};
} // namespace

std::vector<IsoplethLine> readGeoJsonIsopleths(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw IsoplethError("O arquivo não é um JSON válido: " + parseErrorText(error.error) +
                            " (linha " + std::to_string(lineOfOffset(json, error.offset)) + ").");
    if (!document.isObject())
        throw IsoplethError("O arquivo não é GeoJSON: esperado um objeto FeatureCollection.");
    const QJsonObject root = document.object();
    const QJsonValue crs = root.value("crs");
    // Only a "crs" object is checked. Without one, the coordinates are taken as longitude and
    // latitude, the default of GeoJSON.
    if (crs.isObject()) {
        // A missing level gives an empty object and at last an empty name, reported as "sem nome".
        const QString name = crs.toObject().value("properties").toObject().value("name").toString();
        if (!isLonLat(name))
            throw IsoplethError("As coordenadas estão em outro sistema (" +
                                utf8(name.isEmpty() ? QStringLiteral("sem nome") : name) +
                                "): exporte o arquivo em WGS 84, com longitude e latitude "
                                "em graus.");
    }
    const QString type = root.value("type").toString();
    Reader reader;
    if (type == "FeatureCollection") {
        const QJsonValue features = root.value("features");
        if (!features.isArray())
            throw IsoplethError("A FeatureCollection não tem a lista \"features\".");
        // Counts every feature from 1, including those without lines, so the number in a message
        // is the feature's place in the file.
        int number = 0;
        for (const QJsonValue& f : features.toArray())
            reader.readFeature(f, ++number);
    } else if (type == "Feature") {
        // A file may hold one bare feature, which is read as number 1.
        reader.readFeature(root, 1);
    } else {
        throw IsoplethError("O arquivo não é uma FeatureCollection GeoJSON: as linhas precisam "
                            "de feições com a propriedade \"v0\".");
    }
    // lines is a member of a local object, so without the move it would be copied. It may be empty
    // when no feature has a line.
    return std::move(reader.lines);
}
