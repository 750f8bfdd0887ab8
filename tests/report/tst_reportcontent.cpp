// The report's content on the document: the S1 block by θ, the pressure line by unit, the
// shed and drag parts with their numbering, the Cpi figures, the fallbacks.

#include "DocumentItems.h"

#include "core/AnalysisInputs.h"
#include "core/IsoplethMap.h"
#include "core/NumberFormat.h"
#include "core/RoofCoefficients.h"
#include "core/WallCoefficients.h"
#include "diagrams/CoefficientDrawings.h"
#include "diagrams/DiagramScale.h"
#include "diagrams/MapPicture.h"
#include "project/AppVersion.h"
#include "report/ReportContent.h"
#include "report/ReportWriter.h"
#include "support/TestHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Runs the report builder on made-up wind analyses and compares the document it writes, line by
// line, with the expected Portuguese text. shed() supplies the record, build() completes the
// sources and calls buildReport(), and Namer turns the document into strings in which known
// pictures appear by name; block(), headings() and has() then pick out the part under test. The
// data files come from the folder in QZB_DATA_DIR, and the decimal comma is a global setting
// switched on for the whole class. V0Origin is declared as a metatype here because a test table
// has a column of that type.
Q_DECLARE_METATYPE(V0Origin)

namespace {
// Identifies a picture by its pixels, whatever format it was stored in. RGB32 has four bytes per
// pixel, so its rows carry no padding that could differ between equal pictures. The width goes
// into the hash because the bytes alone would not tell a 10 × 20 picture of one colour from a 20 ×
// 10 one.
QByteArray pixelKey(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(QByteArrayView(reinterpret_cast<const char*>(rgb.constBits()), rgb.sizeInBytes()));
    h.addData(QByteArray::number(rgb.width()));
    return h.result();
}

// An analysis that gets its sources from here needs QZB_DATA_DIR to point at the data folder; the
// tests hold no path of their own.
DataFolder dataFolder()
{
    return DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString());
}

// Report pictures named by the data file they came from ("[fig02]"), or "[img]".
class Namer
{
public:
    Namer()
    {
        // Sorting by name fixes the order in shared names: fig03 is added before fig06, so the
        // joined name is "fig03/fig06" and not the reverse. The first five characters of the file
        // name are the short name, "fig03" from "fig03_QZB.bmp".
        const QDir dir(QString::fromStdString(dataFolder().root()) + "/Imagens");
        // Pictures of the same formula ("θ =" of two ranges) share one name: "fig03/fig06".
        for (const QString& f : dir.entryList({"fig*_QZB.bmp"}, QDir::Files, QDir::Name))
            add(QImage(dir.filePath(f)), f.left(5));
    }
    void add(const QImage& image, const QString& name)
    {
        // The index operator creates an empty entry for a new key, so an empty name means that
        // this picture has not been seen before.
        QString& n = m_names[pixelKey(image)];
        n = n.isEmpty() ? name : n + "/" + name;
    }

    // Gives one string per item of documentItems(), in the same order, so an index found in these
    // lines is also an index into the items. missingFilesFallBack() relies on that. Pictures drawn
    // by a test must be passed to add() before this is called, or they show as "[img]".
    QStringList lines(const QTextDocument& doc) const
    {
        QStringList out;
        for (const DocItem& item : documentItems(doc)) {
            if (item.isTable) {
                out << "T:" + item.text;
                continue;
            }
            QString line;
            for (const DocRun& r : item.runs) {
                if (r.format.isImageFormat()) {
                    // The run holds just the picture's name; the pixels are looked up among the
                    // document's resources and hashed the same way as in add().
                    const QImage img = doc.resource(QTextDocument::ImageResource,
                                                    QUrl(r.format.toImageFormat().name()))
                                           .value<QImage>();
                    line += "[" + m_names.value(pixelKey(img), "img") + "]";
                } else {
                    line += r.text;
                }
            }
            out << line;
        }
        return out;
    }

private:
    QHash<QByteArray, QString> m_names;
};

WindAnalysis shed(BuildingKind kind = BuildingKind::Gable)
{
    WindAnalysis a;
    a.Kind = kind;
    a.Trabalho = "  Galpão 1  ";
    a.Cliente = "ACME";
    a.Obra = "Campinas";
    a.Responsavel = "Eng. Ana";
    a.V0Text = "40";
    a.TopoCase = 1;
    a.S1 = 1.0;
    a.S2 = 0.95;
    a.S3 = 1.0;
    a.Vk = 38.0;
    a.QKN = 0.885;
    a.QKgf = 90.28;
    a.QTf = 0.09028;
    a.DimA = "30";
    a.DimB = "20";
    a.DimH = "6";
    a.DimA1 = "7.50";
    a.DimA2 = "7.50";
    a.DimB1 = "10.00";
    a.CpiOption = 1;
    return a;
}

// Declared by the test and passed to build() by reference, since a QTextDocument cannot be copied.
// The document stays at hand after the build, for tests that look at its pictures or build into it
// again.
struct Built
{
    QTextDocument doc;
    StyleSet styles;
    ReportRun run;
    QStringList lines;
};

// Fills in just what the caller left empty, so a test can bring its own data folder, captions or
// drag values. The analysis pointer is set for the length of the call and goes away with the local
// copy of the sources, while the result stays in b.
void build(Built& b, const WindAnalysis& a, ReportSources s = {})
{
    s.analysis = &a;
    if (s.data.root().empty())
        s.data = dataFolder();
    if (s.cpiCaptions.isEmpty())
        s.cpiCaptions = cpiOptionCaptions(a.CpiOption);
    b.run = buildReport(b.doc, b.styles, s);
    b.lines = Namer().lines(b.doc);
}

// The lines between the paragraph starting with `from` and the next heading.
QStringList block(const QStringList& lines, const QString& from)
{
    QStringList out;
    bool in = false;
    for (const QString& l : lines) {
        // The stop test comes before the line is kept and the start test after it, so neither the
        // opening heading nor the one that ends the block is returned. A block ends at a numbered
        // heading, a table, the rule of dashes or the signature title.
        if (in && (l.startsWith(" 1.") || l.startsWith("T:") || l.startsWith(QChar(0x2014)) ||
                   l == QStringLiteral("Responsável técnico")))
            break;
        if (in)
            out << l;
        if (l.startsWith(from))
            in = true;
    }
    // Empty lines at both ends are dropped and those inside are kept, so the expected lists show
    // the blanks between parts but not the spacing around headings.
    while (!out.isEmpty() && out.front().isEmpty())
        out.pop_front();
    while (!out.isEmpty() && out.back().isEmpty())
        out.pop_back();
    return out;
}

