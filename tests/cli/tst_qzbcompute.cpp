#include "cli/ComputeProject.h"
#include "cli/QzbCommand.h"
#include "core/DataFolder.h"
#include "support/QzbRun.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <sstream>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-9;

double tanDeg(double degrees)
{
    return std::tan(degrees * kPi / 180.0);
}

QString fixture(const QString& name)
{
    return testDataPath("cli/data/" + name);
}

using Run = QzbRun;

// The command line in this process, as the program's main() runs it.
Run qzb(const QStringList& args)
{
    std::vector<std::string> argv;
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    Run run;
    // No data folder beside the test: the fixtures have no pin and need no picture.
    run.status = runQzb(argv, out, err, QDir::tempPath().toStdString());
    run.out = QByteArray::fromStdString(out.str());
    run.err = QByteArray::fromStdString(err.str());
    return run;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A data folder whose speed mask codes 40 m/s (red 100) everywhere but a white square
// around (300, 300), with a plain projection: (lat 0, lon -50) at pixel (200, 240), ten
// pixels to the degree.
// Isopleths of 40 along the equator and 45 one degree south, from longitude -55 to -45.
const QByteArray kTwoLines =
    "{\"type\": \"FeatureCollection\", \"features\": ["
    "{\"type\": \"Feature\", \"properties\": {\"v0\": 40}, \"geometry\": {\"type\": "
    "\"LineString\", \"coordinates\": [[-55, 0], [-45, 0]]}},"
    "{\"type\": \"Feature\", \"properties\": {\"v0\": 45}, \"geometry\": {\"type\": "
    "\"LineString\", \"coordinates\": [[-55, -1], [-45, -1]]}}]}";

void makeDataFolder(const QString& root)
{
    QVERIFY(QDir(root).mkpath("Imagens"));
    QImage mask(393, 467, QImage::Format_RGB32);
    mask.fill(qRgb(100, 0, 0));
    for (int y = 290; y < 310; ++y)
        for (int x = 290; x < 310; ++x)
            mask.setPixel(x, y, qRgb(255, 255, 255));
    QVERIFY(mask.save(root + "/Imagens/mapa_gradiente.bmp", "BMP"));
    writeFile(root + "/Imagens/mapa_projecao.ini",
              "projecao=equiretangular\nlongitude_centro=-50\nlatitude_centro=0\n"
              "x_centro=200\ny_centro=240\npixels_por_grau=10\n");
}
} // namespace

// "qzb compute" and "qzb v0": the results of whole projects worked out by the page flow,
// checked against the formulas, and the command's arguments and exit statuses.
class TestQzbCompute : public QObject
{
    Q_OBJECT

private slots:
    void gableShed();
    void multiStoreyBuilding();
    void cpiCases_data();
    void cpiCases();
    void dragCoefficients_data();
    void dragCoefficients();
    void slopesAndHills();
    void refusals_data();
    void refusals();
    void v0NotAboveZeroIsRefused_data();
    void v0NotAboveZeroIsRefused();
    void storedPinKeepsTheProjectsV0();
    void batch_data();
    void batch();
    void unreadableProjectFails_data();
    void unreadableProjectFails();
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();
    void helpExplainsBothCommands();
    void v0AtAPoint();
    void v0FromIsolines_data();
    void v0FromIsolines();
    void computeWithIsolines();
    void unusableIsolinesStopEverything_data();
    void unusableIsolinesStopEverything();
};

