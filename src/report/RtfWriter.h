#pragma once

#include "report/StyleSet.h"

#include <QByteArray>

class QTextDocument;

// RTF of a document written with the numbered style set: the style sheet holds paragraph
// style n as \s n and text style n as the character style \cs(kRtfTextStyleBase + n), and
// runs and paragraphs refer to them besides carrying their own formatting. Text is
// Windows-1252 (\'hh) with \u escapes for characters beyond it; tables keep their borders,
// backgrounds, padding, spacing and widths; pictures are embedded as PNG; named anchors
// become bookmarks. The page is A4 with 20 mm margins.
QByteArray writeRtf(const QTextDocument& document, const StyleSet& styles);

constexpr int kRtfTextStyleBase = 100;

// Twips per pixel of the document (96 pixels to the inch).
constexpr int kTwipsPerPixel = 15;
