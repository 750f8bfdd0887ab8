/*
 * Checks the design results of compute, then that the cases CSV and the HTML report repeat them.
 * Sheds are written as small project files from a template, while the multi-storey building comes
 * from a fixture. Expected values are either fixed numbers or recalculated here from the printed
 * inputs, such as the coefficients and the dynamic pressure q. The CSV and report tests run
 * compute on the same project and compare its numbers with the text in the file. All files go into
 * one temporary folder shared by the tests.
 */
#include "cli/QzbCommand.h"
#include "support/QzbRun.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <sstream>

namespace {
// Absolute tolerance for values recalculated here. The summed moment gets a wider one of its own.
constexpr double kTol = 1e-9;

QzbRun qzb(const QStringList& args)
{
    std::vector<std::string> argv;
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    QzbRun run;
    run.status = runQzb(argv, out, err, QDir::tempPath().toStdString());
    run.out = QByteArray::fromStdString(out.str());
    run.err = QByteArray::fromStdString(err.str());
    return run;
}

// An unreadable file gives an empty array. Split into lines, that is a single empty line, so the
// header comparison fails first or the line count does.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A shed 40 × 20 × 6 m, V0 40, flat ground, category II class B, group 3, in kgf: the kind,
// the roof keys and the Cpi option's key as given.
QByteArray shedProject(const QByteArray& kind, const QByteArray& roof, const QByteArray& cpi)
{
    // The roof text is inserted as it is and must end with its own line end, because dim.p follows
    // directly. The Cpi argument is only a key: the "=1" that switches it on is added here.
    return "[QZ_Brisa]\r\nfile.versao=1\r\nedificacao.tipo=" + kind +
           "\r\ndim.a=40\r\ndim.b=20\r\ndim.h=6\r\n" + roof +
           "dim.p=5\r\nv0=40\r\ns1.topo1.ck=1\r\ns2.rug2.ck=1\r\ns2.classe2.ck=1\r\n"
           "s3.grupo3.ck=1\r\n" +
           cpi + "=1\r\ncfg.uf=kgf\r\n";
}

// The two .ck switches decide whether the roof is given by its angle or by its rise, and exactly
// one of them is on in each constant. The arch rows use the rise, the others the 10° angle.
const QByteArray kByTheta = "dim.theta.ck=1\r\ndim.h1.ck=0\r\ndim.theta=10\r\n";
const QByteArray kByRise = "dim.theta.ck=0\r\ndim.h1.ck=1\r\ndim.h1=3\r\n";
} // namespace

