/*
 * Turns an isopleth file into an IsoplethMap. The path goes to a size-limited read, and the bytes
 * go to a parser that drops a byte order mark and picks the GeoJSON or KML reader by the first
 * significant byte. Failures of both steps leave as an IsoplethError naming the file. The speed
 * parser stands apart from this path and serves the KML reader.
 */
#include "geodata/IsoplethFile.h"

#include "core/RegularFile.h"
#include "geodata/GeoJsonIsopleths.h"
#include "geodata/KmlIsopleths.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {
// The first byte that is not white space.
qsizetype firstSignificant(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i;
}
} // namespace

bool parseSpeedText(QString text, double& speed)
{
    // "45,5" becomes 45.5, but "1.234,5" becomes "1.234.5" and is refused: thousands separators
    // are not understood.
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok); // always the C locale
    if (!ok || !std::isfinite(value))
        return false;
    speed = value;
    return true;
}

IsoplethMap parseIsopleths(const QByteArray& bytes)
{
    if (bytes.startsWith("PK\x03\x04"))
        throw IsoplethError("É um arquivo KMZ (compactado): extraia dele o arquivo .kml e "
                            "escolha esse arquivo.");
    // A UTF-8 byte order mark, which the JSON reader would not take.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const qsizetype first = firstSignificant(text);
    if (first >= text.size())
        throw IsoplethError("O arquivo está vazio.");
    if (text[first] == '{')
        return IsoplethMap(readGeoJsonIsopleths(text));
    if (text[first] == '<')
        return IsoplethMap(readKmlIsopleths(text));
    throw IsoplethError("O arquivo não é GeoJSON nem KML.");
}

IsoplethMap readIsoplethFile(const QString& path)
{
    // A path that ends in a slash has no file name, so the message shows the whole path.
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    const auto refuse = [&](const QString& why) -> IsoplethError {
        return IsoplethError("Arquivo de isopletas \"" + name.toStdString() + "\" recusado. " +
                             why.toStdString());
    };
    QByteArray bytes;
    try {
        // Checked before it is read: a folder, a device or a pipe is refused at once.
        const std::string read = readRegularFile(QFile::encodeName(path).toStdString(),
                                                 std::size_t(kMaxIsoplethFileBytes));
        bytes = QByteArray(read.data(), qsizetype(read.size()));
    } catch (const RegularFileError& e) {
        QString why = QString::fromUtf8(e.what());
        // These texts are fragments, so the capital and the full stop are added here; those of
        // parseIsopleths are already sentences.
        why[0] = why[0].toUpper();
        throw refuse(why + QLatin1Char('.'));
    }
    try {
        return parseIsopleths(bytes);
    } catch (const IsoplethError& e) {
        throw refuse(QString::fromUtf8(e.what()));
    }
}
