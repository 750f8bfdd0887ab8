#pragma once

#include <QStringList>

// The projects last opened or saved, newest first, at most five, kept in the user's
// settings so that "Abrir recente" offers them in the next run too. Paths are kept as Qt
// reads the system's file names (QFile::decodeName).
class RecentProjects
{
public:
    static constexpr int kMaxCount = 5;

    QStringList paths() const;
    // Puts the path first; a path already listed moves up instead of appearing twice.
    void add(const QString& path);
    void remove(const QString& path);

    // The menu text of entry `index` (0 first): "&1 " and the path, shortened in its middle
    // to about `maxChars` characters, with any "&" of the path shown as itself.
    static QString menuText(int index, const QString& path, int maxChars = 70);

private:
    void store(const QStringList& paths);
};
