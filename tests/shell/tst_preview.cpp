/*
 * Drives the preview dialog through its real widgets and the keyboard focus, then reads back the
 * zoom factor, the zoom mode, the text of the boxes and the messages caught by the fake dialogs.
 * Tests fill the shared `doc` first; showPreview() then gives it to `print`, applies the margins
 * to a new printer and builds the window from both. Entries reach the zoom box by way of
 * typeZoom(), which depends on the window being active. cleanup() drops the window and the printer
 * after each run, while `doc` and `print` live on, so open() starts by clearing the text.
 */
#include "FakeEditorDialogs.h"

#include "core/DataFolder.h"
#include "report/ReportWriter.h"
#include "report/StyleSet.h"
#include "shell/PrintPreview.h"
#include "shell/ReportPrinter.h"
#include "support/ActiveWindow.h"
#include "support/Mnemonics.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

// The print preview window: its zoom box with the rules for what may be typed, the named
// zoom modes shown as percentages, and the page buttons with their label.
class TestPreview : public QObject
{
    Q_OBJECT

private:
    // Catches the message boxes, so a test can read the text, title and icon of a refusal.
    FakeEditorDialogs dialogs;
    QTextDocument doc;
    ReportPrinter print;
    // Declared before `preview`, which is built on it: members are destroyed in reverse order, so
    // the window goes first here as in cleanup().
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<PrintPreview> preview;

    // Previews `doc` on an A4 page with the preview's margins, as the editor does.
    void showPreview()
    {
        print.setSource(&doc);
        print.setMarginsMm(ReportPrinter::kPreviewMarginMm);
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // PDF output lets the pages be laid out on a machine with no printer installed.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        // Margins set on `print` reach the printer's page layout only through this call, so it
        // follows both the margins and the A4 page size.
        print.applyTo(*printer);
        preview = std::make_unique<PrintPreview>(print, *printer, dialogs);
        preview->firstPage();
        // The window must be active: otherwise QApplication::focusWidget() is null and press() has
        // nowhere to send its keys.
        QVERIFY(showActive(preview.get()));
    }

    void open(int paragraphs)
    {
        doc.clear();
        QTextCursor c(&doc);
        for (int i = 0; i < paragraphs; ++i) {
            // An empty document already has one block, so the first line goes into it: three
            // paragraphs make three blocks, not four.
            if (i > 0)
                c.insertBlock();
            c.insertText(QStringLiteral("Linha %1").arg(i + 1));
        }
        showPreview();
    }

    // Every key goes where the keyboard sends it: to the widget that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        // A failed check returns from this helper only; the calling test runs on, already marked
        // as failed.
        QVERIFY(focus);
        QTest::keyClick(focus, key, modifiers);
    }

    // Alt+E to the zoom box (its label's letter), the text typed over what it shows, then
    // `leave`: Enter, or Tab to the next control.
    void typeZoom(const QString& text, Qt::Key leave = Qt::Key_Return)
    {
        press(Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), preview->cmb);
        press(Qt::Key_A, Qt::ControlModifier);
        // Emptying the box first makes an empty `text` an entry of its own: nothing is typed and
        // `leave` meets an empty box.
        press(Qt::Key_Delete);
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        press(leave);
    }

    void enter(const QString& text) { typeZoom(text, Qt::Key_Return); }

