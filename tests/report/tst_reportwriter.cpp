// The report writer on the document itself: numbering, headings, text splits, formula
// lines, pictures and tables as they land in the QTextDocument.

#include "DocumentItems.h"

#include "report/ReportWriter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
const QString kEm = QString(QChar(0x2014));

// The writer keeps working on the document and styles whose addresses it is given here. They are
// declared before it, so they are destroyed after it and outlive it. A second Fixture starts with
// its own document and its own heading numbers.
struct Fixture
{
    QTextDocument doc;
    StyleSet styles = StyleSet::builtIn();
    ReportWriter w;
    Fixture() { w.bindDocument(&doc, &styles); }
};

// An image in a QTextDocument is one character whose format holds a name; the pixels are a
// resource stored under that name. If nothing is stored there the result is a null image, and the
// size and colour checks of the callers fail.
QImage resourceImage(const QTextDocument& doc, const QTextCharFormat& f)
{
    return doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))
        .value<QImage>();
}
} // namespace

class TestReportWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row filled in by the slot of the same name ending in
    // _data, so the two must keep matching names.
    void numbering_data();
    void numbering();
    void numberingWithoutView();
    void chapterBoxUpperCaseAndCheckpoint();
    void sectionAndSubsectionHeadings();
    void blankParagraphsAroundHeadings();
    void textSplitsAtLineBreaks_data();
    void textSplitsAtLineBreaks();
    void formulaLineJoins_data();
    void formulaLineJoins();
    void missingFormulaPictureIsPlaceholder();
    void formulaPictureFromDataFolder();
    void pictureIsCopy();
    void pictureJoinsLine();
    void jobHeaderWithEmptyValues();
    void tablesAreFramedInBlue();
    void ruleAndFooter();
    void upperCaseAccented_data();
    void upperCaseAccented();
};

// Each row: levels as "c", "s", "u" (subsection) or "n" (no flag), and the numbers expected.
void TestReportWriter::numbering_data()
{
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("nested") << QStringList{"c", "s", "u", "u", "s", "u", "c", "s"}
                            << QStringList{"1. ",   "1.1. ",   "1.1.1. ", "1.1.2. ",
                                           "1.2. ", "1.2.1. ", "2. ",     "2.1. "};
    // The section counter is still 0 when the subsection comes, and the 0 is printed instead of
    // being left out.
    QTest::newRow("subsection without section")
        << QStringList{"c", "u"} << QStringList{"1. ", "1.0.1. "};
    // Without a flag the three current counters are returned as they stand, with no counting. That
    // is why 1.1.0. appears before the first subsection and 1.1.1. comes twice at the end.
    QTest::newRow("no flag counts nothing")
        << QStringList{"c", "s", "n", "u", "n"}
        << QStringList{"1. ", "1.1. ", "1.1.0. ", "1.1.1. ", "1.1.1. "};
    // A new chapter sets both lower counters back to 0, so the subsection that follows reads
    // 2.0.1. and not 2.1.2.
    QTest::newRow("second chapter restarts")
        << QStringList{"c", "s", "u", "c", "u"}
        << QStringList{"1. ", "1.1. ", "1.1.1. ", "2. ", "2.0.1. "};
}

void TestReportWriter::numbering()
{
    QFETCH(QStringList, levels);
    QFETCH(QStringList, numbers);
    Fixture f;
    QStringList got;
    // One writer takes the whole list in order, since each number builds on the counters left by
    // the calls before it.
    for (const QString& l : levels)
        got << f.w.nextNumber(l == "c", l == "s", l == "u");
    QCOMPARE(got, numbers);
}

// A writer with no document bound must take these calls without effect and without failing, so a
// caller need not test for a view first.
void TestReportWriter::numberingWithoutView()
{
    ReportWriter w;
    QCOMPARE(w.nextNumber(true, false, false), QString());
    // The chapter flag is set, as in the nextNumber call above. Had either been counted, the
    // chapter number at the end would be higher than 1.
    w.addHeading("Título", true, false, false, true);
    w.addText("x", 0, 0);
    w.addFormulaLine("fig01_QZB.bmp", "1", "m", "d", 1);
    w.beginTable(1, 1, 600);
    w.setCellText(0, 0, "x", 0, 0, 0);
    w.endTable();
    w.addFooter("f");
    // Binding a view afterwards starts at chapter 1: nothing was counted.
    QTextDocument doc;
    StyleSet styles = StyleSet::builtIn();
    w.bindDocument(&doc, &styles);
    QCOMPARE(w.nextNumber(true, false, false), QStringLiteral("1. "));
}