// QStringList::contains would take a plain literal as Latin-1.
bool has(const QStringList& lines, const QString& line)
{
    return lines.contains(line);
}

QStringList headings(const QStringList& lines)
{
    QStringList out;
    // A chapter banner is a table whose text begins with one blank more than that of the ordinary
    // tables, so three blanks after "T:" tell it from the header or the input table. The first
    // three words are enough to recognise a heading: " 1.1. DETERMINAÇÃO DA PRESSÃO DINÂMICA DO
    // VENTO" becomes "1.1. DETERMINAÇÃO DA".
    for (const QString& l : lines)
        if (l.startsWith(" 1.") || l.startsWith("T:   ") || l.startsWith("2. ") ||
            l.startsWith("3. "))
            out << QString(l)
                       .remove(QRegularExpression("^T:"))
                       .section(' ', 0, 2, QString::SectionSkipEmpty);
    return out;
}
} // namespace

class TestReportContent : public QObject
{
    Q_OBJECT

private slots:
    // The separator is global to the program, so expected values in the tests are written with a
    // comma. It is put back to a point when the class is done.
    void initTestCase() { setDisplayDecimalSeparator(','); }
    void cleanupTestCase() { setDisplayDecimalSeparator('.'); }
    void s1BlockByTheta_data();
    void s1BlockByTheta();
    void s1OtherCases_data();
    void s1OtherCases();
    void pressureLineByUnit_data();
    void pressureLineByUnit();
    void shedSectionsAndNumbering();
    void multiStoreySectionsAndNumbering();
    void loadCasesSection_data();
    void loadCasesSection();
    void storeyForcesTable();
    void dragValuesNotReadAreNotPrinted();
    void cpiPairAndCaptionsFromTheRecord();
    void cpiCasesAndFacesInTheReport();
    void monoPitchHasThreeRoofPictures();
    void cpiFiguresTwoPerDirection();
    void cpiFiguresOnePerDirection();
    void cpiFiguresWithoutPair();
    void cpiFigureArrows_data();
    void cpiFigureArrows();
    void noOptionSelected();
    void headerTrimmed();
    void reviewerReadsDataInputsAndSignature();
    void enteringTwiceGivesOneReport();
    void missingFilesFallBack();
    void saysWhereV0CameFrom_data();
    void saysWhereV0CameFrom();
    void mapShowsTheIsoplethsV0CameFrom();
    void figuresAreDrawnForPaper();
};

void TestReportContent::s1BlockByTheta_data()
{
    QTest::addColumn<QString>("theta");
    QTest::addColumn<QStringList>("lines");
    const QString s8(8, ' ');
    const QString byHeight = "Em função da altura com ";
    const QString interp = "Obtido por interpolação linear com ";
    const QString z = "z = 10 m" + QString(12, ' ') +
                      "Altura medida a partir da superfície do terreno no ponto considerado";
    const QString d = "d = 50 m" + QString(12, ' ') +
                      "Diferença de nível entre a base e o topo do talude ou morro";
    // Builds the line of the angle. The text of θ appears as it was typed, without rounding, which
    // is why the rows below pass it on unchanged.
    auto angle = [](const QString& fig, const QString& t) {
        return "[" + fig + "]" + t + "  °" + QString(14, ' ') +
               "Inclinação média do talude ou encosta do morro";
    };
    // The rows sit on both sides of the limits. Up to 3 a single line stands for the S1 formula;
    // 6, 17 and 45 list z, d and θ before the formula; 3.01, 5,99 and 17.5 lie between two ranges
    // and say that the value was interpolated, with fig10 for the lower gap and fig11 for the
    // upper one. Text that is empty or not a number is treated as 0, and both a point and a comma
    // are read as decimal sign.
    QTest::newRow("3") << "3" << QStringList{"[fig01]" + s8 + byHeight + "[fig02]"};
    QTest::newRow("empty reads 0") << "" << QStringList{"[fig01]" + s8 + byHeight + "[fig02]"};
    QTest::newRow("malformed reads 0")
        << "abc" << QStringList{"[fig01]" + s8 + byHeight + "[fig02]"};
    QTest::newRow("3.01") << "3.01" << QStringList{"[fig09/fig12]1,12" + s8 + interp + "[fig10]"};
    QTest::newRow("5,99") << "5,99" << QStringList{"[fig09/fig12]1,12" + s8 + interp + "[fig10]"};
    QTest::newRow("6") << "6"
                       << QStringList{z, d, angle("fig03/fig06", "6"),
                                      "[fig04]1,12" + s8 + byHeight + "[fig05]"};
    QTest::newRow("17") << "17"
                        << QStringList{z, d, angle("fig03/fig06", "17"),
                                       "[fig04]1,12" + s8 + byHeight + "[fig05]"};
    QTest::newRow("17.5") << "17.5" << QStringList{"[fig09/fig12]1,12" + s8 + interp + "[fig11]"};
    QTest::newRow("45") << "45"
                        << QStringList{z, d, angle("fig03/fig06", "45"),
                                       "[fig07]1,12" + s8 + byHeight + "[fig08]"};
}

void TestReportContent::s1BlockByTheta()
{
    QFETCH(QString, theta);
    QFETCH(QStringList, lines);
    WindAnalysis a = shed();
    a.TopoCase = 2;
    a.S1ZText = " 10 ";
    a.S1DText = "50";
    a.S1ThetaText = theta.toStdString();
    // S1 is given and not worked out from θ, so the same 1,12 is expected in the rows that print a
    // value. The angle decides just the wording and the pictures.
    a.S1 = 1.1234;
    Built b;
    build(b, a);
    QCOMPARE(block(b.lines, " 1.1.2. Fator topográfico S1"), lines);
}

