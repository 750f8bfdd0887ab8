#include "cli/QuietQt.h"
#include "cli/QzbCommand.h"

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

// qzb-desenho: every qzb command, the ones that draw included; qzb hands these over.
// Drawing needs fonts, so a GUI application; no window is ever shown, so it runs without
// a display unless a platform is asked for.
int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    quietQtSessionNotes();
    QGuiApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return runQzb(args, std::cout, std::cerr, QCoreApplication::applicationDirPath().toStdString());
}
