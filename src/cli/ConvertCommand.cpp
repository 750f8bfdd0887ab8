#include "cli/ConvertCommand.h"

#include "project/FileReplace.h"
#include "report/DocumentExport.h"
#include "report/RtfReader.h"
#include "report/StyleAdoption.h"
#include "report/StyleSet.h"

#include <QFile>
#include <QString>
#include <QTextDocument>

#include <ostream>

namespace {
// The file's own name, as a message shows it.
std::string shownName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return displayPath(slash == std::string::npos ? path : path.substr(slash + 1));
}
} // namespace

int runConvert(const std::optional<std::string>& input, const std::optional<std::string>& output,
               std::ostream& out, std::ostream& err)
{
    if (!input || !output) {
        err << "qzb: convert espera um arquivo RTF e --out ARQUIVO\n";
        return 1;
    }
    // Both names are the system's bytes, as the command line gave them: a name that is not
    // valid UTF-8 is still the file the user named.
    const std::optional<DocumentFormat> format =
        documentFormatForPath(QFile::decodeName(QByteArray::fromStdString(*output)));
    if (!format) {
        err << "qzb: o arquivo de saída deve terminar em .rtf, .pdf, .odt ou .html\n";
        return 1;
    }
    const RtfReadLimits limits;
    auto doc = std::make_unique<QTextDocument>();
    RtfReadReport report;
    try {
        // A FIFO or a device is refused without blocking on it, and nothing past the
        // reader's limit is read.
        const std::string bytes =
            readFileBytes(*input, static_cast<std::size_t>(limits.maxInputBytes));
        report = readRtf(QByteArray::fromStdString(bytes), *doc, limits);
    } catch (const FileError& e) {
        err << "qzb: Não foi possível abrir o arquivo \"" << shownName(*input) << "\": " << e.what()
            << ".\n";
        return 2;
    } catch (const RtfReadError& e) {
        err << "qzb: Não foi possível abrir o arquivo \"" << shownName(*input)
            << "\": " << e.message().toStdString() << "\n";
        return 2;
    }
    if (report.picturesSkipped > 0)
        err << "qzb: " << report.picturesSkipped
            << " imagem(ns) do arquivo não puderam ser lidas e foram deixadas de fora\n";
    // The writers refer to a style set: the report's, with what the file adds.
    StyleSet styles = StyleSet::builtIn();
    adoptDocumentStyles(*doc, styles);
    try {
        saveDocumentFile(*output, documentBytes(*doc, styles, *format));
    } catch (const std::exception& e) {
        err << "qzb: " << e.what() << "\n";
        return 1;
    }
    out << *output << "\n";
    return 0;
}
