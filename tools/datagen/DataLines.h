#pragma once

#include <QString>

#include <functional>

// Reads a source text of data/ line by line: each line trimmed, blank lines and "#"
// comments skipped. The reader returns nothing when the line is fine and the reason
// otherwise; the first reason ends the reading with "path:line: reason".
using DataLineReader = std::function<const char*(const QString& line)>;

void readDataLines(const QString& path, const DataLineReader& reader);
