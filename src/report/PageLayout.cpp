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

// Where the marked paragraph (or its table) starts; the first block after it.
struct KeptUnit
{
    double top = 0;
    QTextBlock after;
};

KeptUnit unitOf(const QTextDocument& doc, const QTextBlock& block)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    if (QTextTable* table = tableOf(block)) {
        const QTextBlock last = doc.findBlock(table->lastPosition());
        return {layout->frameBoundingRect(table).top(), last.next()};
    }
    return {layout->blockBoundingRect(block).top(), block.next()};
}

// The bottom of the first line of the first block after the unit that shows something.
bool firstLineBottom(const QTextDocument& doc, QTextBlock block, double& bottom)
{
    for (; block.isValid(); block = block.next()) {
        if (isEmptyBlock(block))
            continue;
        const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        const double first =
            lines && lines->lineCount() > 0 ? lines->lineAt(0).rect().bottom() : rect.height();
        bottom = rect.top() + first;
        return true;
    }
    return false;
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

// The first of the marked paragraphs that lead to this one with nothing shown between
// them (a chapter's banner, its section's heading, the subsection's heading): the break
// goes before the first, or the others would each be left alone on a page.
QTextBlock chainStart(QTextBlock block)
{
    QTextBlock start = block;
    for (QTextBlock b = block.previous(); b.isValid(); b = b.previous()) {
        if (isEmptyBlock(b))
            continue;
        if (!isMarked(b))
            break;
        start = b;
    }
    return start;
}

double topInItsPage(const QTextDocument& doc, const QTextBlock& block)
{
    const double pageHeight = doc.pageSize().height();
    const double top = unitOf(doc, block).top;
    return top - pageOf(top, pageHeight) * pageHeight;
}

// The first marked paragraph that ends its page and can be moved, or an invalid block.
QTextBlock strandedBlock(const QTextDocument& doc)
{
    const double pageHeight = doc.pageSize().height();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!isMarked(block))
            continue;
        const KeptUnit unit = unitOf(doc, block);
        double bottom = 0;
        if (!firstLineBottom(doc, unit.after, bottom))
            continue;
        if (pageOf(unit.top, pageHeight) == pageOf(bottom - 0.5, pageHeight))
            continue;
        // Already at the top of its page, a break gains nothing.
        const QTextBlock start = chainStart(block);
        if (breaksBefore(start) || topInItsPage(doc, start) < 1)
            continue;
        return start;
    }
    return QTextBlock();
}

} // namespace

void keepWithNext(QTextDocument& document)
{
    if (document.pageSize().height() <= 0)
        return;
    // Each break lays the document out again; a report has a few dozen headings.
    constexpr int kMostBreaks = 200;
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
