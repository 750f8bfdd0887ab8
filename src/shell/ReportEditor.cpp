/*
 * Edits a rich-text report in a QTextEdit whose text and paragraph styles live in rvs, a style set
 * the formats refer to by number. A formatting command leaves its choice in a button or member and
 * passes a code to applyTextConversion() or applyParaConversion(), which turn old styles into new
 * ones and reformat the text. Caret moves run the other way: currentTextStyleChanged() and
 * currentParaStyleChanged() show the format in the toolbars. New and Open ask about unsaved
 * changes first, and markUnmodified() follows a successful load or save. initEditor() fills the
 * font list and starts an empty document.
 */
#include "shell/ReportEditor.h"

#include "report/DocumentExport.h"
#include "report/RtfReader.h"
#include "report/StyleAdoption.h"
#include "shell/EditorDialogs.h"
#include "shell/PrintPreview.h"
#include "shell/SmoothImageHandler.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <vector>

namespace {

const QString kModified = QStringLiteral("Modificado");
// Shown when the system lists no printer, and also when painting fails or throws in
// printDocument().
const QString kNoPrinter =
    QStringLiteral("Não é possível imprimir pois não existem impressoras instaladas");

// The pictures drawnIcon() can draw. One picture may serve several commands: Save stands for both
// tbSave and tbSaveAs.
enum class Glyph
{
    New,
    Open,
    Save,
    Print,
    Preview,
    Cut,
    Copy,
    Paste,
    Undo,
    Redo,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    IndentLess,
    IndentMore,
    ParaBack,
    Bold,
    Italic,
    Underline,
    Font,
    TextColor,
    TextBack,
};

// Our own drawing of a toolbar picture, for platforms whose icon theme lacks it.
QIcon drawnIcon(Glyph glyph)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);
    p.setPen(QPen(ink, 1.6));
    // One horizontal stroke per pair of x ends, at y = 5, 9, 13 and 17: {3, 21}, {3, 15} gives a
    // full line and a shorter one below it.
    auto lines = [&](const std::vector<std::pair<int, int>>& spans) {
        int y = 5;
        for (const auto& [x0, x1] : spans) {
            p.drawLine(x0, y, x1, y);
            y += 4;
        }
    };
    auto letter = [&](const QString& text, bool bold, bool italic, bool underline) {
        QFont f = p.font();
        f.setPixelSize(17);
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        f.setFamily(QStringLiteral("DejaVu Serif"));
        p.setFont(f);
        p.drawText(QRect(0, 0, 24, 22), Qt::AlignCenter, text);
    };
    // The sheet has its upper right corner cut off, from (15, 2) to (19, 6). New and Preview share
    // it; the brush stays white afterwards, which is why Preview resets it before drawing the
    // lens.
    auto page = [&]() {
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({{5, 2}, {15, 2}, {19, 6}, {19, 22}, {5, 22}}));
    };
    switch (glyph) {
    case Glyph::New:
        page();
        break;
    case Glyph::Open:
        p.setBrush(QColor(0xE8, 0xC0, 0x60));
        p.drawPolygon(QPolygon({{2, 7}, {9, 7}, {11, 9}, {21, 9}, {21, 20}, {2, 20}}));
        break;
    case Glyph::Save:
        p.setBrush(QColor(0x50, 0x70, 0xB0));
        p.drawRect(3, 3, 18, 18);
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 10, 6);
        p.drawRect(6, 13, 12, 8);
        break;
    case Glyph::Print:
        p.setBrush(Qt::white);
        p.drawRect(7, 2, 10, 7);
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(3, 9, 18, 8);
        p.setBrush(Qt::white);
        p.drawRect(7, 14, 10, 8);
        break;
    case Glyph::Preview:
        page();
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(11, 12), 4, 4);
        p.drawLine(14, 15, 18, 19);
        break;
    case Glyph::Cut:
        p.drawEllipse(QPointF(7, 18), 3, 3);
        p.drawEllipse(QPointF(17, 18), 3, 3);
        p.drawLine(9, 16, 17, 3);
        p.drawLine(15, 16, 7, 3);
        break;
    case Glyph::Copy:
        p.setBrush(Qt::white);
        p.drawRect(3, 3, 11, 13);
        p.drawRect(9, 8, 11, 13);
        break;
    case Glyph::Paste:
        p.setBrush(QColor(0xC8, 0xA0, 0x60));
        p.drawRect(4, 4, 14, 17);
        p.setBrush(Qt::white);
        p.drawRect(9, 9, 11, 13);
        break;
    case Glyph::Undo:
    case Glyph::Redo: {
        // Redo is Undo mirrored: the shift by 24 and the scale of -1 send x to 24 - x, so the
        // arrow's tip at x = 5 lands at 19.
        if (glyph == Glyph::Redo) {
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        // Angles are in sixteenths of a degree: from the top (90) the arc sweeps 200 degrees
        // clockwise.
        p.drawArc(QRectF(5, 6, 14, 12), 90 * 16, -200 * 16);
        p.drawLine(5, 6, 11, 3);
        p.drawLine(5, 6, 11, 10);
        break;
    }
    case Glyph::AlignLeft:
        lines({{3, 21}, {3, 15}, {3, 21}, {3, 13}});
        break;
    case Glyph::AlignCenter:
        lines({{3, 21}, {6, 18}, {3, 21}, {7, 17}});
        break;
    case Glyph::AlignRight:
        lines({{3, 21}, {9, 21}, {3, 21}, {11, 21}});
        break;
    case Glyph::AlignJustify:
        lines({{3, 21}, {3, 21}, {3, 21}, {3, 21}});
        break;
    case Glyph::IndentLess:
    case Glyph::IndentMore:
        lines({{3, 21}, {11, 21}, {11, 21}, {3, 21}});
        p.setBrush(ink);
        if (glyph == Glyph::IndentMore)
            p.drawPolygon(QPolygon({{3, 8}, {8, 11}, {3, 14}}));
        else
            p.drawPolygon(QPolygon({{8, 8}, {3, 11}, {8, 14}}));
        break;
    case Glyph::ParaBack:
        // The fill comes before the lines, which would vanish under it.
        p.fillRect(2, 3, 20, 18, QColor(0xFF, 0xE0, 0x80));
        lines({{4, 20}, {4, 20}, {4, 20}, {4, 14}});
        break;
    case Glyph::Bold:
        letter(QStringLiteral("N"), true, false, false);
        break;
    case Glyph::Italic:
        letter(QStringLiteral("I"), false, true, false);
        break;
    case Glyph::Underline:
        letter(QStringLiteral("S"), false, false, true);
        break;
    case Glyph::Font:
        letter(QStringLiteral("F"), false, false, false);
        break;
    case Glyph::TextColor:
        letter(QStringLiteral("A"), true, false, false);
        p.fillRect(3, 20, 18, 3, QColor(0xD0, 0x20, 0x20));
        break;
    case Glyph::TextBack:
        p.fillRect(2, 2, 20, 20, QColor(0xFF, 0xF0, 0x40));
        letter(QStringLiteral("A"), true, false, false);
        break;
    }
    return QIcon(pm);
}

