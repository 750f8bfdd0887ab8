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
#include <memory>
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

        // The main window is made, and the project named on the command line opened, while
        // the splash holds: once the splash's picture is on the screen (queued, so that it
        // is shown first), or when the hold ends, whichever comes first. A window that
        // cannot be made (unreadable pictures) ends the program with the reason.
        std::unique_ptr<MainWindow> window;
        auto makeWindow = [&]() {
            if (window)
                return true;
            try {
                window = std::make_unique<MainWindow>(data, notifier, dialogs);
            } catch (const std::exception& e) {
                QzbApplication::showExceptionBox(QString::fromUtf8(e.what()));
                QCoreApplication::exit(1);
                return false;
            } catch (...) {
                QzbApplication::showExceptionBox(QString());
                QCoreApplication::exit(1);
                return false;
            }
            notifier.setParentWidget(window.get());
            dialogs.setParentWidget(window.get());
            StartupProbe::install(*window);
            // What opening the project has to say waits for the window to be shown: a box
            // now would come up beside the splash, with nothing behind it.
            notifier.holdMessages();
            openStartupProject(*window, options);
            return true;
        };

        // The program ends when the main window closes (the last window that counts); the
        // splash, hidden by then, does not keep it alive and is destroyed on the way out.
        SplashScreen splash;
        QObject::connect(&splash, &SplashScreen::firstPainted, &splash, makeWindow,
                         Qt::QueuedConnection);
        QObject::connect(&splash, &SplashScreen::startRequested, &splash,
                         [&window, &splash, &notifier, &makeWindow]() {
                             if (!makeWindow())
                                 return;
                             startQZBrisa(*window, splash);
                             notifier.releaseMessages();
                         });
        splash.show();
        const int result = QApplication::exec();
        // The window goes before the notifier and dialogs it speaks through.
        window.reset();
        return result;
    } catch (const std::exception& e) {
        QzbApplication::showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        QzbApplication::showExceptionBox(QString());
    }
    return 1;
}
