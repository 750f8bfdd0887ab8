#include "cli/QzbCompute.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

// qzb: compute and the help need QtCore alone, so they start as fast as a program on
// QtCore does. The commands that draw are run by qzb-desenho, beside this program, which
// takes this process's place with the same arguments.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // argv as the system gave it: a file name that is not valid UTF-8 still opens.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string exeDir = QCoreApplication::applicationDirPath().toStdString();
    if (const std::optional<int> status = runQzbWithoutDrawing(args, std::cout, std::cerr, exeDir))
        return *status;

    std::cout.flush();
    std::string drawer = exeDir + "/qzb-desenho";
    std::vector<char*> drawerArgs{drawer.data()};
    for (int i = 1; i < argc; ++i)
        drawerArgs.push_back(argv[i]);
    drawerArgs.push_back(nullptr);
    ::execv(drawer.c_str(), drawerArgs.data());
    std::cerr << "qzb: não foi possível executar " << drawer << ": " << std::strerror(errno)
              << "\n";
    return kExitUsage;
}
