// Our RTF writer: what it writes for text, styles, tables and pictures.

#include "report/DocumentExport.h"
#include "report/ReportWriter.h"
#include "report/RtfWriter.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// Counts occurrences in the raw bytes, so a needle must be specific enough not to match inside a
// longer control word. The cast gives QCOMPARE an int on both sides, as it takes two values of the
// same type.
int count(const QByteArray& haystack, const QByteArray& needle)
{
    return int(haystack.count(needle));
}

// Fills the caller's document with a fixed small report and returns it as RTF. The counts in the
// tests below come from this content: a job header of 3 rows, one chapter heading and two
// pictures. Adding a table or picture here changes them. Tests of other formats ignore the result
// and use the filled document.
QByteArray sample(QTextDocument& doc, const StyleSet& styles)
{
    ReportWriter w;
    w.bindDocument(&doc, &styles);
    // These texts carry what the encoding tests look for: braces and a backslash, which are RTF
    // syntax, an accented letter within Windows-1252, and a Greek letter outside it.
    w.addJobHeader("Galpão {A}", "Cliente \\ S.A.", "Obra", "Eng. Ωmega");
    w.addHeading("Ação do vento na edificação", true, false, false, true);
    w.addText("Vo = 35 m/s – “aspas” € 5 ≤ 6", 0, 0);
    w.addFormulaLine("fig15_QZB.bmp", "38,00", "<=5", "Velocidade", 1);
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(Qt::green);
    w.addPicture(pic, 0, 0);
    w.addFooter("QZ_Brisa");
    return writeRtf(doc, styles);
}
} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void headerAndStyleSheet();
    void textEncoding();
    void tablesAndBorders();
    void picturesAsPng();
    void bookmarks();
    void exportByExtension_data();
    void exportByExtension();
    void pdfHasThePagesPrintMakes();
    void unknownExtensionRefused();
    void unwritableFileKeepsNothingHalfWritten();
};

// Page measures are in twips, 1440 to the inch: 210 mm / 25.4 * 1440 = 11905.5, written as 11906,
// and the 20 mm margin comes to 1134.
void TestRtfWriter::headerAndStyleSheet()
{
    QTextDocument doc;
    const StyleSet styles = StyleSet::builtIn();
    const QByteArray rtf = sample(doc, styles);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(rtf.trimmed().endsWith('}'));
    // Group braces must balance. The plain count also takes in the escaped braces of the text, so
    // those are subtracted: "{A}" adds one to both the count of "{" and that of "\{".
    QCOMPARE(count(rtf, "{") - count(rtf, "\\{"), count(rtf, "}") - count(rtf, "\\}"));
    // The "\q" ends the number, so that style 1 cannot be found inside a style 10.
    for (int n = 0; n < StyleSet::kParaStyleCount; ++n)
        QVERIFY2(rtf.contains("{\\s" + QByteArray::number(n) + "\\q"),
                 qPrintable(QString::number(n)));
    for (int n = 0; n < StyleSet::kTextStyleCount; ++n)
        QVERIFY(
            rtf.contains("{\\*\\cs" + QByteArray::number(kRtfTextStyleBase + n) + "\\additive"));
    // Runs refer to their text style: the job title is style 17, the "<" style 6.
    QVERIFY(rtf.contains("\\cs117"));
    QVERIFY(rtf.contains("\\cs106"));
    // A4 with 20 mm margins.
    QVERIFY(rtf.contains("\\paperw11906\\paperh16838\\margl1134"));
}

// The expected bytes are the Windows-1252 codes in hexadecimal.
void TestRtfWriter::textEncoding()
{
    QTextDocument doc;
    const QByteArray rtf = sample(doc, StyleSet::builtIn());
    // Nothing beyond 7 bits in the file itself.
    for (const char c : rtf)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    QVERIFY(rtf.contains("Galp\\'e3o \\{A\\}"));
    QVERIFY(rtf.contains("Cliente \\\\ S.A."));
    // The heading was given in small letters and is written in capitals, so ç and ã appear as the
    // codes of Ç (c7) and Ã (c3).
    QVERIFY(rtf.contains("A\\'c7\\'c3O DO VENTO"));
    // Windows-1252 has the en dash, quotes and euro; "≤" and "Ω" need \u.
    QVERIFY(rtf.contains("\\'96 \\'93aspas\\'94 \\'80 5 \\u8804?"));
    // Ω is U+03A9, 937 in decimal. The "?" after it is what a reader without Unicode shows
    // instead.
    QVERIFY(rtf.contains("\\u937?mega"));
    // The rule: 60 em dashes.
    QVERIFY(rtf.contains(QByteArray("\\'97").repeated(60)));
}

