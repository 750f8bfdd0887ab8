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
// The reader takes any bytes: a file that is not a regular file, that ends inside the
// document or that passes a limit of RtfReadLimits is refused with a message, never a
// crash, a wait or an unbounded allocation.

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

// A document past one of the limits below: "o documento passa do limite de 10.000 células
// de tabela." for (10000, "células de tabela").
RtfReadError rtfLimitError(qint64 limit, const QString& things);

// The style numbers a file's paragraphs (\s) and runs (\cs) refer to, kept in the formats
// the reader makes, so that the style set the file was written with can be found again.
constexpr int kRtfParaStyleProperty = 0x100000 + 1411; // QTextFormat::UserProperty + n
constexpr int kRtfCharStyleProperty = 0x100000 + 1412;

// What a document may hold. Past a limit marked "refused" the file is refused with a
// message; past the others the reader leaves the excess out. Together they keep reading,
// laying out and exporting any file within seconds and a few hundred megabytes.
struct RtfReadLimits
{
    int maxDepth = 256;                            // nested groups; refused
    qint64 maxInputBytes = 64ll * 1024 * 1024;     // the whole file; refused
    qint64 maxPictureBytes = 32ll * 1024 * 1024;   // one picture's data; refused
    qint64 maxPicturesBytes = 128ll * 1024 * 1024; // all pictures' data together; refused
    int maxPictureSide = 16384;                    // pixels, either side
    qint64 maxPicturePixels = 40'000'000;          // one picture as stored in the file
    qint64 maxDecodedPixels = 400'000'000;         // all pictures as stored, decoded in turn
    qint64 maxKeptPixels = 48'000'000;             // all pictures as kept in the document
    int maxTableColumns = 64;                      // a row's further cells begin a new row
    int maxTableCells = 5'000;                     // refused
    int maxMergedRows = 16;                        // rows one cell may span
    int maxParagraphs = 100'000;                   // table cells' paragraphs too; refused
    qint64 maxCharacters = 2'000'000;              // of text; refused
    // The room the text takes, in letters of 12 pt (a letter of 24 pt takes four): a few
    // thousand letters of the largest size fill thousands of pages; refused.
    qint64 maxTextRoom = 4'000'000;
    int maxRuns = 60'000;                          // pieces of text in one format; refused
    // Further text of a paragraph begins a new one: laying a paragraph out takes time
    // that grows with the square of its pieces, and a paragraph many pages long is drawn
    // again for each of its pages. Its characters count by the room they take, as above.
    int maxParagraphRuns = 250;
    int maxParagraphCharacters = 20'000;
    // A word gets a break opportunity (a zero-width space) every so many characters: a
    // line break in a longer word costs time with the word's length.
    int maxWordCharacters = 500;
    int maxFonts = 256;       // further fonts read in the default font
    int maxCodePages = 16;    // further ones read as Windows-1252
    int maxBookmarks = 5'000; // named positions
};

// What the reader left out without refusing the file.
struct RtfReadReport
{
    // undecodable, of a kind we do not read (metafiles) or past the picture limits
    int picturesSkipped = 0;
};

// Fills an empty document with the RTF's contents. After an error the document holds
// whatever was read so far: read into a fresh document and keep it only on success, as
// readRtfFile does.
RtfReadReport readRtf(const QByteArray& rtf, QTextDocument& doc,
                      const RtfReadLimits& limits = RtfReadLimits());

// Reads a file into a new document. What the path names is checked first (a regular file
// within maxInputBytes), so a device or a FIFO is refused at once. Errors name the file:
// "Não foi possível abrir o arquivo "x.rtf": ...".
std::unique_ptr<QTextDocument> readRtfFile(const QString& path, RtfReadReport* report = nullptr,
                                           const RtfReadLimits& limits = RtfReadLimits());
