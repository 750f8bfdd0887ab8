#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {
QString fixture(const QString& name)
{
    return qEnvironmentVariable("QZB_TEST_DATA") + "/cli/data/" + name;
}

struct Result
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Result runQzbProcess(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/qzb", args);
    Result r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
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
};

void TestQzbProcess::computePrintsJson()
{
    const Result r = runQzbProcess({"compute", fixture("galpao.qzb")});
    QCOMPARE(r.status, 0);
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(o["V0"].toDouble(), 40.0);
    // UTF-8 on the way out.
    QVERIFY(r.out.contains("Cálculo da pressão dinâmica"));
}

void TestQzbProcess::refusalExitsWithTwo()
{
    const Result r = runQzbProcess({"compute", fixture("dim_vazia.qzb")});
    QCOMPARE(r.status, 2);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o["page"].toString(), QStringLiteral("Dimensões"));
}

void TestQzbProcess::unknownArgumentExitsWithOne()
{
    const Result r = runQzbProcess({"--versao"});
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains("Uso:"));
}

QTEST_GUILESS_MAIN(TestQzbProcess)
#include "tst_qzbprocess.moc"
