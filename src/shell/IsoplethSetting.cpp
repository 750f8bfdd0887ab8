/*
 * Keeps the path of the chosen isopleth file in the user's settings and reads the map from that
 * file at each load, so the settings never hold the lines themselves.
 */
#include "shell/IsoplethSetting.h"

#include "core/IsoplethMap.h"
#include "geodata/IsoplethFile.h"

#include <QFileInfo>
#include <QSettings>

namespace {
QSettings userSettings()
{
    return QSettings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa"));
}
} // namespace

QString IsoplethChoice::fileName() const
{
    return QFileInfo(path).fileName();
}

IsoplethChoice loadIsoplethChoice(QString* problem)
{
    const QString path = userSettings().value(QLatin1String(kIsoplethFileKey)).toString();
    if (path.isEmpty())
        return {};
    try {
        return {path, std::make_shared<const IsoplethMap>(readIsoplethFile(path))};
    } catch (const IsoplethError& e) {
        if (problem)
            *problem = QString::fromUtf8(e.what());
        return {};
    }
}

void saveIsoplethChoice(const IsoplethChoice& choice)
{
    QSettings settings = userSettings();
    // The map decides, not the path: without one the key is removed, and the next load returns an
    // empty choice.
    if (choice.map)
        settings.setValue(QLatin1String(kIsoplethFileKey), choice.path);
    else
        settings.remove(QLatin1String(kIsoplethFileKey));
}