void TestQzbCompute::gableShed()
{
    const Run run = qzb({"compute", fixture("galpao.qzb")});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    const QJsonObject r = run.json();

    // h1 = tan θ · b/2; the top height h + h1 = 7.763... goes to the S2 height as "7.76",
    // and the file's class B holds (the dimensions are the file's own, not an edit).
    QCOMPARE(r["DimTheta"].toDouble(), 10.0);
    QCOMPARE(r["DimH1"].toDouble(), 1.76); // tan 10° · 10 = 1.763
    // a1 = min(2h, max(b/3, a/4)) = min(12, max(6.67, 10)); a2 = a/2 - a1; b1 = min(b/2, 2h)
    QCOMPARE(r["DimA1"].toDouble(), 10.0);
    QCOMPARE(r["DimA2"].toDouble(), 10.0);
    QCOMPARE(r["DimB1"].toDouble(), 10.0);

    const double s2 = 1.00 * 0.98 * std::pow(7.76 / 10, 0.09); // category II, class B
    const double vk = 40 * 1.0 * s2 * 0.95;                    // group 3
    QCOMPARE(r["V0"].toDouble(), 40.0);
    QCOMPARE(r["S1"].toDouble(), 1.0);
    QCOMPARE(r["S1Status"].toString(), QStringLiteral("Não Calculado"));
    QZB_COMPARE_NEAR(r["S2"].toDouble(), s2, kTol);
    QZB_COMPARE_NEAR(s2, 0.95789, 1e-5);
    QCOMPARE(r["S3"].toDouble(), 0.95);
    QZB_COMPARE_NEAR(r["Vk"].toDouble(), vk, kTol);
    QZB_COMPARE_NEAR(r["QKgf"].toDouble(), vk * vk / 16, kTol);
    QZB_COMPARE_NEAR(r["QTf"].toDouble(), vk * vk / 16 / 1000, kTol);
    QZB_COMPARE_NEAR(r["QKN"].toDouble(), vk * vk * 0.613 / 1000, kTol);

    // Cpi: the nine pairs as the page works them out on the way, the first option's pair
    // in force; without opening areas the balance has no result.
    const QJsonArray cpi = r["CpiOptions"].toArray();
    QCOMPARE(cpi.size(), 9);
    QCOMPARE(cpi[1].toArray()[0].toDouble(), -0.3);
    QCOMPARE(cpi[5].toArray()[1].toDouble(), -0.4);
    QCOMPARE(r["Cpi0"].toDouble(), 0.2);
    QCOMPARE(r["Cpi90"].toDouble(), -0.3);
    QCOMPARE(r["CpiFromOpenings0"].toDouble(), 0.0);
    QCOMPARE(r["CpiFromOpenings90"].toDouble(), 0.0);
    // The file names no permeable pair: C and D, the gable ends, one case each way.
    QCOMPARE(r["CpiCases0"].toArray(), (QJsonArray{0.2}));
    QCOMPARE(r["CpiCases90"].toArray(), (QJsonArray{-0.3}));
    // 40 m long: class B by its size, whatever class is chosen.
    QCOMPARE(r["SuggestedClass"].toString(), QStringLiteral("B"));

    QStringList memo;
    for (const QJsonValue& line : r["Memo"].toArray())
        memo << line.toString();
    const QStringList expected = {
        "",
        "\t Cálculo da pressão dinâmica ",
        "\t " + QString(27, QChar(0x00AF)) + " ",
        "\t Vo = 40 m/s",
        "\t S1 = 1.00       Caso 1",
        "\t S2 = 0.96       Rugosidade II, Classe B, Z = 7.76m",
        "\t S3 = 0.95       Grupo 3",
        "",
        "\t Vk = 36.40 m/s",   // 40 · 0.95789 · 0.95
        "\t Pdin = 83 kgf/m²", // 36.40² / 16 = 82.8
    };
    QCOMPARE(memo, expected);
}

