/*
 * Checks two commands on sheds and a multi-storey building: the coefficients compute prints as
 * JSON, and the PNG files diagrams writes. Each test builds an argument list, runs it through
 * qzb() in this process and reads the captured status, output and error text. The shed variants
 * are derived from one gable fixture by editing its text, so changes to that fixture affect many
 * rows. Status 1 stands for bad usage or a failed write, and 2 for a project that is refused.
 */
#include "cli/QzbCommand.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

namespace {
QString fixture(const QString& name)
{
    return qEnvironmentVariable("QZB_TEST_DATA") + "/cli/data/" + name;
}

// The status starts at -1, which no test expects. Output that is not a JSON object parses to an
// empty object, so later lookups find nothing rather than crash.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

Run qzb(const QStringList& args)
{
    std::vector<std::string> argv;
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    Run run;
    run.status = runQzb(argv, out, err, QDir::tempPath().toStdString());
    run.out = QByteArray::fromStdString(out.str());
    run.err = QByteArray::fromStdString(err.str());
    return run;
}

// The gable shed of the fixtures made into another kind of shed.
QString shedOfKind(const QTemporaryDir& dir, const QByteArray& kind)
{
    QFile in(fixture("galpao.qzb"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = in.readAll();
    // This is a plain text replacement: for GALPAO it changes nothing, and for 1AGUA the fixture's
    // roof angle stays in force.
    text.replace("edificacao.tipo=GALPAO", "edificacao.tipo=" + kind);
    // An arch is described by its rise, not by a roof angle, so the two switches are swapped. The
    // rise becomes 2 m, which over b = 20 gives the h1/b = 0.1 that the expected arch values rely
    // on. The searched strings must match the fixture exactly, or the replacement silently does
    // nothing.
    if (kind == "ARCO") {
        text.replace("dim.theta.ck=1", "dim.theta.ck=0");
        text.replace("dim.h1.ck=0", "dim.h1.ck=1");
        text.replace("dim.h1=1.76", "dim.h1=2");
    }
    const QString path = dir.filePath(QString::fromLatin1(kind) + ".qzb");
    QFile out(path);
    // A short write counts as a failure too, and the caller then gets an empty path.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return {};
    return path;
}
} // namespace

// qzb compute with the wall and roof coefficients, and qzb diagrams writing the drawings.
class TestQzbDiagrams : public QObject
{
    Q_OBJECT

private slots:
    void computePrintsTheCoefficients_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("value");
        // a = 40, b = 20, h = 6: the first band, second row of the wall table.
        QTest::newRow("gable wall A1/B1") << QByteArray("GALPAO") << "WallCpe/Wall0A1B1" << -0.8;
        QTest::newRow("gable wall C2/D2") << QByteArray("GALPAO") << "WallCpe/Wall90C2D2" << -0.5;
        QTest::newRow("gable θ 10") << QByteArray("GALPAO") << "RoofCpe/Roof90EF" << -1.2;
        QTest::newRow("gable I/J, a/b 2") << QByteArray("GALPAO") << "RoofCpe/Roof0IJ" << -0.2;
        QTest::newRow("mono-pitch H at -90°") << QByteArray("1AGUA") << "RoofCpe/MonoM90H" << -0.4;
        QTest::newRow("mono-pitch E/G") << QByteArray("1AGUA") << "RoofCpe/Roof0EG" << -1.0;
        // h1/b = 0.1, h/b = 0.3: the low arches' block between keys 0.25 and 0.5.
        QTest::newRow("arch T2") << QByteArray("ARCO") << "RoofCpe/Arch90/0" << -1.26;
        // Array positions start at T2, so T7 is found at index 5.
        QTest::newRow("arch T7") << QByteArray("ARCO") << "RoofCpe/Arch90/5" << -0.3;
        QTest::newRow("arch 0° first") << QByteArray("ARCO") << "RoofCpe/Arch0/0" << -0.82;
    }

    void computePrintsTheCoefficients()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, member);
        QFETCH(double, value);
        QTemporaryDir dir;
        const Run run = qzb({"compute", shedOfKind(dir, kind)});
        QCOMPARE(run.status, 0);
        QJsonValue v = run.json();
        // Walks the slash-separated path one step at a time: a part that reads as a whole number
        // indexes an array, and other parts are object keys. "RoofCpe/Arch90/5" takes the object
        // RoofCpe, its array Arch90, then element 5. A step that does not exist yields an
        // undefined value, which the walk carries to the end.
        for (const QString& key : member.split('/')) {
            bool isIndex = false;
            const int index = key.toInt(&isIndex);
            v = isIndex ? v.toArray().at(index) : v.toObject().value(key);
        }
        QVERIFY2(v.isDouble(), qPrintable(member + " is missing"));
        QVERIFY2(
            qAbs(v.toDouble() - value) < 1e-9,
            qPrintable(
                QStringLiteral("%1 is %2, expected %3").arg(member).arg(v.toDouble()).arg(value)));
        QCOMPARE(run.json()["WallCpe"].toObject()["OutsideTable"].toBool(), false);
    }

    void diagramsWritesTheDrawings_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QStringList>("files");
        const QStringList walls{"ce_paredes_0.png", "ce_paredes_90.png"};
        QTest::newRow("gable") << QByteArray("GALPAO")
                               << walls + QStringList{"ce_telhado_0.png", "ce_telhado_90.png"};
        // Only the mono-pitch roof has a third wind direction, -90°, and so a third roof drawing.
        QTest::newRow("mono-pitch")
            << QByteArray("1AGUA")
            << walls + QStringList{"ce_telhado_0.png", "ce_telhado_90.png", "ce_telhado_-90.png"};
        QTest::newRow("arch") << QByteArray("ARCO")
                              << walls + QStringList{"ce_telhado_0.png", "ce_telhado_90.png"};
    }

    void diagramsWritesTheDrawings()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        // Neither folder level exists yet, so the command has to create both.
        const QString out = dir.filePath("desenhos/novos");
        const Run run = qzb({"diagrams", shedOfKind(dir, kind), "--out", out});
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.isEmpty());
        const QJsonArray listed = run.json()["files"].toArray();
        QCOMPARE(listed.size(), files.size());
        // The folder is listed by name, while the expected files are written in reading order.
        // Sorting matters for the mono-pitch, where "ce_telhado_-90.png" comes before
        // "ce_telhado_0.png".
        QStringList sorted = files;
        sorted.sort();
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), sorted);
        for (const QJsonValue& file : listed) {
            // The listed path is opened exactly as printed, so it must lead to the file from the
            // current directory.
            const QImage image(file.toString());
            QVERIFY2(!image.isNull(), qPrintable(file.toString() + " is not a picture"));
            // The whole path is searched, not just the file name, so the output folder must not
            // have "paredes" in its own name.
            const bool wall = file.toString().contains("paredes");
            QCOMPARE(image.size(), wall ? QSize(273, 289) : QSize(201, 257));
        }
    }

    void multiStoreyHasNoDrawingsHere()
    {
        QTemporaryDir dir;
        const Run run = qzb({"diagrams", fixture("predio.qzb"), "--out", dir.path()});
        // Having nothing to draw is a success with an empty list, not an error.
        QCOMPARE(run.status, 0);
        QVERIFY(run.json()["files"].toArray().isEmpty());
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no output folder") << QStringList{"diagrams", fixture("galpao.qzb")};
        // The option is present but its value is empty, which must count as no folder given.
        QTest::newRow("empty output folder")
            << QStringList{"diagrams", fixture("galpao.qzb"), "--out="};
        QTest::newRow("no project") << QStringList{"diagrams", "--out", QDir::tempPath()};
        // The option exists for diagrams, but compute must refuse it rather than ignore it.
        QTest::newRow("--out for compute")
            << QStringList{"compute", fixture("galpao.qzb"), "--out", QDir::tempPath()};
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        const Run run = qzb(args);
        QCOMPARE(run.status, 1);
        // Usage errors go to the error stream alone, so a caller reading JSON from the output gets
        // nothing half-valid.
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains("Uso:"));
    }

    // A project the wizard refuses: no drawing, the refusal as compute gives it.
    void refusedProjectWritesNothing()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("saida");
        const Run run = qzb({"diagrams", fixture("dim_vazia.qzb"), "--out", out});
        QCOMPARE(run.status, 2);
        // Unlike a usage error, a refused project is reported as JSON on the output, under
        // "error".
        QVERIFY(run.json().contains("error"));
        // The folder itself must not appear either, so the project has to be judged before
        // anything is created.
        QVERIFY(!QDir(out).exists());
    }

    // An output folder that cannot be made is said, not ignored.
    void unwritableFolder()
    {
        QTemporaryDir dir;
        // A plain file stands where a parent folder is needed, so creating the folder fails
        // whatever the user's permissions are.
        const QString blocker = dir.filePath("arquivo");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const Run run = qzb({"diagrams", fixture("galpao.qzb"), "--out", blocker + "/dentro"});
        QCOMPARE(run.status, 1);
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_MAIN(TestQzbDiagrams)
#include "tst_qzbdiagrams.moc"
