#include "report/RtfReader.h"

#include "report/ReportWriter.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>
#include <QUrl>
#include <QVector>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// RTF measures in twips; the document in pixels at 96 dpi.
constexpr double kTwipsPerPixel = 15.0;

double twipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// The bytes 0x80 to 0x9F of Windows-1252; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

using ByteTable = std::array<char16_t, 256>;

ByteTable cp1252Table()
{
    ByteTable t{};
    for (int b = 0; b < 256; ++b)
        t[b] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    return t;
}

// Single-byte Windows code pages by the font charsets that name them.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 238:
        return 1250;
    case 204:
        return 1251;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 163:
        return 1258;
    case 222:
        return 874;
    default:
        return 0;
    }
}

enum class Dest
{
    Normal,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    Bookmark,
};

struct CharState
{
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int foreground = 0; // colour table index; 0 is automatic
    int background = 0;
    int vertical = 0; // 1 superscript, 2 subscript
    int style = -1;   // \cs number

    bool operator==(const CharState& o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && strike == o.strike &&
               hidden == o.hidden && foreground == o.foreground && background == o.background &&
               vertical == o.vertical && style == o.style;
    }
    bool operator!=(const CharState& o) const { return !(*this == o); }
};

struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int shading = 0; // colour table index, 0 none
    bool inTable = false;
    bool pageBreakBefore = false;
    int style = -1; // \s number
};

struct Group
{
    Dest dest = Dest::Normal;
    CharState chr;
    ParaState para;
    int uc = 1;            // fallback characters after \u
    bool wantsUd = false;  // inside \upr: only its \ud part is read
    bool starred = false;  // the group began with \*
    bool firstWord = true; // no control word seen yet in this group
};

struct Run
{
    QString text;
    QTextCharFormat format;
    QImage image;
    double width = 0; // pixels, pictures only
    double height = 0;
};

struct Paragraph
{
    QVector<Run> runs;
    QTextBlockFormat format;
    QTextCharFormat markFormat; // the paragraph mark's format, for empty paragraphs
};

struct Cell
{
    QVector<Paragraph> paragraphs;
};

struct CellDef
{
    int right = 0;                    // twips from the row's left edge
    int shading = 0;                  // colour table index
    std::array<int, 4> border{};      // left, top, right, bottom widths in twips; 0 none
    std::array<int, 4> borderColor{}; // colour table indexes
    int verticalMerge = 0;            // 1 first of merged cells, 2 merged into the one above
};

struct RowDef
{
    QVector<CellDef> cells;
    CellDef pending;
    int side = -1; // the cell border the next border words describe; -1 none
    int gap = 0;
    int padding = -1;
    int spacing = 0;
    bool centred = false;
    int preferredWidth = 0; // twips, 0 none
};

struct Row
{
    QVector<Cell> cells;
    RowDef def;
};

struct Picture
{
    enum class Kind
    {
        Unknown,
        Png,
        Jpeg,
        Dib,
        Unsupported,
    };
    Kind kind = Kind::Unknown;
    QByteArray data;
    int highNibble = -1;
    int width = 0; // \picw, \pich: pixels for bitmaps
    int height = 0;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
};

class Reader
{
public:
    Reader(const QByteArray& rtf, QTextDocument& doc, const RtfReadLimits& limits)
        : m_in(rtf), m_doc(doc), m_limits(limits), m_cursor(&doc), m_cp1252(cp1252Table())
    {
        m_bytes = &m_cp1252;
    }

    RtfReadReport run();

private:
    // Tokens
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char c);
    void text(char16_t c);
    void byteText(unsigned char b);
    void openGroup();
    void closeGroup();

    Group& top() { return m_stack.back(); }

    // Text and paragraphs
    void flushText();
    void takeAnchors(QTextCharFormat& format);
    QTextCharFormat charFormat(const CharState& s) const;
    QTextBlockFormat blockFormat(const ParaState& p) const;
    void endParagraph(bool toCell);
    void endCell();
    void endRow();
    void flushTable();
    void applyCellDef(QTextTableCell& cell, const CellDef& cd, int left);
    void emitParagraph(QTextCursor& c, const Paragraph& p, bool& fresh);
    void finishDocument();

    // Destinations
    void fontTableText(char16_t c);
    void commitFont();
    void commitColor();
    void finishPicture();
    QImage decodePicture(Picture& pic);
    QColor color(int index) const;
    void setCodePage(int cp);
    const ByteTable* tableFor(int codePage);

    [[noreturn]] void fail(const QString& message) { throw RtfReadError(message); }

    const QByteArray& m_in;
    QTextDocument& m_doc;
    RtfReadLimits m_limits;
    QTextCursor m_cursor;
    bool m_freshBlock = true;
    RtfReadReport m_report;

    QVector<Group> m_stack;
    Group m_lastRoot;
    int m_skipFallback = 0;

    // text waiting for the next change of format
    QString m_pending;
    CharState m_pendingState;
    QString m_bookmark;
    QStringList m_anchors; // named positions waiting for the next run
    Paragraph m_paragraph;

    // tables
    RowDef m_rowDef;
    QVector<Row> m_rows;
    QVector<Cell> m_rowCells; // the row being read, until \row
    Cell m_cell;
    bool m_cellOpen = false;

    // fonts and colours
    struct Font
    {
        QString name;
        int codePage = 0;
    };
    QHash<int, Font> m_fonts;
    int m_defaultFont = -1;
    int m_fontNumber = -1;
    int m_fontCharset = 0;
    QString m_fontName;
    QVector<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    // pictures
    Picture m_picture;
    int m_pictureDepth = -1;
    qint64 m_picturesBytes = 0;
    int m_pictureCount = 0;

    // code pages
    ByteTable m_cp1252;
    const ByteTable* m_bytes;
    QHash<int, ByteTable> m_tables;
};

