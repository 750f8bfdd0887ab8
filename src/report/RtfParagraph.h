#pragma once

#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QVector>

class QTextCursor;
class QTextDocument;

// Text of one format, or one picture.
struct RtfRun
{
    QString text;
    QTextCharFormat format;
    QImage image;
    double width = 0; // pixels, pictures only
    double height = 0;
};

// A paragraph as read, before it goes into the document.
struct RtfParagraph
{
    QVector<RtfRun> runs;
    QTextBlockFormat format;
    QTextCharFormat markFormat; // the paragraph mark's format, for empty paragraphs
};

// Puts paragraphs into the document; pictures become the document's image resources.
class RtfParagraphWriter
{
public:
    explicit RtfParagraphWriter(QTextDocument& doc) : m_doc(doc) {}

    // Writes the paragraph at the cursor: into the block it stands in when `fresh` (the
    // first paragraph of the document or of a cell), else into a new block.
    void write(QTextCursor& cursor, const RtfParagraph& paragraph, bool& fresh);

private:
    QTextDocument& m_doc;
    int m_pictureCount = 0;
};
