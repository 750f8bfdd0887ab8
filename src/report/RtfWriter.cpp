/*
 * Writes a text document and its style set as one RTF byte string on A4 pages. The text is walked
 * frame by frame, and each paragraph, run and table cell is written with its formatting spelled
 * out. Fonts and colours get their numbers when first asked for, and these go straight into the
 * output, so the body and style sheet are built first and the font and colour tables, though they
 * stand before them in the file, are written last. Entries are only ever appended, which keeps
 * numbers already written valid.
 */
#include "report/RtfWriter.h"

#include "project/Cp1252.h"
#include "report/PageLayout.h"
#include "report/ReportWriter.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <map>

namespace {
// Twips are 1/1440 inch: 210 mm / 25.4 * 1440 = 11905.5, rounded up.
constexpr int kPageWidthTwips = 11906; // A4
constexpr int kPageHeightTwips = 16838;
constexpr int kMarginTwips = 1134; // 20 mm

int twips(double pixels)
{
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

// RTF names one font per run, so only the first of a format's families counts; a format without
// one, or with an empty name, takes the fallback.
QString firstFamily(const QTextCharFormat& f, const QString& fallback)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        return families.front();
    return fallback;
}

// Serves one run: the font and colour tables and the keep-with-next state build up as it writes.
// It holds references to the document and the styles, so both have to outlive it.
class Writer
{
public:
    Writer(const QTextDocument& doc, const StyleSet& styles) : m_doc(doc), m_styles(styles)
    {
        m_defaultFamily = styles.textStyle(0).fontName;
        m_defaultSize = styles.textStyle(0).sizePt;
        // Registered before anything else, so that the default family becomes font 0, the one
        // \deff0 names in the header, and black becomes colour 1.
        font(m_defaultFamily);
        color(Qt::black);
    }

    QByteArray run()
    {
        // Gives the document's own fonts and colours their numbers ahead of those that only a
        // style uses. What is missed here, such as a cell border's colour, is added when it is
        // written.
        collect(m_doc.rootFrame());
        for (const TextStyle& t : m_styles.textStyles) {
            font(t.fontName);
            color(t.color);
            if (t.backColor.isValid())
                color(t.backColor);
        }
        QByteArray body;
        writeFrame(body, m_doc.rootFrame());

        // The style sheet may still add fonts and colours: made before the tables.
        QByteArray sheet = "{\\stylesheet\n";
        // The style's position in the list is its number, the same one that writeBlock puts after
        // \s. Each paragraph style takes the character properties of text style 0.
        for (std::size_t i = 0; i < m_styles.paraStyles.size(); ++i) {
            const ParaStyle& p = m_styles.paraStyles[i];
            sheet += "{\\s" + QByteArray::number(int(i)) + paraProps(p) + charProps(0) + ' ' +
                     escape(p.name) + ";}\n";
        }
        // Text styles are numbered from kRtfTextStyleBase, and runProps has to add the same base.
        // The \* lets a reader that does not know the group skip it.
        for (std::size_t i = 0; i < m_styles.textStyles.size(); ++i) {
            sheet += "{\\*\\cs" + QByteArray::number(kRtfTextStyleBase + int(i)) + "\\additive" +
                     charProps(int(i)) + ' ' + escape(m_styles.textStyles[i].name) + ";}\n";
        }
        sheet += "}\n";

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        out += "{\\fonttbl";
        // The entries go out in the order of m_fonts, since their position is the number already
        // used in the body and the sheet.
        for (std::size_t i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(int(i)) + "\\fswiss\\fcharset0 " +
                   escape(m_fonts[i]) + ";}";
        // The semicolon straight after the word is the empty entry 0, which is why color counts
        // from 1.
        out += "}\n{\\colortbl;";
        for (const QRgb c : m_colors)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" +
                   QByteArray::number(qGreen(c)) + "\\blue" + QByteArray::number(qBlue(c)) + ';';
        out += "}\n";
        out += sheet;
        out += "\\paperw" + QByteArray::number(kPageWidthTwips) + "\\paperh" +
               QByteArray::number(kPageHeightTwips) + "\\margl" + QByteArray::number(kMarginTwips) +
               "\\margr" + QByteArray::number(kMarginTwips) + "\\margt" +
               QByteArray::number(kMarginTwips) + "\\margb" + QByteArray::number(kMarginTwips) +
               "\\sectd\n";
        out += body;
        // Closes the group that the \rtf1 line opened.
        out += "}\n";
        return out;
    }

private:
    int font(const QString& family)
    {
        // Returns the number of a family already listed, or appends it; the list holds each name
        // once.
        for (std::size_t i = 0; i < m_fonts.size(); ++i)
            if (m_fonts[i] == family)
                return int(i);
        m_fonts.push_back(family);
        return int(m_fonts.size()) - 1;
    }

    // Index in the colour table (1-based; 0 is the reader's automatic colour).
    int color(const QColor& c)
    {
        // Compared as opaque, since a colour table entry has only red, green and blue.
        const QRgb rgb = c.rgb() | 0xff000000u;
        for (std::size_t i = 0; i < m_colors.size(); ++i)
            if (m_colors[i] == rgb)
                return int(i) + 1;
        m_colors.push_back(rgb);
        return int(m_colors.size());
    }

    // Registers fonts and colours used in the document before the tables are written.
    void collect(const QTextFrame* frame)
    {
        // Tables are frames too, so the recursion reaches the text in their cells.
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                collect(child);
                continue;
            }
            const QTextBlock block = it.currentBlock();
            for (auto f = block.begin(); !f.atEnd(); ++f) {
                const QTextCharFormat cf = f.fragment().charFormat();
                font(firstFamily(cf, m_defaultFamily));
                if (cf.hasProperty(QTextFormat::ForegroundBrush))
                    color(cf.foreground().color());
                if (cf.hasProperty(QTextFormat::BackgroundBrush))
                    color(cf.background().color());
            }
        }
    }

