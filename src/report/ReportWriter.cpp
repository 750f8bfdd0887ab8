/*
 * Appends the report to the end of a QTextDocument: paragraphs, pictures, numbered headings and
 * tables. Text outside tables goes through appendParagraph, while a table is collected in memory
 * from beginTable on and enters the document only at endTable. Two pieces of state link the calls:
 * m_freshParagraph says that the last block is still unused and should be taken instead of adding
 * one, and m_pendingCheckpoint holds an anchor name until the next character format is taken.
 * bindDocument comes first, since without a document the writing calls return with no effect. Two
 * free functions upper-case titles and load pictures.
 */
#include "report/ReportWriter.h"

#include "report/PageLayout.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <atomic>
#include <cmath>

namespace {
QString resourceName()
{
    // Shared by all writers and atomic, so writers on different threads never draw the same
    // number. A repeated name within one document would make two pictures share one resource.
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("%1:%2").arg(QLatin1String(kReportImageScheme)).arg(++counter);
}

// Line breaks inside one appended text stay inside its paragraph.
QString oneParagraph(QString text)
{
    // The pair must go first: replaced one character at a time, "a\r\nb" would get two breaks
    // instead of one. A plain line feed left in the text would make insertText start a new block.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}
} // namespace

// A table being put together, stored row by row. Styles are kept as numbers and looked up in
// endTable, so text, colours and widths may be set in any order before that.
struct ReportWriter::Table
{
    struct Paragraph
    {
        QString text;
        int textStyle = 0;
        int paraStyle = 0;
    };
    struct Cell
    {
        std::vector<Paragraph> paragraphs;
        // A default QColor is invalid, which endTable reads as no background.
        QColor background;
        // In the same units as the table's preferredWidth; 0 states no preference.
        int preferredWidth = 0;
        // Left, top, right, bottom.
        bool border[4] = {true, true, true, true};
    };

    int rows = 0;
    int columns = 0;
    // 0 leaves the table's width to Qt.
    int preferredWidth = 0;
    bool framed = false;
    bool keepWithNext = false; // a chapter's banner stays on the page of what follows
    std::vector<Cell> cells;

