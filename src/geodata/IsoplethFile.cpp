#include "geodata/IsoplethFile.h"

#include "geodata/GeoJsonIsopleths.h"
#include "geodata/KmlIsopleths.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {
std::string utf8(const QString& text)
{
    return text.toStdString();
}

std::string mebibytes(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1)
        .replace(QLatin1Char('.'), QLatin1Char(','))
        .toStdString();
}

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
    const QFileInfo info(path);
    const std::string name = utf8(info.fileName().isEmpty() ? path : info.fileName());
    const auto refuse = [&](const std::string& why) -> IsoplethError {
        return IsoplethError("Arquivo de isopletas \"" + name + "\" recusado. " + why);
    };
    if (!info.exists())
        throw refuse("O arquivo não existe.");
    // Not a folder, a device or a pipe, which could not be read or would never end.
    if (!info.isFile())
        throw refuse("Não é um arquivo comum.");
    if (info.size() > kMaxIsoplethFileBytes)
        throw refuse("O arquivo tem " + mebibytes(info.size()) + " MiB; o limite é " +
                     mebibytes(kMaxIsoplethFileBytes) + " MiB.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw refuse("O arquivo não pode ser lido: " + utf8(file.errorString()) + ".");
    // The file may have grown since its size was seen: never more than the limit is read.
    const QByteArray bytes = file.read(kMaxIsoplethFileBytes + 1);
    if (bytes.size() > kMaxIsoplethFileBytes)
        throw refuse("O arquivo passa do limite de " + mebibytes(kMaxIsoplethFileBytes) + " MiB.");
    if (file.error() != QFileDevice::NoError)
        throw refuse("O arquivo não pode ser lido: " + utf8(file.errorString()) + ".");
    try {
        return parseIsopleths(bytes);
    } catch (const IsoplethError& e) {
        throw refuse(e.what());
    }
}
