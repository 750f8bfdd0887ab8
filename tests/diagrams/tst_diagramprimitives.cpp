/*
 * Draws with the shared diagram helpers into small in-memory images and checks the result pixel by
 * pixel. A drawing test makes an image, opens a QPainter on it, calls startDiagram before drawing,
 * ends the painter, and then examines the image through changedArea and isBlack. Expected
 * positions are worked out from integer pixel offsets or from the font's metrics. Slots ending in
 * _data supply the rows that the slot of the same name fetches. The last test draws nothing: it
 * checks coefficient texts while temporarily changing the program-wide decimal separator.
 */
#include "core/NumberFormat.h"
#include "diagrams/DiagramPrimitives.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

namespace {
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrey = qRgb(128, 128, 128);

// The smallest rectangle holding every pixel that differs from background (and from
// other, when given).
QRect changedArea(const QImage& image, QRgb background, QRgb other = 0)
{
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel. An image with
    // no differing pixel therefore returns a null rectangle, which the tests detect with isNull or
    // isValid.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // qRgb sets alpha to 255, so the default other of 0, whose alpha is 0, equals no
            // opaque pixel and excludes nothing.
            if (pixel != background && pixel != other)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// The match is exact, so a blended edge pixel counts as not black. The arrow and line checks
// therefore need drawing with hard edges.
bool isBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == kBlack;
}
} // namespace

