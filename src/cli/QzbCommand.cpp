/*
 * Runs the commands that need drawings or text documents, after runQzb has let
 * runQzbWithoutDrawing take the ones that do not. Diagrams and report follow the same path: check
 * the options, compute the project, then write, so wrong arguments or a stopped calculation leave
 * no output file behind. On success out gets one JSON object, printed after the files are written.
 * While they draw or report, a guard object changes the shared decimal separator and puts it back.
 */
#include "cli/QzbCommand.h"

#include "cli/ComputeProject.h"
#include "cli/ConvertCommand.h"
#include "cli/QzbCompute.h"
#include "core/DataFolder.h"
#include "core/NumberFormat.h"
#include "core/WindAnalysis.h"
#include "diagrams/CoefficientDrawings.h"
#include "project/FileReplace.h"
#include "report/DocumentExport.h"
#include "report/ReportContent.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QTextDocument>

#include <filesystem>
#include <optional>
#include <ostream>

namespace {
// Numbers in the drawings follow the user's locale, as on screen.
class DisplaySeparatorFromLocale
{
public:
    // The old separator is saved in the initialiser, before the body replaces it.
    DisplaySeparatorFromLocale() : m_saved(displayDecimalSeparator())
    {
        setDisplayDecimalSeparator(displaySeparatorFor(QLocale().decimalPoint().toStdString()));
    }
    // Runs on every way out of the scope, early returns and exceptions included, so the change
    // does not outlast the command.
    ~DisplaySeparatorFromLocale() { setDisplayDecimalSeparator(m_saved); }
    // Not copyable, because a second object would restore the separator once more, possibly while
    // the first is still in use.
    DisplaySeparatorFromLocale(const DisplaySeparatorFromLocale&) = delete;
    DisplaySeparatorFromLocale& operator=(const DisplaySeparatorFromLocale&) = delete;

private:
    char m_saved;
};

int runDiagrams(const Options& options, std::ostream& out, std::ostream& err,
                const std::string& exeDir)
{
    if (options.lat || options.lon)
        return usageError(err, "--lat e --lon valem só para o comando v0");
    // The calculation below is called without an isopleth source, so the option is refused rather
    // than silently ignored.
    if (options.isolines)
        return usageError(err, "--isolines vale só para os comandos compute, report e v0");
    if (options.positional.size() != 1)
        return usageError(err, "diagrams espera um arquivo de projeto");
    if (!options.out || options.out->empty())
        return usageError(err, "diagrams espera a pasta de saída em --out");
    const std::string& path = options.positional.front();
    const DataFolder data = DataFolder::locate(exeDir, options.data.value_or(""));

    WindAnalysis analysis;
    const ComputeOutcome outcome = computeProject(path, data, analysis);
    if (outcome.status != ComputeOutcome::Status::Done)
        return reportStop(outcome, path, out, err);

    // The folder as the system's bytes, as the command line gave it.
    const std::string& folder = *options.out;
    // With an error code the call reports a failure here instead of throwing. A folder that
    // already exists is not an error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        err << "qzb: não foi possível criar a pasta " << displayPath(folder) << ": "
            << describeSystemError(ec.value()) << "\n";
        return kExitUsage;
    }
    const DisplaySeparatorFromLocale separator;
    QJsonArray files;
    for (const NamedDrawing& drawing : coefficientDrawings(analysis)) {
        const std::string file = folder + "/" + drawing.name.toStdString() + ".png";
        // The picture is encoded in memory first, so a failed conversion ends in the catch below
        // before the target file is touched.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        try {
            if (!drawing.image.save(&buffer, "PNG"))
                throw FileError("a figura não pôde ser convertida para PNG");
            replaceFileContents(file, png.toStdString());
        } catch (const FileError& e) {
            err << "qzb: " << saveFailureMessage(file, e.what()) << "\n";
            return kExitUsage;
        }
        // The path is bytes in the system's encoding, while JSON needs Unicode text.
        files.append(QFile::decodeName(QByteArray::fromStdString(file)));
    }
    QJsonObject result;
    result.insert("files", files);
    printJson(out, result);
    return kExitOk;
}

