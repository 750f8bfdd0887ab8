/*
 * Repairs the content.xml of an ODF package from the text document it was written from. One pass
 * over the document records tables, pictures and paragraphs to keep with the next, in document
 * order; the XML is then matched to that record by position, the nth table with the nth entry, so
 * both must run in the same order. Names found in the XML's body lead back to the automatic
 * styles, where the attributes are added. Tables come first, then paragraphs, then pictures, and
 * the package is zipped again.
 */
#include "report/OdtLook.h"

#include "report/PageLayout.h"
#include "report/ZipPackage.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <vector>

namespace {

// What one table needs put back into its styles. The colours lie flat, rows × columns of them, so
// the cell (r, c) is entry r × columns + c: with 4 columns, row 2 and column 1 give entry 9. A
// cell without a background still takes its entry, or the later ones would shift.
struct TableLook
{
    double percentWidth = 0;            // 0: not given in percent
    bool keptWithNext = false;          // a chapter's banner
    std::vector<QColor> cellBackground; // row by row; invalid for none
};

// The tables and the pictures' alignments of the document, in the order the writer
// writes them.
struct DocumentLook
{
    std::vector<TableLook> tables;
    std::vector<QTextCharFormat::VerticalAlignment> pictures;
    std::vector<bool> keptWithNext; // block by block
};

// Walks the blocks once, those inside table cells included. A table is met again at each block of
// its cells, so the set lets it be recorded just at the first; that first block also decides
// whether the table counts as a banner.
DocumentLook lookOf(const QTextDocument& doc)
{
    DocumentLook look;
    QSet<const QTextTable*> seen;
    bool carrying = false;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (const QTextTable* table = QTextCursor(block).currentTable();
            table && !seen.contains(table)) {
            seen.insert(table);
            TableLook t;
            const QTextLength width = table->format().width();
            if (width.type() == QTextLength::PercentageLength)
                t.percentWidth = width.rawValue();
            t.keptWithNext = block.blockFormat().hasProperty(kKeepWithNextProperty);
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCellFormat f = table->cellAt(r, c).format().toTableCellFormat();
                    t.cellBackground.push_back(f.hasProperty(QTextFormat::BackgroundBrush)
                                                   ? f.background().color()
                                                   : QColor());
                }
            look.tables.push_back(std::move(t));
        }
        // The empty paragraphs after a heading are kept with what follows too, or a word
        // processor would let the page end on them, with the heading above.
        const bool marked = block.blockFormat().hasProperty(kKeepWithNextProperty);
        // A picture stands in the block's text as an object replacement character, which trimming
        // leaves, so a paragraph holding just a picture is not empty here. A marked heading, two
        // empty paragraphs and a text give true, true, true, false; an empty paragraph with no
        // marked one before it stays false.
        const bool empty = block.text().trimmed().isEmpty();
        carrying = marked || (carrying && empty);
        look.keptWithNext.push_back(carrying);
        // Neighbouring pictures of equal format can share one fragment, with one character for
        // each. The inner loop gives every character its own entry: a fragment of length 3 adds
        // three, to match three frames in the XML.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    look.pictures.push_back(it.fragment().charFormat().verticalAlignment());
    }
    return look;
}

// Adds attributes to the properties element of an automatic style (and takes away one).
void patchStyle(QString& xml, const QString& name, const QString& family, const QString& properties,
                const QString& add, const QString& remove = {})
{
    // The match stops before the end of the opening tag: the third group takes "/>" or ">", so the
    // new attributes land inside the tag in both forms. The name is escaped because it comes from
    // the XML and goes into a pattern.
    const QRegularExpression style(
        QStringLiteral("(<style:style style:name=\"%1\" style:family=\"%2\">\\s*<%3)([^>]*?)(/?>)")
            .arg(QRegularExpression::escape(name), family, properties));
    const QRegularExpressionMatch m = style.match(xml);
    if (!m.hasMatch())
        return;
    QString attributes = m.captured(2);
    // The old attribute goes before the new ones are appended. An attribute may stand once in an
    // XML element, so a new style:width needs the writer's own width out of the way.
    if (!remove.isEmpty())
        attributes.remove(QRegularExpression(QStringLiteral("\\s%1=\"[^\"]*\"").arg(remove)));
    // The first attribute in the added text tells whether the style has been patched: for a
    // background it looks for fo:background-color. Cells that share a style ask for the same patch
    // several times, and the repeats leave the XML as it is.
    if (attributes.contains(add.section(QLatin1Char('='), 0, 0).trimmed()))
        return;
    xml.replace(m.capturedStart(0), m.capturedLength(0),
                m.captured(1) + attributes + add + m.captured(3));
}

