/*
 * Builds a sample report in memory, writes it as RTF, reads that into a second QTextDocument and
 * compares the two. Documents are not compared directly: helpers flatten them into string lists
 * for blocks and table cells, and into image and size lists for pictures, so a mismatch points to
 * one entry. The second test runs some of the same helpers on a stored RTF file. The tests depend
 * on the environment: QZB_DATA_DIR supplies the report's data folder, and QZB_TEST_DATA is the
 * root under which the stored file is looked up.
 */
#include "core/DataFolder.h"
#include "report/ReportWriter.h"
#include "report/RtfReader.h"
#include "report/RtfWriter.h"
#include "report/StyleAdoption.h"
#include "report/StyleSet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

// What the program writes as RTF reads back as the same document: text, the style of
// every character and paragraph, tables and pictures. And an RTF that LibreOffice Writer
// saved from such a report opens with its text and tables.
class TestRtfRoundTrip : public QObject
{
    Q_OBJECT

private:
    // A report-like document: job header, numbered headings in boxes, formula lines with
    // pictures, text in several styles, a rule and a footer.
    static void writeSample(QTextDocument& doc, const StyleSet& styles)
    {
        ReportWriter w;
        w.bindDocument(&doc, &styles);
        // The formula lines further down name their pictures by bare file name, so the folder is
        // set before they are added. An unset variable gives an empty path here, not an error.
        w.setDataFolder(DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()));
        w.addJobHeader(u8"Galpão de estocagem", u8"Cooperativa Agrícola", u8"Passo Fundo - RS",
                       u8"Eng. Ana Souza");
        w.addHeading(u8"Ação do vento na edificação", true, false, false, true);
        w.addHeading(u8"Determinação da pressão dinâmica do vento", false, true, false, true);
        w.addHeading(u8"Velocidade básica do vento", false, false, true, true);
        // RGB32 is also the format pictures() converts to, so this image loses nothing in the
        // comparison.
        QImage map(120, 80, QImage::Format_RGB32);
        map.fill(QColor(200, 230, 255));
        QPainter p(&map);
        p.setPen(Qt::red);
        p.drawLine(0, 0, 119, 79);
        // Painting must be finished before the image is handed to the writer.
        p.end();
        w.addPicture(map, 0, 1);
        w.addText(u8"Vo = 45 m/s", 0, 0);
        w.addBlankLine();
        w.addFormulaLine("fig15_QZB.bmp", "40,23", "m/s", u8"Velocidade característica do vento",
                         1);
        w.addFormulaLine("fig01_QZB.bmp", "", "<=5", u8"Descrição após o sinal", 1);
        w.addText(u8"2. Coeficientes de arrasto\r\nsegunda linha", 1, 0);
        // The dash, euro sign and curly quotes lie outside Latin-1, so this line exercises more
        // than accented letters.
        w.addText(u8"Edificação Grupo 2 — € “aspas”", 2, 6);
        w.addFooter(u8"QZ_Brisa — relatório gerado pelo programa");
    }

    struct Run
    {
        int style;
        QString text;
        bool operator==(const Run& o) const { return style == o.style && text == o.text; }
    };

    // Every block as its paragraph style and its characters grouped by text style.
    static QStringList signature(const QTextDocument& doc)
    {
        QStringList out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QString line = QStringLiteral("[%1]").arg(paraStyleOf(b.blockFormat()));
            // A start value meant to match no style, so that the first fragment writes its marker.
            int last = -2;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // Pictures get -9 in place of a text style, which keeps them apart from the text
                // around them.
                const int style = f.charFormat().isImageFormat() ? -9 : textStyleOf(f.charFormat());
                // A marker is written only when the style changes, so it does not matter how the
                // text is split into fragments: "ab" and "cd" in style 0, then "e" in style 1,
                // give "{0}abcd{1}e".
                if (style != last)
                    line += QStringLiteral("{%1}").arg(style);
                last = style;
                line += f.text();
            }
            out << line;
        }
        return out;
    }

    static QList<QTextTable*> tables(QTextFrame* frame)
    {
        QList<QTextTable*> out;
        for (QTextFrame* f : frame->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(f))
                out << t;
            // Tables can sit inside other frames, including other tables; an outer table is listed
            // before those nested in it.
            out << tables(f);
        }
        return out;
    }

    static QStringList tableSignature(const QTextDocument& doc)
    {
        QStringList out;
        for (QTextTable* t : tables(doc.rootFrame())) {
            out << QStringLiteral("table %1x%2").arg(t->rows()).arg(t->columns());
            for (int r = 0; r < t->rows(); ++r)
                for (int c = 0; c < t->columns(); ++c) {
                    // A merged cell is returned for each grid position it covers, so it appears
                    // repeatedly and a lost span changes the signature.
                    const QTextTableCell cell = t->cellAt(r, c);
                    QTextCursor s = cell.firstCursorPosition();
                    s.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    // A cell without a fill is written as "none", because the colour of an empty
                    // brush would read as black. Of the borders, only the top one is compared.
                    out << QStringLiteral("%1,%2 %3 bg %4 border %5 %6")
                               .arg(r)
                               .arg(c)
                               .arg(s.selectedText())
                               .arg(cf.background().style() == Qt::NoBrush
                                        ? QStringLiteral("none")
                                        : cf.background().color().name())
                               .arg(cf.topBorder())
                               .arg(cf.topBorderBrush().color().name());
                }
        }
        return out;
    }

    static QList<QImage> pictures(const QTextDocument& doc, QList<QSizeF>* sizes)
    {
        QList<QImage> out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat cf = it.fragment().charFormat();
                if (!cf.isImageFormat())
                    continue;
                const QTextImageFormat f = cf.toImageFormat();
                // The format holds just a name; the pixels are a resource of the document.
                // Converting to one format is needed because QImage equality also compares
                // formats.
                out << doc.resource(QTextDocument::ImageResource, QUrl(f.name()))
                           .value<QImage>()
                           .convertToFormat(QImage::Format_RGB32);
                *sizes << QSizeF(f.width(), f.height());
            }
        return out;
    }

