#include "shell/Startup.h"

#include "shell/TFrm_PDin.h"
#include "shell/TfrmSplash.h"

#include <QFileInfo>

StartupOptions parseStartupArguments(const QStringList& arguments)
{
    StartupOptions options;
    const QString dataOption = QStringLiteral("--data");
    const QString dataPrefix = QStringLiteral("--data=");
    QStringList rest;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == dataOption) {
            if (i + 1 < arguments.size())
                options.dataDir = arguments.at(++i);
        } else if (arg.startsWith(dataPrefix)) {
            options.dataDir = arg.mid(dataPrefix.size());
        } else {
            rest.append(arg);
        }
    }
    // One argument only: two or more are ignored altogether, as is a path that is not a file.
    if (rest.size() == 1 && QFileInfo(rest.constFirst()).isFile())
        options.projectPath = rest.constFirst();
    return options;
}

void startQZBrisa(TFrm_PDin& window, TfrmSplash& splash, const StartupOptions& options)
{
    if (!options.projectPath.isEmpty())
        window.loadProjectAtStart(options.projectPath.toStdString());
    window.show();
    splash.hide();
}
