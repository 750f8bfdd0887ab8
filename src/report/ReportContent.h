#pragma once

#include "core/DataFolder.h"
#include "core/MapProjection.h"
#include "core/WindAnalysis.h"
#include "report/StyleSet.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

#include <optional>

class IsoplethMap;
class QTextDocument;

// The pictures the report copies, drawn as their pages draw them but for paper
// (DiagramScale::kPrint); a null picture becomes a small blank.
struct ReportPictures
{
    QImage map; // the isopleth map as shown, with its pin
    QImage wall0, wall90;
    QImage roof0, roof90, roofMinus90;
    QImage dragChart; // the chart of the turbulence in force
};

// Everything the report reads besides the record: the pictures, the captions of the Cpi
// option in force as the Cpi page shows them, the Cpi pair in force, the drag
// coefficients, and the data folder with the formula pictures.
struct ReportSources
{
    const WindAnalysis* analysis = nullptr;
    ReportPictures pictures;
    QStringList cpiCaptions; // each caption may hold line breaks
    QStringList cpiCases;    // the values each wind direction is worked with, one line each
    bool cpiKnown = false;   // without the pair the figures say "não calculado"
    double cpi0 = 0;
    double cpi90 = 0;
    double ca0 = 0;
    double ca90 = 0;
    DataFolder data{std::string()};
    std::optional<GeoPoint> site; // where the pin is, when there is one and a projection
    QDateTime madeAt;             // when the report was made, as its data block says
};

// The sources of a report from the record alone, as the pages draw them: the map with
// its pin and the place it marks, the wall and roof drawings from the record's coefficients,
// the captions of the Cpi option in force (with the permeable faces of the first option) and
// its cases. When V0 came from isopleths and they are given, the map shows them.
ReportSources reportSourcesFor(const WindAnalysis& analysis, const DataFolder& data,
                               const IsoplethMap* isopleths = nullptr,
                               const QDateTime& madeAt = QDateTime());

// What one report run had to say: a styles file or a picture that was missing and what
// took its place (Portuguese, one line each). The window shows each once per session.
struct ReportRun
{
    QStringList notices;
};

// Builds the calculation report into the document: clears it, loads the styles file of
// the data folder into styles (built-in styles where it fails), then writes the job
// header, the data of the calculation and the inputs, chapter 1 with V0, S1, S2, S3 and q,
// the shed part (walls, roof, Cpi) or the drag part of a multi-storey building, the block
// for the signature and the footer.
ReportRun buildReport(QTextDocument& document, StyleSet& styles, const ReportSources& sources);

// The internal pressure figure: a 250 × 170 cross-section of the building by kind with
// four arrows pointing outward for a value of 0 or more and inward for a negative one,
// and the value in the middle.
void drawCpiFigure(BuildingKind kind, QImage& bitmap, double cpi);

// The same cross-section without arrows, saying "não calculado" where the value goes.
void drawCpiFigureUnknown(BuildingKind kind, QImage& bitmap);

// The captions of the Cpi options as the page shows them before it works anything out,
// "|" already turned into line breaks: the texts written for the option in force.
QStringList cpiOptionCaptions(int option);

// The report's last line.
QString reportFooterText();