    QByteArray paraProps(const ParaStyle& p)
    {
        QByteArray s;
        switch (p.alignment) {
        case ParaAlignment::Left:
            s += "\\ql";
            break;
        case ParaAlignment::Center:
            s += "\\qc";
            break;
        case ParaAlignment::Right:
            s += "\\qr";
            break;
        case ParaAlignment::Justify:
            s += "\\qj";
            break;
        }
        // Indents and spacing are written even when they are zero, so that a paragraph which
        // departs from its style says so. Both the style sheet and writeBlock use this, which
        // keeps the two in step.
        s += "\\sb" + QByteArray::number(twips(p.spaceBefore)) + "\\sa" +
             QByteArray::number(twips(p.spaceAfter)) + "\\li" +
             QByteArray::number(twips(p.leftIndent)) + "\\ri" +
             QByteArray::number(twips(p.rightIndent)) + "\\fi" +
             QByteArray::number(twips(p.firstIndent));
        if (p.background.isValid())
            s += "\\cbpat" + QByteArray::number(color(p.background));
        return s;
    }

    QByteArray charProps(int textStyle)
    {
        const TextStyle& t = m_styles.textStyle(textStyle);
        // \fs counts half points: 10.5 pt is written as 21.
        QByteArray s = "\\f" + QByteArray::number(font(t.fontName)) + "\\fs" +
                       QByteArray::number(int(std::lround(t.sizePt * 2)));
        // A style names only what it turns on, unlike runProps, which also writes the words that
        // turn a property off.
        if (t.bold)
            s += "\\b";
        if (t.italic)
            s += "\\i";
        if (t.underline)
            s += "\\ul";
        if (t.strikeOut)
            s += "\\strike";
        s += "\\cf" + QByteArray::number(color(t.color));
        if (t.backColor.isValid())
            s += "\\chcbpat" + QByteArray::number(color(t.backColor));
        return s;
    }

    // Formatting of a run as it is in the document (the style it came from, if any,
    // plus what the run itself says).
    QByteArray runProps(const QTextCharFormat& cf)
    {
        QByteArray s;
        const int style = textStyleOf(cf);
        // A number outside the style list is left out, as the style sheet would have no entry for
        // it.
        if (style >= 0 && style < int(m_styles.textStyles.size()))
            s += "\\cs" + QByteArray::number(kRtfTextStyleBase + style);
        s += "\\f" + QByteArray::number(font(firstFamily(cf, m_defaultFamily)));
        // A run without a point size of its own takes that of text style 0.
        const double pt = cf.fontPointSize() > 0 ? cf.fontPointSize() : m_defaultSize;
        s += "\\fs" + QByteArray::number(int(std::lround(pt * 2)));
        // Both states are written out: a run made plain within a bold style needs \b0, or the
        // style's bold would show.
        s += cf.fontWeight() >= QFont::DemiBold ? "\\b" : "\\b0";
        s += cf.fontItalic() ? "\\i" : "\\i0";
        s += cf.fontUnderline() ? "\\ul" : "\\ulnone";
        s += cf.fontStrikeOut() ? "\\strike" : "\\strike0";
        switch (cf.verticalAlignment()) {
        case QTextCharFormat::AlignSuperScript:
            s += "\\super";
            break;
        case QTextCharFormat::AlignSubScript:
            s += "\\sub";
            break;
        default:
            break;
        }
        // A run without a foreground is written as black rather than left to the reader.
        const QColor fg = cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color()
                                                                       : QColor(Qt::black);
        s += "\\cf" + QByteArray::number(color(fg));
        if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
            s += "\\chcbpat" + QByteArray::number(color(cf.background().color()));
        return s;
    }

