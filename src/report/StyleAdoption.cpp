/*
 * Turns the formats found in a text document into numbers of a StyleSet, appending a style where
 * none has the same look. A format is read into a TextStyle or ParaStyle, matched against the set
 * without regard to the name, and replaced by the format StyleSet builds for the number found.
 * adoptDocumentStyles does this for a whole document with a keyed index, while adoptTextStyle and
 * adoptParaStyle search the set for a single format. Numbers are positions in the set's vectors,
 * so new styles go at the end and existing ones stay where they are.
 */
#include "report/StyleAdoption.h"

#include "report/PageLayout.h"
#include "report/RtfReader.h"
#include "report/RtfWriter.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Rounds to the nearest whole pixel, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int pixels(double v)
{
    return int(std::lround(v));
}

// A style of the set that looks like `look`: the one the run names if it still does, else
// the first that does, else a new one.
template <class Style> int adopt(std::vector<Style>& set, const Style& look, int named)
{
    if (named >= 0 && named < int(set.size()) && sameLook(set[std::size_t(named)], look))
        return named;
    for (std::size_t i = 0; i < set.size(); ++i)
        if (sameLook(set[i], look))
            return int(i);
    set.push_back(look);
    return int(set.size()) - 1;
}

QString colorKey(const QColor& c)
{
    // rgb() leaves the alpha out, as the comparison behind operator== does, and "-" cannot be
    // mistaken for a hexadecimal number, so no colour stays distinct from black.
    return c.isValid() ? QString::number(c.rgb(), 16) : QStringLiteral("-");
}

// Everything sameLook compares, as one text.
QString lookKey(const TextStyle& s)
{
    // Has to list the properties operator== compares apart from the name; one left out would merge
    // styles that differ in it. Seventeen digits keep different sizes apart, and the flags share
    // one number: bold and underline give 1 + 4 = 5. The separator stops neighbouring fields from
    // running together.
    return QStringList{s.fontName, QString::number(s.sizePt, 'g', 17),
                       QString::number(int(s.bold) | int(s.italic) << 1 | int(s.underline) << 2 |
                                       int(s.strikeOut) << 3),
                       colorKey(s.color), colorKey(s.backColor)}
        .join(QChar(0x1F));
}

QString lookKey(const ParaStyle& s)
{
    return QStringList{QString::number(int(s.alignment)),
                       QString::number(s.spaceBefore),
                       QString::number(s.spaceAfter),
                       QString::number(s.leftIndent),
                       QString::number(s.rightIndent),
                       QString::number(s.firstIndent),
                       colorKey(s.background)}
        .join(QChar(0x1F));
}

// adopt() for a whole document: the first style of each look is found by its key, so
// the time per run does not grow with the styles a document adds.
template <class Style> class LookIndex
{
public:
    explicit LookIndex(std::vector<Style>& set) : m_set(set)
    {
        // From the last, so the first style of each look is the one kept.
        for (std::size_t i = set.size(); i-- > 0;)
            m_first.insert(lookKey(set[i]), int(i));
    }

    // The named style is tried before the index, so a number survives even when an earlier style
    // looks the same: among the built-in paragraph styles, a look named 6 stays 6, while without a
    // number it becomes 0.
    int adopt(const Style& look, int named)
    {
        if (named >= 0 && named < int(m_set.size()) && sameLook(m_set[std::size_t(named)], look))
            return named;
        const QString key = lookKey(look);
        const auto it = m_first.constFind(key);
        if (it != m_first.constEnd())
            return it.value();
        m_set.push_back(look);
        m_first.insert(key, int(m_set.size()) - 1);
        return int(m_set.size()) - 1;
    }

private:
    // Refers to the caller's vector, which must outlive the index. Styles added or changed there
    // by other code would leave m_first out of step.
    std::vector<Style>& m_set;
    QHash<QString, int> m_first;
};

} // namespace

bool sameLook(const TextStyle& a, const TextStyle& b)
{
    TextStyle named = b;
    named.name = a.name;
    return a == named;
}

bool sameLook(const ParaStyle& a, const ParaStyle& b)
{
    ParaStyle named = b;
    named.name = a.name;
    return a == named;
}

