#include "support/Fakes.h"

#include "core/AnalysisInputs.h"
#include "core/NumberFormat.h"
#include "core/WindAnalysis.h"
#include "project/IniDocument.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFile.h"
#include "project/ProjectIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Project files that are damaged, foreign, too large or out of reach: each is refused with
// a reason, or read as far as it is sound, and neither the project in the window nor the
// file on disk changes where nothing should.

namespace {
std::string bytesOf(const QByteArray& b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// By the path's bytes: Qt's own file names cannot hold every byte a name may have.
QByteArray readAll(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return "<unreadable>";
    QByteArray bytes;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(n));
    ::close(fd);
    return bytes;
}

void writeAll(const std::string& path, const QByteArray& bytes)
{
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
    IniDocument ini;
    try {
        storeProject(a, ini);
    } catch (const IniValueError& e) {
        return std::string("<not storable: ") + e.what() + ">";
    }
    return ini.serialize();
}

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

Q_DECLARE_METATYPE(Setup)

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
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

private:
    std::string path(const char* name) const { return m_dir->filePath(name).toStdString(); }
    void prepare(Setup setup, const std::string& p, const QByteArray& bytes);

    QTemporaryDir* m_dir = nullptr;
    FakeNotifier m_notifier;
    FakeDialogs m_dialogs;
};

void TestHostileFiles::init()
{
    setDisplayDecimalSeparator('.');
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_notifier = FakeNotifier();
    m_dialogs = FakeDialogs();
}