private slots:
    void reportReadsBackEqual()
    {
        const StyleSet styles = StyleSet::builtIn();
        QTextDocument original;
        writeSample(original, styles);
        const QByteArray rtf = writeRtf(original, styles);

        QTextDocument back;
        readRtf(rtf, back);
        // Adoption works on a copy, leaving the built-in set as the reference: reading back our
        // own output must leave the set unchanged.
        StyleSet read = styles;
        QCOMPARE(adoptDocumentStyles(back, read), 0);
        QVERIFY(read == styles);

        QCOMPARE(back.toPlainText(), original.toPlainText());
        QCOMPARE(signature(back), signature(original));
        QCOMPARE(tableSignature(back), tableSignature(original));
        QList<QSizeF> sizesOriginal;
        QList<QSizeF> sizesBack;
        const QList<QImage> a = pictures(original, &sizesOriginal);
        const QList<QImage> b = pictures(back, &sizesBack);
        // Equal counts make indexing both lists in the loop below valid.
        QCOMPARE(b.size(), a.size());
        // The sample adds one drawn picture and two formula lines with pictures; without this
        // check, two empty lists would pass.
        QVERIFY(a.size() >= 3);
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].size(), a[i].size());
            QVERIFY2(b[i] == a[i], qPrintable(QStringLiteral("picture %1 differs").arg(i)));
        }
        // These are the display sizes from the image formats, separate from the pixel sizes
        // checked in the loop.
        QCOMPARE(sizesBack, sizesOriginal);
        // And once more: the second generation is the same file.
        const QByteArray again = writeRtf(back, read);
        // On a mismatch both versions go to the temp folder so they can be compared with a diff
        // tool; the check after this block still fails the test. The files a and b hide the
        // picture lists of the same names.
        if (again != rtf) {
            QFile a(QDir::temp().filePath("qzb_roundtrip_1.rtf"));
            QFile b(QDir::temp().filePath("qzb_roundtrip_2.rtf"));
            if (a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly)) {
                a.write(rtf);
                b.write(again);
            }
        }
        QCOMPARE(again, rtf);
    }

    // The fixture is the sample above as LibreOffice Writer 7.4 saved it ("Rich Text").
    void libreOfficeCopyOpens()
    {
        // With the variable unset the path starts at "/report", and the failure message below
        // shows it.
        QFile f(qEnvironmentVariable("QZB_TEST_DATA") + "/report/data/report_libreoffice.rtf");
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QTextDocument doc;
        const RtfReadReport report = readRtf(f.readAll(), doc);
        QCOMPARE(report.picturesSkipped, 0);
        const QString text = doc.toPlainText();
        // The first heading is expected in capitals and the third with its number "1.1.1.",
        // although writeSample() passes neither: both are part of the document text.
        for (const char* expected :
             {u8"Galpão de estocagem", u8"Cliente:", u8"Cooperativa Agrícola", u8"Responsável:",
              u8"AÇÃO DO VENTO NA EDIFICAÇÃO", u8"1.1.1. Velocidade básica do vento",
              u8"Velocidade característica do vento", u8"Edificação Grupo 2 — € “aspas”"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        const QList<QTextTable*> t = tables(doc.rootFrame());
        // Guards the access to t[0] below.
        QVERIFY(t.size() >= 2);
        QCOMPARE(t[0]->rows(), 3);
        QCOMPARE(t[0]->columns(), 2);
        QList<QSizeF> sizes;
        QVERIFY(pictures(doc, &sizes).size() >= 3);
        StyleSet styles = StyleSet::builtIn();
        // The result is not checked here, unlike in the round trip; what counts is that each text
        // run ends up with a style index of 0 or more.
        adoptDocumentStyles(doc, styles);
        // Every run has a style of the set.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (!it.fragment().charFormat().isImageFormat())
                    QVERIFY(textStyleOf(it.fragment().charFormat()) >= 0);
    }
};

// Supplies main() with the application object that fonts and text documents rely on. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRtfRoundTrip)
#include "tst_rtfroundtrip.moc"