TextStyle textStyleFromFormat(const QTextCharFormat& f, const TextStyle& base)
{
    // What the format does not set stays as in `base`, the name included, so a style appended from
    // this look bears the name of its base.
    TextStyle s = base;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        s.fontName = families.first();
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        s.sizePt = f.fontPointSize();
    if (f.hasProperty(QTextFormat::FontWeight))
        s.bold = f.fontWeight() >= QFont::DemiBold;
    if (f.hasProperty(QTextFormat::FontItalic))
        s.italic = f.fontItalic();
    if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
        s.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::FontStrikeOut))
        s.strikeOut = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s.color = f.foreground().color();
    // The background is not inherited: a format without one means none, even if `base` has one.
    // StyleSet::charFormat leaves the property out in that case, so its result reads back with the
    // same look.
    s.backColor =
        f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush
            ? f.background().color()
            : QColor();
    return s;
}

ParaStyle paraStyleFromFormat(const QTextBlockFormat& f, const ParaStyle& base)
{
    // The look is overwritten from the format below, margins it does not set included, so of the
    // properties operator== compares, the name alone comes from `base`.
    ParaStyle s = base;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    s.alignment = (a & Qt::AlignHCenter)   ? ParaAlignment::Center
                  : (a & Qt::AlignRight)   ? ParaAlignment::Right
                  : (a & Qt::AlignJustify) ? ParaAlignment::Justify
                                           : ParaAlignment::Left;
    s.spaceBefore = pixels(f.topMargin());
    s.spaceAfter = pixels(f.bottomMargin());
    s.leftIndent = pixels(f.leftMargin());
    s.rightIndent = pixels(f.rightMargin());
    s.firstIndent = pixels(f.textIndent());
    s.background =
        f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush
            ? f.background().color()
            : QColor();
    return s;
}

int findOrAppendTextStyle(StyleSet& styles, const TextStyle& style)
{
    // The name counts here, unlike in adopt: the same look under another name is no match, and the
    // style is appended.
    for (std::size_t i = 0; i < styles.textStyles.size(); ++i)
        if (styles.textStyles[i] == style)
            return int(i);
    styles.textStyles.push_back(style);
    return int(styles.textStyles.size()) - 1;
}

int findOrAppendParaStyle(StyleSet& styles, const ParaStyle& style)
{
    for (std::size_t i = 0; i < styles.paraStyles.size(); ++i)
        if (styles.paraStyles[i] == style)
            return int(i);
    styles.paraStyles.push_back(style);
    return int(styles.paraStyles.size()) - 1;
}

int adoptTextStyle(StyleSet& styles, const QTextCharFormat& format)
{
    if (styles.textStyles.empty())
        styles.textStyles.push_back(TextStyle());
    const int named = textStyleOf(format);
    // The named style is the base, so a format that carries its number and adds italic keeps that
    // style's font and size. Without a number, style 0 is the base, which is why the set may not
    // be empty.
    const TextStyle base = styles.textStyle(named >= 0 ? named : 0);
    return adopt(styles.textStyles, textStyleFromFormat(format, base), named);
}

int adoptParaStyle(StyleSet& styles, const QTextBlockFormat& format)
{
    if (styles.paraStyles.empty())
        styles.paraStyles.push_back(ParaStyle());
    const int named = paraStyleOf(format);
    const ParaStyle base = styles.paraStyle(named >= 0 ? named : 0);
    return adopt(styles.paraStyles, paraStyleFromFormat(format, base), named);
}

void setAnchorNames(QTextCharFormat& format, const QStringList& names)
{
    format.setAnchor(true);
    if (names.size() == 1)
        format.setProperty(QTextFormat::AnchorName, names.front());
    else
        format.setAnchorNames(names);
}

