/*
 * Answers one place, given as latitude and longitude, with its V0 as a JSON object on the output
 * stream. The options are checked first, and the first one refused ends the run through
 * usageError. The speed then comes from the isopleth lines of a file when one was given, else from
 * the mask picture of the data folder. A failed load leaves only a message on the error stream,
 * while a point outside the map still prints JSON, with an error key in place of V0.
 */
#include "cli/V0Command.h"

#include "core/BmpPixels.h"
#include "core/DataFolder.h"
#include "core/DataPicture.h"
#include "core/IsoplethMap.h"
#include "core/MapSpeed.h"
#include "core/V0Map.h"
#include "geodata/IsoplethFile.h"

#include <QFile>
#include <QJsonObject>
#include <QString>

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace {
constexpr const char* kMaskFile = "mapa_gradiente.bmp";

// std::from_chars ignores the locale and stops at the first character it can't use, so requiring
// it to reach the end refuses "-30,5" and, in fixed format, "1e2". It takes no leading plus, hence
// the skip, and it does accept "inf" and "nan", hence the isfinite test.
std::optional<double> parseDegrees(const std::string& text)
{
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (first == last || result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The approximate map of the data folder: its mask, read without the picture libraries.
V0Map approximateMap(const DataFolder& data)
{
    return V0Map::load(data,
                       bmpPixelReader(readDataPicture(data, kMaskFile, {kMapWidth, kMapHeight})));
}
} // namespace

int runV0(const Options& options, std::ostream& out, std::ostream& err, const std::string& exeDir)
{
    if (!options.positional.empty())
        return usageError(err, "argumento inválido: " + options.positional.front());
    if (options.out)
        return usageError(err, "--out vale só para os comandos diagrams, report e convert");
    if (!options.lat || !options.lon)
        return usageError(err, "v0 espera --lat e --lon");
    const std::optional<double> lat = parseDegrees(*options.lat);
    const std::optional<double> lon = parseDegrees(*options.lon);
    if (!lat || !lon)
        return usageError(err, "latitude e longitude em graus decimais, com ponto decimal");
    if (std::abs(*lat) > 90 || std::abs(*lon) > 180)
        return usageError(err, "latitude entre -90 e 90, longitude entre -180 e 180");

    QJsonObject result;
    result.insert("lat", *lat);
    result.insert("lon", *lon);
    std::optional<double> speed;
    // Both branches read files and may throw; nothing has been printed yet, so a failure leaves no
    // half-written JSON.
    try {
        if (options.isolines) {
            // The file's lines give V0 anywhere: beyond the outermost line, its speed.
            const IsoplethMap isopleths =
                readIsoplethFile(QFile::decodeName(QByteArray::fromStdString(*options.isolines)));
            speed = roundSpeedUp(isopleths.speedAt(*lat, *lon));
        } else {
            speed = approximateMap(DataFolder::locate(exeDir, options.data.value_or("")))
                        .atPlace(*lat, *lon);
        }
    } catch (const std::exception& e) {
        err << "qzb: " << e.what() << "\n";
        return kExitUsage;
    }
    if (!speed) {
        // The message repeats the coordinates as typed, not the parsed numbers.
        result.insert("error",
                      QString::fromStdString("O ponto (" + *options.lat + ", " + *options.lon +
                                             ") está fora da área do mapa de isopletas."));
        printJson(out, result);
        return kExitStopped;
    }
    result.insert("V0", *speed);
    result.insert("source", options.isolines ? "isolines" : "approximation");
    printJson(out, result);
    return kExitOk;
}
