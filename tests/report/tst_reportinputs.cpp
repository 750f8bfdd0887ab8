// The tables a reviewer reads first: the data of the calculation and the inputs, S2 with
// its parameters in the formula, the ratios the drag charts were read at.

#include "core/AnalysisInputs.h"
#include "core/NumberFormat.h"
#include "core/OptionGroups.h"
#include "core/TerrainFactor.h"
#include "core/WindAnalysis.h"
#include "report/ReportInputs.h"

#include <QTest>

namespace {
// An absent label gives a text that names it, so a renamed row shows in the failure message
// instead of passing for an empty value. The match is exact, and the first of two equal labels
// wins.
QString valueOf(const QList<ReportRow>& rows, const QString& label)
{
    for (const ReportRow& r : rows)
        if (r.label == label)
            return r.value;
    return QStringLiteral("<no row \"%1\">").arg(label);
}

// A gable shed whose roof texts agree with each other: half of 20 m times tan 10° is 1.763, hence
// the 1.76 in DimH1. Keep the two in step when changing either, since the rows below expect both
// values. RoofRadio, the site, the terrain and the openings stay at their defaults, which several
// cases rely on.
WindAnalysis shed()
{
    WindAnalysis a;
    a.Kind = BuildingKind::Gable;
    a.DimA = "40";
    a.DimB = "20";
    a.DimH = "6";
    a.DimTheta = "10";
    a.DimH1 = "1.76";
    a.DimP = "5";
    a.V0Text = "40";
    a.ForceUnitText = "kN";
    a.CpiOption = static_cast<int>(CpiChoice::FourFaces);
    return a;
}
} // namespace

class TestReportInputs : public QObject
{
    Q_OBJECT

private slots:
    // The separator is shared state that outlasts one test, so it is set once for the class and
    // put back at the end. Worked numbers then show as 2,00, while typed texts such as 1.76 keep
    // their own point in the expected rows.
    void initTestCase() { setDisplayDecimalSeparator(','); }
    void cleanupTestCase() { setDisplayDecimalSeparator('.'); }
    void calculationData();
    void inputs_data();
    void inputs();
    void multiStoreyHasNoShedRows();
    void s2WithItsParameters_data();
    void s2WithItsParameters();
    void dragRatios();
};

void TestReportInputs::calculationData()
{
    WindAnalysis a;
    // A fixed moment keeps the date row predictable; the single digits of 9 March and 14:05 also
    // show that day, month and minute are padded with zeros.
    const QDateTime at(QDate(2026, 3, 9), QTime(14, 5));
    QList<ReportRow> rows = calculationDataRows(a, at);
    // Just the prefix is compared, so a new version number does not break the test.
    QVERIFY(valueOf(rows, "Programa").startsWith("QZ_Brisa versão "));
    QCOMPARE(valueOf(rows, "Data do relatório"), QStringLiteral("09/03/2026 às 14:05"));
    QCOMPARE(valueOf(rows, "Norma"),
             QStringLiteral("NBR 6123:1988 — Forças devidas ao vento em edificações"));
    QCOMPARE(valueOf(rows, "Arquivo do projeto"), QStringLiteral("projeto não salvo"));
    // The file's name, not the folders it sits in.
    a.FileName = "/home/ana/obras/galpão 3.qzb";
    rows = calculationDataRows(a, at);
    QCOMPARE(valueOf(rows, "Arquivo do projeto"), QStringLiteral("galpão 3.qzb"));
}

