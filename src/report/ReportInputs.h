#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class WindAnalysis;

// One line of a two-column table of the report: what it is, and its value.
struct ReportRow
{
    QString label;
    QString value;
};

inline constexpr const char* kStandardTitle =
    "NBR 6123:1988 — Forças devidas ao vento em edificações";

// The time now, as a report names it: local time held as its offset from UTC, so that
// writing it out later needs no time-zone lookup (the C library's is not safe to share with
// another thread: take it on the window's thread and hand it to a worker).
QDateTime reportClockNow();

// What a reviewer reads first: the program and its version, when the report was made, the
// standard and its edition, and the project file ("projeto não salvo" without one).
QList<ReportRow> calculationDataRows(const WindAnalysis& a, const QDateTime& madeAt);

// Every input the results come from, as the pages took them: the building and its
// dimensions (typed and derived told apart), the openings, the site and where V0 came from,
// the topography, the category and class (with the class the standard suggests), the group,
// the Cpi option with its inputs, and the unit of force.
QList<ReportRow> inputRows(const WindAnalysis& a);

// The ratios the drag charts are read at, one line per wind direction: l1 the side facing
// the wind, l2 the other ("Vento a 0°: l1 = b = 20 m; l2 = a = 30 m; l1/l2 = 0,67; h/l1 =
// 2,50"). Empty lines when a dimension is not a number above zero.
QStringList dragRatioLines(const WindAnalysis& a);

// S2's formula with the category's parameters in it: "S2 = b·Fr·(z/10)^p = 1,00 × 0,98 ×
// (12,00/10)^0,090 = 0,99", z held as the calculation holds it.
QString s2SubstitutedLine(const WindAnalysis& a);

// The opening areas by zone ("A1 = 2,00 m²; C2 = 4,50 m²"), or "sem aberturas informadas".
QString openingAreasText(const WindAnalysis& a);
