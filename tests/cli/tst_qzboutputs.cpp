#include "cli/QzbCommand.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What "qzb report", "convert" and "diagrams" write: files saved as a project is saved (a
// read-only file or anything but a regular file is refused and stays as it was, a failed
// save says which folder and why), under the names the command line gave, byte for byte.

namespace {
enum class Target
{
    ReadOnlyFile, // a file of mode 0444
    Fifo,         // a FIFO without a reader
    MissingFolder // a name in a folder that does not exist
};

// The names in a folder, as the system's bytes.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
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
    QCOMPARE(::write(fd, bytes.constData(), std::size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}
} // namespace

Q_DECLARE_METATYPE(Target)

class TestQzbOutputs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedTargetsStayAsTheyWere_data();
    void refusedTargetsStayAsTheyWere();
    void commandLineNamesAreTheSystemsBytes_data();
    void commandLineNamesAreTheSystemsBytes();
    void longOutputNamesSave_data();
    void longOutputNamesSave();

private:
    std::string folder() const { return QFile::encodeName(m_dir->path()).toStdString(); }
    // The arguments with IN (the sample RTF) and PROJECT (the sample project) filled in.
    int run(std::vector<std::string> args, std::string* err = nullptr);

    QTemporaryDir* m_dir = nullptr;
};

void TestQzbOutputs::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestQzbOutputs::cleanup()
{
    // By bytes: QTemporaryDir cannot name, nor remove, what is not valid UTF-8.
    for (const std::string& name : namesIn(folder())) {
        std::error_code ec;
        std::filesystem::remove_all(folder() + "/" + name, ec);
    }
    delete m_dir;
    m_dir = nullptr;
}

int TestQzbOutputs::run(std::vector<std::string> args, std::string* err)
{
    for (std::string& a : args) {
        if (a == "IN")
            a = testDataPath("report/data/report_libreoffice.rtf").toStdString();
        else if (a == "PROJECT")
            a = testDataPath("cli/data/galpao.qzb").toStdString();
    }
    std::ostringstream out;
    std::ostringstream e;
    // No data folder: the report says which pictures it left out, and is written.
    const int status = runQzb(args, out, e, QDir::tempPath().toStdString());
    if (err)
        *err = e.str();
    return status;
}

void TestQzbOutputs::refusedTargetsStayAsTheyWere_data()
{
    QTest::addColumn<QStringList>("command"); // OUT stands for the target
    QTest::addColumn<QString>("name");        // of the target, in the folder made for the test
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("cause");

    const QString readOnly = "o arquivo é somente leitura";
    const QString fifo = "não é um arquivo comum (é um dispositivo, um FIFO ou um soquete)";
    const QStringList report{"report", "PROJECT", "--out", "OUT"};
    const QStringList convert{"convert", "IN", "--out", "OUT"};
    const QStringList diagrams{"diagrams", "PROJECT", "--out", "OUT"};
    QTest::newRow("report over a read-only file")
        << report << "r.rtf" << Target::ReadOnlyFile << readOnly;
    QTest::newRow("report over a FIFO") << report << "r.pdf" << Target::Fifo << fifo;
    QTest::newRow("report into a missing folder")
        << report << "falta/r.html" << Target::MissingFolder << "a pasta não existe";
    QTest::newRow("convert over a read-only file")
        << convert << "c.odt" << Target::ReadOnlyFile << readOnly;
    QTest::newRow("convert over a FIFO") << convert << "c.rtf" << Target::Fifo << fifo;
    QTest::newRow("diagrams over a read-only picture")
        << diagrams << "ce_paredes_0.png" << Target::ReadOnlyFile << readOnly;
}

