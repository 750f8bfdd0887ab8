/*
 * Reads RTF bytes into a QTextDocument. readRtfFile() loads a file and calls readRtf(), whose
 * Reader takes tokens one by one and keeps a stack of groups, each with its own destination and
 * formatting state. Characters gather in m_pending until the format changes, become runs of
 * m_paragraph, and at the paragraph's end go to the document or to the table being built. A table
 * is inserted once a paragraph outside it, or the end of the text, arrives. Passing most limits
 * throws RtfReadError, which ends the reading.
 */
#include "report/RtfReader.h"

#include "report/RtfCodePages.h"
#include "report/RtfControlWords.h"
#include "report/RtfParagraph.h"
#include "report/RtfPicture.h"
#include "report/RtfProperties.h"
#include "report/RtfTable.h"
#include "report/RtfTokenizer.h"
#include "report/StyleAdoption.h"

#include "core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Where the text of a group goes.
enum class Dest
{
    Normal,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    Bookmark,
};

// One open brace's worth of state. A new group starts as a copy of its parent and is dropped at
// its closing brace, which is how formatting set inside a group ends with it.
struct Group
{
    Dest dest = Dest::Normal;
    RtfCharState chr;
    RtfParaState para;
    int uc = 1;           // fallback characters after \u
    bool wantsUd = false; // inside \upr: only its \ud part is read
    bool starred = false; // the group began with \*
};

// The reader proper: follows the groups and their destinations, keeps the character and
// paragraph state of each group, and hands finished paragraphs to the document or to the
// table being read.
class Reader
{
public:
    // m_codePages has to stay declared before m_bytes, which takes a pointer from it here. The
    // input is held by reference, so it must outlive the reader.
    Reader(const QByteArray& rtf, QTextDocument& doc, const RtfReadLimits& limits)
        : m_in(rtf), m_doc(doc), m_limits(limits), m_cursor(&doc), m_writer(doc),
          m_table(limits.maxTableColumns, limits.maxMergedRows, limits.maxTableCells),
          m_pictureBudget{limits.maxPictureSide, limits.maxPicturePixels, limits.maxDecodedPixels,
                          limits.maxKeptPixels},
          m_codePages(limits.maxCodePages), m_bytes(m_codePages.windows1252())
    {
    }

    RtfReadReport run();

private:
    void readTokens();
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char c);
    void binary(QByteArrayView data);
    void text(char16_t c);
    void byteText(unsigned char b);
    void openGroup();
    void closeGroup();

    // Needs an open group: finishDocument() pushes one back before it calls anything that comes
    // here.
    Group& top() { return m_stack.back(); }

    // Text and paragraphs
    void flushText();
    void addRun(RtfRun run);
    void takeAnchors(QTextCharFormat& format);
    void endParagraph(bool toCell);
    void endCell();
    void endRow();
    void flushTable();
    void finishDocument();

    // Destinations
    void fontTableText(char16_t c);
    void commitFont();
    void commitColor();
    void finishPicture();

    [[noreturn]] void fail(const QString& message) { throw RtfReadError(message); }

    const QByteArray& m_in;
    QTextDocument& m_doc;
    RtfReadLimits m_limits;
    QTextCursor m_cursor;
    RtfParagraphWriter m_writer;
    // Handed to the writer with each paragraph, and set again once a table has been inserted.
    bool m_freshBlock = true;
    RtfReadReport m_report;

    QVector<Group> m_stack;
    // The outermost group as it was when it closed, kept for finishDocument().
    Group m_lastRoot;
    int m_skipFallback = 0;

    // text waiting for the next change of format
    QString m_pending;
    // The format m_pending was typed in; it may differ from the top group's by the time the text
    // is flushed.
    RtfCharState m_pendingState;
    QString m_bookmark;
    QStringList m_anchors; // named positions waiting for the next run
    RtfParagraph m_paragraph;
    int m_paragraphs = 0;
    qint64 m_paragraphCharacters = 0; // by the room they take (see maxTextRoom)
    qint64 m_textRoom = 0;
    int m_wordCharacters = 0;
    qint64 m_characters = 0;
    int m_runs = 0;
    int m_bookmarks = 0;

    RtfTableBuilder m_table;

    // fonts and colours
    RtfHeader m_header;
    // -1 while no font entry is being read.
    int m_fontNumber = -1;
    int m_fontCharset = 0;
    QString m_fontName;
    // -1 marks a component the current colour entry has not named.
    int m_red = -1, m_green = -1, m_blue = -1;

    // pictures
    RtfPicture m_picture;
    // Stack size at which the picture's own group is on top, or -1 when no picture is being read.
    // Comparing it with the current size tells the picture's data from that of groups inside it.
    int m_pictureDepth = -1;
    qint64 m_picturesBytes = 0;
    RtfPictureBudget m_pictureBudget;

    RtfCodePages m_codePages;
    const RtfByteTable* m_bytes; // the document's code page
};

