#pragma once

#include "report/StyleSet.h"

class QTextDocument;

// Numbered styles for a document that came from outside (an RTF file): every run and
// paragraph gets the number of a style of the set that looks the same, and a style is
// appended to the set where none does. Runs that name a style of the set (\cs, \s) keep
// it when they still look like it. Returns how many styles were appended. Part of reading
// a document: its undo history is cleared.
int adoptDocumentStyles(QTextDocument& document, StyleSet& styles);

// The look of a format as a style, with what the format does not say taken from `base`.
TextStyle textStyleFromFormat(const QTextCharFormat& format, const TextStyle& base);
ParaStyle paraStyleFromFormat(const QTextBlockFormat& format, const ParaStyle& base);

// Equal in everything but the name.
bool sameLook(const TextStyle& a, const TextStyle& b);
bool sameLook(const ParaStyle& a, const ParaStyle& b);

// The number of a style equal to `style` in every property, appended when there is none.
int findOrAppendTextStyle(StyleSet& styles, const TextStyle& style);
int findOrAppendParaStyle(StyleSet& styles, const ParaStyle& style);

// The number of a style that looks like the format: the one it names if it still looks
// like it, else the first that does, else a style appended to the set.
int adoptTextStyle(StyleSet& styles, const QTextCharFormat& format);
int adoptParaStyle(StyleSet& styles, const QTextBlockFormat& format);

// Names the positions a format marks. One name is kept as a string, not a list: Qt tells
// formats apart by a hash that is the same for every list, so thousands of named positions
// would make each new format a search through all the others.
void setAnchorNames(QTextCharFormat& format, const QStringList& names);

// The format of a style with what a run carries besides its look (anchors, links).
QTextCharFormat styledCharFormat(const StyleSet& styles, int number, const QTextCharFormat& run);
