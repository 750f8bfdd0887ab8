#include "report/PageLayout.h"

#include "project/AppInfo.h"
#include "project/AppVersion.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

namespace {

// Whether a block shows nothing: no text and no picture.
bool isEmptyBlock(const QTextBlock& block)
{
    return block.text().trimmed().isEmpty();
}

QTextTable* tableOf(const QTextBlock& block)
{
    return QTextCursor(block).currentTable();
}

int pageOf(double y, double pageHeight)
{
    return int(std::floor(y / pageHeight));
}

// Where a paragraph starts on the page, or the table it sits in.
double unitTop(const QTextDocument& doc, const QTextBlock& block)
{
    if (QTextTable* table = tableOf(block))
        return doc.documentLayout()->frameBoundingRect(table).top();
    return doc.documentLayout()->blockBoundingRect(block).top();
}

// The bottom of a paragraph's first line.
double firstLineBottom(const QTextDocument& doc, const QTextBlock& block)
{
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    const double first =
        lines && lines->lineCount() > 0 ? lines->lineAt(0).rect().bottom() : rect.height();
    return rect.top() + first;
}

void breakBefore(const QTextBlock& block)
{
    if (QTextTable* table = tableOf(block)) {
        QTextTableFormat f = table->format();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(f);
        return;
    }
    QTextCursor c(block);
    QTextBlockFormat f = block.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(f);
}

bool breaksBefore(const QTextBlock& block)
{
    if (QTextTable* table = tableOf(block))
        return table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

bool isMarked(const QTextBlock& block)
{
    return block.blockFormat().hasProperty(kKeepWithNextProperty);
}

// The first paragraph of a run of marked ones (a chapter's banner, its section's heading,
// the subsection's heading, with only empty paragraphs between them) whose page would end
// before the first line of what follows the run, and that a break can move: the break goes
// before the first of the run, or the others would each be left alone on a page. An
// invalid block when there is none. One pass over the document.
QTextBlock strandedBlock(const QTextDocument& doc)
{
    const double pageHeight = doc.pageSize().height();
    QTextBlock runStart;
    QTextTable* runTable = nullptr; // the table of the run's last marked paragraph
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextTable* table = tableOf(block);
        if (runStart.isValid() && table && table == runTable)
            continue; // the rest of a marked table
        if (isMarked(block)) {
            if (!runStart.isValid())
                runStart = block;
            runTable = table;
            continue;
        }
        if (isEmptyBlock(block))
            continue;
        if (runStart.isValid()) {
            const double top = unitTop(doc, runStart);
            const double bottom = firstLineBottom(doc, block);
            // Already at the top of its page, a break gains nothing.
            const bool movable =
                top - pageOf(top, pageHeight) * pageHeight >= 1 && !breaksBefore(runStart);
            if (movable && pageOf(top, pageHeight) != pageOf(bottom - 0.5, pageHeight))
                return runStart;
        }
        runStart = QTextBlock();
        runTable = nullptr;
    }
    return QTextBlock();
}

} // namespace

void keepWithNext(QTextDocument& document)
{
    // Each break lays the document out again: a report needs a handful, over a few dozen
    // headings. A document far larger than a report (a file converted) is printed as it
    // comes, so its time stays that of one layout.
    constexpr int kMostBreaks = 60;
    constexpr int kLargestDocument = 1'000'000; // characters
    if (document.pageSize().height() <= 0 || document.characterCount() > kLargestDocument)
        return;
    for (int i = 0; i < kMostBreaks; ++i) {
        const QTextBlock block = strandedBlock(document);
        if (!block.isValid())
            return;
        breakBefore(block);
    }
}

void drawPageFooter(QPainter& painter, const QRectF& area, const QTextDocument& document, int page,
                    int pages)
{
    painter.save();
    QFont font = document.defaultFont();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString program =
        QStringLiteral("%1 %2").arg(QLatin1String(kAppName), QLatin1String(kAppVersion));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, program);
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("página %1 de %2").arg(page).arg(pages));
    painter.restore();
}
