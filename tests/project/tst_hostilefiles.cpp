/*
 * Runs loadProjectFile, saveProjectFile and replaceFileContents against real files in a temporary
 * folder, with fakes standing in for the message boxes and file dialogs. Qt Test calls a _data
 * function once to fill its table, then runs the test of that name for each row between init and
 * cleanup, so rows share neither folder nor recorded messages. A typical test writes a file, loads
 * it into a WindAnalysis, edits a field, saves, and compares the bytes on disk, the record and the
 * messages. The bytes are read and written by POSIX calls, apart from the code under test. Two
 * tests also alter process limits and signal handling, so their order of steps matters.
 */
#include "support/Fakes.h"

#include "core/AnalysisInputs.h"
#include "core/NumberFormat.h"
#include "core/WindAnalysis.h"
#include "project/FileReplace.h"
#include "project/IniDocument.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFile.h"
#include "project/ProjectIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Project files that are damaged, foreign, too large or out of reach: each is refused with
// a reason, or read as far as it is sound, and neither the project in the window nor the
// file on disk changes where nothing should.

namespace {
// The size is passed along, so NUL bytes in the middle of a file survive the conversion.
std::string bytesOf(const QByteArray& b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// By the path's bytes: Qt's own file names cannot hold every byte a name may have.
QByteArray readAll(const std::string& path)
{
    // A file that cannot be opened gives a marker text, not an empty array, so a comparison cannot
    // mistake it for an empty file.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return "<unreadable>";
    QByteArray bytes;
    char buffer[65536];
    ssize_t n = 0;
    // read may return less than it was asked for, so the loop goes on until it gives 0 at the end
    // of the file, or -1 on an error.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(n));
    ::close(fd);
    return bytes;
}

// QVERIFY and QCOMPARE return from the function they stand in. A failure here marks the test as
// failed, but the caller runs on.
void writeAll(const std::string& path, const QByteArray& bytes)
{
    // The mode counts only when the file is created; writing over an existing file keeps its
    // permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())),
             static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

QByteArray project(const QByteArray& keys)
{
    return "[QZ_Brisa]\r\nfile.versao=1\r\n" + keys;
}

// A project in the window, with something typed and not yet saved.
void fillWindowProject(WindAnalysis& a, const std::string& fileName)
{
    setBuildingKind(a, BuildingKind::Arch);
    setFieldText(a, Field::DimA, "40");
    setFieldText(a, Field::V0, "38");
    a.Obra = "Obra em curso";
    a.FileName = fileName;
    a.Modified = true;
}

// Everything a project file would hold of the record, to compare before and after.
std::string stored(const WindAnalysis& a)
{
    // The document starts empty, so the text depends on the record alone and not on the file it
    // came from.
    IniDocument ini;
    try {
        storeProject(a, ini);
    } catch (const IniValueError& e) {
        // A value that cannot be stored becomes part of the returned text, so two records can
        // still be compared and the exception does not end the test.
        return std::string("<not storable: ") + e.what() + ">";
    }
    return ini.serialize();
}

// A project of exactly `size` bytes: the header, the version, then comment lines of about
// a kilobyte, each ended by `lineEnd`.
QByteArray padded(int size, const QByteArray& lineEnd)
{
    QByteArray text = "[QZ_Brisa]" + lineEnd + "file.versao=1" + lineEnd;
    while (text.size() < size) {
        // What is left for the x's after the "; " and the line end. With CR LF a full line is 2 +
        // 1000 + 2 = 1004 bytes. With 500 bytes still to fill, room is 496 and the line ends
        // exactly at the size.
        const int room = size - int(text.size()) - int(lineEnd.size()) - 2;
        // A gap too small for "; " and a line end makes room negative. It is raised to 0 and the
        // text then runs a few bytes over, which is why the caller compares the size it got.
        text += "; " + QByteArray(std::max(0, std::min(1000, room)), 'x') + lineEnd;
    }
    return text;
}

// What a save writes for the record over a file of that text.
std::size_t savedSize(const WindAnalysis& a, const QByteArray& text)
{
    // The record is stored over the parsed text, not into an empty document, so the comment lines
    // that a save keeps count towards the size.
    IniDocument ini = IniDocument::parse(bytesOf(text));
    storeProject(a, ini);
    return ini.serialize().size();
}

// How prepare sets up the path that openRefusalChangesNothing then tries to open.
enum class Setup
{
    Bytes,     // a file with the given bytes
    Folder,    // a folder of that name
    Fifo,      // a FIFO without a writer
    LinkLoop,  // a symbolic link that points at itself
    Missing,   // nothing
    LinkToDir, // a symbolic link to a folder
};
} // namespace

// Lets the enums travel through the test tables with addColumn and QFETCH. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(TemporaryFile)

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    // Run before and after each row, not once per test. The _data functions run outside this pair,
    // while m_dir is null, so they must not build paths.
    void init();
    void cleanup();

    void openRefusalChangesNothing_data();
    void openRefusalChangesNothing();
    void sizeLimitIsExact();
    void encodingsAreRecognised_data();
    void encodingsAreRecognised();
    void sampleProjectIsWindows1252();
    void markerIsClampedToTheMap_data();
    void markerIsClampedToTheMap();
    void nonUtf8FileNamesOpenAndSave();

    void saveRefusalKeepsFileAndName_data();
    void saveRefusalKeepsFileAndName();
    void pastedLinesNeverReachTheFile();
    void saveOverForeignFileReplacesIt();

    void savedProjectAlwaysOpensAgain_data();
    void savedProjectAlwaysOpensAgain();
    void keptLinesRefuseTheSave_data();
    void keptLinesRefuseTheSave();
    void crLineEndsOpenAndSaveOnce_data();
    void crLineEndsOpenAndSaveOnce();
    void longNamesSaveAndOpen_data();
    void longNamesSaveAndOpen();
    void temporaryNeverOutlivesTheSave_data();
    void temporaryNeverOutlivesTheSave();
    void killedSaveLeavesNothingBehind();

private:
    // A literal takes this overload and passes through QString as UTF-8. A std::string takes the
    // one below, which joins the bytes untouched, as a name that is not valid UTF-8 needs.
    std::string path(const char* name) const { return m_dir->filePath(name).toStdString(); }
    std::string path(const std::string& name) const
    {
        return QFile::encodeName(m_dir->path()).toStdString() + "/" + name;
    }
    // Temporary files of a save that stayed behind: ours (".qzb-" and six characters), or
    // the ".tmpNNNNNN" of a name-based one.
    QStringList leftovers() const
    {
        // Names that begin with a dot are left out of a listing unless QDir::Hidden is given.
        // Without it a ".qzb-" file left behind would go unnoticed.
        return QDir(m_dir->path())
            .entryList(QStringList{".qzb-*", "*.tmp*"}, QDir::Files | QDir::Hidden);
    }
    void prepare(Setup setup, const std::string& p, const QByteArray& bytes);

    // Owned here: made by init and deleted by cleanup, which takes the folder and its files with
    // it.
    QTemporaryDir* m_dir = nullptr;
    FakeNotifier m_notifier;
    FakeDialogs m_dialogs;
};

void TestHostileFiles::init()
{
    setDisplayDecimalSeparator('.');
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // New fakes forget the messages, questions and answers of the row before. The tests count
    // messages exactly, so one left over would fail them.
    m_notifier = FakeNotifier();
    m_dialogs = FakeDialogs();
}

void TestHostileFiles::cleanup()
{
    // A read-only file must not keep the folder from going.
    if (m_dir)
        ::chmod(path("somente-leitura.qzb").c_str(), 0644);
    // Deleting the QTemporaryDir removes the folder from disk. The chmod above simply fails,
    // without effect, in the tests that have no such file.
    delete m_dir;
    m_dir = nullptr;
}

// Puts one kind of obstacle at the path; the bytes are used only for Setup::Bytes.
void TestHostileFiles::prepare(Setup setup, const std::string& p, const QByteArray& bytes)
{
    switch (setup) {
    case Setup::Bytes:
        writeAll(p, bytes);
        break;
    case Setup::Folder:
        QCOMPARE(::mkdir(p.c_str(), 0755), 0);
        break;
    case Setup::Fifo:
        // Opening a FIFO for reading blocks until a writer comes. A loader that opened it without
        // care would hang the test rather than fail it.
        QCOMPARE(::mkfifo(p.c_str(), 0644), 0);
        break;
    case Setup::LinkLoop:
        // The link's target is its own path, so following it leads back to the link until the
        // system gives up.
        QCOMPARE(::symlink(p.c_str(), p.c_str()), 0);
        break;
    case Setup::LinkToDir:
        QCOMPARE(::symlink(m_dir->path().toStdString().c_str(), p.c_str()), 0);
        break;
    case Setup::Missing:
        break;
    }
}

void TestHostileFiles::openRefusalChangesNothing_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");

