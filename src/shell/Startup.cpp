/*
 * Turns the command line into start options or an immediate text answer, and hands the screen from
 * the splash to the main window. answerBeforeStart and parseStartupArguments read the same
 * arguments independently, so both must skip the value after --data in the same way.
 */
#include "shell/Startup.h"

#include "project/AppInfo.h"
#include "project/AppVersion.h"
#include "shell/MainWindow.h"
#include "shell/SplashScreen.h"

#include <QFile>

// Starts at 1 because the first entry is the program's own name. If --data is given more than
// once, the last folder wins; as the final argument, with no folder after it, it is ignored.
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
            // Unknown options land here too: "--x a.qzb" makes two entries, so no project is
            // opened.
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
    // encodeName is undone by decodeName in the other overload, so a folder name passes through
    // both.
    for (const QString& arg : arguments)
        bytes.push_back(QFile::encodeName(arg).toStdString());
    return parseStartupArguments(bytes);
}

// The first match decides: "--help --version" gives the help text. "--data --help" gives no
// answer, as --help is then the folder's name.
std::optional<std::string> answerBeforeStart(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--version")
            return std::string(kAppName) + " " + kAppVersion + "\n";
        if (arguments[i] == "--help" || arguments[i] == "-h")
            return std::string(
                "Uso: QZ_Brisa [ARQUIVO.qzb] [--data PASTA]\n"
                "     QZ_Brisa --help | --version\n"
                "\n"
                "Ação do vento em edificações segundo a NBR 6123. Abre a janela do programa e,\n"
                "se dado, o projeto ARQUIVO.qzb.\n"
                "\n"
                "  --data PASTA  Pasta dos arquivos de dados (com a subpasta Imagens).\n"
                "                Por omissão, a pasta do programa ou a instalada.\n"
                "  --help        Mostra este texto.\n"
                "  --version     Mostra a versão do programa.\n"
                "\n"
                "Os mesmos cálculos sem janela: qzb --help.\n");
        // The folder given to --data is not an option, whatever its name.
        if (arguments[i] == "--data")
            ++i;
    }
    return std::nullopt;
}

void openStartupProject(MainWindow& window, const StartupOptions& options)
{
    if (!options.projectPath.empty())
        window.loadProject(options.projectPath);
}

void startQZBrisa(MainWindow& window, SplashScreen& splash)
{
    // Shown before the splash is hidden, so that one window takes over from the other without a
    // gap.
    window.show();
    splash.hide();
}