void TestReportContent::s1OtherCases_data()
{
    QTest::addColumn<int>("topoCase");
    QTest::addColumn<QStringList>("lines");
    const QString s8(8, ' ');
    // The test gives S1 as 0,90 in the three cases, but on flat ground the picture fig01 stands in
    // place of the number. The deep valley prints it, and with no case chosen nothing follows the
    // heading.
    QTest::newRow("flat") << 1
                          << QStringList{"[fig01]" + s8 + "Terreno plano ou fracamente acidentado"};
    QTest::newRow("deep valley")
        << 3
        << QStringList{"[fig09/fig12]0,90" + s8 +
                       "Vales profundos, protegidos de ventos de qualquer direção"};
    QTest::newRow("none") << 0 << QStringList{};
}

void TestReportContent::s1OtherCases()
{
    QFETCH(int, topoCase);
    QFETCH(QStringList, lines);
    WindAnalysis a = shed();
    a.TopoCase = topoCase;
    a.S1 = 0.9;
    Built b;
    build(b, a);
    QCOMPARE(block(b.lines, " 1.1.2. Fator topográfico S1"), lines);
}

void TestReportContent::pressureLineByUnit_data()
{
    QTest::addColumn<QString>("force");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("line");
    // The pressure in N/m² is always there; a second one is added for kgf, tf and kN, spelled
    // exactly so and with a length unit present. Decimals depend on the unit: 0.09028 tf needs
    // three to show as 0,090, while 0.885 kN is rounded to 0,89.
    QTest::newRow("kgf") << "kgf"
                         << "m"
                         << "[fig16]885,00  N/m²        q = 90,28 kgf/m²";
    QTest::newRow("tf three decimals") << "tf"
                                       << "m"
                                       << "[fig16]885,00  N/m²        q = 0,090 tf/m²";
    QTest::newRow("kN") << "kN"
                        << "m"
                        << "[fig16]885,00  N/m²        q = 0,89 kN/m²";
    QTest::newRow("N") << "N"
                       << "m"
                       << "[fig16]885,00  N/m²";
    QTest::newRow("other text shows as N") << "lbf"
                                           << "m"
                                           << "[fig16]885,00  N/m²";
    QTest::newRow("case matters") << "KGF"
                                  << "m"
                                  << "[fig16]885,00  N/m²";
    QTest::newRow("kgf without length unit") << "kgf"
                                             << ""
                                             << "[fig16]885,00  N/m²";
    QTest::newRow("no force unit") << ""
                                   << "m"
                                   << "[fig16]885,00  N/m²";
}

void TestReportContent::pressureLineByUnit()
{
    QFETCH(QString, force);
    QFETCH(QString, length);
    QFETCH(QString, line);
    WindAnalysis a = shed();
    a.ForceUnitText = force.toStdString();
    a.LengthUnit = length.toStdString();
    Built b;
    build(b, a);
    // value() returns an empty string past the end of a list, so a block that is too short fails
    // the comparison instead of stopping the program.
    const QStringList pdin = block(b.lines, " 1.1.5. Pressão dinâmica");
    QCOMPARE(pdin.value(0), "Vo = 40 m/s" + QString(7, ' ') + "Velocidade básica do vento");
    QCOMPARE(pdin.value(1),
             "[fig15]38,00  m/s" + QString(8, ' ') + "Velocidade característica do vento");
    QCOMPARE(pdin.value(2), line);
}

void TestReportContent::shedSectionsAndNumbering()
{
    Built b;
    build(b, shed());
    // A shed has the single chapter 1, with walls, roof, internal pressure and load cases numbered
    // 1.2 to 1.5 after the pressure section.
    QCOMPARE(
        headings(b.lines),
        (QStringList{"1. AÇÃO DO", "1.1. DETERMINAÇÃO DA", "1.1.1. Velocidade básica",
                     "1.1.2. Fator topográfico", "1.1.3. Fator que", "1.1.4. Fator estatístico",
                     "1.1.5. Pressão dinâmica", "1.2. COEFICIENTES DE", "1.3. COEFICIENTES DE",
                     "1.4. COEFICIENTES DE", "1.5. CASOS DE"}));
    QVERIFY(has(b.lines, " 1.3. COEFICIENTES DE FORMA EXTERNO PARA TELHADOS COM DUAS ÁGUAS "
                         "EM EDIFICAÇÕES DE PLANTA RETANGULAR"));
    QVERIFY(has(b.lines, " 1.4. COEFICIENTES DE PRESSÃO INTERNA"));
    QVERIFY(!has(b.lines, "2. COEFICIENTES DE ARRASTO"));
    // Walls: dimension lines and the derived dimensions for each direction.
    const QStringList walls = block(b.lines, " 1.2. ");
    QCOMPARE(walls.value(0), QStringLiteral("Vento a 0º"));
    QCOMPARE(walls.value(1),
             "a = 30 m" + QString(10, ' ') + "Maior dimensão horizontal da edificação");
    QCOMPARE(walls.value(3), "h = 6 m" + QString(12, ' ') + "Altura da edificação");
    // The side lengths A1 and A2 are printed as typed, with their point, even though computed
    // numbers in the same report take the comma.
    QCOMPARE(walls.value(4), QStringLiteral("[fig17]7.50  m"));
    QCOMPARE(walls.value(5), QStringLiteral("[fig18]7.50  m"));
    QVERIFY(walls.contains("[fig19]10.00  m"));
    // The footer closes the report after the rule.
    QCOMPARE(b.lines.value(b.lines.size() - 2), QString(60, QChar(0x2014)));
    QCOMPARE(b.lines.last(), reportFooterText());
}

