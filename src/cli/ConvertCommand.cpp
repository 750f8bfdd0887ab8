#include "cli/ConvertCommand.h"

#include "report/DocumentExport.h"
#include "report/RtfReader.h"
#include "report/StyleAdoption.h"
#include "report/StyleSet.h"

#include <QString>
#include <QTextDocument>

#include <ostream>

int runConvert(const std::optional<std::string>& input, const std::optional<std::string>& output,
               std::ostream& out, std::ostream& err)
{
    if (!input || !output) {
        err << "qzb: convert espera um arquivo RTF e --out ARQUIVO\n";
        return 1;
    }
    const QString in = QString::fromStdString(*input);
    const QString to = QString::fromStdString(*output);
    const std::optional<DocumentFormat> format = documentFormatForPath(to);
    if (!format) {
        err << "qzb: o arquivo de saída deve terminar em .rtf, .pdf, .odt ou .html\n";
        return 1;
    }
    std::unique_ptr<QTextDocument> doc;
    RtfReadReport report;
    try {
        doc = readRtfFile(in, &report);
    } catch (const RtfReadError& e) {
        err << "qzb: " << e.message().toStdString() << "\n";
        return 2;
    }
    if (report.picturesSkipped > 0)
        err << "qzb: " << report.picturesSkipped
            << " imagem(ns) do arquivo não puderam ser lidas e foram deixadas de fora\n";
    // The writers refer to a style set: the report's, with what the file adds.
    StyleSet styles = StyleSet::builtIn();
    adoptDocumentStyles(*doc, styles);
    try {
        exportDocument(*doc, styles, to, *format);
    } catch (const std::exception& e) {
        err << "qzb: " << e.what() << "\n";
        return 1;
    }
    out << *output << "\n";
    return 0;
}
