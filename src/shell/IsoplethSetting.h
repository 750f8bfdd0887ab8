#pragma once

#include <QString>

#include <memory>

class IsoplethMap;

// The isopleth map chosen in Editar → Configurações, kept in the user's settings (not in
// projects): isopleths of a file, or none for the program's approximate map.
struct IsoplethChoice
{
    QString path;                           // empty: the approximate map
    std::shared_ptr<const IsoplethMap> map; // the file's lines, read

    // As the report names it.
    QString fileName() const;
};

// QSettings key (organisation and application "QZ_Brisa") of the file's path.
inline constexpr const char* kIsoplethFileKey = "v0/isopletas";

// The choice the settings hold, its file read again. A file that cannot be used any more
// gives the approximate map and problem says why; the setting stays, so a file put back
// is read at the next start.
IsoplethChoice loadIsoplethChoice(QString* problem);
void saveIsoplethChoice(const IsoplethChoice& choice);
