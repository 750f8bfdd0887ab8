/*
 * Starts, opens and saves projects, keeping the WindAnalysis, its FileName and its Modified flag
 * in step. Opening reads the file first, then goes through startNewProject, which may save the
 * current project and then resets the inputs, and only then applies the text read. Saving merges
 * the project into what the target file already holds. Failures reach the user through the
 * notifier and the caller as a ProjectResult.
 */
#include "project/ProjectFile.h"

#include "core/AnalysisInputs.h"
#include "core/InternalPressure.h"
#include "core/Notifier.h"
#include "core/NumberFormat.h"
#include "core/WindAnalysis.h"
#include "project/AppInfo.h"
#include "project/FileReplace.h"
#include "project/IniDocument.h"
#include "project/ProjectDocument.h"
#include "project/ProjectIni.h"

#include <exception>
#include <optional>

namespace {
// Puts each input back to a new project's state, with texts and areas set as edits of
// EditOrigin::Program, not the user's. FileName and Modified are left to the caller, which must
// clear Modified after this, not before, so that the edits made here cannot leave it set.
void resetInputs(WindAnalysis& a)
{
    constexpr EditOrigin kProgram = EditOrigin::Program;
    selectNewProjectOption(a, OptionGroup::RoofInput);
    for (Field f : {Field::DimA, Field::DimB, Field::DimH, Field::DimH1, Field::DimTeta,
                    Field::DimA1, Field::DimA2, Field::DimB1, Field::DimP})
        setFieldText(a, f, "", kProgram);
    setFieldText(a, Field::DimPav, "3", kProgram);
    const std::string zeroArea = formatDisplay(0.0, 2);
    for (int zone = 0; zone < kOpeningZoneCount; ++zone)
        setOpeningArea(a, zone, zeroArea, kProgram);

    setFieldText(a, Field::V0, "45", kProgram);
    // No pin, no site: nothing of the previous project's place stays on the map.
    a.MarkerX = a.MarkerY = 0;
    a.PointerX = a.PointerY = 0;
    a.SiteLatText.clear();
    a.SiteLonText.clear();
    a.SiteCapital.clear();
    a.V0From = V0Origin::Typed;
    a.V0IsoplethFile.clear();
    selectNewProjectOption(a, OptionGroup::TopoCase);
    setFieldText(a, Field::S1Z, "", kProgram);
    setFieldText(a, Field::S1D, "", kProgram);
    setFieldText(a, Field::S1Theta, "", kProgram);
    selectNewProjectOption(a, OptionGroup::Roughness);
    selectNewProjectOption(a, OptionGroup::BuildingClass);
    setFieldText(a, Field::S2Z, "", kProgram);
    selectNewProjectOption(a, OptionGroup::StatGroup);
    a.Memo.clear();
    selectNewProjectOption(a, OptionGroup::Cpi);
    selectNewProjectOption(a, OptionGroup::CpiFaces);
    resetCpiResults(a);
    a.DerivedFrom.clear();
}

// Every step before replaceFileContents works in memory, so a refused value or an oversized result
// throws while the file on disk is still untouched.
void writeFrom(const WindAnalysis& a, const std::string& path)
{
    IniDocument ini = documentToSaveOver(path);
    storeProject(a, ini);
    // The limit applies to the serialized bytes, not to the UTF-8 text in memory: "é" takes two
    // bytes there but one in Windows-1252.
    const std::string bytes = ini.serialize();
    // The keys a save adds, and line ends that become CR LF, may take a file that opened
    // past the limit: such a file would never open again.
    if (bytes.size() > kMaxProjectFileSize)
        throw FileError("o arquivo ficaria com " + std::to_string(bytes.size()) +
                        " bytes, mais que o limite de " + std::to_string(kMaxProjectFileSize) +
                        " bytes de um projeto; com \"Salvar Como\" em outro arquivo, só o "
                        "projeto é gravado");
    replaceFileContents(path, bytes);
}
} // namespace

ProjectResult startNewProject(WindAnalysis& a, INotifier& notifier, IFileDialogs& dialogs)
{
    if (a.Modified) {
        switch (notifier.ask(kAskSaveChanges, QuestionButtons::YesNoCancel)) {
        case Answer::Yes: {
            // With askName false the dialog appears only for a project without a name. If that
            // save is cancelled or fails, its result is returned before the reset, so the unsaved
            // work stays in the window.
            const ProjectResult saved = saveProjectFile(a, false, notifier, dialogs);
            if (saved != ProjectResult::Done)
                return saved;
            break;
        }
        case Answer::No:
            break;
        case Answer::Cancel:
            return ProjectResult::Cancelled;
        }
    }
    resetInputs(a);
    a.FileName.clear();
    a.Modified = false;
    return ProjectResult::Done;
}

ProjectResult loadProjectFile(WindAnalysis& a, const std::string& path, INotifier& notifier,
                              IFileDialogs& dialogs)
{
    std::string fileName = path;
    if (fileName.empty()) {
        const std::optional<std::string> chosen = dialogs.askOpenFileName(a.FileName);
        if (!chosen)
            return ProjectResult::Cancelled;
        fileName = *chosen;
    }
    // The file is read and checked first: a file that cannot be opened, or is not a
    // project, changes nothing of the project in the window.
    IniDocument ini;
    try {
        ini = readProjectDocument(fileName);
    } catch (const FileError& e) {
        notifier.showMessage(fileFailureMessage(kOpenFailed, fileName, e.what()),
                             MessageIcon::Error);
        return ProjectResult::Failed;
    }
    const ProjectResult cleared = startNewProject(a, notifier, dialogs);
    if (cleared != ProjectResult::Done)
        return cleared;
    try {
        applyProject(ini, a);
        // Set only after applyProject returns: startNewProject has emptied the name, so a failed
        // load leaves none behind and a later save asks for one.
        a.FileName = fileName;
    } catch (const std::exception& e) {
        // A handler that fails half-way leaves a clean project rather than half of one.
        notifier.showMessage(fileFailureMessage(kOpenFailed, fileName, e.what()),
                             MessageIcon::Error);
        // With Modified false, startNewProject skips its question and goes straight to the reset;
        // otherwise the user could be asked to save a half-loaded project.
        a.Modified = false;
        startNewProject(a, notifier, dialogs);
        return ProjectResult::Failed;
    }
    // The load's own edits are not changes of the user's.
    a.Modified = false;
    return ProjectResult::Done;
}

ProjectResult saveProjectFile(WindAnalysis& a, bool askName, INotifier& notifier,
                              IFileDialogs& dialogs)
{
    std::string fileName = a.FileName;
    if (askName || fileName.empty()) {
        const std::optional<std::string> chosen = dialogs.askSaveFileName(a.FileName);
        if (!chosen)
            return ProjectResult::Cancelled;
        fileName = *chosen;
    }
    try {
        // Both FileError and IniValueError derive from std::exception, so disk failures and texts
        // that cannot be written end in the same message.
        writeFrom(a, fileName);
    } catch (const std::exception& e) {
        notifier.showMessage(fileFailureMessage(kSaveFailed, fileName, e.what()),
                             MessageIcon::Error);
        return ProjectResult::Failed;
    }
    // Reached only once the file is written. After a failed "save as", the project keeps its old
    // name and still counts as modified.
    a.Modified = false;
    a.FileName = fileName;
    return ProjectResult::Done;
}

std::string windowCaption(const WindAnalysis& a)
{
    if (a.FileName.empty())
        return kAppName;
    return std::string(kAppName) + " | " + a.FileName;
}
