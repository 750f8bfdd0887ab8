/*
 * Checks the arguments before any work, computes the project into a local record, turns that
 * record into CSV and replaces the output file with it. The JSON summary goes to `out` only after
 * the file is written, so a failed write leaves just a message on `err`.
 */
#include "cli/CasesCommand.h"

#include "core/DataFolder.h"
#include "core/LoadsCsv.h"
#include "core/WindAnalysis.h"
#include "project/FileReplace.h"

#include <QFile>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <ostream>

int runCases(const Options& options, std::ostream& out, std::ostream& err,
             const std::string& exeDir)
{
    if (options.lat || options.lon)
        return usageError(err, "--lat e --lon valem só para o comando v0");
    if (options.positional.size() != 1)
        return usageError(err, "cases espera um arquivo de projeto");
    if (!options.out || options.out->empty())
        return usageError(err, "cases espera o arquivo de saída em --out");
    const std::string& path = options.positional.front();
    const DataFolder data = DataFolder::locate(exeDir, options.data.value_or(""));
    // Declared out here because computeProject gets a pointer into it. Left empty, it gives a null
    // pointer and the project's own V0 is kept.
    std::optional<IsoplethFileSource> isopleths;
    if (!openIsolines(options, isopleths, err))
        return kExitUsage;

    // loadsCsv reads this record as the wizard left it; the JSON in outcome.results is not used
    // here.
    WindAnalysis analysis;
    const ComputeOutcome outcome =
        computeProject(path, data, analysis, isopleths ? &isopleths->source : nullptr);
    if (outcome.status != ComputeOutcome::Status::Done)
        return reportStop(outcome, path, out, err);

    // The output's name as the system's bytes, as the command line gave it.
    const std::string& target = *options.out;
    // The row count below is the newlines in this text less one, so the last line must end in one
    // too: a header and 12 rows give 13 newlines, hence 12.
    const std::string csv = loadsCsv(analysis);
    try {
        replaceFileContents(target, csv);
    } catch (const FileError& e) {
        err << "qzb: " << saveFailureMessage(target, e.what()) << "\n";
        return kExitUsage;
    }
    QJsonObject result;
    result.insert("file", QFile::decodeName(QByteArray::fromStdString(target)));
    // Rows below the header.
    result.insert("rows", static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1);
    printJson(out, result);
    return kExitOk;
}
