/*
 * Turns a report document into the bytes of one of four file formats and writes them to disk. The
 * path-only exportDocument picks the format from the extension and passes it to the other
 * overload. That one has documentBytes build the complete file in memory before saveDocumentFile
 * touches the disk, so a conversion that fails leaves an existing file as it was. Conversion and
 * save errors reach its caller as DocumentFileError; documentPdf itself signals failure by an
 * empty array, which documentBytes turns into that exception.
 */
#include "report/DocumentExport.h"

#include "project/FileReplace.h"
#include "report/OdtLook.h"
#include "report/PageLayout.h"
#include "report/ReportWriter.h"
#include "report/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>

#include <memory>

namespace {
// Characters of a paragraph that fills about a page.
constexpr int kLongParagraph = 4000;

// Marked [[noreturn]], so a check in documentBytes can end in a plain call to it.
[[noreturn]] void conversionFailed(const char* format)
{
    throw DocumentFileError(QStringLiteral("Não foi possível converter o documento para %1.")
                                .arg(QLatin1String(format))
                                .toStdString());
}
} // namespace

std::optional<DocumentFormat> documentFormatForPath(const QString& path)
{
    // suffix() takes what follows the last dot: "r.pdf.html" counts as HTML, and a name without a
    // dot gives an empty suffix and so no format.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("rtf"))
        return DocumentFormat::Rtf;
    if (ext == QLatin1String("pdf"))
        return DocumentFormat::Pdf;
    if (ext == QLatin1String("odt"))
        return DocumentFormat::Odt;
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return DocumentFormat::Html;
    return std::nullopt;
}

void exportDocument(const QTextDocument& document, const StyleSet& styles, const QString& path)
{
    const auto format = documentFormatForPath(path);
    if (!format) {
        throw DocumentFileError(
            QStringLiteral("O arquivo \"%1\" não tem um formato conhecido; use a extensão "
                           ".rtf, .pdf, .odt ou .html.")
                .arg(QFileInfo(path).fileName())
                .toStdString());
    }
    exportDocument(document, styles, path, *format);
}

QString documentHtml(const QTextDocument& document)
{
    QString html = document.toHtml();
    // Built once and reused. The group holds the picture's name without the quotes, ready to be
    // looked up as a resource; sources with another scheme don't match and stay as they are.
    static const QRegularExpression source(
        QStringLiteral("src=\"(%1:[0-9]+)\"").arg(QLatin1String(kReportImageScheme)));
    QString out;
    qsizetype last = 0;
    for (auto it = source.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous match and this one. With matches at 100 to 120 and
        // at 300, the second round copies 120 up to 300.
        out += QStringView(html).mid(last, m.capturedStart() - last);
        const QImage image =
            document.resource(QTextDocument::ImageResource, QUrl(m.captured(1))).value<QImage>();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The match covered src= and both quotes, so they are written again around the data.
        out += QStringLiteral("src=\"data:image/png;base64,") +
               QString::fromLatin1(png.toBase64()) + QLatin1Char('"');
        last = m.capturedEnd();
    }
    // The rest after the last picture, or the whole text when there was none.
    out += QStringView(html).mid(last);
    return out;
}

namespace {

// One page of a paginated document, with the program and "página N de M" at its foot.
void printPage(int page, int pages, QPainter& painter, const QTextDocument& doc, const QRectF& body,
               const QRectF& footer)
{
    painter.save();
    // The paginated document is one tall strip, page after page. With a body 3000 high, page 3
    // moves the strip up by 6000 and shows its part from 6000 to 9000.
    painter.translate(body.left(), body.top() - (page - 1) * body.height());
    const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    // Set after the translation, so the clip is in the document's coordinates, like the one given
    // to the layout.
    painter.setClipRect(view);
    context.clip = view;
    // Text without a colour of its own would otherwise take the application's palette, which may
    // be light on a dark theme.
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    // The footer rectangle is in page coordinates, so the shift and the clip must be undone first.
    painter.restore();
    drawPageFooter(painter, footer, doc, page, pages);
}

} // namespace

