#include "support/QzbRun.h"
#include "support/TestHelpers.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
};

void TestQzbProcess::computePrintsJson()
{
    const QzbRun r = runQzbProcess({"compute", fixture("galpao.qzb")});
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

QTEST_GUILESS_MAIN(TestQzbProcess)
#include "tst_qzbprocess.moc"
