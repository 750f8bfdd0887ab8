#pragma once

#include "report/StyleSet.h"
#include "shell/ReportPrinter.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class IEditorDialogs;
class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolBar;

// A small word processor around one rich-text view and its numbered style set: new, open,
// save and save as, print and preview, clipboard and undo, font, size, bold, italic,
// underline, text colours, alignment, indent and paragraph background. Formatting never
// changes a style in place: each command finds the style it asks for in the set, or
// appends it, and gives that number to the selected text or paragraphs.
//
// The main window holds one instance on its results page, read-only with three commands
// (see makeReportViewer).
class ReportEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ReportEditor(IEditorDialogs& dialogs, QWidget* parent = nullptr);
    ~ReportEditor() override;

    // Fills the font list with the installed fonts, then starts a new document.
    void initEditor();

    // The style set the document is written with. Styles up to the set's size when it is
    // given here are standard and stay on a new document; styles the commands append are
    // dropped there when no text uses them.
    void setStyleSet(const StyleSet& styles);
    StyleSet rvs;
    QTextEdit* rve = nullptr;

    // The results page's view: read-only, with save as, print and preview only.
    void makeReportViewer();

    // After a program (the report) has written the whole document: nothing to save.
    void markUnmodified();
    // Shows a document written elsewhere (the report) as a new one: no file name, nothing
    // to save, the caret at its start. The caller keeps it alive while it is shown.
    void showDocument(QTextDocument* document);

    QString fileName() const { return m_fileName; }
    // What save as proposes while the document has no file name.
    void setProposedFileName(const QString& path) { m_proposedFileName = path; }
    // The boxes and dialogs the frame shows.
    void setDialogs(IEditorDialogs& dialogs) { m_dialogs = &dialogs; }
    const ReportPrinter& printSettings() const { return RVPrint1; }

    // Commands, as the toolbar buttons run them. Each returns once its dialogs are answered.
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void printDocument();
    void previewDocument();
    void toggleFontStyle(QAction* button);
    void applyFontFromBox();
    void pickFont();
    void pickFontColor();
    void pickTextBackground();
    void applyAlignment(QAction* button);
    void increaseIndent();
    void decreaseIndent();
    void pickParagraphBackground();

    // Whether the caller may go on: not modified, saved, or the user chose not to save.
    bool askToSave();
    bool newDocument();
    // Loads an RTF file; on failure the message names the file and the document stays.
    bool openFile(const QString& path);
    bool saveTo(const QString& path);

    // Style conversion: the number of the style that command `code` makes of `oldStyle`.
    int convertTextStyle(int oldStyle, int code);
    int convertParaStyle(int oldStyle, int code);

    // Controls
    QWidget* Panel1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QAction* tbNew = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSave = nullptr;
    QAction* tbSaveAs = nullptr;
    QAction* btnPrint = nullptr;
    QAction* btnPrintPreview = nullptr;
    QAction* btnCut = nullptr;
    QAction* btnCopy = nullptr;
    QAction* btnPaste = nullptr;
    QAction* tbUndo = nullptr;
    QAction* tbRedo = nullptr;
    QAction* btnLeft = nullptr;
    QAction* btnCenter = nullptr;
    QAction* btnRight = nullptr;
    QAction* btnJustify = nullptr;
    QAction* tbIdentDec = nullptr;
    QAction* tbIdentInc = nullptr;
    QAction* tbParaBackColor = nullptr;
    QAction* ToolButton14 = nullptr; // separator shown in the results page's view
    QComboBox* cmbFont = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QAction* btnBold = nullptr;
    QAction* btnItalic = nullptr;
    QAction* btnUnderline = nullptr;
    QAction* ToolButton26 = nullptr; // font dialog
    QAction* ToolButton27 = nullptr; // text colour
    QAction* ToolButton28 = nullptr; // text background
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPanel0 = nullptr;
    QLabel* statusPanel1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbars();
    void documentChanged();
    void currentTextStyleChanged();
    void currentParaStyleChanged();
    void applyTextConversion(int code);
    void applyParaConversion(int code);
    // The background questions of text and paragraph: Yes gives transparent (an invalid
    // colour), No lets the user choose one starting from `current` (white when it has none);
    // nothing when the user cancels either step.
    std::optional<QColor> askBackground(const QString& question, const QColor& current);
    void applyFontSize();
    void focusView();
    // The style number the caret or a format stands in; formats made elsewhere get one.
    int textStyleAt(const QTextCharFormat& format);
    int paraStyleAt(const QTextBlockFormat& format);
    void deleteUnusedStyles();
    void setStatus(const QString& text);

    IEditorDialogs* m_dialogs;
    ReportPrinter RVPrint1;
    QString m_fileName;
    QString m_proposedFileName;
    bool m_updating = false;
    bool m_sizeBoxLeft = false; // the size box lost the focus (not to its own list)
    QString m_fontName;
    int m_fontSize = 0;
    QFont m_dialogFont;
    QColor m_color;
    std::size_t m_standardTextStyles = 1;
    std::size_t m_standardParaStyles = 1;
};
