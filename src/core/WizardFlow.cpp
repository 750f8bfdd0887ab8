#include "core/WizardFlow.h"

#include "core/CheckedInput.h"
#include "core/DynamicPressure.h"
#include "core/FieldValue.h"
#include "core/Geometry.h"
#include "core/InternalPressure.h"
#include "core/Notifier.h"
#include "core/ResultsRefresh.h"
#include "core/RoofCoefficients.h"
#include "core/TerrainFactor.h"
#include "core/TopoFactor.h"
#include "core/WallCoefficients.h"
#include "core/WindAnalysis.h"

#include <array>
#include <optional>
#include <utility>

namespace {
constexpr std::array<const char*, kPageCount> kCaptions = {
    "Dimensões",  "V0",         "S1",  "S2", "S3",         "pdin",
    "Ce Paredes", "Ce Telhado", "Cpi", "Ca", "Cargas", "Resultados",
};

const char* const kS1Missing = "Faltam dados para calcular o fator estatístico S1";
const char* const kHeightMissing = "A altura sobre o terreno precisa ser declarada";

// The slopes-and-hills case is chosen and S1 has not been worked out from its data.
bool slopesAwaitS1(const WindAnalysis& a)
{
    return a.topoCaseIs(TopoCaseChoice::SlopesAndHills) && a.S1Computed == 0;
}

Page pageAt(int index)
{
    return static_cast<Page>(index);
}

// A text that is no number is an error; a number the quantity cannot take, a warning.
MessageIcon iconFor(const ConversionError& e)
{
    return e.fault() == InputFault::OutOfRange ? MessageIcon::Warning : MessageIcon::Error;
}

// The results pages work out what they show from the inputs of every page before them.
bool showsResults(Page page)
{
    return static_cast<int>(page) >= static_cast<int>(Page::PDin);
}
} // namespace

const char* pageCaption(Page page)
{
    return kCaptions.at(static_cast<std::size_t>(page));
}

Page pageOfField(Field field)
{
    switch (field) {
    case Field::V0:
        return Page::V0;
    case Field::S1Z:
    case Field::S1D:
    case Field::S1Theta:
        return Page::S1;
    case Field::S2Z:
        return Page::S2;
    case Field::Cpi1:
    case Field::Cpi2:
        return Page::Cpi;
    default:
        return Page::Dimensoes;
    }
}

WizardFlow::WizardFlow(WindAnalysis& analysis, INotifier& notifier, IWizardView* view)
    : m_analysis(analysis), m_notifier(notifier), m_view(view)
{
}

bool WizardFlow::isPageVisible(Page page) const
{
    switch (page) {
    case Page::CpeParedes:
    case Page::CpeTelhado:
    case Page::Cpi:
        return shedPagesVisible(m_analysis);
    case Page::CoefArrasto:
        return !shedPagesVisible(m_analysis);
    default:
        return true;
    }
}

bool WizardFlow::canGoBack() const
{
    return m_page != Page::Dimensoes;
}

bool WizardFlow::canGoNext() const
{
    return m_page != Page::Resultados;
}

void WizardFlow::start()
{
    showPage(Page::Dimensoes);
    enterPage();
    applyBuildingKind(m_analysis);
}

bool WizardFlow::tabClicked(Page target)
{
    if (target == m_page || !isPageVisible(target))
        return false;
    if (!leavePage())
        return false;
    showPage(target);
    enterPage();
    return true;
}

void WizardFlow::focus(Field field)
{
    if (m_view)
        m_view->focusField(field);
}

void WizardFlow::showPage(Page page)
{
    m_page = page;
    if (m_view)
        m_view->pageShown(page);
}

bool WizardFlow::leavePage()
{
    WindAnalysis& a = m_analysis;
    switch (m_page) {
    case Page::Dimensoes:
        try {
            readDimensions(a, FrameSpacing::NotRequired);
            deriveDimensions(a);
        } catch (const ConversionError& e) {
            // Refused without a message; the focus goes to the offending field.
            focus(e.field());
            return false;
        }
        return dimensionsAreSound();
    case Page::S1:
        return !slopesAwaitS1(a);
    case Page::S2:
        try {
            readFinite(a, Field::S2Z);
            computeS2(a);
        } catch (const ConversionError& e) {
            focus(e.field());
            return false;
        }
        return true;
    default:
        return true;
    }
}

void WizardFlow::enterPage()
{
    WindAnalysis& a = m_analysis;
    const Page entered = m_page;
    if (showsResults(entered) && !bringResultsUpToDate())
        return;
    switch (entered) {
    case Page::Dimensoes:
        applyBuildingKind(a);
        break;
    case Page::S1:
        try {
            a.V0 = readV0(a);
        } catch (const ConversionError& e) {
            // The page has changed all the same; V0 keeps its previous value.
            m_notifier.showMessage(e.what(), iconFor(e));
            focus(e.field());
        }
        break;
    case Page::S2:
        if (s1IsMissing(a)) {
            m_notifier.showMessage(kS1Missing, MessageIcon::None);
            showPage(Page::S1);
            focus(Field::S1Z);
            return;
        }
        break;
    default:
        // The results pages were worked out on the way in; the V0 page redraws its map
        // with the stored pin, the window's own work.
        break;
    }
    if (m_view)
        m_view->pageEntered(entered);
}

