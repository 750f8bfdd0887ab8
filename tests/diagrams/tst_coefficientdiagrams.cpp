/*
 * Tests the coefficient drawings by comparing rendered pictures with each other and by probing
 * single pixels, with no stored reference images. A Layout joins a drawing function to one that
 * computes where its numbers may appear, and layouts() hands the same set to three data-driven
 * tests. Two of these draw a layout twice, take the differing pixels and subtract the permitted
 * cells, so whatever is left over is a failure. The remaining tests look at unused values, wind
 * arrows, reuse of an image, and the drawings built from a whole analysis. The decimal separator
 * is shared state that init() and cleanup() set and restore around each run.
 */
#include "core/NumberFormat.h"
#include "core/WindAnalysis.h"
#include "diagrams/CoefficientDrawings.h"
#include "diagrams/DiagramPrimitives.h"
#include "diagrams/RoofDiagrams.h"
#include "diagrams/WallDiagrams.h"

#include <QPainter>
#include <QRegion>
#include <QTest>

#include <array>
#include <functional>

// Lets the enum travel through QVariant, which the addColumn and QFETCH calls with this type rely
// on. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(BuildingKind)

namespace {
using Values = std::array<double, 6>;
using Draw = std::function<QImage(const Values&)>;

// Cells of texts centred on points, measured with the drawings' own font.
QRegion centredCells(const std::vector<std::pair<QPoint, QString>>& texts)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    // Declared after the image it paints on, so it is destroyed first; a paint device must outlive
    // its active painter. The picture can be a single pixel because the painter serves only to
    // measure text.
    QPainter canvas(&scratch);
    startDiagram(canvas);
    QRegion region;
    for (const auto& [point, text] : texts)
        region += centredTextCell(canvas, point.x(), point.y(), text);
    return region;
}

// Same measurement as centredCells, but through textCell, whose point is not the centre of the
// text. The 0° wall layout uses both kinds of placement, so wall0Places adds the two regions
// together.
QRegion cellsAt(const std::vector<std::pair<QPoint, QString>>& texts)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter canvas(&scratch);
    startDiagram(canvas);
    QRegion region;
    for (const auto& [point, text] : texts)
        region += textCell(canvas, point.x(), point.y(), text);
    return region;
}

// Every pixel where the two pictures differ.
QRegion differences(const QImage& a, const QImage& b)
{
    // The loops take their bounds from a alone, so both pictures must have the same size. The
    // result is exact to the pixel, which lets the callers subtract the permitted cells and test
    // for emptiness.
    QRegion region;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                region += QRect(x, y, 1, 1);
        }
    }
    return region;
}

// Exact match: a grey pixel from a smoothed edge does not count as black.
bool isBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// The expected cells are measured on text from this formatter, so it must give the same text as
// the drawings print; a longer or shorter text would move the edges of the cells.
QString n(double v)
{
    return formatCoefficient(v);
}

// Starts from a null image, so the drawing function has to create the picture itself. All six
// values are passed on even for layouts that print only four.
QImage roof(BuildingKind kind, int mode, const Values& v)
{
    QImage image;
    drawRoofDiagram(image, kind, mode, v[0], v[1], v[2], v[3], v[4], v[5]);
    return image;
}

// Uses the first five values; the sixth is ignored, so tests may put anything there.
QImage wall0(const Values& v)
{
    QImage image;
    drawWallDiagram0(image, v[0], v[1], v[2], v[3], v[4]);
    return image;
}

// Uses the first four values only.
QImage wall90(const Values& v)
{
    QImage image;
    drawWallDiagram90(image, v[0], v[1], v[2], v[3]);
    return image;
}

// The places where a layout prints its values, for values v.
using Places = std::function<QRegion(const Values&)>;

// The first three values are printed twice, once on each side, and the last two once each on the
// line x = 136. Both copies must be listed, or a correct change on one side would count as a stray
// pixel.
QRegion wall0Places(const Values& v)
{
    return cellsAt({{{26, 110}, n(v[0])},
                    {{216, 110}, n(v[0])},
                    {{36, 145}, n(v[1])},
                    {{206, 145}, n(v[1])},
                    {{46, 200}, n(v[2])},
                    {{196, 200}, n(v[2])}}) +
           centredCells({{{136, 60}, n(v[3])}, {{136, 265}, n(v[4])}});
}

