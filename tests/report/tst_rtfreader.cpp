#include "report/RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

// The RTF reader on hand-written documents: what Word, LibreOffice and our own writer put
// in a file must come out as text, formats, tables and pictures; anything else must be
// refused with a message or skipped, never crash.
class TestRtfReader : public QObject
{
    Q_OBJECT

private:
    static QByteArray rtf(const QByteArray& body)
    {
        return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
               "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;"
               "\\red0\\green0\\blue255;}" +
               body + "}";
    }

    // The format of the first character of the first paragraph that holds `needle`.
    static QTextCharFormat formatOf(QTextDocument& doc, const QString& needle)
    {
        QTextCursor c = doc.find(needle);
        if (c.isNull())
            return QTextCharFormat();
        QTextCursor at(&doc);
        at.setPosition(c.selectionStart() + 1);
        return at.charFormat();
    }

    static QByteArray pngHex(const QImage& img)
    {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return png.toHex();
    }

    static QImage sample()
    {
        QImage img(7, 5, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setPixel(3, 2, qRgb(10, 200, 30));
        return img;
    }

private slots:
    void characterFormats_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("bold") << QByteArray("{\\b x}") << "bold" << QVariant(true);
        QTest::newRow("bold off") << QByteArray("{\\b\\b0 x}") << "bold" << QVariant(false);
        QTest::newRow("italic") << QByteArray("{\\i x}") << "italic" << QVariant(true);
        QTest::newRow("underline") << QByteArray("{\\ul x}") << "underline" << QVariant(true);
        QTest::newRow("ulnone") << QByteArray("{\\ul\\ulnone x}") << "underline" << QVariant(false);
        QTest::newRow("strike") << QByteArray("{\\strike x}") << "strike" << QVariant(true);
        QTest::newRow("size 13") << QByteArray("{\\fs26 x}") << "size" << QVariant(13.0);
        QTest::newRow("size 10.5") << QByteArray("{\\fs21 x}") << "size" << QVariant(10.5);
        QTest::newRow("default size") << QByteArray("x") << "size" << QVariant(12.0);
        QTest::newRow("font") << QByteArray("{\\f1 x}") << "family" << QVariant("Arial");
        QTest::newRow("default font") << QByteArray("x") << "family" << QVariant("Times New Roman");
        QTest::newRow("colour") << QByteArray("{\\cf1 x}") << "foreground"
                                << QVariant(QColor(255, 0, 0));
        QTest::newRow("background")
            << QByteArray("{\\chcbpat2 x}") << "background" << QVariant(QColor(0, 0, 255));
        QTest::newRow("plain resets")
            << QByteArray("{\\b\\i\\fs40\\plain x}") << "bold" << QVariant(false);
        QTest::newRow("group restores") << QByteArray("\\b{\\b0 y}x") << "bold" << QVariant(true);
        QTest::newRow("superscript") << QByteArray("{\\super x}") << "vertical"
                                     << QVariant(int(QTextCharFormat::AlignSuperScript));
    }

