/*
 * Runs the editor against fake dialogs that hand back prepared answers and record what they were
 * asked, so a command runs to its end with nobody at the screen. init() builds a new editor with
 * the built-in styles for each run; tests then act through toolbar actions, the size box or the
 * file commands. Results are read from both sides of a format: what the QTextDocument holds, and
 * the style number in it that leads into `frame->rvs`. Answers must be in `dialogs` before the
 * command that asks for them. The temporary folder serves the whole run, so files outlast the test
 * that wrote them.
 */
#include "FakeEditorDialogs.h"

#include "report/StyleSet.h"
#include "shell/ReportEditor.h"
#include "support/ActiveWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <memory>

// The report editor frame driven as a user would: its toolbar commands, the style set they
// grow, the questions before losing a document, saving by extension, printing and the
// results page's read-only view.
class TestReportEditor : public QObject
{
    Q_OBJECT

private:
    // Declared before `frame`, which is built with it, so it is still alive when the editor is
    // destroyed.
    FakeEditorDialogs dialogs;
    std::unique_ptr<ReportEditor> frame;
    QTemporaryDir dir;

    // Two words in text style 0, the caret at the end.
    void write(const QString& text = QStringLiteral("alpha beta"))
    {
        // A cursor made from the document starts at position 0. In an empty document the editor's
        // own caret stands there too and is pushed along by the insertion, which leaves it after
        // the text.
        QTextCursor c(frame->rve->document());
        // The format carries its style number with it, which is how textStyleOf() later answers 0
        // for untouched text.
        c.insertText(text, frame->rvs.charFormat(0));
    }

    void select(int from, int to)
    {
        // Positions lie between characters: in "alpha beta", 0 to 5 is the first word and 6 to 10
        // the second. Equal ends give a bare caret.
        QTextCursor c(frame->rve->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        frame->rve->setTextCursor(c);
    }

    // QTextCursor::charFormat() answers for the character before the position. So 1 reads the
    // first letter of "alpha", and 7 and 8 read letters of "beta"; 0 has no character before it to
    // read.
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor c(frame->rve->document());
        c.setPosition(position);
        return c.charFormat();
    }

    // Every key goes where the keyboard sends it: to the widget that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key, modifiers);
    }

    // Into the size box as a user gets there (a click), the text typed over what it shows,
    // then `leave`: Enter, or Tab to the next control.
    void typeSize(const QString& text, Qt::Key leave)
    {
        QTest::mouseClick(frame->cmbFontSize->lineEdit(), Qt::LeftButton);
        // The line edit of a combo box passes its focus on to the box, so the box itself is the
        // focus widget.
        QCOMPARE(QApplication::focusWidget(), frame->cmbFontSize);
        press(Qt::Key_A, Qt::ControlModifier);
        // The box is left empty before typing, so an empty `text` tests leaving it with nothing in
        // it.
        press(Qt::Key_Delete);
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        press(leave);
    }

    QByteArray fileStart(const QString& path, int n = 5)
    {
        // A file that cannot be opened gives an empty array, so the comparison with the expected
        // start fails. The default of 5 bytes fits "%PDF-".
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.read(n);
    }

