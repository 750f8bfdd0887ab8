#include "shell/TFrm_PDin.h"

#include "core/Notifier.h"
#include "project/ProjectFile.h"
#include "shell/DisplayLocale.h"
#include "shell/TdlgAbout.h"
#include "shell/TdlgConfig.h"
#include "shell/WizardTabWidget.h"
#include "shell/pages/PageCoefArrasto.h"
#include "shell/pages/PageCpeParedes.h"
#include "shell/pages/PageCpeTelhado.h"
#include "shell/pages/PageCpi.h"
#include "shell/pages/PageDimensoes.h"
#include "shell/pages/PagePDin.h"
#include "shell/pages/PageResultados.h"
#include "shell/pages/PageS1.h"
#include "shell/pages/PageS2.h"
#include "shell/pages/PageS3.h"
#include "shell/pages/PageV0.h"
#include "shell/pages/WidgetSync.h"
#include "view3d/TfraOpenGL.h"
#include "view3d/ViewGlider.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The pages were laid out for 688 × 553 pixels in an 11-pixel font; today's fonts and the
// S1 picture (480 pixels high) need more room than that.
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 680;
constexpr int kBottomBarHeight = 43;
} // namespace

TFrm_PDin::TFrm_PDin(const DataFolder& data, INotifier& notifier, IFileDialogs& dialogs,
                     QWidget* parent)
    : QMainWindow(parent), m_data(data), m_notifier(notifier), m_dialogs(dialogs),
      m_flow(m_analysis, notifier, this)
{
    setObjectName(QStringLiteral("Frm_PDin"));
    useLocaleDecimalSeparator();

    buildMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(0);
    buildPages();
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildBottomBar());
    setCentralWidget(central);

    TfraOpenGL* figure = m_pageDimensoes->figure();
    figure->PrepareFigure();
    m_glider = std::make_unique<ViewGlider>(*figure);
    m_glider->setTiming(kGlideSteps, kGlideStepDelayMs);
    // A drag of the figure keeps the repaint timer going like a glide does.
    connect(figure, &TfraOpenGL::viewChangedByUser, this, [this] {
        if (!m_repaintTimer.isActive())
            m_repaintTimer.start();
    });

    m_repaintTimer.setInterval(kRepaintIntervalMs);
    connect(&m_repaintTimer, &QTimer::timeout, this, &TFrm_PDin::figureTick);

    // Ctrl+A is "&Abrir" here, also while a text field (which would select all) has focus.
    qApp->installEventFilter(this);

    updateCaption();
    refreshFromModel();
    resize(QSize(kDefaultWidth, kDefaultHeight).expandedTo(minimumSizeHint()));
}

TFrm_PDin::~TFrm_PDin()
{
    qApp->removeEventFilter(this);
    // No step of a glide may reach the figure once it is going away.
    m_glider->stop();
    m_repaintTimer.stop();
    m_pageDimensoes->figure()->ReleaseLabelFonts();
    // The pages hold the record by reference, so they go first; what they still commit
    // on the way out (an open grid cell) no longer reaches the window.
    for (WizardPage* page : m_wizardPages)
        disconnect(page, nullptr, this, nullptr);
    m_wizardPages.clear();
    delete takeCentralWidget();
}

