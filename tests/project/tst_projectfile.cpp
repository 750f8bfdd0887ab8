/*
 * Tests saving, opening and starting projects from end to end, with real files in a temporary
 * folder and fakes in place of the message boxes and file dialogs. A test usually fills a
 * WindAnalysis or writes a small file by hand, goes through saveProjectFile, loadProjectFile or
 * startNewProject, and then looks at the analysis, at the bytes on disk and at what the fakes
 * recorded. The folder and the fakes are made anew by init() and removed or replaced between
 * tests. The decimal separator is shared by the whole program and is put back at both ends of a
 * test. A result of Failed or Cancelled must leave the open project as it was.
 */
#include "support/Fakes.h"

#include "core/AnalysisInputs.h"
#include "core/NumberFormat.h"
#include "core/WindAnalysis.h"
#include "project/AppInfo.h"
#include "project/ProjectFile.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <csignal>
#include <string>

#ifdef __linux__
#include <sys/resource.h>
#endif

// Lets these enums travel as data columns, which addColumn and QFETCH handle by their meta type.
Q_DECLARE_METATYPE(BuildingKind)
Q_DECLARE_METATYPE(V0Origin)

namespace {
// Every key a project file holds, in the order it is written.
QStringList expectedKeys()
{
    // Spelled out here instead of being taken from the writer, so a key that is renamed, moved or
    // dropped fails the test. There are 75 in all.
    QStringList keys = {"file.app",  "file.url",  "file.versao", "edificacao.tipo",
                        "dim.a",     "dim.b",     "dim.h",       "dim.theta.ck",
                        "dim.h1.ck", "dim.theta", "dim.h1",      "dim.p",
                        "dim.pav"};
    // The file counts the opening areas from 1 to 16, while OpeningArea counts from 0: row3 is
    // OpeningArea[2].
    for (int row = 1; row <= 16; ++row)
        keys << QStringLiteral("dim.grid.row%1").arg(row);
    keys << "v0"
         << "v0.x"
         << "v0.y"
         << "v0.lat"
         << "v0.lon"
         << "v0.capital"
         << "v0.fonte"
         << "v0.isopletas";
    for (int i = 1; i <= 3; ++i)
        keys << QStringLiteral("s1.topo%1.ck").arg(i);
    keys << "s1.z"
         << "s1.d"
         << "s1.theta";
    for (int i = 1; i <= 5; ++i)
        keys << QStringLiteral("s2.rug%1.ck").arg(i);
    for (int i = 1; i <= 3; ++i)
        keys << QStringLiteral("s2.classe%1.ck").arg(i);
    keys << "s2.z";
    for (int i = 1; i <= 5; ++i)
        keys << QStringLiteral("s3.grupo%1.ck").arg(i);
    // Eight keys for the options 0 to 7 of the analysis. Option 8, with values typed by the user,
    // has none.
    for (int i = 1; i <= 8; ++i)
        keys << QStringLiteral("cpi.op%1.ck").arg(i);
    keys << "cpi.faces"
         << "ca.vento"
         << "cfg.trabalho"
         << "cfg.cliente"
         << "cfg.obra"
         << "cfg.responsavel"
         << "cfg.registro"
         << "cfg.contratante"
         << "cfg.uf"
         << "cfg.uc";
    return keys;
}

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as empty. Tests that expect no file rely on this, since
    // keyValue() then answers "<missing>".
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    // Opened without text translation, so the CR and LF in the tests reach the disk as written. A
    // failed check here returns from this helper alone: the test is marked as failed but goes on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The value of a key in a saved file, as its bytes.
QByteArray keyValue(const QByteArray& file, const QByteArray& key)
{
    // The lines are cut at LF and the CR is taken off the value found. The "=" in the prefix keeps
    // dim.h from matching dim.h1. Case counts and sections do not, so the first matching line in
    // the file wins.
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1).chopped(line.endsWith('\r') ? 1 : 0);
    }
    // Not an empty text, so that a missing key differs from a key with an empty value.
    return "<missing>";
}

// A shed as a user would fill it in, every group away from its default.
void fillShed(WindAnalysis& a, BuildingKind kind)
{
    // The kind comes first because changing it runs the handler that decides which fields are
    // inputs.
    setBuildingKind(a, kind);
    setFieldText(a, Field::DimA, "40");
    setFieldText(a, Field::DimB, "20");
    setFieldText(a, Field::DimH, "6");
    // The gable gives its roof by the angle and the others by h1 after switching to option 2, so
    // the round trips cover both ways of entering it.
    if (kind == BuildingKind::Gable) {
        setFieldText(a, Field::DimTeta, "10");
    } else {
        clickOption(a, OptionGroup::RoofInput, 2);
        setFieldText(a, Field::DimH1, "3");
    }
    setFieldText(a, Field::DimP, "5");
    // The index counts from 0, so this is dim.grid.row3. The comma must come back as typed,
    // whatever the display separator is.
    setOpeningArea(a, 2, "1,5");
    setOpeningArea(a, 10, "3");
    setFieldText(a, Field::V0, "40");
    a.MarkerX = 120;
    a.MarkerY = 200;
    clickOption(a, OptionGroup::TopoCase, 2);
    setFieldText(a, Field::S1Z, "10");
    setFieldText(a, Field::S1D, "20");
    setFieldText(a, Field::S1Theta, "10");
    clickOption(a, OptionGroup::Roughness, 3);
    clickOption(a, OptionGroup::BuildingClass, 2);
    setFieldText(a, Field::S2Z, "12");
    clickOption(a, OptionGroup::StatGroup, 4);
    // The one option group here that counts from 0: option 5 is saved as cpi.op6.ck, while
    // topography case 2 is s1.topo2.ck.
    clickOption(a, OptionGroup::Cpi, 5);
    clickOption(a, OptionGroup::CpiFaces, static_cast<int>(PermeableFaces::LongSides));
    a.CaWind = 1;
    // These texts use characters outside ASCII that Windows-1252 does have, such as "º", "–" and
    // "€". A round trip thus goes through the code page both ways without being refused.
    a.Trabalho = "Galpão de estocagem";
    a.Cliente = "Cliente Ltda.";
    a.Obra = "Obra nº 7 – São Paulo";
    a.Responsavel = "Responsável";
    a.Contratante = "Contratação € 100";
    a.Registro = "CREA-MG 123456/D";
    a.ForceUnitText = "kN";
    a.LengthUnit = "cm";
}
} // namespace

