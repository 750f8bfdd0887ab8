#include "shell/MainWindow.h"

#include "core/Notifier.h"
#include "core/ViewRequests.h"
#include "project/ProjectFile.h"
#include "shell/AboutDialog.h"
#include "shell/DisplayLocale.h"
#include "shell/HelpWindow.h"
#include "shell/LoadsExport.h"
#include "shell/RecentProjects.h"
#include "shell/SettingsDialog.h"
#include "shell/WizardTabWidget.h"
#include "shell/pages/PageCargas.h"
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
#include "view3d/BuildingFigure.h"
#include "view3d/ViewGlider.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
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

// Where the help speaks of each page, in the order of the pages.
constexpr const char* kHelpAnchors[kPageCount] = {"dimensoes", "v0",   "s1",         "s2",
                                                  "s3",        "pdin", "ce-paredes", "ce-telhado",
                                                  "cpi",       "ca",   "cargas",
                                                  "resultados"};

QString systemName(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}
} // namespace

MainWindow::MainWindow(const DataFolder& data, INotifier& notifier, IFileDialogs& dialogs,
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

    BuildingFigure* figure = m_pageDimensoes->figure();
    figure->prepareFigure();
    m_glider = std::make_unique<ViewGlider>(*figure);
    m_glider->setTiming(kGlideSteps, kGlideStepDelayMs);
    // A drag of the figure keeps the repaint timer going like a glide does.
    connect(figure, &BuildingFigure::viewChangedByUser, this, [this] {
        if (!m_repaintTimer.isActive())
            m_repaintTimer.start();
    });
    // After the figure's first frame, not before: that frame is what the user waits for.
    connect(figure, &BuildingFigure::settled, this, &MainWindow::warmUpPages,
            Qt::QueuedConnection);

    m_repaintTimer.setInterval(kRepaintIntervalMs);
    connect(&m_repaintTimer, &QTimer::timeout, this, &MainWindow::figureTick);

    updateCaption();
    refreshFromModel();
    resize(QSize(kDefaultWidth, kDefaultHeight).expandedTo(minimumSizeHint()));
}

MainWindow::~MainWindow()
{
    // No step of a glide may reach the figure once it is going away.
    m_glider->stop();
    m_repaintTimer.stop();
    m_pageDimensoes->figure()->releaseLabelFonts();
    // The pages hold the record by reference, so they go first; what they still commit
    // on the way out (an open grid cell) no longer reaches the window.
    for (WizardPage* page : m_wizardPages)
        disconnect(page, nullptr, this, nullptr);
    m_wizardPages.clear();
    delete takeCentralWidget();
}

void MainWindow::buildMenus()
{
    auto addItem = [this](QMenu* menu, const QString& text, const QString& name,
                          const QKeySequence& keys, void (MainWindow::*handler)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Each menu and each button of the window has a letter of its own (Alt+letter); the
    // items of a menu have one each within it.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    addItem(file, QStringLiteral("&Novo"), QStringLiteral("mnuFileNew"),
            QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::newProject);
    // Ctrl+O as everywhere: Ctrl+A selects all in a text field.
    addItem(file, QStringLiteral("&Abrir"), QStringLiteral("mnuFileOpen"),
            QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::openProject);
    m_recentMenu = file->addMenu(QStringLiteral("Abrir re&cente"));
    m_recentMenu->menuAction()->setObjectName(QStringLiteral("mnuFileRecent"));
    addItem(file, QStringLiteral("&Salvar"), QStringLiteral("mnuFileSave"),
            QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::save);
    addItem(file, QStringLiteral("Sal&var Como..."), QStringLiteral("SalvarComo1"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &MainWindow::saveAs);
    addItem(file, QStringLiteral("&Exportar casos de carga…"), QStringLiteral("mnuFileExportCases"),
            QKeySequence(), &MainWindow::exportCases);
    file->addSeparator();
    addItem(file, QStringLiteral("Sai&r"), QStringLiteral("mnuFileExit"), QKeySequence(),
            &MainWindow::exitProgram);
    updateRecentMenu();

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Editar"));
    addItem(edit, QStringLiteral("&Configurações..."), QStringLiteral("mnuEditConfig"),
            QKeySequence(), &MainWindow::editSettings);

    QMenu* help = menuBar()->addMenu(QStringLiteral("A&juda"));
    addItem(help, QStringLiteral("&Ajuda do QZ_Brisa"), QStringLiteral("mnuHelpContents"),
            QKeySequence(Qt::Key_F1), &MainWindow::showHelp);
    addItem(help, QStringLiteral("&Sobre..."), QStringLiteral("mnuHelpAbout"), QKeySequence(),
            &MainWindow::showAbout);
}

void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList paths = RecentProjects().paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        QAction* action = m_recentMenu->addAction(RecentProjects::menuText(i, path));
        action->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    m_recentMenu->setEnabled(!paths.isEmpty());
}

