// Reading a file whose path the user or a data folder names: what the path is gets checked
// before anything is read, so a device, a FIFO or a folder is refused at once, never
// waited on or read without end.

#include "core/BmpPixels.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestRegularFile : public QObject
{
    Q_OBJECT

private slots:
    void paths_data();
    void paths();
    void fifoValueMapIsMissing();
};

void TestRegularFile::paths_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: read
    QTest::newRow("regular") << "regular"
                             << "";
    QTest::newRow("empty") << "empty"
                           << "";
    QTest::newRow("at the limit") << "limit"
                                  << "";
    QTest::newRow("past the limit") << "large"
                                    << "passa do limite de 16 bytes";
    QTest::newRow("missing") << "missing" << u8"o arquivo não existe";
    QTest::newRow("folder") << "folder"
                            << "pasta";
    QTest::newRow("fifo without a writer") << "fifo" << u8"não é um arquivo comum";
    QTest::newRow("/dev/zero") << "zero" << u8"não é um arquivo comum";
    QTest::newRow("empty name") << "noname"
                                << "vazio";
}

void TestRegularFile::paths()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QString path = dir.filePath("f");
    QByteArray content;
    if (kind == "regular")
        content = "abc";
    else if (kind == "limit")
        content = QByteArray(16, 'x');
    else if (kind == "large")
        content = QByteArray(17, 'x');
    if (kind == "regular" || kind == "empty" || kind == "limit" || kind == "large") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("f"));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "zero") {
        path = "/dev/zero";
    } else if (kind == "noname") {
        path.clear();
    }
    try {
        const std::string bytes = readRegularFile(QFile::encodeName(path).toStdString(), 16);
        QVERIFY2(refusal.isEmpty(), "read what should have been refused");
        QCOMPARE(QByteArray::fromStdString(bytes), content);
    } catch (const RegularFileError& e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(!refusal.isEmpty(), qPrintable(message));
        QVERIFY2(message.contains(refusal), qPrintable(message));
    }
}

// A FIFO put in place of a drag chart's value map is refused at once: the command line goes
// on instead of waiting for a writer.
void TestRegularFile::fifoValueMapIsMissing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("qzb_vbtval.bmp");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QVERIFY_THROWS_EXCEPTION(RegularFileError, readBmpFile(QFile::encodeName(path).toStdString()));
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
