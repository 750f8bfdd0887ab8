#include "cli/ComputeProject.h"

#include "cli/ResultsJson.h"
#include "core/DragChartFolder.h"
#include "core/DragCoefficient.h"
#include "core/IsoplethMap.h"
#include "core/MapProjection.h"
#include "core/MapSpeed.h"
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

// Where the results pages read the drag coefficients from the value maps. What is said
// about missing data files is a warning beside the results, not a refusal.
struct DragChartReading
{
    explicit DragChartReading(const DataFolder& data) : files(data) {}
    DragChartFolder files;
    CollectingNotifier warnings;
};

// Why a page was not left when no box said so.
std::string silentRefusal(const WindAnalysis& a, Page page)
{
    if (page == Page::S1)
        return s1StatusCaption(a);
    return std::string("Não foi possível sair da página \"") + pageCaption(page) + "\".";
}
} // namespace

ComputeOutcome computeProject(const std::string& projectPath, const DataFolder& data,
                              const IsoplethSource* isopleths)
{
    WindAnalysis analysis;
    return computeProject(projectPath, data, analysis, isopleths);
}

ComputeOutcome computeProject(const std::string& projectPath, const DataFolder& data,
                              WindAnalysis& analysis, const IsoplethSource* isopleths)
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

    // The flow as the window runs it, without a view: entering the V0 page only redraws the
    // stored pin (V0 is the text of the project), and every page from pdin on works out
    // all the results afresh, Ca from the charts' value maps.
    DragChartReading charts(data);
    WizardFlow flow(analysis, notifier);
    flow.setDragCharts({&charts.files, &charts.warnings});
    const auto stop = [&](const std::string& message) {
        outcome.status = ComputeOutcome::Status::Refused;
        outcome.message = message;
        outcome.page = pageCaption(flow.currentPage());
        return outcome;
    };

    // V0 from the file's isopleths at the project's site, as the V0 page reads it: the
    // coordinates the project names, else the centre of its pin's pixel.
    if (isopleths) {
        std::optional<GeoPoint> site = namedSite(analysis);
        std::string why;
        if (!site) {
            try {
                site = markedPlace(analysis, MapProjection::load(data));
            } catch (const MapProjectionError& e) {
                why = e.what();
            }
        }
        if (!site) {
            outcome.status = ComputeOutcome::Status::Refused;
            outcome.page = pageCaption(Page::V0);
            outcome.message =
                why.empty() ? "O projeto não marca a localidade no mapa: sem ela, V0 não pode "
                              "ser lido das isopletas."
                            : why;
            return outcome;
        }
        takeMapSpeed(analysis, roundSpeedUp(isopleths->map.speedAt(site->lat, site->lon)),
                     V0Origin::Isopleths, isopleths->fileName);
    }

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
    if (!charts.warnings.messages.empty()) {
        QJsonArray warnings;
        for (const std::string& w : charts.warnings.messages)
            warnings.append(QString::fromStdString(w));
        outcome.results.insert("warnings", warnings);
    }
    return outcome;
}