// What qzb gives an engineer to design with: the edge strips, the load cases with their
// net pressures and governing values, the storey forces, in JSON and as CSV.
class TestQzbLoads : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips the remaining tests if it fails, so a missing temporary
    // folder is reported once instead of in each test.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void edgeStrips_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("roof");
        QTest::addColumn<QVariantMap>("roofStrips"); // null: no value at this angle
        QTest::addColumn<bool>("hasRoofStrip");
        QTest::newRow("gable, 10°: beiral 2 has no value") << QByteArray("GALPAO") << kByTheta
                                                           << QVariantMap{{"oitao", -1.4},
                                                                          {"beiral1", -1.4},
                                                                          {"beiral2", QVariant()},
                                                                          {"cumeeira", -1.2}}
                                                           << true;
        QTest::newRow("mono-pitch, 10°") << QByteArray("1AGUA") << kByTheta
                                         << QVariantMap{{"H1", -2.0}, {"H2", -1.5}, {"L1", -2.0},
                                                        {"L2", -1.5}, {"He", -2.0}, {"Le", -2.0}}
                                         << true;
        // An arch has no roof strips, so the expected map is empty and the strip width must be
        // absent as well.
        QTest::newRow("arch: none") << QByteArray("ARCO") << kByRise << QVariantMap{} << false;
    }
    void edgeStrips()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, roof);
        QFETCH(QVariantMap, roofStrips);
        QFETCH(bool, hasRoofStrip);
        const QString path = m_dir.filePath("strips.qzb");
        writeFile(path, shedProject(kind, roof, "cpi.op1.ck"));
        const QzbRun run = qzb({"compute", path});
        QCOMPARE(run.status, 0);
        const QJsonObject local = run.json()["LocalCpe"].toObject();
        // h/b 0.3, a/b 2: the wall strip is −1.0 over min(0.2·20, 6) = 4 m.
        QCOMPARE(local["Wall"].toDouble(), -1.0);
        QCOMPARE(local["WallStrip"].toDouble(), 4.0);
        // Compares the presence of the key, since a missing width would otherwise read as 0.
        QCOMPARE(local.contains("RoofStrip"), hasRoofStrip);
        if (hasRoofStrip)
            QCOMPARE(local["RoofStrip"].toDouble(), 3.0); // min(6, 0.15·20)
        const QJsonObject strips = local["Roof"].toObject();
        // Both key lists come out sorted, so the order in which the rows spell their strips does
        // not matter. A missing or extra strip fails here, before any value is compared.
        QCOMPARE(strips.keys(), QStringList(roofStrips.keys()));
        for (auto it = roofStrips.cbegin(); it != roofStrips.cend(); ++it) {
            // A strip without a value must be present as an explicit null. A missing key is
            // undefined rather than null and fails, and reading the null as a number would give a
            // misleading 0.
            if (it.value().isNull())
                QVERIFY2(strips[it.key()].isNull(), qPrintable(it.key()));
            else
                QZB_COMPARE_NEAR(strips[it.key()].toDouble(), it.value().toDouble(), kTol);
        }
    }

    void loadCases_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("cpiKey");
        QTest::addColumn<QStringList>("cases"); // "wind cpi"
        QTest::addColumn<int>("zones");
        // Each case is written as wind angle and Cpi. The list is compared in order, so the
        // sequence 0, 90, -90, with the lower Cpi first within a direction, is part of what is
        // checked.
        QTest::newRow("gable, two opposite faces: one value per direction")
            << QByteArray("GALPAO") << QByteArray("cpi.op1.ck") << QStringList{"0 0.2", "90 -0.3"}
            << 20;
        QTest::newRow("gable, four faces: both values in each direction")
            << QByteArray("GALPAO") << QByteArray("cpi.op2.ck")
            << QStringList{"0 -0.3", "0 0", "90 -0.3", "90 0"} << 20;
        // The wind at -90° reuses the 90° value, -0.3, so two directions share a Cpi while their
        // zones are still listed separately.
        QTest::newRow("mono-pitch: the wind from the low eave with the 90° Cpi")
            << QByteArray("1AGUA") << QByteArray("cpi.op1.ck")
            << QStringList{"0 0.2", "90 -0.3", "-90 -0.3"} << 23;
        QTest::newRow("arch, sealed: the walls' strip only")
            << QByteArray("ARCO") << QByteArray("cpi.op7.ck")
            << QStringList{"0 -0.2", "0 0", "90 -0.2", "90 0"} << 17;
    }
    void loadCases()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, cpiKey);
        QFETCH(QStringList, cases);
        QFETCH(int, zones);
        const QString path = m_dir.filePath("cases.qzb");
        // Only the arch is described by its rise. Here 3 m over b = 20 m gives a ratio of 0.15.
        writeFile(path, shedProject(kind, kind == "ARCO" ? kByRise : kByTheta, cpiKey));
        const QzbRun run = qzb({"compute", path});
        QCOMPARE(run.status, 0);
        const QJsonObject r = run.json();
        // The pressure q is taken from the output, so this test checks how the cases use it, not
        // how it is obtained.
        const double q = r["QKN"].toDouble();
        QStringList actual;
        // Holds the largest pressure first and the smallest second for each zone, gathered over
        // the load cases to compare with "Governing" afterwards.
        QMap<QString, QPair<double, double>> extremes;
        for (const QJsonValue& v : r["LoadCases"].toArray()) {
            const QJsonObject c = v.toObject();
            actual << QStringLiteral("%1 %2").arg(c["wind"].toInt()).arg(c["cpi"].toDouble());
            const QJsonObject z = c["zones"].toObject();
            QCOMPARE(z.size(), zones);
            for (auto it = z.begin(); it != z.end(); ++it) {
                const QJsonObject zone = it.value().toObject();
                // The net coefficient is external minus internal. For the gable's A1 with wind at
                // 0° that is -0.8 - 0.2 = -1.0, so its pressure is -1.0 times q.
                const double net = zone["ce"].toDouble() - c["cpi"].toDouble();
                QZB_COMPARE_NEAR(zone["net"].toDouble(), net, kTol);
                QZB_COMPARE_NEAR(zone["pKN"].toDouble(), net * q, kTol);
                const double p = zone["pKN"].toDouble();
                // The first pressure seen fills both ends. Starting from 0 would leave a false
                // maximum in a zone that only ever has suction.
                if (!extremes.contains(it.key()))
                    extremes.insert(it.key(), {p, p});
                auto& e = extremes[it.key()];
                e.first = std::max(e.first, p);
                e.second = std::min(e.second, p);
            }
        }
        QCOMPARE(actual, cases);
        const QJsonObject governing = r["Governing"].toObject();
        // The loop below visits only the zones found in the cases, so the size check is what
        // catches a surplus governing zone.
        QCOMPARE(governing.size(), zones);
        for (auto it = extremes.cbegin(); it != extremes.cend(); ++it) {
            const QJsonObject g = governing[it.key()].toObject();
            QZB_COMPARE_NEAR(g["maxKN"].toDouble(), it.value().first, kTol);
            QZB_COMPARE_NEAR(g["minKN"].toDouble(), it.value().second, kTol);
        }
    }

    // predio.qzb: 30 × 15 × 45 m in storeys of 3 m (the default), deep valley (S1 0.9),
    // category IV class C, group 1, V0 35.
    void storeyForces()
    {
        const QzbRun run = qzb({"compute", testDataPath("cli/data/predio.qzb"), "--data",
                                qEnvironmentVariable("QZB_DATA_DIR")});
        QCOMPARE(run.status, 0);
        const QJsonObject r = run.json();
        const double ca0 = r["Ca0"].toDouble();
        const double ca90 = r["Ca90"].toDouble();
        // A missing coefficient would read as 0, and the force checks below would then compare
        // against zero, so both are required to be positive first.
        QVERIFY(ca0 > 0 && ca90 > 0);
        const QJsonObject f = r["StoreyForces"].toObject();
        QCOMPARE(f["bandHeight"].toDouble(), 3.0);
        const QJsonArray bands = f["bands"].toArray();
        // A height of 45 m in storeys of 3 m gives 15 bands.
        QCOMPARE(bands.size(), 15);
        double v0 = 0, m90 = 0;
        for (int i = 0; i < bands.size(); ++i) {
            const QJsonObject band = bands[i].toObject();
            // Bands count from the ground and are evaluated at their top: the first at 3 m, the
            // last at 45 m.
            const double z = 3.0 * (i + 1);
            QCOMPARE(band["zTop"].toDouble(), z);
            // Heights below 5 m are treated as 5 m, which here affects only the first band: 0.84 ·
            // 0.95 · 0.5^0.135 is about 0.727. The second band already uses its own 6 m.
            const double s2 = 0.84 * 0.95 * std::pow(std::max(z, 5.0) / 10, 0.135);
            QZB_COMPARE_NEAR(band["S2"].toDouble(), s2, kTol);
            // Multiplies V0 = 35, S1 = 0.9, the band's S2 and 1.10. For the first band this gives
            // about 25.2 m/s, and so a q of about 0.389 kN/m².
            const double vk = 35 * 0.9 * s2 * 1.10;
            const double q = vk * vk * 0.613 / 1000;
            QZB_COMPARE_NEAR(band["qKN"].toDouble(), q, kTol);
            // Wind at 0° meets the 15 m side and wind at 90° the 30 m side, so a 3 m band offers
            // 45 m² or 90 m².
            QZB_COMPARE_NEAR(band["F0kN"].toDouble(), ca0 * q * 15 * 3, 1e-9);
            QZB_COMPARE_NEAR(band["F90kN"].toDouble(), ca90 * q * 30 * 3, 1e-9);
            v0 += band["F0kN"].toDouble();
            // The moment is taken at the base with each force acting at mid-band: an arm of 1.5 m
            // for the first storey and 43.5 m for the last.
            m90 += band["F90kN"].toDouble() * (z - 1.5);
        }
        QZB_COMPARE_NEAR(f["V0kN"].toDouble(), v0, 1e-9);
        QZB_COMPARE_NEAR(f["M90kNm"].toDouble(), m90, 1e-7);
        // The top band's q is the building's own, worked out at h.
        QZB_COMPARE_NEAR(bands.last().toObject()["qKN"].toDouble(), r["QKN"].toDouble(), kTol);
    }

    // The CSV holds what compute prints: one row per zone and case, ";" and the decimal comma.
    void casesCsv()
    {
        const QString project = m_dir.filePath("csv.qzb");
        writeFile(project, shedProject("GALPAO", kByTheta, "cpi.op1.ck"));
        const QString csv = m_dir.filePath("casos.csv");
        const QzbRun run = qzb({"cases", project, "--out", csv});
        QCOMPARE(run.status, 0);
        // Two load cases with 20 zones each, as in the first gable row of loadCases_data().
        QCOMPARE(run.json()["rows"].toInt(), 40);
        // Splitting at the line feed leaves the carriage return on each line, which is why the
        // expected lines end with one.
        const QList<QByteArray> lines = readFile(csv).split('\n');
        QCOMPARE(lines.size(), 42); // header, 40 rows, and nothing after the last line end
        QCOMPARE(lines[0], QByteArray("Vento (graus);Cpi;Zona;Ce;Ce - Cpi;p (kN/m2);p (kgf/m2)\r"));

        const QJsonObject r = qzb({"compute", project}).json();
        const double pKN = r["LoadCases"][0]["zones"]["A1"]["pKN"].toDouble();
        // Uses the known net coefficient -1.0 with the printed q in kgf, so the last column is
        // checked independently of the kN column.
        const double pKgf = -1.0 * r["QKgf"].toDouble();
        // Numbers are formatted with four decimals and then given a decimal comma by hand, so the
        // expectation does not depend on the locale.
        const QString expected = QStringLiteral("0;0,2000;A1;-0,8000;-1,0000;%1;%2\r")
                                     .arg(QString::number(pKN, 'f', 4).replace('.', ','))
                                     .arg(QString::number(pKgf, 'f', 4).replace('.', ','));
        QCOMPARE(QString::fromLatin1(lines[1]), expected);
        // Rows 1 to 20 belong to the wind at 0° and 21 to 40 to the wind at 90°, so this is the
        // very last zone. Its net value is -1.2 - (-0.3) = -0.9.
        QVERIFY(lines[40].startsWith("90;-0,3000;local.cumeeira;-1,2000;-0,9000;"));
    }

    void storeysCsv()
    {
        const QString csv = m_dir.filePath("pavimentos.csv");
        // For a multi-storey building the same command writes one row per storey instead of one
        // per zone and case.
        const QzbRun run = qzb({"cases", testDataPath("cli/data/predio.qzb"), "--out", csv,
                                "--data", qEnvironmentVariable("QZB_DATA_DIR")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.json()["rows"].toInt(), 15);
        const QList<QByteArray> lines = readFile(csv).split('\n');
        QCOMPARE(lines[0], QByteArray("Pavimento;z base (m);z topo (m);S1;S2;Vk (m/s);q (kN/m2);"
                                      "F 0 graus (kN);F 90 graus (kN)\r"));
        // The fifteenth storey reaches from 42 m to 45 m, and S1 is the valley's 0.9.
        QVERIFY2(lines[15].startsWith("15;42,0000;45,0000;0,9000;"), lines[15].constData());
    }

    // The report holds the numbers compute prints: A1's pressure at 0° in the project's kgf,
    // the first storey's force at 0° in kN.
    void reportShowsTheSameNumbers_data()
    {
        QTest::addColumn<bool>("building");
        QTest::newRow("shed") << false;
        QTest::newRow("multi-storey building") << true;
    }
    void reportShowsTheSameNumbers()
    {
        QFETCH(bool, building);
        // The default locale is process-wide, so it applies both to the report code running in
        // this process and to the expected text formatted below.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QString project = testDataPath("cli/data/predio.qzb");
        if (!building) {
            project = m_dir.filePath("relatorio.qzb");
            writeFile(project, shedProject("GALPAO", kByTheta, "cpi.op1.ck"));
        }
        const QString data = qEnvironmentVariable("QZB_DATA_DIR");
        const QJsonObject r = qzb({"compute", project, "--data", data}).json();
        const QString html = m_dir.filePath("relatorio.html");
        QCOMPARE(qzb({"report", project, "--out", html, "--data", data}).status, 0);
        const QString text = QString::fromUtf8(readFile(html));
        // The shed's pressure is rebuilt in kgf from the net coefficient and q, and is looked for
        // with one decimal. The building's force stays in kN with two.
        const double value =
            building ? r["StoreyForces"]["bands"][0]["F0kN"].toDouble()
                     : r["LoadCases"][0]["zones"]["A1"]["net"].toDouble() * r["QKgf"].toDouble();
        const QString shown = QLocale().toString(value, 'f', building ? 2 : 1);
        // Searches the raw HTML, so the number must appear there unbroken by any markup.
        QVERIFY2(text.contains(shown), qPrintable(shown));
        QLocale::setDefault(QLocale::c());
    }

    void casesRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The project names in these first rows need not exist, because the expected message is
        // about the arguments and not about reading a file.
        QTest::newRow("no --out") << QStringList{"cases", "x.qzb"} << 1
                                  << "cases espera o arquivo de saída em --out";
        QTest::newRow("two projects") << QStringList{"cases", "a.qzb", "b.qzb", "--out", "c.csv"}
                                      << 1 << "cases espera um arquivo de projeto";
        // The project itself is good here. The output path is an existing folder, which cannot be
        // opened as a file for writing.
        QTest::newRow("a folder as the output")
            << QStringList{"cases", testDataPath("cli/data/galpao.qzb"), "--out", QDir::tempPath()}
            << 1 << "Não foi possível gravar";
    }
    void casesRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QzbRun run = qzb(args);
        QCOMPARE(run.status, status);
        // Only part of the message is compared, leaving the text around it free to change.
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    }

private:
    // Must return void, because the Qt Test checks inside expand to a plain return on failure.
    // Truncating lets the data rows reuse one file name without keeping the end of a longer
    // earlier project.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // The folder and its contents are removed when the test object is destroyed. Each test uses
    // its own file names inside it.
    QTemporaryDir m_dir;
};

// The class is declared in a .cpp file, so the moc output has to be included below for its slots
// to be found.
QTEST_MAIN(TestQzbLoads)
#include "tst_qzbloads.moc"
