#pragma once

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <vector>

class QTextFormat;

// The colour of the report's table frames and chapter boxes.
inline const QColor kReportBlue(46, 48, 146);

// A text style of the set: font information, referred to by its number.
struct TextStyle
{
    QString name;
    QString fontName = QStringLiteral("Arial");
    double sizePt = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
    QColor backColor; // invalid: no background

    bool operator==(const TextStyle& o) const;
};

enum class ParaAlignment
{
    Left,
    Center,
    Right,
    Justify,
};

// A paragraph style of the set, referred to by its number. Distances in pixels.
struct ParaStyle
{
    QString name;
    ParaAlignment alignment = ParaAlignment::Left;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    QColor background; // invalid: none

    bool operator==(const ParaStyle& o) const;
};

// The numbered style set of a rich-text document: text styles and paragraph styles, each
// addressed by its index. Formats made from a style carry its number (see textStyleOf and
// paraStyleOf), so writers and editors can tell which style a run or a paragraph uses.
class StyleSet
{
public:
    // The numbers every report needs: text styles 0..17 and paragraph styles 0..6.
    static constexpr int kTextStyleCount = 18;
    static constexpr int kParaStyleCount = 7;
    static constexpr const char* kFileName = "qzb_styles.ini";
    static constexpr const char* kSection = "StyleAzul";

    // The built-in set, identical in numbers and looks to the styles file we ship.
    static StyleSet builtIn();

    std::vector<TextStyle> textStyles;
    std::vector<ParaStyle> paraStyles;
    QColor documentColor = Qt::white;

    // The style of that number; the nearest defined one (0) when the number is out of range.
    const TextStyle& textStyle(int number) const;
    const ParaStyle& paraStyle(int number) const;

    // Formats of a style, marked with its number.
    QTextCharFormat charFormat(int textStyle) const;
    QTextBlockFormat blockFormat(int paraStyle) const;

    bool operator==(const StyleSet& o) const;
};

// The style numbers a format carries; -1 when it was not made from the set.
int textStyleOf(const QTextFormat& format);
int paraStyleOf(const QTextFormat& format);

// The property ids under which the numbers are kept in the formats.
constexpr int kTextStyleProperty = 0x100000 + 1401; // QTextFormat::UserProperty + n
constexpr int kParaStyleProperty = 0x100000 + 1402;

// What loading the styles file gave: the set, and a notice in Portuguese when the file,
// its section or some of its styles were missing and built-in styles took their place.
struct StyleSetLoad
{
    StyleSet styles;
    QString notice; // empty when the file gave every style
};

// Reads the section of an INI styles file (Windows-1252). Styles the file lacks, or
// values it spells wrongly, come from the built-in set with the same numbers.
StyleSetLoad loadStyleSet(const QString& path, const QString& section = StyleSet::kSection);

// The section text of a styles file holding the set (what loadStyleSet reads back).
QString styleSetIniText(const StyleSet& styles, const QString& section = StyleSet::kSection);