QString fixContent(QString xml, const DocumentLook& look)
{
    // Table widths and cell backgrounds, table by table: first what to change, from the
    // document's body, then the styles, which come before it.
    static const QRegularExpression tableStart(
        QStringLiteral("<table:table table:style-name=\"([^\"]+)\""));
    static const QRegularExpression cell(
        QStringLiteral("<table:(table-cell|covered-table-cell)( table:style-name=\"([^\"]+)\")?"));
    // Changes are collected here and applied after the loop, since the patches change the length
    // of the XML while the loop still takes positions from it.
    std::vector<std::pair<QString, double>> widths;
    std::vector<std::pair<QString, QColor>> backgrounds;
    QSet<QString> bannerTables;
    std::size_t index = 0;
    for (auto it = tableStart.globalMatch(xml); it.hasNext() && index < look.tables.size();
         ++index) {
        // The index moves on for each table, also for one that needs no change, so the next match
        // meets its own entry.
        const QRegularExpressionMatch m = it.next();
        const TableLook& t = look.tables[index];
        if (t.percentWidth > 0)
            widths.emplace_back(m.captured(1), t.percentWidth);
        if (t.keptWithNext)
            bannerTables.insert(m.captured(1));
        const qsizetype end = xml.indexOf(QLatin1String("</table:table>"), m.capturedEnd());
        const QString body = xml.mid(m.capturedEnd(), end - m.capturedEnd());
        std::size_t c = 0;
        // Covered cells of a merged area are matched and counted as well, because the record has
        // an entry for each grid position. A cell without a style name is counted too, though it
        // has no style to patch.
        for (auto ci = cell.globalMatch(body); ci.hasNext() && c < t.cellBackground.size(); ++c) {
            const QRegularExpressionMatch cm = ci.next();
            if (t.cellBackground[c].isValid() && !cm.captured(3).isEmpty())
                backgrounds.emplace_back(cm.captured(3), t.cellBackground[c]);
        }
    }
    // A full-width table is tied to the margins and needs no absolute width. A narrower one gets
    // both measures, with 17 cm taken as 100 %: 50 % gives a relative width of 50% and a width of
    // 8.50cm.
    for (const auto& [name, percent] : widths) {
        const QString width =
            percent >= 100 ? QStringLiteral(" style:rel-width=\"100%\" table:align=\"margins\"")
                           : QStringLiteral(" style:rel-width=\"%1%\" style:width=\"%2cm\" "
                                            "table:align=\"left\"")
                                 .arg(qRound(percent))
                                 .arg(17.0 * percent / 100, 0, 'f', 2);
        patchStyle(xml, name, QStringLiteral("table"), QStringLiteral("style:table-properties"),
                   width, QStringLiteral("style:width"));
    }
    for (const auto& [name, colour] : backgrounds)
        patchStyle(xml, name, QStringLiteral("table-cell"),
                   QStringLiteral("style:table-cell-properties"),
                   QStringLiteral(" fo:background-color=\"%1\"").arg(colour.name()));

    // Headings and captions stay on the page of what follows them, a chapter's banner with
    // its table. The writer writes one paragraph per block, in the document's order, and
    // shares a style among paragraphs that look alike: a kept paragraph gets a copy of its
    // style that keeps it with the next.
    static const QRegularExpression paragraph(
        QStringLiteral("<text:[ph] text:style-name=\"([^\"]+)\""));
    std::vector<QRegularExpressionMatch> paragraphs;
    for (auto it = paragraph.globalMatch(xml); it.hasNext();)
        paragraphs.push_back(it.next());
    // The flags belong to paragraphs by position alone, so unequal counts would mark the wrong
    // ones. In that case the paragraphs and the banner tables are left as they are.
    if (paragraphs.size() == look.keptWithNext.size()) {
        QSet<QString> kept;
        QString body;
        qsizetype last = 0;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (!look.keptWithNext[i])
                continue;
            const QRegularExpressionMatch& m = paragraphs[i];
            // Copies up to the end of the style name, before its closing quote, so that "P3"
            // becomes "P3-keep" in this paragraph while others that use P3 keep the shared style.
            body += QStringView(xml).mid(last, m.capturedEnd(1) - last);
            body += QLatin1String("-keep");
            last = m.capturedEnd(1);
            kept.insert(m.captured(1));
        }
        body += QStringView(xml).mid(last);
        xml = body;
        // The set holds each name once, so a style used by ten kept headings is copied once. The
        // copy goes right behind its original, within the same styles element.
        for (const QString& name : kept) {
            const QRegularExpression style(
                QStringLiteral("<style:style style:name=\"%1\" style:family=\"paragraph\">.*?"
                               "</style:style>")
                    .arg(QRegularExpression::escape(name)),
                QRegularExpression::DotMatchesEverythingOption);
            const QRegularExpressionMatch m = style.match(xml);
            if (!m.hasMatch())
                continue;
            QString copy = m.captured(0);
            copy.replace(QStringLiteral("style:name=\"%1\"").arg(name),
                         QStringLiteral("style:name=\"%1-keep\"").arg(name));
            copy.replace(QLatin1String("<style:paragraph-properties"),
                         QLatin1String("<style:paragraph-properties fo:keep-with-next=\"always\""));
            xml.insert(m.capturedEnd(0), copy);
        }
        for (const QString& name : bannerTables)
            patchStyle(xml, name, QStringLiteral("table"), QStringLiteral("style:table-properties"),
                       QStringLiteral(" fo:keep-with-next=\"always\""));
    }

    // Pictures: on the baseline like a large letter, or centred on the line of text.
    static const QRegularExpression frame(QStringLiteral("<draw:frame "));
    QString out;
    qsizetype last = 0;
    std::size_t picture = 0;
    for (auto it = frame.globalMatch(xml); it.hasNext(); ++picture) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(xml).mid(last, m.capturedEnd() - last);
        // A frame beyond the recorded pictures falls back to the baseline style.
        const bool middle = picture < look.pictures.size() &&
                            look.pictures[picture] == QTextCharFormat::AlignMiddle;
        out += middle ? QStringLiteral("draw:style-name=\"qzbPictureMiddle\" ")
                      : QStringLiteral("draw:style-name=\"qzbPictureBaseline\" ");
        last = m.capturedEnd();
    }
    out += QStringView(xml).mid(last);
    const QString styles = QStringLiteral(
        "<style:style style:name=\"qzbPictureBaseline\" style:family=\"graphic\">"
        "<style:graphic-properties style:vertical-pos=\"top\" style:vertical-rel=\"baseline\"/>"
        "</style:style>"
        "<style:style style:name=\"qzbPictureMiddle\" style:family=\"graphic\">"
        "<style:graphic-properties style:vertical-pos=\"middle\" style:vertical-rel=\"char\"/>"
        "</style:style>");
    // Both picture styles go in as the first automatic styles, whether or not a frame uses them.
    const qsizetype automatic = out.indexOf(QLatin1String("<office:automatic-styles>"));
    if (automatic >= 0)
        out.insert(automatic + qsizetype(qstrlen("<office:automatic-styles>")), styles);
    return out;
}

} // namespace

QByteArray odtWithReportLook(const QByteArray& odt, const QTextDocument& document)
{
    // Entries other than content.xml go back with the data they were read with, in the same order.
    std::optional<std::vector<PackageEntry>> entries = readZipPackage(odt);
    if (!entries)
        return odt;
    const DocumentLook look = lookOf(document);
    for (PackageEntry& e : *entries)
        if (e.name == "content.xml")
            e.data = fixContent(QString::fromUtf8(e.data), look).toUtf8();
    return writeZipPackage(*entries);
}