void TestQzbCompute::multiStoreyBuilding()
{
    const Run run = qzb({"compute", fixture("predio.qzb")});
    QCOMPARE(run.status, 0);
    const QJsonObject r = run.json();
    // No a1, a2, b1 for a multi-storey building; its top height is h, and its class stays C.
    QCOMPARE(r["DimA1"].toString(), QString());
    QCOMPARE(r["DimA2"].toString(), QString());
    QCOMPARE(r["DimB1"].toString(), QString());

    const double s2 = 0.84 * 0.95 * std::pow(45.0 / 10, 0.135); // category IV, class C
    const double vk = 35 * 0.9 * s2 * 1.10;                     // deep valley, group 1
    QCOMPARE(r["S1"].toDouble(), 0.9);
    QZB_COMPARE_NEAR(r["S2"].toDouble(), s2, kTol);
    QZB_COMPARE_NEAR(s2, 0.97766, 1e-5);
    QCOMPARE(r["S3"].toDouble(), 1.10);
    QZB_COMPARE_NEAR(r["Vk"].toDouble(), vk, kTol);
    QZB_COMPARE_NEAR(r["QKN"].toDouble(), vk * vk * 0.613 / 1000, kTol);
    const QJsonArray memo = r["Memo"].toArray();
    QCOMPARE(memo.size(), 10);
    QCOMPARE(memo[5].toString(),
             QStringLiteral("\t S2 = 0.98       Rugosidade IV, Classe C, Z = 45.00m"));
    QCOMPARE(memo[8].toString(), QStringLiteral("\t Vk = 33.88 m/s"));
    QCOMPARE(memo[9].toString(), QStringLiteral("\t Pdin = 0.70 kN/m²")); // 33.88² · 0.613 / 1000
    // 45 m high: class B by its size; the class C chosen in the file holds.
    QCOMPARE(r["SuggestedClass"].toString(), QStringLiteral("B"));
}

void TestQzbCompute::cpiCases_data()
{
    QTest::addColumn<QByteArray>("cpiKeys");
    QTest::addColumn<QJsonArray>("cases0");
    QTest::addColumn<QJsonArray>("cases90");
    QTest::newRow("opposite faces A and B")
        << QByteArray("cpi.op1.ck=1\r\ncpi.faces=AB") << QJsonArray{-0.3} << QJsonArray{0.2};
    QTest::newRow("four faces: both values each way")
        << QByteArray("cpi.op1.ck=0\r\ncpi.op2.ck=1") << QJsonArray{-0.3, 0.0}
        << QJsonArray{-0.3, 0.0};
    QTest::newRow("sealed: both values each way") << QByteArray("cpi.op1.ck=0\r\ncpi.op7.ck=1")
                                                  << QJsonArray{-0.2, 0.0} << QJsonArray{-0.2, 0.0};
    // A lone 10 m² door in the gable end C: beyond the table at 0°, none windward at 90°.
    QTest::newRow("windward door with nothing else open")
        << QByteArray("cpi.op1.ck=0\r\ncpi.op3.ck=1\r\ndim.grid.row7=10") << QJsonArray{0.8}
        << QJsonArray{0.1};
}

void TestQzbCompute::cpiCases()
{
    QFETCH(QByteArray, cpiKeys);
    QFETCH(QJsonArray, cases0);
    QFETCH(QJsonArray, cases90);
    QFile source(fixture("galpao.qzb"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray project = source.readAll();
    QVERIFY(project.contains("cpi.op1.ck=1"));
    project.replace("cpi.op1.ck=1", cpiKeys);
    QTemporaryDir dir;
    writeFile(dir.filePath("cpi.qzb"), project);
    const Run run = qzb({"compute", dir.filePath("cpi.qzb")});
    QCOMPARE(run.status, 0);
    const QJsonObject r = run.json();
    QCOMPARE(r["CpiCases0"].toArray(), cases0);
    QCOMPARE(r["CpiCases90"].toArray(), cases90);
    // The pair in force stays the option's pair.
    QCOMPARE(r["Cpi0"].toDouble(), cases0.first().toDouble());
}

void TestQzbCompute::dragCoefficients_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<QJsonValue>("ca0");
    QTest::addColumn<QJsonValue>("ca90");
    QTest::addColumn<QString>("warning");
    // a 30, b 15, h 45, low turbulence: at 0° l1/l2 = 0.5 and h/l1 = 3, at 90° l1/l2 = 2
    // and h/l1 = 1.5.
    QTest::newRow("multi-storey building")
        << "predio.qzb" << true << QJsonValue(1.0) << QJsonValue(1.3) << QString();
    QTest::newRow("value map missing: not computed, and said")
        << "predio.qzb" << false << QJsonValue() << QJsonValue() << "qzb_vbtval.bmp";
    QTest::newRow("a shed has none")
        << "galpao.qzb" << true << QJsonValue() << QJsonValue() << QString();
}

void TestQzbCompute::dragCoefficients()
{
    QFETCH(QString, project);
    QFETCH(bool, withData);
    QFETCH(QJsonValue, ca0);
    QFETCH(QJsonValue, ca90);
    QFETCH(QString, warning);
    QStringList args{"compute", fixture(project)};
    if (withData)
        args << "--data" << qEnvironmentVariable("QZB_DATA_DIR");
    const Run run = qzb(args);
    QCOMPARE(run.status, 0);
    const QJsonObject r = run.json();
    for (const auto& [key, expected] : {std::pair{"Ca0", ca0}, std::pair{"Ca90", ca90}}) {
        if (expected.isDouble())
            QVERIFY2(qAbs(r[key].toDouble() - expected.toDouble()) < kTol, key);
        else
            QVERIFY2(!r.contains(key), key);
    }
    const QJsonArray warnings = r["warnings"].toArray();
    if (warning.isEmpty()) {
        QVERIFY(!r.contains("warnings"));
    } else {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].toString().contains(warning), qPrintable(warnings[0].toString()));
    }
}