RtfReadReport Reader::run()
{
    if (m_in.size() > m_limits.maxInputBytes)
        fail(QStringLiteral("o arquivo é grande demais para ser aberto."));

    // The document is built in one edit without undo steps: no step to undo, and no line
    // layout worked out for each paragraph as it is inserted.
    struct OneEdit
    {
        QTextDocument& doc;
        QTextCursor& cursor;
        bool undo = doc.isUndoRedoEnabled();
        OneEdit(QTextDocument& d, QTextCursor& c) : doc(d), cursor(c)
        {
            doc.setUndoRedoEnabled(false);
            cursor.beginEditBlock();
        }
        // Runs on an exception as well, so a failed reading still closes the edit block and gives
        // the document its undo setting back.
        ~OneEdit()
        {
            cursor.endEditBlock();
            doc.setUndoRedoEnabled(undo);
        }
    } edit(m_doc, m_cursor);
    readTokens();
    finishDocument();
    return m_report;
}

void Reader::readTokens()
{
    RtfTokenizer tokens(m_in);
    if (!tokens.startsDocument())
        fail(QStringLiteral("o arquivo não está no formato RTF."));

    // The first token opens the document's group; the last one to close it ends the reading.
    bool closed = false;
    RtfToken t;
    while (!closed && tokens.next(t)) {
        switch (t.kind) {
        case RtfToken::Kind::GroupOpen:
            m_skipFallback = 0;
            openGroup();
            break;
        case RtfToken::Kind::GroupClose:
            m_skipFallback = 0;
            closeGroup();
            closed = m_stack.isEmpty();
            break;
        case RtfToken::Kind::ControlWord:
            controlWord(t.word, t.hasParam, t.param);
            break;
        case RtfToken::Kind::Binary:
            binary(t.data);
            break;
        case RtfToken::Kind::ControlSymbol:
            controlSymbol(t.ch);
            break;
        case RtfToken::Kind::HexByte:
        case RtfToken::Kind::Text:
            if (m_skipFallback > 0) {
                --m_skipFallback;
                break;
            }
            if (t.kind == RtfToken::Kind::Text)
                byteText((unsigned char)t.ch);
            else if (t.byte >= 0)
                byteText((unsigned char)t.byte);
            break;
        }
    }
    // The input ran out with groups still open.
    if (!closed)
        fail(QStringLiteral("o arquivo termina antes do fim do documento (está incompleto)."));
}

void Reader::openGroup()
{
    if (m_stack.size() >= m_limits.maxDepth)
        fail(QStringLiteral("o documento tem grupos aninhados em excesso."));
    Group g = m_stack.isEmpty() ? Group() : m_stack.back();
    g.starred = false;
    if (g.dest == Dest::Picture)
        g.dest = Dest::Skip; // nothing inside a picture's data is ours
    // In {\f1 Arial{\*\falt Other};} the inner brace stores Arial at once. The semicolon that
    // follows then finds no name and just resets the entry.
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
    // Compared before the pop, while the picture's group is still on the stack: finishPicture()
    // looks one below the top for the surrounding format.
    if (closing.dest == Dest::Picture && m_pictureDepth == m_stack.size()) {
        finishPicture();
        m_pictureDepth = -1;
    }
    if (closing.dest == Dest::FontTable && m_fontNumber >= 0 && !m_fontName.isEmpty())
        commitFont();
    // Only the outermost bookmark group hands its name over, so a name split over nested groups is
    // kept whole. It then waits in m_anchors for the next run.
    if (closing.dest == Dest::Bookmark && m_stack.size() >= 2 &&
        m_stack[m_stack.size() - 2].dest != Dest::Bookmark && !m_bookmark.isEmpty() &&
        m_anchors.size() < 64 && m_bookmarks < m_limits.maxBookmarks) {
        m_anchors << m_bookmark;
        m_bookmark.clear();
        ++m_bookmarks;
    }
    // The last paragraph may have no \par and is written after this group is gone.
    if (m_stack.size() == 1)
        m_lastRoot = m_stack.back();
    m_stack.pop_back();
}