// A chapter is a table of one cell with a blue background, with a blank paragraph before and after
// it, which makes three items. The title goes in after three spaces and the number, in capitals
// with their accents.
void TestReportWriter::chapterBoxUpperCaseAndCheckpoint()
{
    Fixture f;
    f.w.addHeading("Ação do vento na edificação", true, false, false, true);
    const QList<DocItem> items = documentItems(f.doc);
    QCOMPARE(items.size(), 3);
    QVERIFY(items[1].isTable);
    QTextTable* t = items[1].table;
    QCOMPARE(t->rows(), 1);
    QCOMPARE(t->columns(), 1);
    const QTextTableCell cell = t->cellAt(0, 0);
    QCOMPARE(cellText(cell), QStringLiteral("   1. AÇÃO DO VENTO NA EDIFICAÇÃO"));
    QCOMPARE(cell.format().background().color(), kReportBlue);
    // The text sits in a block inside the cell, so its item is built from that block and not taken
    // from the top-level list.
    const DocItem inCell = paragraphItem(cell.firstCursorPosition().block());
    QCOMPARE(inCell.paraStyle, 2);
    QCOMPARE(inCell.runs.size(), 1);
    QCOMPARE(inCell.runs[0].textStyle, 1);
    QVERIFY(inCell.runs[0].format.isAnchor());
    // The anchor name is made from the number as nextNumber returns it, so the final space belongs
    // to the name. Code that looks the anchor up must keep it.
    QCOMPARE(inCell.runs[0].format.anchorNames(), QStringList{"Cap. 1. "});

    // Without the checkpoint flag no anchor.
    Fixture g;
    g.w.addHeading("Outro", true, false, false, false);
    const DocItem other =
        paragraphItem(documentItems(g.doc)[1].table->cellAt(0, 0).firstCursorPosition().block());
    QVERIFY(!other.runs[0].format.isAnchor());
}

// The chapter takes items 0 to 2. Each later heading adds a blank, its line and another blank, so
// the section line is item 4 and the subsection line item 7. The section goes to capitals; the
// subsection keeps its case.
void TestReportWriter::sectionAndSubsectionHeadings()
{
    Fixture f;
    f.w.addHeading("Ação do vento na edificação", true, false, false, true);
    f.w.addHeading("Determinação da pressão dinâmica do vento", false, true, false, true);
    f.w.addHeading("Velocidade básica do vento", false, false, true, true);
    const QList<DocItem> items = documentItems(f.doc);
    QCOMPARE(items[4].text, QStringLiteral(" 1.1. DETERMINAÇÃO DA PRESSÃO DINÂMICA DO VENTO"));
    QCOMPARE(items[4].runs[0].textStyle, 2);
    QCOMPARE(items[4].paraStyle, 0);
    QCOMPARE(items[7].text, QStringLiteral(" 1.1.1. Velocidade básica do vento"));
    QCOMPARE(items[7].runs[0].textStyle, 3);
    // Only chapters carry a checkpoint.
    QVERIFY(!items[4].runs[0].format.isAnchor());
}

void TestReportWriter::blankParagraphsAroundHeadings()
{
    Fixture f;
    f.w.addText("antes", 0, 0);
    f.w.addHeading("Capítulo", true, false, false, true);
    f.w.addHeading("Seção", false, true, false, true);
    f.w.addHeading("Sub", false, false, true, true);
    f.w.addText("depois", 0, 0);
    // In the outline, P and a number give the paragraph style, and T marks a table. Each heading
    // brings its own blank on both sides and neighbours do not share them, so two blanks stand
    // between one heading and the next.
    QCOMPARE(outline(f.doc),
             (QStringList{"P0:antes", "P0:", "T:   1. CAPÍTULO", "P0:", "P0:", "P0: 1.1. SEÇÃO",
                          "P0:", "P0:", "P0: 1.1.1. Sub", "P0:", "P0:depois"}));
}