void TestQzbCompute::slopesAndHills()
{
    const Run run = qzb({"compute", fixture("talude.qzb")});
    QCOMPARE(run.status, 0);
    const QJsonObject r = run.json();
    // Gable given by h1 = 1 over b = 10: θ = atan(2·1/10).
    QCOMPARE(r["DimH1"].toDouble(), 1.0);
    QCOMPARE(r["DimTheta"].toDouble(), 11.31);
    QCOMPARE(r["DimA1"].toDouble(), 5.0); // min(8, max(3.33, 5))
    QCOMPARE(r["DimB1"].toDouble(), 5.0); // min(5, 8)

    // z of S1 is the top height h + h1 = 5; c = 2.5 - z/d with d = 20; θ = 10 lies in 6..17.
    const double c = 2.5 - 5.0 / 20;
    const double s1 = 1 + c * tanDeg(10 - 3);
    const double s2 = 1.10 * 1.00 * std::pow(5.0 / 10, 0.06); // category I, class A, z = 5
    const double vk = 45 * s1 * s2 * 1.00;
    QZB_COMPARE_NEAR(r["S1"].toDouble(), s1, kTol);
    QZB_COMPARE_NEAR(s1, 1.27627, 1e-5);
    QCOMPARE(r["S1Status"].toString(), QStringLiteral("1.28"));
    QZB_COMPARE_NEAR(r["S2"].toDouble(), s2, kTol);
    QZB_COMPARE_NEAR(r["Vk"].toDouble(), vk, kTol);
    QZB_COMPARE_NEAR(r["QTf"].toDouble(), vk * vk / 16 / 1000, kTol);
    const QJsonArray memo = r["Memo"].toArray();
    QCOMPARE(memo[4].toString(), QStringLiteral("\t S1 = 1.28       Caso 2"));
    QCOMPARE(memo[9].toString(), QStringLiteral("\t Pdin = 0.230 tf/m²")); // 60.60² / 16 / 1000
}

void TestQzbCompute::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("page");
    QTest::newRow("empty dimension") << "dim_vazia.qzb"
                                     << "O campo \"a\" deve ter um valor definido."
                                     << "Dimensões";
    QTest::newRow("S1 missing") << "s1_faltando.qzb"
                                << "O campo \"θ\" deve ter um valor definido."
                                << "S1";
    // Próximo reads the slope fields strictly and names the one that cannot be used.
    QTest::newRow("negative slope angle") << "s1_theta_negativo.qzb"
                                          << "θ não pode ser negativo"
                                          << "S1";
    // Próximo on the V0 page keeps the page.
    QTest::newRow("V0 not a number") << "v0_invalido.qzb"
                                     << "O valor \"abc\" não pode ser atribuído ao campo \"V0 "
                                        "(m/s)\" pois não é um valor numérico válido."
                                     << "V0";
}

void TestQzbCompute::refusals()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(QString, page);
    const Run run = qzb({"compute", fixture(file)});
    QCOMPARE(run.status, 2);
    const QJsonObject r = run.json();
    QCOMPARE(r["error"].toString(), error);
    QCOMPARE(r["page"].toString(), page);
    QCOMPARE(r["file"].toString(), fixture(file));
    QCOMPARE(r.size(), 3);
}

