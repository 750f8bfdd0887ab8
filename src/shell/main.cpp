#include "core/DataFolder.h"
#include "project/AppInfo.h"
#include "shell/AboutDialog.h"
#include "shell/MainWindow.h"
#include "shell/QtFileDialogs.h"
#include "shell/QtNotifier.h"
#include "shell/QtTranslations.h"
#include "shell/QzbApplication.h"
#include "shell/SplashScreen.h"
#include "shell/Startup.h"
#include "shell/StartupProbe.h"
#include "view3d/GLPanel.h"

#include <QIcon>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (const auto text = answerBeforeStart(std::vector<std::string>(argv, argv + argc))) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    QzbApplication app(argc, argv);
    Q_INIT_RESOURCE(branding);
    installQtTranslations(app);

    // Only the application name is set, not a display name: Qt would append a display name
    // to every window caption ("QZ_Brisa | obra.qzb — QZ_Brisa").
    QApplication::setOrganizationName(QString::fromLatin1(kAppName));
    QApplication::setApplicationName(QString::fromLatin1(kAppName));
    QApplication::setApplicationVersion(AboutDialog::versionNumber());
    QGuiApplication::setDesktopFileName(QStringLiteral("qz_brisa"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/branding/qz_brisa.png")));

    try {
        // argv as the system gave it (Qt has taken its own options out): a file name that is
        // not valid UTF-8 still opens.
        const StartupOptions options =
            parseStartupArguments(std::vector<std::string>(argv, argv + argc));
        const DataFolder data = DataFolder::locate(
            QCoreApplication::applicationDirPath().toStdString(), options.dataDir.toStdString());

        QtNotifier notifier;
        QtFileDialogs dialogs;
        // What the 3D figure's panel has to say (no OpenGL, no printer) is shown in a box.
        GLPanel::setMessageHandler([&notifier](const QString& text) {
            notifier.showMessage(text.toStdString(), MessageIcon::Warning);
        });
        MainWindow window(data, notifier, dialogs);
        notifier.setParentWidget(&window);
        dialogs.setParentWidget(&window);

        // The program ends when the main window closes (the last window that counts); the
        // splash, hidden by then, does not keep it alive and is destroyed on the way out.
        SplashScreen splash;
        QObject::connect(&splash, &SplashScreen::startRequested, &window,
                         [&window, &splash, &options]() { startQZBrisa(window, splash, options); });
        StartupProbe::install(window);
        splash.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        QzbApplication::showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        QzbApplication::showExceptionBox(QString());
    }
    return 1;
}
