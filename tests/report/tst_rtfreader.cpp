/*
 * Feeds RTF from byte arrays and small temporary files to readRtf and readRtfFile, then checks the
 * QTextDocument filled, the report returned or the RtfReadError thrown. Many bodies pass through
 * rtf(), whose header supplies the fonts and colours that the expected values refer to. Each data
 * slot names a case, and its partner slot runs it on a fresh document, so no case sees another's
 * text. Limits are lowered through RtfReadLimits, which lets a few bytes reach a bound that would
 * otherwise take a large file. Refusals must throw, while caps and skipped pictures must leave the
 * other text readable.
 */
#include "report/RtfReader.h"

#include "diagrams/DiagramScale.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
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
#include <QUrl>

#include <functional>

#include <sys/stat.h>

// The RTF reader on hand-written documents: what Word, LibreOffice and our own writer put
// in a file must come out as text, formats, tables and pictures; anything else must be
// refused with a message or skipped, never crash.
class TestRtfReader : public QObject
{
    Q_OBJECT

private:
    // The body is placed inside the outer group, so its braces must balance. Font 0 is Times New
    // Roman, the default, and font 1 is Arial. The colour table begins with an empty entry, so
    // index 1 is red and index 2 is blue. Tests of the font limit depend on these two fonts being
    // declared here.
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
        // A text that is not found gives a default format, without a failure at this point.
        if (c.isNull())
            return QTextCharFormat();
        QTextCursor at(&doc);
        // A cursor reports the format of the character before it, so it has to stand one past the
        // start of the match to read the match's first letter.
        at.setPosition(c.selectionStart() + 1);
        return at.charFormat();
    }

    // A \pict group normally carries its bytes as hexadecimal digits, two for each byte.
    static QByteArray pngHex(const QImage& img)
    {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return png.toHex();
    }

    // Width and height differ, so a swap of the two would show, and the one coloured pixel proves
    // that the contents were decoded and not just the size.
    static QImage sample()
    {
        QImage img(7, 5, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setPixel(3, 2, qRgb(10, 200, 30));
        return img;
    }

    // The limit of RtfReadLimits a test row names, set to `value`.
    static void setLimit(RtfReadLimits& limits, const QString& field, int value)
    {
        // Each entry writes to the caller's limits through the reference, so a data row can name a
        // field by a text.
        const QHash<QString, std::function<void(int)>> fields = {
            {"paragraphs", [&](int v) { limits.maxParagraphs = v; }},
            {"characters", [&](int v) { limits.maxCharacters = v; }},
            {"text room", [&](int v) { limits.maxTextRoom = v; }},
            {"runs", [&](int v) { limits.maxRuns = v; }},
            {"cells", [&](int v) { limits.maxTableCells = v; }},
            {"columns", [&](int v) { limits.maxTableColumns = v; }},
            {"merged rows", [&](int v) { limits.maxMergedRows = v; }},
            {"fonts", [&](int v) { limits.maxFonts = v; }},
            {"code pages", [&](int v) { limits.maxCodePages = v; }},
            {"bookmarks", [&](int v) { limits.maxBookmarks = v; }},
            {"paragraph runs", [&](int v) { limits.maxParagraphRuns = v; }},
            {"paragraph characters", [&](int v) { limits.maxParagraphCharacters = v; }},
            {"word characters", [&](int v) { limits.maxWordCharacters = v; }},
        };
        // An unknown name must stop here, because calling the empty function that value() returns
        // for it would throw. The macro leaves this function but not the caller, whose test is by
        // then marked as failed.
        QVERIFY2(fields.contains(field), qPrintable(field));
        fields.value(field)(value);
    }

    static QStringList anchorNames(QTextDocument& doc)
    {
        QStringList names;
        // A block's text is split into fragments of one format each, and anchors are part of the
        // format. Walking both levels gives the names in document order.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                names += it.fragment().charFormat().anchorNames();
        return names;
    }

    // Looks among the direct children of the root frame, so a table inside a cell is not found.
    // The result is null when there is no table, and callers check for that.
    static QTextTable* firstTable(QTextDocument& doc)
    {
        for (QTextFrame* f : doc.rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(f))
                return t;
        return nullptr;
    }

private slots:
    void characterFormats_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("property");
        // A QVariant lets one column hold flags, sizes, names and colours. `property` tells the
        // test which part of the format to compare with it.
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("bold") << QByteArray("{\\b x}") << "bold" << QVariant(true);
        QTest::newRow("bold off") << QByteArray("{\\b\\b0 x}") << "bold" << QVariant(false);
        QTest::newRow("italic") << QByteArray("{\\i x}") << "italic" << QVariant(true);
        QTest::newRow("underline") << QByteArray("{\\ul x}") << "underline" << QVariant(true);
        QTest::newRow("ulnone") << QByteArray("{\\ul\\ulnone x}") << "underline" << QVariant(false);
        QTest::newRow("strike") << QByteArray("{\\strike x}") << "strike" << QVariant(true);
        // \fs counts half points: 26 is 13 pt and 21 is 10.5 pt. Without the word the size is 12
        // pt, as the default size row expects.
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
        // Bold is switched off inside the inner group only. The closing brace brings back the
        // state from before it, so the x is bold again.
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
        // On failure the message shows the text that was read, which helps to tell a wrong format
        // from lost text.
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
        // Four paragraphs end with \par, and the last one is closed by the end of the document.
        QCOMPARE(doc.blockCount(), 5);
        QCOMPARE(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
        // \li is in twips, 1440 to the inch. At 96 pixels to the inch a pixel is 15 twips, so 300
        // becomes 20.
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
        // The bytes e7, e3, 97 and 80 are ç, ã, the long dash and the euro sign in Windows-1252.
        // The last two differ from Latin-1, where they are control codes.
        QTest::newRow("windows-1252") << QByteArray("A\\'e7\\'e3o \\'97 \\'80") << u8"Ação — €";
        QTest::newRow("raw high bytes") << QByteArray("a\xe7\xe3o") << u8"ação";
        QTest::newRow("unicode with fallback")
            << QByteArray("\\uc1\\u8364?x \\u-3913 ?") << u8"€x \uF0B7";
        QTest::newRow("unicode, two fallbacks") << QByteArray("\\uc2\\u945\\'e1\\'e1b") << u8"αb";
        QTest::newRow("escaped braces") << QByteArray("\\{a\\}\\\\") << "{a}\\";
        // The star marks a group that a reader may drop as a whole when it does not know the word.
        // Without the star, as in the next row, just the word is ignored.
        QTest::newRow("unknown starred group") << QByteArray("a{\\*\\foo hidden}b") << "ab";
        QTest::newRow("unknown word ignored") << QByteArray("a\\foobar12 b") << "ab";
        QTest::newRow("info skipped") << QByteArray("{\\info{\\title T}}body") << "body";
        // A field holds its instruction and its last result. The result is the text a reader sees,
        // so that is what is kept.
        QTest::newRow("field result")
            << QByteArray("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}") << "link";
        QTest::newRow("upr reads ud") << QByteArray("{\\upr{a}{\\*\\ud{\\u946?}}}") << u8"β";
        QTest::newRow("special characters")
            << QByteArray("a\\~b\\tab c\\emdash\\ldblquote") << u8"a\u00a0b\tc—“";
        QTest::newRow("hidden text") << QByteArray("a{\\v secret}b") << "ab";
        // 65532 is the character QTextDocument puts where a picture stands. If it came through as
        // text, it would pass for a picture that has none behind it.
        QTest::newRow("control characters dropped") << QByteArray("a\\'00\\'0d\\u65532?b") << "ab";
        // A code page given in the body replaces the 1252 of the header for the bytes that follow.
        QTest::newRow("ansicpg 1251") << QByteArray("\\ansicpg1251 \\'c4") << u8"Д";
        // Charset 238 belongs to Windows-1250, where 9c is ś. The font's charset wins over the
        // document's code page, in which the same byte is œ.
        QTest::newRow("font charset 238")
            << QByteArray("{\\fonttbl{\\f5\\fcharset238 X;}}{\\f5 \\'9c}") << u8"ś";
    }

    void text()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QTextDocument doc;
        readRtf(rtf(body), doc);
        // toPlainText would turn the no-break space into a plain space, so the raw text is
        // compared.
        QCOMPARE(doc.toRawText(), expected);
    }

    void paragraphs_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("blocks");
        // The final \par closes b and opens nothing, so no empty paragraph is left at the end.
        QTest::newRow("each ends with par") << QByteArray("a\\par b\\par") << QStringList{"a", "b"};
        QTest::newRow("last without par") << QByteArray("a\\par b") << QStringList{"a", "b"};
        // Three \par words make three paragraphs; the first and the last are empty and must be
        // kept.
        QTest::newRow("empty paragraphs")
            << QByteArray("\\par a\\par\\par") << QStringList{"", "a", ""};
        // A QTextDocument has at least one block, so empty input gives one empty paragraph.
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
        // The blocks are listed one by one, so a line break inside a paragraph cannot be mistaken
        // for a new paragraph.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            got << b.text();
        QCOMPARE(got, blocks);
    }

    void table()
    {
        QTextDocument doc;
        // Four rows test different things: cell properties, two paragraphs in one cell, and a
        // vertical merge. \clvmgf starts the merge in row three and \clvmrg continues it in row
        // four, where the covered cell still needs its own \cell. The cell properties stand before
        // the \cellx they belong to, so the border and the shading go to the first cell.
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
        // The merge starts in row index 2 and covers the row below it as well.
        QCOMPARE(table->cellAt(2, 0).rowSpan(), 2);
        QCOMPARE(table->columns(), 2);
        auto cellText = [&](int r, int c) {
            // The selection runs from the first to the last position of the cell, so its
            // paragraphs come out as lines joined by a line feed.
            QTextCursor a = table->cellAt(r, c).firstCursorPosition();
            a.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
            return a.selection().toPlainText();
        };
        QCOMPARE(cellText(0, 0), QString("a1"));
        QCOMPARE(cellText(0, 1), QString("b1\nb1 second"));
        QCOMPARE(cellText(1, 1), QString("b2"));
        QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(255, 0, 0));
        const QTextTableCellFormat c00 = table->cellAt(0, 0).format().toTableCellFormat();
        // The border is 15 twips wide, which is 1 pixel. No left border was declared for this
        // cell, so that side must stay 0 and not copy the top.
        QCOMPARE(c00.topBorder(), 1.0);
        QCOMPARE(c00.topBorderBrush().color(), QColor(0, 0, 255));
        QCOMPARE(c00.leftBorder(), 0.0);
        const QTextTableFormat tf = table->format();
        // 45 twips of padding are 3 pixels, and below, the first column ends at 1500 twips, which
        // is 100 pixels.
        QCOMPARE(tf.cellPadding(), 3.0);
        QCOMPARE(tf.columnWidthConstraints().size(), 2);
        QCOMPARE(tf.columnWidthConstraints().at(0).rawValue(), 100.0);
        // The paragraphs around the table must stay outside it, with no empty paragraph added
        // after the last one.
        QVERIFY(doc.toPlainText().startsWith("before\n"));
        QVERIFY(doc.toPlainText().endsWith("\nafter"));
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("width");
        const QByteArray hex = pngHex(sample());
        // The goal size decides how wide the picture is shown: 210 twips are 14 pixels, twice the
        // 7 stored. Without a goal, as in the next row, the stored width is used.
        QTest::newRow("png")
            << QByteArray("{\\pict\\pngblip\\picw7\\pich5\\picwgoal210\\pichgoal150 " + hex + "}")
            << 14.0;
        QTest::newRow("png, no goal") << QByteArray("{\\pict\\pngblip " + hex + "}") << 7.0;
        // The writer gives one picture in two forms. The PNG is taken and the group for older
        // readers is passed over, so the second form does not count as a skipped picture.
        QTest::newRow("png in shppict") << QByteArray("{\\*\\shppict{\\pict\\pngblip " + hex +
                                                      "}}{\\nonshppict{\\pict\\wmetafile8 0102}}")
                                        << 7.0;
        // \bin announces how many raw bytes follow its one space. That is half the number of
        // hexadecimal digits, and the bytes may contain braces or backslashes that must not be
        // read as RTF.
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
        // A DIB in RTF lacks the 14-byte file header of a BMP, so that part is cut off before the
        // data is written as digits.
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
        // The letter a is at position 0 and the picture at 1. The cursor stands behind the picture
        // because it reports the format of the character before it.
        c.setPosition(2);
        const QTextImageFormat f = c.charFormat().toImageFormat();
        QVERIFY2(f.isValid(), "no picture after the first letter");
        QCOMPARE(f.width(), width);
        const QImage img =
            doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        // The stored pixels keep their own size even where the picture is shown larger.
        QCOMPARE(img.size(), QSize(7, 5));
        QCOMPARE(QColor(img.pixel(3, 2)), QColor(10, 200, 30));
        QCOMPARE(doc.toPlainText().remove(QChar::ObjectReplacementCharacter), QString("ab"));
    }

    // One picture is PNG data of ten bytes, far too short to hold an image, and the other is an
    // EMF of two bytes. Both are left out and counted, and the letters around them stay.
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
        // Two groups are still open when the data ends.
        QTest::newRow("truncated") << QByteArray("{\\rtf1 abc{\\b def") << "incompleto";
        QTest::newRow("too deep") << (QByteArray("{\\rtf1 ") + QByteArray(300, '{')) << "aninhados";
        // Two digits make one byte, so 70000 digits are 35000 bytes, more than the 32768 that the
        // test allows.
        QTest::newRow("picture too large")
            << (QByteArray("{\\rtf1{\\pict\\pngblip ") + QByteArray(70000, 'a') + "}}") << "imagem";
        // Here the 40000 bytes count one for one, and the size is already known from the number
        // after \bin.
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
            // Reaching this line means nothing was thrown. QFAIL records the failure and returns,
            // so the handler below deals with reader errors alone.
            QFAIL("the reader accepted the document");
        } catch (const RtfReadError& e) {
            // A part of the message is compared, which leaves the wording around it free to
            // change.
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    // Past a limit on what a document may hold, the file is refused with a message that
    // names the limit, before it costs the time and memory of the whole file.
    void limitRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("paragraphs")
            << "paragraphs" << 3 << QByteArray("a\\par b\\par c\\par d\\par")
            << u8"limite de 3 parágrafos";
        // A cell without text still holds a paragraph, so four empty cells pass a limit of three.
        QTest::newRow("paragraphs as empty cells")
            << "paragraphs" << 3 << QByteArray("\\intbl\\cell\\cell\\cell\\cell\\row")
            << u8"limite de 3 parágrafos";
        QTest::newRow("characters") << "characters" << 10 << QByteArray("abcdefghijk")
                                    << "limite de 10 caracteres de texto";
        // A letter of 240 pt takes the room of 400 of 12 pt.
        QTest::newRow("room of large letters")
            << "text room" << 1000 << QByteArray("\\fs480 abc")
            << "limite de 1.000 caracteres de texto (contados em tamanho de 12 pt)";
        // Each change of format starts a run, and the fourth one passes the limit. The second bold
        // run counts again although its format was used before.
        QTest::newRow("runs") << "runs" << 3 << QByteArray("{\\b a}{\\i b}{\\ul c}{\\b d}")
                              << u8"limite de 3 trechos com formatação própria";
        // The second row has no \trowd and goes by the definition of the first. Its second cell is
        // the fourth in all.
        QTest::newRow("table cells")
            << "cells" << 3
            << QByteArray("\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row"
                          "\\intbl c\\cell d\\cell\\row")
            << u8"limite de 3 células de tabela";
        // No \row ever comes, so the cells must be counted as they arrive and not when a row is
        // complete. Otherwise an open row could grow without bound.
        QTest::newRow("cells without row")
            << "cells" << 1000 << QByteArray("\\intbl x\\cell ").repeated(1001)
            << u8"limite de 1.000 células de tabela";
    }

    void limitRefusals()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        RtfReadLimits limits;
        setLimit(limits, field, limit);
        QTextDocument doc;
        try {
            readRtf(rtf(body), doc, limits);
            QFAIL("the reader took a document past its limit");
        } catch (const RtfReadError& e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    // Past the other limits the reader leaves the excess out, or goes on in a new
    // paragraph, row or cell; the rest of the document is read as always.
    void limitCaps_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("body");
        // `probe` names what the test reads from the document, since a cap may show in the text, a
        // font, the anchors or the shape of the table.
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        // The header has already used up both places, so font 2 is not stored and text set in it
        // falls back to the default font.
        QTest::newRow("fonts past the limit read in the default font")
            << "fonts" << 2 << QByteArray("{\\fonttbl{\\f2 Courier New;}}\\f1 a\\f2 b")
            << "family of b"
            << "Times New Roman";
        QTest::newRow("fonts within the limit")
            << "fonts" << 3 << QByteArray("{\\fonttbl{\\f2 Courier New;}}\\f2 b") << "family of b"
            << "Courier New";
        // Byte c4 is Д in Windows-1251 but Ä in both 1250 and 1252, so an Ä shows that the first
        // of the two code pages is no longer in force.
        QTest::newRow("code pages past the limit read as Windows-1252")
            << "code pages" << 1 << QByteArray("\\ansicpg1251\\ansicpg1250 \\'c4") << "text"
            << u8"Ä";
        QTest::newRow("code page within the limit")
            << "code pages" << 2 << QByteArray("\\ansicpg1251\\ansicpg1250 \\'c4") << "text"
            << u8"Ä";
        // Just the third bookmark is lost. Its letter z remains in the text, as plain text without
        // an anchor.
        QTest::newRow("bookmarks past the limit left out")
            << "bookmarks" << 2
            << QByteArray("{\\*\\bkmkstart a}x{\\*\\bkmkstart b}y{\\*\\bkmkstart c}z") << "anchors"
            << "a b";
        // The third cell does not fit into two columns and moves to the start of a second row, so
        // c is looked for in cell (1, 0).
        QTest::newRow("a row's further cells begin a new row")
            << "columns" << 2 << QByteArray("\\intbl a\\cell b\\cell c\\cell\\row") << "table"
            << "2x2 c";
        // Three rows ask to be merged into one cell, and the span stops after two.
        QTest::newRow("merged cells span at most the limit")
            << "merged rows" << 2
            << QByteArray("\\trowd\\clvmgf\\cellx100\\intbl a\\cell\\row"
                          "\\trowd\\clvmrg\\cellx100\\intbl\\cell\\row"
                          "\\trowd\\clvmrg\\cellx100\\intbl\\cell\\row")
            << "row span"
            << "2";
        QTest::newRow("a long paragraph goes on in a new one")
            << "paragraph characters" << 5 << QByteArray("abcdefghij\\par") << "text"
            << "abcde\nfghij";
        // A letter of 24 pt counts for four: a paragraph of large letters pages long would be
        // drawn again for each of its pages.
        QTest::newRow("large letters fill a paragraph sooner")
            << "paragraph characters" << 8 << QByteArray("\\fs48 abcd\\fs24 efgh\\par")
            << "text"
            << "ab\ncd\nefgh";
        // A zero-width space goes in after each three letters of a word, so a line can break there
        // although nothing is visible. The count starts again at the space between words, so hij
        // is left alone.
        QTest::newRow("a long word gets break opportunities")
            << "word characters" << 3 << QByteArray("abcdefg hij\\par") << "text"
            << u8"abc\u200Bdef\u200Bg hij";
        // The third run would pass the limit, so it goes to a new paragraph and nothing is lost.
        QTest::newRow("a paragraph of many runs goes on in a new one")
            << "paragraph runs" << 2 << QByteArray("{\\b a}{\\i b}{\\ul c}\\par") << "text"
            << "ab\nc";
    }

    void limitCaps()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(QByteArray, body);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        RtfReadLimits limits;
        setLimit(limits, field, limit);
        QTextDocument doc;
        readRtf(rtf(body), doc, limits);
        QString got;
        if (probe == "text") {
            // Paragraph ends come out as line feeds here, which is how the expected texts show
            // where a new paragraph began.
            got = doc.toPlainText();
        } else if (probe == "family of b") {
            got = formatOf(doc, "b").fontFamilies().toStringList().value(0);
        } else if (probe == "anchors") {
            got = anchorNames(doc).join(' ');
        } else if (probe == "table") {
            QTextTable* table = firstTable(doc);
            // The pointer is checked first, as firstTable may return null.
            QVERIFY(table);
            QTextCursor c = table->cellAt(1, 0).firstCursorPosition();
            c.setPosition(table->cellAt(1, 0).lastPosition(), QTextCursor::KeepAnchor);
            // Rows, columns and the text of the moved cell go into one string, so a single
            // comparison covers the shape and the place of the contents.
            got =
                QString("%1x%2 %3").arg(table->rows()).arg(table->columns()).arg(c.selectedText());
        } else if (probe == "row span") {
            QTextTable* table = firstTable(doc);
            QVERIFY(table);
            got = QString::number(table->cellAt(0, 0).rowSpan());
        }
        QCOMPARE(got, expected);
    }

    // Pictures cost time to decode and memory to keep: each picture is kept at no more
    // than the resolution of the report's drawings on paper, and pictures past what the
    // budget has left are left out and counted.
    void pictureBudget_data()
    {
        constexpr int stored = 8 * 16; // shown 16 pixels wide, more than any print needs
        constexpr int kept = DiagramScale::kPrint * 16;
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("skipped");
        QTest::newRow("within every limit") << "none" << 0 << 2 << 0;
        // The limit is one pixel short of the picture, so both copies are refused, each on its own
        // size.
        QTest::newRow("one picture's pixels") << "picture" << stored * stored - 1 << 0 << 2;
        // The first copy leaves 10 pixels of the budget, too few for the second. The next row does
        // the same with the pixels kept after scaling down.
        QTest::newRow("pixels decoded in all") << "decoded" << stored * stored + 10 << 1 << 1;
        QTest::newRow("pixels kept in all") << "kept" << kept * kept + 10 << 1 << 1;
    }

    void pictureBudget()
    {
        QFETCH(QString, limit);
        QFETCH(int, value);
        QFETCH(int, kept);
        QFETCH(int, skipped);
        QImage big(8 * 16, 8 * 16, QImage::Format_RGB32);
        big.fill(Qt::blue);
        // Shown 16 pixels wide (240 twips): kept at the report's print scale.
        const QByteArray picture =
            "{\\pict\\pngblip\\picwgoal240\\pichgoal240 " + pngHex(big) + "}";
        // One limit is lowered and the others stay at their defaults, so a skipped picture can be
        // put down to the one named in the row.
        RtfReadLimits limits;
        if (limit == "picture")
            limits.maxPicturePixels = value;
        else if (limit == "decoded")
            limits.maxDecodedPixels = value;
        else if (limit == "kept")
            limits.maxKeptPixels = value;
        QTextDocument doc;
        // The same picture is put in twice, and each copy must be charged to the budget on its
        // own.
        const RtfReadReport report = readRtf(rtf("a" + picture + picture + "b"), doc, limits);
        QCOMPARE(report.picturesSkipped, skipped);
        int images = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            // Neighbouring characters of one format make a single fragment, so two pictures side
            // by side are counted as two just when their formats differ.
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat())
                    continue;
                ++images;
                const QTextImageFormat img = f.toImageFormat();
                // Scaling the stored pixels must not alter the size shown: the width stays at 16
                // while the image itself has 16 times the print scale on each side.
                QCOMPARE(img.width(), 16.0);
                const QImage stored =
                    doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
                QCOMPARE(stored.size(), QSize(16, 16) * DiagramScale::kPrint);
            }
        }
        QCOMPARE(images, kept);
    }

    // What the path names is checked before it is read: a device, a FIFO or a folder is
    // refused at once (a FIFO without a writer would otherwise keep the program waiting),
    // and so is a file past the size limit.
    void fileRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << u8"não existe";
        QTest::newRow("folder") << "folder"
                                << "pasta";
        QTest::newRow("fifo") << "fifo" << u8"não é um arquivo comum";
        QTest::newRow("/dev/zero") << "device" << u8"não é um arquivo comum";
        QTest::newRow("too large") << "large"
                                   << "passa do limite de 64 bytes";
    }

    void fileRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Nothing is created at this path yet; the "missing" case leaves it so, and the others put
        // their own kind of object there.
        QString path = dir.filePath("r.rtf");
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("r.rtf"));
        } else if (kind == "fifo") {
            // Nobody opens this FIFO for writing, so a reader that simply opened it would hang
            // here instead of failing the test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "device") {
            path = "/dev/zero";
        } else if (kind == "large") {
            // The file object ends with this block, which flushes and closes it before the reader
            // looks at the size. The content is proper RTF, so its length is the one reason to
            // refuse it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(rtf(QByteArray(100, 'x')));
        }
        RtfReadLimits limits;
        limits.maxInputBytes = 64;
        try {
            readRtfFile(path, nullptr, limits);
            QFAIL("the reader took what is not a readable RTF file");
        } catch (const RtfReadError& e) {
            // The message must name the file as well as the reason, so the user knows which one
            // was meant.
            QVERIFY2(e.message().contains(QFileInfo(path).fileName()), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    // Errors found while reading the contents and errors in opening the file both have to name it.
    // The accented letter shows that the name passes through the file system and into the message
    // unharmed.
    void fileErrorNamesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u8"relatório.rtf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 unfinished");
        // Closed before reading, because the bytes may still be in the buffer until then.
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
        // These numbers are far beyond 32 bits or negative where a size or a count is expected, so
        // converting them must not overflow into something that is then used.
        QTest::newRow("huge numbers") << QByteArray(
            "{\\rtf1\\fs999999999999999\\li-99999999999\\u99999999 a\\cellx-5\\uc99999 b}");
        QTest::newRow("negative bin") << QByteArray("{\\rtf1{\\pict\\bin-5 abc}}");
        // The announced length is larger than the data left, so the reader has to stop at the end
        // of its input.
        QTest::newRow("bin past end") << QByteArray("{\\rtf1{\\pict\\bin99999 abc}}");
        QTest::newRow("nested pictures") << QByteArray("{\\rtf1{\\pict{\\pict\\pngblip 00}00}x}");
        QTest::newRow("row without cells") << QByteArray("{\\rtf1\\trowd\\row\\row x\\cell}");
        // The cells of a single row, far more than a page has room for, with the default limits in
        // force.
        QTest::newRow("many cells")
            << (QByteArray("{\\rtf1\\intbl ") + QByteArray("a\\cell ").repeated(500) + "\\row}");
        QTest::newRow("cell outside a table") << QByteArray("{\\rtf1 a\\cell b\\nestcell c\\row}");
        // The outer group closes early, then more braces close than were opened, and the last
        // groups stay open.
        QTest::newRow("text after the end") << QByteArray("{\\rtf1 a}}}}{{{\\b");
        QTest::newRow("colour index out of range") << QByteArray("{\\rtf1\\cf900\\cb-3 a}");
        // Entries of a font table may stand in their own group or directly in the table, and both
        // forms are mixed here. Font 2 has no name and font 7 is not declared at all, yet text
        // asks for both.
        QTest::newRow("font table with groups")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0{\\*\\panose 00}A;}\\f1 B;{\\f2}}\\f2 a\\f7 b}");
        QTest::newRow("long word") << (QByteArray("{\\rtf1\\") + QByteArray(5000, 'a') + "}");
        // -560 and -559 are FDD0 and FDD1, the characters QTextDocument uses inside itself to mark
        // the start and end of a frame. As plain text they could upset the structure of the
        // document.
        QTest::newRow("frame marks as unicode") << QByteArray("{\\rtf1 a\\u-560 ?\\u-559 ?b}");
        QTest::newRow("dib with lying header")
            << QByteArray("{\\rtf1{\\pict\\dibitmap0 ffffff7f00000000000000000000000000000000}}");
        // The data ends right after the backslash, where the character that decides its meaning
        // would be read.
        QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\");
    }

    void hostileInputs()
    {
        QFETCH(QByteArray, data);
        QTextDocument doc;
        // Either outcome passes: the text read is not examined, and a refusal just has to carry a
        // message. An exception of another type would not be caught here and fails the test.
        try {
            readRtf(data, doc);
        } catch (const RtfReadError& e) {
            QVERIFY(!e.message().isEmpty());
        }
    }
};

// Pictures and fonts in a text document need the GUI application object that this macro creates
// before the slots run.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