// The desktop's icon theme goes first, so the buttons match the system; drawnIcon() fills in for
// names the theme lacks.
QIcon editorIcon(const char* themeName, Glyph glyph)
{
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return drawnIcon(glyph);
}

QString applicationTitle()
{
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QStringLiteral("QZ_Brisa") : title;
}

} // namespace

ReportEditor::ReportEditor(IEditorDialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(&dialogs)
{
    setObjectName(QStringLiteral("fraEditorRTF"));
    // One style of each kind exists from the start, because style 0 is what newDocument() types
    // with and what a format without a style number falls back to in currentTextStyleChanged().
    StyleSet initial;
    TextStyle normal;
    normal.name = QStringLiteral("Normal text");
    normal.fontName = QStringLiteral("Times New Roman");
    normal.sizePt = 12;
    initial.textStyles = {normal};
    ParaStyle left;
    left.name = QStringLiteral("Left");
    initial.paraStyles = {left};
    setStyleSet(initial);

    rve = new QTextEdit(this);
    rve->setObjectName(QStringLiteral("rve"));
    rve->setAcceptRichText(true);
    SmoothImageHandler::install(*rve->document());

    buildToolbars();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    statusPanel0 = new QLabel(StatusBar1);
    statusPanel0->setObjectName(QStringLiteral("statusPanel0"));
    statusPanel0->setFixedWidth(200);
    statusPanel1 = new QLabel(StatusBar1);
    statusPanel1->setObjectName(QStringLiteral("statusPanel1"));
    statusPanel1->setFixedWidth(200);
    StatusBar1->addWidget(statusPanel0);
    StatusBar1->addWidget(statusPanel1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(rve, 1);
    layout->addWidget(StatusBar1);

    // Connected last, since these handlers write to the status panel, the boxes and the buttons
    // made above.
    connect(rve, &QTextEdit::textChanged, this, &ReportEditor::documentChanged);
    connect(rve, &QTextEdit::currentCharFormatChanged, this,
            &ReportEditor::currentTextStyleChanged);
    connect(rve, &QTextEdit::cursorPositionChanged, this, &ReportEditor::currentParaStyleChanged);
}

ReportEditor::~ReportEditor()
{
    // The size box loses the focus while the frame is taken down; that is no entry.
    cmbFontSize->removeEventFilter(this);
    // The child widgets are deleted by the base class's destructor, when this class's members are
    // already gone, so none of their signals may still lead here.
    disconnect(cmbFontSize, nullptr, this, nullptr);
    disconnect(cmbFont, nullptr, this, nullptr);
    disconnect(rve, nullptr, this, nullptr);
}

// Both bars share Panel1, which the constructor puts above the text. The alignment and font style
// buttons are connected in their loops, with the action itself as argument; the other commands are
// connected at the end.
void ReportEditor::buildToolbars()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar2 = new QToolBar(Panel1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setIconSize(QSize(24, 24));
    panelLayout->addWidget(ToolBar1);
    panelLayout->addWidget(ToolBar2);

    auto action = [&](QToolBar* bar, const char* name, const QString& tip, const char* theme,
                      Glyph glyph) {
        QAction* a = bar->addAction(editorIcon(theme, glyph), tip);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(tip);
        return a;
    };
    // Named like the commands, so that makeReportViewer() can look a separator up with findChild()
    // without a member for it.
    auto separator = [&](QToolBar* bar, const char* name) {
        QAction* a = bar->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };

    tbNew = action(ToolBar1, "tbNew", QStringLiteral("Novo"), "document-new", Glyph::New);
    tbNew->setShortcut(QKeySequence::New);
    tbOpen = action(ToolBar1, "tbOpen", QStringLiteral("Abrir..."), "document-open", Glyph::Open);
    tbOpen->setShortcut(QKeySequence::Open);
    tbSave = action(ToolBar1, "tbSave", QStringLiteral("Salvar"), "document-save", Glyph::Save);
    tbSave->setVisible(false);
    tbSaveAs = action(ToolBar1, "tbSaveAs", QStringLiteral("Salvar como..."), "document-save-as",
                      Glyph::Save);
    // Not QKeySequence::SaveAs, which some platforms leave without a key.
    tbSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    separator(ToolBar1, "ToolButton1");
    btnPrint =
        action(ToolBar1, "btnPrint", QStringLiteral("Imprimir..."), "document-print", Glyph::Print);
    btnPrint->setShortcut(QKeySequence::Print);
    btnPrintPreview = action(ToolBar1, "btnPrintPreview", QStringLiteral("Visualizar impressão"),
                             "document-print-preview", Glyph::Preview);
    separator(ToolBar1, "ToolButton3");
    btnCut = action(ToolBar1, "btnCut", QStringLiteral("Recortar"), "edit-cut", Glyph::Cut);
    btnCopy = action(ToolBar1, "btnCopy", QStringLiteral("Copiar"), "edit-copy", Glyph::Copy);
    btnPaste = action(ToolBar1, "btnPaste", QStringLiteral("Colar"), "edit-paste", Glyph::Paste);
    separator(ToolBar1, "ToolButton6");
    tbUndo = action(ToolBar1, "tbUndo", QStringLiteral("Desfazer"), "edit-undo", Glyph::Undo);
    tbRedo = action(ToolBar1, "tbRedo", QStringLiteral("Refazer"), "edit-redo", Glyph::Redo);
    separator(ToolBar1, "ToolButton2");
    btnLeft = action(ToolBar1, "btnLeft", QStringLiteral("Alinhar à esquerda"),
                     "format-justify-left", Glyph::AlignLeft);
    btnCenter = action(ToolBar1, "btnCenter", QStringLiteral("Centralizar"),
                       "format-justify-center", Glyph::AlignCenter);
    btnRight = action(ToolBar1, "btnRight", QStringLiteral("Alinhar à direita"),
                      "format-justify-right", Glyph::AlignRight);
    btnJustify = action(ToolBar1, "btnJustify", QStringLiteral("Justificar"), "format-justify-fill",
                        Glyph::AlignJustify);
    int tag = 0;
    // The four act as one choice without an action group: applyAlignment() unchecks the others
    // itself.
    for (QAction* a : {btnLeft, btnCenter, btnRight, btnJustify}) {
        a->setCheckable(true);
        a->setData(tag++);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] { applyAlignment(a); });
    }
    separator(ToolBar1, "ToolButton9");
    tbIdentDec = action(ToolBar1, "tbIdentDec", QStringLiteral("Diminuir recuo"),
                        "format-indent-less", Glyph::IndentLess);
    tbIdentInc = action(ToolBar1, "tbIdentInc", QStringLiteral("Aumentar recuo"),
                        "format-indent-more", Glyph::IndentMore);
    // Hidden in the editor; makeReportViewer() shows it in place of the separators it hides.
    ToolButton14 = separator(ToolBar1, "ToolButton14");
    ToolButton14->setVisible(false);
    tbParaBackColor = action(ToolBar1, "tbParaBackColor", QStringLiteral("Fundo do parágrafo"),
                             "format-fill-color", Glyph::ParaBack);
    separator(ToolBar1, "ToolButton17");

    cmbFont = new QComboBox(ToolBar2);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFont->setEditable(false);
    cmbFont->setMaxVisibleItems(20);
    cmbFont->setMinimumContentsLength(18);
    cmbFont->setToolTip(QStringLiteral("Fonte"));
    ToolBar2->addWidget(cmbFont);
    separator(ToolBar2, "ToolButton19");
    cmbFontSize = new QComboBox(ToolBar2);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    // A typed size is applied to the text but does not join the list.
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontSize->setMaxVisibleItems(20);
    cmbFontSize->setMinimumContentsLength(3);
    // What is typed is read as typed: completed to an item, "7" would become "72".
    cmbFontSize->setCompleter(nullptr);
    cmbFontSize->setToolTip(QStringLiteral("Tamanho"));
    cmbFontSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                           "28", "36", "48", "72"});
    // The keys typed into the box and its loss of focus reach the box itself, which hands
    // them on to its line edit directly, past any filter there.
    cmbFontSize->installEventFilter(this);
    ToolBar2->addWidget(cmbFontSize);
    separator(ToolBar2, "ToolButton20");
    btnBold =
        action(ToolBar2, "btnBold", QStringLiteral("Negrito"), "format-text-bold", Glyph::Bold);
    btnItalic = action(ToolBar2, "btnItalic", QStringLiteral("Itálico"), "format-text-italic",
                       Glyph::Italic);
    btnUnderline = action(ToolBar2, "btnUnderline", QStringLiteral("Sublinhado"),
                          "format-text-underline", Glyph::Underline);
    // The tags are the codes convertTextStyle() expects: 1 bold, 2 italic, 3 underline.
    // toggleFontStyle() passes them on unchanged, so the order of this list matters.
    tag = 1;
    for (QAction* a : {btnBold, btnItalic, btnUnderline}) {
        a->setCheckable(true);
        a->setData(tag++);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] { toggleFontStyle(a); });
    }
    btnBold->setShortcut(QKeySequence::Bold);
    btnItalic->setShortcut(QKeySequence::Italic);
    btnUnderline->setShortcut(QKeySequence::Underline);
    separator(ToolBar2, "ToolButton21");
    ToolButton26 = action(ToolBar2, "ToolButton26", QStringLiteral("Fonte..."),
                          "preferences-desktop-font", Glyph::Font);
    ToolButton27 = action(ToolBar2, "ToolButton27", QStringLiteral("Cor do texto"),
                          "format-text-color", Glyph::TextColor);
    ToolButton28 = action(ToolBar2, "ToolButton28", QStringLiteral("Fundo do texto"),
                          "format-text-highlight", Glyph::TextBack);
    separator(ToolBar2, "ToolButton25")->setVisible(false);

    connect(tbNew, &QAction::triggered, this, &ReportEditor::fileNew);
    connect(tbOpen, &QAction::triggered, this, &ReportEditor::fileOpen);
    connect(tbSave, &QAction::triggered, this, &ReportEditor::fileSave);
    connect(tbSaveAs, &QAction::triggered, this, &ReportEditor::fileSaveAs);
    connect(btnPrint, &QAction::triggered, this, &ReportEditor::printDocument);
    connect(btnPrintPreview, &QAction::triggered, this, &ReportEditor::previewDocument);
    connect(btnCut, &QAction::triggered, this, [this] { rve->cut(); });
    connect(btnCopy, &QAction::triggered, this, [this] { rve->copy(); });
    connect(btnPaste, &QAction::triggered, this, [this] { rve->paste(); });
    connect(tbUndo, &QAction::triggered, this, [this] { rve->undo(); });
    connect(tbRedo, &QAction::triggered, this, [this] { rve->redo(); });
    connect(tbIdentDec, &QAction::triggered, this, &ReportEditor::decreaseIndent);
    connect(tbIdentInc, &QAction::triggered, this, &ReportEditor::increaseIndent);
    connect(tbParaBackColor, &QAction::triggered, this, &ReportEditor::pickParagraphBackground);
    // activated comes from a choice of the user, not from setCurrentIndex(), so showing the
    // caret's font in the box applies nothing.
    connect(cmbFont, &QComboBox::activated, this, &ReportEditor::applyFontFromBox);
    // On leaving the box Qt picks the list item equal to its text and reports it as
    // activated; only a choice from the list is one.
    connect(cmbFontSize, &QComboBox::activated, this, [this] {
        if (!m_sizeBoxLeft)
            applyFontSize();
    });
    connect(ToolButton26, &QAction::triggered, this, &ReportEditor::pickFont);
    connect(ToolButton27, &QAction::triggered, this, &ReportEditor::pickFontColor);
    connect(ToolButton28, &QAction::triggered, this, &ReportEditor::pickTextBackground);
}

