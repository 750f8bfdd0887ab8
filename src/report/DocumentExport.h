#pragma once

#include "report/StyleSet.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

class QTextDocument;

// A document file that cannot be written; the message (Portuguese) names the file, its
// folder and the cause.
class DocumentFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class DocumentFormat
{
    Rtf,
    Pdf,
    Odt,
    Html,
};

// The format a file name asks for by its extension (case ignored): .rtf, .pdf, .odt,
// .html or .htm; nothing for any other.
std::optional<DocumentFormat> documentFormatForPath(const QString& path);

// Writes the document in the format its extension names: RTF by our writer, PDF on A4
// with 20 mm margins, ODF text, HTML with the pictures inside the file, by the rules of
// saveDocumentFile. Throws DocumentFileError.
void exportDocument(const QTextDocument& document, const StyleSet& styles, const QString& path);

// The same, in the given format whatever the extension.
void exportDocument(const QTextDocument& document, const StyleSet& styles, const QString& path,
                    DocumentFormat format);

// The document's file in the format. Throws DocumentFileError when it cannot be made.
QByteArray documentBytes(const QTextDocument& document, const StyleSet& styles,
                         DocumentFormat format);

// Writes a document file as a project is saved (project/FileReplace.h): the old file is
// replaced only once the new one is complete, and a read-only file or anything but a
// regular file is refused. The path is the system's bytes, as a command line gives it.
// Throws DocumentFileError: "Não foi possível gravar o arquivo "r.pdf" na pasta
// "/home/ana/obras": o arquivo é somente leitura."
void saveDocumentFile(const std::string& path, const QByteArray& bytes);

// HTML of the document with its pictures as data: URLs.
QString documentHtml(const QTextDocument& document);

// The document as a PDF: A4 pages with 2 cm margins, the program and "página N de M" at
// the foot of each, headings kept with what follows them, as
// QTextDocument::print() lays them out, in time that grows with the document's length
// (print() lays out a paragraph again for every page it spans). Empty on failure.
QByteArray documentPdf(const QTextDocument& document);