void MainWindow::rememberProject()
{
    if (m_analysis.FileName.empty())
        return;
    RecentProjects().add(systemName(m_analysis.FileName));
    updateRecentMenu();
}

void MainWindow::openRecent(const QString& path)
{
    const std::string bytes = QFile::encodeName(path).toStdString();
    // Said by loadProject; a file that is gone leaves the list as well.
    if (!loadProject(bytes) && !QFileInfo::exists(path)) {
        RecentProjects().remove(path);
        updateRecentMenu();
    }
}

void MainWindow::addPage(WizardPage* page, Page which)
{
    m_pages->addTab(page, QString::fromUtf8(pageCaption(which)));
    m_wizardPages.push_back(page);
    connect(page, &WizardPage::edited, this, &MainWindow::refreshFromModel);
    // Enter in a field is "Próximo", the page's default button. The other widgets keep
    // Enter for themselves (the place of the V0 page, a grid cell being edited).
    connect(page, &WizardPage::fieldConfirmed, this, [this] {
        if (m_next->isEnabled())
            m_next->click();
    });
}

void MainWindow::buildPages()
{
    m_pages = new WizardTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    connect(m_pages, &WizardTabWidget::pageRequested, this, &MainWindow::pageRequested);

    WindAnalysis& a = m_analysis;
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
    m_flow.setDragCharts({&m_pageCoefArrasto->files(), &m_notifier});
    addPage(m_pageCoefArrasto, Page::CoefArrasto);
    m_pageCargas = new PageCargas(a);
    connect(m_pageCargas, &PageCargas::exportRequested, this, &MainWindow::exportCases);
    addPage(m_pageCargas, Page::Cargas);
    m_pageResultados = new PageResultados(a, m_data, m_notifier);
    addPage(m_pageResultados, Page::Resultados);
    // The loads come from what the report reads: with a new report (made on a worker when
    // the record changed) a hidden "Cargas" is brought up to date in idle time too, so
    // that entering it finds its table ready.
    connect(m_pageResultados, &PageResultados::reportShown, this, [this] {
        if (!m_pageCargas->isVisible() && m_flow.isPageVisible(Page::Cargas))
            m_pageCargas->enterPage();
    });

    QString problem;
    m_isopleths = loadIsoplethChoice(&problem);
    applyIsopleths(problem);
}

void MainWindow::applyIsopleths(const QString& problem)
{
    m_pageV0->setIsopleths(m_isopleths, problem);
    m_pageResultados->setIsopleths(m_isopleths);
}

QWidget* MainWindow::buildBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlBotoes"));
    bar->setFixedHeight(kBottomBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 6, 0, 8);
    row->addStretch(1);
    // Alt+A is the "Arquivo" menu.
    m_back = new QPushButton(QStringLiteral("An&terior"), bar);
    m_back->setObjectName(QStringLiteral("BB_Anter"));
    m_next = new QPushButton(QStringLiteral("&Próximo"), bar);
    m_next->setObjectName(QStringLiteral("butProximo"));
    // The pages' default button: Enter in a field presses it (see addPage).
    m_next->setDefault(true);
    for (QPushButton* b : {m_back, m_next}) {
        b->setMinimumWidth(100);
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(m_back, &QPushButton::clicked, this, &MainWindow::goBack);
    connect(m_next, &QPushButton::clicked, this, &MainWindow::goNext);
    return bar;
}

