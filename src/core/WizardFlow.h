#pragma once

#include "core/ResultsRefresh.h"

#include "core/Fields.h"

class WindAnalysis;
class INotifier;

// The wizard's pages, in order; the value is the page index.
enum class Page
{
    Dimensoes = 0,
    V0,
    S1,
    S2,
    S3,
    PDin,
    CpeParedes,
    CpeTelhado,
    Cpi,
    CoefArrasto,
    Cargas, // the loads: after Cpi for a shed, after Ca for a multi-storey building
    Resultados,
};

constexpr int kPageCount = static_cast<int>(Page::Resultados) + 1;

// "Dimensões", "V0", ..., "Resultados".
const char* pageCaption(Page page);

// The page on which a field is typed.
Page pageOfField(Field field);

// What the wizard asks of the window around it. The command line gives none.
class IWizardView
{
public:
    virtual ~IWizardView() = default;
    // Move the focus to a field, when the field is shown and enabled.
    virtual void focusField(Field field) = 0;
    // The page changed (shown now). Called before the page's entry work.
    virtual void pageShown(Page page) = 0;
    // The record's work of entering the page is done: draw what the window owns
    // (the map's pin, diagrams, the report).
    virtual void pageEntered(Page page) = 0;
};

// The page flow of the wizard: leaving a page checks its inputs, entering a page works
// out what it shows. Shared by the window and the command line.
class WizardFlow
{
public:
    WizardFlow(WindAnalysis& analysis, INotifier& notifier, IWizardView* view = nullptr);

    Page currentPage() const { return m_page; }
    bool isPageVisible(Page page) const;
    bool canGoBack() const; // "&Anterior" enabled
    bool canGoNext() const; // "&Próximo" enabled

    // The window was shown: first page, its entry, then the kind-change handler.
    void start();

    // A page tab was clicked: the leaving check (silent), then the change and the entry.
    // Returns whether the page changed.
    bool tabClicked(Page target);

    // "&Próximo" and "&Anterior".
    void next();
    void previous();

    // Leaving the current page: may it be left? Silent; a field read that fails moves the
    // focus to its field.
    bool leavePage();

    // Entering the current page: works out what it shows. Every page from pdin on first
    // brings every result up to date from the current inputs (V0 through q and the memo,
    // the wall and roof coefficients, the Cpi options, Ca), checked as "Próximo" checks
    // them; where an input is missing or wrong it says so and shows that input's page
    // instead, without the entry work of either page. "Cargas" and "Resultados" also need
    // a Cpi pair that can be printed.
    void enterPage();

    // That first step of a results page, for a page that works out more on its own:
    // false after the user has been sent to the page of the missing input.
    bool bringResultsUpToDate();

    // The same with the Cpi pair checked as "Cargas" checks it, whatever the page: for what
    // is worked out from the loads outside their page (exporting them).
    bool bringLoadsUpToDate();

    // Where the results pages read the drag coefficients of a multi-storey building.
    void setDragCharts(const DragChartAccess& charts) { m_charts = charts; }

    // Shows a page without its entry work (after a project load, and inside an entry that
    // sends the user back to an earlier page).
    void showPage(Page page);

private:
    bool bringUpToDate(bool needsCpi);
    bool nextOnDimensoes();
    bool dimensionsAreSound();
    bool nextOnV0();
    bool nextOnS1();
    bool nextOnS2();
    void focus(Field field);

    WindAnalysis& m_analysis;
    INotifier& m_notifier;
    IWizardView* m_view;
    DragChartAccess m_charts;
    Page m_page = Page::Dimensoes;
};