void TFrm_PDin::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    auto addItem = [this](QMenu* menu, const QString& text, const QString& name,
                          const QKeySequence& keys, void (TFrm_PDin::*handler)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    addItem(file, QStringLiteral("&Novo"), QStringLiteral("mnuFileNew"),
            QKeySequence(Qt::CTRL | Qt::Key_N), &TFrm_PDin::mnuFileNewClick);
    m_actOpen = addItem(file, QStringLiteral("&Abrir"), QStringLiteral("mnuFileOpen"),
                        QKeySequence(Qt::CTRL | Qt::Key_A), &TFrm_PDin::mnuFileOpenClick);
    addItem(file, QStringLiteral("&Salvar"), QStringLiteral("mnuFileSave"),
            QKeySequence(Qt::CTRL | Qt::Key_S), &TFrm_PDin::mnuFileSaveClick);
    addItem(file, QStringLiteral("Sal&var Como..."), QStringLiteral("SalvarComo1"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TFrm_PDin::SalvarComo1Click);
    file->addSeparator();
    addItem(file, QStringLiteral("Sai&r"), QStringLiteral("mnuFileExit"), QKeySequence(),
            &TFrm_PDin::mnuFileExitClick);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Editar"));
    addItem(edit, QStringLiteral("Configurações"), QStringLiteral("mnuEditConfig"), QKeySequence(),
            &TFrm_PDin::mnuEditConfigClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("A&juda"));
    addItem(help, QStringLiteral("Sobre..."), QStringLiteral("mnuHelpAbout"),
            QKeySequence(Qt::Key_F1), &TFrm_PDin::mnuHelpAboutClick);
}

void TFrm_PDin::addPage(WizardPage* page, Page which)
{
    m_pages->addTab(page, QString::fromUtf8(pageCaption(which)));
    m_wizardPages.push_back(page);
    connect(page, &WizardPage::edited, this, &TFrm_PDin::refreshFromModel);
}

void TFrm_PDin::buildPages()
{
    m_pages = new WizardTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    connect(m_pages, &WizardTabWidget::pageRequested, this, &TFrm_PDin::pageRequested);

    CWindAnalysis& a = m_analysis;
    m_pageDimensoes = new PageDimensoes(a);
    addPage(m_pageDimensoes, Page::Dimensoes);
    m_pageV0 = new PageV0(a, m_data);
    addPage(m_pageV0, Page::V0);
    addPage(new PageS1(a, m_data), Page::S1);
    addPage(new PageS2(a), Page::S2);
    addPage(new PageS3(a), Page::S3);
    addPage(new PagePDin(a), Page::PDin);
    m_pageCpeParedes = new PageCpeParedes(a);
    addPage(m_pageCpeParedes, Page::CpeParedes);
    m_pageCpeTelhado = new PageCpeTelhado(a);
    addPage(m_pageCpeTelhado, Page::CpeTelhado);
    addPage(new PageCpi(a, m_notifier), Page::Cpi);
    m_pageCoefArrasto = new PageCoefArrasto(a, m_data, m_notifier);
    addPage(m_pageCoefArrasto, Page::CoefArrasto);
    m_pageResultados = new PageResultados(a, m_data, m_notifier);
    addPage(m_pageResultados, Page::Resultados);
}

QWidget* TFrm_PDin::buildBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlBotoes"));
    bar->setFixedHeight(kBottomBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 6, 0, 8);
    row->addStretch(1);
    m_back = new QPushButton(QStringLiteral("&Anterior"), bar);
    m_back->setObjectName(QStringLiteral("BB_Anter"));
    m_next = new QPushButton(QStringLiteral("&Próximo"), bar);
    m_next->setObjectName(QStringLiteral("butProximo"));
    m_next->setDefault(false);
    for (QPushButton* b : {m_back, m_next}) {
        b->setMinimumWidth(100);
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(m_back, &QPushButton::clicked, this, &TFrm_PDin::BB_AnterClick);
    connect(m_next, &QPushButton::clicked, this, &TFrm_PDin::butProximoClick);
    return bar;
}

void TFrm_PDin::refreshFromModel()
{
    // Focus moves made while the pages refresh ask for views; they refresh afterwards.
    if (m_refreshing)
        return;
    m_refreshing = true;
    for (WizardPage* page : m_wizardPages)
        page->refreshFromModel();
    updateNavigation();
    m_refreshing = false;

    if (m_analysis.ViewRequestCount != m_seenViewCount || m_analysis.Kind != m_seenKind) {
        TfraOpenGL* figure = m_pageDimensoes->figure();
        const bool newRequest =
            m_analysis.ViewRequestCount != m_seenViewCount && m_analysis.ViewRequestCount > 0;
        m_seenViewCount = m_analysis.ViewRequestCount;
        m_seenKind = m_analysis.Kind;
        // The kind and the emphasis show at once; the view glides.
        figure->setBuildingKind(m_analysis.Kind);
        if (newRequest)
            m_glider->AnimateViewTo(m_analysis.RequestedView);
        if (m_repaintTimer.isActive()) {
            m_figureDirty = true;
        } else {
            // The first change is drawn at once, with the page it belongs to; the timer
            // only gathers the steps and changes that follow it in quick succession.
            figure->update();
            m_repaintTimer.start();
        }
    }
}

void TFrm_PDin::figureTick()
{
    // An idle window stops the timer; the next change, glide or drag starts it again.
    TfraOpenGL* figure = m_pageDimensoes->figure();
    if (!m_figureDirty && !m_glider->isRunning() && !figure->isDragging()) {
        m_repaintTimer.stop();
        return;
    }
    m_figureDirty = false;
    figure->update();
}

bool TFrm_PDin::isFigureGliding() const
{
    return m_glider->isRunning();
}

void TFrm_PDin::updateNavigation()
{
    for (int i = 0; i < kPageCount; ++i) {
        const bool visible = m_flow.isPageVisible(static_cast<Page>(i));
        if (m_pages->isTabVisible(i) != visible)
            m_pages->setTabVisible(i, visible);
    }
    syncEnabled(m_back, m_flow.canGoBack());
    syncEnabled(m_next, m_flow.canGoNext());
}

void TFrm_PDin::updateCaption()
{
    setWindowTitle(toQ(windowCaption(m_analysis)));
}

void TFrm_PDin::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_flow.start();
    refreshFromModel();
    m_pageDimensoes->fieldEdit(Field::DimA)->setFocus(Qt::OtherFocusReason);
}

