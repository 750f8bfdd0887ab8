#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

class QTextDocument;

// Reads RTF into a QTextDocument: paragraphs with the character and paragraph properties
// the report editor can set (font, size, bold, italic, underline, strike-out, colours,
// super- and subscript, alignment, indents, spacing, paragraph background), tables,
// PNG, JPEG and bitmap pictures, Windows-1252 text and \u escapes. Unknown groups and
// control words are skipped.
//
// The reader takes any bytes: groups nested deeper than a limit, oversized pictures and
// files that end inside the document are refused with a message, never a crash or an
// unbounded allocation.

// A file that cannot be read. The message is Portuguese and names the problem, not the
// file: the caller adds the file's name.
class RtfReadError : public std::runtime_error
{
public:
    explicit RtfReadError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The style numbers a file's paragraphs (\s) and runs (\cs) refer to, kept in the formats
// the reader makes, so that the style set the file was written with can be found again.
constexpr int kRtfParaStyleProperty = 0x100000 + 1411; // QTextFormat::UserProperty + n
constexpr int kRtfCharStyleProperty = 0x100000 + 1412;

struct RtfReadLimits
{
    int maxDepth = 256;                            // nested groups
    qint64 maxInputBytes = 256ll * 1024 * 1024;    // the whole file
    qint64 maxPictureBytes = 32ll * 1024 * 1024;   // one picture's data
    qint64 maxPicturesBytes = 128ll * 1024 * 1024; // all pictures together
    int maxPictureSide = 16384;                    // pixels, either side
    int maxTableColumns = 64;
};

// What the reader left out without refusing the file.
struct RtfReadReport
{
    int picturesSkipped = 0; // undecodable or of a kind we do not read (metafiles)
};

// Fills an empty document with the RTF's contents. After an error the document holds
// whatever was read so far: read into a fresh document and keep it only on success, as
// readRtfFile does.
RtfReadReport readRtf(const QByteArray& rtf, QTextDocument& doc,
                      const RtfReadLimits& limits = RtfReadLimits());

// Reads a file into a new document. Errors name the file:
// "Não foi possível abrir o arquivo "x.rtf": ...".
std::unique_ptr<QTextDocument> readRtfFile(const QString& path, RtfReadReport* report = nullptr,
                                           const RtfReadLimits& limits = RtfReadLimits());