    // Repeatable bytes that cannot hold the section header by chance: 7919 leaves 138 modulo 251,
    // so each byte is the one before plus 138, modulo 251. After '[' (91) comes 229, not 'Q' (81).
    QByteArray binary(64 * 1024, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919) % 251);
    QTest::newRow("64 KiB binary") << Setup::Bytes << binary << "não é um projeto do QZ_Brisa";
    // Keys that a project does use, but before any section and without the project's own: they do
    // not make the file a project.
    QTest::newRow("text without the section")
        << Setup::Bytes << QByteArray("dim.a=40\r\nv0=30\r\n[Outro]\r\nx=1\r\n")
        << "não é um projeto do QZ_Brisa";
    QTest::newRow("empty file") << Setup::Bytes << QByteArray() << "não é um projeto do QZ_Brisa";
    // The name counts only as a section header on a line of its own, not as text inside a value.
    QTest::newRow("section named in a value")
        << Setup::Bytes << QByteArray("titulo=[QZ_Brisa]\r\n") << "não é um projeto do QZ_Brisa";
    // 2 * 1024 * 1024 = 2097152 bytes. The content is no project either, but the reason given is
    // the size.
    QTest::newRow("2 MiB of line breaks")
        << Setup::Bytes << QByteArray(2 * 1024 * 1024, '\n')
        << "o arquivo tem 2097152 bytes, mais que o limite de 1048576 bytes";
    QTest::newRow("missing") << Setup::Missing << QByteArray() << "o arquivo não existe";
    QTest::newRow("a folder") << Setup::Folder << QByteArray() << "é uma pasta, não um arquivo";
    QTest::newRow("a link to a folder")
        << Setup::LinkToDir << QByteArray() << "é uma pasta, não um arquivo";
    QTest::newRow("a FIFO") << Setup::Fifo << QByteArray()
                            << "não é um arquivo comum (é um dispositivo, um FIFO ou um soquete)";
    QTest::newRow("a link loop") << Setup::LinkLoop << QByteArray()
                                 << "os links simbólicos do caminho formam um ciclo";
}

