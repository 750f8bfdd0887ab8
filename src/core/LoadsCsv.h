#pragma once

#include <string>

class WindAnalysis;

// The load cases of a shed, or the storey forces of a multi-storey building, as CSV for a
// spreadsheet or a structural program: ";" between fields, the decimal comma, CRLF line
// ends, ASCII only so that no program has to guess the encoding. One row per zone and case
// (per band for the storey forces), under a header row.
std::string loadsCsv(const WindAnalysis& a);