private slots:
    // Runs before every data row too, so the messages counted by a row are its own.
    void init() { dialogs = FakeEditorDialogs(); }
    void cleanup()
    {
        preview.reset();
        printer.reset();
    }

    void window()
    {
        open(1);
        QCOMPARE(preview->windowTitle(), QString(u8"Visualizar impressão"));
        QCOMPARE(preview->height(), 676);
        QVERIFY(preview->width() >= 572);
        QCOMPARE(preview->Panel1->height(), 38);
        QStringList items;
        for (int i = 0; i < preview->cmb->count(); ++i)
            items << preview->cmb->itemText(i);
        // These nine items are also the count that zoomEntry() expects after an entry, when
        // nothing typed may have been added.
        QCOMPARE(items, QStringList({"200%", "150%", "100%", "75%", "50%", "25%", "10%",
                                     u8"Largura da página", u8"Página inteira"}));
        // Room for 20 lets the nine items open without scrolling.
        QCOMPARE(preview->cmb->maxVisibleItems(), 20);
        // An empty list means no problem; otherwise its entries become the failure text.
        // typeZoom() relies on one of these letters.
        const QStringList problems = mnemonicProblems(*preview);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
    }

    void zoomEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leave");   // the key that ends the entry
        QTest::addColumn<int>("percent"); // 0: refused
        // Each entry becomes two rows, one for each leaving key, so these 13 give 26 runs.
        const struct
        {
            const char* name;
            const char* typed;
            int percent;
        } entries[] = {
            {"75%", "75%", 75},
            {"75", "75", 75},
            {"120, in no list item", "120", 120},
            {"spaces trimmed", "  75 ", 75},
            {"spaces before the %", " 150% ", 150},
            {"10 is the least", "10", 10},
            {"500 is the most", "500", 500},
            {"9 refused", "9", 0},
            {"501 refused", "501", 0},
            {"empty refused", "", 0},
            {"text refused", "grande", 0},
            {"only % refused", "%", 0},
            {"decimal refused", "75.5", 0},
        };
        for (const auto& e : entries) {
            // The name is passed as an argument, so the percent sign in "75%" is not taken for a
            // format mark.
            QTest::addRow("%s, Enter", e.name) << e.typed << int(Qt::Key_Return) << e.percent;
            QTest::addRow("%s, Tab", e.name) << e.typed << int(Qt::Key_Tab) << e.percent;
        }
    }

    void zoomEntry()
    {
        QFETCH(QString, typed);
        QFETCH(int, leave);
        QFETCH(int, percent);
        open(1);
        // No row asks for 50, so an accepted entry has to change the zoom and a refused one has to
        // leave it here.
        enter("50");
        QVERIFY(dialogs.messages.empty());
        // zoomFactor() is a ratio: 50% is 0.5, which times 100 gives 50. Rounding absorbs the
        // floating-point error of values such as 1.2.
        QCOMPARE(qRound(preview->rvpp->zoomFactor() * 100), 50);
        typeZoom(typed, Qt::Key(leave));
        if (percent > 0) {
            QVERIFY(dialogs.messages.empty());
            QCOMPARE(qRound(preview->rvpp->zoomFactor() * 100), percent);
            QCOMPARE(preview->rvpp->zoomMode(), QPrintPreviewWidget::CustomZoom);
            // The box shows an accepted entry in one form: "75" and "  75 " both come back as
            // "75%".
            QCOMPARE(preview->cmb->currentText(), QString::number(percent) + "%");
        } else {
            // Exactly one message, so the key and the loss of focus may not both report the same
            // entry.
            QCOMPARE(dialogs.messages.size(), std::size_t(1));
            QCOMPARE(dialogs.messages[0].text,
                     QString(u8"Por favor, digite um número de 10 a 500"));
            QCOMPARE(dialogs.messages[0].title, QString("Escala"));
            QCOMPARE(dialogs.messages[0].icon, MessageIcon::Error);
            QCOMPARE(qRound(preview->rvpp->zoomFactor() * 100), 50);
        }
        // Enter was swallowed (Tab moved on): the box added nothing, the window is open.
        QCOMPARE(preview->cmb->count(), 9);
        QVERIFY(preview->isVisible());
    }

    void namedZoomModesShowTheirPercentage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::newRow("full page") << u8"Página inteira" << int(QPrintPreviewWidget::FitInView);
        QTest::newRow("page width")
            << u8"Largura da página" << int(QPrintPreviewWidget::FitToWidth);
    }

    void namedZoomModesShowTheirPercentage()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        open(1);
        // A typed percentage first, so that the last checks prove that choosing the name replaced
        // both the mode and the text shown.
        enter("200");
        const int index = preview->cmb->findText(name);
        QVERIFY(index >= 0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the next line emits it.
        preview->cmb->setCurrentIndex(index);
        emit preview->cmb->activated(index);
        QCOMPARE(int(preview->rvpp->zoomMode()), mode);
        const QString shown = preview->cmb->currentText();
        QVERIFY2(shown.endsWith('%'), qPrintable(shown));
        QCOMPARE(shown, QString::number(qRound(preview->rvpp->zoomFactor() * 100)) + "%");
        QVERIFY(shown != "200%");
        QVERIFY(dialogs.messages.empty());
    }

    void onePageDocument()
    {
        open(1);
        QCOMPARE(preview->Label1->text(), QString("1 de 1"));
        // With a single page, next, last, previous and first all have nowhere to go, so the label
        // may not move.
        for (QPushButton* b :
             {preview->Button3, preview->Button4, preview->Button2, preview->Button1}) {
            b->click();
            QCOMPARE(preview->Label1->text(), QString("1 de 1"));
        }
    }

    void pageButtons()
    {
        open(150); // three A4 pages of short lines
        const int pages = preview->rvpp->pageCount();
        // With only two pages Button3 would already reach the last one, and the click on Button4
        // would prove nothing.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // One arg() fills both marks: three pages give "3 de 3".
        const QString last = QStringLiteral("%1 de %1").arg(pages);
        QCOMPARE(preview->Label1->text(), QStringLiteral("1 de %1").arg(pages));
        // Button2 goes back one page and Button3 forward one; each is clicked at its end of the
        // document as well, where it stays.
        preview->Button2->click();
        QCOMPARE(preview->Label1->text(), QStringLiteral("1 de %1").arg(pages));
        preview->Button3->click();
        QCOMPARE(preview->Label1->text(), QStringLiteral("2 de %1").arg(pages));
        preview->Button4->click();
        QCOMPARE(preview->Label1->text(), last);
        preview->Button3->click();
        QCOMPARE(preview->Label1->text(), last);
        preview->Button2->click();
        QCOMPARE(preview->Label1->text(), QStringLiteral("%1 de %2").arg(pages - 1).arg(pages));
        preview->Button1->click();
        QCOMPARE(preview->Label1->text(), QStringLiteral("1 de %1").arg(pages));
    }

    // A report in the preview as the user sees it. With QZB_SCREENSHOTS set to a folder the
    // window is saved there as preview.png (docs/screenshots comes from this).
    void screenshot()
    {
        const StyleSet styles = StyleSet::builtIn();
        doc.clear();
        ReportWriter w;
        // The writer gets the addresses of both, so `styles` is declared ahead of it and outlives
        // it.
        w.bindDocument(&doc, &styles);
        // Set before the formula lines, which name their pictures by file name alone.
        w.setDataFolder(DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()));
        w.addJobHeader(u8"Galpão de estocagem", u8"Cooperativa Agrícola", u8"Passo Fundo - RS",
                       u8"Eng. Ana Souza");
        w.addHeading(u8"Ação do vento na edificação", true, false, false, true);
        w.addHeading(u8"Determinação da pressão dinâmica do vento", false, true, false, true);
        w.addHeading(u8"Velocidade básica do vento", false, false, true, true);
        w.addText(u8"Vo = 45 m/s", 0, 0);
        w.addFormulaLine("fig15_QZB.bmp", "40,23", "m/s", u8"Velocidade característica do vento",
                         1);
        w.addFormulaLine("fig16_QZB.bmp", "99,21", u8"kgf/m²", "", 1);
        for (int i = 0; i < 60; ++i)
            w.addText(QStringLiteral("Linha %1 do relatório").arg(i + 1), 0, 0);
        w.addFooter(u8"QZ_Brisa");
        showPreview();
        QTRY_VERIFY(preview->rvpp->pageCount() >= 2);
        QCOMPARE(preview->Label1->text(),
                 QStringLiteral("1 de %1").arg(preview->rvpp->pageCount()));
        // Only the saving depends on the variable; the checks above run either way.
        const QString dir = qEnvironmentVariable("QZB_SCREENSHOTS");
        if (!dir.isEmpty())
            QVERIFY(preview->grab().save(QDir(dir).filePath("preview.png")));
    }

    // The pages are laid out with the print settings' margins.
    void pagesUseTheMargins()
    {
        open(1);
        const QMarginsF m = printer->pageLayout().margins(QPageLayout::Millimeter);
        QCOMPARE(m, QMarginsF(10, 10, 10, 10));
        // The wide margins leave 90 by 177 mm of an A4 page for text, against 190 by 277 mm at 10
        // mm, so the same lines need more pages.
        print.setMarginsMm(60);
        print.applyTo(*printer);
        doc.clear();
        QTextCursor c(&doc);
        // Each newline starts a new block, so the 300 short lines fill pages by height, not by
        // wrapping.
        for (int i = 0; i < 300; ++i)
            c.insertText(QStringLiteral("Linha\n"));
        const int narrow = print.pageCount(*printer);
        // Changing the settings alone would not reach the printer: applyTo() has to follow before
        // the second count.
        print.setMarginsMm(10);
        print.applyTo(*printer);
        const int wide = print.pageCount(*printer);
        QVERIFY2(
            wide < narrow,
            qPrintable(QStringLiteral("%1 pages at 10 mm, %2 at 60 mm").arg(wide).arg(narrow)));
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