void TestReportContent::multiStoreySectionsAndNumbering()
{
    // A multi-storey building leaves out the wall, roof and internal pressure sections of chapter
    // 1 and gets the drag and loading chapters 2 and 3 instead. The coefficients are passed
    // through the sources here, not through the record.
    WindAnalysis a = shed(BuildingKind::MultiStorey);
    a.CaWind = 1;
    a.CaComputed = true;
    ReportSources s;
    s.ca0 = 1.3;
    s.ca90 = 1.1;
    Built b;
    build(b, a, s);
    QCOMPARE(
        headings(b.lines),
        (QStringList{"1. AÇÃO DO", "1.1. DETERMINAÇÃO DA", "1.1.1. Velocidade básica",
                     "1.1.2. Fator topográfico", "1.1.3. Fator que", "1.1.4. Fator estatístico",
                     "1.1.5. Pressão dinâmica", "2. COEFICIENTES DE", "3. CARREGAMENTO"}));
    // The heading's index is the origin for the checks below, which count lines from it. A line
    // added to or taken from the drag chapter shifts them all, here and in
    // dragValuesNotReadAreNotPrinted().
    const int drag = int(b.lines.indexOf(QString("2. COEFICIENTES DE ARRASTO")));
    QVERIFY(drag > 0);
    const QString s10(10, ' ');
    // l1 is the side that faces the wind and l2 the other one. At 0° that gives 20/30 = 0,67 and
    // 6/20 = 0,30, at 90° 30/20 = 1,50 and 6/30 = 0,20. The texts use two different characters
    // after the angle, the degree sign in the line of ratios and the ordinal mark in the
    // subtitles, and the comparison tells them apart.
    QCOMPARE(b.lines.mid(drag + 1, 16),
             (QStringList{"", "a = 30 m" + s10 + "Maior dimensão horizontal da edificação",
                          "b = 20 m" + s10 + "Menor dimensão horizontal da edificação",
                          "h = 6 m" + QString(12, ' ') + "Altura da edificação",
                          "Vento a 0°: l1 = b = 20,00 m; l2 = a = 30,00 m; l1/l2 = 0,67; h/l1 = "
                          "0,30",
                          "Vento a 90°: l1 = a = 30,00 m; l2 = b = 20,00 m; l1/l2 = 1,50; h/l1 = "
                          "0,20",
                          "", "Vento de alta turbulência", "[img]", "Vento a 0º", "ca = 1,30", "",
                          "Vento a 90º", "ca = 1,10", "", ""}));
    QCOMPARE(b.lines.value(drag + 17), QStringLiteral("3. CARREGAMENTO"));
    // The storey forces replace the single uniform load: the storey height, the profile.
    QVERIFY(b.lines.value(drag + 19).startsWith(QStringLiteral("Altura do pavimento: 3,00 m.")));
    QCOMPARE(b.lines.value(drag + 21), QStringLiteral("[img]"));
    for (const QString& l : b.lines)
        QVERIFY2(!l.contains("PAREDES") && !l.contains("PRESSÃO INTERNA"), qPrintable(l));
    QVERIFY(b.run.notices.isEmpty());
}

// The section of the load cases: the strips' values, then the net coefficients and the
// pressures, a case per column, for the gable shed 30 × 20 × 6 m, θ 10°, q 90,28 kgf/m².
void TestReportContent::loadCasesSection_data()
{
    // The strip widths follow from b = 20 m and h = 6 m: 0,2 × 20 = 4 m for the walls and 0,15 ×
    // 20 = 3 m for the roof, both smaller than h. At 10° the second eaves strip has no value, at
    // 7,5° it still has one, and the report adds a sentence on how that was settled.
    QTest::addColumn<bool>("cpiKnown");
    QTest::addColumn<QString>("theta");
    QTest::addColumn<QStringList>("expected"); // lines the section holds
    QTest::newRow("Cpi known")
        << true << "10"
        << QStringList{
               "- paredes: cpe médio = -0,90, na parte de barlavento das paredes paralelas ao "
               "vento, em um comprimento de 4,00 m (0,2·b ou h, o menor)",
               "- telhado, em faixas de 3,00 m (h ou 0,15·b, o menor): Oitão -1,40; Beiral 1 "
               "-1,40; Beiral 2 sem valor neste ângulo; Cumeeira -1,20",
               "Coeficientes líquidos Ce − Cpi", "Pressões (kgf/m²)"};
    QTest::newRow("beiral 2 kept up to its empty column, and the report says so")
        << true << "7,5"
        << QStringList{"- telhado, em faixas de 3,00 m (h ou 0,15·b, o menor): Oitão -1,40; "
                       "Beiral 1 -1,30; Beiral 2 -1,20; Cumeeira -1,10",
                       "Entre uma coluna preenchida da tabela e uma vazia a norma nada diz: "
                       "mantém-se o valor preenchido até a coluna vazia (a favor da segurança)."};
    QTest::newRow("Cpi not known")
        << false << "10"
        << QStringList{"Casos de carregamento não calculados: o Cpi não está definido."};
}

void TestReportContent::loadCasesSection()
{
    QFETCH(bool, cpiKnown);
    QFETCH(QString, theta);
    QFETCH(QStringList, expected);
    WindAnalysis a = shed();
    a.DimTheta = theta.toStdString();
    // Both calculations read the record, so they run after the angle has been set, and before the
    // report that prints their results.
    computeWallCoefficients(a);
    computeRoofCoefficients(a);
    // One Cpi per direction gives one load case per direction, hence the two columns of the
    // coefficient table.
    a.CpiCases0 = {0.2};
    a.CpiCases90 = {-0.3};
    a.CpiPairKnown = cpiKnown;
    Built b;
    build(b, a);
    const int at = int(b.lines.indexOf(QStringLiteral(" 1.5. CASOS DE CARREGAMENTO")));
    QVERIFY(at > 0);
    // Runs from the heading to the end of the document, so the count of tables below also covers
    // whatever comes after the section.
    const QStringList section = b.lines.mid(at);
    for (const QString& line : expected)
        QVERIFY2(section.contains(line), qPrintable(line));
    QStringList tables;
    for (const QString& l : section)
        if (l.startsWith("T:"))
            tables << l;
    // Without a known Cpi the sentence checked above takes the place of both tables.
    if (!cpiKnown) {
        QVERIFY(tables.isEmpty());
        return;
    }
    QCOMPARE(tables.size(), 2);
    // A1: −0,8 − 0,2 at 0°, +0,7 + 0,3 at 90°; times 90,28 kgf/m², with one decimal more.
    QVERIFY2(
        tables[0].startsWith("T:  Zona|  0° / Cpi 0,20|  90° / Cpi -0,30|  A1|  -1,00|  1,00|"),
        qPrintable(tables[0]));
    QVERIFY2(
        tables[1].contains("|  Maior pressão|  Maior sucção|  A1|  -90,3|  90,3|  90,3|  -90,3|"),
        qPrintable(tables[1]));
    // The gable strip has cpe −1,40. At 0° it gives (−1,40 − 0,20) × 90,28 = −144,4 and at 90°
    // (−1,40 + 0,30) × 90,28 = −99,3. Both are suction, so the column of the greatest pressure
    // holds the milder of the two, −99,3.
    QVERIFY2(tables[1].contains("|  Oitão (cpe médio)|  -144,4|  -99,3|  -99,3|  -144,4|"),
             qPrintable(tables[1]));
}

