#pragma once

#include <QJsonObject>

#include <string>

class WindAnalysis;

// Every result of the analysis under its member name, for the command line's output.
// Derived texts (a1, a2, b1, θ, h1) are numbers when they read as one, else the text;
// the memo is an array of its lines.
QJsonObject analysisResultsJson(const WindAnalysis& a);

// The name of the first result that is not a finite number (JSON has no such number and
// would print null), or empty when all are.
std::string nonFiniteResult(const WindAnalysis& a);