// Saving and opening project files, and the New / Open / Save rules around them.
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savedFileHasEveryKeyInOrder();
    void classAndSiteComeBack_data();
    void classAndSiteComeBack();
    void roundTripIsByteIdentical_data();
    void roundTripIsByteIdentical();
    void multiStoreyInputsSurvive();
    void slopesAndHillsS1IsRestored();
    void pinGoesToMarkerAndPointer();
    void whereV0CameFromSurvives_data();
    void whereV0CameFromSurvives();
    void kindTextIsCaseInsensitive_data();
    void kindTextIsCaseInsensitive();
    void versionNotAboveZeroIsRefused_data();
    void versionNotAboveZeroIsRefused();
    void statisticalGroupDefaultsApplyInOrder_data();
    void statisticalGroupDefaultsApplyInOrder();
    void h1CheckKeyIsIgnored_data();
    void h1CheckKeyIsIgnored();
    void userCpiOptionIsNotStored();
    void permeableFacesKey_data();
    void permeableFacesKey();
    void projectWithoutKeysReadsAsDefaults();
    void gridDefaultUsesDisplaySeparator();
    void jobDataIsWindows1252OnDisk();
    void linesEndWithCrLf();
    void otherSectionsAndKeysAreKept();

    void missingFileFailsToOpen();
    void saveIntoMissingFolderFails();
    void saveFailingHalfWayKeepsOldFile();
    void saveAsAsksForName();

    void newResetsInputsAndCaption();
    void modifiedProjectAsksOnNew_data();
    void modifiedProjectAsksOnNew();
    void modifiedProjectAsksOnOpen_data();
    void modifiedProjectAsksOnOpen();
    void loadClearsModifiedFlag();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    ProjectResult save(WindAnalysis& a, const QString& file);
    ProjectResult load(WindAnalysis& a, const QString& file);

    // Made and deleted around each test instead of being a plain member, because the test object
    // outlives the single test and files must not carry over.
    QTemporaryDir* m_dir = nullptr;
    FakeNotifier m_notifier;
    FakeDialogs m_dialogs;
};

// Qt Test runs this before each test function and before each row of its data, so rows do not see
// each other's files or messages.
void TestProjectFile::init()
{
    setDisplayDecimalSeparator('.');
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // New fakes start with no recorded messages or questions and with their call counts at 0,
    // which the tests compare as absolute numbers.
    m_notifier = FakeNotifier();
    m_dialogs = FakeDialogs();
}

void TestProjectFile::cleanup()
{
    // Deleting the object also removes the folder with the files in it.
    delete m_dir;
    m_dir = nullptr;
    // Restored here and not in the test that changes it, because a failed QCOMPARE returns early
    // and would skip a line at the end of that test.
    setDisplayDecimalSeparator('.');
}

ProjectResult TestProjectFile::save(WindAnalysis& a, const QString& file)
{
    // Saves by way of Save As: the argument true asks for a name and the fake dialog answers with
    // this one. The answer stays set for later calls in the same test.
    m_dialogs.saveName = file.toStdString();
    return saveProjectFile(a, true, m_notifier, m_dialogs);
}

ProjectResult TestProjectFile::load(WindAnalysis& a, const QString& file)
{
    // A name that is given opens directly; the empty name used elsewhere brings up the dialog.
    return loadProjectFile(a, file.toStdString(), m_notifier, m_dialogs);
}

void TestProjectFile::savedFileHasEveryKeyInOrder()
{
    WindAnalysis a;
    fillShed(a, BuildingKind::Gable);
    QCOMPARE(save(a, path("galpao.qzb")), ProjectResult::Done);

    const QByteArray file = readAll(path("galpao.qzb"));
    QList<QByteArray> lines = file.split('\n');
    // Splitting after the last LF leaves an empty piece, which must go before the names are
    // gathered. The other lines still end in CR.
    QCOMPARE(lines.takeLast(), QByteArray()); // the text ends with a line end
    QCOMPARE(lines.takeFirst(), QByteArray("[QZ_Brisa]\r"));
    QStringList keys;
    for (const QByteArray& line : lines)
        keys << QString::fromLatin1(line.left(line.indexOf('=')));
    // Compares the whole list, so it catches a key that is out of order or written twice as well
    // as a missing one.
    QCOMPARE(keys, expectedKeys());

    QCOMPARE(keyValue(file, "file.app"), QByteArray("QZ_Brisa"));
    QCOMPARE(keyValue(file, "file.url"), QByteArray(kMakerUrl));
    QCOMPARE(keyValue(file, "file.versao"), QByteArray("1"));
    QCOMPARE(keyValue(file, "edificacao.tipo"), QByteArray("GALPAO"));
    QCOMPARE(keyValue(file, "dim.theta.ck"), QByteArray("1"));
    // 0 because the angle is the input in force, although h1 is saved too.
    QCOMPARE(keyValue(file, "dim.h1.ck"), QByteArray("0"));
    // h1 = tan 10° · 20/2, written by the derived-dimension step.
    QCOMPARE(keyValue(file, "dim.h1"), QByteArray("1.76"));
    // Row 3 keeps the typed comma while h1 above, which is computed, has a point. Row 1 was not
    // filled in and is saved as 0.
    QCOMPARE(keyValue(file, "dim.grid.row3"), QByteArray("1,5"));
    QCOMPARE(keyValue(file, "dim.grid.row1"), QByteArray("0"));
    QCOMPARE(keyValue(file, "s1.topo2.ck"), QByteArray("1"));
    QCOMPARE(keyValue(file, "s2.rug3.ck"), QByteArray("1"));
    QCOMPARE(keyValue(file, "s2.classe2.ck"), QByteArray("1"));
    QCOMPARE(keyValue(file, "s2.classe1.ck"), QByteArray("0"));
    QCOMPARE(keyValue(file, "s3.grupo4.ck"), QByteArray("1"));
    // Option 5 counted from 0, hence the sixth key.
    QCOMPARE(keyValue(file, "cpi.op6.ck"), QByteArray("1"));
    QCOMPARE(keyValue(file, "cpi.faces"), QByteArray("AB"));
    QCOMPARE(keyValue(file, "ca.vento"), QByteArray("1"));
    QCOMPARE(keyValue(file, "cfg.uf"), QByteArray("kN"));
    QCOMPARE(keyValue(file, "cfg.uc"), QByteArray("cm"));

    // A successful save takes over the chosen name, shows it in the caption and clears the
    // modified mark, without a message.
    QCOMPARE(a.FileName, path("galpao.qzb").toStdString());
    QCOMPARE(QString::fromStdString(windowCaption(a)), "QZ_Brisa | " + path("galpao.qzb"));
    QVERIFY(!a.Modified);
    QVERIFY(m_notifier.messages.empty());
}

void TestProjectFile::roundTripIsByteIdentical_data()
{
    QTest::addColumn<BuildingKind>("kind");
    QTest::newRow("gable given by theta") << BuildingKind::Gable;
    QTest::newRow("mono-pitch given by h1") << BuildingKind::MonoPitch;
    QTest::newRow("arch") << BuildingKind::Arch;
}

