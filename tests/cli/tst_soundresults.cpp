#include "cli/QzbCommand.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

namespace {
// A gable shed 40 × 20 × 6 with a 10° roof, V0 40, flat ground, category II, class A,
// group 2. A row changes what it names: "key=value" of the project file, or "rug=N",
// "classe=N", "grupo=N", "topo=N", "roof=theta|h1" for an option group.
QByteArray project(const QStringList& changes)
{
    QMap<QString, QString> keys = {
        {"edificacao.tipo", "GALPAO"},
        {"dim.a", "40"},
        {"dim.b", "20"},
        {"dim.h", "6"},
        {"dim.theta", "10"},
        {"dim.h1", ""},
        {"dim.p", "5"},
        {"v0", "40"},
        {"s1.z", ""},
        {"s1.d", ""},
        {"s1.theta", ""},
        {"s2.z", "0"},
    };
    QMap<QString, int> groups = {{"topo", 1}, {"rug", 2}, {"classe", 1}, {"grupo", 2}};
    const QMap<QString, int> sizes = {{"topo", 3}, {"rug", 5}, {"classe", 3}, {"grupo", 5}};
    const QMap<QString, QString> sections = {
        {"topo", "s1"}, {"rug", "s2"}, {"classe", "s2"}, {"grupo", "s3"}};
    QString roof = "theta";
    for (const QString& change : changes) {
        const int eq = change.indexOf('=');
        const QString key = change.left(eq);
        const QString value = change.mid(eq + 1);
        if (groups.contains(key))
            groups[key] = value.toInt();
        else if (key == "roof")
            roof = value;
        else
            keys[key] = value;
    }
    QByteArray text = "[QZ_Brisa]\r\n";
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        text += (it.key() + "=" + it.value()).toLatin1() + "\r\n";
    text += QByteArray("dim.theta.ck=") + (roof == "theta" ? "1" : "0") + "\r\n";
    text += QByteArray("dim.h1.ck=") + (roof == "h1" ? "1" : "0") + "\r\n";
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        for (int i = 1; i <= sizes[it.key()]; ++i) {
            text += (sections[it.key()] + "." + it.key() + QString::number(i) +
                     ".ck=" + (i == it.value() ? "1" : "0"))
                        .toLatin1() +
                    "\r\n";
        }
    }
    return text;
}

struct Run
{
    int status = -1;
    QByteArray out;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

Run compute(const QByteArray& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("caso.qzb");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return {};
    f.close();
    std::ostringstream out;
    std::ostringstream err;
    Run run;
    run.status = runQzb({"compute", path.toStdString()}, out, err, QDir::tempPath().toStdString());
    run.out = QByteArray::fromStdString(out.str());
    return run;
}
} // namespace

// Whole projects through "qzb compute": each case either gives the number of NBR 6123
// (two decimals, as its tables print them) or is refused with the message and the
// page where the input must be mended. No result is ever null, inf or nan.
class TestSoundResults : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
};

