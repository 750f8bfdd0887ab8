/*
 * Exercises the convert command from the outside: arguments go in, and the exit status, the error
 * text and the first bytes of the written file come back. Most rows call runQzb inside the test
 * process, while the last test starts the built program to cover what an in-process call cannot.
 * Both kinds share one temporary folder, so output names must not clash between tests.
 */
#include "cli/QzbCommand.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

// "qzb convert": any RTF the reader takes comes out in the format the output names; a file
// that cannot be read stops with the reader's message and status 2.
class TestQzbConvert : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole run, so files from earlier rows are still there. No passing conversion
    // may write x.pdf, because refusals() checks that this name is absent.
    QTemporaryDir dir;

    QString sample()
    {
        return qEnvironmentVariable("QZB_TEST_DATA") + "/report/data/report_libreoffice.rtf";
    }

    int run(const std::vector<std::string>& args, std::string* err = nullptr)
    {
        std::ostringstream out;
        std::ostringstream e;
        const int status =
            runQzb(args, out, e, QCoreApplication::applicationDirPath().toStdString());
        if (err)
            *err = e.str();
        return status;
    }

    // A file that cannot be opened gives an empty array, so the comparison with the expected bytes
    // fails instead of needing its own check.
    QByteArray start(const QString& path, int n)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
    }

private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("rtf") << "saida.rtf" << QByteArray("{\\rtf1");
        // The upper-case extension is deliberate: choosing the format must not depend on case.
        QTest::newRow("pdf") << "saida.PDF" << QByteArray("%PDF-");
        // An ODT file is a ZIP package, hence the ZIP signature.
        QTest::newRow("odt") << "saida.odt" << QByteArray("PK\x03\x04");
        QTest::newRow("html") << "saida.html" << QByteArray("<!DOC");
    }

    void formats()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        const QString out = dir.filePath(name);
        std::string err;
        QCOMPARE(run({"convert", sample().toStdString(), "--out", out.toStdString()}, &err), 0);
        QVERIFY2(err.empty(), err.c_str());
        QCOMPARE(start(out, int(magic.size())), magic);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << QStringList{"convert", "IN"} << 1 << "--out";
        QTest::newRow("no input") << QStringList{"convert", "--out", "x.pdf"} << 1 << "--out";
        QTest::newRow("unknown output")
            << QStringList{"convert", "IN", "--out", "x.doc"} << 1 << ".rtf, .pdf, .odt ou .html";
        QTest::newRow("truncated input") << QStringList{"convert", "BROKEN", "--out", "x.pdf"} << 2
                                         << u8"Não foi possível abrir o arquivo \"quebrado.rtf\"";
        QTest::newRow("missing input")
            << QStringList{"convert", "MISSING", "--out", "x.pdf"} << 2 << "nada.rtf";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString broken = dir.filePath(u8"quebrado.rtf");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two groups are opened and neither is closed, which makes the input truncated.
        f.write("{\\rtf1 {\\b sem fim");
        f.close();
        std::vector<std::string> a;
        for (QString s : args) {
            // MISSING must be replaced before IN, since it contains those letters: the other order
            // would turn it into "MISS", the sample path and "G".
            s.replace("BROKEN", broken)
                .replace("MISSING", dir.filePath("nada.rtf"))
                .replace("IN", sample());
            // Bare output names move into the temporary folder, where the check for a leftover
            // x.pdf looks.
            if (s.endsWith(".pdf") || s.endsWith(".doc"))
                s = dir.filePath(s);
            a.push_back(s.toStdString());
        }
        std::string err;
        QCOMPARE(run(a, &err), status);
        QVERIFY2(QString::fromStdString(err).contains(message), err.c_str());
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
    }

    // The program itself, started without a display.
    void process()
    {
        const QString out = dir.filePath("processo.pdf");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With both variables gone, the child gets neither a display nor a platform choice from
        // the environment.
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/qzb",
                {"convert", sample(), "--out", out});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(start(out, 5), QByteArray("%PDF-"));
    }
};

QTEST_MAIN(TestQzbConvert)
#include "tst_qzbconvert.moc"