private slots:
    void init()
    {
        // The assignment also drops a whileModal callback left by an earlier test, whose captured
        // locals no longer exist.
        dialogs = FakeEditorDialogs();
        frame = std::make_unique<ReportEditor>(dialogs);
        // Tests count styles from the size of this set and expect plain text to have style 0, so
        // each starts from the same one.
        frame->setStyleSet(StyleSet::builtIn());
        frame->resize(700, 500);
        // Keys are sent to the focus widget, which exists only while the window is active.
        QVERIFY(showActive(frame.get()));
        frame->initEditor();
    }

    void cleanup() { frame.reset(); }

    void fontSizeBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leave"); // the key that ends the entry
        QTest::addColumn<double>("size");
        // Five entries, each left once with Enter and once with Tab, make ten rows. The last three
        // are not positive whole numbers and fall back to 10 points.
        const struct
        {
            const char* name;
            const char* typed;
            double size;
        } entries[] = {
            {"13 is not in the list", "13", 13.0}, {"list entry", "36", 36.0},
            {"text gives 10", "grande", 10.0},     {"decimal gives 10", "12,5", 10.0},
            {"zero gives 10", "0", 10.0},
        };
        for (const auto& e : entries) {
            QTest::addRow("%s, Enter", e.name) << e.typed << int(Qt::Key_Return) << e.size;
            QTest::addRow("%s, Tab", e.name) << e.typed << int(Qt::Key_Tab) << e.size;
        }
    }

    void fontSizeBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, leave);
        QFETCH(double, size);
        // Text in 14 points, so that every size the box gives shows.
        TextStyle fourteen = frame->rvs.textStyle(0);
        fourteen.sizePt = 14;
        // The style goes to the end of the set, so its number is the new size minus one: with n
        // styles before, it is n.
        frame->rvs.textStyles.push_back(fourteen);
        QTextCursor c(frame->rve->document());
        c.insertText(QStringLiteral("alpha beta"),
                     frame->rvs.charFormat(int(frame->rvs.textStyles.size()) - 1));
        // Only "alpha" is selected; "beta" stays at 14 to show that the size touches nothing
        // outside the selection.
        select(0, 5);
        const int items = frame->cmbFontSize->count();
        typeSize(typed, Qt::Key(leave));
        QCOMPARE(formatAt(1).fontPointSize(), size);
        QCOMPARE(formatAt(7).fontPointSize(), 14.0);
        // Enter was swallowed: no item added to the list.
        QCOMPARE(frame->cmbFontSize->count(), items);
    }

    void emptySizeBoxAppliesNothing_data()
    {
        QTest::addColumn<int>("leave");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }

    void emptySizeBoxAppliesNothing()
    {
        QFETCH(int, leave);
        write();
        select(0, 5);
        // Both checks below are needed: the count shows that no style was added, and number 0
        // shows that the text did not move to another existing style.
        const std::size_t styles = frame->rvs.textStyles.size();
        typeSize(QString(), Qt::Key(leave));
        QCOMPARE(frame->rvs.textStyles.size(), styles);
        QCOMPARE(textStyleOf(formatAt(1)), 0);
    }

    // Passing through the box without typing leaves the selection as it is, also when its
    // sizes differ from the one the box shows.
    void passingThroughTheSizeBoxChangesNothing()
    {
        write();
        select(0, 5);
        // Gives "alpha" 20 points and leaves "beta" at the size of style 0, so the selection that
        // follows has mixed sizes.
        typeSize(QStringLiteral("20"), Qt::Key_Return);
        QCOMPARE(formatAt(1).fontPointSize(), 20.0);
        select(0, 10);
        const QString shown = frame->cmbFontSize->currentText();
        const std::size_t styles = frame->rvs.textStyles.size();
        QTest::mouseClick(frame->cmbFontSize->lineEdit(), Qt::LeftButton);
        // If leaving the box applied the size it shows, all ten characters would take it and one
        // of the two sizes checked next would be lost.
        press(Qt::Key_Tab);
        QCOMPARE(formatAt(1).fontPointSize(), 20.0);
        QCOMPARE(formatAt(7).fontPointSize(), frame->rvs.textStyle(0).sizePt);
        QCOMPARE(frame->rvs.textStyles.size(), styles);
        QCOMPARE(frame->cmbFontSize->currentText(), shown);
    }

    void twoBoldConversionsMakeOneStyle()
    {
        write();
        const std::size_t styles = frame->rvs.textStyles.size();
        select(0, 5);
        frame->btnBold->trigger();
        select(6, 10);
        frame->btnBold->trigger();
        // Bold applied to style 0 describes the same style both times, so the second click finds
        // the one made by the first: the count grows by one, not two, and both words carry the
        // same number.
        QCOMPARE(frame->rvs.textStyles.size(), styles + 1);
        const int a = textStyleOf(formatAt(1));
        QCOMPARE(textStyleOf(formatAt(8)), a);
        QVERIFY(frame->rvs.textStyle(a).bold);
        QCOMPARE(formatAt(1).fontWeight(), int(QFont::Bold));
        // The caret in bold text presses the button; in plain text releases it.
        select(2, 2);
        // Selecting from 2 to 2 only places the caret, here inside the bold "alpha"; the button
        // follows the caret without a command being given.
        QVERIFY(frame->btnBold->isChecked());
        QTextCursor c(frame->rve->document());
        c.movePosition(QTextCursor::End);
        // The format is given explicitly, since text inserted without one would take the bold of
        // "beta" before it. The cursor then stands after plain text.
        c.insertText(" gamma", frame->rvs.charFormat(0));
        frame->rve->setTextCursor(c);
        QVERIFY(!frame->btnBold->isChecked());
    }

    void newDocumentDropsUnusedStyles()
    {
        write();
        const std::size_t styles = frame->rvs.textStyles.size();
        select(0, 5);
        frame->btnItalic->trigger();
        QCOMPARE(frame->rvs.textStyles.size(), styles + 1);
        // The document is modified, so the new one comes only after the save question; No lets it
        // go ahead without a file.
        dialogs.answer = Answer::No;
        QVERIFY(frame->newDocument());
        // The italic style was used only by the discarded text, so the count falls back to what it
        // was before the click.
        QCOMPARE(frame->rvs.textStyles.size(), styles);
        QCOMPARE(frame->rve->document()->toPlainText(), QString());
    }

    void indent_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<int>("result");
        // The step is 20 and the result is held between 0 and 200: 190 + 20 = 210 becomes 200, and
        // 10 - 20 = -10 becomes 0.
        QTest::newRow("190 + 20 stops at 200") << 190 << true << 200;
        QTest::newRow("200 stays 200") << 200 << true << 200;
        QTest::newRow("0 + 20") << 0 << true << 20;
        QTest::newRow("10 - 20 stops at 0") << 10 << false << 0;
        QTest::newRow("0 stays 0") << 0 << false << 0;
    }

    void indent()
    {
        QFETCH(int, start);
        QFETCH(bool, increase);
        QFETCH(int, result);
        StyleSet styles = StyleSet::builtIn();
        // The starting indent is put into paragraph style 0 of a copy, which is then installed as
        // a whole. The document has to be made afresh after that for its paragraph to take it.
        styles.paraStyles[0].leftIndent = start;
        frame->setStyleSet(styles);
        frame->newDocument();
        write();
        // Confirms the starting point, so a wrong result below can be laid to the button.
        QCOMPARE(frame->rve->textCursor().blockFormat().leftMargin(), double(start));
        (increase ? frame->tbIdentInc : frame->tbIdentDec)->trigger();
        QCOMPARE(frame->rve->document()->begin().blockFormat().leftMargin(), double(result));
        // The margin in the document and the indent of the style its number leads to have to
        // agree, or the two records of the paragraph would drift apart.
        QCOMPARE(frame->rvs.paraStyle(paraStyleOf(frame->rve->document()->begin().blockFormat()))
                     .leftIndent,
                 result);
    }

    void alignmentButtons()
    {
        write();
        // No selection is made: the command acts on the paragraph that holds the caret. The
        // buttons exclude one another, so centring releases left and justifying releases centre.
        frame->btnCenter->trigger();
        QCOMPARE(frame->rve->document()->begin().blockFormat().alignment(), Qt::AlignHCenter);
        QVERIFY(frame->btnCenter->isChecked());
        QVERIFY(!frame->btnLeft->isChecked());
        frame->btnJustify->trigger();
        QCOMPARE(frame->rve->document()->begin().blockFormat().alignment(), Qt::AlignJustify);
        QVERIFY(!frame->btnCenter->isChecked());
    }

    void backgroundQuestions_data()
    {
        QTest::addColumn<bool>("paragraph");
        QTest::addColumn<int>("answer");
        // Invalid on the yes rows, where the transparent answer needs no colour.
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QColor>("result"); // invalid: none
        QTest::newRow("text, yes: transparent")
            << false << int(Answer::Yes) << QColor() << QColor();
        QTest::newRow("text, no: the chosen colour")
            << false << int(Answer::No) << QColor(Qt::yellow) << QColor(Qt::yellow);
        QTest::newRow("paragraph, no: the chosen colour")
            << true << int(Answer::No) << QColor(Qt::cyan) << QColor(Qt::cyan);
        QTest::newRow("paragraph, yes: transparent")
            << true << int(Answer::Yes) << QColor() << QColor();
    }

    void backgroundQuestions()
    {
        QFETCH(bool, paragraph);
        QFETCH(int, answer);
        QFETCH(QColor, chosen);
        QFETCH(QColor, result);
        write();
        select(0, 5);
        // Start from a coloured background so that "transparent" is a change.
        dialogs.answer = Answer::No;
        dialogs.color = QColor(Qt::red);
        (paragraph ? frame->tbParaBackColor : frame->ToolButton28)->trigger();
        // Nothing has a background yet, so white is the colour the dialog is given to start from.
        QCOMPARE(dialogs.colorOffered, QColor(Qt::white));

        dialogs.answer = Answer(answer);
        dialogs.color = chosen;
        (paragraph ? frame->tbParaBackColor : frame->ToolButton28)->trigger();
        // Each of the two clicks asked its question, so the last one belongs to the answer under
        // test. Both kinds share the title and differ only in the text.
        const FakeEditorDialogs::Box& q = dialogs.questions.back();
        QCOMPARE(q.title, QString("Fundo do Texto"));
        QVERIFY(q.text.startsWith(paragraph ? u8"Fazer com que o fundo do parágrado selecionado"
                                            : u8"Fazer com que o fundo do texto selecionado"));
        QVERIFY(q.text.endsWith(u8"\n(SIM - transparente; NÃO - escolher cor)"));
        // The background is read through the style number, not from the document's format, so this
        // also shows that the text or paragraph was moved to a style that has it.
        const QColor got =
            paragraph
                ? frame->rvs.paraStyle(paraStyleOf(frame->rve->document()->begin().blockFormat()))
                      .background
                : frame->rvs.textStyle(textStyleOf(formatAt(1))).backColor;
        // An invalid colour stands for no background. Validity is compared first, and the colour
        // itself only where one is expected.
        QCOMPARE(got.isValid(), result.isValid());
        if (result.isValid())
            QCOMPARE(got, result);
    }

    void cancelledBackgroundChangesNothing()
    {
        write();
        select(0, 5);
        const std::size_t styles = frame->rvs.textStyles.size();
        // There are two ways out: Cancel at the question, and then No followed by a cancelled
        // colour dialog. Neither may add a style or move the text off style 0.
        dialogs.answer = Answer::Cancel;
        frame->ToolButton28->trigger();
        dialogs.answer = Answer::No;
        dialogs.color.reset(); // the colour dialog cancelled
        frame->ToolButton28->trigger();
        QCOMPARE(frame->rvs.textStyles.size(), styles);
        QCOMPARE(textStyleOf(formatAt(1)), 0);
    }

    void fontAndColourDialogs()
    {
        write();
        select(0, 5);
        // The colour is set first, so the font step has something other than the default to
        // preserve.
        dialogs.color = QColor(10, 20, 200);
        frame->ToolButton27->trigger();
        QCOMPARE(formatAt(1).foreground().color(), QColor(10, 20, 200));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(18);
        f.setItalic(true);
        // A QFont holds no colour, so the one in the resulting style has to come from the text
        // that was selected.
        dialogs.font = f;
        frame->ToolButton26->trigger();
        const TextStyle s = frame->rvs.textStyle(textStyleOf(formatAt(1)));
        QCOMPARE(s.fontName, QString("DejaVu Sans"));
        QCOMPARE(s.sizePt, 18.0);
        QVERIFY(s.italic);
        QCOMPARE(s.color, QColor(10, 20, 200)); // the dialog's font keeps the colour
    }

    void statusShowsModified()
    {
        QCOMPARE(frame->statusPanel0->text(), QString());
        frame->rve->setFocus();
        QTest::keyClicks(frame->rve, "x");
        QCOMPARE(frame->statusPanel0->text(), QString("Modificado"));
        // The typed letter makes fileNew() ask about saving; No lets it go on, and the new
        // document clears the panel.
        dialogs.answer = Answer::No;
        frame->fileNew();
        QCOMPARE(frame->statusPanel0->text(), QString());
    }

    void askToSaveOnNew_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("saved");
        // Keeping and saving are separate results: only cancel keeps the text and only yes writes
        // a file. No does neither.
        QTest::newRow("cancel keeps the document") << int(Answer::Cancel) << true << false;
        QTest::newRow("no discards it") << int(Answer::No) << false << false;
        QTest::newRow("yes saves, then starts anew") << int(Answer::Yes) << false << true;
    }

    void askToSaveOnNew()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(bool, saved);
        frame->rve->setFocus();
        QTest::keyClicks(frame->rve, "texto");
        const QString path = dir.filePath("novo.rtf");
        // A file left by another row would make the last check see a save that this row did not
        // do.
        QFile::remove(path);
        dialogs.answer = Answer(answer);
        // The name is offered in every row, so a save attempted after cancel or no would leave a
        // file and be noticed.
        dialogs.saveName = path;
        frame->fileNew();
        QCOMPARE(dialogs.questions.size(), std::size_t(1));
        QCOMPARE(dialogs.questions[0].text, QString("Salvar arquivo agora?"));
        QCOMPARE(dialogs.questions[0].title, QString("Arquivo modificado"));
        QCOMPARE(frame->rve->document()->toPlainText(), kept ? QString("texto") : QString());
        QCOMPARE(QFile::exists(path), saved);
    }

    void askToSaveOnOpen()
    {
        frame->rve->setFocus();
        QTest::keyClicks(frame->rve, "texto");
        const QString path = dir.filePath("outro.rtf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The smallest document that serves: one paragraph, whose closing mark adds no empty
        // second one to the plain text read back.
        f.write("{\\rtf1 outro\\par}");
        f.close();
        dialogs.openName = path;
        // The file to open is already prepared, so only this answer keeps "texto" in place. The
        // second try differs from the first in nothing but the answer.
        dialogs.answer = Answer::Cancel;
        frame->fileOpen();
        QCOMPARE(frame->rve->document()->toPlainText(), QString("texto"));
        dialogs.answer = Answer::No;
        frame->fileOpen();
        QCOMPARE(frame->rve->document()->toPlainText(), QString("outro"));
        // A successful open takes over the file's name and counts as unmodified, so the status
        // panel is empty again.
        QCOMPARE(frame->fileName(), path);
        QCOMPARE(frame->statusPanel0->text(), QString());
        QVERIFY(!frame->rve->document()->isModified());
    }

    void openingABrokenFileKeepsTheDocument()
    {
        write();
        const QString path = dir.filePath(u8"quebrado.rtf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Neither group is closed, so the fault appears only at the end, after text has been read.
        // An editor filled while reading would already have lost "alpha beta".
        f.write("{\\rtf1 {\\b unfinished");
        f.close();
        // write() leaves the document modified; without this call the save question would come
        // before the reading.
        frame->markUnmodified();
        dialogs.openName = path;
        frame->fileOpen();
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QVERIFY2(dialogs.messages[0].text.contains(u8"\"quebrado.rtf\""),
                 qPrintable(dialogs.messages[0].text));
        QCOMPARE(dialogs.messages[0].icon, MessageIcon::Error);
        QCOMPARE(frame->rve->document()->toPlainText(), QString("alpha beta"));
        // The name of the refused file is not taken over, so a later save cannot go to it unasked.
        QCOMPARE(frame->fileName(), QString());
    }

    void saveByExtension_data()
    {
        QTest::addColumn<QString>("name");
        // The format is recognised by its first bytes. An ODT file is a zip archive, hence the PK
        // start; upper and lower case in the extension make no difference.
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("rtf") << "r.rtf" << QByteArray("{\\rtf");
        QTest::newRow("RTF") << "r.RTF" << QByteArray("{\\rtf");
        QTest::newRow("rTf") << "r.rTf" << QByteArray("{\\rtf");
        QTest::newRow("other extension: RTF") << "r.doc" << QByteArray("{\\rtf");
        QTest::newRow("no extension: RTF") << "relatorio" << QByteArray("{\\rtf");
        QTest::newRow("pdf") << "r.pdf" << QByteArray("%PDF-");
        QTest::newRow("odt") << "r.ODT" << QByteArray("PK\x03\x04");
        QTest::newRow("html") << "r.html" << QByteArray("<!DOC");
    }

    void saveByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        write();
        const QString path = dir.filePath(name);
        dialogs.saveName = path;
        QVERIFY(frame->fileSaveAs());
        // Reads just as many bytes as the row expects: four for the ODT row, five for the others.
        QCOMPARE(fileStart(path, int(start.size())), start);
        // The name stays as it was given, also where the format falls back to RTF: "r.doc" gets no
        // second extension.
        QCOMPARE(frame->fileName(), path);
        QVERIFY(!frame->rve->document()->isModified());
        // Save writes to the same name without asking.
        dialogs.saveName.reset();
        // A save that asked for a name would now find none and return false, as saveAsCancelled()
        // shows.
        QVERIFY(frame->fileSave());
    }

    void saveAsCancelled()
    {
        write();
        // No name stands for a cancelled dialog. The save then reports false, and the document
        // remains without a name.
        dialogs.saveName.reset();
        QVERIFY(!frame->fileSaveAs());
        QCOMPARE(frame->fileName(), QString());
    }

    void savedRtfOpensAgain()
    {
        write();
        select(0, 5);
        frame->btnBold->trigger();
        // The number is kept to compare after reading: the text must come back to this very style,
        // not to an equal copy of it.
        const int bold = textStyleOf(formatAt(1));
        const QString path = dir.filePath("volta.rtf");
        dialogs.saveName = path;
        QVERIFY(frame->fileSaveAs());
        const std::size_t styles = frame->rvs.textStyles.size();
        dialogs.openName = path;
        // Saving left the document unmodified, so it is replaced without a question.
        frame->fileOpen();
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(frame->rve->document()->toPlainText(), QString("alpha beta"));
        QCOMPARE(textStyleOf(formatAt(1)), bold);
        QCOMPARE(textStyleOf(formatAt(8)), 0);
        // The styles in the file match those in the set, so reading it adds none.
        QCOMPARE(frame->rvs.textStyles.size(), styles);
    }

    void printWithoutPrinterShowsTheBox()
    {
        write();
        dialogs.printers = false;
        frame->printDocument();
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].text,
                 QString(u8"Não é possível imprimir pois não existem impressoras instaladas"));
        QCOMPARE(dialogs.messages[0].icon, MessageIcon::Information);
        // The lack of a printer is found before the print dialog, which is therefore never
        // reached.
        QCOMPARE(dialogs.printerSetups, 0);
    }

    void marginsAfterAPreview()
    {
        write();
        dialogs.printers = true;
        dialogs.printerAccepted = false; // the print dialog is cancelled: nothing printed
        frame->printDocument();
        // The margins recorded when the print dialog was called: 20 mm on each side before any
        // preview.
        QCOMPARE(dialogs.printerMargins, QMarginsF(20, 20, 20, 20));
        // The preview works without a printer and leaves its margins for the next print.
        dialogs.printers = false;
        QString label;
        // Runs while the preview is shown, the only time its label can be read; the text is copied
        // out because the dialog is gone afterwards.
        dialogs.whileModal = [&](QDialog& d) { label = d.findChild<QLabel*>("Label1")->text(); };
        frame->previewDocument();
        QCOMPARE(dialogs.modalShown, 1);
        QCOMPARE(label, QString("1 de 1"));
        // Preview and printing share one set of settings, so the 10 mm of the preview replace the
        // 20 mm and appear in the next print dialog.
        QCOMPARE(frame->printSettings().marginsMm(), 10.0);
        dialogs.printers = true;
        frame->printDocument();
        QCOMPARE(dialogs.printerMargins, QMarginsF(10, 10, 10, 10));
    }

    // The preview's print button (Alt+I) closes it and prints as the toolbar button does.
    void previewPrintsThroughThePrintDialog()
    {
        write();
        dialogs.printers = true;
        dialogs.printerAccepted = false;
        // Becomes true on the callback's last line. A failed wait inside it returns from the
        // callback only, so this also tells whether it ran to its end.
        bool closed = false;
        dialogs.whileModal = [&](QDialog& preview) {
            // Shown modally, the preview is the active window.
            preview.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &preview);
            // Nothing has asked for a printer yet, so the one call counted below comes from the
            // key.
            QCOMPARE(dialogs.printerSetups, 0);
            press(Qt::Key_I, Qt::AltModifier);
            // A button's letter clicks it as the mouse does, a moment later.
            QTRY_VERIFY(!preview.isVisible());
            closed = true;
        };
        frame->previewDocument();
        QVERIFY(closed);
        // By the time previewDocument() returns the print dialog has been called once, with the
        // preview's margins.
        QCOMPARE(dialogs.printerSetups, 1);
        QCOMPARE(dialogs.printerMargins, QMarginsF(10, 10, 10, 10));
    }

    void printToAFile()
    {
        write();
        const QString path = dir.filePath("impresso.pdf");
        dialogs.printers = true;
        dialogs.printerAccepted = true;
        // The print dialog chose a file as the printer.
        struct PdfDialogs : FakeEditorDialogs
        {
            // A local class cannot use the variables of the function around it, so the path is
            // handed over through a member.
            QString path;
            bool setupPrinter(QWidget* w, QPrinter& p) override
            {
                // The base class still does its recording; the printer is redirected to the file
                // afterwards, and the true result stands for an accepted dialog.
                FakeEditorDialogs::setupPrinter(w, p);
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(path);
                return true;
            }
        } pdf;
        pdf.printers = true;
        pdf.path = path;
        // The dialogs are given when an editor is built, so these need an editor of their own.
        // Declared after `pdf`, it is destroyed before it.
        ReportEditor other(pdf);
        QTextCursor(other.rve->document()).insertText("impresso");
        other.printDocument();
        QVERIFY(pdf.messages.empty());
        QCOMPARE(fileStart(path), QByteArray("%PDF-"));
    }

    void reportViewer()
    {
        frame->makeReportViewer();
        QStringList visible;
        // The actions are taken in toolbar order, so the comparison fixes the order of the three
        // as well as their names. Separators are left out.
        for (QAction* a : frame->ToolBar1->actions())
            if (a->isVisible() && !a->isSeparator())
                visible << a->objectName();
        QCOMPARE(visible, QStringList({"tbSaveAs", "btnPrint", "btnPrintPreview"}));
        // A widget counts as visible only while its window is shown, which init() has seen to.
        QVERIFY(frame->ToolButton14->isVisible());
        QVERIFY(!frame->ToolBar2->isVisible());
        QVERIFY(frame->rve->isReadOnly());
        // Typing changes nothing.
        frame->rve->setFocus();
        QTest::keyClicks(frame->rve, "x");
        QCOMPARE(frame->rve->document()->toPlainText(), QString());
    }

    // A drawing made for paper has four device pixels per screen pixel. Its thin lines
    // must still be seen on screen, in the view of a report made for it as in one read
    // from a file: here lines one device pixel wide that nearest sampling steps over.
    void printPicturesShowOnScreen_data()
    {
        QTest::addColumn<bool>("shownAsReport");
        QTest::newRow("report shown") << true;
        QTest::newRow("document typed into") << false;
    }

    void printPicturesShowOnScreen()
    {
        QFETCH(bool, shownAsReport);
        constexpr int scale = 4;
        // 160 by 160 device pixels, which at a ratio of 4 cover 40 by 40 screen pixels, the size
        // given to the image format below.
        QImage lines(40 * scale, 40 * scale, QImage::Format_RGB32);
        lines.fill(Qt::white);
        // Columns 0, 4, 8 and so on turn black: one in each group of four that makes a screen
        // pixel.
        for (int x = 0; x < lines.width(); x += scale)
            for (int y = 0; y < lines.height(); ++y)
                lines.setPixel(x, y, qRgb(0, 0, 0));
        lines.setDevicePixelRatio(scale);

        auto report = std::make_unique<QTextDocument>();
        // The two rows differ in how the picture reaches the view: in a separate document handed
        // to showDocument(), or straight in the editor's own.
        QTextDocument* doc = shownAsReport ? report.get() : frame->rve->document();
        // Registered under the name that the image format uses, and before the insertion, so the
        // picture is found without a file.
        doc->addResource(QTextDocument::ImageResource, QUrl("linhas"), lines);
        QTextImageFormat f;
        f.setName("linhas");
        f.setWidth(40);
        f.setHeight(40);
        QTextCursor(doc).insertImage(f);
        if (shownAsReport)
            frame->showDocument(doc);

        const QImage shown = frame->rve->viewport()->grab().toImage();
        // Starts at white. One black and three white columns average 255 * 3 / 4, about 191, which
        // is below the limit of 215; lines stepped over would leave 255.
        int darkest = 255;
        // A square of 30 by 30 pixels, inside the picture as long as the margin around it is no
        // wider than ten.
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 40; ++x)
                darkest = std::min(darkest, qGray(shown.pixel(x, y)));
        // A quarter of each screen pixel is black: a grey a quarter of the way to black.
        QVERIFY2(darkest < 215, qPrintable(QString::number(darkest)));
        // The editor lives until cleanup() but `report` ends with this function, so the view is
        // moved off it here. The replacement has the view as parent and is deleted with it.
        frame->rve->setDocument(new QTextDocument(frame->rve)); // before `report` goes
    }
};

QTEST_MAIN(TestReportEditor)
#include "tst_reporteditor.moc"