void TestHostileFiles::openRefusalChangesNothing()
{
    QFETCH(Setup, setup);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);

    const std::string file = path("hostil.qzb");
    prepare(setup, file, bytes);
    // Only a plain file is read back. Reading the FIFO here would block, and the other setups have
    // no content to compare.
    const QByteArray onDisk = setup == Setup::Bytes ? readAll(file) : QByteArray();

    WindAnalysis a;
    // The record names a different file from the one being opened, so a load that set FileName too
    // early would show in the checks below.
    fillWindowProject(a, path("em-curso.qzb"));
    const std::string before = stored(a);

    QCOMPARE(loadProjectFile(a, file, m_notifier, m_dialogs), ProjectResult::Failed);
    // One refusal gives one message; a second one from a deeper layer would fail here.
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_notifier.messages[0].text),
             "Falha na abertura do arquivo\n" + QString::fromStdString(file) + ": " + cause + ".");
    QCOMPARE(m_notifier.messages[0].icon, MessageIcon::Error);
    // Refused before New: no question about the unsaved changes, which stay.
    QVERIFY(m_notifier.questions.empty());
    QCOMPARE(stored(a), before);
    QCOMPARE(a.FileName, path("em-curso.qzb"));
    QVERIFY(a.Modified);
    if (setup == Setup::Bytes)
        QCOMPARE(readAll(file), onDisk);
}