// 30 × 20 × 9 m in storeys of 3 m, V0 40, category II class B, Ca0 1.2, Ca90 1.0: the first
// storey's q is 0,831 kN/m² (S2 at 5 m), its forces 1.2·q·20·3 and 1.0·q·30·3.
void TestReportContent::storeyForcesTable()
{
    WindAnalysis a = shed(BuildingKind::MultiStorey);
    a.DimH = "9";
    // shed() sets the speed as text alone, while the storey forces are worked out from the number.
    a.V0 = 40;
    a.Roughness = 2;
    a.BuildingClass = 2;
    a.CaComputed = true;
    a.Ca0 = 1.2;
    a.Ca90 = 1.0;
    Built b;
    build(b, a);
    QString table;
    for (const QString& l : b.lines)
        if (l.contains("Pavimento|"))
            table = l;
    // The forces come from the unrounded pressure: with the printed 0,831 the first one would be
    // 1,2 × 0,831 × 60 = 59,83 and not 59,87.
    QVERIFY2(table.contains("|  1|  3,00|  1,000|  0,921|  0,831|  59,87|  74,83|"),
             qPrintable(table));
    QVERIFY2(table.contains("|  3|  9,00|  1,000|  0,971|  0,924|  66,55|  83,18|"),
             qPrintable(table));
    // The base shear is the sum over the three storeys, so it also checks the second one, which
    // has no comparison of its own: 188,28 − 59,87 − 66,55 leaves 61,86 kN at 0°.
    QVERIFY2(table.contains("Força cortante na base (kN)|||||  188,28|  235,35|"),
             qPrintable(table));
}

void TestReportContent::dragValuesNotReadAreNotPrinted()
{
    // The values in the record belong to another building when a value map was missing.
    WindAnalysis a = shed(BuildingKind::MultiStorey);
    // Plausible values are left in the record on purpose while CaComputed is false.
    // reportSourcesFor() has to go by the flag, or the report would print 1,30 and 1,10.
    a.Ca0 = 1.3;
    a.Ca90 = 1.1;
    a.CaComputed = false;
    const ReportSources s = reportSourcesFor(a, dataFolder());
    Built b;
    build(b, a, s);
    const int drag = int(b.lines.indexOf(QString("2. COEFICIENTES DE ARRASTO")));
    QVERIFY(drag > 0);
    // These are the places where multiStoreySectionsAndNumbering() finds the two coefficients, so
    // the layout of the chapter stays the same without values.
    QCOMPARE(b.lines.value(drag + 11), QStringLiteral("ca = não calculado"));
    QCOMPARE(b.lines.value(drag + 14), QStringLiteral("ca = não calculado"));
    // The chart of the wind kind comes along, unmarked.
    QVERIFY(!s.pictures.dragChart.isNull());
    QCOMPARE(s.pictures.dragChart.deviceIndependentSize(), QSizeF(434, 401));
}

void TestReportContent::cpiPairAndCaptionsFromTheRecord()
{
    WindAnalysis a = shed();
    a.CpiOption = static_cast<int>(CpiChoice::DominantLeeward);
    // This caption has decimal points and is expected back unchanged: text from the record is
    // passed on as it stands, not formatted again.
    a.CpiCaptions[1] = "Abertura dominante na face de sotavento: Cpi = -0.50 ou Cpi = -0.45";
    a.Cpi0 = -0.5;
    a.Cpi90 = -0.45;
    a.CpiPairKnown = true;
    ReportSources s = reportSourcesFor(a, dataFolder());
    QVERIFY(s.cpiKnown);
    QCOMPARE(s.cpi0, -0.5);
    QCOMPARE(s.cpi90, -0.45);
    QCOMPARE(s.cpiCaptions.value(1), QString::fromStdString(a.CpiCaptions[1]));

    // The opening balance: its result line once worked out, the bare caption otherwise.
    a.CpiOption = static_cast<int>(CpiChoice::FromOpenings);
    a.CpiResultText = "- vento a 0º: Cpi = 0.20\r\n- vento a 90°: Cpi = -0.50";
    a.CpiFromOpeningsComputed = true;
    s = reportSourcesFor(a, dataFolder());
    QCOMPARE(s.cpiCaptions.value(1), QString::fromStdString(a.CpiResultText));
    a.CpiFromOpeningsComputed = false;
    a.CpiPairKnown = false;
    s = reportSourcesFor(a, dataFolder());
    QVERIFY(!s.cpiKnown);
    QCOMPARE(s.cpiCaptions, cpiOptionCaptions(7));
}

// The values each direction is worked with follow the option's captions; the first option
// says which pair of faces is permeable.
void TestReportContent::cpiCasesAndFacesInTheReport()
{
    WindAnalysis a = shed();
    // The option goes through clickOption() instead of being written into the record, and the
    // report then has the values for both wind directions without the test setting them.
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::FourFaces));
    Built four;
    build(four, a, reportSourcesFor(a, dataFolder()));
    // Just the text lines are compared; the figures that follow in the same block have tests of
    // their own.
    QCOMPARE(block(four.lines, " 1.4. ").mid(0, 5),
             (QStringList{
                 "Quatro faces igualmente permeáveis:",
                 "Cpi = -0,3 ou 0 (considerar o valor mais nocivo);",
                 "Valores de Cpi a considerar:", "- vento a 0°: Cpi = -0,30 e 0,00 (os dois casos)",
                 "- vento a 90°: Cpi = -0,30 e 0,00 (os dois casos)"}));

    // The same record is switched to another option, and the choice of faces comes after the
    // option it belongs to. With the long sides permeable, wind at 0° meets an impermeable face
    // and gets −0,30, while wind at 90° meets a permeable one and gets 0,20.
    clickOption(a, OptionGroup::Cpi, static_cast<int>(CpiChoice::OppositeFaces));
    clickOption(a, OptionGroup::CpiFaces, static_cast<int>(PermeableFaces::LongSides));
    Built sides;
    build(sides, a, reportSourcesFor(a, dataFolder()));
    QCOMPARE(block(sides.lines, " 1.4. ").mid(0, 7),
             (QStringList{"Duas faces opostas igualmente permeáveis; as outras faces impermeáveis:",
                          "- vento perpendicular a uma face permeável: Cpi = +0,2",
                          "- vento perpendicular a uma face impermeável: Cpi = -0,3",
                          "Faces permeáveis: A e B (laterais)", "Valores de Cpi a considerar:",
                          "- vento a 0°: Cpi = -0,30", "- vento a 90°: Cpi = 0,20"}));
}