    void characterFormats()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        QTextDocument doc;
        readRtf(rtf(body), doc);
        const QTextCharFormat f = formatOf(doc, "x");
        QVERIFY2(f.isValid(), qPrintable(doc.toPlainText()));
        QVariant got;
        if (property == "bold")
            got = f.fontWeight() >= QFont::Bold;
        else if (property == "italic")
            got = f.fontItalic();
        else if (property == "underline")
            got = f.fontUnderline();
        else if (property == "strike")
            got = f.fontStrikeOut();
        else if (property == "size")
            got = f.fontPointSize();
        else if (property == "family")
            got = f.fontFamilies().toStringList().value(0);
        else if (property == "foreground")
            got = f.foreground().color();
        else if (property == "background")
            got = f.background().color();
        else if (property == "vertical")
            got = int(f.verticalAlignment());
        QCOMPARE(got, expected);
    }

    void paragraphFormats()
    {
        QTextDocument doc;
        readRtf(rtf("\\pard\\qc centred\\par\\pard\\li300 indented\\par"
                    "\\pard\\qj\\cbpat2 shaded\\par\\pard\\qr right\\par plain"),
                doc);
        QCOMPARE(doc.blockCount(), 5);
        QCOMPARE(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(doc.findBlockByNumber(1).blockFormat().leftMargin(), 20.0);
        QCOMPARE(doc.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignJustify);
        QCOMPARE(doc.findBlockByNumber(2).blockFormat().background().color(), QColor(0, 0, 255));
        QCOMPARE(doc.findBlockByNumber(3).blockFormat().alignment(), Qt::AlignRight);
        // \par does not reset the paragraph's properties; only \pard does.
        QCOMPARE(doc.findBlockByNumber(4).blockFormat().alignment(), Qt::AlignRight);
        QCOMPARE(doc.findBlockByNumber(4).text(), QString("plain"));
    }

    void text_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows-1252") << QByteArray("A\\'e7\\'e3o \\'97 \\'80") << u8"Ação — €";
        QTest::newRow("raw high bytes") << QByteArray("a\xe7\xe3o") << u8"ação";
        QTest::newRow("unicode with fallback")
            << QByteArray("\\uc1\\u8364?x \\u-3913 ?") << u8"€x \uF0B7";
        QTest::newRow("unicode, two fallbacks") << QByteArray("\\uc2\\u945\\'e1\\'e1b") << u8"αb";
        QTest::newRow("escaped braces") << QByteArray("\\{a\\}\\\\") << "{a}\\";
        QTest::newRow("unknown starred group") << QByteArray("a{\\*\\foo hidden}b") << "ab";
        QTest::newRow("unknown word ignored") << QByteArray("a\\foobar12 b") << "ab";
        QTest::newRow("info skipped") << QByteArray("{\\info{\\title T}}body") << "body";
        QTest::newRow("field result")
            << QByteArray("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}") << "link";
        QTest::newRow("upr reads ud") << QByteArray("{\\upr{a}{\\*\\ud{\\u946?}}}") << u8"β";
        QTest::newRow("special characters")
            << QByteArray("a\\~b\\tab c\\emdash\\ldblquote") << u8"a\u00a0b\tc—“";
        QTest::newRow("hidden text") << QByteArray("a{\\v secret}b") << "ab";
        QTest::newRow("control characters dropped") << QByteArray("a\\'00\\'0d\\u65532?b") << "ab";
        QTest::newRow("ansicpg 1251") << QByteArray("\\ansicpg1251 \\'c4") << u8"Д";
        QTest::newRow("font charset 238")
            << QByteArray("{\\fonttbl{\\f5\\fcharset238 X;}}{\\f5 \\'9c}") << u8"ś";
    }

    void text()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QTextDocument doc;
        readRtf(rtf(body), doc);
        QCOMPARE(doc.toRawText(), expected);
    }

    void paragraphs_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("each ends with par") << QByteArray("a\\par b\\par") << QStringList{"a", "b"};
        QTest::newRow("last without par") << QByteArray("a\\par b") << QStringList{"a", "b"};
        QTest::newRow("empty paragraphs")
            << QByteArray("\\par a\\par\\par") << QStringList{"", "a", ""};
        QTest::newRow("empty document") << QByteArray("") << QStringList{""};
        QTest::newRow("line break stays in paragraph")
            << QByteArray("a\\line b\\par") << QStringList{u8"a\u2028b"};
    }

    void paragraphs()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, blocks);
        QTextDocument doc;
        readRtf(rtf(body), doc);
        QStringList got;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            got << b.text();
        QCOMPARE(got, blocks);
    }

    void table()
    {
        QTextDocument doc;
        readRtf(rtf("before\\par"
                    "\\trowd\\trgaph45\\trpaddl45\\clbrdrt\\brdrs\\brdrw15\\brdrcf2\\clcbpat1\\cell"
                    "x1500"
                    "\\cellx3000\\pard\\intbl a1\\cell b1\\par b1 second\\cell\\row"
                    "\\trowd\\cellx1500\\cellx3000\\pard\\intbl a2\\cell b2\\cell\\row"
                    "\\trowd\\clvmgf\\cellx1500\\cellx3000\\intbl m\\cell c3\\cell\\row"
                    "\\trowd\\clvmrg\\cellx1500\\cellx3000\\intbl\\cell c4\\cell\\row"
                    "\\pard after\\par"),
                doc);
        QTextTable* table = nullptr;
        for (QTextFrame* f : doc.rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable*>(f);
        QVERIFY(table);
        QCOMPARE(table->rows(), 4);
        QCOMPARE(table->cellAt(2, 0).rowSpan(), 2);
        QCOMPARE(table->columns(), 2);
        auto cellText = [&](int r, int c) {
            QTextCursor a = table->cellAt(r, c).firstCursorPosition();
            a.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
            return a.selection().toPlainText();
        };
        QCOMPARE(cellText(0, 0), QString("a1"));
        QCOMPARE(cellText(0, 1), QString("b1\nb1 second"));
        QCOMPARE(cellText(1, 1), QString("b2"));
        QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(255, 0, 0));
        const QTextTableCellFormat c00 = table->cellAt(0, 0).format().toTableCellFormat();
        QCOMPARE(c00.topBorder(), 1.0);
        QCOMPARE(c00.topBorderBrush().color(), QColor(0, 0, 255));
        QCOMPARE(c00.leftBorder(), 0.0);
        const QTextTableFormat tf = table->format();
        QCOMPARE(tf.cellPadding(), 3.0);
        QCOMPARE(tf.columnWidthConstraints().size(), 2);
        QCOMPARE(tf.columnWidthConstraints().at(0).rawValue(), 100.0);
        QVERIFY(doc.toPlainText().startsWith("before\n"));
        QVERIFY(doc.toPlainText().endsWith("\nafter"));
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("width");
        const QByteArray hex = pngHex(sample());
        QTest::newRow("png")
            << QByteArray("{\\pict\\pngblip\\picw7\\pich5\\picwgoal210\\pichgoal150 " + hex + "}")
            << 14.0;
        QTest::newRow("png, no goal") << QByteArray("{\\pict\\pngblip " + hex + "}") << 7.0;
        QTest::newRow("png in shppict") << QByteArray("{\\*\\shppict{\\pict\\pngblip " + hex +
                                                      "}}{\\nonshppict{\\pict\\wmetafile8 0102}}")
                                        << 7.0;
        QTest::newRow("png as binary")
            << QByteArray("{\\pict\\pngblip\\bin" + QByteArray::number(hex.size() / 2) + " " +
                          QByteArray::fromHex(hex) + "}")
            << 7.0;
        // A 24-bit DIB: BITMAPINFOHEADER then rows bottom-up padded to four bytes.
        QImage dibSource = sample().convertToFormat(QImage::Format_RGB888);
        QByteArray bmp;
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        dibSource.save(&b, "BMP");
        QTest::newRow("dib") << QByteArray("{\\pict\\dibitmap0 " + bmp.mid(14).toHex() + "}")
                             << 7.0;
    }

    void pictures()
    {
        QFETCH(QByteArray, body);
        QFETCH(double, width);
        QTextDocument doc;
        const RtfReadReport report = readRtf(rtf("a" + body + "b\\par"), doc);
        QCOMPARE(report.picturesSkipped, 0);
        QTextCursor c(&doc);
        c.setPosition(2);
        const QTextImageFormat f = c.charFormat().toImageFormat();
        QVERIFY2(f.isValid(), "no picture after the first letter");
        QCOMPARE(f.width(), width);
        const QImage img =
            doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        QCOMPARE(img.size(), QSize(7, 5));
        QCOMPARE(QColor(img.pixel(3, 2)), QColor(10, 200, 30));
        QCOMPARE(doc.toPlainText().remove(QChar::ObjectReplacementCharacter), QString("ab"));
    }

    void brokenPictureIsSkipped()
    {
        QTextDocument doc;
        const RtfReadReport report =
            readRtf(rtf("a{\\pict\\pngblip 89504e470d0a1a0a0000}{\\pict\\emfblip 0102}b"), doc);
        QCOMPARE(report.picturesSkipped, 2);
        QCOMPARE(doc.toPlainText(), QString("ab"));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not rtf") << QByteArray("hello") << u8"não está no formato RTF";
        QTest::newRow("empty") << QByteArray() << u8"não está no formato RTF";
        QTest::newRow("truncated") << QByteArray("{\\rtf1 abc{\\b def") << "incompleto";
        QTest::newRow("too deep") << (QByteArray("{\\rtf1 ") + QByteArray(300, '{')) << "aninhados";
        QTest::newRow("picture too large")
            << (QByteArray("{\\rtf1{\\pict\\pngblip ") + QByteArray(70000, 'a') + "}}") << "imagem";
        QTest::newRow("binary picture too large")
            << (QByteArray("{\\rtf1{\\pict\\pngblip\\bin40000 ") + QByteArray(40000, 'a') + "}}")
            << "imagem";
    }

    void refusals()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        RtfReadLimits limits;
        limits.maxPictureBytes = 32 * 1024;
        QTextDocument doc;
        try {
            readRtf(data, doc, limits);
            QFAIL("the reader accepted the document");
        } catch (const RtfReadError& e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void fileErrorNamesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u8"relatório.rtf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 unfinished");
        f.close();
        try {
            readRtfFile(path);
            QFAIL("the reader accepted a truncated file");
        } catch (const RtfReadError& e) {
            QVERIFY2(e.message().startsWith(u8"Não foi possível abrir o arquivo \"relatório.rtf\""),
                     qPrintable(e.message()));
        }
        try {
            readRtfFile(dir.filePath("missing.rtf"));
            QFAIL("the reader opened a missing file");
        } catch (const RtfReadError& e) {
            QVERIFY2(e.message().contains("missing.rtf"), qPrintable(e.message()));
        }
    }

    // Inputs a fuzzer or a broken program could produce: each is read or refused, and
    // the process survives.
    void hostileInputs_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("huge numbers") << QByteArray(
            "{\\rtf1\\fs999999999999999\\li-99999999999\\u99999999 a\\cellx-5\\uc99999 b}");
        QTest::newRow("negative bin") << QByteArray("{\\rtf1{\\pict\\bin-5 abc}}");
        QTest::newRow("bin past end") << QByteArray("{\\rtf1{\\pict\\bin99999 abc}}");
        QTest::newRow("nested pictures") << QByteArray("{\\rtf1{\\pict{\\pict\\pngblip 00}00}x}");
        QTest::newRow("row without cells") << QByteArray("{\\rtf1\\trowd\\row\\row x\\cell}");
        QTest::newRow("many cells")
            << (QByteArray("{\\rtf1\\intbl ") + QByteArray("a\\cell ").repeated(500) + "\\row}");
        QTest::newRow("cell outside a table") << QByteArray("{\\rtf1 a\\cell b\\nestcell c\\row}");
        QTest::newRow("text after the end") << QByteArray("{\\rtf1 a}}}}{{{\\b");
        QTest::newRow("colour index out of range") << QByteArray("{\\rtf1\\cf900\\cb-3 a}");
        QTest::newRow("font table with groups")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0{\\*\\panose 00}A;}\\f1 B;{\\f2}}\\f2 a\\f7 b}");
        QTest::newRow("long word") << (QByteArray("{\\rtf1\\") + QByteArray(5000, 'a') + "}");
        QTest::newRow("frame marks as unicode") << QByteArray("{\\rtf1 a\\u-560 ?\\u-559 ?b}");
        QTest::newRow("dib with lying header")
            << QByteArray("{\\rtf1{\\pict\\dibitmap0 ffffff7f00000000000000000000000000000000}}");
        QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\");
    }

    void hostileInputs()
    {
        QFETCH(QByteArray, data);
        QTextDocument doc;
        try {
            readRtf(data, doc);
        } catch (const RtfReadError& e) {
            QVERIFY(!e.message().isEmpty());
        }
    }
};

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