void TestHostileFiles::sizeLimitIsExact()
{
    // A project padded with a comment to exactly the limit opens; one byte more does not.
    QByteArray text = project("dim.a=12\r\n;");
    // The 27 bytes of header and version, the 10 of "dim.a=12" with its line end and the ';' make
    // 38, so 1048538 x's bring the text to 1048576.
    text += QByteArray(static_cast<int>(kMaxProjectFileSize) - text.size(), 'x');
    QCOMPARE(static_cast<std::size_t>(text.size()), kMaxProjectFileSize);
    writeAll(path("limite.qzb"), text);
    WindAnalysis a;
    QCOMPARE(loadProjectFile(a, path("limite.qzb"), m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(a.DimA, std::string("12"));

    // The extra byte only lengthens the comment, so nothing but the size can be the reason for the
    // refusal.
    writeAll(path("limite.qzb"), text + "x");
    QCOMPARE(loadProjectFile(a, path("limite.qzb"), m_notifier, m_dialogs), ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(m_notifier.messages[0].text)
                .endsWith(": o arquivo tem 1048577 bytes, mais que o limite de 1048576 bytes."));
    // Still the value from the first load: the refused one did not reset the record.
    QCOMPARE(a.DimA, std::string("12"));
}

void TestHostileFiles::encodingsAreRecognised_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");

    // The same text as in the Windows-1252 row, in UTF-8: "ã" is C3 A3 here and E3 there, and the
    // dash is E2 80 93 here and 96 there.
    const QByteArray keys = "cfg.obra=Galp\xC3\xA3o n\xC2\xBA 7 \xE2\x80\x93 S\xC3\xA3o Paulo\r\n"
                            "dim.a=40\r\n";
    // The byte 96 is a dash in Windows-1252 but a control character in Latin-1, so reading the
    // file as Latin-1 would fail the comparison. E3 followed by "o" is not valid UTF-8.
    QTest::newRow("Windows-1252") << project("cfg.obra=Galp\xE3o n\xBA 7 \x96 S\xE3o Paulo\r\n"
                                             "dim.a=40\r\n")
                                  << int(IniDocument::Encoding::Cp1252);
    QTest::newRow("UTF-8 with a byte-order mark")
        << "\xEF\xBB\xBF" + project(keys) << int(IniDocument::Encoding::Utf8WithMark);
    QTest::newRow("UTF-8 without a mark") << project(keys) << int(IniDocument::Encoding::Utf8);
}

void TestHostileFiles::encodingsAreRecognised()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);

    // The recognised encoding is checked apart from the load, since plain ASCII keys such as dim.a
    // would read the same under each of the three.
    QCOMPARE(int(IniDocument::parse(bytesOf(bytes)).encoding()), encoding);
    writeAll(path("obra.qzb"), bytes);
    WindAnalysis a;
    QCOMPARE(loadProjectFile(a, path("obra.qzb"), m_notifier, m_dialogs), ProjectResult::Done);
    QVERIFY(m_notifier.messages.empty());
    QCOMPARE(QString::fromStdString(a.Obra), QString::fromUtf8("Galpão nº 7 – São Paulo"));
    QCOMPARE(a.DimA, std::string("40"));

    // Saved back as a project file is: Windows-1252, no mark, one section.
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Done);
    const QByteArray saved = readAll(path("obra.qzb"));
    QVERIFY(saved.startsWith("[QZ_Brisa]\r\n"));
    QCOMPARE(saved.count("[QZ_Brisa]"), 1);
    // The leading line break ties the key to the start of a line, and the single bytes E3, BA and
    // 96 show that the text was converted from whichever encoding it came in.
    QVERIFY(saved.contains("\r\ncfg.obra=Galp\xE3o n\xBA 7 \x96 S\xE3o Paulo\r\n"));
    QVERIFY(saved.contains("\r\ndim.a=40\r\n"));

    WindAnalysis again;
    // Closes the circle: a file that came in as UTF-8 must give the same text when read back as
    // Windows-1252.
    QCOMPARE(loadProjectFile(again, path("obra.qzb"), m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(again.Obra, a.Obra);
}

void TestHostileFiles::sampleProjectIsWindows1252()
{
    // The command line's sample is the format it claims to be.
    const std::string sample =
        qEnvironmentVariable("QZB_TEST_DATA").toStdString() + "/cli/data/galpao.qzb";
    // QZB_TEST_DATA must name the test data folder. Without it the path begins at "/cli", readAll
    // gives its marker text, and the test fails.
    const IniDocument ini = IniDocument::parse(bytesOf(readAll(sample)));
    QCOMPARE(int(ini.encoding()), int(IniDocument::Encoding::Cp1252));
    QCOMPARE(QString::fromStdString(ini.readString("QZ_Brisa", "cfg.trabalho", "")),
             QString::fromUtf8("Galpão de estocagem"));
}

void TestHostileFiles::markerIsClampedToTheMap_data()
{
    QTest::addColumn<QByteArray>("x");
    QTest::addColumn<QByteArray>("y");
    QTest::addColumn<int>("markerX");
    QTest::addColumn<int>("markerY");

    // The marker runs from 0 to 392 across and from 0 to 466 down, both ends included.
    QTest::newRow("inside") << QByteArray("120") << QByteArray("200") << 120 << 200;
    QTest::newRow("int limits") << QByteArray("-2147483648") << QByteArray("2147483647") << 0
                                << 466;
    // These do not fit an int at all. They must still land on the end their sign points to, 392
    // and 0, rather than wrap round or fall back to a default.
    QTest::newRow("beyond the int range")
        << QByteArray("99999999999999999999") << QByteArray("-99999999999999999999") << 392 << 0;
    QTest::newRow("one past the picture") << QByteArray("393") << QByteArray("467") << 392 << 466;
    QTest::newRow("negative") << QByteArray("-5") << QByteArray("10") << 0 << 10;
}

void TestHostileFiles::markerIsClampedToTheMap()
{
    QFETCH(QByteArray, x);
    QFETCH(QByteArray, y);
    QFETCH(int, markerX);
    QFETCH(int, markerY);

    writeAll(path("pino.qzb"), project("v0.x=" + x + "\r\nv0.y=" + y + "\r\n"));
    WindAnalysis a;
    QCOMPARE(loadProjectFile(a, path("pino.qzb"), m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(a.MarkerX, markerX);
    QCOMPARE(a.MarkerY, markerY);
    // The pointer is set along with the marker and must take the clamped value, not the one in the
    // file.
    QCOMPARE(a.PointerX, markerX);
    QCOMPARE(a.PointerY, markerY);
}

void TestHostileFiles::nonUtf8FileNamesOpenAndSave()
{
    // "caf\xE9.qzb": a Latin-1 name on a UTF-8 system, as old archives hold them.
    // Built from bytes: a QString would turn the byte into U+FFFD.
    const std::string folder = QFile::encodeName(m_dir->path()).toStdString();
    // The byte E9 followed by '.' is not valid UTF-8, so the name can only be passed on as raw
    // bytes.
    const std::string latin1 = folder + "/caf\xE9.qzb";
    writeAll(latin1, project("dim.a=33\r\n"));
    WindAnalysis a;
    QCOMPARE(loadProjectFile(a, latin1, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(a.DimA, std::string("33"));
    // The name is kept byte for byte. The save below goes to FileName, so a converted name would
    // write to another file.
    QCOMPARE(a.FileName, latin1);
    setFieldText(a, Field::DimA, "34");
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Done);
    // The file is then removed by its bytes, as the temporary folder's own clean-up goes through
    // Qt's file names.
    QVERIFY(readAll(latin1).contains("\r\ndim.a=34\r\n"));
    ::unlink(latin1.c_str());

    // When it fails, the message shows the odd byte rather than dropping it.
    QCOMPARE(loadProjectFile(a, folder + "/n\xE3o.qzb", m_notifier, m_dialogs),
             ProjectResult::Failed);
    // The count covers the whole test, so the load and the save before this gave no message.
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    // The expected text holds a backslash, an 'x' and two hex digits in place of the one byte E3.
    QCOMPARE(m_notifier.messages[0].text,
             "Falha na abertura do arquivo\n" + folder + "/n\\xE3o.qzb: o arquivo não existe.");
}

void TestHostileFiles::saveRefusalKeepsFileAndName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");     // of an existing file; 0: no file
    QTest::addColumn<QString>("dimA"); // what the record holds in a
    QTest::addColumn<QString>("obra");
    QTest::addColumn<QString>("cause");

    QTest::newRow("read-only file") << "somente-leitura.qzb" << 0444 << "40"
                                    << "Obra"
                                    << "o arquivo é somente leitura";
    // A negative mode makes a folder of that name instead of a file.
    QTest::newRow("a folder") << "pasta" << -1 << "40"
                              << "Obra"
                              << "é uma pasta, não um arquivo";
    // The parent is the regular file that the test writes for each row, so no file can be created
    // under it.
    QTest::newRow("under a file") << "existente.qzb/novo.qzb" << 0 << "40"
                                  << "Obra"
                                  << "uma parte do caminho não é uma pasta";
    // Written as it stands, this value would end its own line, add a v0 key and open a new
    // section.
    QTest::newRow("line break in a")
        << "quebra.qzb" << 0644 << "12\nv0=99\n[Injetada]\nk=1"
        << "Obra"
        << "O valor de \"dim.a\" contém uma quebra de linha ou outro caractere de controle";
    // The length is given because fromUtf8 would otherwise stop at the NUL and leave "Ob", which
    // is storable.
    QTest::newRow("NUL in the job data")
        << "nulo.qzb" << 0644 << "40" << QString::fromUtf8("Ob\0ra", 5)
        << "O valor de \"cfg.obra\" contém uma quebra de linha ou outro caractere de controle";
}

void TestHostileFiles::saveRefusalKeepsFileAndName()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, dimA);
    QFETCH(QString, obra);
    QFETCH(QString, cause);

    const QByteArray old = project("dim.a=1\r\n");
    // Written for each row: it is the file in the way of the "under a file" row, and in the others
    // a neighbour that must stay untouched.
    writeAll(path("existente.qzb"), old);
    const std::string file = path(name.toUtf8().constData());
    if (mode > 0) {
        writeAll(file, old);
        // The mode is set after the writing, since a file already at 0444 could not be opened for
        // writing by an ordinary user.
        QCOMPARE(::chmod(file.c_str(), static_cast<mode_t>(mode)), 0);
    } else if (mode < 0) {
        QCOMPARE(::mkdir(file.c_str(), 0755), 0);
    }

    WindAnalysis a;
    fillWindowProject(a, file);
    setFieldText(a, Field::DimA, dimA.toStdString());
    // toStdString keeps the embedded NUL, so it does reach the record.
    a.Obra = obra.toStdString();
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_notifier.messages[0].text),
             "Falha na gravação do arquivo\n" + QString::fromStdString(file) + ": " + cause + ".");
    // A refused save leaves the record pointing at the same file and still marked as modified, so
    // the user can correct the value and try again.
    QCOMPARE(a.FileName, file);
    QVERIFY(a.Modified);
    if (mode > 0)
        QCOMPARE(readAll(file), old);
    QCOMPARE(readAll(path("existente.qzb")), old);
    // No temporary file is left behind.
    QCOMPARE(leftovers(), QStringList());
}

