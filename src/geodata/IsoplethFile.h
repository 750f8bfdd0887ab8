#pragma once

#include "core/IsoplethMap.h"

#include <QByteArray>
#include <QString>

// The largest isopleth file read (16 MB). A traced map of the country is well under 1 MB.
inline constexpr qint64 kMaxIsoplethFileBytes = 16 * 1024 * 1024;

// Reads the isopleths of a GeoJSON or KML file, told apart by their content. Throws
// IsoplethError with a message that names the file and says why it cannot be used: not a
// regular file, too large, unreadable, not GeoJSON or KML, malformed, no lines, a line
// without a speed, coordinates out of range, too many coordinates in one line.
IsoplethMap readIsoplethFile(const QString& path);

// The same on a file's bytes; the message says why, without a file name.
IsoplethMap parseIsopleths(const QByteArray& bytes);

// A speed written in a file: a whole text that is a number, with a decimal point or comma.
bool parseSpeedText(QString text, double& speed);