void TestQzbCompute::v0NotAboveZeroIsRefused_data()
{
    QTest::addColumn<QByteArray>("v0");
    QTest::newRow("negative") << QByteArray("-40");
    QTest::newRow("minus zero") << QByteArray("-0");
    QTest::newRow("nan") << QByteArray("nan");
    QTest::newRow("inf") << QByteArray("inf");
    QTest::newRow("nan with a payload") << QByteArray("nan(0x1)");
    QTest::newRow("-Infinity") << QByteArray("-Infinity");
}

void TestQzbCompute::v0NotAboveZeroIsRefused()
{
    // The memo would print "Vo = -40 m/s" beside a Vk worked out from 40: no result is
    // given for a V0 that is no speed, whatever its spelling, and the message is one.
    QFETCH(QByteArray, v0);
    QFile sample(fixture("galpao.qzb"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray text = sample.readAll();
    QVERIFY(text.contains("\r\nv0=40\r\n"));
    text.replace("\r\nv0=40\r\n", "\r\nv0=" + v0 + "\r\n");
    QTemporaryDir dir;
    const QString project = dir.filePath("v0.qzb");
    writeFile(project, text);

    const Run run = qzb({"compute", project});
    QCOMPARE(run.status, 2);
    const QJsonObject r = run.json();
    QCOMPARE(r["error"].toString(), QString("O campo \"V0 (m/s)\" deve ser maior que zero."));
    QCOMPARE(r["page"].toString(), QString("V0"));
    QVERIFY(!r.contains("Vk"));
}

void TestQzbCompute::storedPinKeepsTheProjectsV0()
{
    // The pin only shows where V0 was taken from; the V0 of the project is its text,
    // whatever the map says at the pin, and no picture is needed to compute it.
    QTemporaryDir dir;
    const QString project = dir.filePath("pino.qzb");
    writeFile(project, "[QZ_Brisa]\r\ndim.a=40\r\ndim.b=20\r\ndim.h=6\r\ndim.theta=10\r\n"
                       "dim.p=5\r\nv0=45\r\nv0.x=120\r\nv0.y=200\r\n");
    const ComputeOutcome outcome =
        computeProject(project.toStdString(), DataFolder(dir.filePath("nada").toStdString()));
    QCOMPARE(outcome.status, ComputeOutcome::Status::Done);
    QCOMPARE(outcome.results["V0"].toDouble(), 45.0);
}

void TestQzbCompute::batch_data()
{
    // The layout made in a fresh folder: "name<fixture" copies a fixture, "name<" writes a
    // file that is no project, "name/" makes a folder. Each expected line is "file=kind":
    // ok (results), a page's name (a refusal there), open (not opened) or empty (a folder
    // without projects). Names are relative to the folder.
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("status");

    QTest::newRow("files and folders, searched in name order")
        << QStringList{"obras/antigas/",
                       "obras/b_galpao.qzb<galpao.qzb",
                       "obras/a_vazia.QZB<dim_vazia.qzb",
                       "obras/antigas/predio.qzb<predio.qzb",
                       "obras/leia-me.txt<",
                       "talude.qzb<talude.qzb"}
        << QStringList{"talude.qzb", "obras"}
        << QStringList{"talude.qzb=ok", "obras/a_vazia.QZB=Dimensões",
                       "obras/antigas/predio.qzb=ok", "obras/b_galpao.qzb=ok"}
        << 2;
    QTest::newRow("all computed") << QStringList{"a.qzb<galpao.qzb", "b.qzb<predio.qzb"}
                                  << QStringList{"a.qzb", "b.qzb"}
                                  << QStringList{"a.qzb=ok", "b.qzb=ok"} << 0;
    QTest::newRow("a missing file between two: the others still print")
        << QStringList{"a.qzb<galpao.qzb", "c.qzb<predio.qzb"}
        << QStringList{"a.qzb", "b.qzb", "c.qzb"}
        << QStringList{"a.qzb=ok", "b.qzb=open", "c.qzb=ok"} << 1;
    QTest::newRow("a file not opened outweighs a refusal")
        << QStringList{"a.qzb<dim_vazia.qzb", "b.qzb<"} << QStringList{"a.qzb", "b.qzb"}
        << QStringList{"a.qzb=Dimensões", "b.qzb=open"} << 1;
    QTest::newRow("a folder without projects")
        << QStringList{"vazia/", "vazia/notas.txt<"} << QStringList{"vazia", "vazia/../a.qzb"}
        << QStringList{"vazia=empty", "vazia/../a.qzb=open"} << 1;
    QTest::newRow("a folder named like a project is searched, not opened")
        << QStringList{"pasta.qzb/", "pasta.qzb/galpao.qzb<galpao.qzb"} << QStringList{"pasta.qzb"}
        << QStringList{"pasta.qzb/galpao.qzb=ok"} << 0;
    QTest::newRow("the same project twice, twice computed")
        << QStringList{"a.qzb<galpao.qzb"} << QStringList{"a.qzb", "a.qzb"}
        << QStringList{"a.qzb=ok", "a.qzb=ok"} << 0;
}

void TestQzbCompute::batch()
{
    QFETCH(QStringList, layout);
    QFETCH(QStringList, args);
    QFETCH(QStringList, lines);
    QFETCH(int, status);

    QTemporaryDir dir;
    const QDir root(dir.path());
    for (const QString& item : layout) {
        if (item.endsWith('/')) {
            QVERIFY(root.mkpath(item));
            continue;
        }
        const QString target = item.section('<', 0, 0);
        const QString source = item.section('<', 1);
        if (source.isEmpty())
            writeFile(root.filePath(target), "não é projeto\n");
        else
            QVERIFY(QFile::copy(fixture(source), root.filePath(target)));
    }
    QStringList argv{"compute"};
    for (const QString& a : args)
        argv << root.filePath(a);

    const Run run = qzb(argv);
    QCOMPARE(run.status, status);
    QVERIFY2(run.out.endsWith('\n'), run.out.constData());
    const QList<QByteArray> printed = run.out.chopped(1).split('\n');
    QCOMPARE(printed.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonParseError error{};
        const QJsonObject o = QJsonDocument::fromJson(printed[i], &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QString file = lines[i].section('=', 0, 0);
        const QString kind = lines[i].section('=', 1);
        QCOMPARE(o["file"].toString(), root.filePath(file));
        if (kind == "ok") {
            QVERIFY2(!o.contains("error"), printed[i].constData());
            QVERIFY(o["QKN"].toDouble() > 0);
        } else if (kind == "open") {
            QVERIFY(o["error"].toString().startsWith("Falha na abertura do arquivo\n"));
            QVERIFY(!o.contains("page"));
        } else if (kind == "empty") {
            QCOMPARE(o["error"].toString(), QStringLiteral("Nenhum projeto (*.qzb) nesta pasta."));
        } else {
            QCOMPARE(o["page"].toString(), kind);
            QVERIFY(!o["error"].toString().isEmpty());
        }
    }
}

void TestQzbCompute::unreadableProjectFails_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing file") << fixture("nao_existe.qzb") << "o arquivo não existe.";
    QTest::newRow("not a project")
        << fixture("../tst_qzbcompute.cpp") << "não é um projeto do QZ_Brisa.";
}

void TestQzbCompute::unreadableProjectFails()
{
    QFETCH(QString, path);
    QFETCH(QString, cause);
    const Run run = qzb({"compute", path});
    QCOMPARE(run.status, 1);
    // The line of the batch says which file and why, in the box's two lines.
    const QJsonObject r = run.json();
    QCOMPARE(r["file"].toString(), path);
    QCOMPARE(r["error"].toString(), "Falha na abertura do arquivo\n" + path + ": " + cause);
    QVERIFY2(run.err.contains("Falha na abertura do arquivo"), run.err.constData());
}

void TestQzbCompute::badArgumentsShowUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"calcular", fixture("galpao.qzb")};
    QTest::newRow("unknown option") << QStringList{"compute", fixture("galpao.qzb"), "--rapido"};
    QTest::newRow("compute without a file") << QStringList{"compute"};
    QTest::newRow("data without its folder")
        << QStringList{"compute", fixture("galpao.qzb"), "--data"};
    QTest::newRow("v0 without longitude") << QStringList{"v0", "--lat", "-30"};
    QTest::newRow("v0 latitude not a number") << QStringList{"v0", "--lat", "abc", "--lon", "-51"};
    QTest::newRow("v0 decimal comma") << QStringList{"v0", "--lat", "-30,5", "--lon", "-51"};
    QTest::newRow("v0 latitude beyond 90") << QStringList{"v0", "--lat", "91", "--lon", "-51"};
    QTest::newRow("isolines without the file")
        << QStringList{"v0", "--lat=0", "--lon=0", "--isolines"};
    QTest::newRow("diagrams with isolines")
        << QStringList{"diagrams",       fixture("galpao.qzb"), "--out",
                       QDir::tempPath(), "--isolines",          fixture("galpao.qzb")};
}

