/*
 * Keeps the list of recent project paths in the user's settings, not in the object: add() and
 * remove() read the list through paths(), change it and write it back with store(). Each call
 * opens the settings anew, so several objects work on the same list. menuText() only formats a
 * path and touches no settings.
 */
#include "shell/RecentProjects.h"

#include "project/AppInfo.h"

#include <QDir>
#include <QSettings>

namespace {
const char* const kRecentKey = "ArquivosRecentes";

QSettings programSettings()
{
    return QSettings(QString::fromLatin1(kAppName), QString::fromLatin1(kAppName));
}
} // namespace

QStringList RecentProjects::paths() const
{
    QStringList list = programSettings().value(QLatin1String(kRecentKey)).toStringList();
    // Empty entries, duplicates and whatever goes past kMaxCount are dropped on reading, whatever
    // the settings hold.
    list.removeAll(QString());
    list.removeDuplicates();
    return list.mid(0, kMaxCount);
}

void RecentProjects::add(const QString& path)
{
    if (path.isEmpty())
        return;
    QStringList list = paths();
    list.removeAll(path);
    list.prepend(path);
    store(list.mid(0, kMaxCount));
}

void RecentProjects::remove(const QString& path)
{
    QStringList list = paths();
    if (list.removeAll(path) > 0)
        store(list);
}

void RecentProjects::store(const QStringList& paths)
{
    QSettings settings = programSettings();
    settings.setValue(QLatin1String(kRecentKey), paths);
}

QString RecentProjects::menuText(int index, const QString& path, int maxChars)
{
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > maxChars && maxChars > 5) {
        // One place is left for the ellipsis: with 70, keep is 69, head 34 and tail 35. More than
        // 5 characters keeps head at 2 or more, so head - 1 is a valid index.
        const qsizetype keep = maxChars - 1;
        qsizetype head = keep / 2;
        qsizetype tail = keep - head;
        // Never half of a character written with two UTF-16 units.
        if (shown.at(head - 1).isHighSurrogate())
            --head;
        if (shown.at(shown.size() - tail).isLowSurrogate())
            --tail;
        shown = shown.left(head) + QChar(0x2026) + shown.right(tail);
    }
    // Doubled after the shortening, so that a pair cannot be cut in two.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
