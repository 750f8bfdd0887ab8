#pragma once

#include <QString>
#include <QStringList>

class TFrm_PDin;
class TfrmSplash;

// What the command line asks for at start-up. Qt's own options are gone by the time the
// application object is made.
struct StartupOptions
{
    // --data DIR (or --data=DIR): the data folder to use instead of the one found.
    QString dataDir;
    // The project to open: the one remaining argument when it names an existing file;
    // empty when there is none, when it names nothing, or when there are more arguments.
    QString projectPath;
};

// arguments: as QCoreApplication::arguments() gives them, the program first.
StartupOptions parseStartupArguments(const QStringList& arguments);

// The splash's moment to go: opens the project named on the command line (a project that
// fails to load is reported and the window opens all the same), shows the main window and
// hides the splash.
void startQZBrisa(TFrm_PDin& window, TfrmSplash& splash, const StartupOptions& options);