void TestProjectFile::roundTripIsByteIdentical()
{
    QFETCH(BuildingKind, kind);
    WindAnalysis original;
    fillShed(original, kind);
    QCOMPARE(save(original, path("first.qzb")), ProjectResult::Done);

    // Saved, loaded into a new analysis and saved again: equal files mean that no key changed on
    // the way. The comparisons below also cover what the analysis works out after loading, such as
    // the class in force beside the option chosen.
    WindAnalysis loaded;
    QCOMPARE(load(loaded, path("first.qzb")), ProjectResult::Done);
    QCOMPARE(save(loaded, path("second.qzb")), ProjectResult::Done);
    QCOMPARE(readAll(path("second.qzb")), readAll(path("first.qzb")));

    QCOMPARE(loaded.Kind, kind);
    for (Field f : {Field::DimA, Field::DimB, Field::DimH, Field::DimTeta, Field::DimH1,
                    Field::DimP, Field::V0, Field::S1Z, Field::S1D, Field::S1Theta, Field::S2Z})
        QCOMPARE(loaded.text(f), original.text(f));
    QCOMPARE(loaded.RoofRadio, original.RoofRadio);
    QCOMPARE(loaded.OpeningArea, original.OpeningArea);
    QCOMPARE(loaded.TopoCase, 2);
    // The option that was clicked and the number in force are separate members, and both must be
    // restored.
    QCOMPARE(loaded.RoughnessOption, 3);
    QCOMPARE(loaded.Roughness, 3);
    QCOMPARE(loaded.ClassOption, 2);
    QCOMPARE(loaded.BuildingClass, 2);
    QCOMPARE(loaded.StatGroupOption, 4);
    QCOMPARE(loaded.StatGroup, 4);
    QCOMPARE(loaded.CpiOption, 5);
    QCOMPARE(loaded.CpiFaces, static_cast<int>(PermeableFaces::LongSides));
    QCOMPARE(loaded.CaWind, 1);
    QCOMPARE(loaded.Trabalho, original.Trabalho);
    QCOMPARE(loaded.Cliente, original.Cliente);
    QCOMPARE(loaded.Obra, original.Obra);
    QCOMPARE(loaded.Responsavel, original.Responsavel);
    QCOMPARE(loaded.Contratante, original.Contratante);
    QCOMPARE(loaded.Registro, original.Registro);
    QCOMPARE(loaded.ForceUnitText, std::string("kN"));
    QCOMPARE(loaded.LengthUnit, std::string("cm"));
}

void TestProjectFile::multiStoreyInputsSurvive()
{
    WindAnalysis original;
    setBuildingKind(original, BuildingKind::MultiStorey);
    setFieldText(original, Field::DimA, "30");
    setFieldText(original, Field::DimB, "15");
    setFieldText(original, Field::DimH, "45");
    // The storey height is an input of this kind and keeps its comma as the other typed numbers
    // do.
    setFieldText(original, Field::DimPav, "3,2");
    QCOMPARE(save(original, path("predio.qzb")), ProjectResult::Done);
    QCOMPARE(keyValue(readAll(path("predio.qzb")), "edificacao.tipo"), QByteArray("PREDIO"));

    WindAnalysis loaded;
    QCOMPARE(load(loaded, path("predio.qzb")), ProjectResult::Done);
    QCOMPARE(loaded.Kind, BuildingKind::MultiStorey);
    QCOMPARE(loaded.DimA, std::string("30"));
    QCOMPARE(loaded.DimB, std::string("15"));
    QCOMPARE(loaded.DimH, std::string("45"));
    QCOMPARE(loaded.DimPav, std::string("3,2"));
    // The top height of a multi-storey building is h; the derived plan values stay empty.
    QCOMPARE(loaded.S2ZText, std::string("45.00"));
    // Emptiness counts here: a derived value that showed as "0.00" would fail.
    QCOMPARE(loaded.DimA1, std::string());

    // A file written before the storey height was asked for gets the 3 m storey.
    writeAll(path("antigo.qzb"), "[QZ_Brisa]\r\nedificacao.tipo=PREDIO\r\ndim.a=30\r\n");
    // Starts with a storey height of 4, so the 3 below must come from the load and not from what
    // the analysis held before.
    WindAnalysis old;
    old.DimPav = "4";
    QCOMPARE(load(old, path("antigo.qzb")), ProjectResult::Done);
    QCOMPARE(old.DimPav, std::string("3"));
}

void TestProjectFile::slopesAndHillsS1IsRestored()
{
    // The file holds the case and its three inputs but no result, and there is no key for one. S1
    // must therefore be worked out while loading.
    writeAll(path("talude.qzb"), "[QZ_Brisa]\r\ns1.topo1.ck=0\r\ns1.topo2.ck=1\r\n"
                                 "s1.z=10\r\ns1.d=20\r\ns1.theta=10\r\n");
    WindAnalysis a;
    QCOMPARE(load(a, path("talude.qzb")), ProjectResult::Done);
    QCOMPARE(a.TopoCase, 2);
    // c = 2.5 - 10/20 = 2; S1 = 1 + 2·tan(10° - 3°)
    QZB_COMPARE_NEAR(a.S1, 1.2455691, 1e-6);
    QCOMPARE(a.S1Computed, 1);
    // The caption shows 1.2455691 with two decimals.
    QCOMPARE(s1StatusCaption(a), std::string("1.25"));
}

void TestProjectFile::pinGoesToMarkerAndPointer()
{
    WindAnalysis a;
    a.MarkerX = 120;
    a.MarkerY = 200;
    QCOMPARE(save(a, path("pino.qzb")), ProjectResult::Done);
    const QByteArray file = readAll(path("pino.qzb"));
    QCOMPARE(keyValue(file, "v0.x"), QByteArray("120"));
    QCOMPARE(keyValue(file, "v0.y"), QByteArray("200"));

    // The saved pair feeds both the marker and the pointer. Setting the marker alone would leave
    // the pointer at the place it had before.
    WindAnalysis loaded;
    QCOMPARE(load(loaded, path("pino.qzb")), ProjectResult::Done);
    QCOMPARE(loaded.MarkerX, 120);
    QCOMPARE(loaded.MarkerY, 200);
    QCOMPARE(loaded.PointerX, 120);
    QCOMPARE(loaded.PointerY, 200);
}

void TestProjectFile::whereV0CameFromSurvives_data()
{
    QTest::addColumn<QByteArray>("keys"); // after v0=41,5
    // What the load must give for the word in v0.fonte. A missing or unknown word falls back to
    // Typed, so it cannot pass for a value taken from a map.
    QTest::addColumn<V0Origin>("origin");
    QTest::addColumn<QString>("file");
    QTest::newRow("isopleths of a file")
        << QByteArray("v0.fonte=isopletas\r\nv0.isopletas=linhas.geojson\r\n")
        << V0Origin::Isopleths << "linhas.geojson";
    QTest::newRow("the approximate map")
        << QByteArray("v0.fonte=mapa\r\n") << V0Origin::Approximation << "";
    QTest::newRow("typed") << QByteArray("v0.fonte=usuario\r\n") << V0Origin::Typed << "";
    // Files of older versions say nothing: their V0 is the user's.
    QTest::newRow("an older file") << QByteArray() << V0Origin::Typed << "";
    QTest::newRow("an unknown word") << QByteArray("v0.fonte=figura\r\n") << V0Origin::Typed << "";
}

