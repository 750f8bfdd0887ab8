// Start-up: the command line, the splash opening the main window with the project named
// there, the end of the program when the main window closes, and exceptions that escape
// an event handler.

#include "core/Notifier.h"
#include "project/AppVersion.h"
#include "project/IniDocument.h"
#include "project/ProjectIni.h"
#include "shell/MainWindow.h"
#include "shell/QzbApplication.h"
#include "shell/SplashScreen.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Records what the window would have shown; answers No to every question so that closing
// a modified project does not wait for anyone.
class RecordingNotifier : public INotifier
{
public:
    void showMessage(const std::string& text, MessageIcon) override { messages.push_back(text); }
    Answer ask(const std::string& text, QuestionButtons) override
    {
        messages.push_back(text);
        return Answer::No;
    }
    std::vector<std::string> messages;
};

class NoFileDialogs : public IFileDialogs
{
public:
    std::optional<std::string> askOpenFileName(const std::string&) override { return {}; }
    std::optional<std::string> askSaveFileName(const std::string&) override { return {}; }
};

// An object whose event handler fails, the way a calculation does on bad input.
class FailingHandler : public QObject
{
public:
    explicit FailingHandler(bool stdException) : m_stdException(stdException) {}
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (m_stdException)
            throw std::runtime_error("Valor inválido no campo \"a\"");
        throw 42;
    }

private:
    bool m_stdException;
};

QzbApplication* qzbApp()
{
    return static_cast<QzbApplication*>(QCoreApplication::instance());
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void commandLine_data();
    void commandLine();
    void answeredBeforeStart_data();
    void answeredBeforeStart();
    void versionAndHelpWithoutADisplay_data();
    void versionAndHelpWithoutADisplay();
    void programShowsItsWindowAfterTheSplash();

    void splashOpensTheMainWindow_data();
    void splashOpensTheMainWindow();
    void closingTheMainWindowEndsTheProgram();

    void exceptionInAHandlerIsShownAndTheProgramGoesOn_data();
    void exceptionInAHandlerIsShownAndTheProgramGoesOn();

private:
    QString writeProject(const QString& path);

    QTemporaryDir m_dir;
    QString m_project;           // a saved project
    QString m_spacedProject;     // the same, in a folder whose name has spaces
    std::string m_latin1Project; // the same, under a name that is not valid UTF-8
};

QString TestStartup::writeProject(const QString& path)
{
    WindAnalysis a;
    a.DimA = "40";
    a.DimB = "20";
    a.DimH = "6";
    a.Obra = "Armazém de grãos";
    IniDocument ini;
    storeProject(a, ini);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    const std::string bytes = ini.serialize();
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

void TestStartup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("obras da empresa")));
    m_project = writeProject(m_dir.filePath(QStringLiteral("galpao.qzb")));
    m_spacedProject =
        writeProject(m_dir.filePath(QStringLiteral("obras da empresa/galpão novo.qzb")));
    QVERIFY(!m_project.isEmpty() && !m_spacedProject.isEmpty());
    // "café.qzb" in Latin-1: a name Qt cannot decode on a UTF-8 system.
    m_latin1Project = QFile::encodeName(m_dir.path()).toStdString() + "/caf\xE9.qzb";
    QVERIFY(::link(QFile::encodeName(m_project).constData(), m_latin1Project.c_str()) == 0);
}

void TestStartup::cleanupTestCase()
{
    // QTemporaryDir cannot name this one to remove it.
    ::unlink(m_latin1Project.c_str());
}

void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name; @ = the project
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("opened"); // same codes; empty: none

    QTest::newRow("no argument") << QStringList{} << ""
                                 << "";
    QTest::newRow("a project") << QStringList{"@"} << ""
                               << "@";
    // Named all the same: opening it says why it cannot be opened.
    QTest::newRow("a file that does not exist") << QStringList{"/nao/existe.qzb"} << ""
                                                << "/nao/existe.qzb";
    QTest::newRow("a folder") << QStringList{"@dir"} << ""
                              << "@dir";
    QTest::newRow("two arguments") << QStringList{"@", "@"} << ""
                                   << "";
    QTest::newRow("data folder, then the project")
        << QStringList{"--data", "/srv/qzb dados", "@"} << "/srv/qzb dados"
        << "@";
    QTest::newRow("the project, then the data folder")
        << QStringList{"@", "--data", "/srv/dados"} << "/srv/dados"
        << "@";
    QTest::newRow("data folder with =") << QStringList{"--data=/srv/dados", "@"} << "/srv/dados"
                                        << "@";
    QTest::newRow("data folder and two arguments")
        << QStringList{"--data", "/srv/dados", "@", "@"} << "/srv/dados"
        << "";
    QTest::newRow("data option without a folder") << QStringList{"@", "--data"} << ""
                                                  << "@";
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, dataDir);
    QFETCH(QString, opened);

    for (const QString& project : {m_project, m_spacedProject}) {
        auto resolve = [&](const QString& a) {
            return a == QLatin1String("@")      ? project
                   : a == QLatin1String("@dir") ? QFileInfo(project).absolutePath()
                                                : a;
        };
        QStringList args{QStringLiteral("/usr/bin/QZ_Brisa")};
        for (const QString& a : arguments)
            args << resolve(a);
        const StartupOptions options = parseStartupArguments(args);
        QCOMPARE(options.dataDir, dataDir);
        QCOMPARE(options.projectPath, QFile::encodeName(resolve(opened)).toStdString());
    }
}