QColor Reader::color(int index) const
{
    if (index <= 0 || index >= m_colors.size())
        return QColor();
    return m_colors[index];
}

const ByteTable* Reader::tableFor(int codePage)
{
    if (codePage == 0 || codePage == 1252)
        return &m_cp1252;
    auto it = m_tables.find(codePage);
    if (it != m_tables.end())
        return &it.value();
    ByteTable t = m_cp1252;
    QStringDecoder dec(QByteArray("windows-" + QByteArray::number(codePage)).constData());
    if (dec.isValid()) {
        for (int b = 0x80; b < 256; ++b) {
            char byte = char(b);
            QString s = dec.decode(QByteArrayView(&byte, 1));
            if (s.size() == 1)
                t[b] = s.at(0).unicode();
            dec.resetState();
        }
    }
    return &*m_tables.insert(codePage, t);
}

void Reader::setCodePage(int cp)
{
    m_bytes = tableFor(cp);
}

RtfReadReport Reader::run()
{
    if (m_in.size() > m_limits.maxInputBytes)
        fail(QStringLiteral("o arquivo é grande demais para ser aberto."));

    const char* p = m_in.constData();
    const char* end = p + m_in.size();
    // A byte-order mark or white space may come before the document.
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    while (p < end && (*p == ' ' || *p == '\r' || *p == '\n' || *p == '\t'))
        ++p;
    if (end - p < 5 || std::memcmp(p, "{\\rtf", 5) != 0)
        fail(QStringLiteral("o arquivo não está no formato RTF."));

    bool closed = false;
    while (p < end && !closed) {
        char c = *p++;
        if (c == '{') {
            m_skipFallback = 0;
            openGroup();
        } else if (c == '}') {
            m_skipFallback = 0;
            closeGroup();
            if (m_stack.isEmpty())
                closed = true;
        } else if (c == '\\') {
            if (p >= end)
                break;
            char n = *p;
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
                const char* w = p;
                while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) &&
                       p - w < 32)
                    ++p;
                // An over-long word is not RTF; its remaining letters are read as text.
                QByteArray word(w, int(p - w));
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                if (p < end && *p == '-' && p + 1 < end && *(p + 1) >= '0' && *(p + 1) <= '9') {
                    negative = true;
                    ++p;
                }
                int digits = 0;
                while (p < end && *p >= '0' && *p <= '9') {
                    if (digits < 12)
                        value = value * 10 + (*p - '0');
                    ++digits;
                    ++p;
                    hasParam = true;
                }
                if (p < end && *p == ' ')
                    ++p;
                value = std::clamp<long long>(negative ? -value : value, INT_MIN + 1, INT_MAX);
                if (m_stack.isEmpty())
                    continue;
                if (word == "bin") {
                    // Raw binary data of the given length follows.
                    qint64 len = std::clamp<qint64>(value, 0, end - p);
                    if (top().dest == Dest::Picture && m_pictureDepth == m_stack.size()) {
                        if (m_picture.data.size() + len > m_limits.maxPictureBytes)
                            fail(QStringLiteral("uma imagem do documento é grande demais."));
                        m_picture.data.append(p, int(len));
                    }
                    p += len;
                    continue;
                }
                controlWord(word, hasParam, int(value));
            } else if (n == '\'') {
                ++p;
                int hex = 0;
                int got = 0;
                while (got < 2 && p < end) {
                    char h = *p;
                    int v = (h >= '0' && h <= '9')   ? h - '0'
                            : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                            : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                     : -1;
                    if (v < 0)
                        break;
                    hex = hex * 16 + v;
                    ++got;
                    ++p;
                }
                if (m_stack.isEmpty())
                    continue;
                if (m_skipFallback > 0) {
                    --m_skipFallback;
                    continue;
                }
                if (got > 0)
                    byteText((unsigned char)hex);
            } else {
                ++p;
                if (m_stack.isEmpty())
                    continue;
                controlSymbol(n);
            }
        } else if (c == '\r' || c == '\n') {
            // Line ends in RTF source mean nothing.
        } else {
            if (m_stack.isEmpty())
                continue;
            if (m_skipFallback > 0) {
                --m_skipFallback;
                continue;
            }
            byteText((unsigned char)c);
        }
    }
    if (!closed)
        fail(QStringLiteral("o arquivo termina antes do fim do documento (está incompleto)."));
    finishDocument();
    return m_report;
}

void Reader::openGroup()
{
    if (m_stack.size() >= m_limits.maxDepth)
        fail(QStringLiteral("o documento tem grupos aninhados em excesso."));
    Group g = m_stack.isEmpty() ? Group() : m_stack.back();
    g.starred = false;
    g.firstWord = true;
    if (g.dest == Dest::Picture)
        g.dest = Dest::Skip; // nothing inside a picture's data is ours
    if (g.dest == Dest::FontTable && !m_stack.isEmpty() && m_fontNumber >= 0 &&
        !m_fontName.isEmpty())
        commitFont();
    m_stack.push_back(g);
}