// Stores the entry under its number, replacing an earlier one. The fields are reset even when
// nothing is stored; past the limit, runs naming that font get the default one from
// RtfHeader::font().
void Reader::commitFont()
{
    QString name = m_fontName.trimmed();
    // Each font a document uses costs a look-up of the installed fonts when it is laid out.
    if (m_fontNumber >= 0 && !name.isEmpty() && m_header.fonts.size() < m_limits.maxFonts)
        m_header.fonts.insert(m_fontNumber, RtfFont{name, RtfCodePages::ofCharset(m_fontCharset)});
    m_fontName.clear();
    m_fontNumber = -1;
    m_fontCharset = 0;
}

void Reader::commitColor()
{
    if (m_header.colors.size() >= 4096)
        return;
    // A table written as ;\red255; gives index 0 no colour and index 1 pure red: once one
    // component is named, the missing ones are clamped from -1 to 0.
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_header.colors.push_back(QColor()); // automatic
    else
        m_header.colors.push_back(QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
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

// Raw bytes count only directly in the picture's group; elsewhere they are dropped. The size is
// tested before the append, so the data does not grow past the limit.
void Reader::binary(QByteArrayView data)
{
    if (top().dest == Dest::Picture && m_pictureDepth == m_stack.size()) {
        if (m_picture.data.size() + data.size() > m_limits.maxPictureBytes)
            fail(QStringLiteral("uma imagem do documento é grande demais."));
        m_picture.data.append(data.data(), int(data.size()));
    }
}

void Reader::byteText(unsigned char b)
{
    const RtfByteTable* table = m_bytes;
    // The font in force chooses the code page, so the same byte can give different letters in two
    // runs. Fonts with code page 0 use the document's table.
    const RtfFont* font = m_header.font(top().chr.font);
    if (font && font->codePage != 0)
        table = m_codePages.table(font->codePage);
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
            // Picture data comes as hex digits; anything else, such as a line break between them,
            // is ignored.
            int v = (c >= u'0' && c <= u'9')   ? c - u'0'
                    : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                    : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                               : -1;
            if (v < 0)
                return;
            // Two digits make a byte: for 4A the 4 waits in highNibble, then 4 * 16 + 10 = 74 is
            // appended.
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
    // Left out before the counting below, so hidden text uses up none of the limits.
    if (g.chr.hidden)
        return;
    // Characters that would break the document's structure (frame and object marks,
    // paragraph separators) or mean nothing in text are left out.
    if ((c < 0x20 && c != u'\t') || c == 0x2029 || (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFC ||
        c == 0xFFFE || c == 0xFFFF || c == 0x7F)
        return;
    if (++m_characters > m_limits.maxCharacters)
        throw rtfLimitError(m_limits.maxCharacters, QStringLiteral("caracteres de texto"));
    // A letter of 24 pt takes the room of four of 12 pt.
    const qint64 room = std::max<qint64>(1, qint64(g.chr.halfPoints) * g.chr.halfPoints / (24 * 24));
    // Smaller letters still count as one: at 6 pt, 12 * 12 / 576 is 0 and is raised to 1. The
    // division drops the rest, so 18 pt counts as 2.
    m_textRoom += room;
    if (m_textRoom > m_limits.maxTextRoom)
        throw rtfLimitError(m_limits.maxTextRoom,
                            QStringLiteral("caracteres de texto (contados em tamanho de 12 pt)"));
    // Has to come before m_pendingState is overwritten, or the waiting text would take the new
    // format.
    if (!m_pending.isEmpty() && m_pendingState != g.chr)
        flushText();
    // An overlong paragraph is cut in two, staying in the cell if one is open. The test for > 0
    // lets a single letter larger than the limit stand alone instead of ending an empty paragraph
    // first.
    if (m_paragraph.runs.size() >= m_limits.maxParagraphRuns ||
        (m_paragraphCharacters > 0 &&
         m_paragraphCharacters + room > m_limits.maxParagraphCharacters))
        endParagraph(m_table.cellOpen());
    m_paragraphCharacters += room;
    m_pendingState = g.chr;
    // Places where a line can break start a new word: space, tab, line separator and zero-width
    // space.
    if (c == u' ' || c == u'\t' || c == 0x2028 || c == 0x200B) {
        m_wordCharacters = 0;
    } else if (++m_wordCharacters > m_limits.maxWordCharacters) {
        // A zero-width space lets an endless word wrap. With a limit of 3, abcd becomes abc, the
        // space, then d, and the count restarts at 1 for the d. A change of format does not
        // restart it.
        m_pending.append(QChar(0x200B));
        m_wordCharacters = 1;
    }
    m_pending.append(QChar(c));
}

// Names go to the first run that follows them and are then cleared, so no later run repeats them.
void Reader::takeAnchors(QTextCharFormat& format)
{
    if (m_anchors.isEmpty())
        return;
    setAnchorNames(format, m_anchors);
    m_anchors.clear();
}

void Reader::flushText()
{
    if (m_pending.isEmpty())
        return;
    RtfRun r;
    r.text = m_pending;
    r.format = rtfCharFormat(m_pendingState, m_header);
    takeAnchors(r.format);
    addRun(std::move(r));
    m_pending.clear();
}

// Text and pictures share this count, which runs over the whole document and not per paragraph.
void Reader::addRun(RtfRun run)
{
    if (++m_runs > m_limits.maxRuns)
        throw rtfLimitError(m_limits.maxRuns, QStringLiteral("trechos com formatação própria"));
    m_paragraph.runs.push_back(std::move(run));
}

// Closes m_paragraph with the state in force at its end, not at its start: RTF formats a paragraph
// by what holds when its mark is reached.
void Reader::endParagraph(bool toCell)
{
    if (++m_paragraphs > m_limits.maxParagraphs)
        throw rtfLimitError(m_limits.maxParagraphs, QStringLiteral("parágrafos"));
    flushText();
    const Group& g = top();
    m_paragraph.format = rtfBlockFormat(g.para, m_header);
    m_paragraph.markFormat = rtfCharFormat(g.chr, m_header);
    // A \par inside a table row lands here through inTable and adds another paragraph to the cell.
    if (toCell || g.para.inTable) {
        m_table.addParagraph(std::move(m_paragraph));
    } else {
        flushTable();
        m_writer.write(m_cursor, m_paragraph, m_freshBlock);
    }
    // The runs may have been moved out, so a fresh paragraph is needed before more text arrives.
    m_paragraph = RtfParagraph();
    m_paragraphCharacters = 0;
    m_wordCharacters = 0;
    // The break is spent on this paragraph; otherwise the following ones would each begin a page
    // too.
    top().para.pageBreakBefore = false;
}

void Reader::endCell()
{
    endParagraph(true);
    m_table.closeCell();
}

void Reader::endRow()
{
    // Turns waiting characters into runs first, so the test below sees text that no \cell has
    // closed and makes a cell of it.
    flushText();
    if (m_table.cellOpen() || !m_paragraph.runs.isEmpty())
        endCell();
    m_table.closeRow();
}

// Finishes a row left open, then inserts the table. When insert() returns true, the cursor is
// moved to the end so that the next paragraph goes after the table.
void Reader::flushTable()
{
    if (m_table.cellOpen() || m_table.rowOpen())
        endRow();
    if (m_table.insert(m_cursor, m_writer, m_header)) {
        m_cursor.movePosition(QTextCursor::End);
        m_freshBlock = true;
    }
}

void Reader::finishDocument()
{
    m_stack.push_back(m_lastRoot); // the state the last paragraph was written in
    flushText();
    // Text after the last \par still becomes a paragraph, and a table that ends the document is
    // inserted after it.
    if (!m_paragraph.runs.isEmpty() || m_table.cellOpen())
        endParagraph(m_table.cellOpen());
    flushTable();
    m_stack.pop_back();
}

void Reader::finishPicture()
{
    if (m_picture.data.isEmpty())
        return;
    // Counted before decoding, so pictures that end up skipped weigh on the total as well.
    m_picturesBytes += m_picture.data.size();
    if (m_picturesBytes > m_limits.maxPicturesBytes)
        fail(QStringLiteral("as imagens do documento são grandes demais."));
    const RtfDecodedPicture picture = decodeRtfPicture(m_picture, m_pictureBudget);
    if (picture.image.isNull()) {
        // A picture that cannot be shown is counted in the report and the reading goes on, unlike
        // one that passes a byte limit.
        ++m_report.picturesSkipped;
        return;
    }
    RtfRun r;
    r.image = picture.image;
    r.width = picture.width;
    r.height = picture.height;
    // The picture takes the format of the text around it.
    const Group& parent = m_stack[std::max(0, int(m_stack.size()) - 2)];
    r.format = rtfCharFormat(parent.chr, m_header);
    // Waiting text goes in first, so that it stays ahead of the picture.
    flushText();
    takeAnchors(r.format);
    addRun(std::move(r));
    m_picture = RtfPicture();
}

void Reader::controlWord(const QByteArray& name, bool hasParam, int param)
{
    Group& g = top();
    const RtfWordInfo info = rtfControlWord(name);
    const bool starred = g.starred;
    // The star applies to the very next word only, so it is cleared even when that word is passed
    // over.
    g.starred = false;

    if (m_skipFallback > 0 && info.word != RtfWord::U) {
        --m_skipFallback;
        return;
    }
    if (starred && info.word != RtfWord::Ud && info.word != RtfWord::ShpPict &&
        info.word != RtfWord::Pict && info.word != RtfWord::BookmarkStart &&
        info.word != RtfWord::FontTable && info.word != RtfWord::ColorTable) {
        // An optional destination we do not know, or one we leave out.
        g.dest = Dest::Skip;
        return;
    }
    const int value = hasParam ? param : 0;
    const bool normal = g.dest == Dest::Normal;

    // Destinations, and words that count wherever they stand.
    switch (info.word) {
    case RtfWord::Unknown:
        return;
    case RtfWord::FontTable:
        g.dest = Dest::FontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        return;
    case RtfWord::ColorTable:
        g.dest = Dest::ColorTable;
        m_header.colors.clear();
        m_red = m_green = m_blue = -1;
        return;
    case RtfWord::SkipDest:
        g.dest = Dest::Skip;
        return;
    case RtfWord::Pict:
        // A picture is read only in visible body text and one at a time; in any other place its
        // group is skipped.
        if (normal && !g.chr.hidden && m_pictureDepth < 0) {
            flushText();
            g.dest = Dest::Picture;
            m_picture = RtfPicture();
            m_pictureDepth = int(m_stack.size());
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case RtfWord::BookmarkStart:
        if (normal && !g.chr.hidden) {
            // The named position belongs to what follows it.
            flushText();
            g.dest = Dest::Bookmark;
            m_bookmark.clear();
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case RtfWord::ShpPict:
        return; // its picture is read like any other
    case RtfWord::Upr:
        g.wantsUd = true;
        g.dest = Dest::Skip;
        return;
    case RtfWord::Ud:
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
    case RtfWord::DefaultFont:
        m_header.defaultFont = value;
        return;
    case RtfWord::AnsiCodePage:
        m_bytes = m_codePages.table(value);
        return;
    case RtfWord::Uc:
        g.uc = std::clamp(value, 0, 8);
        return;
    case RtfWord::U: {
        // The parameter is a signed 16-bit number, so codes above 32767 come as negatives: -3913
        // stands for 61623.
        int code = value < 0 ? value + 65536 : value;
        if (code >= 0 && code <= 0xFFFF)
            text(char16_t(code));
        m_skipFallback = g.uc;
        return;
    }
    case RtfWord::Font:
        // The same word begins an entry inside the font table and selects a font elsewhere. An
        // entry still open with a name is stored first.
        if (g.dest == Dest::FontTable) {
            if (m_fontNumber >= 0 && !m_fontName.isEmpty())
                commitFont();
            m_fontNumber = std::max(0, value);
            m_fontName.clear();
            m_fontCharset = 0;
        } else {
            g.chr.font = value;
        }
        return;
    case RtfWord::FontCharset:
        if (g.dest == Dest::FontTable)
            m_fontCharset = value;
        return;
    case RtfWord::Red:
        m_red = value;
        return;
    case RtfWord::Green:
        m_green = value;
        return;
    case RtfWord::Blue:
        m_blue = value;
        return;
    default:
        break;
    }

    if (g.dest == Dest::Picture) {
        applyPictureWord(m_picture, info.word, value);
        return;
    }
    // From here on words change body text, so those in skipped groups, tables of fonts or colours
    // and bookmark names have no effect.
    if (g.dest != Dest::Normal)
        return;

    // Character, paragraph and row state changes: text already gathered keeps its format.
    if (applyCharWord(g.chr, info.word, hasParam, param) ||
        applyParaWord(g.para, info.word, hasParam, param) || m_table.applyRowWord(info, value))
        return;

    // Breaks and special characters.
    switch (info.word) {
    case RtfWord::Par:
        endParagraph(false);
        return;
    case RtfWord::Line:
        text(0x2028);
        return;
    case RtfWord::Tab:
        text(u'\t');
        return;
    case RtfWord::Page:
        endParagraph(false);
        // Set after endParagraph(), which clears the flag, so that the paragraph after the break
        // gets it.
        top().para.pageBreakBefore = true;
        return;
    case RtfWord::Cell:
        endCell();
        return;
    case RtfWord::Row:
        endRow();
        return;
    case RtfWord::NestCell:
        // A nested table is flattened: each inner cell becomes a paragraph of the outer cell,
        // which stays open.
        endParagraph(true);
        return;
    case RtfWord::Char:
        text(info.ch);
        return;
    default:
        return;
    }
}

void Reader::controlSymbol(char c)
{
    Group& g = top();
    // Tested before the fallback count, so a star is not taken for a fallback character.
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
        // These three give a no-break space, a soft hyphen and a no-break hyphen.
        text(0x00A0);
        return;
    case '-':
        text(0x00AD);
        return;
    case '_':
        text(0x2011);
        return;
    // A backslash before a line end means the same as \par, but only in body text.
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

// Writes the limit with Brazilian digit grouping, so 1000000 reads 1.000.000.
RtfReadError rtfLimitError(qint64 limit, const QString& things)
{
    return RtfReadError(
        QStringLiteral("o documento passa do limite de %1 %2.")
            .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(limit), things));
}

// On an exception the document keeps what had been written up to then, so a caller passing its own
// has to expect partial content.
RtfReadReport readRtf(const QByteArray& rtf, QTextDocument& doc, const RtfReadLimits& limits)
{
    Reader reader(rtf, doc, limits);
    return reader.run();
}

std::unique_ptr<QTextDocument> readRtfFile(const QString& path, RtfReadReport* report,
                                           const RtfReadLimits& limits)
{
    const QString shown = QFileInfo(path).fileName();
    // Always throws, so the code after each use below runs only on success. The message shows the
    // bare file name, without its folders.
    auto failWith = [&](const QString& why) {
        throw RtfReadError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(shown, why));
    };
    QByteArray bytes;
    try {
        const std::string read = readRegularFile(QFile::encodeName(path).toStdString(),
                                                 std::size_t(limits.maxInputBytes));
        bytes = QByteArray(read.data(), qsizetype(read.size()));
    } catch (const RegularFileError& e) {
        failWith(QString::fromUtf8(e.what()) + QLatin1Char('.'));
    }
    auto doc = std::make_unique<QTextDocument>();
    try {
        RtfReadReport r = readRtf(bytes, *doc, limits);
        // Written only when the reading succeeds; on failure the caller's report stays as it was
        // and the half-built document is freed.
        if (report)
            *report = r;
    } catch (const RtfReadError& e) {
        failWith(e.message());
    }
    return doc;
}
