#pragma once

#include <QRectF>
#include <QString>

class QPainter;
class QTextDocument;

// A paragraph that must not end a page: a heading, a caption. The report writer marks them
// with this block property; the RTF file carries it as \keepn.
constexpr int kKeepWithNextProperty = 0x100000 + 1405; // QTextFormat::UserProperty + n

// On a document laid out in pages (its page size set), moves to the next page each marked
// paragraph — or the table it sits in, a chapter's banner — whose page would otherwise end
// before the first line of what follows it. Runs until no page ends with one, within a
// bound for documents that cannot be laid out so; one of over a million characters is left
// as it is.
void keepWithNext(QTextDocument& document);

// The line at the foot of every printed page: the program and its version on the left,
// "página 3 de 7" on the right, in the document's default font a little smaller.
void drawPageFooter(QPainter& painter, const QRectF& area, const QTextDocument& document, int page,
                    int pages);