// Until this runs the font box is empty, and currentTextStyleChanged() finds no font to show in
// it. If the present text is modified, newDocument() asks about it first and may leave it in
// place.
void ReportEditor::initEditor()
{
    cmbFont->clear();
    cmbFont->addItems(QFontDatabase::families());
    newDocument();
}

// The styles present now count as standard: deleteUnusedStyles() keeps them even when unused and
// drops only ones appended later. The document itself is not touched, so the style numbers in its
// formats refer to the new set from here on.
void ReportEditor::setStyleSet(const StyleSet& styles)
{
    rvs = styles;
    m_standardTextStyles = rvs.textStyles.size();
    m_standardParaStyles = rvs.paraStyles.size();
}

// Turns the editor into a read-only viewer that still saves, prints and previews. The change is
// one way: nothing here brings the hidden commands back.
void ReportEditor::makeReportViewer()
{
    for (QAction* a : {tbNew, tbOpen, btnCut, btnCopy, btnPaste, tbUndo, tbRedo, tbIdentDec,
                       tbIdentInc, tbParaBackColor})
        a->setVisible(false);
    // Only the separators between shown commands stay, so no row of bare separators
    // is left behind the three commands.
    for (const char* name :
         {"ToolButton3", "ToolButton6", "ToolButton2", "ToolButton9", "ToolButton17"}) {
        if (QAction* separator = ToolBar1->findChild<QAction*>(QString::fromLatin1(name)))
            separator->setVisible(false);
    }
    ToolButton14->setVisible(true);
    ToolBar2->setVisible(false);
    // Ctrl+Shift+S stays the window's: it saves the project, not the report.
    tbSaveAs->setShortcut(QKeySequence());
    rve->setReadOnly(true);
    // Comes after setReadOnly(), which sets interaction flags of its own; this adds selecting with
    // the keyboard.
    rve->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Both steps belong together: documentChanged() only sets the text "Modificado" and does not take
// it away, so the panel is emptied here.
void ReportEditor::markUnmodified()
{
    rve->document()->setModified(false);
    setStatus(QString());
}

// Shows a document built elsewhere. It gets no new parent, so its owner stays the same and must
// keep it alive while it is shown. The file name is cleared, so the next save asks for one.
void ReportEditor::showDocument(QTextDocument* document)
{
    m_fileName.clear();
    rve->setDocument(document);
    SmoothImageHandler::install(*document);
    markUnmodified();
    rve->moveCursor(QTextCursor::Start);
    currentTextStyleChanged();
    currentParaStyleChanged();
}

void ReportEditor::setStatus(const QString& text)
{
    statusPanel0->setText(text);
}

// The signal alone is not enough: the panel changes only if the document counts as modified.
void ReportEditor::documentChanged()
{
    if (rve->document()->isModified())
        setStatus(kModified);
}

// True means the caller may throw the current text away: it was unmodified, was saved, or the user
// chose No. A save that fails or is cancelled in its dialog gives false, just like Cancel, so the
// text is kept.
bool ReportEditor::askToSave()
{
    if (!rve->document()->isModified())
        return true;
    switch (m_dialogs->ask(this, QStringLiteral("Salvar arquivo agora?"),
                           QStringLiteral("Arquivo modificado"))) {
    case Answer::Yes:
        return fileSave();
    case Answer::No:
        return true;
    case Answer::Cancel:
        return false;
    }
    return false;
}

bool ReportEditor::newDocument()
{
    if (!askToSave())
        return false;
    m_fileName.clear();
    rve->clear();
    // Comes after clear(), so that only the styles of the empty document count as used and the
    // ones appended for the old text go.
    deleteUnusedStyles();
    // An empty document types in the first styles of the set.
    QTextCursor c(rve->document());
    c.setBlockFormat(rvs.blockFormat(0));
    c.setBlockCharFormat(rvs.charFormat(0));
    rve->setCurrentCharFormat(rvs.charFormat(0));
    // Setting the formats above leaves undo steps and marks the document changed. Without this
    // call and the next, Undo would strip the starting format and askToSave() would ask about an
    // empty document.
    rve->document()->clearUndoRedoStacks();
    markUnmodified();
    currentTextStyleChanged();
    currentParaStyleChanged();
    return true;
}

// Drops the styles no text uses, except the standard ones: it collects the numbers in use, shrinks
// both lists, then renumbers the paragraphs and fragments whose style has moved.
void ReportEditor::deleteUnusedStyles()
{
    std::set<int> usedText;
    std::set<int> usedPara;
    QTextDocument* doc = rve->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        usedPara.insert(paraStyleOf(b.blockFormat()));
        // A paragraph's own character format counts too: an empty paragraph has no fragments to
        // show which style it types in.
        usedText.insert(textStyleOf(b.charFormat()));
        for (auto it = b.begin(); !it.atEnd(); ++it)
            usedText.insert(textStyleOf(it.fragment().charFormat()));
    }
    // Returns a map from old number to new. With 2 standard styles out of 4 and only number 3 used
    // besides, it is {0, 1, 0, 2}: style 2 is dropped and 3 becomes 2. The 0 of a dropped style is
    // not looked up, as nothing uses that style.
    auto keep = [](auto& styles, std::size_t standard, const std::set<int>& used) {
        std::vector<int> map(styles.size(), 0);
        std::decay_t<decltype(styles)> kept;
        for (std::size_t i = 0; i < styles.size(); ++i) {
            if (i < standard || used.count(int(i))) {
                map[i] = int(kept.size());
                kept.push_back(styles[i]);
            }
        }
        styles = kept;
        return map;
    };
    const std::vector<int> textMap = keep(rvs.textStyles, m_standardTextStyles, usedText);
    const std::vector<int> paraMap = keep(rvs.paraStyles, m_standardParaStyles, usedPara);

    // The styles kept after a dropped one move down: renumber what uses them.
    auto moved = [](const std::vector<int>& map, int n) {
        // Negative numbers and numbers past the map are left as they are, and unmoved ones cause
        // no format change.
        return n >= 0 && n < int(map.size()) && map[std::size_t(n)] != n;
    };
    QTextCursor c(doc);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        c.setPosition(b.position());
        const int p = paraStyleOf(b.blockFormat());
        if (moved(paraMap, p)) {
            // Merged, not set: only the style number changes and the rest of the paragraph's
            // format stays.
            QTextBlockFormat f;
            f.setProperty(kParaStyleProperty, paraMap[std::size_t(p)]);
            c.mergeBlockFormat(f);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int t = textStyleOf(frag.charFormat());
            if (!moved(textMap, t))
                continue;
            QTextCharFormat f;
            f.setProperty(kTextStyleProperty, textMap[std::size_t(t)]);
            QTextCursor s(doc);
            s.setPosition(frag.position());
            s.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            s.mergeCharFormat(f);
        }
    }
}