// The three drawing primitives the coefficient diagrams and the report figures share.
// Text checks compare the cell with the font's own measures, so they hold for any font.
class TestDiagramPrimitives : public QObject
{
    Q_OBJECT

private slots:
    // With both ends equal there is no direction to lay a head along. The rows cover integral and
    // fractional coordinates and the image's corner.
    void arrowFromAPointToItselfDrawsNothing_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("whole pixel") << 20.0 << 20.0;
        QTest::newRow("half pixel") << 24.5 << 24.5;
        QTest::newRow("origin") << 0.0 << 0.0;
    }

    void arrowFromAPointToItselfDrawsNothing()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QImage image = emptyDiagram(50, 50);
        QPainter canvas(&image);
        startDiagram(canvas);
        drawArrow(canvas, x, y, x, y);
        canvas.end();
        QVERIFY2(changedArea(image, kWhite).isNull(), "a zero-length arrow left a mark");
    }

    // Head on the tip, base 7 pixels back and 2 pixels either side of the shaft; nothing
    // beyond the tip and no head at the start.
    void arrowHeadSitsOnTheTip_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("tip");
        QTest::newRow("rightwards") << QPoint(10, 30) << QPoint(50, 30);
        QTest::newRow("leftwards") << QPoint(50, 30) << QPoint(10, 30);
        QTest::newRow("downwards") << QPoint(30, 10) << QPoint(30, 50);
        QTest::newRow("upwards") << QPoint(30, 50) << QPoint(30, 10);
    }

    void arrowHeadSitsOnTheTip()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, tip);
        QImage image = emptyDiagram(60, 60);
        QPainter canvas(&image);
        startDiagram(canvas);
        drawArrow(canvas, start.x(), start.y(), tip.x(), tip.y());
        canvas.end();

        // Works only for arrows exactly 40 pixels long along one axis, as in the rows: the integer
        // division then gives a unit step. Rightwards gives dir (1, 0), side (0, 1) and base (43,
        // 30), so the corners tested are (43, 32) and (43, 28). A 39-pixel arrow would give dir
        // (0, 0).
        const QPoint dir((tip.x() - start.x()) / 40, (tip.y() - start.y()) / 40);
        const QPoint side(-dir.y(), dir.x());
        const QPoint base = tip - 7 * dir;
        QVERIFY(isBlack(image, tip.x(), tip.y()));
        QVERIFY2(isBlack(image, base.x() + 2 * side.x(), base.y() + 2 * side.y()),
                 "one corner of the head's base is missing");
        QVERIFY2(isBlack(image, base.x() - 2 * side.x(), base.y() - 2 * side.y()),
                 "the other corner of the head's base is missing");
        const QPoint beyond = tip + 2 * dir;
        QVERIFY2(!isBlack(image, beyond.x(), beyond.y()), "the arrow runs past its tip");
        // Two pixels along and two to the side, (12, 32) for the rightwards row, is clear of the
        // one-pixel shaft, so only a head at the start could blacken it.
        const QPoint nearStart = start + 2 * dir + 2 * side;
        QVERIFY2(!isBlack(image, nearStart.x(), nearStart.y()), "a head was drawn at the start");
        // Columns 10 to 50 inclusive are 41 pixels, the arrow's full length with its tip. The same
        // limit serves for both axes, so it holds for all four directions.
        QVERIFY2(changedArea(image, kWhite).width() <= 41 &&
                     changedArea(image, kWhite).height() <= 41,
                 "the arrow spills outside its line and head");
    }

    void headIsFilledInThePenColourAndTheBrushComesBack()
    {
        QImage image = emptyDiagram(60, 60);
        QPainter canvas(&image);
        startDiagram(canvas);
        canvas.setPen(QPen(Qt::red, 1));
        drawArrow(canvas, 10, 30, 50, 30);
        // Read before end(), because a painter that is no longer active has no brush of its own to
        // report. White is the brush in force before drawArrow filled the head in red.
        QCOMPARE(canvas.brush().color(), QColor(Qt::white));
        canvas.end();
        // Inside the head, one pixel behind the tip, off the shaft's own line.
        QCOMPARE(image.pixel(46, 29), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(46, 31), qRgb(255, 0, 0));
    }

    void shortArrowKeepsTheWholeHead()
    {
        QImage image = emptyDiagram(60, 60);
        QPainter canvas(&image);
        startDiagram(canvas);
        drawArrow(canvas, 30, 30, 33, 30);
        canvas.end();
        // The base lies 7 pixels before the tip, so 4 pixels behind the start.
        QVERIFY(isBlack(image, 26, 28));
        QVERIFY(isBlack(image, 26, 32));
        // The shaft from x 30 to 33 lies wholly within the head, so the head alone fixes the
        // bounds: x from 33 - 7 = 26 to 33, y from 30 - 2 = 28 to 30 + 2 = 32.
        QCOMPARE(changedArea(image, kWhite), QRect(QPoint(26, 28), QPoint(33, 32)));
    }

    void reversedArrowPutsTheHeadOnTheFirstPoint_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("as given") << false;
        QTest::newRow("reversed") << true;
    }

    void reversedArrowPutsTheHeadOnTheFirstPoint()
    {
        QFETCH(bool, reversed);
        QImage image = emptyDiagram(60, 60);
        QPainter canvas(&image);
        startDiagram(canvas);
        drawArrowReversible(canvas, 10, 30, 50, 30, reversed);
        canvas.end();
        // Head corners 7 pixels inside the end that carries the head.
        const bool headAtSecond = isBlack(image, 43, 28) && isBlack(image, 43, 32);
        const bool headAtFirst = isBlack(image, 17, 28) && isBlack(image, 17, 32);
        // Comparing both ends with the flag also catches an arrow with two heads or with none.
        QCOMPARE(headAtFirst, reversed);
        QCOMPARE(headAtSecond, !reversed);
    }

    void arrowWithRealCoordinatesIsTruncated()
    {
        QImage image = emptyDiagram(60, 60);
        QPainter canvas(&image);
        startDiagram(canvas);
        // Truncation gives (5, 24) to (35, 24). Rounding would give 6, 25 and 36 instead, which
        // the four pixels below tell apart.
        drawArrow(canvas, 5.9, 24.5, 35.9, 24.5);
        canvas.end();
        QVERIFY(isBlack(image, 5, 24));
        QVERIFY(isBlack(image, 35, 24));
        QVERIFY(!isBlack(image, 5, 25));
        QVERIFY(!isBlack(image, 36, 24));
    }

    // The text's cell: top-left at (x - w/2, y - h/2) with the halves truncated, w and h
    // the font's own measures of the text; the cell is opaque white.
    void centredTextCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one letter") << QStringLiteral("C");
        QTest::newRow("zone name") << QStringLiteral("A1");
        QTest::newRow("negative value") << QStringLiteral("-0,80");
        QTest::newRow("angle") << QStringLiteral("90°");
        QTest::newRow("wide") << QStringLiteral("WWWWWWW");
        QTest::newRow("narrow") << QStringLiteral("iiiii");
    }

    void centredTextCell()
    {
        QFETCH(QString, text);
        // A grey ground makes the white cell itself visible to changedArea; on a white image only
        // the ink would be found. Leaving out white as well later isolates the ink.
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(kGrey);
        QPainter canvas(&image);
        startDiagram(canvas);
        drawCentredText(canvas, 60, 30, text);
        // Takes the font while the painter is still active, so the measures belong to the font the
        // text was drawn in.
        const QFontMetrics metrics(canvas.font());
        canvas.end();
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        const QRect expected(60 - w / 2, 30 - h / 2, w, h);
        QCOMPARE(changedArea(image, kGrey), expected);
        // An odd width starts (w - 1) / 2 to the left of the point.
        if (w % 2 == 1)
            QCOMPARE(expected.left(), 60 - (w - 1) / 2);
        // The text itself is there, inside its cell.
        const QRect ink = changedArea(image, kGrey, kWhite);
        QVERIFY(ink.isValid());
        QVERIFY(expected.contains(ink));
    }

    void textBlanksWhatLiesUnderItsCell()
    {
        QImage image = emptyDiagram(120, 60);
        QPainter canvas(&image);
        startDiagram(canvas);
        drawLine(canvas, 0, 30, 119, 30);
        // Asked for before drawing, with the same painter and therefore the same font, so it
        // describes the cell that drawTextAt fills.
        const QRect cell = textCell(canvas, 40, 25, QStringLiteral("."));
        drawTextAt(canvas, 40, 25, QStringLiteral("."));
        canvas.end();
        // Makes sure the line at y 30 really crosses the cell; otherwise the next check would pass
        // without anything having been blanked.
        QVERIFY(cell.contains(41, 30));
        QVERIFY2(!isBlack(image, cell.left(), 30), "the line shows through the text's cell");
        // The line must survive right up to both sides, so the white fill is no wider than the
        // cell.
        QVERIFY(isBlack(image, cell.left() - 1, 30));
        QVERIFY(isBlack(image, cell.right() + 1, 30));
    }

    void coefficientsInTheUsersNotation_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma, suction") << ',' << -0.8 << QStringLiteral("-0,80");
        QTest::newRow("point, suction") << '.' << -0.8 << QStringLiteral("-0.80");
        QTest::newRow("comma, pressure") << ',' << 0.7 << QStringLiteral("0,70");
        QTest::newRow("comma, zero") << ',' << 0.0 << QStringLiteral("0,00");
        QTest::newRow("point, zero") << '.' << 0.0 << QStringLiteral("0.00");
        // Rounding to two decimals leaves nothing of this value, and the minus sign must go with
        // it. The next row asks the same of a true negative zero.
        QTest::newRow("tiny suction is zero") << ',' << -1e-12 << QStringLiteral("0,00");
        QTest::newRow("negative zero") << '.' << -0.0 << QStringLiteral("0.00");
        QTest::newRow("two decimals") << ',' << -0.2625 << QStringLiteral("-0,26");
        QTest::newRow("halfway interpolation") << '.' << -1.05 << QStringLiteral("-1.05");
        QTest::newRow("one") << ',' << -1.0 << QStringLiteral("-1,00");
    }

    void coefficientsInTheUsersNotation()
    {
        QFETCH(char, separator);
        QFETCH(double, value);
        QFETCH(QString, text);
        const char saved = displayDecimalSeparator();
        setDisplayDecimalSeparator(separator);
        const QString shown = formatCoefficient(value);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed separator in force for the following rows.
        setDisplayDecimalSeparator(saved);
        QCOMPARE(shown, text);
    }
};

// Supplies main() with the application object that fonts and text drawing need. The moc output is
// included after the class because it refers to the complete definition.
QTEST_MAIN(TestDiagramPrimitives)
#include "tst_diagramprimitives.moc"