void Reader::closeGroup()
{
    if (m_stack.isEmpty())
        return;
    const Group closing = m_stack.back();
    if (closing.dest == Dest::Picture && m_pictureDepth == m_stack.size()) {
        finishPicture();
        m_pictureDepth = -1;
    }
    if (closing.dest == Dest::FontTable && m_fontNumber >= 0 && !m_fontName.isEmpty())
        commitFont();
    if (closing.dest == Dest::Bookmark && m_stack.size() >= 2 &&
        m_stack[m_stack.size() - 2].dest != Dest::Bookmark && !m_bookmark.isEmpty() &&
        m_anchors.size() < 64) {
        m_anchors << m_bookmark;
        m_bookmark.clear();
    }
    if (m_stack.size() == 1)
        m_lastRoot = m_stack.back();
    m_stack.pop_back();
}

void Reader::commitFont()
{
    QString name = m_fontName.trimmed();
    if (m_fontNumber >= 0 && !name.isEmpty() && m_fonts.size() < 4096)
        m_fonts.insert(m_fontNumber, Font{name, codePageOfCharset(m_fontCharset)});
    m_fontName.clear();
    m_fontNumber = -1;
    m_fontCharset = 0;
}

void Reader::commitColor()
{
    if (m_colors.size() >= 4096)
        return;
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_colors.push_back(QColor()); // automatic
    else
        m_colors.push_back(QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
                                  std::clamp(m_blue, 0, 255)));
    m_red = m_green = m_blue = -1;
}

void Reader::fontTableText(char16_t c)
{
    if (c == u';') {
        commitFont();
        return;
    }
    if (m_fontName.size() < 256)
        m_fontName.append(QChar(c));
}

void Reader::byteText(unsigned char b)
{
    const ByteTable* table = m_bytes;
    const CharState& s = top().chr;
    if (s.font >= 0 || m_defaultFont >= 0) {
        auto it = m_fonts.constFind(s.font >= 0 ? s.font : m_defaultFont);
        if (it != m_fonts.constEnd() && it->codePage != 0)
            table = tableFor(it->codePage);
    }
    text((*table)[b]);
}

void Reader::text(char16_t c)
{
    Group& g = top();
    switch (g.dest) {
    case Dest::FontTable:
        fontTableText(c);
        return;
    case Dest::ColorTable:
        if (c == u';')
            commitColor();
        return;
    case Dest::Picture:
        if (m_pictureDepth == m_stack.size()) {
            int v = (c >= u'0' && c <= u'9')   ? c - u'0'
                    : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                    : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                               : -1;
            if (v < 0)
                return;
            if (m_picture.highNibble < 0) {
                m_picture.highNibble = v;
            } else {
                if (m_picture.data.size() >= m_limits.maxPictureBytes)
                    fail(QStringLiteral("uma imagem do documento é grande demais."));
                m_picture.data.append(char(m_picture.highNibble * 16 + v));
                m_picture.highNibble = -1;
            }
        }
        return;
    case Dest::Bookmark:
        if (m_bookmark.size() < 256)
            m_bookmark.append(QChar(c));
        return;
    case Dest::Skip:
        return;
    case Dest::Normal:
        break;
    }
    if (g.chr.hidden)
        return;
    // Characters that would break the document's structure (frame and object marks,
    // paragraph separators) or mean nothing in text are left out.
    if ((c < 0x20 && c != u'\t') || c == 0x2029 || (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFC ||
        c == 0xFFFE || c == 0xFFFF || c == 0x7F)
        return;
    if (!m_pending.isEmpty() && m_pendingState != g.chr)
        flushText();
    m_pendingState = g.chr;
    m_pending.append(QChar(c));
}

QTextCharFormat Reader::charFormat(const CharState& s) const
{
    QTextCharFormat f;
    int font = s.font >= 0 ? s.font : m_defaultFont;
    auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd())
        f.setFontFamilies(QStringList{it->name});
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (s.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    QColor fg = color(s.foreground);
    if (fg.isValid())
        f.setForeground(fg);
    QColor bg = color(s.background);
    if (bg.isValid())
        f.setBackground(bg);
    if (s.style >= 0)
        f.setProperty(kRtfCharStyleProperty, s.style);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState& p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    if (p.leftIndent != 0)
        f.setLeftMargin(twipsToPixels(p.leftIndent));
    if (p.rightIndent != 0)
        f.setRightMargin(twipsToPixels(p.rightIndent));
    if (p.firstIndent != 0)
        f.setTextIndent(twipsToPixels(p.firstIndent));
    if (p.spaceBefore != 0)
        f.setTopMargin(twipsToPixels(p.spaceBefore));
    if (p.spaceAfter != 0)
        f.setBottomMargin(twipsToPixels(p.spaceAfter));
    QColor bg = color(p.shading);
    if (bg.isValid())
        f.setBackground(bg);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.style >= 0)
        f.setProperty(kRtfParaStyleProperty, p.style);
    return f;
}

void Reader::takeAnchors(QTextCharFormat& format)
{
    if (m_anchors.isEmpty())
        return;
    format.setAnchor(true);
    format.setAnchorNames(m_anchors);
    m_anchors.clear();
}

void Reader::flushText()
{
    if (m_pending.isEmpty())
        return;
    Run r;
    r.text = m_pending;
    r.format = charFormat(m_pendingState);
    takeAnchors(r.format);
    m_paragraph.runs.push_back(std::move(r));
    m_pending.clear();
}

void Reader::endParagraph(bool toCell)
{
    flushText();
    const Group& g = top();
    m_paragraph.format = blockFormat(g.para);
    m_paragraph.markFormat = charFormat(g.chr);
    if (toCell || g.para.inTable) {
        m_cell.paragraphs.push_back(std::move(m_paragraph));
        m_cellOpen = true;
    } else {
        flushTable();
        emitParagraph(m_cursor, m_paragraph, m_freshBlock);
    }
    m_paragraph = Paragraph();
    top().para.pageBreakBefore = false;
}

