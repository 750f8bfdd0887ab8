#include "project/AppVersion.h"
#include "support/QzbRun.h"
#include "support/TestHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

namespace {
QString fixture(const QString& name)
{
    return testDataPath("cli/data/" + name);
}
} // namespace

// The installed program itself: arguments in, JSON and exit status out.
class TestQzbProcess : public QObject
{
    Q_OBJECT

private slots:
    void computePrintsJson();
    void refusalExitsWithTwo();
    void unknownArgumentExitsWithOne();
    void versionIsThisBuilds();
    void onlyDrawingCommandsLoadQtGui_data();
    void onlyDrawingCommandsLoadQtGui();
    void standardErrorIsOursAlone_data();
    void standardErrorIsOursAlone();
};

void TestQzbProcess::computePrintsJson()
{
    const QzbRun r = runQzbProcess({"compute", fixture("galpao.qzb")});
    QCOMPARE(r.status, 0);
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(o["V0"].toDouble(), 40.0);
    // One line per project.
    QCOMPARE(r.out.count('\n'), 1);
    QVERIFY(r.out.endsWith('\n'));
    // UTF-8 on the way out.
    QVERIFY(r.out.contains("Cálculo da pressão dinâmica"));
}

void TestQzbProcess::refusalExitsWithTwo()
{
    const QzbRun r = runQzbProcess({"compute", fixture("dim_vazia.qzb")});
    QCOMPARE(r.status, 2);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o["page"].toString(), QStringLiteral("Dimensões"));
}

void TestQzbProcess::unknownArgumentExitsWithOne()
{
    const QzbRun r = runQzbProcess({"--versao"});
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains("Uso:"));
}

void TestQzbProcess::versionIsThisBuilds()
{
    const QzbRun r = runQzbProcess({"--version"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray("qzb ") + kAppVersion + '\n');
    QVERIFY(r.err.isEmpty());
}

void TestQzbProcess::onlyDrawingCommandsLoadQtGui_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("loadsGui");
    QTest::addColumn<int>("status");

    QTest::newRow("help") << QStringList{"--help"} << false << 0;
    QTest::newRow("version") << QStringList{"--version"} << false << 0;
    QTest::newRow("compute") << QStringList{"compute", fixture("galpao.qzb")} << false << 0;
    QTest::newRow("compute, a refusal")
        << QStringList{"compute", fixture("dim_vazia.qzb")} << false << 2;
    QTest::newRow("v0 from the approximation")
        << QStringList{"v0", "--lat", "-23.55", "--lon", "-46.63"} << false << 0;
    QTest::newRow("v0 from isolines") << QStringList{"v0",
                                                     "--lat",
                                                     "-23.55",
                                                     "--lon",
                                                     "-46.63",
                                                     "--isolines",
                                                     testDataPath("geodata/data/paralelas.kml")}
                                      << false << 0;
    // Handed to the drawing program, which still answers as qzb.
    QTest::newRow("diagrams") << QStringList{"diagrams", fixture("dim_vazia.qzb"), "--out",
                                             QDir::tempPath() + "/qzb-nada"}
                              << true << 2;
    QTest::newRow("unknown command") << QStringList{"calcular"} << true << 1;
}

void TestQzbProcess::onlyDrawingCommandsLoadQtGui()
{
    QFETCH(QStringList, args);
    QFETCH(bool, loadsGui);
    QFETCH(int, status);

    // The dynamic loader names every library it loads.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "libs");
    const QzbRun r = runQzbProcess(args, env);
    QCOMPARE(r.status, status);
    QCOMPARE(r.err.contains("libQt6Gui.so"), loadsGui);
    QVERIFY(r.err.contains("libQt6Core.so"));
}

void TestQzbProcess::standardErrorIsOursAlone_data()
{
    QTest::addColumn<QStringList>("args");
    const QString out = QDir::tempPath() + "/qzb-stderr";
    QTest::newRow("compute") << QStringList{"compute", fixture("galpao.qzb")};
    QTest::newRow("diagrams") << QStringList{"diagrams", fixture("galpao.qzb"), "--out", out};
    QTest::newRow("report") << QStringList{"report", fixture("galpao.qzb"), "--out",
                                           out + "/relatorio.rtf"};
    QTest::newRow("v0") << QStringList{"v0", "--lat", "-30.03", "--lon", "-51.23"};
}

// Run from a shell outside a desktop session (no runtime folder, no display), a command
// that succeeds says nothing on standard error.
void TestQzbProcess::standardErrorIsOursAlone()
{
    QFETCH(QStringList, args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QDir(QDir::tempPath() + "/qzb-stderr").removeRecursively();
    QVERIFY(QDir().mkpath(QDir::tempPath() + "/qzb-stderr"));
    const QzbRun r = runQzbProcess(args, env);
    QCOMPARE(r.status, 0);
    QCOMPARE(QString::fromUtf8(r.err), QString());
}

QTEST_GUILESS_MAIN(TestQzbProcess)
#include "tst_qzbprocess.moc"