void ReportEditor::fileNew()
{
    newDocument();
}

void ReportEditor::fileOpen()
{
    // Asked before the file dialog, so a Cancel spares the user choosing a file.
    if (!askToSave())
        return;
    const std::optional<QString> name = m_dialogs->openFileName(this);
    if (!name)
        return;
    openFile(*name);
}

// Replaces the current text without asking; the caller asks first, as fileOpen() does. The file is
// read into a separate document, so when reading fails the text, the file name and the modified
// flag stay as they were.
bool ReportEditor::openFile(const QString& path)
{
    RtfReadReport report;
    std::unique_ptr<QTextDocument> doc;
    try {
        doc = readRtfFile(path, &report);
    } catch (const RtfReadError& e) {
        m_dialogs->message(this, e.message(), applicationTitle(), MessageIcon::Error);
        return false;
    }
    // Reading adds the styles the file needs.
    adoptDocumentStyles(*doc, rvs);
    QTextDocument* d = doc.release();
    // The text widget becomes the owner in place of the unique_ptr, which gave the document up
    // with release().
    d->setParent(rve);
    rve->setDocument(d);
    SmoothImageHandler::install(*d);
    m_fileName = path;
    markUnmodified();
    currentTextStyleChanged();
    currentParaStyleChanged();
    if (report.picturesSkipped > 0) {
        m_dialogs->message(this,
                           QStringLiteral("Algumas imagens do arquivo \"%1\" não puderam ser lidas "
                                          "e foram deixadas de fora.")
                               .arg(QFileInfo(path).fileName()),
                           applicationTitle(), MessageIcon::Information);
    }
    return true;
}

