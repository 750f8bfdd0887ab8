#pragma once

#include <string>

class WindAnalysis;
class IFileDialogs;
class INotifier;

// New, Open and Save of the "&Arquivo" menu, on the window's record. Questions, error
// boxes and file dialogs go through the notifier and the dialogs.

enum class ProjectResult
{
    Done,
    Cancelled, // the user cancelled a question or a dialog: nothing changed
    Failed,    // the error box was shown
};

inline constexpr const char* kAskSaveChanges =
    "Os dados foram modificados, deseja salvar estas alterações?";
inline constexpr const char* kOpenFailed = "Falha na abertura do arquivo";
inline constexpr const char* kSaveFailed = "Falha na gravação do arquivo";

// "&Novo": offers to save unsaved changes (Yes, No, Cancel), then resets the inputs, empties
// FileName and clears the modified flag. The kind, the map pin and speed, the job data,
// the units and the Ca wind choice stay. Cancelled when the user cancels the question or
// the save it leads to; Failed when that save failed.
ProjectResult startNewProject(WindAnalysis& a, INotifier& notifier, IFileDialogs& dialogs);

// "&Abrir" (empty path: the open dialog asks) and the project named on the command line.
// Reads and checks the file, then runs New and puts the file's values into the record. A
// file that cannot be read or is not a project shows "Falha na abertura do arquivo" with
// a second line (the path and why) and changes nothing. The window shows the "Dimensões"
// page afterwards, without that page's entry work.
ProjectResult loadProjectFile(WindAnalysis& a, const std::string& path, INotifier& notifier,
                              IFileDialogs& dialogs);

// "&Salvar" (askName false: asks only when the project has no name yet) and
// "Sal&var Como..." (askName true). Keys already in the file outside ours stay. A failure
// shows "Falha na gravação do arquivo" with a second line (the path and why) and keeps
// the file on disk as it was.
ProjectResult saveProjectFile(WindAnalysis& a, bool askName, INotifier& notifier,
                              IFileDialogs& dialogs);

// "QZ_Brisa", or "QZ_Brisa | " and the project's path once it has one.
std::string windowCaption(const WindAnalysis& a);
