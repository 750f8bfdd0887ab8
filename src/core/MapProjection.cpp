/*
 * Converts between geographic coordinates and positions on the map picture, using a projection
 * read from a key=value text. Loading goes from the data folder to a path, then to the parser,
 * which checks everything before it builds an object. Any fault is thrown as MapProjectionError,
 * so no partly filled projection is returned. The two conversions are exact inverses apart from
 * rounding.
 */
#include "core/MapProjection.h"

#include "core/DataFolder.h"
#include "core/DataText.h"
#include "core/Numeric.h"

#include <cmath>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>

// A degree of longitude is narrower than one of latitude by the cosine of the central latitude:
// centred on 60°, it takes half the pixels.
MapProjection::MapProjection(double lonCentre, double latCentre, double xCentre, double yCentre,
                             double pixelsPerDegree)
    : m_lonCentre(lonCentre), m_latCentre(latCentre), m_xCentre(xCentre), m_yCentre(yCentre),
      m_pixelsPerDegree(pixelsPerDegree),
      m_xScale(pixelsPerDegree * std::cos(latCentre * kDegToRad))
{
}

MapProjection MapProjection::load(const DataFolder& data)
{
    return loadFile(data.imagePath(kFileName));
}

MapProjection MapProjection::loadFile(const std::string& path)
{
    const std::optional<std::string> text = readDataFile(path);
    if (!text)
        throw MapProjectionError("Arquivo da projeção do mapa não encontrado: " + path);
    return parse(*text, path);
}

MapProjection MapProjection::parse(const std::string& text, const std::string& sourceName)
{
    static const char* const kKeys[] = {"longitude_centro", "latitude_centro", "x_centro",
                                        "y_centro", "pixels_por_grau"};
    std::map<std::string, double> values;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Captures the line counter by reference, so the message carries the line being read at the
    // time of the throw.
    auto fail = [&](const std::string& what) {
        throw MapProjectionError(sourceName + ", linha " + std::to_string(lineNumber) + ": " +
                                 what);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        line = trimDataText(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[')
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            fail("esperado chave=valor");
        const std::string key = trimDataText(line.substr(0, eq));
        const std::string value = trimDataText(line.substr(eq + 1));
        // This key is optional, but when present it must name the one supported projection.
        if (key == "projecao") {
            if (value != "equiretangular")
                fail("projeção desconhecida \"" + value + "\" (só há \"equiretangular\")");
            continue;
        }
        bool known = false;
        for (const char* k : kKeys)
            known = known || key == k;
        if (!known)
            fail("chave desconhecida \"" + key + "\"");
        double number = 0;
        if (!parseDataNumber(value, number))
            fail("valor inválido para " + key + ": \"" + value + "\"");
        // A key given twice keeps its last value.
        values[key] = number;
    }
    // Must run before the lookups below, since operator[] on a map would silently add a missing
    // key with 0.
    for (const char* k : kKeys)
        if (values.find(k) == values.end())
            throw MapProjectionError(sourceName + ": falta a chave " + k);
    const double latCentre = values["latitude_centro"];
    const double pixels = values["pixels_por_grau"];
    if (pixels <= 0)
        throw MapProjectionError(sourceName + ": pixels_por_grau deve ser positivo");
    // The cosine shrinks towards the poles; the limit keeps the longitude scale, by which toLatLon
    // divides, well away from zero.
    if (std::abs(latCentre) >= 80)
        throw MapProjectionError(sourceName + ": latitude_centro fora de -80..80");
    return MapProjection(values["longitude_centro"], latCentre, values["x_centro"],
                         values["y_centro"], pixels);
}

PixelPoint MapProjection::toPixel(double lat, double lon) const
{
    // Pixel y grows downwards while latitude grows northwards, hence the minus. At 10 pixels per
    // degree, a place 2° north of the centre lies 20 pixels above it.
    return {m_xCentre + (lon - m_lonCentre) * m_xScale,
            m_yCentre - (lat - m_latCentre) * m_pixelsPerDegree};
}

GeoPoint MapProjection::toLatLon(double x, double y) const
{
    return {m_latCentre - (y - m_yCentre) / m_pixelsPerDegree,
            m_lonCentre + (x - m_xCentre) / m_xScale};
}