void TestStartup::answeredBeforeStart_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<QString>("answer");        // "version", "help" or empty: the window starts

    QTest::newRow("version") << QStringList{"--version"} << "version";
    QTest::newRow("help") << QStringList{"--help"} << "help";
    QTest::newRow("short help") << QStringList{"-h"} << "help";
    QTest::newRow("version after the project") << QStringList{"obra.qzb", "--version"} << "version";
    QTest::newRow("version after the data folder")
        << QStringList{"--data", "/srv/dados", "--version"} << "version";
    QTest::newRow("a project") << QStringList{"obra.qzb"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
    QTest::newRow("a data folder named like the option")
        << QStringList{"--data", "--version", "obra.qzb"} << "";
    QTest::newRow("an unknown option is a file name") << QStringList{"--versao"} << "";
}

void TestStartup::answeredBeforeStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);

    std::vector<std::string> argv{"/usr/bin/QZ_Brisa"};
    for (const QString& a : arguments)
        argv.push_back(a.toStdString());
    const std::optional<std::string> text = answerBeforeStart(argv);
    if (answer.isEmpty()) {
        QVERIFY2(!text, text ? text->c_str() : "");
    } else if (answer == QLatin1String("version")) {
        QCOMPARE(QString::fromStdString(text.value_or("")),
                 QStringLiteral("QZ_Brisa %1\n").arg(QLatin1String(kAppVersion)));
    } else {
        QVERIFY(text);
        QVERIFY(QString::fromStdString(*text).startsWith(QStringLiteral("Uso: QZ_Brisa")));
        QVERIFY(text->find("--data PASTA") != std::string::npos);
    }
}

void TestStartup::versionAndHelpWithoutADisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("version") << "--version"
                             << QStringLiteral("QZ_Brisa %1").arg(QLatin1String(kAppVersion));
    QTest::newRow("help") << "--help"
                          << "Uso: QZ_Brisa [ARQUIVO.qzb] [--data PASTA]";
}

// The program itself, as a package's test or a terminal starts it: no X server, no
// platform chosen. Making the application object first would end it on "could not
// connect to display".
void TestStartup::versionAndHelpWithoutADisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, firstLine);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/QZ_Brisa"), {option});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QCOMPARE(out.section(QLatin1Char('\n'), 0, 0), firstLine);
    QVERIFY(out.endsWith(QLatin1Char('\n')));
}

// The program itself: the main window is made while the splash holds and shown when the
// hold ends, with the project of the command line. The start-up probe of the benchmarks
// says when the window is first painted and ends the program there.
void TestStartup::programShowsItsWindowAfterTheSplash()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QZB_BENCH_T0"), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/QZ_Brisa"),
            {QStringLiteral("--data"), qEnvironmentVariable("QZB_DATA_DIR"), m_project});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("first_paint_ms=")), qPrintable(out));
}

void TestStartup::splashOpensTheMainWindow_data()
{
    QTest::addColumn<QStringList>("arguments"); // @ = the project, @@ = the spaced one,
                                                // @latin1 = one whose name is not UTF-8
    QTest::addColumn<QString>("opened");        // same codes; empty: none
    QTest::addColumn<QString>("message");       // the second line of the box; empty: none

    QTest::newRow("no project") << QStringList{} << ""
                                << "";
    QTest::newRow("a project") << QStringList{"@"} << "@"
                               << "";
    QTest::newRow("a path with spaces") << QStringList{"@@"} << "@@"
                                        << "";
    QTest::newRow("a name that is not UTF-8") << QStringList{"@latin1"} << "@latin1"
                                              << "";
    QTest::newRow("a path that does not exist") << QStringList{"/nao/existe.qzb"} << ""
                                                << "/nao/existe.qzb: o arquivo não existe.";
    QTest::newRow("a folder") << QStringList{"/"} << ""
                              << "/: é uma pasta, não um arquivo.";
    QTest::newRow("two projects") << QStringList{"@", "@@"} << ""
                                  << "";
}

