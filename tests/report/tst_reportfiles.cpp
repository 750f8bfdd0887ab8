// qzb report writes the four formats; readers we did not write (LibreOffice Writer,
// pdftotext) find every heading, value, table and picture in them.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString fixture(const QString& path)
{
    return qEnvironmentVariable("QZB_TEST_DATA") + "/" + path;
}

struct Result
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Result run(const QString& program, const QStringList& args, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    Result r;
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

Result qzb(const QStringList& args)
{
    return run(QCoreApplication::applicationDirPath() + "/qzb", args);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whitespace folded to single spaces: readers break lines and pad as they like.
QString folded(const QString& text)
{
    return text.simplified();
}

// What every report shows, and what each kind shows besides.
QStringList expectedTexts(const QString& kind)
{
    QStringList t{"1. AÇÃO DO VENTO NA EDIFICAÇÃO",
                  "1.1. DETERMINAÇÃO DA PRESSÃO DINÂMICA DO VENTO",
                  "1.1.1. Velocidade básica do vento",
                  "1.1.2. Fator topográfico S1",
                  "1.1.3. Fator que relaciona rugosidade, dimensões da edificação e altura sobre o "
                  "terreno S2",
                  "1.1.4. Fator estatístico S3",
                  "1.1.5. Pressão dinâmica",
                  "Velocidade característica do vento",
                  "Cliente:",
                  "Responsável:",
                  "Relatório gerado pelo QZ_Brisa"};
    if (kind == "shed") {
        t << "1.2. COEFICIENTES DE FORMA EXTERNO PARA PAREDES"
          << "1.3. COEFICIENTES DE FORMA EXTERNO PARA TELHADOS COM UMA ÁGUA"
          << "1.4. COEFICIENTES DE PRESSÃO INTERNA"
          << "Vento a -90º"
          << "Cooperativa Agrícola São João"
          << "Vo = 40 m/s"
          << "Inclinação média do talude ou encosta do morro"
          << "Em função da altura com"
          << "Maior dimensão horizontal da edificação"
          << "q = 161.47 kgf/m²"; // class B, as the file has it
    } else {
        t << "2. COEFICIENTES DE ARRASTO"
          << "3. CARREGAMENTO"
          << "Construtora Horizonte Ltda."
          << "Eng. José Antônio Peçanha"
          << "Vales profundos, protegidos de ventos de qualquer direção"
          << "Vento de baixa turbulência";
    }
    return t;
}

QString soffice()
{
    return QStandardPaths::findExecutable("soffice");
}
} // namespace

class TestReportFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void allFormats_data();
    void allFormats();
    void libreOfficeReadsOurRtf();
    void refusedProjectWritesNothing();
    void siteIsNamed();
    void badOutputNames_data();
    void badOutputNames();

private:
    QTemporaryDir m_dir;
};

void TestReportFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Reports of both kinds in every format, shared by the tests below. The decimal point
    // of the C locale keeps the expected numbers fixed.
    qputenv("LC_ALL", "C");
    for (const QString& kind : {"shed", "tall"}) {
        const QString project =
            fixture(kind == "shed" ? "report/data/galpao_uma_agua.qzb" : "report/data/predio.qzb");
        for (const QString ext : {"rtf", "pdf", "odt", "html"}) {
            const QString out = m_dir.filePath(kind + "." + ext);
            const Result r = qzb({"report", project, "--out", out});
            QVERIFY2(r.status == 0, r.err.constData());
            const QJsonObject o = QJsonDocument::fromJson(r.out).object();
            QCOMPARE(o["file"].toString(), out);
            QVERIFY2(o["notices"].toArray().isEmpty(), r.out.constData());
        }
    }
}

void TestReportFiles::allFormats_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("mono-pitch shed") << "shed";
    QTest::newRow("multi-storey") << "tall";
}