// The report says where V0 came from: that survives saving and reopening.
void TestProjectFile::whereV0CameFromSurvives()
{
    QFETCH(QByteArray, keys);
    QFETCH(V0Origin, origin);
    QFETCH(QString, file);
    // The V0 is the same in each row, so the origin can come from the added keys alone.
    writeAll(path("origem.qzb"), "[QZ_Brisa]\r\nfile.versao=1\r\nv0=41,5\r\n" + keys);
    WindAnalysis loaded;
    QCOMPARE(load(loaded, path("origem.qzb")), ProjectResult::Done);
    QCOMPARE(loaded.V0Text, std::string("41,5"));
    QCOMPARE(loaded.V0From, origin);
    QCOMPARE(QString::fromStdString(loaded.V0IsoplethFile), file);

    // The second save and load show that the origin is also written, and not merely understood
    // when it is read.
    QCOMPARE(save(loaded, path("de_novo.qzb")), ProjectResult::Done);
    WindAnalysis again;
    QCOMPARE(load(again, path("de_novo.qzb")), ProjectResult::Done);
    QCOMPARE(again.V0From, origin);
    QCOMPARE(QString::fromStdString(again.V0IsoplethFile), file);

    // New starts over with a V0 of the program's, which nobody took from a map.
    QCOMPARE(startNewProject(again, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(again.V0From, V0Origin::Typed);
    QVERIFY(again.V0IsoplethFile.empty());
}

void TestProjectFile::kindTextIsCaseInsensitive_data()
{
    QTest::addColumn<QByteArray>("line");
    // The kind before differs from the kind in the file, or is one that must be kept, so a load
    // that did nothing would fail the rows that expect a change.
    QTest::addColumn<BuildingKind>("before");
    QTest::addColumn<BuildingKind>("after");
    QTest::newRow("predio in lower case")
        << QByteArray("edificacao.tipo=predio") << BuildingKind::Gable << BuildingKind::MultiStorey;
    QTest::newRow("Arco mixed case")
        << QByteArray("edificacao.tipo=Arco") << BuildingKind::Gable << BuildingKind::Arch;
    QTest::newRow("1agua") << QByteArray("edificacao.tipo=1agua") << BuildingKind::Arch
                           << BuildingKind::MonoPitch;
    QTest::newRow("GALPAO") << QByteArray("edificacao.tipo=GALPAO") << BuildingKind::Arch
                            << BuildingKind::Gable;
    // An unknown or empty text leaves the kind alone, while a missing key means a gable. The two
    // cases must not be merged.
    QTest::newRow("unknown keeps the kind")
        << QByteArray("edificacao.tipo=xyz") << BuildingKind::Arch << BuildingKind::Arch;
    QTest::newRow("empty keeps the kind")
        << QByteArray("edificacao.tipo=") << BuildingKind::MultiStorey << BuildingKind::MultiStorey;
    QTest::newRow("missing key is a gable")
        << QByteArray("dim.a=10") << BuildingKind::MultiStorey << BuildingKind::Gable;
}

void TestProjectFile::kindTextIsCaseInsensitive()
{
    QFETCH(QByteArray, line);
    QFETCH(BuildingKind, before);
    QFETCH(BuildingKind, after);
    writeAll(path("tipo.qzb"), "[QZ_Brisa]\r\n" + line + "\r\n");
    WindAnalysis a;
    // Set as a change by the program, not as one typed by the user.
    setBuildingKind(a, before, EditOrigin::Program);
    QCOMPARE(load(a, path("tipo.qzb")), ProjectResult::Done);
    QCOMPARE(a.Kind, after);
    // The kind-change handler ran: p is an input of the sheds only.
    QCOMPARE(a.isFieldEnabled(Field::DimP), after != BuildingKind::MultiStorey);
}

void TestProjectFile::versionNotAboveZeroIsRefused_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("cause"); // empty: the project opens
    // The message repeats the number that was read, not the text in the file: "-0" is reported as
    // 0, and a number below the int range as the smallest int.
    const QString notAProject = "a versão do formato, \"file.versao=%1\", não é a de um projeto "
                                "(deve ser 1 ou maior)";
    QTest::newRow("0") << QByteArray("0") << notAProject.arg(0);
    QTest::newRow("-0") << QByteArray("-0") << notAProject.arg(0);
    QTest::newRow("-1") << QByteArray("-1") << notAProject.arg(-1);
    QTest::newRow("smallest int") << QByteArray("-2147483648") << notAProject.arg(INT_MIN);
    // The reader stops at INT_MIN instead of wrapping round, which could turn this text into a
    // positive version that is let through.
    QTest::newRow("below the int range")
        << QByteArray("-99999999999999999999") << notAProject.arg(INT_MIN);
    // Not a number: the default, 1.
    QTest::newRow("letters") << QByteArray("abc") << QString();
    // A higher version still opens; the check refuses zero and below.
    QTest::newRow("a later version") << QByteArray("2") << QString();
}

void TestProjectFile::versionNotAboveZeroIsRefused()
{
    QFETCH(QByteArray, version);
    QFETCH(QString, cause);
    writeAll(path("versao.qzb"), "[QZ_Brisa]\r\nfile.versao=" + version +
                                     "\r\nedificacao.tipo=ARCO\r\ndim.a=40\r\nv0=35\r\n");
    WindAnalysis a;
    // These values differ from the ones in the file, so a load that changed something before
    // refusing the version would show.
    setFieldText(a, Field::DimA, "12");
    setFieldText(a, Field::V0, "30");
    a.FileName = path("antes.qzb").toStdString();
    // With nothing to save, no question comes between the call and its result.
    a.Modified = false;
    const ProjectResult result = load(a, path("versao.qzb"));
    if (cause.isEmpty()) {
        QCOMPARE(result, ProjectResult::Done);
        QVERIFY(m_notifier.messages.empty());
        QCOMPARE(a.Kind, BuildingKind::Arch);
        QCOMPARE(a.DimA, std::string("40"));
        return;
    }
    // Said, rather than opened as an empty project: the project in the window stays.
    QCOMPARE(result, ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_notifier.messages[0].text),
             "Falha na abertura do arquivo\n" + path("versao.qzb") + ": " + cause + ".");
    // The version must be looked at before anything is taken over: name, dimension, V0 and kind
    // are still the ones set above.
    QCOMPARE(a.FileName, path("antes.qzb").toStdString());
    QCOMPARE(a.DimA, std::string("12"));
    QCOMPARE(a.V0Text, std::string("30"));
    QCOMPARE(a.Kind, BuildingKind::Gable);
}

void TestProjectFile::statisticalGroupDefaultsApplyInOrder_data()
{
    QTest::addColumn<QByteArray>("lines");
    // "option" is the selected button, 0 when there is none, and "group" is the number that S3
    // follows. They differ where group 2 is cleared: no button is selected, yet group 3 gives
    // 0.95.
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("group");
    QTest::addColumn<double>("s3");
    QTest::newRow("no key: group 2 by default") << QByteArray() << 2 << 2 << 1.00;
    // Group 2 is selected by its default first, then group 4 by the key.
    QTest::newRow("only group 4 set") << QByteArray("s3.grupo4.ck=1") << 4 << 4 << 0.88;
    // The keys are applied from 1 to 5, and a missing one counts as its default, which is on for
    // group 2 alone. Here 2 is selected first and 5 then takes over.
    QTest::newRow("only group 5 set") << QByteArray("s3.grupo5.ck=1") << 5 << 5 << 0.83;
    // Group 2's default comes after group 1 and takes the selection back.
    QTest::newRow("only group 1 set") << QByteArray("s3.grupo1.ck=1") << 2 << 2 << 1.00;
    // New selected group 3; group 2 off selects nothing and group 3's default unselects it.
    QTest::newRow("only group 2 cleared") << QByteArray("s3.grupo2.ck=0") << 0 << 3 << 0.95;
    // Group 1 is selected, then 2 by its default, then 5, which stays because nothing follows it.
    QTest::newRow("two set: the last wins")
        << QByteArray("s3.grupo1.ck=1\r\ns3.grupo5.ck=1") << 5 << 5 << 0.83;
}