void TestQzbCompute::badArgumentsShowUsage()
{
    QFETCH(QStringList, args);
    const Run run = qzb(args);
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("Uso: qzb compute"), run.err.constData());
}

void TestQzbCompute::helpExplainsBothCommands()
{
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"compute", "--help"}}) {
        const Run run = qzb(args);
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.isEmpty());
        const QString help = QString::fromUtf8(run.out);
        QVERIFY(help.contains("qzb compute ARQUIVO.qzb"));
        QVERIFY(help.contains("qzb v0 --lat"));
        QVERIFY(help.contains("--isolines ARQUIVO"));
        QVERIFY(help.contains("relatório"));
    }
}

void TestQzbCompute::v0AtAPoint()
{
    QTemporaryDir dir;
    makeDataFolder(dir.path());
    const Run inside = qzb({"v0", "--lat", "0", "--lon", "-50", "--data", dir.path()});
    QCOMPARE(inside.status, 0);
    QCOMPARE(inside.json()["V0"].toDouble(), 40.0);
    QCOMPARE(inside.json()["source"].toString(), "approximation");

    // Far outside the picture.
    const Run outside = qzb({"v0", "--lat=60", "--lon=10", "--data", dir.path()});
    QCOMPARE(outside.status, 2);
    QVERIFY(outside.json()["error"].toString().contains("fora da área"));

    // A mask cut short: Qt's reader would give 30 m/s where its rows are missing.
    QFile cut(dir.filePath("Imagens/mapa_gradiente.bmp"));
    QVERIFY(cut.resize(cut.size() / 4));
    const Run shortMask = qzb({"v0", "--lat", "0", "--lon", "-50", "--data", dir.path()});
    QCOMPARE(shortMask.status, 1);
    QVERIFY(shortMask.out.isEmpty());
    QVERIFY2(shortMask.err.contains("\"mapa_gradiente.bmp\" não pôde ser lido: o bitmap está "
                                    "cortado"),
             shortMask.err.constData());

    // Without the map's files: a clear message, no result.
    const Run noData = qzb({"v0", "--lat", "0", "--lon", "-50", "--data", dir.filePath("nada")});
    QCOMPARE(noData.status, 1);
    QVERIFY(noData.out.isEmpty());
    QVERIFY(!noData.err.isEmpty());
}