// Reports a failure in a box and returns false, without clearing the modified flag. Remembering
// the file name is left to the caller.
bool ReportEditor::saveTo(const QString& path)
{
    try {
        const std::optional<DocumentFormat> format = documentFormatForPath(path);
        // Names without a known extension are written as RTF.
        exportDocument(*rve->document(), rvs, path, format.value_or(DocumentFormat::Rtf));
    } catch (const std::exception& e) {
        m_dialogs->message(this, QString::fromUtf8(e.what()), applicationTitle(),
                           MessageIcon::Error);
        return false;
    }
    markUnmodified();
    return true;
}

bool ReportEditor::fileSave()
{
    if (m_fileName.isEmpty())
        return fileSaveAs();
    return saveTo(m_fileName);
}

bool ReportEditor::fileSaveAs()
{
    // The dialog proposes the file's own name, or m_proposedFileName for a document that has none
    // yet.
    const std::optional<QString> name =
        m_dialogs->saveFileName(this, m_fileName.isEmpty() ? m_proposedFileName : m_fileName);
    if (!name)
        return false;
    if (!saveTo(*name))
        return false;
    // Taken over only after the write succeeded, so a failed save leaves the old name for the next
    // Save.
    m_fileName = *name;
    return true;
}

// Lays the pages out for the chosen printer and paints them. A cancelled dialog or an empty layout
// ends it silently; a std::exception ends in the same box as a missing printer.
void ReportEditor::printDocument()
{
    auto noPrinter = [this] {
        m_dialogs->message(this, kNoPrinter, applicationTitle(), MessageIcon::Information);
    };
    try {
        if (!m_dialogs->hasPrinters()) {
            noPrinter();
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        RVPrint1.setSource(rve->document());
        // Applied before the dialog too, so that it opens with the print settings' margins.
        RVPrint1.applyTo(printer);
        if (!m_dialogs->setupPrinter(this, printer))
            return;
        // The print settings' margins, whatever the dialog proposed.
        RVPrint1.applyTo(printer);
        printer.setDocName(applicationTitle());
        printer.setCopyCount(1);
        printer.setCollateCopies(false);
        if (RVPrint1.pageCount(printer) < 1)
            return;
        if (!RVPrint1.paint(printer))
            noPrinter();
    } catch (const std::exception&) {
        noPrinter();
    }
}

// Runs the preview to its end and prints only afterwards: the print button closes the window, and
// printDocument() then starts over with a printer of its own, the one here serving the preview
// alone.
void ReportEditor::previewDocument()
{
    // These margins stay for later prints.
    RVPrint1.setSource(rve->document());
    RVPrint1.setMarginsMm(ReportPrinter::kPreviewMarginMm);
    QPrinter printer(QPrinter::HighResolution);
    if (!m_dialogs->hasPrinters()) {
        // No printer on the system: the pages are laid out for an A4 PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    RVPrint1.applyTo(printer);
    // Declared after printer, so the window is destroyed first, as it needs the printer for as
    // long as it lives.
    PrintPreview preview(RVPrint1, printer, *m_dialogs, window());
    preview.firstPage();
    m_dialogs->showModal(preview);
    if (preview.printChosen())
        printDocument();
}

int ReportEditor::textStyleAt(const QTextCharFormat& format)
{
    return adoptTextStyle(rvs, format);
}

int ReportEditor::paraStyleAt(const QTextBlockFormat& format)
{
    return adoptParaStyle(rvs, format);
}

// Copies the old style, changes what the code names and returns the number of a style with these
// values, found in rvs or appended to it; the old style itself is not edited. The new value must
// be in place beforehand: codes 1 to 3 read the buttons, 4 m_fontName, 5 m_dialogFont, 6
// m_fontSize, 7 and 8 m_color. An unknown code changes nothing.
int ReportEditor::convertTextStyle(int oldStyle, int code)
{
    TextStyle s = rvs.textStyle(oldStyle);
    switch (code) {
    case 1:
        // A checkable action has already switched when triggered is sent, so this is the state the
        // user wants, also for a selection that mixes bold and plain text.
        s.bold = btnBold->isChecked();
        break;
    case 2:
        s.italic = btnItalic->isChecked();
        break;
    case 3:
        s.underline = btnUnderline->isChecked();
        break;
    case 4:
        s.fontName = m_fontName;
        break;
    case 5:
        s.fontName = m_dialogFont.family();
        // A font set in pixels has a point size of -1; the old size then stays.
        if (m_dialogFont.pointSizeF() > 0)
            s.sizePt = m_dialogFont.pointSizeF();
        s.bold = m_dialogFont.bold();
        s.italic = m_dialogFont.italic();
        s.underline = m_dialogFont.underline();
        s.strikeOut = m_dialogFont.strikeOut();
        break;
    case 6:
        s.sizePt = m_fontSize;
        break;
    case 7:
        s.color = m_color;
        break;
    case 8:
        s.backColor = m_color;
        break;
    default:
        break;
    }
    return findOrAppendTextStyle(rvs, s);
}

// Works like convertTextStyle(), for paragraphs: 1 is the alignment, 2 and 3 the indent, 4 the
// background from m_color.
int ReportEditor::convertParaStyle(int oldStyle, int code)
{
    ParaStyle s = rvs.paraStyle(oldStyle);
    switch (code) {
    case 1:
        // applyAlignment() has checked exactly one button before this; Justify is what remains.
        s.alignment = btnLeft->isChecked()     ? ParaAlignment::Left
                      : btnRight->isChecked()  ? ParaAlignment::Right
                      : btnCenter->isChecked() ? ParaAlignment::Center
                                               : ParaAlignment::Justify;
        break;
    case 2:
        // Steps of 20 between 0 and 200: here 190 goes to 200, and in the next case 10 goes back
        // to 0.
        s.leftIndent = std::min(s.leftIndent + 20, 200);
        break;
    case 3:
        s.leftIndent = std::max(s.leftIndent - 20, 0);
        break;
    case 4:
        s.background = m_color;
        break;
    default:
        break;
    }
    return findOrAppendParaStyle(rvs, s);
}

// Changes the selected text piece by piece, each piece keeping the style values the code does not
// touch: making a selection of two fonts bold leaves both fonts. The codes are those of
// convertTextStyle().
void ReportEditor::applyTextConversion(int code)
{
    QTextCursor sel = rve->textCursor();
    if (!sel.hasSelection()) {
        // No selection: the style the caret types with.
        const QTextCharFormat current = rve->currentCharFormat();
        const int style = convertTextStyle(textStyleAt(current), code);
        rve->setCurrentCharFormat(styledCharFormat(rvs, style, current));
        currentTextStyleChanged();
        return;
    }
    const int start = sel.selectionStart();
    const int end = sel.selectionEnd();
    QTextDocument* doc = rve->document();
    struct Span
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    // The new formats are gathered before the first is set, because setting one can split or join
    // the fragments being walked over.
    std::vector<Span> spans;
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // The part of the fragment inside the selection: for a selection from 5 to 12, a
            // fragment from 3 to 9 gives 5 to 9.
            const int s = std::max(frag.position(), start);
            const int e = std::min(frag.position() + frag.length(), end);
            const QTextCharFormat cf = frag.charFormat();
            // A picture is a character whose format names the image; giving it a plain text format
            // would lose the picture.
            if (s >= e || cf.isImageFormat())
                continue;
            const int style = convertTextStyle(textStyleAt(cf), code);
            spans.push_back({s, e, styledCharFormat(rvs, style, cf)});
        }
    }
    QTextCursor c(doc);
    // One edit block makes a single undo step of all the spans.
    c.beginEditBlock();
    for (const Span& s : spans) {
        c.setPosition(s.start);
        c.setPosition(s.end, QTextCursor::KeepAnchor);
        c.setCharFormat(s.format);
    }
    c.endEditBlock();
    currentTextStyleChanged();
}

