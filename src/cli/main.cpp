#include "cli/QzbCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // Drawing and laying out documents need fonts, so a GUI application; no window is ever
    // shown, so it runs without a display unless a platform is asked for. The other commands
    // need neither.
    const bool draws =
        argc > 1 && (std::strcmp(argv[1], "diagrams") == 0 || std::strcmp(argv[1], "report") == 0 ||
                     std::strcmp(argv[1], "convert") == 0);
    if (draws && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (draws)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        args.push_back(all[i].toStdString());
    return runQzb(args, std::cout, std::cerr, QCoreApplication::applicationDirPath().toStdString());
}
