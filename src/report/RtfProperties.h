#pragma once

#include "report/RtfControlWords.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QVector>

// RTF measures in twips; the document in pixels at 96 dpi.
inline double rtfTwipsToPixels(int twips)
{
    return twips / 15.0;
}

struct RtfFont
{
    QString name;
    int codePage = 0; // 0: the document's
};

// What the file's header declares: its fonts and its colours.
struct RtfHeader
{
    QHash<int, RtfFont> fonts;
    int defaultFont = -1;
    QVector<QColor> colors;

    // Invalid for index 0 (automatic) and for indexes the table does not have.
    QColor color(int index) const;
    // The font a run names, or the default font when it names none or one the table does
    // not have (a font past the limit among them); null when neither is known.
    const RtfFont* font(int number) const;
};

// The character properties in force at a point of the file.
struct RtfCharState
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

    bool operator==(const RtfCharState& o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && strike == o.strike &&
               hidden == o.hidden && foreground == o.foreground && background == o.background &&
               vertical == o.vertical && style == o.style;
    }
    bool operator!=(const RtfCharState& o) const { return !(*this == o); }
};

// The paragraph properties in force at a point of the file.
struct RtfParaState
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
    bool keepWithNext = false;
    int style = -1; // \s number
};

// A character or paragraph word changes the state; false for any other word.
bool applyCharWord(RtfCharState& state, RtfWord word, bool hasParam, int param);
bool applyParaWord(RtfParaState& state, RtfWord word, bool hasParam, int param);

QTextCharFormat rtfCharFormat(const RtfCharState& state, const RtfHeader& header);
QTextBlockFormat rtfBlockFormat(const RtfParaState& state, const RtfHeader& header);