void MainWindow::refreshFromModel()
{
    // Focus moves made while the pages refresh ask for views; they refresh afterwards.
    if (m_refreshing)
        return;
    m_refreshing = true;
    for (WizardPage* page : m_wizardPages)
        page->refreshFromModel();
    updateNavigation();
    m_refreshing = false;
    // From "pdin" on, entering a page brings every result up to date: the report of the
    // record as it stands is what "Resultados" will show, and it is made now, on a worker.
    if (static_cast<int>(m_flow.currentPage()) >= static_cast<int>(Page::PDin))
        m_pageResultados->updateReport();

    if (m_analysis.ViewRequestCount != m_seenViewCount || m_analysis.Kind != m_seenKind) {
        BuildingFigure* figure = m_pageDimensoes->figure();
        const bool newRequest =
            m_analysis.ViewRequestCount != m_seenViewCount && m_analysis.ViewRequestCount > 0;
        m_seenViewCount = m_analysis.ViewRequestCount;
        m_seenKind = m_analysis.Kind;
        // The kind and the emphasis show at once; the view glides.
        figure->setBuildingKind(m_analysis.Kind);
        if (newRequest)
            m_glider->animateViewTo(m_analysis.RequestedView);
        if (m_repaintTimer.isActive()) {
            m_figureDirty = true;
        } else {
            // The first change is drawn at once, with the page it belongs to; the timer
            // only gathers the steps and changes that follow it in quick succession.
            figure->repaintFigure();
            m_repaintTimer.start();
        }
    }
}

void MainWindow::figureTick()
{
    // An idle window stops the timer; the next change, glide or drag starts it again.
    BuildingFigure* figure = m_pageDimensoes->figure();
    if (!m_figureDirty && !m_glider->isRunning() && !figure->isDragging()) {
        m_repaintTimer.stop();
        return;
    }
    m_figureDirty = false;
    figure->repaintFigure();
}

void MainWindow::warmUpPages()
{
    if (m_warmUpStarted)
        return;
    m_warmUpStarted = true;
    m_coldPages = m_wizardPages;
    warmUpNextPage();
}

void MainWindow::warmUpNextPage()
{
    while (!m_coldPages.empty()) {
        WizardPage* page = m_coldPages.front();
        m_coldPages.erase(m_coldPages.begin());
        // The page on the screen is not drawn twice.
        if (page->isVisible())
            continue;
        page->prepareWhileHidden();
        break;
    }
    if (!m_coldPages.empty())
        QTimer::singleShot(0, this, &MainWindow::warmUpNextPage);
}

bool MainWindow::isFigureGliding() const
{
    return m_glider->isRunning();
}

void MainWindow::updateNavigation()
{
    for (int i = 0; i < kPageCount; ++i) {
        const bool visible = m_flow.isPageVisible(static_cast<Page>(i));
        if (m_pages->isTabVisible(i) != visible)
            m_pages->setTabVisible(i, visible);
    }
    syncEnabled(m_back, m_flow.canGoBack());
    syncEnabled(m_next, m_flow.canGoNext());
}