QByteArray documentPdf(const QTextDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // The writer keeps only 2 mm for itself; the 2 cm margins are set on the root frame below.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter));
    pdf.setResolution(300);
    pdf.setCreator(QStringLiteral("QZ_Brisa"));
    pdf.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    QPainter painter(&pdf);
    if (!painter.isActive())
        return QByteArray();
    // The drawings are lines and letters: stored as JPEG they would blur on paper.
    painter.setRenderHint(QPainter::LosslessImageRendering);

    // Laid out for the printer in a copy, as print() does, so the document itself keeps
    // the layout of its view.
    const std::unique_ptr<QTextDocument> doc(document.clone());
    // Makes the layout measure fonts and lengths at the PDF's 300 dpi instead of the screen's.
    doc->documentLayout()->setPaintDevice(&pdf);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal sourceDpiX = screen ? qRound(screen->logicalDotsPerInchX()) : 100;
    const qreal sourceDpiY = screen ? qRound(screen->logicalDotsPerInchY()) : 100;
    // Margins are given in screen pixels and the layout scales them to the device. At 96 dpi, 2 cm
    // is 75 pixels after truncation, and 75 · 300 / 96 gives about 234 PDF dots.
    const int horizontalMargin = int((2 / 2.54) * sourceDpiX);
    const int verticalMargin = int((2 / 2.54) * sourceDpiY);
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setLeftMargin(horizontalMargin);
    frame.setRightMargin(horizontalMargin);
    frame.setTopMargin(verticalMargin);
    frame.setBottomMargin(verticalMargin);
    doc->rootFrame()->setFrameFormat(frame);
    const qreal dpiScaleX = pdf.logicalDpiX() / sourceDpiX;
    const qreal dpiScaleY = pdf.logicalDpiY() / sourceDpiY;
    const QRectF body(0, 0, pdf.width(), pdf.height());
    const QFontMetricsF metrics(doc->defaultFont(), &pdf);
    // The layout doesn't scale this rectangle, so the margins are scaled here. It starts 5 points
    // (about 21 dots) below the text area, inside the bottom margin.
    const QRectF footer(horizontalMargin * dpiScaleX,
                        body.height() - verticalMargin * dpiScaleY + 5 * pdf.logicalDpiY() / 72.0,
                        body.width() - 2 * horizontalMargin * dpiScaleX, metrics.height());
    // A paragraph is drawn once for every page it spans, and without its lines kept it
    // would be taken apart into lines again each time.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        if (block.length() > kLongParagraph)
            block.layout()->setCacheEnabled(true);
    doc->setPageSize(body.size());
    keepWithNext(*doc);

    // Counted after keepWithNext, since headings moved to a following page can change the number
    // of pages printed in the footers.
    const int pages = doc->pageCount();
    for (int page = 1; page <= pages; ++page) {
        // The first page exists as soon as the painter starts; only later ones are requested.
        if (page > 1 && !pdf.newPage())
            return QByteArray();
        printPage(page, pages, painter, *doc, body, footer);
    }
    // The writer completes the PDF when painting ends, so this must come before the bytes are
    // returned.
    painter.end();
    return bytes;
}

QByteArray documentBytes(const QTextDocument& document, const StyleSet& styles,
                         DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::Rtf:
        // Only RTF uses the style set; the other formats take their look from the document itself.
        return writeRtf(document, styles);
    case DocumentFormat::Html:
        return documentHtml(document).toUtf8();
    case DocumentFormat::Odt: {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "odf");
        if (!writer.write(&document))
            conversionFailed("ODF");
        // The bytes of Qt's ODF writer are only an intermediate result, reworked here with the
        // document at hand.
        return odtWithReportLook(bytes, document);
    }
    case DocumentFormat::Pdf: {
        const QByteArray bytes = documentPdf(document);
        if (bytes.isEmpty())
            conversionFailed("PDF");
        return bytes;
    }
    }
    return {};
}

void saveDocumentFile(const std::string& path, const QByteArray& bytes)
{
    try {
        // Only FileError is translated, so callers meet one exception type with a message that
        // names the file.
        replaceFileContents(path, bytes.toStdString());
    } catch (const FileError& e) {
        throw DocumentFileError(saveFailureMessage(path, e.what()));
    }
}

void exportDocument(const QTextDocument& document, const StyleSet& styles, const QString& path,
                    DocumentFormat format)
{
    // encodeName gives the path in the system's file name encoding, which saveDocumentFile
    // expects.
    saveDocumentFile(QFile::encodeName(path).toStdString(),
                     documentBytes(document, styles, format));
}