void TestProjectFile::statisticalGroupDefaultsApplyInOrder()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, option);
    QFETCH(int, group);
    QFETCH(double, s3);
    writeAll(path("s3.qzb"), "[QZ_Brisa]\r\n" + lines + "\r\n");
    WindAnalysis a;
    QCOMPARE(load(a, path("s3.qzb")), ProjectResult::Done);
    QCOMPARE(a.StatGroupOption, option);
    QCOMPARE(a.StatGroup, group);
    // S3 is not in the file, so this value shows that the group read was also applied.
    QZB_COMPARE_NEAR(a.S3, s3, 1e-12);
}

void TestProjectFile::h1CheckKeyIsIgnored_data()
{
    // dim.theta.ck alone decides which of the two is the input; the other is worked out again and
    // its value in the file is replaced. dim.h1.ck is written but has no say when reading.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("roofOption");
    QTest::addColumn<QString>("theta");
    QTest::addColumn<QString>("h1");
    // b = 10: h1 = tan 10° · 5 = 0.88; θ = atan(2·1/10) = 11.31°.
    QTest::newRow("theta checked, h1 checked too")
        << QByteArray("dim.theta.ck=1\r\ndim.h1.ck=1\r\ndim.theta=10\r\ndim.h1=3") << 1 << "10"
        << "0.88";
    QTest::newRow("theta unchecked, h1 unchecked")
        << QByteArray("dim.theta.ck=0\r\ndim.h1.ck=0\r\ndim.theta=10\r\ndim.h1=1") << 2 << "11.31"
        << "1";
    // Without check keys the angle is the input, so the 3 given for h1 gives way to 0.88.
    QTest::newRow("no check keys: theta") << QByteArray("dim.theta=10\r\ndim.h1=3") << 1 << "10"
                                          << "0.88";
}

void TestProjectFile::h1CheckKeyIsIgnored()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, roofOption);
    QFETCH(QString, theta);
    QFETCH(QString, h1);
    // The width of 10 must be there, since both ways of working out the roof depend on it.
    writeAll(path("roof.qzb"),
             "[QZ_Brisa]\r\ndim.a=20\r\ndim.b=10\r\ndim.h=4\r\n" + lines + "\r\n");
    WindAnalysis a;
    QCOMPARE(load(a, path("roof.qzb")), ProjectResult::Done);
    QCOMPARE(selectedOption(a, OptionGroup::RoofInput), roofOption);
    QCOMPARE(QString::fromStdString(a.DimTheta), theta);
    QCOMPARE(QString::fromStdString(a.DimH1), h1);
}

void TestProjectFile::userCpiOptionIsNotStored()
{
    WindAnalysis a;
    // The ninth option counted from 0, with values typed by the user. The file has keys for the
    // first eight, so neither the choice nor its values are stored.
    clickOption(a, OptionGroup::Cpi, 8);
    setFieldText(a, Field::Cpi1, "0.3");
    QCOMPARE(save(a, path("cpi.qzb")), ProjectResult::Done);
    const QByteArray file = readAll(path("cpi.qzb"));
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(keyValue(file, QByteArray("cpi.op") + QByteArray::number(i) + ".ck"),
                 QByteArray("0"));
    // Looks through the whole file, so the typed value must not turn up under some other key
    // either.
    QVERIFY(!file.contains("0.3"));

    WindAnalysis loaded;
    QCOMPARE(load(loaded, path("cpi.qzb")), ProjectResult::Done);
    // Eight keys that are all present and 0 select nothing, which is -1. A file without these keys
    // gives option 0 instead, because the default of the first one is on.
    QCOMPARE(loaded.CpiOption, -1);
}

void TestProjectFile::permeableFacesKey_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("faces");
    // The expected pair of values swaps places with the faces: -0.3 and 0.2 for A and B, 0.2 and
    // -0.3 for C and D.
    QTest::addColumn<double>("cpi0");
    QTest::addColumn<double>("cpi90");
    const int gable = static_cast<int>(PermeableFaces::GableEnds);
    const int sides = static_cast<int>(PermeableFaces::LongSides);
    QTest::newRow("A and B") << QByteArray("cpi.faces=AB\r\n") << sides << -0.3 << 0.2;
    QTest::newRow("lower case") << QByteArray("cpi.faces=ab\r\n") << sides << -0.3 << 0.2;
    QTest::newRow("C and D") << QByteArray("cpi.faces=CD\r\n") << gable << 0.2 << -0.3;
    QTest::newRow("missing: C and D") << QByteArray() << gable << 0.2 << -0.3;
    // Any text other than AB, here BC, falls back to C and D as a missing key does.
    QTest::newRow("unknown: C and D") << QByteArray("cpi.faces=BC\r\n") << gable << 0.2 << -0.3;
}

void TestProjectFile::permeableFacesKey()
{
    QFETCH(QByteArray, line);
    QFETCH(int, faces);
    QFETCH(double, cpi0);
    QFETCH(double, cpi90);
    // Key 1 selects option 0, whose values depend on the faces. Without it the last two
    // comparisons would not test the faces.
    writeAll(path("faces.qzb"), "[QZ_Brisa]\r\ncpi.op1.ck=1\r\n" + line);
    WindAnalysis a;
    // What the project open before left.
    clickOption(a, OptionGroup::CpiFaces, faces == 1 ? 2 : 1);
    // The faces chosen above are the opposite of the expected ones, so a load that left the old
    // choice in place would fail.
    QCOMPARE(load(a, path("faces.qzb")), ProjectResult::Done);
    QCOMPARE(a.CpiFaces, faces);
    // The first option's pair in force follows the faces read.
    QCOMPARE(a.CpiOption, 0);
    QCOMPARE(a.Cpi0, cpi0);
    QCOMPARE(a.Cpi90, cpi90);
}

void TestProjectFile::projectWithoutKeysReadsAsDefaults()
{
    // The length is given because the data holds NULs, at which the literal would otherwise end.
    // The section header is present, which is enough for the file to open as a project.
    writeAll(path("imagem.qzb"), QByteArray("[QZ_Brisa]\r\nlixo\r\n\0\0\0\rIHDR\0\0\x01\x00", 26));
    WindAnalysis a;
    // Several inputs are moved away from their defaults first, to show that missing keys reset
    // them instead of leaving the values of the project open before.
    setBuildingKind(a, BuildingKind::Arch);
    setFieldText(a, Field::DimA, "40");
    clickOption(a, OptionGroup::CpiFaces, static_cast<int>(PermeableFaces::LongSides));
    a.ForceUnitText = "tf";
    a.Modified = false;
    QCOMPARE(load(a, path("imagem.qzb")), ProjectResult::Done);
    QVERIFY(m_notifier.messages.empty());
    QCOMPARE(a.FileName, path("imagem.qzb").toStdString());
    QCOMPARE(a.Kind, BuildingKind::Gable);
    QCOMPARE(a.DimA, std::string());
    QCOMPARE(a.RoofRadio, RoofInput::Theta);
    // An area without a key gets the formatted zero, with the separator in force.
    QCOMPARE(a.OpeningArea[0], std::string("0.00"));
    QCOMPARE(a.V0Text, std::string("45"));
    QCOMPARE(a.MarkerX, 0);
    QCOMPARE(a.TopoCase, 1);
    QCOMPARE(a.RoughnessOption, 1);
    QCOMPARE(a.ClassOption, 1);
    QCOMPARE(a.S2ZText, std::string());
    // Loading defaults to group 2, whereas New selects group 3; newResetsInputsAndCaption()
    // expects the latter.
    QCOMPARE(a.StatGroupOption, 2);
    QCOMPARE(a.CpiOption, 0);
    // Files written before the permeable pair could be chosen took the gable ends.
    QCOMPARE(a.CpiFaces, static_cast<int>(PermeableFaces::GableEnds));
    QCOMPARE(a.Cpi0, 0.2);
    QCOMPARE(a.Cpi90, -0.3);
    QCOMPARE(a.CaWind, 0);
    QCOMPARE(a.ForceUnitText, std::string("kgf"));
    QCOMPARE(a.LengthUnit, std::string("m"));
}