    static QByteArray escape(const QString& text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Text is taken in UTF-16 code units; a character beyond U+FFFF is two of them, and
            // each is escaped by itself.
            const char16_t u = text.at(i).unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                // The space ends the control word; without it a following letter would be read as
                // part of the word.
                out += "\\tab ";
            } else if (u == QChar::LineSeparator || u == '\n') {
                out += "\\line ";
            } else if (u == 0x00A0) {
                out += "\\~";
            } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
                // Other control characters have no place in the text, and the object replacement
                // character stands for a picture, which writeBlock writes itself.
                continue;
            } else if (u < 0x80) {
                out += char(u);
            } else {
                const std::string one = utf8ToCp1252(QString(QChar(u)).toStdString());
                // Here u is 0x80 or above, so a question mark can only mean that the code page has
                // no such character. U+00E9 becomes \'e9. A unit without a byte goes out as a
                // signed number: U+FB01 is 64257, written as 64257 - 65536 = -1279.
                if (one.size() == 1 && one[0] != '?') {
                    static const char hex[] = "0123456789abcdef";
                    const auto b = static_cast<unsigned char>(one[0]);
                    out += "\\'";
                    out += hex[b >> 4];
                    out += hex[b & 15];
                } else {
                    // A signed 16-bit code unit, with "?" for readers without Unicode.
                    out += "\\u" + QByteArray::number(int(static_cast<int16_t>(u))) + '?';
                }
            }
        }
        return out;
    }

    QByteArray picture(const QTextImageFormat& f)
    {
        // The picture is looked up among the document's resources by the name in its format. If no
        // image is found nothing is written, and the rest of the paragraph goes on.
        QImage image = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        if (image.isNull())
            return QByteArray();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The size shown is the one the format sets, or the image's own pixels where it sets none.
        // \picw and \pich give the stored pixels, the goal words the size shown in twips.
        const double w = f.width() > 0 ? f.width() : image.width();
        const double h = f.height() > 0 ? f.height() : image.height();
        QByteArray s = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                       QByteArray::number(image.height()) + "\\picwgoal" +
                       QByteArray::number(twips(w)) + "\\pichgoal" + QByteArray::number(twips(h)) +
                       '\n';
        const QByteArray hex = png.toHex();
        // Each line holds 128 digits, or 64 bytes of the PNG; line ends within the data mean
        // nothing to a reader.
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            s += hex.mid(i, 128);
            s += '\n';
        }
        s += '}';
        return s;
    }

    // One paragraph; ends with \par, or \cell for the last paragraph of a table cell.
    void writeBlock(QByteArray& out, const QTextBlock& block, bool inTable, bool endsCell)
    {
        const QTextBlockFormat bf = block.blockFormat();
        // Clears what the paragraph before left behind. \intbl has to come after it, because \pard
        // would take it away again.
        out += "\\pard\\plain";
        if (inTable)
            out += "\\intbl";
        const int ps = paraStyleOf(bf);
        // A paragraph without a style starts from style 0 but writes no \s. The fields that
        // paraProps reads are all replaced below with the block's own values.
        ParaStyle p = m_styles.paraStyle(ps >= 0 ? ps : 0);
        if (ps >= 0)
            out += "\\s" + QByteArray::number(ps);
        // The paragraph as it is now (an editor may have changed it).
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        p.alignment = (a & Qt::AlignHCenter)   ? ParaAlignment::Center
                      : (a & Qt::AlignRight)   ? ParaAlignment::Right
                      : (a & Qt::AlignJustify) ? ParaAlignment::Justify
                                               : ParaAlignment::Left;
        p.spaceBefore = int(bf.topMargin());
        p.spaceAfter = int(bf.bottomMargin());
        p.leftIndent = int(bf.leftMargin());
        p.rightIndent = int(bf.rightMargin());
        p.firstIndent = int(bf.textIndent());
        p.background =
            bf.hasProperty(QTextFormat::BackgroundBrush) ? bf.background().color() : QColor();
        out += paraProps(p);
        // A heading is kept with what follows, through the empty paragraphs under it: a word
        // processor would otherwise end a page on them, the heading above.
        m_keepCarried = bf.hasProperty(kKeepWithNextProperty) ||
                        (m_keepCarried && block.text().trimmed().isEmpty());
        // For a heading, two empty paragraphs and a text, the first three get \keepn; the text
        // ends the chain. The state passes from call to call, so paragraphs have to be written in
        // document order.
        if (m_keepCarried)
            out += "\\keepn";
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\pagebb";

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            // Start and end stand together, so the bookmark marks the position before the run and
            // not a stretch of text.
            if (cf.isAnchor()) {
                for (const QString& name : cf.anchorNames()) {
                    out +=
                        "{\\*\\bkmkstart " + escape(name) + "}{\\*\\bkmkend " + escape(name) + '}';
                }
            }
            if (cf.isImageFormat()) {
                // One object replacement character per picture.
                const QByteArray pict = picture(cf.toImageFormat());
                // Neighbouring pictures of the same format share a fragment: the picture is
                // encoded once and written once for each character.
                for (qsizetype i = 0; i < frag.text().size(); ++i)
                    out += pict;
                continue;
            }
            // The braces keep the run's properties from reaching the next one. The space ends the
            // last control word and is not text.
            out += '{' + runProps(cf) + ' ' + escape(frag.text()) + '}';
        }
        // The paragraph mark takes the paragraph's own character format (its height when
        // empty).
        out += "\\plain" + runProps(block.charFormat());
        // \cell also ends the paragraph, so a \par before it would add an empty one to the cell.
        out += endsCell ? "\\cell\n" : "\\par\n";
    }

    void writeTable(QByteArray& out, const QTextTable* table)
    {
        const QTextTableFormat tf = table->format();
        const int rows = table->rows();
        const int columns = table->columns();
        // In pixels, as RtfTableBuilder::insert stores it; a table without the property takes the
        // report's page width.
        int tableWidth = tf.intProperty(kTablePreferredWidthProperty);
        if (tableWidth <= 0)
            tableWidth = kReportPageWidth;

        // Column widths in pixels: preferred cell widths, the rest shared evenly.
        std::vector<int> widths(std::size_t(columns), 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A cell over several columns does not tell how its width is shared among them, so
                // it has no say here.
                if (cell.columnSpan() == 1)
                    widths[std::size_t(c)] =
                        std::max(widths[std::size_t(c)],
                                 cell.format().intProperty(kCellPreferredWidthProperty));
            }
        int fixed = 0;
        int open = 0;
        for (const int w : widths) {
            fixed += w;
            open += w == 0 ? 1 : 0;
        }
        // With a table of 600 and columns of 200, 0 and 0, each open column gets (600 - 200) / 2 =
        // 200. The floor of 20 holds even where the fixed columns leave less, and the table then
        // grows wider.
        for (int& w : widths)
            if (w == 0)
                w = open > 0 ? std::max(20, (tableWidth - fixed) / open) : 20;

        const int padding = twips(tf.cellPadding());
        // Halved because RTF gives the spacing for each cell's side, while Qt's is the whole
        // distance between two cells; the table reader doubles it again.
        const int spacing = twips(tf.cellSpacing()) / 2;
        for (int r = 0; r < rows; ++r) {
            // Each row carries a complete definition, opened by \trowd, which clears the one
            // before.
            out += "\\trowd\\trgaph" + QByteArray::number(padding) + "\\trleft0";
            for (const char* side : {"l", "t", "r", "b"}) {
                out += QByteArray("\\trpadd") + side + QByteArray::number(padding) +
                       QByteArray("\\trpaddf") + side + '3';
                if (spacing > 0)
                    out += QByteArray("\\trspd") + side + QByteArray::number(spacing) +
                           QByteArray("\\trspdf") + side + '3';
            }
            out += "\\trftsWidth3\\trwWidth" + QByteArray::number(twips(tableWidth));
            // \cellx takes the right edge counted from the row's left, not a width. Columns of 100
            // and 200 pixels end at 100 and 300, and converting the sum keeps rounding errors from
            // adding up.
            int right = 0;
            std::vector<QTextTableCell> rowCells;
            for (int c = 0; c < columns;) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A cell over several columns is written as one wide cell: its edge takes in all
                // their widths, and the loop goes on after the last of them.
                const int span = std::max(1, cell.columnSpan());
                for (int k = 0; k < span && c + k < columns; ++k)
                    right += widths[std::size_t(c + k)];
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                // cellAt gives the same cell in each row it covers, and row() is its top row:
                // there the merge begins, in the rows below it continues.
                if (cell.rowSpan() > 1 && cell.row() == r)
                    out += "\\clvmgf";
                else if (cell.row() != r)
                    out += "\\clvmrg";
                const double border[4] = {cf.leftBorder(), cf.topBorder(), cf.rightBorder(),
                                          cf.bottomBorder()};
                const QBrush brush[4] = {cf.leftBorderBrush(), cf.topBorderBrush(),
                                         cf.rightBorderBrush(), cf.bottomBorderBrush()};
                const char* names[4] = {"\\clbrdrl", "\\clbrdrt", "\\clbrdrr", "\\clbrdrb"};
                for (int s = 0; s < 4; ++s) {
                    if (border[s] <= 0)
                        continue;
                    // A side without a brush of its own takes the colour of the table's border.
                    const QColor bc = brush[s].style() != Qt::NoBrush ? brush[s].color()
                                                                      : tf.borderBrush().color();
                    out += QByteArray(names[s]) + "\\brdrs\\brdrw" +
                           QByteArray::number(std::max(1, twips(border[s]))) + "\\brdrcf" +
                           QByteArray::number(color(bc));
                }
                if (cf.hasProperty(QTextFormat::BackgroundBrush) &&
                    cf.background().style() != Qt::NoBrush)
                    out += "\\clcbpat" + QByteArray::number(color(cf.background().color()));
                // Has to come last, since it ends the cell's definition; the words after it belong
                // to the next cell.
                out += "\\cellx" + QByteArray::number(twips(right)) + '\n';
                // Kept so that the text below has one \cell for each \cellx, in the same order.
                rowCells.push_back(cell);
                c += span;
            }
            for (std::size_t i = 0; i < rowCells.size(); ++i) {
                const QTextTableCell& cell = rowCells[i];
                if (cell.row() != r) {
                    // The text was written in the cell's top row. The empty cell still has to be
                    // there, or the cells after it would move one place to the left.
                    out += "\\pard\\plain\\intbl\\cell\n";
                    continue;
                }
                std::vector<QTextBlock> blocks;
                for (auto it = cell.begin(); !it.atEnd(); ++it)
                    if (!it.currentFrame())
                        blocks.push_back(it.currentBlock());
                if (blocks.empty()) {
                    out += "\\pard\\plain\\intbl\\cell\n";
                    continue;
                }
                for (std::size_t b = 0; b < blocks.size(); ++b)
                    writeBlock(out, blocks[b], true, b + 1 == blocks.size());
            }
            out += "\\row\n";
        }
        // Leaves the table, as \pard takes away \intbl.
        out += "\\pard\n";
    }

    void writeFrame(QByteArray& out, const QTextFrame* frame)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                // Tables are written as such; the contents of other frames join the text around
                // them, without the frame's own format.
                if (const auto* table = qobject_cast<const QTextTable*>(child))
                    writeTable(out, table);
                else
                    writeFrame(out, child);
                continue;
            }
            writeBlock(out, it.currentBlock(), false, false);
        }
    }

    // The document and the styles are only read. A font's position in m_fonts is its \f number,
    // and a colour's position in m_colors plus one is its \cf number.
    const QTextDocument& m_doc;
    const StyleSet& m_styles;
    QString m_defaultFamily;
    double m_defaultSize = 10;
    bool m_keepCarried = false; // the paragraph before was kept with the next
    std::vector<QString> m_fonts;
    std::vector<QRgb> m_colors;
};
} // namespace

QByteArray writeRtf(const QTextDocument& document, const StyleSet& styles)
{
    // A new Writer for each call, so that numbers and the keep-with-next state start afresh.
    return Writer(document, styles).run();
}