void TFrm_PDin::closeEvent(QCloseEvent* event)
{
    if (m_analysis.Modified) {
        switch (m_notifier.ask(kAskSaveChanges, QuestionButtons::YesNoCancel)) {
        case Answer::Yes:
            // A cancelled or failed save keeps the window, and the changes, open.
            if (!saveProject(false)) {
                event->ignore();
                return;
            }
            break;
        case Answer::No:
            break;
        case Answer::Cancel:
            event->ignore();
            return;
        }
    }
    // The glide ends before the window and its figure go away.
    m_glider->stop();
    event->accept();
}

void TFrm_PDin::wheelEvent(QWheelEvent* event)
{
    // Wheel turns that no widget took reach the window: on "Dimensões" they zoom the figure.
    if (m_flow.currentPage() == Page::Dimensoes) {
        m_pageDimensoes->figure()->FrameMouseWheel(*event);
        return;
    }
    QMainWindow::wheelEvent(event);
}

bool TFrm_PDin::eventFilter(QObject* watched, QEvent* event)
{
    // A focused text field takes Ctrl+A for itself (select all) before the menu sees it;
    // the key press it then receives opens the project as the menu promises.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (widget->window() == this && m_actOpen->isEnabled() &&
            QKeySequence(key->keyCombination()) == m_actOpen->shortcut()) {
            m_actOpen->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrm_PDin::focusField(Field field)
{
    for (WizardPage* page : m_wizardPages) {
        QLineEdit* edit = page->fieldEdit(field);
        if (edit && edit->isVisible() && edit->isEnabled()) {
            edit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TFrm_PDin::pageShown(Page page)
{
    m_pages->setCurrentIndex(static_cast<int>(page));
    refreshFromModel();
}

void TFrm_PDin::pageEntered(Page page)
{
    refreshFromModel();
    // The report stays hidden from one page change until it is built again.
    m_pageResultados->hideReport();
    // The record's entry work is done; what the window draws itself follows it.
    if (page == Page::Resultados)
        m_pageResultados->enterPage();
    else if (page == Page::V0)
        m_pageV0->enterPage();
    else if (page == Page::CpeParedes)
        m_pageCpeParedes->enterPage();
    else if (page == Page::CpeTelhado)
        m_pageCpeTelhado->enterPage();
    else if (page == Page::CoefArrasto)
        m_pageCoefArrasto->radCaVentoClick();
}

namespace {
// A page shown for the first time asks for its layout, which asks its parents in turn, one
// posted request per level, and each of its widgets posts a request to be painted; on a
// busy machine a paint could come between them, and the page was painted again after it.
// Settled at once, after the page change and its entry work, the page is painted once,
// complete.
void settlePageChange()
{
    // Deeper than the window's nesting of layouts (page, group box, scroll area, page
    // area, tab widget, central area, main window).
    constexpr int kLayoutLevels = 10;
    for (int level = 0; level < kLayoutLevels; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}
} // namespace

void TFrm_PDin::pageRequested(int index)
{
    m_flow.tabClicked(static_cast<Page>(index));
    refreshFromModel();
    settlePageChange();
}

void TFrm_PDin::butProximoClick()
{
    m_flow.next();
    refreshFromModel();
    settlePageChange();
}

void TFrm_PDin::BB_AnterClick()
{
    m_flow.previous();
    refreshFromModel();
    settlePageChange();
}

void TFrm_PDin::mnuFileNewClick()
{
    NewProject(m_analysis, m_notifier, m_dialogs);
    updateCaption();
    refreshFromModel();
}

void TFrm_PDin::mnuFileOpenClick()
{
    loadProject({});
}

void TFrm_PDin::loadProjectAtStart(const std::string& path)
{
    loadProject(path);
}

void TFrm_PDin::loadProject(const std::string& path)
{
    if (LoadProject(m_analysis, path, m_notifier, m_dialogs) != ProjectResult::Cancelled)
        m_flow.showPage(Page::Dimensoes);
    updateCaption();
    refreshFromModel();
}

bool TFrm_PDin::saveProject(bool askName)
{
    const ProjectResult result = SaveProject(m_analysis, askName, m_notifier, m_dialogs);
    updateCaption();
    return result == ProjectResult::Done;
}

void TFrm_PDin::mnuFileSaveClick()
{
    saveProject(false);
}

void TFrm_PDin::SalvarComo1Click()
{
    saveProject(true);
}

void TFrm_PDin::mnuFileExitClick()
{
    close();
}

void TFrm_PDin::mnuEditConfigClick()
{
    if (TdlgConfig::edit(m_analysis, this))
        refreshFromModel();
}

void TFrm_PDin::mnuHelpAboutClick()
{
    TdlgAbout::execute(this);
}