void TestReportWriter::textSplitsAtLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("textStyle");
    QTest::addColumn<int>("paraStyle");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two breaks") << "um\r\ndois\r\ntrês" << 0 << 3
                                << QStringList{"P3:um", "P3:dois", "P3:três"};
    QTest::newRow("empty text") << "" << 0 << 0 << QStringList{"P0:"};
    // A break at the end still opens a paragraph, so the list ends with an empty one.
    QTest::newRow("trailing break") << "fim\r\n" << 0 << 0 << QStringList{"P0:fim", "P0:"};
    // Text style 1 turns the text into capitals, in each paragraph of the split and with accented
    // letters included.
    QTest::newRow("style 1 in capitals") << "2. Coeficientes de arrasto\r\nação" << 1 << 0
                                         << QStringList{"P0:2. COEFICIENTES DE ARRASTO", "P0:AÇÃO"};
    // A lone line feed is not a paragraph break: it stays a line inside the paragraph.
    QTest::newRow("lone line feed")
        << "a\nb" << 0 << 0
        << QStringList{QStringLiteral("P0:a") + QChar(QChar::LineSeparator) + "b"};
}

void TestReportWriter::textSplitsAtLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, textStyle);
    QFETCH(int, paraStyle);
    QFETCH(QStringList, expected);
    Fixture f;
    f.w.addText(text, textStyle, paraStyle);
    QCOMPARE(outline(f.doc), expected);
    // The outline shows paragraph styles but not text styles, so the runs are checked here: the
    // style must carry over each split.
    for (const DocItem& item : documentItems(f.doc))
        for (const DocRun& r : item.runs)
            QCOMPARE(r.textStyle, textStyle);
}

void TestReportWriter::formulaLineJoins_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("runs"); // after the picture: "style:text"
    // Eight spaces separate the description from what stands before it; value and unit are
    // separated by two.
    const QString s8(8, ' ');
    QTest::newRow("value only") << "1,00"
                                << ""
                                << "" << QStringList{"0:1,00"};
    // The value is empty here, and the gap of eight spaces is written all the same.
    QTest::newRow("value and description")
        << ""
        << ""
        << "Terreno plano" << QStringList{"0:" + s8 + "Terreno plano"};
    QTest::newRow("value and unit") << "12,5"
                                    << "m"
                                    << "" << QStringList{"0:12,5  m"};
    QTest::newRow("unit and description")
        << "38,00"
        << "m/s"
        << "Velocidade característica do vento"
        << QStringList{"0:38,00  m/s" + s8 + "Velocidade característica do vento"};
    // A unit that starts with <= is written in separate runs: the sign as < in style 6, without
    // its equals sign, and the remainder in style 0.
    QTest::newRow("less or equal")
        << "0,9"
        << "<=5"
        << "limite" << QStringList{"0:0,9  ", "6:<", "0:5" + s8 + "limite"};
    // The 70 letters after the sign are cut to 64, while the description after them is kept whole.
    QTest::newRow("less or equal, long unit cut at 64")
        << "1"
        << "<=" + QString(70, 'x') << "d"
        << QStringList{"0:1  ", "6:<", "0:" + QString(64, 'x') + s8 + "d"};
}

void TestReportWriter::formulaLineJoins()
{
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QFETCH(QString, description);
    QFETCH(QStringList, runs);
    Fixture f;
    // Text already in the document shows that the formula opens a paragraph of its own instead of
    // joining this one.
    f.w.addText("antes", 0, 0);
    f.w.addFormulaLine("fig15_QZB.bmp", value, unit, description, 1);
    const QList<DocItem> items = documentItems(f.doc);
    QCOMPARE(items.size(), 2);
    const DocItem& line = items[1];
    QCOMPARE(line.paraStyle, 0);
    QVERIFY(line.runs.size() >= 2);
    QCOMPARE(line.runs[0].text, QStringLiteral("[img]"));
    QCOMPARE(line.runs[0].format.verticalAlignment(), QTextCharFormat::AlignMiddle);
    QStringList got;
    // Run 0 is the picture, so the comparison starts at run 1.
    for (int i = 1; i < line.runs.size(); ++i)
        got << QStringLiteral("%1:%2").arg(line.runs[i].textStyle).arg(line.runs[i].text);
    // Adjacent runs of one format merge in the document; compare the text by style.
    QCOMPARE(got, runs);
}

// An empty data folder makes sure the file is not found. The line is still written, with a picture
// of 10 by 10 in its place. The last argument is 0 here, which puts the picture on the baseline;
// with 1, as in formulaLineJoins, it is centred on the line.
void TestReportWriter::missingFormulaPictureIsPlaceholder()
{
    Fixture f;
    QTemporaryDir empty;
    f.w.setDataFolder(DataFolder(empty.path().toStdString()));
    f.w.addFormulaLine("fig99_QZB.bmp", "1", "", "", 0);
    const DocItem line = documentItems(f.doc)[0];
    const QImage img = resourceImage(f.doc, line.runs[0].format);
    QCOMPARE(img.size(), QSize(10, 10));
    QCOMPARE(line.runs[0].format.verticalAlignment(), QTextCharFormat::AlignBaseline);
}

