#include "shell/ReportPrinter.h"

#include "report/PageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace {

double footerHeight(const QTextDocument& doc, QPrinter& printer)
{
    return QFontMetricsF(doc.defaultFont(), &printer).height();
}

// A copy of the document laid out on the printer's page body. QTextDocument::print would
// add margins of its own and bare page numbers; the report is printed with the margins set
// on the printer, and its own line at the foot of each page.
std::unique_ptr<QTextDocument> layoutFor(const QTextDocument& source, QPrinter& printer,
                                         QSizeF& body)
{
    std::unique_ptr<QTextDocument> doc(source.clone());
    doc->documentLayout()->setPaintDevice(&printer);
    body = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    // The foot of each page keeps room for the line naming the program and the page.
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setBottomMargin(footerHeight(*doc, printer) * 2);
    doc->rootFrame()->setFrameFormat(frame);
    doc->setPageSize(body);
    keepWithNext(*doc);
    return doc;
}

} // namespace

void ReportPrinter::applyTo(QPrinter& printer) const
{
    printer.setPageMargins(QMarginsF(m_marginMm, m_marginMm, m_marginMm, m_marginMm),
                           QPageLayout::Millimeter);
}

int ReportPrinter::pageCount(QPrinter& printer) const
{
    if (!m_source)
        return 0;
    QSizeF body;
    return layoutFor(*m_source, printer, body)->pageCount();
}

bool ReportPrinter::paint(QPrinter& printer) const
{
    if (!m_source)
        return false;
    QSizeF body;
    std::unique_ptr<QTextDocument> doc = layoutFor(*m_source, printer, body);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // For a PDF printer: the drawings kept lossless, not as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const int pages = doc->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
        const double line = footerHeight(*doc, printer);
        drawPageFooter(painter, QRectF(0, body.height() - line, body.width(), line), *doc, page + 1,
                       pages);
    }
    return painter.end();
}