// Works on whole paragraphs, from the one where the selection starts to the one where it ends.
// Without a selection both ends are the caret, so its paragraph alone changes.
void ReportEditor::applyParaConversion(int code)
{
    const QTextCursor sel = rve->textCursor();
    QTextDocument* doc = rve->document();
    const QTextBlock first = doc->findBlock(sel.selectionStart());
    const QTextBlock last = doc->findBlock(sel.selectionEnd());
    QTextCursor c(doc);
    c.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const QTextBlockFormat old = b.blockFormat();
        const int style = convertParaStyle(paraStyleAt(old), code);
        QTextBlockFormat f = rvs.blockFormat(style);
        // setBlockFormat() replaces the whole format, so the old paragraph's page break is carried
        // over by hand.
        f.setPageBreakPolicy(old.pageBreakPolicy());
        c.setPosition(b.position());
        c.setBlockFormat(f);
        if (b == last)
            break;
    }
    c.endEditBlock();
    currentParaStyleChanged();
}

void ReportEditor::focusView()
{
    if (isVisible())
        rve->setFocus();
}

void ReportEditor::toggleFontStyle(QAction* button)
{
    applyTextConversion(button->data().toInt());
}

void ReportEditor::applyFontFromBox()
{
    // While m_updating is set the box is being given the caret's font, which is no choice of the
    // user.
    if (cmbFont->currentIndex() < 0 || m_updating)
        return;
    m_fontName = cmbFont->currentText();
    applyTextConversion(4);
    focusView();
}