void TestProjectFile::gridDefaultUsesDisplaySeparator()
{
    // The default text is formatted when the file is read, so it follows this setting. The "1.5"
    // from the file is text to be kept and stays with its point.
    setDisplayDecimalSeparator(',');
    writeAll(path("grid.qzb"), "[QZ_Brisa]\r\ndim.grid.row2=1.5\r\n");
    WindAnalysis a;
    QCOMPARE(load(a, path("grid.qzb")), ProjectResult::Done);
    QCOMPARE(a.OpeningArea[0], std::string("0,00"));
    QCOMPARE(a.OpeningArea[1], std::string("1.5"));
    // The last area, for the key row16, so the default reaches the end of the list.
    QCOMPARE(a.OpeningArea[15], std::string("0,00"));
}

void TestProjectFile::jobDataIsWindows1252OnDisk()
{
    WindAnalysis a;
    a.Responsavel = "Responsável";
    a.Obra = "Ação Ω";
    // Ω has no place in Windows-1252: the save says so rather than write "?" in its place.
    QCOMPARE(save(a, path("cfg.qzb")), ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(m_notifier.messages[0].text)
                .endsWith(QStringLiteral(": O valor de \"cfg.obra\" contém o caractere \"Ω\", que "
                                         "um arquivo de projeto não guarda.")));
    // The refusal comes before anything reaches the disk: not even an empty file may be left.
    QVERIFY(!QFile::exists(path("cfg.qzb")));
    // The same analysis saves once the character is gone, so the failed attempt left nothing
    // behind that blocks the next one.
    a.Obra = "Ação € 5";
    QCOMPARE(save(a, path("cfg.qzb")), ProjectResult::Done);
    const QByteArray file = readAll(path("cfg.qzb"));
    QCOMPARE(keyValue(file, "cfg.responsavel"), QByteArray("Respons\xE1vel"));
    QCOMPARE(keyValue(file, "cfg.obra"), QByteArray("A\xE7\xE3o \x80 5"));

    // Read from a file written by hand, so the reader is tested apart from the writer: 0xE3 is "ã"
    // and 0x80 the euro sign.
    writeAll(path("cfg2.qzb"), "[QZ_Brisa]\r\ncfg.cliente=Jo\xE3o \x80\r\n");
    WindAnalysis loaded;
    QCOMPARE(load(loaded, path("cfg2.qzb")), ProjectResult::Done);
    QCOMPARE(QString::fromStdString(loaded.Cliente), QStringLiteral("João €"));
}

void TestProjectFile::linesEndWithCrLf()
{
    writeAll(path("lf.qzb"), "[QZ_Brisa]\ndim.a=40\n");
    WindAnalysis a;
    QCOMPARE(load(a, path("lf.qzb")), ProjectResult::Done);
    QCOMPARE(a.DimA, std::string("40"));
    // Saves under the name that the load set, over the file with bare LF ends.
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(m_dialogs.saveCalls, 0); // the project has a name: no dialog
    const QByteArray file = readAll(path("lf.qzb"));
    QVERIFY(!file.isEmpty());
    // As many LF as CR LF means that no LF stands alone, and the next line says the same of CR.
    QCOMPARE(file.count('\n'), file.count("\r\n"));
    QCOMPARE(file.count('\r'), file.count("\r\n"));
    QVERIFY(file.endsWith("cfg.uc=m\r\n"));
}

void TestProjectFile::otherSectionsAndKeysAreKept()
{
    // The project section stands between two others, in lower case, with a key the program does
    // not know and with DIM.A in upper case.
    const QByteArray before = "[Outro]\r\nchave=valor\r\n\r\n[qz_brisa]\r\nextra.key=abc\r\n"
                              "DIM.A=1\r\n\r\n[Mais]\r\nx=Jo\xE3o\r\n";
    writeAll(path("outros.qzb"), before);
    WindAnalysis a;
    setFieldText(a, Field::DimA, "40");
    // The analysis was not loaded from this file. Saving over an existing file takes its text and
    // updates the known keys there, which is how foreign content survives.
    QCOMPARE(save(a, path("outros.qzb")), ProjectResult::Done);
    const QByteArray after = readAll(path("outros.qzb"));
    // The header keeps its own spelling, but the line of a known key is written anew, so DIM.A=1
    // becomes dim.a=40 in the same place.
    QVERIFY2(after.startsWith(
                 "[Outro]\r\nchave=valor\r\n\r\n[qz_brisa]\r\nextra.key=abc\r\ndim.a=40\r\n"),
             after.constData());
    // The missing keys are added before the blank line that closes the section, and the "ã" in
    // [Mais] is still the single byte 0xE3.
    QVERIFY(after.endsWith("cfg.uc=m\r\n\r\n[Mais]\r\nx=Jo\xE3o\r\n"));
    // Once only: the key in upper case was replaced and not joined by a second one.
    QCOMPARE(after.count("dim.a="), 1);
    QCOMPARE(after.count("file.app="), 1);
    // The keys that were missing follow in file order.
    QVERIFY(after.indexOf("file.app=") < after.indexOf("cfg.uf="));
}

