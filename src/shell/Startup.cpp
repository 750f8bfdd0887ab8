#include "shell/Startup.h"

#include "shell/MainWindow.h"
#include "shell/SplashScreen.h"

#include <QFile>

StartupOptions parseStartupArguments(const std::vector<std::string>& arguments)
{
    StartupOptions options;
    const std::string dataOption = "--data";
    const std::string dataPrefix = "--data=";
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == dataOption) {
            if (i + 1 < arguments.size())
                options.dataDir = QFile::decodeName(QByteArray::fromStdString(arguments[++i]));
        } else if (arg.compare(0, dataPrefix.size(), dataPrefix) == 0) {
            options.dataDir =
                QFile::decodeName(QByteArray::fromStdString(arg.substr(dataPrefix.size())));
        } else {
            rest.push_back(arg);
        }
    }
    // One argument only: two or more are ignored altogether.
    if (rest.size() == 1)
        options.projectPath = rest.front();
    return options;
}

StartupOptions parseStartupArguments(const QStringList& arguments)
{
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& arg : arguments)
        bytes.push_back(QFile::encodeName(arg).toStdString());
    return parseStartupArguments(bytes);
}

void startQZBrisa(MainWindow& window, SplashScreen& splash, const StartupOptions& options)
{
    if (!options.projectPath.empty())
        window.loadProject(options.projectPath);
    window.show();
    splash.hide();
}