// Called on Enter, on a choice from the list and on leaving the box after typing. An empty box
// applies nothing.
void ReportEditor::applyFontSize()
{
    const QString text = cmbFontSize->currentText().trimmed();
    // The size is applied once: handing the focus back to the text leaves the box again.
    cmbFontSize->lineEdit()->setModified(false);
    if (text.isEmpty() || m_updating)
        return;
    bool ok = false;
    const int size = text.toInt(&ok);
    // Not a whole number, or no size a font can have: 10.
    m_fontSize = ok && size >= 1 && size <= 1638 ? size : 10;
    applyTextConversion(6);
    focusView();
}

void ReportEditor::pickFont()
{
    const TextStyle s = rvs.textStyle(textStyleAt(rve->currentCharFormat()));
    QFont initial(s.fontName);
    initial.setPointSizeF(s.sizePt);
    initial.setBold(s.bold);
    initial.setItalic(s.italic);
    initial.setUnderline(s.underline);
    initial.setStrikeOut(s.strikeOut);
    const std::optional<QFont> font = m_dialogs->chooseFont(this, initial);
    if (!font)
        return;
    m_dialogFont = *font;
    applyTextConversion(5);
}

void ReportEditor::pickFontColor()
{
    const TextStyle s = rvs.textStyle(textStyleAt(rve->currentCharFormat()));
    const std::optional<QColor> color = m_dialogs->chooseColor(this, s.color);
    if (!color)
        return;
    m_color = *color;
    applyTextConversion(7);
}