void TestHostileFiles::cleanup()
{
    // A read-only file must not keep the folder from going.
    if (m_dir)
        ::chmod(path("somente-leitura.qzb").c_str(), 0644);
    delete m_dir;
    m_dir = nullptr;
}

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
        QCOMPARE(::mkfifo(p.c_str(), 0644), 0);
        break;
    case Setup::LinkLoop:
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

    QByteArray binary(64 * 1024, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919) % 251);
    QTest::newRow("64 KiB binary") << Setup::Bytes << binary << "não é um projeto do QZ_Brisa";
    QTest::newRow("text without the section")
        << Setup::Bytes << QByteArray("dim.a=40\r\nv0=30\r\n[Outro]\r\nx=1\r\n")
        << "não é um projeto do QZ_Brisa";
    QTest::newRow("empty file") << Setup::Bytes << QByteArray() << "não é um projeto do QZ_Brisa";
    QTest::newRow("section named in a value")
        << Setup::Bytes << QByteArray("titulo=[QZ_Brisa]\r\n") << "não é um projeto do QZ_Brisa";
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
    const QByteArray onDisk = setup == Setup::Bytes ? readAll(file) : QByteArray();

    WindAnalysis a;
    fillWindowProject(a, path("em-curso.qzb"));
    const std::string before = stored(a);

    QCOMPARE(loadProjectFile(a, file, m_notifier, m_dialogs), ProjectResult::Failed);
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
    text += QByteArray(static_cast<int>(kMaxProjectFileSize) - text.size(), 'x');
    QCOMPARE(static_cast<std::size_t>(text.size()), kMaxProjectFileSize);
    writeAll(path("limite.qzb"), text);
    WindAnalysis a;
    QCOMPARE(loadProjectFile(a, path("limite.qzb"), m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(a.DimA, std::string("12"));

    writeAll(path("limite.qzb"), text + "x");
    QCOMPARE(loadProjectFile(a, path("limite.qzb"), m_notifier, m_dialogs), ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(m_notifier.messages[0].text)
                .endsWith(": o arquivo tem 1048577 bytes, mais que o limite de 1048576 bytes."));
    QCOMPARE(a.DimA, std::string("12"));
}

void TestHostileFiles::encodingsAreRecognised_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");

    const QByteArray keys = "cfg.obra=Galp\xC3\xA3o n\xC2\xBA 7 \xE2\x80\x93 S\xC3\xA3o Paulo\r\n"
                            "dim.a=40\r\n";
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
    QVERIFY(saved.contains("\r\ncfg.obra=Galp\xE3o n\xBA 7 \x96 S\xE3o Paulo\r\n"));
    QVERIFY(saved.contains("\r\ndim.a=40\r\n"));

    WindAnalysis again;
    QCOMPARE(loadProjectFile(again, path("obra.qzb"), m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(again.Obra, a.Obra);
}

void TestHostileFiles::sampleProjectIsWindows1252()
{
    // The command line's sample is the format it claims to be.
    const std::string sample =
        qEnvironmentVariable("QZB_TEST_DATA").toStdString() + "/cli/data/galpao.qzb";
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

    QTest::newRow("inside") << QByteArray("120") << QByteArray("200") << 120 << 200;
    QTest::newRow("int limits") << QByteArray("-2147483648") << QByteArray("2147483647") << 0
                                << 466;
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
    QCOMPARE(a.PointerX, markerX);
    QCOMPARE(a.PointerY, markerY);
}

void TestHostileFiles::nonUtf8FileNamesOpenAndSave()
{
    // "caf\xE9.qzb": a Latin-1 name on a UTF-8 system, as old archives hold them.
    // Built from bytes: a QString would turn the byte into U+FFFD.
    const std::string folder = QFile::encodeName(m_dir->path()).toStdString();
    const std::string latin1 = folder + "/caf\xE9.qzb";
    writeAll(latin1, project("dim.a=33\r\n"));
    WindAnalysis a;
    QCOMPARE(loadProjectFile(a, latin1, m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(a.DimA, std::string("33"));
    QCOMPARE(a.FileName, latin1);
    setFieldText(a, Field::DimA, "34");
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Done);
    QVERIFY(readAll(latin1).contains("\r\ndim.a=34\r\n"));
    ::unlink(latin1.c_str());

    // When it fails, the message shows the odd byte rather than dropping it.
    QCOMPARE(loadProjectFile(a, folder + "/n\xE3o.qzb", m_notifier, m_dialogs),
             ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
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
    QTest::newRow("a folder") << "pasta" << -1 << "40"
                              << "Obra"
                              << "é uma pasta, não um arquivo";
    QTest::newRow("under a file") << "existente.qzb/novo.qzb" << 0 << "40"
                                  << "Obra"
                                  << "uma parte do caminho não é uma pasta";
    QTest::newRow("line break in a")
        << "quebra.qzb" << 0644 << "12\nv0=99\n[Injetada]\nk=1"
        << "Obra"
        << "O valor de \"dim.a\" contém uma quebra de linha ou outro caractere de controle";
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
    writeAll(path("existente.qzb"), old);
    const std::string file = path(name.toUtf8().constData());
    if (mode > 0) {
        writeAll(file, old);
        QCOMPARE(::chmod(file.c_str(), static_cast<mode_t>(mode)), 0);
    } else if (mode < 0) {
        QCOMPARE(::mkdir(file.c_str(), 0755), 0);
    }

    WindAnalysis a;
    fillWindowProject(a, file);
    setFieldText(a, Field::DimA, dimA.toStdString());
    a.Obra = obra.toStdString();
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Failed);
    QCOMPARE(m_notifier.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_notifier.messages[0].text),
             "Falha na gravação do arquivo\n" + QString::fromStdString(file) + ": " + cause + ".");
    QCOMPARE(a.FileName, file);
    QVERIFY(a.Modified);
    if (mode > 0)
        QCOMPARE(readAll(file), old);
    QCOMPARE(readAll(path("existente.qzb")), old);
    // No temporary file is left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QStringList{"*.tmp*"}, QDir::Files), QStringList());
}

void TestHostileFiles::pastedLinesNeverReachTheFile()
{
    // Whatever a field holds, the file keeps one key per line: what went in comes back.
    WindAnalysis a;
    setFieldText(a, Field::DimA, "12");
    setFieldText(a, Field::DimB, "20");
    m_dialogs.saveName = path("a.qzb");
    QCOMPARE(saveProjectFile(a, true, m_notifier, m_dialogs), ProjectResult::Done);
    setFieldText(a, Field::DimA, "12\r\nv0=99\r\n[Injetada]\r\nk=1");
    QCOMPARE(saveProjectFile(a, false, m_notifier, m_dialogs), ProjectResult::Failed);
    WindAnalysis reloaded;
    QCOMPARE(loadProjectFile(reloaded, path("a.qzb"), m_notifier, m_dialogs), ProjectResult::Done);
    QCOMPARE(reloaded.DimA, std::string("12"));
    QCOMPARE(reloaded.DimB, std::string("20"));
    QCOMPARE(reloaded.V0Text, a.V0Text);
    QVERIFY(!readAll(path("a.qzb")).contains("Injetada"));
}

void TestHostileFiles::saveOverForeignFileReplacesIt()
{
    // Salvar Como over a file that is not a project (the dialog asked first) writes a
    // clean project, not the old bytes with a section appended.
    QByteArray binary(4096, '\x01');
    binary.replace(100, 9, "\r\nx=1\r\n[");
    writeAll(path("outro.qzb"), binary);
    WindAnalysis a;
    setFieldText(a, Field::DimA, "40");
    m_dialogs.saveName = path("outro.qzb");
    QCOMPARE(saveProjectFile(a, true, m_notifier, m_dialogs), ProjectResult::Done);
    const QByteArray saved = readAll(path("outro.qzb"));
    QVERIFY(saved.startsWith("[QZ_Brisa]\r\nfile.app=QZ_Brisa\r\n"));
    QVERIFY(!saved.contains('\x01'));
}

QTEST_APPLESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
