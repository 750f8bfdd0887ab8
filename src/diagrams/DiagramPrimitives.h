#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

// Shared conventions of the coefficient drawings and the report's figures: whole-pixel
// coordinates, origin top-left, Y downwards; real coordinates truncated toward zero; texts
// on an opaque white cell; numbers with two decimals in the user's decimal notation.

// A fresh white picture of the given size, as a drawing starts from, at this thread's
// diagramScale() (its device-independent size is the size given).
QImage emptyDiagram(int width, int height);

// The font of the drawings' texts and numbers.
QFont diagramFont();

// Sets the canvas state a drawing starts from: black solid pen of width 1, white solid
// brush, the drawings' font, no antialiasing of lines.
void startDiagram(QPainter& canvas);

// Pen width and style, keeping the pen's colour.
void setPen(QPainter& canvas, int width, Qt::PenStyle style = Qt::SolidLine);

// A line from (x1, y1) to (x2, y2), both ends included.
void drawLine(QPainter& canvas, int x1, int y1, int x2, int y2);

// A rectangle given by two opposite corners (in any order): outline in the pen, inside in
// the brush. It covers the pixels from the smaller corner up to, not including, the larger.
void drawRectangle(QPainter& canvas, int x1, int y1, int x2, int y2);

// An arrow from (x1, y1) with its tip on (x2, y2): the line, then a filled head 7 pixels
// long and 4 wide at its base, in the pen's colour. An arrow from a point to itself draws
// nothing; a shorter one still gets the whole head, which then starts behind its start.
void drawArrow(QPainter& canvas, double x1, double y1, double x2, double y2);

// drawArrow from (x1, y1) to (x2, y2), or from (x2, y2) to (x1, y1) when reversed.
void drawArrowReversible(QPainter& canvas, double x1, double y1, double x2, double y2,
                         bool reversed);

// The rectangle a text occupies when drawn with its top-left corner on (x, y).
QRect textCell(const QPainter& canvas, int x, int y, const QString& text);

// The rectangle a text occupies when centred on (x, y): its top-left corner at
// (x - w/2, y - h/2), the halves truncated toward zero.
QRect centredTextCell(const QPainter& canvas, int x, int y, const QString& text);

// A text with its top-left corner on (x, y), on an opaque cell of the brush's colour.
void drawTextAt(QPainter& canvas, int x, int y, const QString& text);

// A text centred on (x, y), on an opaque cell of the brush's colour.
void drawCentredText(QPainter& canvas, int x, int y, const QString& text);

// A coefficient as the drawings print it: "0.00" with the user's decimal separator and a
// leading minus for negative values; a value that rounds to zero prints as "0.00".
QString formatCoefficient(double value);