void Reader::endCell()
{
    endParagraph(true);
    if (m_rowCells.size() < m_limits.maxTableColumns) {
        m_rowCells.push_back(std::move(m_cell));
    } else {
        // More cells than a table may have: keep the text in the last cell.
        m_rowCells.back().paragraphs += m_cell.paragraphs;
    }
    m_cell = Cell();
    m_cellOpen = false;
}

void Reader::endRow()
{
    flushText();
    if (m_cellOpen || !m_paragraph.runs.isEmpty())
        endCell();
    if (m_rowCells.isEmpty())
        return;
    m_rows.push_back(Row{std::move(m_rowCells), m_rowDef});
    m_rowCells.clear();
}

void Reader::flushTable()
{
    if (m_cellOpen || !m_rowCells.isEmpty())
        endRow();
    if (m_rows.isEmpty())
        return;
    int columns = 1;
    const RowDef* widest = &m_rows.front().def;
    for (const Row& r : m_rows) {
        columns = std::max(columns, int(r.cells.size()));
        if (r.def.cells.size() > widest->cells.size())
            widest = &r.def;
    }
    columns = std::min(columns, m_limits.maxTableColumns);

    const RowDef& def = m_rows.front().def;
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellPadding(twipsToPixels(def.padding >= 0 ? def.padding : def.gap));
    tf.setCellSpacing(2 * twipsToPixels(def.spacing));
    if (def.centred)
        tf.setAlignment(Qt::AlignHCenter);
    if (def.preferredWidth > 0) {
        tf.setWidth(QTextLength(QTextLength::FixedLength, twipsToPixels(def.preferredWidth)));
        tf.setProperty(kTablePreferredWidthProperty,
                       int(std::lround(twipsToPixels(def.preferredWidth))));
    }
    if (widest->cells.size() == columns) {
        QVector<QTextLength> widths;
        int left = 0;
        for (const CellDef& cd : widest->cells) {
            if (cd.right <= left) {
                widths.clear();
                break;
            }
            widths.push_back(QTextLength(QTextLength::FixedLength, twipsToPixels(cd.right - left)));
            left = cd.right;
        }
        if (!widths.isEmpty())
            tf.setColumnWidthConstraints(widths);
    }

    QTextTable* table = m_cursor.insertTable(int(m_rows.size()), columns, tf);
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        for (int c = 0; c < row.cells.size() && c < columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cc = cell.firstCursorPosition();
            bool fresh = true;
            for (const Paragraph& p : row.cells[c].paragraphs)
                emitParagraph(cc, p, fresh);
            if (c < row.def.cells.size())
                applyCellDef(cell, row.def.cells[c], c > 0 ? row.def.cells[c - 1].right : 0);
        }
    }
    // Cells merged downwards.
    for (int c = 0; c < columns; ++c) {
        const auto merge = [&](int row) {
            const QVector<CellDef>& cells = m_rows[row].def.cells;
            return c < cells.size() ? cells[c].verticalMerge : 0;
        };
        for (int r = 0; r < m_rows.size(); ++r) {
            if (merge(r) != 1)
                continue;
            int span = 1;
            while (r + span < m_rows.size() && merge(r + span) == 2)
                ++span;
            if (span > 1)
                table->mergeCells(r, c, span, 1);
            r += span - 1;
        }
    }
    m_rows.clear();
    m_cursor.movePosition(QTextCursor::End);
    m_freshBlock = true;
}

// After the cell's text: the cell's format lives in its first block's character format,
// which the first paragraph has just set.
void Reader::applyCellDef(QTextTableCell& cell, const CellDef& cd, int left)
{
    QTextTableCellFormat cf = cell.format().toTableCellFormat();
    if (cd.right > left)
        cf.setProperty(kCellPreferredWidthProperty,
                       int(std::lround(twipsToPixels(cd.right - left))));
    const QColor bg = color(cd.shading);
    if (bg.isValid())
        cf.setBackground(bg);
    bool anyBorder = false;
    for (int side = 0; side < 4; ++side) {
        const double width =
            cd.border[side] > 0 ? std::max(1.0, std::round(twipsToPixels(cd.border[side]))) : 0.0;
        const QColor bc = color(cd.borderColor[side]);
        const QBrush brush(bc.isValid() ? bc : QColor(Qt::black));
        anyBorder = anyBorder || width > 0;
        switch (side) {
        case 0:
            cf.setLeftBorder(width);
            cf.setLeftBorderBrush(brush);
            break;
        case 1:
            cf.setTopBorder(width);
            cf.setTopBorderBrush(brush);
            break;
        case 2:
            cf.setRightBorder(width);
            cf.setRightBorderBrush(brush);
            break;
        default:
            cf.setBottomBorder(width);
            cf.setBottomBorderBrush(brush);
            break;
        }
    }
    if (anyBorder)
        cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    cell.setFormat(cf);
}