bool WizardFlow::nextOnDimensoes()
{
    WindAnalysis& a = m_analysis;
    try {
        readDimensions(a, FrameSpacing::Required);
        deriveDimensions(a);
    } catch (const ConversionError& e) {
        m_notifier.showMessage(e.what(), MessageIcon::Error);
        focus(e.field());
        return false;
    }
    return dimensionsAreSound();
}

bool WizardFlow::dimensionsAreSound()
{
    // Shown by a tab click as well: a number that was read but cannot be a building gives
    // the user no other clue why the page stays.
    try {
        checkDimensionRanges(m_analysis);
    } catch (const ConversionError& e) {
        m_notifier.showMessage(e.what(), iconFor(e));
        focus(e.field());
        return false;
    }
    return true;
}

bool WizardFlow::nextOnV0()
{
    try {
        readV0(m_analysis);
    } catch (const ConversionError& e) {
        m_notifier.showMessage(e.what(), iconFor(e));
        focus(e.field());
        return false;
    }
    return true;
}

bool WizardFlow::bringResultsUpToDate()
{
    return bringUpToDate(m_page == Page::Cargas || m_page == Page::Resultados);
}

bool WizardFlow::bringLoadsUpToDate()
{
    return bringUpToDate(true);
}

bool WizardFlow::bringUpToDate(bool needsCpi)
{
    auto refusal = refreshResults(m_analysis, m_charts);
    if (!refusal && needsCpi)
        refusal = checkCpiInForce(m_analysis);
    if (!refusal)
        return true;
    m_notifier.showMessage(refusal->message, refusal->icon);
    showPage(pageOfField(refusal->field));
    focus(refusal->field);
    return false;
}

bool WizardFlow::nextOnS1()
{
    WindAnalysis& a = m_analysis;
    applyTopoCase(a);
    if (!slopesAwaitS1(a))
        return true;
    try {
        readSlopeData(a);
    } catch (const ConversionError& e) {
        m_notifier.showMessage(e.what(), iconFor(e));
        focus(e.field());
        return false;
    }
    return true;
}

bool WizardFlow::nextOnS2()
{
    WindAnalysis& a = m_analysis;
    storeRoughness(a);
    storeBuildingClass(a);
    bool given = true;
    try {
        readChecked(a, Field::S2Z, Admits::NonNegative);
    } catch (const ConversionError&) {
        // Empty, not a number or below zero: one message for all, as for entering pdin.
        given = false;
    }
    if (!given) {
        m_notifier.showMessage(kHeightMissing, MessageIcon::None);
        focus(Field::S2Z);
        return false;
    }
    return true;
}

void WizardFlow::next()
{
    bool goOn = true;
    switch (m_page) {
    case Page::Dimensoes:
        goOn = nextOnDimensoes();
        break;
    case Page::V0:
        goOn = nextOnV0();
        break;
    case Page::S1:
        goOn = nextOnS1();
        break;
    case Page::S2:
        goOn = nextOnS2();
        break;
    case Page::S3:
        storeStatGroup(m_analysis);
        break;
    case Page::Cpi:
        try {
            if (m_analysis.cpiChoiceIs(CpiChoice::UserValues)) {
                readStrict(m_analysis, Field::Cpi1);
                readStrict(m_analysis, Field::Cpi2);
            }
            // The user pair from the texts, then the selected option's pair in force.
            applyCpiChoice(m_analysis);
        } catch (const ConversionError& e) {
            m_notifier.showMessage(e.what(), MessageIcon::Error);
            focus(e.field());
            return;
        }
        // The opening balance is worked out here if the page has not done it yet: the
        // page is never left with a result that is "não calculado".
        if (m_analysis.cpiChoiceIs(CpiChoice::FromOpenings) &&
            !m_analysis.CpiFromOpeningsComputed && !computeCpiFromOpenings(m_analysis)) {
            m_notifier.showMessage(kNoOpeningAreas, MessageIcon::Warning);
            return;
        }
        break;
    default:
        break;
    }
    if (m_page == Page::Resultados || !goOn)
        return;
    if (!leavePage())
        return;
    for (int i = static_cast<int>(m_page) + 1; i < kPageCount; ++i) {
        if (isPageVisible(pageAt(i))) {
            showPage(pageAt(i));
            enterPage();
            return;
        }
    }
}

void WizardFlow::previous()
{
    for (int i = static_cast<int>(m_page) - 1; i >= 0; --i) {
        if (isPageVisible(pageAt(i))) {
            showPage(pageAt(i));
            enterPage();
            return;
        }
    }
}
