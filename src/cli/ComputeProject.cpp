#include "cli/ComputeProject.h"

#include "cli/ResultsJson.h"
#include "core/DragChartFolder.h"
#include "core/DragCoefficient.h"
#include "core/Notifier.h"
#include "core/WindAnalysis.h"
#include "core/WizardFlow.h"
#include "project/ProjectFile.h"

#include <QJsonArray>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {
// Keeps the messages the window would show in boxes; nobody is there to answer a question.
class CollectingNotifier : public INotifier
{
public:
    void showMessage(const std::string& text, MessageIcon) override { messages.push_back(text); }
    Answer ask(const std::string&, QuestionButtons) override { return Answer::No; }

    std::vector<std::string> messages;
};

class NoFileDialogs : public IFileDialogs
{
public:
    std::optional<std::string> askOpenFileName(const std::string&) override { return {}; }
    std::optional<std::string> askSaveFileName(const std::string&) override { return {}; }
};

// What the window does around the flow that changes results: entering "Ca" reads the drag
// coefficients from the value maps. What it says about missing data files is a warning
// beside the results, not a refusal.
class ComputeView : public IWizardView
{
public:
    ComputeView(WindAnalysis& analysis, const DataFolder& data)
        : m_analysis(analysis), m_files(data)
    {
    }
    void focusField(Field) override {}
    void pageShown(Page) override {}
    void pageEntered(Page page) override
    {
        if (page == Page::CoefArrasto)
            updateDragCoefficients(m_analysis, m_files, nullptr, warnings);
    }

    CollectingNotifier warnings;

private:
    WindAnalysis& m_analysis;
    DragChartFolder m_files;
};

// Why a page was not left when no box said so.
std::string silentRefusal(const WindAnalysis& a, Page page)
{
    if (page == Page::S1)
        return s1StatusCaption(a);
    return std::string("Não foi possível sair da página \"") + pageCaption(page) + "\".";
}
} // namespace

ComputeOutcome computeProject(const std::string& projectPath, const DataFolder& data)
{
    WindAnalysis analysis;
    return computeProject(projectPath, data, analysis);
}

ComputeOutcome computeProject(const std::string& projectPath, const DataFolder& data,
                              WindAnalysis& analysis)
{
    ComputeOutcome outcome;
    CollectingNotifier notifier;
    NoFileDialogs dialogs;

    if (loadProjectFile(analysis, projectPath, notifier, dialogs) != ProjectResult::Done) {
        outcome.status = ComputeOutcome::Status::OpenFailed;
        outcome.message = notifier.messages.empty() ? kOpenFailed : notifier.messages.front();
        return outcome;
    }
    notifier.messages.clear();

    // Entering the V0 page only redraws the stored pin (V0 is the text of the project);
    // entering "Ca" reads the charts' value maps.
    ComputeView view(analysis, data);
    WizardFlow flow(analysis, notifier, &view);
    const auto stop = [&](const std::string& message) {
        outcome.status = ComputeOutcome::Status::Refused;
        outcome.message = message;
        outcome.page = pageCaption(flow.currentPage());
        return outcome;
    };

    // As the window shows itself after opening the project named on its command line.
    flow.start();
    // Each step moves at least one page forward, so this ends.
    while (flow.currentPage() != Page::Resultados) {
        const Page before = flow.currentPage();
        try {
            flow.next();
        } catch (const std::exception& e) {
            // What the window's default handler would show in its box.
            notifier.messages.emplace_back(e.what());
        }
        if (!notifier.messages.empty())
            return stop(notifier.messages.front());
        if (static_cast<int>(flow.currentPage()) <= static_cast<int>(before))
            return stop(silentRefusal(analysis, flow.currentPage()));
    }
    // The page flow refuses every input that would lead here; should one slip through,
    // no number is better than a wrong one.
    if (const std::string bad = nonFiniteResult(analysis); !bad.empty())
        return stop("O resultado " + bad + " não é um número finito.");
    outcome.results = analysisResultsJson(analysis);
    if (!view.warnings.messages.empty()) {
        QJsonArray warnings;
        for (const std::string& w : view.warnings.messages)
            warnings.append(QString::fromStdString(w));
        outcome.results.insert("warnings", warnings);
    }
    return outcome;
}