void TestReportContent::monoPitchHasThreeRoofPictures()
{
    for (const BuildingKind kind :
         {BuildingKind::Gable, BuildingKind::MonoPitch, BuildingKind::Arch}) {
        Built b;
        build(b, shed(kind));
        const QStringList roof = block(b.lines, " 1.3. ");
        // The mono-pitch roof is not the same seen from its two long sides, so wind at 90° and at
        // −90° have a picture each. The other two kinds must stop after the second.
        QStringList expected{"Vento a 0º", "[img]", "Vento a 90º", "[img]"};
        if (kind == BuildingKind::MonoPitch)
            expected << "Vento a -90º"
                     << "[img]";
        QCOMPARE(roof, expected);
    }
}

void TestReportContent::cpiFiguresTwoPerDirection()
{
    WindAnalysis a = shed();
    a.CpiOption = 1;
    ReportSources s;
    s.cpiKnown = true;
    // In this option the two numbers are alternatives, not one per direction: the figures for
    // −0,30 and 0,00 are both expected under 0º and again under 90º.
    s.cpi0 = -0.3;
    s.cpi90 = 0;
    QImage inward, outward;
    // The scale object has to exist before the figures are drawn. Namer compares pixels, so a
    // figure drawn at screen scale would not be recognised in the report.
    const DiagramScale forPaper(DiagramScale::kPrint); // as the report draws them
    drawCpiFigure(a.Kind, inward, -0.3);
    drawCpiFigure(a.Kind, outward, 0);
    s.analysis = &a;
    s.data = dataFolder();
    s.cpiCaptions = cpiOptionCaptions(1);
    Built b;
    // buildReport() is called directly because build() uses a Namer that does not know the two
    // figures drawn here.
    b.run = buildReport(b.doc, b.styles, s);
    Namer namer;
    namer.add(inward, "-0,30");
    namer.add(outward, "0,00");
    const QStringList cpi = block(namer.lines(b.doc), " 1.4. ");
    QCOMPARE(cpi, (QStringList{"Quatro faces igualmente permeáveis:",
                               "Cpi = -0,3 ou 0 (considerar o valor mais nocivo);", "",
                               "Vento a 0º", "[-0,30][0,00]", "", "Vento a 90º", "[-0,30][0,00]",
                               "", QString(60, QChar(0x2014))}
                       .mid(0, cpi.size())));
    // The expected list above is cut to the length found, so a block that ended early would still
    // match; the count of 8 rules that out.
    QCOMPARE(cpi.size(), 8);
}

void TestReportContent::cpiFiguresOnePerDirection()
{
    WindAnalysis a = shed(BuildingKind::Arch);
    a.CpiOption = 7;
    ReportSources s;
    s.cpiKnown = true;
    // With this option the pair is one value per direction, so a single figure is expected under
    // each: 0,20 for 0º and −0,50 for 90º.
    s.cpi0 = 0.2;
    s.cpi90 = -0.5;
    s.analysis = &a;
    s.data = dataFolder();
    s.cpiCaptions = cpiOptionCaptions(7);
    QImage f0, f90;
    const DiagramScale forPaper(DiagramScale::kPrint); // as the report draws them
    drawCpiFigure(a.Kind, f0, 0.2);
    drawCpiFigure(a.Kind, f90, -0.5);
    Built b;
    b.run = buildReport(b.doc, b.styles, s);
    Namer namer;
    namer.add(f0, "0,20");
    namer.add(f90, "-0,50");
    // The caption's line break makes two paragraphs.
    QCOMPARE(
        block(namer.lines(b.doc), " 1.4. "),
        (QStringList{"Relação entre a área das aberturas e a área total da face:", "- vento a 0°",
                     "- vento a 90°", "", "Vento a 0º", "[0,20]", "", "Vento a 90º", "[-0,50]"}));
}

// Until the Cpi page has worked the pair out, no figure shows a value it does not have.
void TestReportContent::cpiFiguresWithoutPair()
{
    // The sources are left at their defaults and build() adds no Cpi pair, so the report has to
    // use the drawing without a value.
    const WindAnalysis a = shed(BuildingKind::MonoPitch);
    QImage unknown;
    const DiagramScale forPaper(DiagramScale::kPrint); // as the report draws them
    drawCpiFigureUnknown(a.Kind, unknown);
    Built b;
    build(b, a);
    Namer namer;
    namer.add(unknown, "?");
    const QStringList cpi = block(namer.lines(b.doc), " 1.4. ");
    // Skips the two caption lines and the blank after them. The record keeps option 1, so there
    // are two figures per direction here too, both marked as unknown.
    QCOMPARE(cpi.mid(3), (QStringList{"Vento a 0º", "[?][?]", "", "Vento a 90º", "[?][?]"}));
}

void TestReportContent::cpiFigureArrows_data()
{
    QTest::addColumn<double>("cpi");
    QTest::addColumn<bool>("outward");
    QTest::newRow("positive") << 0.2 << true;
    // Zero belongs with the positive values: its arrows point outward.
    QTest::newRow("zero") << 0.0 << true;
    QTest::newRow("negative") << -0.3 << false;
}