void TestRtfWriter::tablesAndBorders()
{
    QTextDocument doc;
    const QByteArray rtf = sample(doc, StyleSet::builtIn());
    // Job header: 3 rows; chapter box: 1 row.
    QCOMPARE(count(rtf, "\\trowd"), 4);
    QCOMPARE(count(rtf, "\\row\n"), 4);
    // Two cells in each of the three header rows and one in the chapter box make 7, the number the
    // border counts below expect too.
    QCOMPARE(count(rtf, "\\cell\n"), 3 * 2 + 1);
    // The label column keeps its 140 pixels, the table its 600.
    QVERIFY(rtf.contains("\\cellx2100"));
    // A pixel is 15 twips (1440 / 96), so 600 pixels give 9000 and the label column's 140 give
    // 2100. \cellx is the right edge of a cell, not its width.
    QVERIFY(rtf.contains("\\cellx9000"));
    QVERIFY(rtf.contains("\\trwWidth9000"));
    // Every cell framed on four sides in the report blue; the chapter cell filled with it.
    const QRegularExpression blue("\\\\red46\\\\green48\\\\blue146;");
    QVERIFY(QString::fromLatin1(rtf).contains(blue));
    QCOMPARE(count(rtf, "\\clbrdrl\\brdrs"), 7);
    QCOMPARE(count(rtf, "\\clbrdrb\\brdrs"), 7);
    QCOMPARE(count(rtf, "\\clcbpat"), 1);
    // At 15 twips to the pixel this is a padding of 3 pixels, and the spacing below is 1 pixel.
    QVERIFY(rtf.contains("\\trpaddl45"));
    QVERIFY(rtf.contains("\\trspdl15"));
}

void TestRtfWriter::picturesAsPng()
{
    QTextDocument doc;
    const QByteArray rtf = sample(doc, StyleSet::builtIn());
    // The formula picture (a placeholder without the data folder) and the green one.
    QCOMPARE(count(rtf, "{\\pict\\pngblip"), 2);
    // The size in pixels stays 20 by 10, while the goal size is in twips: 20 * 15 = 300 and 10 *
    // 15 = 150.
    QVERIFY(rtf.contains("\\picw20\\pich10\\picwgoal300\\pichgoal150"));
    QVERIFY(rtf.contains("89504e470d0a1a0a")); // PNG signature
}

void TestRtfWriter::bookmarks()
{
    QTextDocument doc;
    const QByteArray rtf = sample(doc, StyleSet::builtIn());
    // Start and end stand together, so the bookmark marks a point and encloses no text. Its name
    // keeps the space after the last full stop.
    QVERIFY(rtf.contains("{\\*\\bkmkstart Cap. 1. }{\\*\\bkmkend Cap. 1. }"));
}

void TestRtfWriter::exportByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("rtf") << "r.rtf" << QByteArray("{\\rtf1");
    QTest::newRow("RTF upper case") << "R.RTF" << QByteArray("{\\rtf1");
    QTest::newRow("pdf") << "r.pdf" << QByteArray("%PDF-");
    // An .odt file is a zip archive, which begins with these two letters.
    QTest::newRow("odt") << "r.odt" << QByteArray("PK");
    QTest::newRow("html") << "r.html" << QByteArray("<!DOCTYPE");
    QTest::newRow("htm") << "r.htm" << QByteArray("<!DOCTYPE");
}

void TestRtfWriter::exportByExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTextDocument doc;
    const StyleSet styles = StyleSet::builtIn();
    sample(doc, styles);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    exportDocument(doc, styles, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY2(bytes.startsWith(magic), bytes.left(20).constData());
    if (name.endsWith("html") || name.endsWith("htm")) {
        // Pictures travel inside the page.
        QCOMPARE(count(bytes, "src=\"data:image/png;base64,"), 2);
        QVERIFY(!bytes.contains(kReportImageScheme));
    }
}

// The PDF is laid out page by page as QTextDocument::print() does (the same pages), with
// a paragraph that spans many pages and a table among them.
void TestRtfWriter::pdfHasThePagesPrintMakes()
{
    QTextDocument doc;
    const StyleSet styles = StyleSet::builtIn();
    sample(doc, styles);
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    // 24 characters repeated 2000 times make one paragraph of 48000, which has to break across
    // pages inside a block.
    c.insertText(QString("vento sobre a cobertura ").repeated(2000));
    c.insertTable(40, 3);
    // insertTable() leaves the cursor in the first cell. Without this move the last word would go
    // into the table instead of after it.
    c.movePosition(QTextCursor::End);
    c.insertText("fim");

    QByteArray printed;
    {
        QBuffer buffer(&printed);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf.setResolution(300);
        doc.print(&pdf);
    }
    // The line break after "/Page" keeps the "/Type /Pages" node of the page tree out of the
    // count.
    const int pages = int(printed.count("/Type /Page\n"));
    // Guards the comparison below: with a document of one page the two counts could agree without
    // testing any page break.
    QVERIFY2(pages > 5, qPrintable(QString::number(pages)));
    QCOMPARE(int(documentPdf(doc).count("/Type /Page\n")), pages);
}

void TestRtfWriter::unknownExtensionRefused()
{
    QTextDocument doc;
    QTemporaryDir dir;
    const QString path = dir.filePath("r.docx");
    try {
        exportDocument(doc, StyleSet::builtIn(), path);
        QFAIL("a .docx name was accepted");
    } catch (const DocumentFileError& e) {
        QVERIFY(QString::fromUtf8(e.what()).contains(".rtf, .pdf, .odt ou .html"));
    }
    // The refusal must come before the file is created, so no empty .docx is left behind.
    QVERIFY(!QFile::exists(path));
}

void TestRtfWriter::unwritableFileKeepsNothingHalfWritten()
{
    QTextDocument doc;
    QTemporaryDir dir;
    // The folders "nao/existe" are not there, so the file cannot be created.
    const QString path = dir.filePath("nao/existe/r.rtf");
    QVERIFY_THROWS_EXCEPTION(DocumentFileError, exportDocument(doc, StyleSet::builtIn(), path));
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