void TestQzbCompute::v0FromIsolines_data()
{
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<double>("v0");
    // 0.35° from the 40, 0.65° from the 45: 41.75, given to 0.1 m/s raised.
    QTest::newRow("between the lines") << "-0.35"
                                       << "-50" << 41.8;
    QTest::newRow("on the 45") << "-1"
                               << "-48.25" << 45.0;
    QTest::newRow("beyond the outer 40") << "3"
                                         << "-50" << 40.0;
    // No map picture is needed: far from the map the file still answers.
    QTest::newRow("far beyond the outer 45") << "-60"
                                             << "+120" << 45.0;
}

void TestQzbCompute::v0FromIsolines()
{
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(double, v0);
    QTemporaryDir dir;
    writeFile(dir.filePath("linhas.geojson"), kTwoLines);
    const Run run = qzb({"v0", "--isolines", dir.filePath("linhas.geojson"), "--lat", lat,
                         "--lon=" + lon, "--data", dir.filePath("nada")});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.json()["V0"].toDouble(), v0);
    QCOMPARE(run.json()["source"].toString(), "isolines");
}

// compute reads V0 from the file at the pixel the project's pin marks, and says so.
void TestQzbCompute::computeWithIsolines()
{
    QTemporaryDir dir;
    makeDataFolder(dir.path());
    writeFile(dir.filePath("linhas.geojson"), kTwoLines);
    const QByteArray shed = "[QZ_Brisa]\r\nversao=1\r\ntipo=GALPAO\r\ndim.a=40\r\ndim.b=20\r\n"
                            "dim.h=6\r\ndim.theta.ck=1\r\ndim.theta=10\r\ndim.p=5\r\nv0=35\r\n";
    writeFile(dir.filePath("com_pino.qzb"), shed + "v0.x=200\r\nv0.y=243\r\n");
    writeFile(dir.filePath("sem_pino.qzb"), shed);
    // Placed by coordinates: the pin on their pixel, V0 read at the coordinates themselves.
    writeFile(dir.filePath("com_local.qzb"),
              shed + "v0.x=200\r\nv0.y=243\r\nv0.lat=-0,25\r\nv0.lon=-50\r\n");

    // The pin's pixel centre lies at latitude -0.35.
    const Run pinned = qzb({"compute", dir.filePath("com_pino.qzb"), "--isolines",
                            dir.filePath("linhas.geojson"), "--data", dir.path()});
    QCOMPARE(pinned.status, 0);
    QCOMPARE(pinned.json()["V0"].toDouble(), 41.8);
    QCOMPARE(pinned.json()["V0Source"].toString(), "isolines");
    QCOMPARE(pinned.json()["V0File"].toString(), "linhas.geojson");
    QVERIFY(pinned.json()["Memo"].toArray().contains("\t Vo = 41.8 m/s"));

    // 0.25° from the 40: 41.25, raised; no data folder is needed for a site named.
    const Run named = qzb({"compute", dir.filePath("com_local.qzb"), "--isolines",
                           dir.filePath("linhas.geojson"), "--data", dir.filePath("nada")});
    QCOMPARE(named.status, 0);
    QCOMPARE(named.json()["V0"].toDouble(), 41.3);

    // Without the file the project's own V0 holds.
    const Run own = qzb({"compute", dir.filePath("com_pino.qzb"), "--data", dir.path()});
    QCOMPARE(own.json()["V0"].toDouble(), 35.0);
    QCOMPARE(own.json()["V0Source"].toString(), "user");

    // Without a pin there is no place to read the lines at: the V0 page refuses.
    const Run unpinned = qzb({"compute", dir.filePath("sem_pino.qzb"), "--isolines",
                              dir.filePath("linhas.geojson"), "--data", dir.path()});
    QCOMPARE(unpinned.status, 2);
    QCOMPARE(unpinned.json()["page"].toString(), "V0");
    QVERIFY(unpinned.json()["error"].toString().contains("não marca a localidade"));
}

void TestQzbCompute::unusableIsolinesStopEverything_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("v0") << QStringList{"v0", "--lat", "0", "--lon", "-50"};
    QTest::newRow("compute") << QStringList{"compute", fixture("galpao.qzb")};
}

// A file that cannot be used gives its reason and no result: nothing is worked out with
// another V0 than the one asked for.
void TestQzbCompute::unusableIsolinesStopEverything()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    writeFile(dir.filePath("sem_v0.geojson"),
              "{\"type\": \"FeatureCollection\", \"features\": [{\"type\": \"Feature\", "
              "\"properties\": {}, \"geometry\": {\"type\": \"LineString\", "
              "\"coordinates\": [[-55, 0], [-45, 0]]}}]}");
    const Run run = qzb(args + QStringList{"--isolines", dir.filePath("sem_v0.geojson")});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("Arquivo de isopletas \"sem_v0.geojson\" recusado. Feição 1: a "
                              "linha não tem a velocidade"),
             run.err.constData());
}

QTEST_GUILESS_MAIN(TestQzbCompute)
#include "tst_qzbcompute.moc"
