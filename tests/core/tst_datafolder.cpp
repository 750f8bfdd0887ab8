// Where the programs find their data: beside themselves in the build folder, in the share
// folder once installed, or where --data says.

#include "core/DataFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void locate_data();
    void locate();
};

void TestDataFolder::locate_data()
{
    QTest::addColumn<QStringList>("folders"); // made under a fresh prefix
    QTest::addColumn<QString>("given");       // --data, relative to the prefix; empty: none
    QTest::addColumn<QString>("found");       // relative to the prefix

    QTest::newRow("build folder") << QStringList{"bin/Imagens"} << ""
                                  << "bin";
    QTest::newRow("installed") << QStringList{"bin", "share/qz-brisa/Imagens"} << ""
                               << "share/qz-brisa";
    // A build folder run from inside an installed prefix still uses its own pictures.
    QTest::newRow("beside the program wins")
        << QStringList{"bin/Imagens", "share/qz-brisa/Imagens"} << ""
        << "bin";
    QTest::newRow("share folder without pictures") << QStringList{"bin", "share/qz-brisa"} << ""
                                                   << "bin";
    QTest::newRow("nothing anywhere: the program's folder, to name in the messages")
        << QStringList{"bin"} << ""
        << "bin";
    QTest::newRow("--data wins over both")
        << QStringList{"bin/Imagens", "share/qz-brisa/Imagens", "meus dados"} << "meus dados"
        << "meus dados";
    // What is missing there is reported when it is read, not hidden by another folder.
    QTest::newRow("--data without pictures") << QStringList{"bin/Imagens", "vazia"} << "vazia"
                                             << "vazia";
}

void TestDataFolder::locate()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, given);
    QFETCH(QString, found);

    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    for (const QString& f : folders)
        QVERIFY(QDir(prefix.path()).mkpath(f));
    const auto under = [&prefix](const QString& relative) {
        return QDir::cleanPath(prefix.path() + QLatin1Char('/') + relative);
    };

    const DataFolder data =
        DataFolder::locate(under(QStringLiteral("bin")).toStdString(),
                           given.isEmpty() ? std::string() : under(given).toStdString());
    QCOMPARE(QDir::cleanPath(QString::fromStdString(data.root())), under(found));
    QCOMPARE(QString::fromStdString(data.imagePath("mapa.bmp")),
             QString::fromStdString(data.root()) + QStringLiteral("/Imagens/mapa.bmp"));
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