void MainWindow::updateCaption()
{
    setWindowTitle(toQ(windowCaption(m_analysis)));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_flow.start();
    refreshFromModel();
    m_pageDimensoes->fieldEdit(Field::DimA)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::closeEvent(QCloseEvent* event)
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

void MainWindow::wheelEvent(QWheelEvent* event)
{
    // Wheel turns that no widget took reach the window: on "Dimensões" they zoom the figure.
    if (m_flow.currentPage() == Page::Dimensoes) {
        m_pageDimensoes->figure()->wheelTurned(*event);
        return;
    }
    QMainWindow::wheelEvent(event);
}

void MainWindow::focusField(Field field)
{
    for (WizardPage* page : m_wizardPages) {
        QLineEdit* edit = page->fieldEdit(field);
        if (edit && edit->isVisible() && edit->isEnabled()) {
            edit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void MainWindow::pageShown(Page page)
{
    m_pages->setCurrentIndex(static_cast<int>(page));
    refreshFromModel();
}

void MainWindow::pageEntered(Page page)
{
    refreshFromModel();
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
        m_pageCoefArrasto->showDragCoefficients();
    else if (page == Page::Cargas)
        m_pageCargas->enterPage();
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

void MainWindow::pageRequested(int index)
{
    m_flow.tabClicked(static_cast<Page>(index));
    refreshFromModel();
    settlePageChange();
}

void MainWindow::goNext()
{
    m_flow.next();
    refreshFromModel();
    settlePageChange();
}

void MainWindow::goBack()
{
    m_flow.previous();
    refreshFromModel();
    settlePageChange();
}

void MainWindow::newProject()
{
    if (startNewProject(m_analysis, m_notifier, m_dialogs) == ProjectResult::Done) {
        // A new project starts where a new window does: on "Dimensões", in a, with the
        // figure whole and turned to a, not left on the view of the field last edited.
        m_flow.showPage(Page::Dimensoes);
        m_pageDimensoes->fieldEdit(Field::DimA)->setFocus(Qt::OtherFocusReason);
        if (const auto view = viewForField(m_analysis.Kind, Field::DimA))
            animateViewTo(m_analysis, *view);
    }
    updateCaption();
    refreshFromModel();
}

void MainWindow::openProject()
{
    loadProject({});
}

bool MainWindow::loadProject(const std::string& path)
{
    const ProjectResult result = loadProjectFile(m_analysis, path, m_notifier, m_dialogs);
    if (result != ProjectResult::Cancelled)
        m_flow.showPage(Page::Dimensoes);
    if (result == ProjectResult::Done)
        rememberProject();
    updateCaption();
    refreshFromModel();
    return result == ProjectResult::Done;
}

bool MainWindow::saveProject(bool askName)
{
    const ProjectResult result = saveProjectFile(m_analysis, askName, m_notifier, m_dialogs);
    if (result == ProjectResult::Done)
        rememberProject();
    updateCaption();
    return result == ProjectResult::Done;
}

void MainWindow::save()
{
    saveProject(false);
}

void MainWindow::saveAs()
{
    saveProject(true);
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::editSettings()
{
    if (!SettingsDialog::edit(m_analysis, m_isopleths, this))
        return;
    applyIsopleths({});
    // The report and the loads show the job data and the unit: they are made again.
    if (m_flow.currentPage() == Page::Resultados || m_flow.currentPage() == Page::Cargas)
        m_flow.enterPage();
    refreshFromModel();
}

void MainWindow::exportCases()
{
    exportLoadCases(m_analysis, m_flow, m_notifier, m_dialogs);
    // Worked out again for the file: the page shows the same numbers.
    refreshFromModel();
    if (m_flow.currentPage() == Page::Cargas)
        m_pageCargas->enterPage();
}

void MainWindow::showAbout()
{
    AboutDialog::execute(this);
}

void MainWindow::showHelp()
{
    const QString path = QString::fromStdString(m_data.filePath(HelpWindow::kHelpFileName));
    if (!m_help)
        m_help = new HelpWindow(this);
    const QString anchor =
        QString::fromLatin1(kHelpAnchors[static_cast<int>(m_flow.currentPage())]);
    if (!m_help->showFile(path, anchor)) {
        m_notifier.showMessage("O arquivo de ajuda \"" + path.toStdString() +
                                   "\" não pôde ser lido.",
                               MessageIcon::Warning);
        return;
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