void TestReportWriter::formulaPictureFromDataFolder()
{
    QTemporaryDir dir;
    // QImage::save does not create folders, so the subfolder where the writer looks for pictures
    // has to exist first.
    QVERIFY(QDir(dir.path()).mkdir("Imagens"));
    QImage pic(40, 20, QImage::Format_RGB32);
    pic.fill(Qt::red);
    QVERIFY(pic.save(dir.filePath("Imagens/fig13_QZB.bmp"), "BMP"));
    Fixture f;
    f.w.setDataFolder(DataFolder(dir.path().toStdString()));
    f.w.addFormulaLine("fig13_QZB.bmp", "0,95", "", "", 1);
    const DocItem line = documentItems(f.doc)[0];
    const QImage img = resourceImage(f.doc, line.runs[0].format);
    // A size other than 10 by 10 and the red pixel prove that the file was read and the
    // placeholder was not used.
    QCOMPARE(img.size(), QSize(40, 20));
    QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
}

// The caller may draw again on an image it has already handed over. The picture in the document
// must keep the pixels it had at the time of the call.
void TestReportWriter::pictureIsCopy()
{
    Fixture f;
    QImage scratch(30, 30, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    f.w.addPicture(scratch, 0, 0);
    {
        // The inner block ends the painter before the image is used again, so the drawing is
        // complete.
        QPainter p(&scratch);
        p.fillRect(scratch.rect(), Qt::black);
    }
    // With -1 as its first style number the picture joins the current paragraph, so both pictures
    // end up as two runs of item 0.
    f.w.addPicture(scratch, -1, 0);
    const DocItem line = documentItems(f.doc)[0];
    QCOMPARE(line.runs.size(), 2);
    QCOMPARE(resourceImage(f.doc, line.runs[0].format).pixelColor(15, 15), QColor(Qt::white));
    QCOMPARE(resourceImage(f.doc, line.runs[1].format).pixelColor(15, 15), QColor(Qt::black));
}

void TestReportWriter::pictureJoinsLine()
{
    Fixture f;
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    // Value and unit are empty, so the description follows the picture after the eight spaces, and
    // the picture added next lands right behind it. The text after that must start a new
    // paragraph.
    f.w.addFormulaLine("fig01_QZB.bmp", "", "", "Em função da altura com ", 1);
    f.w.addPicture(pic, -1, 1);
    f.w.addText("seguinte", 0, 0);
    QCOMPARE(outline(f.doc),
             (QStringList{"P0:[img]" + QString(8, ' ') + "Em função da altura com [img]",
                          "P0:seguinte"}));
}

// Client, work and person responsible are empty, yet their rows and labels stay, so the table is 3
// by 2 whatever the job has filled in.
void TestReportWriter::jobHeaderWithEmptyValues()
{
    Fixture f;
    f.w.addJobHeader("Galpão industrial", "", "", "");
    const QList<DocItem> items = documentItems(f.doc);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].text, QStringLiteral("Galpão industrial"));
    QCOMPARE(items[0].paraStyle, 3);
    QCOMPARE(items[0].runs[0].textStyle, 17);
    QVERIFY(items[1].isTable);
    QCOMPARE(items[1].table->rows(), 3);
    QCOMPARE(items[1].table->columns(), 2);
    QCOMPARE(items[1].text, QStringLiteral("  Cliente: |  |  Obra: |  |  Responsável: |  "));
    // Labels and values use different styles: paragraph style 6 with text style 2 on the left, 3
    // with 0 on the right. One cell of each column is taken as a sample.
    const DocItem label = paragraphItem(items[1].table->cellAt(2, 0).firstCursorPosition().block());
    QCOMPARE(label.paraStyle, 6);
    QCOMPARE(label.runs[0].textStyle, 2);
    const DocItem value = paragraphItem(items[1].table->cellAt(0, 1).firstCursorPosition().block());
    QCOMPARE(value.paraStyle, 3);
    QCOMPARE(value.runs[0].textStyle, 0);
    QCOMPARE(items[1].table->cellAt(0, 0).format().intProperty(kCellPreferredWidthProperty), 140);
    // No heading number was used.
    QCOMPARE(f.w.nextNumber(true, false, false), QStringLiteral("1. "));
}