QTextCharFormat styledCharFormat(const StyleSet& styles, int number, const QTextCharFormat& run)
{
    // Starting from the style's format drops whatever else the run carried. Anchors, links and a
    // vertical alignment such as superscript are copied over because a TextStyle does not record
    // them.
    QTextCharFormat f = styles.charFormat(number);
    if (run.isAnchor()) {
        setAnchorNames(f, run.anchorNames());
        f.setAnchorHref(run.anchorHref());
    }
    if (run.verticalAlignment() != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(run.verticalAlignment());
    return f;
}

int adoptDocumentStyles(QTextDocument& document, StyleSet& styles)
{
    // Taken before the defaults are added, so a default style put into an empty set is part of the
    // returned count.
    const std::size_t textBefore = styles.textStyles.size();
    const std::size_t paraBefore = styles.paraStyles.size();
    if (styles.textStyles.empty())
        styles.textStyles.push_back(TextStyle());
    if (styles.paraStyles.empty())
        styles.paraStyles.push_back(ParaStyle());

    struct Span
    {
        int start;
        int length;
        QTextCharFormat format;
    };
    // Runs are collected during the walk and formatted after it, because setting a format can
    // split or join the fragments being iterated. The positions stay right, since formatting does
    // not change the length of the text.
    std::vector<Span> spans;
    LookIndex<TextStyle> textLooks(styles.textStyles);
    LookIndex<ParaStyle> paraLooks(styles.paraStyles);
    // Adopting is part of reading the document, not a step to undo.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    auto textStyleNumber = [&](const QTextCharFormat& cf) {
        // The number kept from the RTF goes before the document's own property. A stored 112 means
        // style 112 - 100 = 12; one below 100 comes out negative and the style is found by its
        // look alone.
        const int named = cf.hasProperty(kRtfCharStyleProperty)
                              ? cf.intProperty(kRtfCharStyleProperty) - kRtfTextStyleBase
                              : textStyleOf(cf);
        // The base is style 0, not the named style, so the named one is kept if the format itself,
        // completed from style 0, still looks like it.
        return textLooks.adopt(textStyleFromFormat(cf, styles.textStyle(0)), named);
    };
    // Thousands of paragraphs and runs share a few formats: each one the document holds
    // (by its index in the document's format collection) is adopted once.
    std::unordered_map<int, QTextBlockFormat> blockFormats;
    std::unordered_map<int, QTextCharFormat> markFormats;
    std::unordered_map<int, std::optional<QTextCharFormat>> runFormats; // none: a picture
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        auto nf = blockFormats.find(block.blockFormatIndex());
        if (nf == blockFormats.end()) {
            const QTextBlockFormat bf = block.blockFormat();
            const int namedPara = bf.hasProperty(kRtfParaStyleProperty)
                                      ? bf.intProperty(kRtfParaStyleProperty)
                                      : paraStyleOf(bf);
            const int para =
                paraLooks.adopt(paraStyleFromFormat(bf, styles.paraStyle(0)), namedPara);
            // The style's format replaces the paragraph's own, so the page break policy and the
            // keep-with-next mark, which a ParaStyle does not hold, are carried over separately.
            QTextBlockFormat adopted = styles.blockFormat(para);
            adopted.setPageBreakPolicy(bf.pageBreakPolicy());
            if (bf.hasProperty(kKeepWithNextProperty))
                adopted.setProperty(kKeepWithNextProperty, true);
            nf = blockFormats.emplace(block.blockFormatIndex(), adopted).first;
        }
        // The paragraph mark: merged, since the first block of a table cell holds the
        // cell's own format there.
        auto mark = markFormats.find(block.charFormatIndex());
        if (mark == markFormats.end())
            mark = markFormats
                       .emplace(block.charFormatIndex(),
                                styles.charFormat(textStyleNumber(block.charFormat())))
                       .first;
        cursor.setPosition(block.position());
        cursor.setBlockFormat(nf->second);
        cursor.mergeBlockCharFormat(mark->second);

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            auto run = runFormats.find(frag.charFormatIndex());
            if (run == runFormats.end()) {
                const QTextCharFormat cf = frag.charFormat();
                run = runFormats
                          .emplace(frag.charFormatIndex(),
                                   cf.isImageFormat()
                                       ? std::nullopt
                                       : std::optional<QTextCharFormat>(
                                             styledCharFormat(styles, textStyleNumber(cf), cf)))
                          .first;
            }
            // Pictures keep their own format.
            if (run->second)
                spans.push_back({frag.position(), frag.length(), *run->second});
        }
    }
    for (const Span& s : spans) {
        cursor.setPosition(s.start);
        cursor.setPosition(s.start + s.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(s.format);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    // Both sets can only grow here, so the unsigned sum is right: 18 to 20 text styles and 7 to 8
    // paragraph styles return 3.
    return int(styles.textStyles.size() - textBefore + styles.paraStyles.size() - paraBefore);
}