void TestSoundResults::cases_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("result");  // the result compared, when accepted
    QTest::addColumn<double>("standard"); // its value in the standard's table
    QTest::addColumn<QString>("error");   // the refusal, when refused
    QTest::addColumn<QString>("page");

    const QStringList predio = {"edificacao.tipo=PREDIO", "dim.theta=", "dim.p="};
    const QString notNumber = "O valor \"%1\" não pode ser atribuído ao campo \"%2\" pois não é "
                              "um valor numérico válido.";

    // S2 of category V is constant up to 10 m (table: 0.74 / 0.72 / 0.67).
    QTest::newRow("V A, 5 m shed")
        << QStringList{"rug=5", "dim.h=5", "dim.theta=0"} << "S2" << 0.74 << ""
        << "";
    QTest::newRow("V A, 40 x 20 x 6 shed") << QStringList{"rug=5"} << "S2" << 0.74 << ""
                                           << "";
    QTest::newRow("V B, 5 m building")
        << predio + QStringList{"rug=5", "classe=2", "dim.h=5"} << "S2" << 0.72 << ""
        << "";
    QTest::newRow("V C, 5 m building")
        << predio + QStringList{"rug=5", "classe=3", "dim.h=5"} << "S2" << 0.67 << ""
        << "";
    QTest::newRow("V C, 9 m building")
        << predio + QStringList{"rug=5", "classe=3", "dim.h=9"} << "S2" << 0.67 << ""
        << "";
    // Category III, class C: p = 0.115 (table: 1.00 at 30 m, 1.15 at 100 m, 1.25 at 200 m).
    QTest::newRow("III C, 30 m") << predio + QStringList{"rug=3", "classe=3", "dim.h=30"} << "S2"
                                 << 1.00 << ""
                                 << "";
    QTest::newRow("III C, 100 m") << predio + QStringList{"rug=3", "classe=3", "dim.h=100"} << "S2"
                                  << 1.15 << ""
                                  << "";
    QTest::newRow("III C, 200 m") << predio + QStringList{"rug=3", "classe=3", "dim.h=200"} << "S2"
                                  << 1.25 << ""
                                  << "";
    // Above 500 m as at 500 m, with b = 0.71 for class C.
    QTest::newRow("V C, 800 m") << predio + QStringList{"rug=5", "classe=3", "dim.h=800"} << "S2"
                                << 1.34 << ""
                                << "";

    // Slope data of S1.
    const QStringList slope = {"topo=2", "s1.d=20", "s1.theta=10"};
    // z = h + h1 = 7.76, c = 2.5 - z/d: S1 = 1 + c·tan(θ - 3°) = 1.26.
    QTest::newRow("slope sound") << slope << "S1" << 1.26 << ""
                                 << "";
    QTest::newRow("slope θ 10°") << slope + QStringList{"s1.theta=10°"} << "" << 0.0
                                 << notNumber.arg("10°", "θ") << "S1";
    QTest::newRow("slope θ abc") << slope + QStringList{"s1.theta=abc"} << "" << 0.0
                                 << notNumber.arg("abc", "θ") << "S1";
    QTest::newRow("slope θ nan") << slope + QStringList{"s1.theta=nan"} << "" << 0.0
                                 << notNumber.arg("nan", "θ") << "S1";
    QTest::newRow("slope d 20m") << slope + QStringList{"s1.d=20m"} << "" << 0.0
                                 << notNumber.arg("20m", "d") << "S1";
    QTest::newRow("slope d 0") << slope + QStringList{"s1.d=0"} << "" << 0.0
                               << "d deve ser maior que zero"
                               << "S1";
    QTest::newRow("slope d negative")
        << slope + QStringList{"s1.d=-20"} << "" << 0.0 << "d deve ser maior que zero"
        << "S1";

    // The roof of every shed is read strictly.
    QTest::newRow("mono-pitch θ 10°") << QStringList{"edificacao.tipo=1AGUA", "dim.theta=10°"} << ""
                                      << 0.0 << notNumber.arg("10°", "θ") << "Dimensões";
    QTest::newRow("mono-pitch h1 empty")
        << QStringList{"edificacao.tipo=1AGUA", "roof=h1", "dim.h1="} << "" << 0.0
        << "O campo \"h1\" deve ter um valor definido."
        << "Dimensões";
    QTest::newRow("arch h1 10°") << QStringList{"edificacao.tipo=ARCO", "roof=h1", "dim.h1=10°"}
                                 << "" << 0.0 << notNumber.arg("10°", "h1") << "Dimensões";
    QTest::newRow("arch h1 negative") << QStringList{"edificacao.tipo=ARCO", "roof=h1", "dim.h1=-1"}
                                      << "" << 0.0 << "O campo \"h1\" não pode ser negativo."
                                      << "Dimensões";
    QTest::newRow("gable θ 90") << QStringList{"dim.theta=90"} << "" << 0.0
                                << "O campo \"θ\" deve ser menor que 90 graus."
                                << "Dimensões";
    QTest::newRow("gable θ negative")
        << QStringList{"dim.theta=-5"} << "" << 0.0 << "O campo \"θ\" não pode ser negativo."
        << "Dimensões";

    // V0.
    for (const char* v0 : {"nan", "0", "-0", "1e-400"}) {
        QTest::addRow("V0 %s", v0) << QStringList{QString("v0=") + v0} << "" << 0.0
                                   << "O campo \"V0 (m/s)\" deve ser maior que zero."
                                   << "V0";
    }
    QTest::newRow("V0 empty") << QStringList{"v0="} << "" << 0.0
                              << "O campo \"V0 (m/s)\" deve ter um valor definido."
                              << "V0";
    QTest::newRow("V0 1e999") << QStringList{"v0=1e999"} << "" << 0.0
                              << notNumber.arg("1e999", "V0 (m/s)") << "V0";
    QTest::newRow("V0 of 400 digits") << QStringList{"v0=" + QString(400, '4')} << "" << 0.0
                                      << notNumber.arg(QString(400, '4'), "V0 (m/s)") << "V0";
    QTest::newRow("V0 1e200")
        << QStringList{"v0=1e200"} << "" << 0.0
        << "O valor \"1e200\" do campo \"V0 (m/s)\" é grande demais para o cálculo."
        << "V0";
    // A negative speed is refused, not taken as its absolute value.
    QTest::newRow("V0 negative refused") << QStringList{"v0=-40"} << "" << 0.0
                                         << "O campo \"V0 (m/s)\" deve ser maior que zero."
                                         << "V0";

    // Dimensions.
    QTest::newRow("h 1e999") << QStringList{"dim.h=1e999"} << "" << 0.0
                             << notNumber.arg("1e999", "h") << "Dimensões";
    QTest::newRow("a smaller than b") << QStringList{"dim.a=10", "dim.b=30"} << "" << 0.0
                                      << "O campo \"a\" deve ser maior ou igual ao campo \"b\": a "
                                         "é a maior dimensão horizontal da edificação "
                                         "e b a menor."
                                      << "Dimensões";
}

void TestSoundResults::cases()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, result);
    QFETCH(double, standard);
    QFETCH(QString, error);
    QFETCH(QString, page);

    const Run run = compute(project(changes));
    const QJsonObject r = run.json();
    // A roof strip the standard gives no value at the angle is null by design; no result is.
    QJsonObject checked = r;
    if (checked.contains("LocalCpe")) {
        QJsonObject local = checked["LocalCpe"].toObject();
        local.remove("Roof");
        checked["LocalCpe"] = local;
    }
    const QByteArray results = QJsonDocument(checked).toJson(QJsonDocument::Compact);
    QVERIFY2(!run.out.isEmpty() && !results.contains("null") && !run.out.contains("inf") &&
                 !run.out.contains("nan\""),
             run.out.constData());
    if (error.isEmpty()) {
        QVERIFY2(run.status == 0, run.out.constData());
        const double value = r[result].toDouble();
        QVERIFY2(qAbs(value - standard) <= 0.005,
                 qPrintable(QString("%1 = %2, the standard gives %3")
                                .arg(result)
                                .arg(value, 0, 'g', 10)
                                .arg(standard)));
    } else {
        QCOMPARE(run.status, 2);
        QCOMPARE(r["error"].toString(), error);
        QCOMPARE(r["page"].toString(), page);
        QVERIFY(r.contains("file"));
        QCOMPARE(r.size(), 3);
    }
}

QTEST_GUILESS_MAIN(TestSoundResults)
#include "tst_soundresults.moc"