// Each case changes the shed of the fixture and names the row that shows the change.
void TestReportInputs::inputs_data()
{
    // `change` is a key that inputs() turns into edits of the shed; an empty key leaves the shed
    // as it is. `label` picks the one row that is compared.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::newRow("kind") << ""
                          << "Tipo de edificação"
                          << "Galpão com telhado de duas águas";
    QTest::newRow("θ typed") << ""
                             << "θ (inclinação do telhado)"
                             << "10° (informado)";
    // The height is the same in this case and the next. What differs is the note after it:
    // RoofRadio tells which of θ and h1 was typed, and the other is marked as calculated.
    QTest::newRow("h1 derived from θ") << ""
                                       << "h1 (altura do telhado)"
                                       << "1.76 m (calculado)";
    QTest::newRow("h1 typed") << "h1"
                              << "h1 (altura do telhado)"
                              << "1.76 m (informado)";
    QTest::newRow("θ derived from h1") << "h1"
                                       << "θ (inclinação do telhado)"
                                       << "10° (calculado)";
    QTest::newRow("no openings") << ""
                                 << "Aberturas (áreas por zona)"
                                 << "sem aberturas informadas";
    // Of the four areas inputs() fills, "0" and "abc" must not appear. Index 0 is shown as A1 and
    // index 15 as J, with two decimals.
    QTest::newRow("openings, zero and bad areas left out") << "openings"
                                                           << "Aberturas (áreas por zona)"
                                                           << "A1 = 2,00 m²; J = 0,50 m²";
    QTest::newRow("no site") << ""
                             << "Local"
                             << "não informado";
    QTest::newRow("capital") << "capital"
                             << "Local"
                             << "Recife — latitude -8.05°, longitude -34.88°";
    QTest::newRow("V0 typed") << ""
                              << "V0"
                              << "40 m/s — informado pelo usuário";
    QTest::newRow("flat") << ""
                          << "Topografia (S1)"
                          << "Terreno plano ou fracamente acidentado";
    QTest::newRow("slopes with z, d, θ") << "slopes"
                                         << "Topografia (S1)"
                                         << "Taludes e morros: z = 10 m; d = 60 m; θ = 12°";
    QTest::newRow("slopes, θ missing") << "slopes without θ"
                                       << "Topografia (S1)"
                                       << "Taludes e morros: z = 10 m; d = 60 m; θ = –";
    QTest::newRow("category") << ""
                              << "Categoria de rugosidade (S2)"
                              << "I";
    // The longest side is 40 m, for which the standard gives class B, while the shed keeps the
    // default class A. The row must tell the reader about the difference.
    QTest::newRow("class chosen below the suggestion")
        << ""
        << "Classe da edificação (S2)"
        << "A (a norma indica a classe B pela maior dimensão da edificação)";
    // With DimA empty there is no largest dimension to judge by, so the class stands without a
    // remark.
    QTest::newRow("class without dimensions") << "no dimensions"
                                              << "Classe da edificação (S2)"
                                              << "A";
    QTest::newRow("group") << ""
                           << "Grupo (S3)"
                           << "2";
    QTest::newRow("Cpi four faces") << ""
                                    << "Coeficiente de pressão interna"
                                    << "Quatro faces igualmente permeáveis";
    QTest::newRow("Cpi opposite faces")
        << "opposite"
        << "Coeficiente de pressão interna"
        << "Duas faces opostas igualmente permeáveis; Faces permeáveis: A e B (laterais)";
    QTest::newRow("Cpi typed values")
        << "user"
        << "Coeficiente de pressão interna"
        << "Valores definidos pelo usuário: Cpi 0° = 0,2; Cpi 90° = –";
    QTest::newRow("unit") << ""
                          << "Unidade de força"
                          << "kN/m²";
    QTest::newRow("no unit reads N") << "no unit"
                                     << "Unidade de força"
                                     << "N/m²";
}

void TestReportInputs::inputs()
{
    QFETCH(QString, change);
    QFETCH(QString, label);
    QFETCH(QString, value);
    WindAnalysis a = shed();
    if (change == "h1")
        a.RoofRadio = RoofInput::H1;
    if (change == "openings") {
        a.OpeningArea[0] = "2";
        a.OpeningArea[3] = "0";
        a.OpeningArea[5] = "abc";
        a.OpeningArea[15] = "0.5";
    }
    if (change == "capital") {
        a.SiteCapital = "Recife";
        a.SiteLatText = "-8.05";
        a.SiteLonText = "-34.88";
    }
    // Both slope cases enter here; the exact comparison below gives the angle to "slopes" alone
    // and leaves it empty for the other, which then reads as a dash.
    if (change.startsWith("slopes")) {
        a.TopoCase = 2;
        a.S1ZText = "10";
        a.S1DText = "60";
        a.S1ThetaText = change == "slopes" ? "12" : "";
    }
    if (change == "no dimensions")
        a.DimA.clear();
    if (change == "opposite") {
        a.CpiOption = static_cast<int>(CpiChoice::OppositeFaces);
        a.CpiFaces = static_cast<int>(PermeableFaces::LongSides);
    }
    if (change == "user") {
        a.CpiOption = static_cast<int>(CpiChoice::UserValues);
        a.CpiUser0Text = "0,2";
    }
    if (change == "no unit")
        a.ForceUnitText.clear();
    QCOMPARE(valueOf(inputRows(a), label), value);
}