// Has three outcomes: no value for Cancel, in the question or in the colour dialog; an invalid
// QColor for transparent; else the chosen colour. Callers must test the optional and not the
// colour, or transparent would count as Cancel.
std::optional<QColor> ReportEditor::askBackground(const QString& question, const QColor& current)
{
    const Answer a = m_dialogs->ask(this, question, QStringLiteral("Fundo do Texto"));
    if (a == Answer::Cancel)
        return std::nullopt;
    if (a == Answer::Yes)
        return QColor(); // transparent
    // The colour dialog opens on the present background, or on white when there is none.
    return m_dialogs->chooseColor(this, current.isValid() ? current : QColor(Qt::white));
}

void ReportEditor::pickTextBackground()
{
    const TextStyle s = rvs.textStyle(textStyleAt(rve->currentCharFormat()));
    const std::optional<QColor> color = askBackground(
        QStringLiteral("Fazer com que o fundo do texto selecionado fique transparente?\n"
                       "(SIM - transparente; NÃO - escolher cor)"),
        s.backColor);
    if (!color)
        return;
    m_color = *color;
    applyTextConversion(8);
}

void ReportEditor::applyAlignment(QAction* button)
{
    // A click on the button already checked has just unchecked it; all are cleared and the clicked
    // one is set, so exactly one is left for convertParaStyle() to read. setChecked() does not
    // send triggered, so this does not call itself.
    for (QAction* a : {btnLeft, btnCenter, btnRight, btnJustify})
        a->setChecked(false);
    button->setChecked(true);
    applyParaConversion(1);
}

void ReportEditor::increaseIndent()
{
    applyParaConversion(2);
}

void ReportEditor::decreaseIndent()
{
    applyParaConversion(3);
}

void ReportEditor::pickParagraphBackground()
{
    const ParaStyle s = rvs.paraStyle(paraStyleAt(rve->textCursor().block().blockFormat()));
    const std::optional<QColor> color = askBackground(
        QStringLiteral("Fazer com que o fundo do parágrado selecionado fique transparente?\n"
                       "(SIM - transparente; NÃO - escolher cor)"),
        s.background);
    if (!color)
        return;
    m_color = *color;
    applyParaConversion(4);
}

// Shows the caret's format in the boxes and buttons. m_updating marks the time this takes, so that
// the handlers of the two boxes apply nothing meanwhile.
void ReportEditor::currentTextStyleChanged()
{
    m_updating = true;
    const QTextCharFormat f = rve->currentCharFormat();
    const int named = textStyleOf(f);
    const TextStyle s = textStyleFromFormat(f, rvs.textStyle(named >= 0 ? named : 0));
    // findText() gives -1 for a font that is not in the list, and the box then shows no font.
    cmbFont->setCurrentIndex(cmbFont->findText(s.fontName));
    cmbFontSize->setEditText(QString::number(s.sizePt));
    btnBold->setChecked(s.bold);
    btnItalic->setChecked(s.italic);
    btnUnderline->setChecked(s.underline);
    m_updating = false;
}

void ReportEditor::currentParaStyleChanged()
{
    const Qt::Alignment a = rve->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Left is whatever is none of the other three, so a paragraph with no alignment set shows as
    // left too.
    btnLeft->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    btnCenter->setChecked(a & Qt::AlignHCenter);
    btnRight->setChecked(a & Qt::AlignRight);
    btnJustify->setChecked(a & Qt::AlignJustify);
}

// Sees the size box's events before the box does. m_sizeBoxLeft is therefore set before the box
// sends its own activated on losing the focus, and it is cleared when the focus comes in again.
bool ReportEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbFontSize) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Handled here and kept from the box, which could otherwise send activated for the
                // same key and apply the size twice.
                applyFontSize();
                return true; // swallowed
            }
        } else if (event->type() == QEvent::FocusIn) {
            m_sizeBoxLeft = false;
        } else if (event->type() == QEvent::FocusOut) {
            // Only a size typed there: passing through the box must not give the whole
            // selection the size shown at the caret. Opening the box's own list, or another
            // window coming to the front, is not leaving it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (cmbFontSize->lineEdit()->isModified() && reason != Qt::PopupFocusReason &&
                reason != Qt::ActiveWindowFocusReason)
                applyFontSize();
            m_sizeBoxLeft = reason != Qt::PopupFocusReason;
        }
    }
    return QWidget::eventFilter(watched, event);
}