// The head of the left wall arrow sits at (37, 114) when it points outward and at
// (75, 114) when it points inward; the value is centred on (125, 114).
void TestReportContent::cpiFigureArrows()
{
    QFETCH(double, cpi);
    QFETCH(bool, outward);
    for (const BuildingKind kind : {BuildingKind::Gable, BuildingKind::MonoPitch,
                                    BuildingKind::Arch, BuildingKind::MultiStorey}) {
        QImage img;
        // No print scale is in force here, so one pixel is one drawing unit and the coordinates
        // can be used directly.
        drawCpiFigure(kind, img, cpi);
        QCOMPARE(img.size(), QSize(250, 170));
        // The head is looked for one row above and one below the shaft at 114, where the shaft
        // itself leaves the paper light. Five pixels behind the tips at 37 and 75 are columns 42
        // and 70, and just the one on the side the arrow points to may be dark.
        auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
        // Head 7 pixels long and 4 wide at its base: 5 pixels behind the tip it covers
        // the rows above and below the shaft.
        QCOMPARE(dark(42, 113) && dark(42, 115), outward);
        QCOMPARE(dark(70, 113) && dark(70, 115), !outward);
        // Right wall arrow mirrors it.
        QCOMPARE(dark(206, 113) && dark(206, 115), outward);
    }
}

void TestReportContent::noOptionSelected()
{
    WindAnalysis a = shed();
    // Option 0 stands for nothing chosen. The sentence is still written, with its closing blank
    // and no category, class or group after it.
    a.RoughnessOption = 0;
    a.ClassOption = 0;
    a.StatGroupOption = 0;
    Built b;
    build(b, a);
    QVERIFY(has(b.lines, "Rugosidade do terreno: categoria "));
    QVERIFY(has(b.lines, "Dimensões da edificação: classe "));
    QVERIFY(has(b.lines, "Edificação Grupo "));

    // A second document is built from the same record with options set: 4 is written as the Roman
    // IV, 3 as the letter C, and the group keeps its digit.
    a.RoughnessOption = 4;
    a.ClassOption = 3;
    a.StatGroupOption = 5;
    Built c;
    build(c, a);
    QVERIFY(has(c.lines, "Rugosidade do terreno: categoria IV"));
    QVERIFY(has(c.lines, "Dimensões da edificação: classe C"));
    QVERIFY(has(c.lines, "Edificação Grupo 5"));
}

void TestReportContent::headerTrimmed()
{
    Built b;
    build(b, shed());
    // The name is the first line of the document, without the blanks it has in the record.
    QCOMPARE(b.lines.value(0), QStringLiteral("Galpão 1"));
    QCOMPARE(b.lines.value(1),
             QStringLiteral("T:  Cliente: |  ACME|  Obra: |  Campinas|  Responsável: |  Eng. Ana"));
}

// Right after the header, the data of the calculation and the inputs; before the footer,
// the block where the person in charge signs, with the registration.
void TestReportContent::reviewerReadsDataInputsAndSignature()
{
    WindAnalysis a = shed();
    a.Registro = "CREA-SP 5060123456";
    // A full path goes in, and the report is expected to show just the file name galpao1.qzb.
    a.FileName = "/obras/galpao1.qzb";
    ReportSources s;
    // A fixed time keeps the expected table the same on whatever day the test runs.
    s.madeAt = QDateTime(QDate(2026, 12, 17), QTime(9, 30));
    Built b;
    build(b, a, s);
    QCOMPARE(b.lines.mid(2, 4),
             (QStringList{"", "Dados do cálculo",
                          "T:  Programa|  QZ_Brisa versão " + QString::fromLatin1(kAppVersion) +
                              "|  Data do relatório|  17/12/2026 às 09:30|  Norma|  NBR "
                              "6123:1988 — Forças devidas ao vento em edificações|  Arquivo do "
                              "projeto|  galpao1.qzb",
                          ""}));
    QCOMPARE(b.lines.value(6), QStringLiteral("Dados de entrada"));
    // Just the start of the input table is compared, so rows further down can change without
    // touching this test.
    QVERIFY(b.lines.value(7).startsWith(
        "T:  Tipo de edificação|  Galpão com telhado de duas águas|  a (maior dimensão "
        "horizontal)|  30 m|"));
    QVERIFY(b.lines.value(8).isEmpty() || b.lines.value(8).startsWith(" 1."));

    // block() and this test both find the signature by this exact title, so a new wording has to
    // be followed in both.
    const int signature = int(b.lines.indexOf(QStringLiteral("Responsável técnico")));
    QVERIFY(signature > 0);
    QCOMPARE(b.lines.mid(signature + 1, 6),
             (QStringList{"", "", QString(48, '_'), "Eng. Ana",
                          "Registro profissional (CREA/CAU): CREA-SP 5060123456", ""}));
    QCOMPARE(b.lines.last(), reportFooterText());
    QVERIFY(!reportFooterText().contains("http"));
    QVERIFY(reportFooterText().contains(QString::fromLatin1(kAppVersion)));
}

void TestReportContent::enteringTwiceGivesOneReport()
{
    const WindAnalysis a = shed();
    Built b;
    build(b, a);
    const QStringList first = b.lines;
    ReportSources s;
    // The sources match what build() put together for the first pass, so a difference in the lines
    // could come just from what the first report left in the document.
    s.analysis = &a;
    s.data = dataFolder();
    s.cpiCaptions = cpiOptionCaptions(a.CpiOption);
    buildReport(b.doc, b.styles, s);
    QCOMPARE(Namer().lines(b.doc), first);
    // Comparing the lists shows that nothing was appended; the count makes sure that the first
    // report was not already doubled.
    QCOMPARE(first.count(QString(" 1.1. DETERMINAÇÃO DA PRESSÃO DINÂMICA DO VENTO")), 1);
}

void TestReportContent::missingFilesFallBack()
{
    QTemporaryDir empty;
    WindAnalysis a = shed(BuildingKind::MultiStorey);
    ReportSources s;
    // The folder exists and has no files. Its path is not empty, so build() keeps it and does not
    // put the real data folder in its place.
    s.data = DataFolder(empty.path().toStdString());
    s.ca0 = 1.3;
    s.ca90 = 1.2;
    Built b;
    build(b, a, s);
    // One notice, for the styles: the storey forces are drawn by the program, from no file.
    QCOMPARE(b.run.notices.size(), 1);
    QVERIFY(b.run.notices[0].contains("qzb_styles.ini"));
    QVERIFY(b.styles == StyleSet::builtIn());
    QVERIFY(has(b.lines, "3. CARREGAMENTO"));
    const QList<DocItem> items = documentItems(b.doc);
    // Formula pictures become 10 × 10 placeholders.
    const DocItem vk = items[int(b.lines.indexOf(QRegularExpression("^\\[img\\]38,00.*")))];
    const QImage ph =
        b.doc.resource(QTextDocument::ImageResource, QUrl(vk.runs[0].format.toImageFormat().name()))
            .value<QImage>();
    QCOMPARE(ph.size(), QSize(10, 10));
}