void Reader::emitParagraph(QTextCursor& c, const Paragraph& p, bool& fresh)
{
    if (fresh) {
        c.setBlockFormat(p.format);
        c.setBlockCharFormat(p.markFormat);
        fresh = false;
    } else {
        c.insertBlock(p.format, p.markFormat);
    }
    for (const Run& r : p.runs) {
        if (!r.image.isNull()) {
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

void Reader::finishDocument()
{
    m_stack.push_back(m_lastRoot); // the state the last paragraph was written in
    flushText();
    if (!m_paragraph.runs.isEmpty() || m_cellOpen)
        endParagraph(m_cellOpen);
    flushTable();
    m_stack.pop_back();
}

QImage Reader::decodePicture(Picture& pic)
{
    QByteArray bytes;
    const char* format = nullptr;
    switch (pic.kind) {
    case Picture::Kind::Png:
        bytes = pic.data;
        format = "PNG";
        break;
    case Picture::Kind::Jpeg:
        bytes = pic.data;
        format = "JPEG";
        break;
    case Picture::Kind::Dib: {
        // A device-independent bitmap without its file header: put one in front.
        const QByteArray& d = pic.data;
        auto le16 = [&](int at) { return int(uchar(d[at])) | int(uchar(d[at + 1])) << 8; };
        auto le32 = [&](int at) {
            return qint64(uchar(d[at])) | qint64(uchar(d[at + 1])) << 8 |
                   qint64(uchar(d[at + 2])) << 16 | qint64(uchar(d[at + 3])) << 24;
        };
        if (d.size() < 16)
            return QImage();
        qint64 header = le32(0);
        if (header < 12 || header > d.size() || (header != 12 && d.size() < 40))
            return QImage();
        qint64 bits = header == 12 ? le16(10) : le16(14);
        qint64 compression = header == 12 ? 0 : le32(16);
        qint64 used = header == 12 ? 0 : le32(32);
        qint64 entry = header == 12 ? 3 : 4;
        qint64 colours = used > 0 ? used : (bits <= 8 ? (qint64(1) << bits) : 0);
        qint64 offset = 14 + header + colours * entry + (compression == 3 && header == 40 ? 12 : 0);
        if (offset > 14 + d.size())
            return QImage();
        QByteArray file("BM");
        auto put32 = [&](qint64 v) {
            for (int i = 0; i < 4; ++i)
                file.append(char((v >> (8 * i)) & 0xFF));
        };
        put32(14 + d.size());
        put32(0);
        put32(offset);
        file.append(d);
        bytes = file;
        format = "BMP";
        break;
    }
    default:
        return QImage();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > m_limits.maxPictureSide ||
        size.height() > m_limits.maxPictureSide)
        return QImage();
    return reader.read();
}

void Reader::finishPicture()
{
    if (m_picture.data.isEmpty())
        return;
    m_picturesBytes += m_picture.data.size();
    if (m_picturesBytes > m_limits.maxPicturesBytes)
        fail(QStringLiteral("as imagens do documento são grandes demais."));
    QImage image = decodePicture(m_picture);
    if (image.isNull()) {
        ++m_report.picturesSkipped;
        return;
    }
    auto extent = [](int goal, int natural, int scale) {
        double px = goal > 0 ? twipsToPixels(goal) : double(natural);
        px *= std::clamp(scale, 1, 1000) / 100.0;
        return std::clamp(px, 1.0, 20000.0);
    };
    Run r;
    r.image = image;
    r.width = extent(m_picture.goalWidth, image.width(), m_picture.scaleX);
    r.height = extent(m_picture.goalHeight, image.height(), m_picture.scaleY);
    // The picture takes the format of the text around it.
    const Group& parent = m_stack[std::max(0, int(m_stack.size()) - 2)];
    r.format = charFormat(parent.chr);
    flushText();
    takeAnchors(r.format);
    m_paragraph.runs.push_back(std::move(r));
    m_picture = Picture();
}

enum class Word
{
    Unknown,
    // destinations
    FontTable,
    ColorTable,
    SkipDest,
    Pict,
    BookmarkStart,
    ShpPict,
    Upr,
    Ud,
    // document
    DefaultFont,
    AnsiCodePage,
    Uc,
    U,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    FontSize,
    Font,
    FontCharset,
    Foreground,
    Background,
    Super,
    Sub,
    NoSuperSub,
    CharStyle,
    // paragraphs
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    ParaShading,
    InTable,
    PageBreakBefore,
    ParaStyleNumber,
    // breaks and special characters
    Par,
    Line,
    Tab,
    Page,
    Cell,
    Row,
    NestCell,
    Char,
    // tables
    RowDefault,
    CellX,
    CellShading,
    CellBorder,
    RowBorder,
    CellMergeFirst,
    CellMerged,
    RowGap,
    RowPadding,
    RowSpacing,
    RowCentred,
    RowWidth,
    BorderWidth,
    BorderColor,
    BorderStyle,
    BorderNone,
    // colour table
    Red,
    Green,
    Blue,
    // pictures
    PngBlip,
    JpegBlip,
    DiBitmap,
    OtherPicture,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
};

struct WordInfo
{
    Word word;
    char16_t ch = 0; // Word::Char; the side of Word::CellBorder
};

const QHash<QByteArray, WordInfo>& words()
{
    static const QHash<QByteArray, WordInfo> table = [] {
        QHash<QByteArray, WordInfo> t;
        auto add = [&](const char* w, Word k, char16_t ch = 0) { t.insert(w, WordInfo{k, ch}); };
        add("fonttbl", Word::FontTable);
        add("colortbl", Word::ColorTable);
        for (const char* w : {"stylesheet",
                              "info",
                              "header",
                              "headerl",
                              "headerr",
                              "headerf",
                              "footer",
                              "footerl",
                              "footerr",
                              "footerf",
                              "footnote",
                              "annotation",
                              "listtable",
                              "listoverridetable",
                              "revtbl",
                              "rsidtbl",
                              "generator",
                              "pntext",
                              "pntxta",
                              "pntxtb",
                              "pn",
                              "xmlnstbl",
                              "themedata",
                              "colorschememapping",
                              "latentstyles",
                              "datastore",
                              "filetbl",
                              "nonshppict",
                              "fldinst",
                              "bkmkstart",
                              "bkmkend",
                              "object",
                              "shp",
                              "shpinst",
                              "sp",
                              "template",
                              "docvar",
                              "userprops",
                              "pgdsctbl",
                              "mmathPr",
                              "atnid",
                              "atnauthor",
                              "xe",
                              "tc",
                              "txe",
                              "comment",
                              "title",
                              "subject",
                              "author",
                              "operator",
                              "keywords",
                              "doccomm",
                              "company",
                              "falt",
                              "panose",
                              "fontemb",
                              "fontfile",
                              "listtext",
                              "do",
                              "objdata",
                              "blipuid",
                              "picprop",
                              "tcn",
                              "private",
                              "pgptbl",
                              "wgrffmtfilter",
                              "fchars",
                              "lchars",
                              "ftnsep",
                              "ftnsepc",
                              "ftncn",
                              "aftnsep",
                              "aftnsepc",
                              "aftncn",
                              "background",
                              "passwordhash",
                              "protusertbl",
                              "oldcprops",
                              "oldpprops",
                              "oldtprops",
                              "oldsprops",
                              "mhtmltag",
                              "htmltag",
                              "ts",
                              "stylerestrictions",
                              "ls",
                              "factoidname",
                              "shptxt",
                              "nesttableprops",
                              "nonesttables"})
            add(w, Word::SkipDest);
        add("pict", Word::Pict);
        add("bkmkstart", Word::BookmarkStart);
        add("shppict", Word::ShpPict);
        add("upr", Word::Upr);
        add("ud", Word::Ud);
        add("deff", Word::DefaultFont);
        add("ansicpg", Word::AnsiCodePage);
        add("uc", Word::Uc);
        add("u", Word::U);
        add("plain", Word::Plain);
        add("b", Word::Bold);
        add("i", Word::Italic);
        for (const char* w : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                              "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                              "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(w, Word::Underline);
        add("ulnone", Word::UnderlineNone);
        add("strike", Word::Strike);
        add("striked", Word::Strike);
        add("v", Word::Hidden);
        add("fs", Word::FontSize);
        add("f", Word::Font);
        add("fcharset", Word::FontCharset);
        add("cf", Word::Foreground);
        add("cb", Word::Background);
        add("chcbpat", Word::Background);
        add("highlight", Word::Background);
        add("super", Word::Super);
        add("sub", Word::Sub);
        add("nosupersub", Word::NoSuperSub);
        add("pard", Word::Pard);
        add("s", Word::ParaStyleNumber);
        add("cs", Word::CharStyle);
        add("ql", Word::AlignLeft);
        add("qr", Word::AlignRight);
        add("qc", Word::AlignCenter);
        add("qj", Word::AlignJustify);
        add("li", Word::LeftIndent);
        add("lin", Word::LeftIndent);
        add("ri", Word::RightIndent);
        add("rin", Word::RightIndent);
        add("fi", Word::FirstIndent);
        add("sb", Word::SpaceBefore);
        add("sa", Word::SpaceAfter);
        add("cbpat", Word::ParaShading);
        add("intbl", Word::InTable);
        add("pagebb", Word::PageBreakBefore);
        add("par", Word::Par);
        add("line", Word::Line);
        add("tab", Word::Tab);
        add("page", Word::Page);
        add("cell", Word::Cell);
        add("row", Word::Row);
        add("nestcell", Word::NestCell);
        add("nestrow", Word::NestCell);
        add("emdash", Word::Char, 0x2014);
        add("endash", Word::Char, 0x2013);
        add("emspace", Word::Char, 0x2003);
        add("enspace", Word::Char, 0x2002);
        add("qmspace", Word::Char, 0x2005);
        add("bullet", Word::Char, 0x2022);
        add("lquote", Word::Char, 0x2018);
        add("rquote", Word::Char, 0x2019);
        add("ldblquote", Word::Char, 0x201C);
        add("rdblquote", Word::Char, 0x201D);
        add("zwj", Word::Char, 0x200D);
        add("zwnj", Word::Char, 0x200C);
        add("trowd", Word::RowDefault);
        add("cellx", Word::CellX);
        add("clcbpat", Word::CellShading);
        add("clbrdrl", Word::CellBorder, 0);
        add("clbrdrt", Word::CellBorder, 1);
        add("clbrdrr", Word::CellBorder, 2);
        add("clbrdrb", Word::CellBorder, 3);
        for (const char* w : {"trbrdrl", "trbrdrt", "trbrdrr", "trbrdrb", "trbrdrh", "trbrdrv",
                              "brdrt", "brdrb", "brdrl", "brdrr", "box"})
            add(w, Word::RowBorder);
        add("clvmgf", Word::CellMergeFirst);
        add("clvmrg", Word::CellMerged);
        add("brdrnone", Word::BorderNone);
        add("trpaddl", Word::RowPadding);
        add("trgaph", Word::RowGap);
        add("trspdl", Word::RowSpacing);
        add("trqc", Word::RowCentred);
        add("trwWidth", Word::RowWidth);
        add("brdrw", Word::BorderWidth);
        add("brdrcf", Word::BorderColor);
        for (const char* w : {"brdrs", "brdrth", "brdrdb", "brdrsh", "brdrdot", "brdrdash",
                              "brdrhair", "brdrinset", "brdroutset", "brdrtriple"})
            add(w, Word::BorderStyle);
        add("red", Word::Red);
        add("green", Word::Green);
        add("blue", Word::Blue);
        add("pngblip", Word::PngBlip);
        add("jpegblip", Word::JpegBlip);
        add("dibitmap", Word::DiBitmap);
        for (const char* w : {"wbitmap", "emfblip", "wmetafile", "macpict", "pmmetafile"})
            add(w, Word::OtherPicture);
        add("picw", Word::PicW);
        add("pich", Word::PicH);
        add("picwgoal", Word::PicWGoal);
        add("pichgoal", Word::PicHGoal);
        add("picscalex", Word::PicScaleX);
        add("picscaley", Word::PicScaleY);
        return t;
    }();
    return table;
}

void Reader::controlWord(const QByteArray& name, bool hasParam, int param)
{
    Group& g = top();
    const auto it = words().constFind(name);
    const WordInfo info = it == words().constEnd() ? WordInfo{Word::Unknown} : it.value();
    const bool starred = g.starred;
    g.starred = false;
    g.firstWord = false;

    if (m_skipFallback > 0 && info.word != Word::U) {
        --m_skipFallback;
        return;
    }
    if (starred && info.word != Word::Ud && info.word != Word::ShpPict && info.word != Word::Pict &&
        info.word != Word::BookmarkStart && info.word != Word::FontTable &&
        info.word != Word::ColorTable) {
        // An optional destination we do not know, or one we leave out.
        g.dest = Dest::Skip;
        return;
    }
    const bool on = !hasParam || param != 0;
    const int value = hasParam ? param : 0;
    CharState& ch = g.chr;
    ParaState& pa = g.para;
    const bool normal = g.dest == Dest::Normal;

    switch (info.word) {
    case Word::Unknown:
        return;
    case Word::FontTable:
        g.dest = Dest::FontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        return;
    case Word::ColorTable:
        g.dest = Dest::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return;
    case Word::SkipDest:
        g.dest = Dest::Skip;
        return;
    case Word::Pict:
        if (normal && !ch.hidden && m_pictureDepth < 0) {
            flushText();
            g.dest = Dest::Picture;
            m_picture = Picture();
            m_pictureDepth = int(m_stack.size());
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case Word::BookmarkStart:
        if (normal && !ch.hidden) {
            // The named position belongs to what follows it.
            flushText();
            g.dest = Dest::Bookmark;
            m_bookmark.clear();
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case Word::ShpPict:
        return; // its picture is read like any other
    case Word::Upr:
        g.wantsUd = true;
        g.dest = Dest::Skip;
        return;
    case Word::Ud:
        if (g.wantsUd) {
            g.wantsUd = false;
            // The group of \upr skipped its first part; its \ud part is read where \upr was.
            g.dest = Dest::Normal;
            for (int i = int(m_stack.size()) - 2; i >= 0; --i) {
                if (!m_stack[i].wantsUd) {
                    g.dest = m_stack[i].dest;
                    break;
                }
            }
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case Word::DefaultFont:
        m_defaultFont = value;
        return;
    case Word::AnsiCodePage:
        setCodePage(value);
        return;
    case Word::Uc:
        g.uc = std::clamp(value, 0, 8);
        return;
    case Word::U: {
        int code = value < 0 ? value + 65536 : value;
        if (code >= 0 && code <= 0xFFFF)
            text(char16_t(code));
        m_skipFallback = g.uc;
        return;
    }
    case Word::Font:
        if (g.dest == Dest::FontTable) {
            if (m_fontNumber >= 0 && !m_fontName.isEmpty())
                commitFont();
            m_fontNumber = std::max(0, value);
            m_fontName.clear();
            m_fontCharset = 0;
        } else {
            ch.font = value;
        }
        return;
    case Word::FontCharset:
        if (g.dest == Dest::FontTable)
            m_fontCharset = value;
        return;
    case Word::Red:
        m_red = value;
        return;
    case Word::Green:
        m_green = value;
        return;
    case Word::Blue:
        m_blue = value;
        return;
    default:
        break;
    }

    // Picture properties
    if (g.dest == Dest::Picture) {
        switch (info.word) {
        case Word::PngBlip:
            m_picture.kind = Picture::Kind::Png;
            return;
        case Word::JpegBlip:
            m_picture.kind = Picture::Kind::Jpeg;
            return;
        case Word::DiBitmap:
            m_picture.kind = Picture::Kind::Dib;
            return;
        case Word::OtherPicture:
            m_picture.kind = Picture::Kind::Unsupported;
            return;
        case Word::PicW:
            m_picture.width = value;
            return;
        case Word::PicH:
            m_picture.height = value;
            return;
        case Word::PicWGoal:
            m_picture.goalWidth = value;
            return;
        case Word::PicHGoal:
            m_picture.goalHeight = value;
            return;
        case Word::PicScaleX:
            m_picture.scaleX = value;
            return;
        case Word::PicScaleY:
            m_picture.scaleY = value;
            return;
        default:
            return;
        }
    }
    if (g.dest != Dest::Normal)
        return;

    // Character and paragraph state changes: text already gathered keeps its format.
    switch (info.word) {
    case Word::Plain:
        ch = CharState();
        return;
    case Word::Bold:
        ch.bold = on;
        return;
    case Word::Italic:
        ch.italic = on;
        return;
    case Word::Underline:
        ch.underline = on;
        return;
    case Word::UnderlineNone:
        ch.underline = false;
        return;
    case Word::Strike:
        ch.strike = on;
        return;
    case Word::Hidden:
        ch.hidden = on;
        return;
    case Word::FontSize:
        ch.halfPoints = hasParam ? std::clamp(value, 2, 3276) : 24;
        return;
    case Word::Foreground:
        ch.foreground = value;
        return;
    case Word::Background:
        ch.background = value;
        return;
    case Word::Super:
        ch.vertical = 1;
        return;
    case Word::Sub:
        ch.vertical = 2;
        return;
    case Word::CharStyle:
        ch.style = std::max(0, value);
        return;
    case Word::ParaStyleNumber:
        pa.style = std::max(0, value);
        return;
    case Word::NoSuperSub:
        ch.vertical = 0;
        return;
    case Word::Pard:
        pa = ParaState();
        return;
    case Word::AlignLeft:
        pa.alignment = Qt::AlignLeft;
        return;
    case Word::AlignRight:
        pa.alignment = Qt::AlignRight;
        return;
    case Word::AlignCenter:
        pa.alignment = Qt::AlignHCenter;
        return;
    case Word::AlignJustify:
        pa.alignment = Qt::AlignJustify;
        return;
    case Word::LeftIndent:
        pa.leftIndent = std::clamp(value, -31680, 31680);
        return;
    case Word::RightIndent:
        pa.rightIndent = std::clamp(value, -31680, 31680);
        return;
    case Word::FirstIndent:
        pa.firstIndent = std::clamp(value, -31680, 31680);
        return;
    case Word::SpaceBefore:
        pa.spaceBefore = std::clamp(value, 0, 31680);
        return;
    case Word::SpaceAfter:
        pa.spaceAfter = std::clamp(value, 0, 31680);
        return;
    case Word::ParaShading:
        pa.shading = value;
        return;
    case Word::InTable:
        pa.inTable = on;
        return;
    case Word::PageBreakBefore:
        pa.pageBreakBefore = on;
        return;
    case Word::Par:
        endParagraph(false);
        return;
    case Word::Line:
        text(0x2028);
        return;
    case Word::Tab:
        text(u'\t');
        return;
    case Word::Page:
        endParagraph(false);
        top().para.pageBreakBefore = true;
        return;
    case Word::Cell:
        endCell();
        return;
    case Word::Row:
        endRow();
        return;
    case Word::NestCell:
        endParagraph(true);
        return;
    case Word::Char:
        text(info.ch);
        return;
    case Word::RowDefault:
        m_rowDef = RowDef();
        return;
    case Word::CellX:
        if (m_rowDef.cells.size() < m_limits.maxTableColumns) {
            m_rowDef.pending.right = std::clamp(value, 0, 31680 * 4);
            m_rowDef.cells.push_back(m_rowDef.pending);
        }
        m_rowDef.pending = CellDef();
        m_rowDef.side = -1;
        return;
    case Word::CellShading:
        m_rowDef.pending.shading = value;
        return;
    case Word::CellBorder:
        m_rowDef.side = info.ch;
        return;
    case Word::RowBorder:
        m_rowDef.side = -1;
        return;
    case Word::CellMergeFirst:
        m_rowDef.pending.verticalMerge = 1;
        return;
    case Word::CellMerged:
        m_rowDef.pending.verticalMerge = 2;
        return;
    case Word::RowGap:
        m_rowDef.gap = std::clamp(value, 0, 31680);
        return;
    case Word::RowPadding:
        m_rowDef.padding = std::clamp(value, 0, 31680);
        return;
    case Word::RowSpacing:
        m_rowDef.spacing = std::clamp(value, 0, 31680);
        return;
    case Word::RowCentred:
        m_rowDef.centred = true;
        return;
    case Word::RowWidth:
        m_rowDef.preferredWidth = std::clamp(value, 0, 31680 * 4);
        return;
    case Word::BorderWidth:
        if (m_rowDef.side >= 0)
            m_rowDef.pending.border[m_rowDef.side] = std::clamp(value, 1, 1440);
        return;
    case Word::BorderColor:
        if (m_rowDef.side >= 0)
            m_rowDef.pending.borderColor[m_rowDef.side] = value;
        return;
    case Word::BorderStyle:
        if (m_rowDef.side >= 0 && m_rowDef.pending.border[m_rowDef.side] == 0)
            m_rowDef.pending.border[m_rowDef.side] = 15;
        return;
    case Word::BorderNone:
        if (m_rowDef.side >= 0)
            m_rowDef.pending.border[m_rowDef.side] = 0;
        return;
    default:
        return;
    }
}

void Reader::controlSymbol(char c)
{
    Group& g = top();
    if (c == '*') {
        g.starred = true;
        return;
    }
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(char16_t(c));
        return;
    case '~':
        text(0x00A0);
        return;
    case '-':
        text(0x00AD);
        return;
    case '_':
        text(0x2011);
        return;
    case '\r':
    case '\n':
        if (g.dest == Dest::Normal)
            endParagraph(false);
        return;
    case '\t':
        text(u'\t');
        return;
    default:
        return;
    }
}

} // namespace

RtfReadReport readRtf(const QByteArray& rtf, QTextDocument& doc, const RtfReadLimits& limits)
{
    Reader reader(rtf, doc, limits);
    return reader.run();
}

std::unique_ptr<QTextDocument> readRtfFile(const QString& path, RtfReadReport* report,
                                           const RtfReadLimits& limits)
{
    const QString shown = QFileInfo(path).fileName();
    auto failWith = [&](const QString& why) {
        throw RtfReadError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(shown, why));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        failWith(QStringLiteral("o arquivo não pôde ser lido (%1).").arg(file.errorString()));
    if (file.size() > limits.maxInputBytes)
        failWith(QStringLiteral("o arquivo é grande demais para ser aberto."));
    const QByteArray bytes = file.readAll();
    auto doc = std::make_unique<QTextDocument>();
    try {
        RtfReadReport r = readRtf(bytes, *doc, limits);
        if (report)
            *report = r;
    } catch (const RtfReadError& e) {
        failWith(e.message());
    }
    return doc;
}