void TestHostileFiles::pastedLinesNeverReachTheFile()
{
    // Whatever a field holds, the file keeps one key per line: what went in comes back.
    WindAnalysis a;
    setFieldText(a, Field::DimA, "12");
    setFieldText(a, Field::DimB, "20");
    // The name the fake dialog answers with. It is used when the second argument of
    // saveProjectFile is true, as for Salvar Como; with false the save goes to FileName.
    m_dialogs.saveName = path("a.qzb");
    QCOMPARE(saveProjectFile(a, true, m_notifier, m_dialogs), ProjectResult::Done);
    setFieldText(a, Field::DimA, "12\r\nv0=99\r\n[Injetada]\r\nk=1");
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Failed);
    WindAnalysis reloaded;
    QCOMPARE(loadProjectFile(reloaded, path("a.qzb"), m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(reloaded.DimA, std::string("12"));
    QCOMPARE(reloaded.DimB, std::string("20"));
    // Had the pasted "v0=99" become a line of its own, the reloaded record would hold 99 here.
    QCOMPARE(reloaded.V0Text, a.V0Text);
    QVERIFY(!readAll(path("a.qzb")).contains("Injetada"));
}

void TestHostileFiles::saveOverForeignFileReplacesIt()
{
    // Salvar Como over a file that is not a project (the dialog asked first) writes a
    // clean project, not the old bytes with a section appended.
    QByteArray binary(4096, '\x01');
    // Places something like a key line and the start of a section among the binary bytes, so the
    // content is not mere noise to the parser.
    binary.replace(100, 9, "\r\nx=1\r\n[");
    writeAll(path("outro.qzb"), binary);
    WindAnalysis a;
    setFieldText(a, Field::DimA, "40");
    m_dialogs.saveName = path("outro.qzb");
    QCOMPARE(saveProjectFile(a, true, m_notifier, m_dialogs), ProjectResult::Done);
    const QByteArray saved = readAll(path("outro.qzb"));
    // The project's first key follows the header directly, as in a new file, with nothing of the
    // old content before it.
    QVERIFY(saved.startsWith("[QZ_Brisa]\r\nfile.app=QZ_Brisa\r\n"));
    QVERIFY(!saved.contains('\x01'));
}

void TestHostileFiles::savedProjectAlwaysOpensAgain_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<int>("offset"); // bytes of the file past the size that saves at the limit
    QTest::addColumn<bool>("saves");
    QTest::newRow("saved at exactly the limit") << QByteArray("\r\n") << 0 << true;
    QTest::newRow("saved one byte past the limit") << QByteArray("\r\n") << 1 << false;
    // Opens at the limit; the keys a save adds take it past.
    QTest::newRow("opened at the limit") << QByteArray("\r\n") << -1 << false;
    // Under the limit as read; every LF becomes CR LF on the way back.
    QTest::newRow("LF line ends that grow") << QByteArray("\n") << -2 << false;
}