void TestReportContent::saysWhereV0CameFrom_data()
{
    QTest::addColumn<V0Origin>("origin");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("pinned"); // the pin on Porto Alegre's pixel (227, 382)
    QTest::addColumn<QString>("line");
    QTest::newRow("the approximate map")
        << V0Origin::Approximation << "" << true
        << QS("Origem de Vo: mapa aproximado do programa (confirme na Figura 1 da NBR 6123); "
              "local: latitude -30,05°, longitude -51,19°.");
    QTest::newRow("isopleths of a file")
        << V0Origin::Isopleths << "isopletas_nbr.kml" << true
        << QS("Origem de Vo: isopletas do arquivo isopletas_nbr.kml; local: latitude -30,05°, "
              "longitude -51,19°.");
    // Without a pin the sentence ends after the source and names no place.
    QTest::newRow("typed, no place")
        << V0Origin::Typed << "" << false << QS("Origem de Vo: informado pelo usuário.");
}

// The report is honest about V0: it names its source and, with a pin, the place.
void TestReportContent::saysWhereV0CameFrom()
{
    QFETCH(V0Origin, origin);
    QFETCH(QString, file);
    QFETCH(bool, pinned);
    QFETCH(QString, line);
    WindAnalysis a = shed();
    a.V0Text = "46,3";
    a.V0From = origin;
    a.V0IsoplethFile = file.toStdString();
    // Coordinates 0, 0 stand for a map without a pin.
    a.MarkerX = pinned ? 227 : 0;
    a.MarkerY = pinned ? 382 : 0;
    Built b;
    build(b, a, reportSourcesFor(a, dataFolder()));
    // Looks for the whole line, so the pressure section, where the same speed is followed by a
    // description, cannot be found by mistake. The origin has to come directly after it.
    const int v0 = int(b.lines.indexOf(QStringLiteral("Vo = 46,3 m/s")));
    QVERIFY(v0 > 0);
    QCOMPARE(b.lines.value(v0 + 1), line);
}

void TestReportContent::mapShowsTheIsoplethsV0CameFrom()
{
    std::vector<IsoplethLine> lines(1);
    lines[0] = {40, {{-20, -50}, {-20, -46}}, "Feição 1"};
    const IsoplethMap isopleths(std::move(lines));
    WindAnalysis a = shed();
    // The reference picture is made without isopleths and with the origin shed() leaves. The two
    // comparisons below change just the origin: with the same lines passed in, the picture has to
    // stay equal in the first and differ in the second.
    const QImage plain = reportSourcesFor(a, dataFolder()).pictures.map;
    // V0 not from the lines: the map is the program's, whatever lines are at hand.
    a.V0From = V0Origin::Approximation;
    QVERIFY(reportSourcesFor(a, dataFolder(), &isopleths).pictures.map == plain);
    a.V0From = V0Origin::Isopleths;
    a.V0IsoplethFile = "linhas.geojson";
    QVERIFY(reportSourcesFor(a, dataFolder(), &isopleths).pictures.map != plain);
}

// The report's drawings have print resolution and keep their size on the page; the map,
// a picture of the data folder, is the screen's map in finer pixels, its pin in place.
void TestReportContent::figuresAreDrawnForPaper()
{
    WindAnalysis a = shed();
    a.MarkerX = 227;
    a.MarkerY = 382;
    const ReportSources s = reportSourcesFor(a, dataFolder());
    const ReportPictures& p = s.pictures;
    // Drawn without a print scale, so these are the screen versions of what reportSourcesFor() has
    // just made for paper.
    const std::vector<NamedDrawing> screen = coefficientDrawings(a);
    QCOMPARE(screen.size(), std::size_t(4));
    // Paired by index with the screen drawings, so the order has to be the same: walls at 0° and
    // 90°, then the roof at 0° and 90°.
    const QImage paper[] = {p.wall0, p.wall90, p.roof0, p.roof90};
    for (std::size_t i = 0; i < screen.size(); ++i) {
        QCOMPARE(screen[i].image.devicePixelRatio(), 1.0);
        QCOMPARE(paper[i].devicePixelRatio(), double(DiagramScale::kPrint));
        // The paper picture has more pixels but divides them by its ratio. The screen one has
        // ratio 1, so its size in pixels is the size both must take on the page.
        QCOMPARE(paper[i].deviceIndependentSize(), QSizeF(screen[i].image.size()));
    }

    const QImage screenMap = MapPicture(dataFolder()).render(a.MarkerX, a.MarkerY);
    QCOMPARE(p.map.devicePixelRatio(), double(DiagramScale::kPrint));
    QCOMPARE(p.map.deviceIndependentSize(), QSizeF(screenMap.size()));
    // The fast transformation picks pixels without blending them, so the reduced map can be equal
    // to the screen's down to the pixel. A pin drawn in another place would show up as a
    // difference. Both are brought to one format because image comparison also looks at that.
    QVERIFY(p.map.scaled(screenMap.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .convertToFormat(QImage::Format_RGB32) ==
            screenMap.convertToFormat(QImage::Format_RGB32));

    // In the document every picture takes its device-independent size.
    Built b;
    build(b, a, s);
    int forPaper = 0;
    for (const DocItem& item : documentItems(b.doc)) {
        for (const DocRun& r : item.runs) {
            if (!r.format.isImageFormat())
                continue;
            const QTextImageFormat f = r.format.toImageFormat();
            const QImage img =
                b.doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            // Width and height are written into the format; if the pixel size were used, pictures
            // at print resolution would come out larger by their ratio.
            QCOMPARE(QSizeF(f.width(), f.height()), img.deviceIndependentSize());
            // Counts the pictures at print resolution. One map, two walls and two roofs make 5,
            // and at least one Cpi figure for each of the two directions brings the least number
            // to 7.
            forPaper += img.devicePixelRatio() == DiagramScale::kPrint ? 1 : 0;
        }
    }
    // The map, two wall and two roof drawings, and the Cpi figures of both directions.
    QVERIFY2(forPaper >= 7, qPrintable(QString::number(forPaper)));
}

QTEST_MAIN(TestReportContent)
#include "tst_reportcontent.moc"