void TestStartup::splashOpensTheMainWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    QFETCH(QString, message);

    auto resolve = [this](const QString& code) -> std::string {
        if (code == QLatin1String("@latin1"))
            return m_latin1Project;
        return QFile::encodeName(code == QLatin1String("@")    ? m_project
                                 : code == QLatin1String("@@") ? m_spacedProject
                                                               : code)
            .toStdString();
    };
    std::vector<std::string> args{"QZ_Brisa"};
    for (const QString& a : arguments)
        args.push_back(resolve(a));
    const StartupOptions options = parseStartupArguments(args);

    RecordingNotifier notifier;
    NoFileDialogs dialogs;
    MainWindow window(DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()), notifier,
                      dialogs);
    SplashScreen splash;
    connect(&splash, &SplashScreen::startRequested, &window,
            [&]() { startQZBrisa(window, splash); });
    splash.show();
    QVERIFY(splash.isVisible());
    // The project is opened while the splash holds, before the window is shown.
    openStartupProject(window, options);
    QVERIFY(!window.isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);
    QVERIFY(!splash.isVisible());
    if (message.isEmpty()) {
        QVERIFY2(notifier.messages.empty(),
                 notifier.messages.empty() ? "" : notifier.messages[0].c_str());
    } else {
        QCOMPARE(notifier.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(notifier.messages[0]),
                 QStringLiteral("Falha na abertura do arquivo\n") + message);
    }
    if (opened.isEmpty()) {
        QCOMPARE(window.windowTitle(), QStringLiteral("QZ_Brisa"));
        QVERIFY(window.analysis().FileName.empty());
    } else {
        QCOMPARE(window.analysis().FileName, resolve(opened));
        QCOMPARE(window.analysis().Obra, std::string("Armazém de grãos"));
        QCOMPARE(window.analysis().DimA, std::string("40"));
        if (opened != QLatin1String("@latin1"))
            QCOMPARE(window.windowTitle(),
                     QStringLiteral("QZ_Brisa | ") + QString::fromStdString(resolve(opened)));
    }
    window.close();
}

void TestStartup::closingTheMainWindowEndsTheProgram()
{
    RecordingNotifier notifier;
    NoFileDialogs dialogs;
    MainWindow window(DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()), notifier,
                      dialogs);
    SplashScreen splash;
    const StartupOptions options =
        parseStartupArguments(QStringList{QStringLiteral("QZ_Brisa"), m_project});
    openStartupProject(window, options);
    connect(&splash, &SplashScreen::startRequested, &window,
            [&]() { startQZBrisa(window, splash); });

    // The whole run, as main() has it: splash, main window, the user closes it. The event
    // loop must end by itself although the splash still exists (hidden).
    QTimer user;
    connect(&user, &QTimer::timeout, &window, [&]() {
        if (window.isVisible()) {
            user.stop();
            window.close();
        }
    });
    user.start(50);
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, qApp, []() { QCoreApplication::exit(1); });
    stuck.start(10000);

    splash.show();
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY2(stuck.isActive(), "the program went on running after its main window closed");
    QVERIFY(!window.isVisible());
    QVERIFY(!splash.isVisible());
}

void TestStartup::exceptionInAHandlerIsShownAndTheProgramGoesOn_data()
{
    QTest::addColumn<bool>("stdException");
    QTest::addColumn<QString>("message");

    QTest::newRow("exception with a message") << true << "Valor inválido no campo \"a\"";
    QTest::newRow("something that is not an exception") << false << "";
}

void TestStartup::exceptionInAHandlerIsShownAndTheProgramGoesOn()
{
    QFETCH(bool, stdException);
    QFETCH(QString, message);

    QStringList shown;
    qzbApp()->setExceptionReporter([&shown](const QString& m) { shown << m; });

    // Sent directly, as a click reaches its handler.
    FailingHandler handler(stdException);
    QEvent direct(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&handler, &direct));
    QCOMPARE(shown, QStringList{message});

    // Posted, as from the event loop; the loop goes on to the next event.
    bool later = false;
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QTimer::singleShot(0, [&later]() { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(shown, (QStringList{message, message}));

    qzbApp()->setExceptionReporter(&QzbApplication::showExceptionBox);
}

int main(int argc, char** argv)
{
    QzbApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