// Symmetric about y = 144: the third value sits at 29 and 259, the fourth at 44 and 244, and both
// pairs add up to 288. The first two values lie on the axis itself and are printed once.
QRegion wall90Places(const Values& v)
{
    return centredCells({{{126, 29}, n(v[2])},
                         {{126, 259}, n(v[2])},
                         {{166, 44}, n(v[3])},
                         {{166, 244}, n(v[3])},
                         {{56, 144}, n(v[0])},
                         {{221, 144}, n(v[1])}});
}

// Two columns, x 77 and 122, filled row by row from the top, so the first and second values share
// the top row. Three roof layouts use these places.
QRegion sixZonePlaces(const Values& v)
{
    return centredCells({{{77, 70}, n(v[0])},
                         {{122, 70}, n(v[1])},
                         {{77, 114}, n(v[2])},
                         {{122, 114}, n(v[3])},
                         {{77, 168}, n(v[4])},
                         {{122, 168}, n(v[5])}});
}

// The same two columns as the six-zone plan but only two rows; the fifth and sixth values have no
// cell here, as unusedValuesLeaveNoTrace checks.
QRegion monoAcrossPlaces(const Values& v)
{
    return centredCells(
        {{{77, 87}, n(v[0])}, {{122, 87}, n(v[1])}, {{77, 168}, n(v[2])}, {{122, 168}, n(v[3])}});
}

// Three values run down the column at x = 122 and the fourth stands alone below them; the fifth
// and sixth are not printed.
QRegion archAlongPlaces(const Values& v)
{
    return centredCells(
        {{{122, 62}, n(v[0])}, {{122, 91}, n(v[1])}, {{122, 119}, n(v[2])}, {{100, 168}, n(v[3])}});
}

// The values go up the left side and down the right: the first three at y 189, 169 and 149, the
// last three at 149, 169 and 189. The third and fourth therefore share the top row, an order
// archStripsInTableOrder depends on.
QRegion archAcrossPlaces(const Values& v)
{
    return centredCells({{{17, 189}, n(v[0])},
                         {{184, 189}, n(v[5])},
                         {{17, 169}, n(v[1])},
                         {{184, 169}, n(v[4])},
                         {{17, 149}, n(v[2])},
                         {{184, 149}, n(v[3])}});
}

// One row of the shared test data. draw and places must be given the same values, since the width
// of a cell follows the text printed in it.
struct Layout
{
    Draw draw;
    Places places;
    QSize size;
};
} // namespace

// Needed for the Layout column. The type must be complete here, and the macro must come after the
// anonymous namespace is closed.
Q_DECLARE_METATYPE(Layout)

// The wall and roof drawings are fixed templates: only the printed numbers change, at the
// places the template gives them; arrows and zone limits stay put whatever the values.
// Nothing here depends on the pixels of a particular font.
class TestCoefficientDiagrams : public QObject
{
    Q_OBJECT

private:
    // Holds the separator found by init() until cleanup() puts it back.
    char m_savedSeparator = '.';