void TestHostileFiles::savedProjectAlwaysOpensAgain()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(int, offset);
    QFETCH(bool, saves);

    const int limit = int(kMaxProjectFileSize);
    const std::string file = path("grande.qzb");
    // Writes the text, loads it and makes one edit. A QCOMPARE that fails in here leaves only the
    // lambda, not the test.
    const auto open = [&](const QByteArray& text, WindAnalysis& a) {
        writeAll(file, text);
        QCOMPARE(loadProjectFile(a, file, m_notifier, m_dialogs), ProjectResult::Done);
        setFieldText(a, Field::DimA, "40");
    };
    // What a save adds to a file of this shape.
    WindAnalysis a;
    const int probe = 100000;
    open(padded(probe, lineEnd), a);
    // Comment lines with CR LF are kept as they are, so a save adds the same number of bytes
    // whatever the amount of padding. A small file is enough to measure it.
    const int growth = int(savedSize(a, padded(probe, lineEnd))) - probe;
    // If a save added 1500 bytes, a file of 1048576 - 1500 would be saved at exactly the limit
    // with offset 0, and at 1048577 with offset 1.
    int size = limit - growth + offset;
    // The offsets -1 and -2 are marks for the two special rows, not distances; they replace the
    // size worked out above.
    if (offset == -1)
        size = limit;
    if (offset == -2)
        size = limit - 1000;
    const QByteArray text = padded(size, lineEnd);
    // padded can run over by a few bytes, which would shift the case away from the limit, so the
    // exact size is checked first.
    QCOMPARE(text.size(), size);
    open(text, a);
    const std::size_t written = savedSize(a, text);
    // Checks the row itself: the size worked out here must fall on the side of the limit that the
    // row says.
    QCOMPARE(written <= kMaxProjectFileSize, saves);
    const ProjectResult result = saveProjectFile(a, false, m_notifier, m_dialogs);
    if (saves) {
        QCOMPARE(result, ProjectResult::Done);
        // The size on disk matches the one worked out beforehand, so the limit was tested against
        // what is really written.
        QCOMPARE(std::size_t(readAll(file).size()), written);
        WindAnalysis again;
        QCOMPARE(loadProjectFile(again, file, m_notifier, m_dialogs), ProjectResult::Done);
        QCOMPARE(again.DimA, std::string("40"));
        QVERIFY(m_notifier.messages.empty());
        return;
    }
    // Refused, rather than written as a file that would never open again.
    QCOMPARE(result, ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_notifier.messages[0].text),
             QString::fromStdString("Falha na gravação do arquivo\n" + file +
                                    ": o arquivo ficaria com " + std::to_string(written) +
                                    " bytes, mais que o limite de 1048576 bytes de um projeto; "
                                    "com \"Salvar Como\" em outro arquivo, só o projeto é "
                                    "gravado."));
    QCOMPARE(readAll(file), text);
    QVERIFY(a.Modified);
    QCOMPARE(leftovers(), QStringList());
    // The way out the message names.
    m_dialogs.saveName = path("so-o-projeto.qzb");
    QCOMPARE(saveProjectFile(a, true, m_notifier, m_dialogs), ProjectResult::Done);
    // The padding came from the old file. Saved under a new name, the record alone takes less than
    // 4 KiB.
    QVERIFY(readAll(path("so-o-projeto.qzb")).size() < 4096);
}

