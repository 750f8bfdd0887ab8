#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// The fill colours of the two markers of the drag charts.
inline const QColor kCaMarker0Colour(166, 202, 240);  // wind at 0°: sky blue
inline const QColor kCaMarker90Colour(192, 220, 192); // wind at 90°: money green

// A callout pointing at (x, y) of a drag chart: a box 40 pixels wide from y − 25 to y − 7,
// filled with the given colour and outlined in black (2 pixels), whose pointer ends at the
// point, with the label centred in the box on the fill colour. A label wider than the
// box overflows it on both sides; near the picture's edges the callout is clipped, never
// moved. Does nothing without a picture.
void drawCaMarker(QImage* bitmap, int x, int y, const QColor& fill, const QString& label);

// The font of the labels.
QFont caMarkerFont();