// Just the kind is switched, so the roof, opening and internal pressure inputs of the shed are
// still there. This shows that rows are chosen by the kind of building and not by which fields
// hold text. The storey height of 3 m is not set here: it is the default.
void TestReportInputs::multiStoreyHasNoShedRows()
{
    WindAnalysis a = shed();
    a.Kind = BuildingKind::MultiStorey;
    a.CaWind = 1;
    const QList<ReportRow> rows = inputRows(a);
    // Labels are matched by their beginning, so a row with another remark in brackets is caught
    // too, and the failure message prints the label found.
    for (const ReportRow& r : rows)
        QVERIFY2(!r.label.startsWith("θ") && !r.label.startsWith("h1") &&
                     !r.label.startsWith("Aberturas") && !r.label.startsWith("Coeficiente"),
                 qPrintable(r.label));
    QCOMPARE(valueOf(rows, "Turbulência do vento"), QStringLiteral("alta"));
    QCOMPARE(valueOf(rows, "Altura do pavimento"), QStringLiteral("3 m"));
}

void TestReportInputs::s2WithItsParameters_data()
{
    // Category and class are numbers counted from 1: category 4 is IV and class 3 is C.
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("buildingClass");
    QTest::addColumn<QString>("z");
    QTest::addColumn<QString>("line");
    QTest::newRow("II B at 10 m") << 2 << 2 << "10"
                                  << "S2 = b·Fr·(z/10)^p = 1,00 × 0,98 × (10,00/10)^0,090 = 0,98";
    // 4,5 to the power 0,135 is 1,225, and 0,84 × 0,95 × 1,225 = 0,978, shown as 0,98.
    QTest::newRow("IV C at 45 m") << 4 << 3 << "45"
                                  << "S2 = b·Fr·(z/10)^p = 0,84 × 0,95 × (45,00/10)^0,135 = 0,98";
    // Below the category's lowest height the formula shows the height it was worked at.
    QTest::newRow("V A at 6 m is worked at 10 m")
        << 5 << 1 << "6"
        << "S2 = b·Fr·(z/10)^p = 0,74 × 1,00 × (10,00/10)^0,150 = 0,74";
    // The typed 2 m is raised to 5 m: 0,5 to the power 0,060 is 0,959, and 1,10 × 0,959 = 1,055,
    // shown as 1,06.
    QTest::newRow("I A at 2 m is worked at 5 m")
        << 1 << 1 << "2"
        << "S2 = b·Fr·(z/10)^p = 1,10 × 1,00 × (5,00/10)^0,060 = 1,06";
}

void TestReportInputs::s2WithItsParameters()
{
    QFETCH(int, category);
    QFETCH(int, buildingClass);
    QFETCH(QString, z);
    QFETCH(QString, line);
    WindAnalysis a = shed();
    // The chosen option and the number in use are set together, so they cannot disagree whichever
    // of them is read.
    a.RoughnessOption = a.Roughness = category;
    a.ClassOption = a.BuildingClass = buildingClass;
    a.S2ZText = z.toStdString();
    // The line is built from the analysis after this call has worked out S2 for it, so the order
    // matters.
    computeS2(a);
    QCOMPARE(s2SubstitutedLine(a), line);
}

void TestReportInputs::dragRatios()
{
    WindAnalysis a;
    a.Kind = BuildingKind::MultiStorey;
    a.DimA = "30";
    a.DimB = "15";
    a.DimH = "45";
    // The ratios turn with the wind: at 0° they are 15/30 = 0,50 and 45/15 = 3,00, at 90° 30/15 =
    // 2,00 and 45/30 = 1,50. The brackets around the list keep the macro from splitting it at its
    // commas.
    QCOMPARE(
        dragRatioLines(a),
        (QStringList{"Vento a 0°: l1 = b = 15,00 m; l2 = a = 30,00 m; l1/l2 = 0,50; h/l1 = 3,00",
                     "Vento a 90°: l1 = a = 30,00 m; l2 = b = 15,00 m; l1/l2 = 2,00; h/l1 = "
                     "1,50"}));
    // A height of zero gives no lines, rather than lines with a ratio of 0.
    a.DimH = "0";
    QVERIFY(dragRatioLines(a).isEmpty());
}

QTEST_GUILESS_MAIN(TestReportInputs)
#include "tst_reportinputs.moc"