    Cell* cell(int row, int column)
    {
        // Null for a place outside the grid, which lets the setters ignore such a call.
        if (row < 0 || row >= rows || column < 0 || column >= columns)
            return nullptr;
        // In a table of 3 rows and 2 columns, row 2 and column 1 give 2 * 2 + 1 = 5, the last
        // cell.
        return &cells[static_cast<std::size_t>(row * columns + column)];
    }
};

// Both are defined here, after Table, because destroying the unique_ptr that holds it needs the
// complete type.
ReportWriter::ReportWriter() = default;
ReportWriter::~ReportWriter() = default;

void ReportWriter::bindDocument(QTextDocument* document, const StyleSet* styles)
{
    // Both pointers are borrowed and must stay valid while the writer is in use. Binding does not
    // restart the chapter and section numbers.
    m_document = document;
    m_styles = styles;
    // An empty QTextDocument already has one block, so the first paragraph must take it or the
    // report would open with a blank line.
    m_freshParagraph = document && document->isEmpty();
}

QTextCursor ReportWriter::endCursor() const
{
    // Made anew for each write, so that text always goes after whatever was added last. Callers
    // check m_document beforehand.
    QTextCursor c(m_document);
    c.movePosition(QTextCursor::End);
    return c;
}

QTextCharFormat ReportWriter::takeFormat(int textStyle)
{
    QTextCharFormat f = m_styles ? m_styles->charFormat(textStyle) : QTextCharFormat();
    // Taking a format uses up the pending name, so the anchor lands on one piece of text only.
    // Call this once for each piece inserted, not just to look at a style.
    if (!m_pendingCheckpoint.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorNames({m_pendingCheckpoint});
        m_pendingCheckpoint.clear();
    }
    return f;
}

void ReportWriter::startParagraph(QTextCursor& cursor, int paraStyle)
{
    const QTextBlockFormat bf = m_styles ? m_styles->blockFormat(paraStyle) : QTextBlockFormat();
    // The unused block is restyled in place; otherwise a new block is added and the cursor moves
    // into it.
    if (m_freshParagraph) {
        cursor.setBlockFormat(bf);
        m_freshParagraph = false;
    } else {
        cursor.insertBlock(bf);
    }
}

void ReportWriter::appendParagraph(const QString& text, int textStyle, int paraStyle)
{
    if (!m_document)
        return;
    QTextCursor c = endCursor();
    const QTextCharFormat f = takeFormat(textStyle);
    // A negative paraStyle continues the current paragraph, which is how addFormulaLine sets text
    // beside its picture.
    if (paraStyle >= 0) {
        startParagraph(c, paraStyle);
        // An empty paragraph takes its height from the style too.
        QTextCharFormat blockChar = f;
        // The anchor belongs to the inserted text alone; left in the block's format, it would mark
        // the paragraph a second time.
        blockChar.setAnchor(false);
        blockChar.clearProperty(QTextFormat::AnchorName);
        c.setBlockCharFormat(blockChar);
    }
    // Needed for continued text too: once something stands in the block, the next paragraph may no
    // longer take it over.
    m_freshParagraph = false;
    if (!text.isEmpty())
        c.insertText(oneParagraph(text), f);
}

void ReportWriter::addPicture(const QImage& picture, int paraStyle, int verticalAlignment)
{
    if (!m_document)
        return;
    QTextCursor c = endCursor();
    if (paraStyle >= 0)
        startParagraph(c, paraStyle);
    m_freshParagraph = false;
    // The document keeps its own copy: QImage shares its pixels until either side writes.
    const QImage copy = picture.isNull() ? QImage(1, 1, QImage::Format_RGB32) : picture;
    const QString name = resourceName();
    // The image format below carries just a name; the document finds the pixels through this
    // resource.
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), copy);
    QTextImageFormat f;
    const QTextCharFormat base = takeFormat(0);
    // Merged before the name, size and alignment are set, so the base style cannot override them.
    // Taking the format also lets a picture carry a pending checkpoint.
    f.merge(base);
    f.setName(name);
    // A picture drawn for paper has more pixels than its place on the page.
    const QSizeF size = copy.deviceIndependentSize();
    // The size is in device-independent pixels: 1000 pixels at a ratio of 4 take a width of 250.
    f.setWidth(size.width());
    f.setHeight(size.height());
    f.setVerticalAlignment(verticalAlignment == 1 ? QTextCharFormat::AlignMiddle
                                                  : QTextCharFormat::AlignBaseline);
    c.insertImage(f);
}

void ReportWriter::addNamedCheckpoint(const QString& name)
{
    if (!m_document)
        return;
    // Holds a single name; a second call before anything is written replaces the first.
    m_pendingCheckpoint = name;
}

QString ReportWriter::nextNumber(bool isChapter, bool isSection, bool isSubsection)
{
    // Without a document the counters stay put, so nothing skipped uses up a number.
    if (!m_document)
        return QString();
    // The flags are tried from the widest level down, and each level resets those under it. After
    // "2.3.1. " a new section gives "2.4. " and its first subsection "2.4.1. ".
    if (isChapter) {
        ++m_chapter;
        m_section = 0;
        m_subsection = 0;
        return QStringLiteral("%1. ").arg(m_chapter);
    }
    if (isSection) {
        ++m_section;
        m_subsection = 0;
        return QStringLiteral("%1.%2. ").arg(m_chapter).arg(m_section);
    }
    if (isSubsection)
        ++m_subsection;
    // With no flag set, this repeats the current three-part number without advancing it.
    return QStringLiteral("%1.%2.%3. ").arg(m_chapter).arg(m_section).arg(m_subsection);
}

void ReportWriter::addHeading(const QString& title, bool isChapter, bool isSection,
                              bool isSubsection, bool withCheckpoint)
{
    if (!m_document)
        return;
    const QString number = nextNumber(isChapter, isSection, isSubsection);
    appendParagraph(QString(), 0, 0);
    const QString text = (isChapter || isSection) ? upperCaseAccented(title) : title;
    // Set after the blank paragraph above, because appendParagraph takes the pending name even for
    // empty text and the title would then lose its anchor.
    if (isChapter && withCheckpoint)
        addNamedCheckpoint(QStringLiteral("Cap. ") + number);
    if (isChapter) {
        beginTable(1, 1, 600);
        applyFramedStyle();
        setCellBackground(0, 0, kReportBlue);
        setCellText(0, 0, QLatin1Char(' ') + number + text, 1, 2, 140);
        // Must come between beginTable, which creates the table, and endTable, which copies the
        // mark to each paragraph and lets the table go.
        m_table->keepWithNext = true;
        endTable();
    } else if (isSection) {
        appendParagraph(QLatin1Char(' ') + number + text, 2, 0);
        // Marks the last block, so it has to run before the closing blank paragraph is added.
        keepLastWithNext();
    } else {
        appendParagraph(QLatin1Char(' ') + number + text, 3, 0);
        keepLastWithNext();
    }
    appendParagraph(QString(), 0, 0);
}