void TestReportWriter::tablesAreFramedInBlue()
{
    Fixture f;
    f.w.beginTable(2, 2, 600);
    // The framed look is applied between beginTable and endTable, before the cells are filled;
    // filling a cell must not undo its borders.
    f.w.applyFramedStyle();
    f.w.setCellText(1, 1, "x", 0, 0, 0);
    f.w.setCellText(5, 5, "fora", 0, 0, 0); // outside the table: ignored
    f.w.endTable();
    const QTextTable* t = documentItems(f.doc)[1].table;
    QVERIFY(t);
    const QTextTableFormat tf = t->format();
    QCOMPARE(tf.cellPadding(), 3.0);
    QCOMPARE(tf.cellSpacing(), 2.0);
    QCOMPARE(tf.borderBrush().color(), kReportBlue);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            const QTextTableCellFormat cf = t->cellAt(r, c).format().toTableCellFormat();
            QCOMPARE(cf.leftBorder(), 1.0);
            QCOMPARE(cf.topBorder(), 1.0);
            QCOMPARE(cf.rightBorder(), 1.0);
            QCOMPARE(cf.bottomBorder(), 1.0);
            QCOMPARE(cf.leftBorderBrush().color(), kReportBlue);
        }
    // Cell text is written with two spaces in front, which comparisons with a cell have to
    // include.
    QCOMPARE(cellText(t->cellAt(1, 1)), QStringLiteral("  x"));

    // Without the framed look the inner borders are hidden, but the first cell's right.
    Fixture g;
    g.w.beginTable(2, 2, 0);
    g.w.endTable();
    const QTextTable* plain = documentItems(g.doc)[1].table;
    auto right = [&](int r, int c) {
        return plain->cellAt(r, c).format().toTableCellFormat().rightBorder();
    };
    auto bottom = [&](int r, int c) {
        return plain->cellAt(r, c).format().toTableCellFormat().bottomBorder();
    };
    // In a 2 by 2 table the right border stays on the last column and the bottom border on the
    // last row. Cell (0, 0) keeps its right border as the exception, while (1, 0) below it has
    // none.
    QCOMPARE(right(0, 0), 1.0);
    QCOMPARE(right(1, 0), 0.0);
    QCOMPARE(right(1, 1), 1.0);
    QCOMPARE(bottom(0, 1), 0.0);
    QCOMPARE(bottom(1, 1), 1.0);
    QCOMPARE(plain->format().cellSpacing(), 0.0);
}

void TestReportWriter::ruleAndFooter()
{
    Fixture f;
    f.w.addFooter("QZ_Brisa");
    const QList<DocItem> items = documentItems(f.doc);
    // Two items mean that the rule of 60 dashes uses the empty paragraph a new document begins
    // with, and that no blank is put between the rule and the footer text.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].text, QString(60, QChar(0x2014)));
    QCOMPARE(items[0].paraStyle, 2);
    QCOMPARE(items[0].runs[0].textStyle, 1);
    QCOMPARE(items[1].text, QStringLiteral("QZ_Brisa"));
    QCOMPARE(items[1].runs[0].textStyle, 7);
}

void TestReportWriter::upperCaseAccented_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::newRow("chapter") << "Ação do vento na edificação"
                             << "AÇÃO DO VENTO NA EDIFICAÇÃO";
    QTest::newRow("all pairs") << "ãõáéíóúâêîôûäëïöüàèìòùç"
                               << "ÃÕÁÉÍÓÚÂÊÎÔÛÄËÏÖÜÀÈÌÒÙÇ";
    // These letters are outside the pairs the function knows. QString::toUpper would turn ñ into Ñ
    // and ß into SS, so it cannot simply take the function's place.
    QTest::newRow("other letters stay") << "ñ ß ÿ 1ª"
                                        << "ñ ß ÿ 1ª";
    QTest::newRow("already upper") << "ABC É"
                                   << "ABC É";
}

void TestReportWriter::upperCaseAccented()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    // The leading colons are needed: inside the class the plain name means this test slot, which
    // hides the function under test.
    QCOMPARE(::upperCaseAccented(text), upper);
}

// Text documents with fonts need a GUI application object, which this macro creates; the guiless
// form does not.
QTEST_MAIN(TestReportWriter)
#include "tst_reportwriter.moc"