void TestHostileFiles::keptLinesRefuseTheSave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause"); // empty: saved, the line kept

    // The length is given because the constructor would otherwise stop at the NUL. The message
    // shows the byte as the visible sign U+2400, as a raw NUL could not be read there.
    QTest::newRow("NUL in an unknown key")
        << project(QByteArray("outro.programa=a\0b\r\n", 21))
        << QString::fromUtf8("A linha 3 do arquivo (\"outro.programa=a\u2400b\") contém um "
                             "caractere de controle");
    QTest::newRow("ESC in another section")
        << project("dim.a=1\r\n\r\n[Outro]\r\ncor=\x1B[31m\r\n")
        << QString::fromUtf8("A linha 6 do arquivo (\"cor=\u241B[31m\") contém um caractere de "
                             "controle");
    // "ã" and "â" exist in Windows-1252 and pass; "θ" does not, so the line could not be written
    // back without loss.
    QTest::newRow("character outside Windows-1252 in a UTF-8 file")
        << project("cfg.obra=Galp\xC3\xA3o\r\n; \xC3\xA2ngulo \xCE\xB8\r\n")
        << QString::fromUtf8("A linha 4 do arquivo (\"; ângulo θ\") contém o caractere \"θ\", "
                             "que um arquivo de projeto não guarda");
    // A tab is a control character too, but one that is accepted and kept.
    QTest::newRow("tab in a comment") << project("; nota\tfinal\r\n") << QString();
}

void TestHostileFiles::keptLinesRefuseTheSave()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    const std::string file = path("mantidas.qzb");
    writeAll(file, bytes);
    WindAnalysis a;
    // Opening succeeds in each row, the odd lines included; only writing them back is refused.
    QCOMPARE(loadProjectFile(a, file, m_notifier, m_dialogs), ProjectResult::Done);
    setFieldText(a, Field::DimA, "40");
    const ProjectResult result = saveProjectFile(a, false, m_notifier, m_dialogs);
    if (cause.isEmpty()) {
        QCOMPARE(result, ProjectResult::Done);
        QVERIFY(readAll(file).contains("\r\n; nota\tfinal\r\n"));
        return;
    }
    QCOMPARE(result, ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_notifier.messages[0].text),
             "Falha na gravação do arquivo\n" + QString::fromStdString(file) + ": " + cause + ".");
    QCOMPARE(readAll(file), bytes);
    QVERIFY(a.Modified);
}

void TestHostileFiles::crLineEndsOpenAndSaveOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR only") << QByteArray("[QZ_Brisa]\rfile.versao=1\rdim.a=40\rv0=35\r; nota\r");
    QTest::newRow("CR only, no final line end")
        << QByteArray("[QZ_Brisa]\rdim.a=40\r; nota\rv0=35");
    // A lone CR and a CR LF each end one line, even within the same file. Here the CR after
    // dim.a=40 must not pull v0=35 into its value.
    QTest::newRow("CR and CR LF mixed") << QByteArray("[QZ_Brisa]\r\ndim.a=40\rv0=35\r\n; nota\r");
}