void ReportWriter::addJobHeader(const QString& jobTitle, const QString& client, const QString& site,
                                const QString& personInCharge)
{
    if (!m_document)
        return;
    addText(jobTitle, 17, 3);
    beginTable(3, 2, 600);
    applyFramedStyle();
    // The first row alone states a width, since endTable takes the largest one in each column.
    setCellText(0, 0, QStringLiteral("Cliente: "), 2, 6, 140);
    setCellText(0, 1, client, 0, 3, 0);
    setCellText(1, 0, QStringLiteral("Obra: "), 2, 6, 0);
    setCellText(1, 1, site, 0, 3, 0);
    setCellText(2, 0, QStringLiteral("Responsável: "), 2, 6, 0);
    setCellText(2, 1, personInCharge, 0, 3, 0);
    endTable();
}

void ReportWriter::addFormulaLine(const QString& imageName, const QString& value,
                                  const QString& unit, const QString& description,
                                  int verticalAlignment)
{
    if (!m_document)
        return;
    // The picture opens the paragraph; everything after it is appended with paraStyle -1 to stay
    // on the same line.
    addPicture(loadImageFile(m_data, QStringLiteral("Imagens/") + imageName), 0, verticalAlignment);
    const QString eight(8, QLatin1Char(' '));
    if (unit.isEmpty() && description.isEmpty()) {
        appendParagraph(value, 0, -1);
    } else if (unit.isEmpty()) {
        appendParagraph(value + eight + description, 0, -1);
    } else if (description.isEmpty()) {
        appendParagraph(value + QStringLiteral("  ") + unit, 0, -1);
    } else if (!unit.startsWith(QLatin1String("<="))) {
        appendParagraph(value + QStringLiteral("  ") + unit + eight + description, 0, -1);
    } else {
        appendParagraph(value + QStringLiteral("  "), 0, -1);
        // The two characters "<=" give way to a single "<" in text style 6. The unit goes on from
        // its third character, for at most 64 more, in style 0.
        appendParagraph(QStringLiteral("<"), 6, -1);
        appendParagraph(unit.mid(2, 64) + eight + description, 0, -1);
    }
}

void ReportWriter::addText(const QString& text, int textStyle, int paraStyle)
{
    if (!m_document)
        return;
    // Text style 1 is set in capitals here, before the text is split.
    QString rest = textStyle == 1 ? text.toUpper() : text;
    for (;;) {
        // Only the "\r\n" pair separates paragraphs. A lone line feed stays in its piece and
        // becomes a line break in oneParagraph.
        const qsizetype pair = rest.indexOf(QLatin1String("\r\n"));
        if (pair < 0) {
            // Runs for empty text as well, which addBlankLine depends on.
            appendParagraph(rest, textStyle, paraStyle);
            return;
        }
        appendParagraph(rest.left(pair), textStyle, paraStyle);
        // Skips the pair and keeps at most 4000 characters of what follows.
        rest = rest.mid(pair + 2, 4000);
    }
}

void ReportWriter::addBlankLine()
{
    addText(QString(), 0, 0);
}

void ReportWriter::addRule()
{
    // The rule is text, 60 em dashes in text style 1, so its length follows the font.
    appendParagraph(QString(60, QChar(0x2014)), 1, 2);
}

void ReportWriter::keepLastWithNext()
{
    if (!m_document)
        return;
    QTextCursor c = endCursor();
    // Starts from the block's present format because setBlockFormat replaces it whole, and the
    // paragraph style would be lost.
    QTextBlockFormat f = c.blockFormat();
    f.setProperty(kKeepWithNextProperty, true);
    c.setBlockFormat(f);
}