    // Shared by the _data functions of three tests, so a layout added here is covered by all of
    // them. Its places function must list every cell the drawing prints, or the tests that
    // subtract cells will fail.
    static void layouts()
    {
        QTest::addColumn<Layout>("layout");
        const QSize wall(kWallDiagramWidth, kWallDiagramHeight);
        const QSize roofSize(kRoofDiagramWidth, kRoofDiagramHeight);
        QTest::newRow("walls 0°") << Layout{wall0, wall0Places, wall};
        QTest::newRow("walls 90°") << Layout{wall90, wall90Places, wall};
        QTest::newRow("gable 0°") << Layout{
            [](const Values& v) { return roof(BuildingKind::Gable, 0, v); }, sixZonePlaces,
            roofSize};
        QTest::newRow("gable 90°")
            << Layout{[](const Values& v) { return roof(BuildingKind::Gable, 90, v); },
                      sixZonePlaces, roofSize};
        QTest::newRow("mono-pitch 0°")
            << Layout{[](const Values& v) { return roof(BuildingKind::MonoPitch, 0, v); },
                      sixZonePlaces, roofSize};
        QTest::newRow("mono-pitch 90°")
            << Layout{[](const Values& v) { return roof(BuildingKind::MonoPitch, 90, v); },
                      monoAcrossPlaces, roofSize};
        QTest::newRow("mono-pitch -90°")
            << Layout{[](const Values& v) { return roof(BuildingKind::MonoPitch, -90, v); },
                      monoAcrossPlaces, roofSize};
        QTest::newRow("arch 0°") << Layout{
            [](const Values& v) { return roof(BuildingKind::Arch, 0, v); }, archAlongPlaces,
            roofSize};
        QTest::newRow("arch 90°") << Layout{
            [](const Values& v) { return roof(BuildingKind::Arch, 90, v); }, archAcrossPlaces,
            roofSize};
    }

private slots:
    // Qt Test runs this before each data row and cleanup() after it, even when a check has failed
    // and returned early. That is why decimalNotationChangesOnlyTheNumbers can switch to the point
    // without restoring the comma.
    void init()
    {
        m_savedSeparator = displayDecimalSeparator();
        setDisplayDecimalSeparator(',');
    }
    void cleanup() { setDisplayDecimalSeparator(m_savedSeparator); }

    void sizeAndRepeatability_data() { layouts(); }

    // The picture control's size; drawing again gives the same picture.
    void sizeAndRepeatability()
    {
        QFETCH(Layout, layout);
        const Values v{-0.8, 0.7, -0.25, 0, -1.35, -0.2};
        const QImage first = layout.draw(v);
        QCOMPARE(first.size(), layout.size);
        QCOMPARE(layout.draw(v), first);
    }

    // A drawing made on a picture that holds another one empties it first.
    void drawingOverAnotherPictureEmptiesItFirst()
    {
        // One image passes through all four calls, starting red and at a size no drawing uses.
        // Each result must equal a drawing made on a null image, so leftover pixels or a size kept
        // from the previous picture would show.
        const Values v{-0.8, 0.7, -0.25, 0, -1.35, -0.2};
        QImage image(50, 50, QImage::Format_RGB32);
        image.fill(Qt::red);
        drawWallDiagram0(image, v[0], v[1], v[2], v[3], v[4]);
        QCOMPARE(image, wall0(v));
        drawWallDiagram90(image, v[0], v[1], v[2], v[3]);
        QCOMPARE(image, wall90(v));
        drawRoofDiagram(image, BuildingKind::Arch, 90, v[0], v[1], v[2], v[3], v[4], v[5]);
        QCOMPARE(image, roof(BuildingKind::Arch, 90, v));
        drawRoofDiagram(image, BuildingKind::Gable, 0, v[0], v[1], v[2], v[3], v[4], v[5]);
        QCOMPARE(image, roof(BuildingKind::Gable, 0, v));
    }

    // Another value, another sign, zero: the picture changes only inside the cells of
    // the printed numbers.
    void valuesChangeOnlyTheirCells_data() { layouts(); }

    // The two sets differ in all six positions and include sign changes and zeros, for example
    // -0.8 against 0.8 and -0.4 against 0.
    void valuesChangeOnlyTheirCells()
    {
        QFETCH(Layout, layout);
        const Values a{-0.8, -0.4, -0.2, 0.7, -0.3, -1.05};
        const Values b{0.8, 0, 1.25, -0.7, 0, 0.35};
        const QRegion changed = differences(layout.draw(a), layout.draw(b));
        // Without this check a drawing that printed no numbers would pass, because an empty
        // difference lies inside any region.
        QVERIFY2(!changed.isEmpty(), "the numbers do not show in the drawing");
        // Both sets of cells are needed: a pixel may differ because the old text covered it or
        // because the new one does, and the two texts can have different widths.
        const QRegion allowed = layout.places(a) + layout.places(b);
        QVERIFY2((changed - allowed).isEmpty(),
                 "something besides the numbers changed with the values");
    }

    // The decimal comma and the decimal point differ only inside the number cells.
    void decimalNotationChangesOnlyTheNumbers_data() { layouts(); }

