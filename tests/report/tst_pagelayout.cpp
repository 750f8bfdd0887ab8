// Pages as they print: a heading or a caption never ends a page, whatever comes before it.

#include "report/PageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace {
// Lays out small documents on pages of 400 by 300 and checks where a title marked with
// kKeepWithNextProperty lands after keepWithNext() has run. Fixture builds the text and finds the
// title and the content again by scanning the blocks; titleTop() and contentFirstLineBottom() turn
// them into heights that pageOf() maps to page numbers. Two further tests cover cases where no
// page break may be added: a title with room below it and a document without pages.
constexpr double kPageWidth = 400;
constexpr double kPageHeight = 300;

// Pages are counted from 0: y 299.5 lies on page 0 and y 300 on page 1.
int pageOf(double y)
{
    return int(std::floor(y / kPageHeight));
}

// `lines` paragraphs of filler, then the marked title — a paragraph, or the one cell of a
// table as a chapter's banner is — an empty paragraph, and what the title stands over: a
// picture of the given height or a paragraph of text.
struct Fixture
{
    QTextDocument doc;
    QTextBlock title;
    QTextBlock content;

    Fixture(int lines, bool inTable, int pictureHeight)
    {
        doc.setPageSize(QSizeF(kPageWidth, kPageHeight));
        QTextCursor c(&doc);
        for (int i = 0; i < lines; ++i) {
            c.insertText(QStringLiteral("Linha %1 do texto que vem antes").arg(i));
            c.insertBlock();
        }
        QTextBlockFormat marked;
        marked.setProperty(kKeepWithNextProperty, true);
        if (inTable) {
            QTextTable* table = c.insertTable(1, 1);
            QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
            cell.setBlockFormat(marked);
            cell.insertText(QStringLiteral("1. AÇÃO DO VENTO NA EDIFICAÇÃO"));
            // insertTable() leaves the cursor in the cell, so a new one goes to the paragraph
            // after the table.
            c = QTextCursor(&doc);
            c.movePosition(QTextCursor::End);
        } else {
            c.setBlockFormat(marked);
            c.insertText(QStringLiteral("1.2. COEFICIENTES"));
            // A plain insertBlock() would copy the format and with it the mark, and the scan below
            // would then take the empty paragraph for the title.
            c.insertBlock(QTextBlockFormat());
        }
        c.insertBlock(QTextBlockFormat());
        if (pictureHeight > 0) {
            QImage picture(200, pictureHeight, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            doc.addResource(QTextDocument::ImageResource, QUrl("img:1"), picture);
            QTextImageFormat f;
            f.setName(QStringLiteral("img:1"));
            c.insertImage(f);
        } else {
            c.insertText(QStringLiteral("O texto sob o título."));
        }
        // The last marked block is the title and the last block with text is the content. A
        // picture counts as text, since it stands in the block as an object replacement character.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().hasProperty(kKeepWithNextProperty))
                title = b;
            if (!b.text().trimmed().isEmpty())
                content = b;
        }
    }

    double titleTop() const
    {
        // For a banner the table's frame is measured, as the table can start higher than the
        // paragraph in its cell.
        if (QTextTable* t = QTextCursor(title).currentTable())
            return doc.documentLayout()->frameBoundingRect(t).top();
        return doc.documentLayout()->blockBoundingRect(title).top();
    }

    double contentFirstLineBottom() const
    {
        const QRectF r = doc.documentLayout()->blockBoundingRect(content);
        // The line's rectangle is relative to its block. With a picture, the first line is at
        // least as tall as the picture.
        return r.top() + content.layout()->lineAt(0).rect().bottom();
    }
};
} // namespace

class TestPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void titleStaysWithWhatFollows_data();
    void titleStaysWithWhatFollows();
    void titleWithRoomStaysWhereItIs();
    void withoutPagesNothingMoves();
};

void TestPageLayout::titleStaysWithWhatFollows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("inTable");
    QTest::addColumn<int>("pictureHeight");
    // Filler enough to bring the title down the whole first page, line by line.
    for (int lines = 8; lines <= 22; ++lines) {
        QTest::addRow("heading after %d lines, then text", lines) << lines << false << 0;
        QTest::addRow("heading after %d lines, then a picture", lines) << lines << false << 150;
        QTest::addRow("banner after %d lines, then a picture", lines) << lines << true << 150;
    }
}

void TestPageLayout::titleStaysWithWhatFollows()
{
    QFETCH(int, lines);
    QFETCH(bool, inTable);
    QFETCH(int, pictureHeight);
    Fixture f(lines, inTable, pictureHeight);
    keepWithNext(f.doc);
    QVERIFY(f.title.isValid() && f.content.isValid());
    // Half a unit is taken off so that a line ending exactly at 300 counts for the page it fills:
    // 299.5 gives page 0.
    QCOMPARE(pageOf(f.titleTop()), pageOf(f.contentFirstLineBottom() - 0.5));
}

void TestPageLayout::titleWithRoomStaysWhereItIs()
{
    Fixture f(1, false, 0);
    const int pages = f.doc.pageCount();
    keepWithNext(f.doc);
    QCOMPARE(f.doc.pageCount(), pages);
    QVERIFY(!(f.title.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
}

void TestPageLayout::withoutPagesNothingMoves()
{
    Fixture f(15, false, 150);
    // The fixture sets a page size, so it is taken away here; without one there is no page for a
    // title to end.
    f.doc.setPageSize(QSizeF());
    keepWithNext(f.doc);
    for (QTextBlock b = f.doc.begin(); b.isValid(); b = b.next())
        QVERIFY(!(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
}

QTEST_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
