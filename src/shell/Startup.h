#pragma once

#include "shell/MainWindow.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class SplashScreen;

// What the command line asks for at start-up. Qt's own options are gone by the time the
// application object is made.
struct StartupOptions
{
    // --data DIR (or --data=DIR): the data folder to use instead of the one found.
    QString dataDir;
    // The project to open, as the system's bytes (any name the system can open): the one
    // remaining argument; empty when there is none or when there are more. A name that
    // cannot be opened as a project is reported when the window tries to open it.
    std::string projectPath;
};

// arguments: the program's own argv (Qt's options already taken out), the program first.
StartupOptions parseStartupArguments(const std::vector<std::string>& arguments);

// The same from Qt's decoded arguments (names that are not valid in the system's encoding
// do not survive the decoding: main() passes argv instead).
StartupOptions parseStartupArguments(const QStringList& arguments);

// What --version or --help print; nothing when the arguments (argv, the program first) ask
// for neither. main() answers them before it makes the application object, so both work
// without a display.
std::optional<std::string> answerBeforeStart(const std::vector<std::string>& arguments);

// Opens the project named on the command line, if any: one that cannot be opened is
// reported, with the reason, and the window opens all the same. Done while the splash
// holds, once the window is made, so that the window is shown with the project.
void openStartupProject(MainWindow& window, const StartupOptions& options);

// The splash's moment to go: shows the main window and hides the splash.
void startQZBrisa(MainWindow& window, SplashScreen& splash);