void ReportWriter::addFooter(const QString& text)
{
    if (!m_document)
        return;
    addRule();
    // Called before the footer text is added, so that the mark falls on the rule and ties it to
    // that text.
    keepLastWithNext();
    addText(text, 7, 0);
}

void ReportWriter::beginTable(int rows, int columns, int preferredWidth)
{
    if (!m_document || rows <= 0 || columns <= 0)
        return;
    // Drops a table begun earlier and not ended. A call with a size of zero or less returns before
    // this and leaves that table in place.
    m_table = std::make_unique<Table>();
    m_table->rows = rows;
    m_table->columns = columns;
    m_table->preferredWidth = preferredWidth;
    m_table->cells.resize(static_cast<std::size_t>(rows * columns));
    // Inner borders hidden, the outer frame kept; the first cell keeps its right border.
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col) {
            Table::Cell* cell = m_table->cell(r, col);
            cell->border[2] = col == columns - 1;
            cell->border[3] = r == rows - 1;
        }
    }
    m_table->cell(0, 0)->border[2] = true;
}

void ReportWriter::applyFramedStyle()
{
    if (!m_document || !m_table)
        return;
    m_table->framed = true;
    // Overrides the borders chosen by beginTable, so it has to follow that call.
    for (Table::Cell& cell : m_table->cells)
        std::fill(std::begin(cell.border), std::end(cell.border), true);
}

void ReportWriter::setCellBackground(int row, int column, const QColor& color)
{
    if (!m_document || !m_table)
        return;
    if (Table::Cell* cell = m_table->cell(row, column))
        cell->background = color;
}

void ReportWriter::setCellText(int row, int column, const QString& text, int textStyle,
                               int paraStyle, int preferredCellWidth)
{
    if (!m_document || !m_table)
        return;
    Table::Cell* cell = m_table->cell(row, column);
    if (!cell)
        return;
    // Each call adds a paragraph to the cell rather than replacing its text.
    cell->paragraphs.push_back({QStringLiteral("  ") + text, textStyle, paraStyle});
    // A width of 0 keeps the one set by an earlier call.
    if (preferredCellWidth != 0)
        cell->preferredWidth = preferredCellWidth;
}

