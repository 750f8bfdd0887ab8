/*
 * Exports the load cases as CSV in a fixed order: update the loads, check the drag coefficients,
 * ask for a file name, write. Any step that fails or is cancelled ends the export with false.
 */
#include "shell/LoadsExport.h"

#include "core/LoadsCsv.h"
#include "core/Notifier.h"
#include "core/WindAnalysis.h"
#include "core/WizardFlow.h"
#include "project/FileReplace.h"

#include <string>

namespace {
// Beside the project, under its name: "galpao.qzb" proposes "galpao.csv".
std::string proposedName(const std::string& projectFile)
{
    if (projectFile.empty())
        return "casos_de_carga.csv";
    const std::size_t slash = projectFile.find_last_of('/');
    const std::size_t dot = projectFile.find_last_of('.');
    // A dot counts only after the last slash: "obras.v2/galpao" has its dot in the folder, so it
    // becomes "obras.v2/galpao.csv" and not "obras.csv".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return projectFile.substr(0, dot) + ".csv";
    return projectFile + ".csv";
}
} // namespace

bool exportLoadCases(WindAnalysis& a, WizardFlow& flow, INotifier& notifier, IFileDialogs& dialogs)
{
    if (!flow.bringLoadsUpToDate())
        return false;
    if (a.Kind == BuildingKind::MultiStorey && !a.CaComputed) {
        notifier.showMessage("Os coeficientes de arrasto não foram lidos (página Ca): as "
                             "forças por pavimento não podem ser exportadas.",
                             MessageIcon::Warning);
        return false;
    }
    const std::optional<std::string> path = dialogs.askCsvFileName(proposedName(a.FileName));
    // Cancelling the dialog is no error, so no message is shown.
    if (!path)
        return false;
    try {
        replaceFileContents(*path, loadsCsv(a));
    } catch (const FileError& e) {
        notifier.showMessage(saveFailureMessage(*path, e.what()), MessageIcon::Error);
        return false;
    }
    return true;
}