    void decimalNotationChangesOnlyTheNumbers()
    {
        QFETCH(Layout, layout);
        const Values v{-0.8, -0.4, -0.2, 0.7, -0.3, -1.05};
        const QImage comma = layout.draw(v);
        // Measured before the separator is switched, because the places function formats the
        // numbers again with the separator then in force. Moving this line below the switch would
        // measure the point version twice.
        const QRegion commaCells = layout.places(v);
        setDisplayDecimalSeparator('.');
        const QImage point = layout.draw(v);
        const QRegion pointCells = layout.places(v);
        const QRegion changed = differences(comma, point);
        QVERIFY2(!changed.isEmpty(), "the decimal separator does not show");
        QVERIFY((changed - (commaCells + pointCells)).isEmpty());
    }

    // Values 5 and 6 have no place in these layouts.
    void unusedValuesLeaveNoTrace_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<int>("mode");
        QTest::newRow("mono-pitch 90°") << BuildingKind::MonoPitch << 90;
        QTest::newRow("mono-pitch -90°") << BuildingKind::MonoPitch << -90;
        QTest::newRow("arch 0°") << BuildingKind::Arch << 0;
    }

    void unusedValuesLeaveNoTrace()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(int, mode);
        QCOMPARE(roof(kind, mode, {-1, -0.5, -0.4, -0.3, 0, 0}),
                 roof(kind, mode, {-1, -0.5, -0.4, -0.3, -8.88, 7.77}));
    }

    // The -90° drawing differs from the 90° one only in its wind marks, at the sides.
    void minusNinetyMirrorsOnlyTheWindMarks()
    {
        const Values v{-1, -0.5, -0.4, -0.3, 0, 0};
        const QRegion changed = differences(roof(BuildingKind::MonoPitch, 90, v),
                                            roof(BuildingKind::MonoPitch, -90, v));
        QVERIFY(!changed.isEmpty());
        // The marks may occupy columns 0 to 53 and everything from column 146 rightwards. Columns
        // 54 to 145, where the values are centred at x 77 and 122, must be identical in both
        // drawings.
        const QRegion marks = QRegion(0, 0, 54, kRoofDiagramHeight) +
                              QRegion(146, 0, kRoofDiagramWidth - 146, kRoofDiagramHeight);
        QVERIFY2((changed - marks).isEmpty(), "the plan or the values moved with the wind");
    }

    // Wind arrows: tip and head where the template puts them, pointing with the wind.
    void windArrows_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QPoint>("tip");
        QTest::addColumn<QPoint>("back"); // one step from the tip towards the arrow's start
        QTest::newRow("walls 0°") << "w0" << QPoint(136, 40) << QPoint(0, -1);
        QTest::newRow("walls 90°") << "w90" << QPoint(35, 144) << QPoint(-1, 0);
        QTest::newRow("roof 0°") << "r0" << QPoint(100, 40) << QPoint(0, -1);
        QTest::newRow("roof 90°") << "r90" << QPoint(35, 128) << QPoint(-1, 0);
        QTest::newRow("roof -90°") << "r-90" << QPoint(166, 128) << QPoint(1, 0);
        QTest::newRow("roof -90° side view") << "r-90" << QPoint(166, 24) << QPoint(1, 0);
        QTest::newRow("roof 90° side view") << "r90" << QPoint(35, 24) << QPoint(-1, 0);
    }

    // Probes four pixels per arrow: the tip, the two sides of the head, and one point beyond the
    // tip that must not be black.
    void windArrows()
    {
        QFETCH(QString, which);
        QFETCH(QPoint, tip);
        QFETCH(QPoint, back);
        const Values v{-1, -0.5, -0.4, -0.3, 0, 0};
        QImage image;
        if (which == "w0")
            image = wall0(v);
        else if (which == "w90")
            image = wall90(v);
        else if (which == "r0")
            image = roof(BuildingKind::Gable, 0, v);
        else if (which == "r90")
            image = roof(BuildingKind::MonoPitch, 90, v);
        else
            image = roof(BuildingKind::MonoPitch, -90, v);
        // Swapping the coordinates of a one-pixel step along an axis gives a step across the
        // arrow. For the walls at 0°, tip (136, 40) and back (0, -1) give base (136, 33), so the
        // head is checked at (134, 33) and (138, 33).
        const QPoint side(back.y(), back.x());
        const QPoint base = tip + 7 * back;
        QVERIFY2(isBlack(image, tip.x(), tip.y()), "no arrow tip");
        QVERIFY2(isBlack(image, base.x() + 2 * side.x(), base.y() + 2 * side.y()) &&
                     isBlack(image, base.x() - 2 * side.x(), base.y() - 2 * side.y()),
                 "the head is not at the tip");
        // Two pixels beyond the tip, with the wind: (136, 42) for the walls at 0°. A black pixel
        // there would mean the line continues or the arrow points the other way.
        const QPoint past = tip - 2 * back;
        QVERIFY2(!isBlack(image, past.x(), past.y()), "the arrow runs past its tip");
    }

    // Arrows on the walls keep their direction whatever the sign: face C (windward) at
    // 0° is pushed in from y 75 to the wall at y 99.
    void wallArrowsIgnoreTheSign()
    {
        // Every printed value is negative in one picture and positive in the other. The same
        // pixels are then probed in both: the tip at (135, 99) and the head seven pixels above it,
        // two to each side.
        const QImage suction = wall0({-0.8, -0.4, -0.2, -0.7, -0.3, 0});
        const QImage pressure = wall0({0.8, 0.4, 0.2, 0.7, 0.3, 0});
        for (const QImage* image : {&suction, &pressure}) {
            QVERIFY(isBlack(*image, 135, 99));
            QVERIFY(isBlack(*image, 133, 92) && isBlack(*image, 137, 92));
        }
    }

    // The drawings of a project are those of its roof kind, named for the files.
    void drawingsOfAProject_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<QStringList>("names");
        const QStringList walls{"ce_paredes_0", "ce_paredes_90"};
        QTest::newRow("gable") << BuildingKind::Gable
                               << walls + QStringList{"ce_telhado_0", "ce_telhado_90"};
        QTest::newRow("mono-pitch")
            << BuildingKind::MonoPitch
            << walls + QStringList{"ce_telhado_0", "ce_telhado_90", "ce_telhado_-90"};
        QTest::newRow("arch") << BuildingKind::Arch
                              << walls + QStringList{"ce_telhado_0", "ce_telhado_90"};
        QTest::newRow("multi-storey") << BuildingKind::MultiStorey << QStringList{};
    }

    // Compares names in order, so both a missing drawing and a changed sequence fail. A
    // multi-storey building must yield an empty list, in which case the loop body does not run.
    void drawingsOfAProject()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(QStringList, names);
        WindAnalysis analysis;
        analysis.Kind = kind;
        analysis.RoofCpe.Arch90 = {-1.35, -0.75, -0.55, -0.45, -0.4, -0.3};
        QStringList actual;
        for (const NamedDrawing& d : coefficientDrawings(analysis)) {
            actual << d.name;
            QVERIFY(!d.image.isNull());
        }
        QCOMPARE(actual, names);
    }

    // The arch at 90°: the roof page passes T4, T3, T2, T7, T6, T5, so that read from the
    // windward edge the strips carry T2 to T7; T2 is written at the far left, T7 at the
    // far right.
    void archStripsInTableOrder()
    {
        RoofCpe cpe;
        cpe.Arch90 = {-1.35, -0.75, -0.55, -0.45, -0.4, -0.3};
        const auto drawings = roofDiagrams(BuildingKind::Arch, cpe);
        // Must come before the indexing below: a failed QCOMPARE leaves the function, so
        // drawings[1] is not read from a shorter list.
        QCOMPARE(drawings.size(), std::size_t(2));
        QCOMPARE(drawings[1].mode, 90);
        // Arch90 holds T2 to T7 in order, so T4, T3, T2 become -0.55, -0.75, -1.35 and T7, T6, T5
        // become -0.3, -0.4, -0.45. All six numbers differ, so any two swapped strips change the
        // picture.
        const Values passed{-0.55, -0.75, -1.35, -0.3, -0.4, -0.45};
        QCOMPARE(drawings[1].image, roof(BuildingKind::Arch, 90, passed));
    }
};

// Creates a GUI application object before the tests run, which Qt needs for the fonts used in
// drawing and measuring text.
QTEST_MAIN(TestCoefficientDiagrams)
#include "tst_coefficientdiagrams.moc"