void TestProjectFile::missingFileFailsToOpen()
{
    WindAnalysis a;
    setFieldText(a, Field::DimA, "40");
    // A name and a dimension that the failed load must leave alone.
    a.FileName = path("antigo.qzb").toStdString();
    a.Modified = false;
    QCOMPARE(load(a, path("nao-existe.qzb")), ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QCOMPARE(m_notifier.messages[0].text, "Falha na abertura do arquivo\n" +
                                              path("nao-existe.qzb").toStdString() +
                                              ": o arquivo não existe.");
    QCOMPARE(m_notifier.messages[0].icon, MessageIcon::Error);
    // A file that cannot be opened changes nothing of the project in the window.
    QCOMPARE(a.FileName, path("antigo.qzb").toStdString());
    QCOMPARE(a.DimA, std::string("40"));
    QVERIFY(!a.Modified);
    QVERIFY(m_notifier.questions.empty());
}

void TestProjectFile::saveIntoMissingFolderFails()
{
    WindAnalysis a;
    a.FileName = path("antigo.qzb").toStdString();
    a.Modified = true;
    // The folder "falta" does not exist and saving does not create it.
    QCOMPARE(save(a, path("falta/novo.qzb")), ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QCOMPARE(m_notifier.messages[0].text, "Falha na gravação do arquivo\n" +
                                              path("falta/novo.qzb").toStdString() +
                                              ": a pasta não existe.");
    QCOMPARE(m_notifier.messages[0].icon, MessageIcon::Error);
    // The new name is taken over after a successful write alone, so the project still belongs to
    // its old file and still counts as modified.
    QCOMPARE(a.FileName, path("antigo.qzb").toStdString());
    QVERIFY(a.Modified);
    QVERIFY(!QFile::exists(path("falta/novo.qzb")));
}

void TestProjectFile::saveFailingHalfWayKeepsOldFile()
{
#ifdef __linux__
    const QByteArray old = "[Outro]\r\nchave=valor\r\n[QZ_Brisa]\r\ndim.a=12\r\n";
    // The old file has a foreign section and an older dim.a, so both a loss and a partial update
    // would show.
    writeAll(path("velho.qzb"), old);
    WindAnalysis a;
    fillShed(a, BuildingKind::Gable);
    a.FileName = path("velho.qzb").toStdString();

    // A file size limit makes the write stop part of the way through, as a full disk would.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 200 bytes are fewer than the 75 keys need. Only the soft limit is lowered, since a process
    // without privileges could not raise the hard limit again.
    small.rlim_cur = 200;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the program can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ProjectResult result = saveProjectFile(a, false, m_notifier, m_dialogs);
    // Limit and handler are restored before the result is checked: a failed QCOMPARE returns at
    // once and would leave the small limit in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(result, ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(m_notifier.messages[0].text)
                .startsWith("Falha na gravação do arquivo\n" + path("velho.qzb") + ": "));
    // The old text must be there in full, so the new text may take its place only after it has
    // been written completely.
    QCOMPARE(readAll(path("velho.qzb")), old);
    QVERIFY(a.Modified);
    // No half-written temporary file is left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"velho.qzb"});

    // The same save goes through once there is room.
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Done);
    // The retry starts from the old file once more: [Outro] is kept and dim.a goes from 12 to 40.
    QVERIFY(readAll(path("velho.qzb"))
                .startsWith("[Outro]\r\nchave=valor\r\n[QZ_Brisa]\r\ndim.a=40\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"velho.qzb"});
#else
    // Without this limit there is no simple way here to stop a write half way, so the test is
    // reported as skipped and not as passed.
    QSKIP("needs a file size limit to interrupt the write");
#endif
}

void TestProjectFile::saveAsAsksForName()
{
    WindAnalysis a;
    a.FileName = path("um.qzb").toStdString();
    // A project with a name saves without a dialog, even though its file does not exist yet.
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(m_dialogs.saveCalls, 0);

    // Save As, cancelled: nothing written, the name stays.
    m_dialogs.saveName.reset();
    QCOMPARE(saveProjectFile(a, true, m_notifier, m_dialogs), ProjectResult::Cancelled);
    QCOMPARE(m_dialogs.saveCalls, 1);
    // The dialog starts from the current name, so the user can change part of it.
    QCOMPARE(m_dialogs.proposedSaveName, path("um.qzb").toStdString());
    QCOMPARE(a.FileName, path("um.qzb").toStdString());

    m_dialogs.saveName = path("dois.qzb").toStdString();
    QCOMPARE(saveProjectFile(a, true, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(a.FileName, path("dois.qzb").toStdString());
    QVERIFY(QFile::exists(path("dois.qzb")));

    // Salvar on a project without a name asks as well.
    WindAnalysis unnamed;
    m_dialogs.saveName = path("tres.qzb").toStdString();
    QCOMPARE(saveProjectFile(unnamed, false, m_notifier, m_dialogs), ProjectResult::Done);
    // Counted over the whole test: the two calls of Save As and this one. The first save of the
    // named project added none.
    QCOMPARE(m_dialogs.saveCalls, 3);
    QCOMPARE(unnamed.FileName, path("tres.qzb").toStdString());
}

void TestProjectFile::newResetsInputsAndCaption()
{
    WindAnalysis a;
    fillShed(a, BuildingKind::MonoPitch);
    // Not part of the file; it shows that New also clears results that were already worked out.
    a.Memo = {"linha"};
    QCOMPARE(save(a, path("novo.qzb")), ProjectResult::Done);
    QCOMPARE(QString::fromStdString(windowCaption(a)), "QZ_Brisa | " + path("novo.qzb"));

    // The save above cleared the modified mark, so New asks nothing.
    QCOMPARE(startNewProject(a, m_notifier, m_dialogs), ProjectResult::Done);
    QVERIFY(m_notifier.questions.empty());
    QCOMPARE(windowCaption(a), std::string("QZ_Brisa"));
    QCOMPARE(a.FileName, std::string());
    QVERIFY(!a.Modified);
    for (Field f : {Field::DimA, Field::DimB, Field::DimH, Field::DimTeta, Field::DimP, Field::S1Z,
                    Field::S1D, Field::S1Theta, Field::S2Z})
        QCOMPARE(a.text(f), std::string());
    // Emptying p, an enabled input, works the derived values out again from nothing.
    for (Field f : {Field::DimH1, Field::DimA1, Field::DimA2, Field::DimB1})
        QCOMPARE(a.text(f), std::string("0.00"));
    // The project was a mono-pitch with its roof given by h1, so this choice goes back although
    // the kind below stays.
    QCOMPARE(a.RoofRadio, RoofInput::Theta);
    QCOMPARE(a.OpeningArea[2], std::string("0.00"));
    QCOMPARE(a.V0Text, std::string("45"));
    QCOMPARE(a.TopoCase, 1);
    QCOMPARE(a.S1, 1.0);
    QCOMPARE(a.RoughnessOption, 1);
    QCOMPARE(a.Roughness, 1);
    QCOMPARE(a.ClassOption, 1);
    // Group 3 for a new project, against group 2 for a file without these keys.
    QCOMPARE(a.StatGroupOption, 3);
    QCOMPARE(a.StatGroup, 3);
    QCOMPARE(a.CpiOption, 0);
    QCOMPARE(a.CpiFaces, static_cast<int>(PermeableFaces::GableEnds));
    QVERIFY(a.Memo.empty());
    // No pin and no site of the previous project stays.
    QCOMPARE(a.MarkerX, 0);
    QVERIFY(a.SiteLatText.empty() && a.SiteCapital.empty());
    // What New keeps.
    QCOMPARE(a.Kind, BuildingKind::MonoPitch);
    QCOMPARE(a.Responsavel, std::string("Responsável"));
    QCOMPARE(a.ForceUnitText, std::string("kN"));
    QCOMPARE(a.CaWind, 1);
}

void TestProjectFile::modifiedProjectAsksOnNew_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("named");
    // When this is false the fake has no name to give, so a save that needs the dialog counts as
    // cancelled.
    QTest::addColumn<bool>("saveDialogAnswers");
    QTest::addColumn<ProjectResult>("result");
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("yes saves, then resets")
        << Answer::Yes << true << false << ProjectResult::Done << true;
    QTest::newRow("yes on an unnamed project asks for a name")
        << Answer::Yes << false << true << ProjectResult::Done << true;
    // The answer was Yes, but the save it asked for did not happen, so New must stop as well
    // instead of throwing the data away.
    QTest::newRow("yes, save dialog cancelled: nothing lost")
        << Answer::Yes << false << false << ProjectResult::Cancelled << false;
    QTest::newRow("no resets without saving")
        << Answer::No << true << false << ProjectResult::Done << false;
    QTest::newRow("cancel: nothing lost")
        << Answer::Cancel << true << false << ProjectResult::Cancelled << false;
}

void TestProjectFile::modifiedProjectAsksOnNew()
{
    QFETCH(Answer, answer);
    QFETCH(bool, named);
    QFETCH(bool, saveDialogAnswers);
    QFETCH(ProjectResult, result);
    QFETCH(bool, savedFirst);

    WindAnalysis a;
    if (named)
        a.FileName = path("atual.qzb").toStdString();
    if (saveDialogAnswers)
        m_dialogs.saveName = path("atual.qzb").toStdString();
    // This edit is what makes the question appear, and 40 is the value looked for in the file or
    // in the window afterwards.
    setFieldText(a, Field::DimA, "40");
    QVERIFY(a.Modified); // a user edit marks the project

    m_notifier.answer = answer;
    QCOMPARE(startNewProject(a, m_notifier, m_dialogs), result);
    QCOMPARE(m_notifier.questions.size(), std::size_t(1));
    QCOMPARE(m_notifier.questions[0].text,
             std::string("Os dados foram modificados, deseja salvar estas alterações?"));
    QCOMPARE(m_notifier.questions[0].buttons, QuestionButtons::YesNoCancel);
    // Where nothing was saved the file does not exist, and readAll() and keyValue() together give
    // "<missing>".
    QCOMPARE(keyValue(readAll(path("atual.qzb")), "dim.a"),
             savedFirst ? QByteArray("40") : QByteArray("<missing>"));
    // Done empties the project whether it was saved or not, while Cancelled must keep both the
    // data and the modified mark.
    if (result == ProjectResult::Done) {
        QCOMPARE(a.DimA, std::string());
        QCOMPARE(a.FileName, std::string());
        QVERIFY(!a.Modified);
    } else {
        QCOMPARE(a.DimA, std::string("40"));
        QVERIFY(a.Modified);
    }
}

void TestProjectFile::modifiedProjectAsksOnOpen_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<ProjectResult>("result");
    QTest::newRow("yes saves, then opens") << Answer::Yes << ProjectResult::Done;
    QTest::newRow("no opens without saving") << Answer::No << ProjectResult::Done;
    QTest::newRow("cancel keeps the current project") << Answer::Cancel << ProjectResult::Cancelled;
}

void TestProjectFile::modifiedProjectAsksOnOpen()
{
    QFETCH(Answer, answer);
    QFETCH(ProjectResult, result);
    writeAll(path("outro.qzb"), "[QZ_Brisa]\r\ndim.a=25\r\n");
    // On disk dim.a is 10 and the edit below makes it 40 in the window, so the file tells
    // afterwards whether it was saved. The 25 in the other file tells which project is open.
    writeAll(path("atual.qzb"), "[QZ_Brisa]\r\ndim.a=10\r\n");

    WindAnalysis a;
    QCOMPARE(load(a, path("atual.qzb")), ProjectResult::Done);
    QVERIFY(!a.Modified);
    setFieldText(a, Field::DimA, "40");
    m_notifier.answer = answer;
    m_dialogs.openName = path("outro.qzb").toStdString();
    QCOMPARE(loadProjectFile(a, "", m_notifier, m_dialogs), result);
    // One call in the row with Cancel too, so the dialog comes before the question about saving;
    // the other order would give 0 there.
    QCOMPARE(m_dialogs.openCalls, 1);
    QCOMPARE(m_notifier.questions.size(), std::size_t(1));
    QCOMPARE(m_notifier.questions[0].buttons, QuestionButtons::YesNoCancel);
    // Yes writes to the old name before the new project takes its place; the name must not have
    // changed by then.
    QCOMPARE(keyValue(readAll(path("atual.qzb")), "dim.a"),
             answer == Answer::Yes ? QByteArray("40") : QByteArray("10"));
    if (result == ProjectResult::Done) {
        QCOMPARE(a.DimA, std::string("25"));
        QCOMPARE(a.FileName, path("outro.qzb").toStdString());
    } else {
        // Cancelling the question drops the file that was already chosen in the dialog, and the
        // edit stays unsaved in the window.
        QCOMPARE(a.DimA, std::string("40"));
        QCOMPARE(a.FileName, path("atual.qzb").toStdString());
        QVERIFY(a.Modified);
    }
}

void TestProjectFile::loadClearsModifiedFlag()
{
    WindAnalysis a;
    fillShed(a, BuildingKind::Gable);
    QCOMPARE(save(a, path("limpo.qzb")), ProjectResult::Done);
    WindAnalysis loaded;
    QCOMPARE(load(loaded, path("limpo.qzb")), ProjectResult::Done);
    // Loading sets fields through the same kind of changes as typing does, so the mark has to be
    // cleared after the last of them.
    QVERIFY(!loaded.Modified);
    // Opening again asks nothing: the load's own edits are not the user's.
    QCOMPARE(load(loaded, path("limpo.qzb")), ProjectResult::Done);
    QVERIFY(m_notifier.questions.empty());
    // Opening with the dialog cancelled changes nothing.
    QCOMPARE(loadProjectFile(loaded, "", m_notifier, m_dialogs), ProjectResult::Cancelled);
    // openName was not set in this test, so the dialog answers as cancelled and the name stays.
    QCOMPARE(loaded.FileName, path("limpo.qzb").toStdString());
}

void TestProjectFile::classAndSiteComeBack_data()
{
    QTest::addColumn<int>("buildingClass");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<QString>("capital");
    // The coordinates are kept as typed, here with a comma and in the next row with a point, so
    // they are compared as text.
    QTest::newRow("class B, typed site") << 2 << "-23,55"
                                         << "-46,63"
                                         << "";
    QTest::newRow("class C, a capital") << 3 << "-30.03"
                                        << "-51.23"
                                        << "Porto Alegre (RS)";
    QTest::newRow("class A, no site") << 1 << ""
                                      << ""
                                      << "";
}

// What the user chose on S2 and V0 reads back as it was saved, and the dimensions the file
// brings do not count as an edit that would put the building back into class A.
void TestProjectFile::classAndSiteComeBack()
{
    QFETCH(int, buildingClass);
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(QString, capital);
    WindAnalysis a;
    // The dimensions go in before the class, because an edit of a dimension puts the building back
    // into class A.
    setFieldText(a, Field::DimA, "40");
    setFieldText(a, Field::DimB, "20");
    setFieldText(a, Field::DimH, "6");
    setFieldText(a, Field::DimTeta, "10");
    clickOption(a, OptionGroup::BuildingClass, buildingClass);
    // Set directly in the analysis, so this tests the file and not the way a site is chosen.
    a.SiteLatText = lat.toStdString();
    a.SiteLonText = lon.toStdString();
    a.SiteCapital = capital.toStdString();
    const QString file = m_dir->filePath("site.qzb");
    QCOMPARE(save(a, file), ProjectResult::Done);

    WindAnalysis b;
    QCOMPARE(load(b, file), ProjectResult::Done);
    // Loading sets the dimensions as well, so the class from the file must outlast them. The rows
    // with 2 and 3 prove it, as 1 is also the default.
    QCOMPARE(b.ClassOption, buildingClass);
    QCOMPARE(QString::fromStdString(b.SiteLatText), lat);
    QCOMPARE(QString::fromStdString(b.SiteLonText), lon);
    QCOMPARE(QString::fromStdString(b.SiteCapital), capital);
    // The dimensions page entered again without a change keeps the class.
    setBuildingKind(b, b.Kind, EditOrigin::Program);
    QCOMPARE(b.ClassOption, buildingClass);
}

// As in the INI tests, no application object is needed, because messages and dialogs are fakes.
QTEST_APPLESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
