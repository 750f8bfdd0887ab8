#pragma once

#include <QJsonObject>

class WindAnalysis;

// The loads of the analysis for the command line's output: "LocalCpe", "LoadCases" and
// "Governing" for a shed, "StoreyForces" for a multi-storey building (once its Ca is read), added
// to results.
void insertLoadsJson(const WindAnalysis& a, QJsonObject& results);