void ReportWriter::endTable()
{
    if (!m_document || !m_table)
        return;
    // Moving the table out leaves m_table null, so later setter calls do nothing until the next
    // beginTable, and the memory is freed on return.
    const std::unique_ptr<Table> t = std::move(m_table);
    const QColor frame = t->framed ? kReportBlue : QColor(Qt::black);

    QTextTableFormat tf;
    tf.setCellPadding(3);
    tf.setCellSpacing(t->framed ? 2 : 0);
    tf.setBorder(1);
    tf.setBorderBrush(frame);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // A plain table merges neighbouring borders into one line; a framed one keeps them apart, with
    // the spacing of 2 set above.
    tf.setBorderCollapse(!t->framed);
    tf.setProperty(kTablePreferredWidthProperty, t->preferredWidth);
    // The width becomes a share of the page, capped at 100%. The number itself is also kept in the
    // property set above.
    if (t->preferredWidth > 0) {
        tf.setWidth(QTextLength(QTextLength::PercentageLength,
                                std::min(100.0, t->preferredWidth * 100.0 / kReportPageWidth)));
    }
    if (t->columns > 1) {
        QList<QTextLength> widths;
        for (int col = 0; col < t->columns; ++col) {
            // Column shares are relative to the table, not the page: 140 in a table of 600 gives
            // about 23.3%. A column where every cell has 0 gets no constraint.
            int w = 0;
            for (int r = 0; r < t->rows; ++r)
                w = std::max(w, t->cell(r, col)->preferredWidth);
            widths << (w > 0 ? QTextLength(QTextLength::PercentageLength,
                                           w * 100.0 /
                                               (t->preferredWidth > 0 ? t->preferredWidth
                                                                      : kReportPageWidth))
                             : QTextLength());
        }
        tf.setColumnWidthConstraints(widths);
    }

    QTextCursor c = endCursor();
    QTextTable* table = c.insertTable(t->rows, t->columns, tf);
    for (int r = 0; r < t->rows; ++r) {
        for (int col = 0; col < t->columns; ++col) {
            const Table::Cell& cell = *t->cell(r, col);
            QTextTableCell qcell = table->cellAt(r, col);
            QTextCursor cc = qcell.firstCursorPosition();
            // A new cell already has one block. The first paragraph takes it and the others add
            // their own, so no blank line opens the cell.
            bool first = true;
            for (const Table::Paragraph& p : cell.paragraphs) {
                QTextBlockFormat bf =
                    m_styles ? m_styles->blockFormat(p.paraStyle) : QTextBlockFormat();
                if (t->keepWithNext)
                    bf.setProperty(kKeepWithNextProperty, true);
                if (first)
                    cc.setBlockFormat(bf);
                else
                    cc.insertBlock(bf);
                // A pending checkpoint goes to the first paragraph written, which in a chapter
                // banner is the title.
                QTextCharFormat f = takeFormat(p.textStyle);
                // Read from the styles again instead of copied from f, which may carry the anchor.
                QTextCharFormat blockChar =
                    m_styles ? m_styles->charFormat(p.textStyle) : QTextCharFormat();
                cc.setBlockCharFormat(blockChar);
                cc.insertText(oneParagraph(p.text), f);
                first = false;
            }
            // The cell's format shares its marker with the first paragraph's character
            // format, so it is set once the text is in.
            QTextTableCellFormat cf = qcell.format().toTableCellFormat();
            if (cell.background.isValid())
                cf.setBackground(cell.background);
            const double width[4] = {cell.border[0] ? 1.0 : 0.0, cell.border[1] ? 1.0 : 0.0,
                                     cell.border[2] ? 1.0 : 0.0, cell.border[3] ? 1.0 : 0.0};
            cf.setLeftBorder(width[0]);
            cf.setTopBorder(width[1]);
            cf.setRightBorder(width[2]);
            cf.setBottomBorder(width[3]);
            cf.setBorderBrush(frame);
            cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            cf.setProperty(kCellPreferredWidthProperty, cell.preferredWidth);
            qcell.setFormat(cf);
        }
    }
    // Qt keeps a block after the table; the next paragraph takes that one instead of leaving it as
    // an empty line.
    m_freshParagraph = true;
}

QString upperCaseAccented(const QString& text)
{
    // The two strings are matched by position, so a letter added to one needs its capital at the
    // same index in the other.
    static const QString lower = QStringLiteral("ãõáéíóúâêîôûäëïöüàèìòùç");
    static const QString upper = QStringLiteral("ÃÕÁÉÍÓÚÂÊÎÔÛÄËÏÖÜÀÈÌÒÙÇ");
    QString out = text;
    for (QChar& ch : out) {
        const char16_t u = ch.unicode();
        if (u >= u'a' && u <= u'z') {
            ch = QChar(static_cast<char16_t>(u - u'a' + u'A'));
            continue;
        }
        // Characters found in neither range nor list stay as they are, and each one maps to
        // exactly one, so the length never changes.
        const qsizetype i = lower.indexOf(ch);
        if (i >= 0)
            ch = upper.at(i);
    }
    return out;
}

QImage loadImageFile(const DataFolder& data, const QString& relativeName)
{
    const QString path = QString::fromStdString(data.filePath(relativeName.toStdString()));
    QImage image;
    // A file that exists but cannot be decoded falls through to the placeholder, so the caller
    // never gets a null image.
    if (QFile::exists(path) && image.load(path) && !image.isNull()) {
        // A picture made for print says so by its resolution (pixels per metre; 3780 is
        // 96 ppi): it takes the place of a screen picture of its size divided by the ratio.
        const long ratio = std::lround(image.dotsPerMeterX() / 3780.0);
        // Rounding absorbs whole-number resolutions: 192 ppi is stored as 7559, and 7559 / 3780
        // rounds to 2. Outside 2 to 8, or with unequal axes, the picture keeps the ratio it was
        // loaded with.
        if (ratio >= 2 && ratio <= 8 && image.dotsPerMeterY() == image.dotsPerMeterX())
            image.setDevicePixelRatio(double(ratio));
        return image;
    }
    // White, so that on a white page a missing picture leaves only a small gap in the line.
    QImage placeholder(10, 10, QImage::Format_RGB32);
    placeholder.fill(Qt::white);
    return placeholder;
}