void TestReportFiles::allFormats()
{
    QFETCH(QString, kind);
    QVERIFY(readAll(m_dir.filePath(kind + ".rtf")).startsWith("{\\rtf1"));
    QVERIFY(readAll(m_dir.filePath(kind + ".odt")).startsWith("PK"));
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(kind + ".html")));
    for (const QString& t : expectedTexts(kind)) {
        QString escaped = t.toHtmlEscaped();
        QVERIFY2(folded(html).contains(escaped), qPrintable(t));
    }

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is missing: run scripts/deps.sh");
    const QString pdf = m_dir.filePath(kind + ".pdf");
    QVERIFY(readAll(pdf).startsWith("%PDF-"));
    const Result r = run(pdftotext, {"-enc", "UTF-8", pdf, "-"});
    QCOMPARE(r.status, 0);
    // The fonts' ligatures ("ﬁ") come out as one character; compatibility folding splits them.
    const QString text = folded(QString::fromUtf8(r.out).normalized(QString::NormalizationForm_KC));
    for (const QString& t : expectedTexts(kind))
        QVERIFY2(text.contains(t.normalized(QString::NormalizationForm_KC)),
                 qPrintable(t + " not in the PDF"));
}

void TestReportFiles::libreOfficeReadsOurRtf()
{
    if (soffice().isEmpty())
        QSKIP("LibreOffice Writer is missing: run scripts/deps.sh");
    // A profile of its own, so a running LibreOffice (or another test) does not interfere.
    QTemporaryDir profile;
    const QString out = m_dir.filePath("lo");
    QVERIFY(QDir().mkpath(out));
    const QStringList common{"-env:UserInstallation=" +
                                 QUrl::fromLocalFile(profile.path()).toString(),
                             "--headless", "--norestore"};
    const QStringList inputs{m_dir.filePath("shed.rtf"), m_dir.filePath("tall.rtf")};
    for (const QString& format : {"txt:Text (encoded):UTF8", "html"}) {
        const Result r =
            run(soffice(), common + QStringList{"--convert-to", format, "--outdir", out} + inputs,
                240000);
        QVERIFY2(r.status == 0, r.err.constData());
    }

    for (const QString& kind : {"shed", "tall"}) {
        const QString text = folded(QString::fromUtf8(readAll(out + "/" + kind + ".txt")));
        QVERIFY2(!text.isEmpty(), qPrintable(kind));
        for (const QString& t : expectedTexts(kind))
            QVERIFY2(text.contains(t), qPrintable(t + " not read back from " + kind + ".rtf"));
        // The rule of 60 em dashes survives as one run of them.
        QVERIFY(text.contains(QString(60, QChar(0x2014))));

        // Tables and pictures: as many in LibreOffice's reading as we wrote.
        const QByteArray rtf = readAll(m_dir.filePath(kind + ".rtf"));
        const int pictures = int(rtf.count("{\\pict"));
        const QString html = QString::fromUtf8(readAll(out + "/" + kind + ".html"));
        const int tables = int(
            html.count(QRegularExpression("<table\\b", QRegularExpression::CaseInsensitiveOption)));
        const int images = int(
            html.count(QRegularExpression("<img\\b", QRegularExpression::CaseInsensitiveOption)));
        // The job header and the chapter box.
        QCOMPARE(tables, 2);
        QCOMPARE(images, pictures);
        // Shed: the map, 10 formula pictures, 2 wall, 3 roof and 4 Cpi drawings. Multi-storey:
        // the map, 5 formula pictures, the drag chart and the load diagram.
        QCOMPARE(pictures, kind == "shed" ? 20 : 8);
    }
}

// The site saved with the project (v0.lat, v0.lon) is named beside V0.
void TestReportFiles::siteIsNamed()
{
    QFile html(m_dir.filePath("shed.html"));
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    QVERIFY(text.contains("Localidade: latitude -23.55°, longitude -46.63°"));
}

void TestReportFiles::refusedProjectWritesNothing()
{
    const QString out = m_dir.filePath("refused.pdf");
    const Result r = qzb({"report", fixture("cli/data/dim_vazia.qzb"), "--out", out});
    QCOMPARE(r.status, 2);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QVERIFY(o["error"].toString().contains("deve ter um valor definido"));
    QVERIFY(!QFile::exists(out));
}

void TestReportFiles::badOutputNames_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no --out") << QStringList{"report", fixture("report/data/predio.qzb")}
                              << "--out";
    QTest::newRow("unknown extension")
        << QStringList{"report", fixture("report/data/predio.qzb"), "--out", "r.docx"}
        << ".rtf, .pdf, .odt ou .html";
    QTest::newRow("folder missing")
        << QStringList{"report", fixture("report/data/predio.qzb"), "--out", "/nao/existe/r.rtf"}
        << "Não foi possível gravar";
}

void TestReportFiles::badOutputNames()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Result r = qzb(args);
    QCOMPARE(r.status, 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
}

QTEST_GUILESS_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"
