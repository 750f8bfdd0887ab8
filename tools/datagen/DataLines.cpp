/*
 * Streams a text file through the caller's reader one line at a time, turning a failed open or a
 * returned reason into std::runtime_error.
 */
#include "DataLines.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

void readDataLines(const QString& path, const DataLineReader& reader)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before the skip, so blank and comment lines still count in the reported number.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (const char* problem = reader(line))
            throw std::runtime_error(path.toStdString() + ":" + std::to_string(lineNumber) + ": " +
                                     problem);
    }
}
