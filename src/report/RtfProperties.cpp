/*
 * Turns RTF formatting words into state, and that state into Qt text formats. applyCharWord() and
 * applyParaWord() change the state as words arrive and return false for a word that is not theirs,
 * so a caller can offer the word to one after the other. When text or a paragraph is finished,
 * rtfCharFormat() and rtfBlockFormat() build its format, looking up font and colour numbers in the
 * header. The numbers are resolved only at that point, so the tables must have been read by then.
 */
#include "report/RtfProperties.h"

#include "report/PageLayout.h"
#include "report/RtfReader.h"

#include <algorithm>

QColor RtfHeader::color(int index) const
{
    if (index <= 0 || index >= colors.size())
        return QColor();
    return colors[index];
}

// A run's font of -1 is not a key the reader stores, so it falls through to defaultFont. The
// pointer leads into the hash and is good only until fonts changes.
const RtfFont* RtfHeader::font(int number) const
{
    auto it = fonts.constFind(number);
    if (it == fonts.constEnd())
        it = fonts.constFind(defaultFont);
    return it == fonts.constEnd() ? nullptr : &it.value();
}

bool applyCharWord(RtfCharState& ch, RtfWord word, bool hasParam, int param)
{
    // A switch word without a number turns the property on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || param != 0;
    const int value = hasParam ? param : 0;
    switch (word) {
    case RtfWord::Plain:
        // Resets the font, size, colours, hidden flag and style number too, not just the switches.
        ch = RtfCharState();
        return true;
    case RtfWord::Bold:
        ch.bold = on;
        return true;
    case RtfWord::Italic:
        ch.italic = on;
        return true;
    case RtfWord::Underline:
        ch.underline = on;
        return true;
    case RtfWord::UnderlineNone:
        ch.underline = false;
        return true;
    case RtfWord::Strike:
        ch.strike = on;
        return true;
    case RtfWord::Hidden:
        ch.hidden = on;
        return true;
    case RtfWord::FontSize:
        // Half points: 2 to 3276 is 1 to 1638 pt, and a missing number means 24, which is 12 pt.
        // The lower bound keeps the point size above zero.
        ch.halfPoints = hasParam ? std::clamp(value, 2, 3276) : 24;
        return true;
    case RtfWord::Foreground:
        ch.foreground = value;
        return true;
    case RtfWord::Background:
        ch.background = value;
        return true;
    case RtfWord::Super:
        ch.vertical = 1;
        return true;
    case RtfWord::Sub:
        ch.vertical = 2;
        return true;
    case RtfWord::NoSuperSub:
        ch.vertical = 0;
        return true;
    case RtfWord::CharStyle:
        // Negative numbers become 0, because -1 is kept to mean that no style was named.
        ch.style = std::max(0, value);
        return true;
    default:
        return false;
    }
}

bool applyParaWord(RtfParaState& pa, RtfWord word, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    const int value = hasParam ? param : 0;
    switch (word) {
    case RtfWord::ParaStyleNumber:
        pa.style = std::max(0, value);
        return true;
    case RtfWord::Pard:
        // Also clears inTable and a waiting page break, so a paragraph in a table has to be marked
        // as such again after this word.
        pa = RtfParaState();
        return true;
    case RtfWord::AlignLeft:
        pa.alignment = Qt::AlignLeft;
        return true;
    case RtfWord::AlignRight:
        pa.alignment = Qt::AlignRight;
        return true;
    case RtfWord::AlignCenter:
        pa.alignment = Qt::AlignHCenter;
        return true;
    case RtfWord::AlignJustify:
        pa.alignment = Qt::AlignJustify;
        return true;
    case RtfWord::LeftIndent:
        // 31680 twips are 22 inches, or 2112 px. Indents may be negative; the spacing above and
        // below a paragraph may not.
        pa.leftIndent = std::clamp(value, -31680, 31680);
        return true;
    case RtfWord::RightIndent:
        pa.rightIndent = std::clamp(value, -31680, 31680);
        return true;
    case RtfWord::FirstIndent:
        pa.firstIndent = std::clamp(value, -31680, 31680);
        return true;
    case RtfWord::SpaceBefore:
        pa.spaceBefore = std::clamp(value, 0, 31680);
        return true;
    case RtfWord::SpaceAfter:
        pa.spaceAfter = std::clamp(value, 0, 31680);
        return true;
    case RtfWord::ParaShading:
        pa.shading = value;
        return true;
    case RtfWord::InTable:
        pa.inTable = on;
        return true;
    case RtfWord::PageBreakBefore:
        pa.pageBreakBefore = on;
        return true;
    case RtfWord::KeepWithNext:
        pa.keepWithNext = on;
        return true;
    default:
        return false;
    }
}

// Sets only what differs from plain text, leaving the rest to the document's defaults. The hidden
// flag has no counterpart here: the reader drops hidden text before it gets a format.
QTextCharFormat rtfCharFormat(const RtfCharState& s, const RtfHeader& header)
{
    QTextCharFormat f;
    if (const RtfFont* font = header.font(s.font))
        f.setFontFamilies(QStringList{font->name});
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
    QColor fg = header.color(s.foreground);
    if (fg.isValid())
        f.setForeground(fg);
    QColor bg = header.color(s.background);
    if (bg.isValid())
        f.setBackground(bg);
    if (s.style >= 0)
        f.setProperty(kRtfCharStyleProperty, s.style);
    return f;
}

// Margins of 0 are left unset; 720 twips become 48 px. inTable is not carried over, since it
// decides where the reader sends the paragraph and not how it looks.
QTextBlockFormat rtfBlockFormat(const RtfParaState& p, const RtfHeader& header)
{
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    if (p.leftIndent != 0)
        f.setLeftMargin(rtfTwipsToPixels(p.leftIndent));
    if (p.rightIndent != 0)
        f.setRightMargin(rtfTwipsToPixels(p.rightIndent));
    if (p.firstIndent != 0)
        f.setTextIndent(rtfTwipsToPixels(p.firstIndent));
    if (p.spaceBefore != 0)
        f.setTopMargin(rtfTwipsToPixels(p.spaceBefore));
    if (p.spaceAfter != 0)
        f.setBottomMargin(rtfTwipsToPixels(p.spaceAfter));
    QColor bg = header.color(p.shading);
    if (bg.isValid())
        f.setBackground(bg);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.keepWithNext)
        f.setProperty(kKeepWithNextProperty, true);
    if (p.style >= 0)
        f.setProperty(kRtfParaStyleProperty, p.style);
    return f;
}