int runReport(const Options& options, std::ostream& out, std::ostream& err,
              const std::string& exeDir)
{
    if (options.lat || options.lon)
        return usageError(err, "--lat e --lon valem só para o comando v0");
    if (options.positional.size() != 1)
        return usageError(err, "report espera um arquivo de projeto");
    if (!options.out || options.out->empty())
        return usageError(err, "report espera o arquivo de saída em --out");
    // The output's name as the system's bytes, as the command line gave it.
    const std::string& target = *options.out;
    // The extension decides the format. It is checked before the calculation, so a wrong name is
    // refused at once.
    const std::optional<DocumentFormat> format =
        documentFormatForPath(QFile::decodeName(QByteArray::fromStdString(target)));
    if (!format)
        return usageError(err, "o arquivo de saída deve terminar em .rtf, .pdf, .odt ou .html");
    const std::string& path = options.positional.front();
    const DataFolder data = DataFolder::locate(exeDir, options.data.value_or(""));
    std::optional<IsoplethFileSource> isopleths;
    if (!openIsolines(options, isopleths, err))
        return kExitUsage;

    // Before the calculation: the texts it writes (z for S2, h1) are read in the report.
    const DisplaySeparatorFromLocale separator;
    WindAnalysis analysis;
    const ComputeOutcome outcome =
        computeProject(path, data, analysis, isopleths ? &isopleths->source : nullptr);
    if (outcome.status != ComputeOutcome::Status::Done)
        return reportStop(outcome, path, out, err);

    QTextDocument document;
    StyleSet styles;
    // Fills both the document and the styles. documentBytes takes the two together, so this has to
    // come before the save.
    const ReportRun run = buildReport(
        document, styles,
        reportSourcesFor(analysis, data, isopleths ? &isopleths->map : nullptr));
    // A notice does not fail the command: it goes to err at once and again into the JSON, and the
    // exit status stays 0.
    QJsonArray notices;
    for (const QString& notice : run.notices) {
        err << "qzb: aviso: " << notice.toStdString() << "\n";
        notices.append(notice);
    }
    try {
        saveDocumentFile(target, documentBytes(document, styles, *format));
    } catch (const DocumentFileError& e) {
        err << "qzb: " << e.what() << "\n";
        return kExitUsage;
    }
    QJsonObject result;
    result.insert("file", QFile::decodeName(QByteArray::fromStdString(target)));
    result.insert("notices", notices);
    printJson(out, result);
    return kExitOk;
}

} // namespace

int runQzb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::string& exeDir)
{
    // An empty argument list is already answered in this call, which is what makes args.front()
    // below valid.
    if (const std::optional<int> status = runQzbWithoutDrawing(args, out, err, exeDir))
        return *status;
    const std::string& command = args.front();
    Options options;
    // Reading starts at 1 to skip the command. This comes before the command is looked up, so "qzb
    // foo --x" complains about --x and not about foo.
    if (const auto bad = parseOptions(args, 1, options))
        return usageError(err, "argumento inválido: " + *bad);

    if (command == "diagrams")
        return runDiagrams(options, out, err, exeDir);
    if (command == "report")
        return runReport(options, out, err, exeDir);
    if (command == "convert") {
        // Convert takes one input at most; the message names the first argument too many. With no
        // input, runConvert is given nullopt and answers for it.
        if (options.positional.size() > 1)
            return usageError(err, "argumento inválido: " + options.positional[1]);
        return runConvert(options.positional.empty()
                              ? std::nullopt
                              : std::optional<std::string>(options.positional.front()),
                          options.out, out, err);
    }
    return usageError(err, "comando desconhecido: " + command);
}
