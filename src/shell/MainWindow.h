#pragma once

#include "core/DataFolder.h"
#include "core/WindAnalysis.h"
#include "core/WizardFlow.h"
#include "shell/IsoplethSetting.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class HelpWindow;
class IFileDialogs;
class INotifier;
class PageCargas;
class PageCoefArrasto;
class PageDimensoes;
class PageCpeParedes;
class PageCpeTelhado;
class PageResultados;
class PageV0;
class QAction;
class QMenu;
class QPushButton;
class ViewGlider;
class WizardPage;
class WizardTabWidget;

// The main window: a wizard with one page per step of the wind analysis. It owns the one
// analysis record; its widgets write into the record through the core's input operations
// and show the record again after each of them. The page flow (what leaving and entering
// each page does) is the core's WizardFlow; the window only shows what it asks for.
class MainWindow : public QMainWindow, private IWizardView
{
    Q_OBJECT

public:
    // The figure repaints at most this often, and only after something changed.
    static constexpr int kRepaintIntervalMs = 30;

    // The pictures of the V0 page must be readable (MapPictureError otherwise); without
    // the S1 picture its area stays white.
    MainWindow(const DataFolder& data, INotifier& notifier, IFileDialogs& dialogs,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    WindAnalysis& analysis() { return m_analysis; }
    WizardFlow& flow() { return m_flow; }

    // Opens a project: the one named (on the command line, or a recent one), or the one the
    // user chooses in the open dialog when the name is empty. True when it was read.
    bool loadProject(const std::string& path);

    // Every page shows the record again; tabs, buttons and the figure follow.
    void refreshFromModel();

    bool isFigureRepaintPending() const { return m_repaintTimer.isActive(); }
    // True once the figure's first frame is shown (or there is no OpenGL) and the pages
    // have been prepared in the idle time after it.
    bool isStartupWorkDone() const { return m_warmUpStarted && m_coldPages.empty(); }
    // True while the figure glides towards a requested view.
    bool isFigureGliding() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // IWizardView
    void focusField(Field field) override;
    void pageShown(Page page) override;
    void pageEntered(Page page) override;

    void buildMenus();
    void buildPages();
    QWidget* buildBottomBar();
    void addPage(WizardPage* page, Page which);

    void updateRecentMenu();
    // Puts the record's file first in "Abrir recente".
    void rememberProject();
    void openRecent(const QString& path);

    void updateNavigation();
    void updateCaption();
    void figureTick();
    // In idle time after start, one page per turn of the event loop: the pages not shown
    // yet are styled and laid out off the screen, so that their first entry finds their
    // layouts and the sizes of their texts ready, like a later one.
    void warmUpPages();
    void warmUpNextPage();

    void newProject();
    void openProject();
    void save();
    void saveAs();
    void exitProgram();
    void editSettings();
    void exportCases();
    // The pages read V0 from, and draw, the isopleth map in use; problem says why a file
    // of the settings could not be used.
    void applyIsopleths(const QString& problem);
    void showAbout();
    void showHelp();
    void goNext();
    void goBack();
    void pageRequested(int index);

    // True when the project was saved (not cancelled, not failed).
    bool saveProject(bool askName);

    WindAnalysis m_analysis;
    DataFolder m_data;
    INotifier& m_notifier;
    IFileDialogs& m_dialogs;
    WizardFlow m_flow;
    IsoplethChoice m_isopleths;

    WizardTabWidget* m_pages = nullptr;
    std::vector<WizardPage*> m_wizardPages;
    PageDimensoes* m_pageDimensoes = nullptr;
    PageV0* m_pageV0 = nullptr;
    PageCpeParedes* m_pageCpeParedes = nullptr;
    PageCpeTelhado* m_pageCpeTelhado = nullptr;
    PageCoefArrasto* m_pageCoefArrasto = nullptr;
    PageCargas* m_pageCargas = nullptr;
    PageResultados* m_pageResultados = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QMenu* m_recentMenu = nullptr;
    HelpWindow* m_help = nullptr;

    std::unique_ptr<ViewGlider> m_glider;
    QTimer m_repaintTimer;
    bool m_figureDirty = false;
    int m_seenViewCount = -1;
    BuildingKind m_seenKind = BuildingKind::Gable;
    bool m_started = false;
    bool m_refreshing = false;
    // The pages still to be warmed up, in the order of the wizard.
    std::vector<WizardPage*> m_coldPages;
    bool m_warmUpStarted = false;
};

// The window as our own code speaks of it.
using MainWindow = MainWindow;