void TestQzbOutputs::refusedTargetsStayAsTheyWere()
{
    QFETCH(QStringList, command);
    QFETCH(QString, name);
    QFETCH(Target, target);
    QFETCH(QString, cause);

    const std::string file = folder() + "/" + name.toStdString();
    switch (target) {
    case Target::ReadOnlyFile:
        writeAll(file, "antigo");
        QCOMPARE(::chmod(file.c_str(), 0444), 0);
        break;
    case Target::Fifo:
        QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
        break;
    case Target::MissingFolder:
        break;
    }
    std::vector<std::string> args;
    for (const QString& a : command)
        args.push_back(a == "OUT" ? (name.endsWith(".png") ? folder() : file) : a.toStdString());

    std::string err;
    QCOMPARE(run(args, &err), 1);
    // Where and why, in the user's words; never "Unknown error".
    const QString fileName = name.section('/', -1);
    const QString where = QString::fromStdString(file).section('/', 0, -2);
    const QString message = "Não foi possível gravar o arquivo \"" + fileName + "\" na pasta \"" +
                            where + "\": " + cause + ".";
    QVERIFY2(QString::fromStdString(err).contains(message), err.c_str());

    struct stat st
    {
    };
    switch (target) {
    case Target::ReadOnlyFile:
        QCOMPARE(readAll(file), QByteArray("antigo"));
        QCOMPARE(::stat(file.c_str(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0444);
        break;
    case Target::Fifo:
        QCOMPARE(::stat(file.c_str(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        break;
    case Target::MissingFolder:
        QVERIFY(::access(file.c_str(), F_OK) != 0);
        break;
    }
    // Nothing else in the folder: no temporary left behind.
    for (const std::string& n : namesIn(folder()))
        QVERIFY2(n == name.section('/', 0, 0).toStdString() || n.rfind("ce_", 0) == 0, n.c_str());
}

void TestQzbOutputs::commandLineNamesAreTheSystemsBytes_data()
{
    // "\xE9" is é in Latin-1: not UTF-8, and still a name the system takes.
    QTest::addColumn<QByteArray>("input"); // copied from the sample under this name; or empty
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("output"); // what must exist afterwards, in the folder
    QTest::newRow("report --out") << QByteArray()
                                  << QStringList{"report", "PROJECT", "--out", "OUT"}
                                  << QByteArray("relat\xE9rio.rtf");
    QTest::newRow("convert, input and --out") << QByteArray("entr\xE9"
                                                            "e.rtf")
                                              << QStringList{"convert", "INPUT", "--out", "OUT"}
                                              << QByteArray("sa\xED"
                                                            "da.html");
    QTest::newRow("diagrams --out folder")
        << QByteArray() << QStringList{"diagrams", "PROJECT", "--out", "OUT"}
        << QByteArray("desenhos \xE9/ce_paredes_0.png");
}

void TestQzbOutputs::commandLineNamesAreTheSystemsBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, command);
    QFETCH(QByteArray, output);

    const std::string inputPath = folder() + "/" + input.toStdString();
    if (!input.isEmpty()) {
        QFile sample(testDataPath("report/data/report_libreoffice.rtf"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        writeAll(inputPath, sample.readAll());
    }
    const std::string out = folder() + "/" + output.toStdString();
    const std::string outArg = output.contains('/') ? out.substr(0, out.rfind('/')) : out;
    std::vector<std::string> args;
    for (const QString& a : command)
        args.push_back(a == "INPUT" ? inputPath : a == "OUT" ? outArg : a.toStdString());

    std::string err;
    QCOMPARE(run(args, &err), 0);
    // Exactly the bytes given: no file under a name with U+FFFD in place of the byte.
    QVERIFY2(::access(out.c_str(), F_OK) == 0, err.c_str());
    const std::string top =
        output.left(output.indexOf('/') < 0 ? output.size() : output.indexOf('/')).toStdString();
    std::vector<std::string> expected{top};
    if (!input.isEmpty())
        expected.push_back(input.toStdString());
    std::sort(expected.begin(), expected.end());
    QVERIFY(namesIn(folder()) == expected);
}

void TestQzbOutputs::longOutputNamesSave_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("extension");
    QTest::newRow("report") << QStringList{"report", "PROJECT", "--out", "OUT"} << ".pdf";
    QTest::newRow("convert") << QStringList{"convert", "IN", "--out", "OUT"} << ".rtf";
}

void TestQzbOutputs::longOutputNamesSave()
{
    QFETCH(QStringList, command);
    QFETCH(QString, extension);
    // 255 bytes, the most a name may have; saved twice, the second time over the first.
    const std::string name = std::string(251, 'r') + extension.toStdString();
    const std::string file = folder() + "/" + name;
    std::vector<std::string> args;
    for (const QString& a : command)
        args.push_back(a == "OUT" ? file : a.toStdString());
    for (int i = 0; i < 2; ++i) {
        std::string err;
        QCOMPARE(run(args, &err), 0);
        QVERIFY2(::access(file.c_str(), F_OK) == 0, err.c_str());
        QVERIFY(namesIn(folder()) == std::vector<std::string>{name});
    }
}

QTEST_MAIN(TestQzbOutputs)
#include "tst_qzboutputs.moc"
