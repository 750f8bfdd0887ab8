#pragma once

#include <QJsonObject>

class CWindAnalysis;

// Every result of the analysis under its member name, for the command line's output.
// Derived texts (a1, a2, b1, θ, h1) are numbers when they read as one, else the text;
// the memo is an array of its lines.
QJsonObject analysisResultsJson(const CWindAnalysis& a);
