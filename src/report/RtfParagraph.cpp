/*
 * Writes one paragraph's block and then its runs in order, text directly and pictures by way of a
 * named document resource.
 */
#include "report/RtfParagraph.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

void RtfParagraphWriter::write(QTextCursor& c, const RtfParagraph& p, bool& fresh)
{
    if (fresh) {
        c.setBlockFormat(p.format);
        c.setBlockCharFormat(p.markFormat);
        fresh = false;
    } else {
        c.insertBlock(p.format, p.markFormat);
    }
    for (const RtfRun& r : p.runs) {
        if (!r.image.isNull()) {
            // The counter rises before use, so names run rtfpict:1, rtfpict:2 and each picture of
            // this writer keeps its own resource.
            const QString name = QStringLiteral("rtfpict:%1").arg(++m_pictureCount);
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(r.image));
            QTextImageFormat f;
            f.merge(r.format);
            f.setName(name);
            f.setWidth(r.width);
            f.setHeight(r.height);
            c.insertImage(f);
        } else {
            c.insertText(r.text, r.format);
        }
    }
}