void TestHostileFiles::crLineEndsOpenAndSaveOnce()
{
    QFETCH(QByteArray, bytes);
    const std::string file = path("mac.qzb");
    writeAll(file, bytes);
    WindAnalysis a;
    QCOMPARE(loadProjectFile(a, file, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(a.DimA, std::string("40"));
    QCOMPARE(a.V0Text, std::string("35"));

    setFieldText(a, Field::DimA, "41");
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Done);
    const QByteArray saved = readAll(file);
    // Each key once, where it was; every line ended by CR LF.
    QCOMPARE(saved.count("dim.a="), 1);
    QCOMPARE(saved.count("v0="), 1);
    QVERIFY(saved.startsWith("[QZ_Brisa]\r\n"));
    QVERIFY(saved.contains("\r\n; nota\r\n"));
    // Equal counts mean that each CR belongs to a CR LF pair; the next line says the same of each
    // LF. A single lone CR would raise only the left side.
    QCOMPARE(saved.count('\r'), saved.count("\r\n"));
    QCOMPARE(saved.count('\n'), saved.count("\r\n"));
    WindAnalysis again;
    QCOMPARE(loadProjectFile(again, file, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(again.DimA, std::string("41"));
}

void TestHostileFiles::longNamesSaveAndOpen_data()
{
    QTest::addColumn<int>("length"); // of the name, in bytes, ".qzb" included
    // The shortest name to which ten more bytes, such as ".tmpNNNNNN", cannot be added: 246 + 10 =
    // 256, one more than the system allows.
    QTest::newRow("246 bytes") << 246;
    QTest::newRow("250 bytes") << 250;
    QTest::newRow("255 bytes, the most a name may have") << 255;
}

void TestHostileFiles::longNamesSaveAndOpen()
{
    QFETCH(int, length);
    // Accented letters as well: two bytes each.
    std::string name;
    // Fills with two-byte letters while two bytes fit and ends with a plain "e" if one is left.
    // For 255 bytes, 251 are needed before ".qzb": 125 letters make 250, and one "e" completes it.
    while (int(name.size()) < length - 4)
        name += int(name.size()) + 2 <= length - 4 ? "\xC3\xA9" : "e";
    name += ".qzb";
    QCOMPARE(int(name.size()), length);
    const std::string file = path(name);

    WindAnalysis a;
    setFieldText(a, Field::DimA, "40");
    m_dialogs.saveName = file;
    QCOMPARE(saveProjectFile(a, true, m_notifier, m_dialogs), ProjectResult::Done);
    // Over the file it made, too.
    setFieldText(a, Field::DimA, "41");
    // The first save creates the file and this one replaces it, so a temporary is needed beside a
    // name of full length both times.
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Done);
    QVERIFY(m_notifier.messages.empty());
    WindAnalysis again;
    QCOMPARE(loadProjectFile(again, file, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(again.DimA, std::string("41"));
    QCOMPARE(leftovers(), QStringList());
}

void TestHostileFiles::temporaryNeverOutlivesTheSave_data()
{
    QTest::addColumn<TemporaryFile>("temporary");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("fails"); // the disk takes only part of the content

    // Each kind of temporary goes through the same four cases, so the two ways of writing are held
    // to the same results.
    for (const auto& [kind, label] :
         {std::pair{TemporaryFile::Unnamed, "unnamed"}, std::pair{TemporaryFile::Named, "named"}}) {
        QTest::addRow("%s, new file", label) << kind << false << false;
        QTest::addRow("%s, over a file", label) << kind << true << false;
        QTest::addRow("%s, failing half-way, new file", label) << kind << false << true;
        QTest::addRow("%s, failing half-way, over a file", label) << kind << true << true;
    }
}

void TestHostileFiles::temporaryNeverOutlivesTheSave()
{
    QFETCH(TemporaryFile, temporary);
    QFETCH(bool, existing);
    QFETCH(bool, fails);

    // A name as long as the system allows: the temporary's must not depend on it.
    const std::string file = path(std::string(251, 'n') + ".pdf");
    const QByteArray old = "o conteúdo antigo";
    if (existing) {
        writeAll(file, old);
        // Not the 0644 that writeAll gives, so the check at the end can tell permissions that were
        // kept from newly made ones.
        QCOMPARE(::chmod(file.c_str(), 0640), 0);
    }
    const std::string content(64 * 1024, 'c');

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise it again
    // afterwards. Of the 65536 bytes, the first 1000 can be written before the system refuses
    // more.
    small.rlim_cur = 1000;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that replaceFileContents can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (fails)
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The outcome is only noted here. A check that failed at this point would return with the
    // limit and the handler still changed.
    try {
        replaceFileContents(file, content, temporary);
    } catch (const FileError& e) {
        error = QString::fromUtf8(e.what());
    }
    // Restored before the checks, as the limit holds for the whole process and would cut short the
    // files of later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(leftovers(), QStringList());
    if (fails) {
        QCOMPARE(error, QString::fromUtf8("o arquivo passaria do tamanho que o sistema permite"));
        // A failure half-way leaves things as they were: the old content in full or, for a new
        // file, nothing under that name.
        if (existing)
            QCOMPARE(readAll(file), old);
        else
            QVERIFY(::access(file.c_str(), F_OK) != 0);
        return;
    }
    QCOMPARE(error, QString());
    QCOMPARE(readAll(file), QByteArray::fromStdString(content));
    // The mask below leaves out the file type, which st_mode holds along with the permissions.
    struct stat st
    {
    };
    QCOMPARE(::stat(file.c_str(), &st), 0);
    // The old file's permissions stay.
    if (existing)
        QCOMPARE(int(st.st_mode & 07777), 0640);
}

void TestHostileFiles::killedSaveLeavesNothingBehind()
{
    const std::string folder = QFile::encodeName(m_dir->path()).toStdString();
    // An unnamed file has no entry in the folder and goes when its last descriptor closes, even if
    // the process is killed. A named one would stay, so the test has meaning only where O_TMPFILE
    // works.
    const int probe = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        QSKIP("this file system has no unnamed files (O_TMPFILE)");
    ::close(probe);

    const QByteArray old = project("dim.a=12\r\n");
    const std::string file = path("morto.qzb");
    writeAll(file, old);
    // The child gets a copy of the stdio buffers; emptied first, they hold nothing that could be
    // printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Ended by the system in the middle of the write, as kill -9 would end it: no
        // handler runs, nothing is cleaned up.
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        // Less than a saved project takes, so the write passes the limit half-way. The child does
        // not live on, so nothing needs restoring. The core limit of 0 above keeps a dump from
        // being written.
        rlimit small{200, 200};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Set explicitly, because a handler that was ignored in the parent is inherited over fork
        // and the write would then only fail.
        std::signal(SIGXFSZ, SIG_DFL);
        WindAnalysis a;
        setFieldText(a, Field::DimA, "40");
        a.FileName = file;
        FakeNotifier notifier;
        FakeDialogs dialogs;
        // Not expected to return. If it does, _exit ends the child with status 0 without going
        // back into Qt Test, and the parent sees that no signal ended it.
        saveProjectFile(a, false, notifier, dialogs);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    // The signal must be the one from the size limit; a crash for another reason would not show
    // that the write was cut short.
    QCOMPARE(WTERMSIG(status), SIGXFSZ);
    QCOMPARE(readAll(file), old);
    QCOMPARE(leftovers(), QStringList());
    // Compares the whole listing, hidden files included, so a temporary under a name that
    // leftovers does not know is found too.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"morto.qzb"});
}

// Builds a main without a Qt application object. The .moc line after it is needed because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
