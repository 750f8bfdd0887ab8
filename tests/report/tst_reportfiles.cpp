// qzb report writes the four formats; readers we did not write (LibreOffice Writer,
// pdftotext) find every heading, value, table and picture in them.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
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

// The four projects the reports are made of, by the name the tests give them.
QString projectOf(const QString& kind)
{
    if (kind == "shed")
        return fixture("report/data/galpao_uma_agua.qzb");
    if (kind == "gable")
        return fixture("report/data/galpao_duas_aguas.qzb");
    if (kind == "arch")
        return fixture("report/data/galpao_arco.qzb");
    return fixture("report/data/predio.qzb");
}

const QStringList kKinds{"shed", "gable", "arch", "tall"};

// What every report shows, and what each kind shows besides.
QStringList expectedTexts(const QString& kind)
{
    QStringList t{
        "1. AÇÃO DO VENTO NA EDIFICAÇÃO", "1.1. DETERMINAÇÃO DA PRESSÃO DINÂMICA DO VENTO",
        "1.1.1. Velocidade básica do vento", "1.1.2. Fator topográfico S1",
        "1.1.3. Fator que relaciona rugosidade, dimensões da edificação e altura sobre o "
        "terreno S2",
        "1.1.4. Fator estatístico S3", "1.1.5. Pressão dinâmica",
        "Velocidade característica do vento",
        "Cliente:", "Responsável:", "Relatório gerado pelo QZ_Brisa",
        // What a reviewer checks first.
        "Dados do cálculo", "Programa", "QZ_Brisa versão", "Data do relatório",
        "NBR 6123:1988 — Forças devidas ao vento em edificações", "Arquivo do projeto",
        QFileInfo(projectOf(kind)).fileName(), "Dados de entrada", "Tipo de edificação",
        "a (maior dimensão horizontal)", "Categoria de rugosidade (S2)",
        "Classe da edificação (S2)", "Grupo (S3)", "Unidade de força",
        "S2 = b·Fr·(z/10)^p =", "Responsável técnico", "Registro profissional (CREA/CAU):"};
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
          << "Galpão com telhado de uma água"
          << "A1 = 4.00 m²; C1 = 6.50 m²"
          << "Taludes e morros: z = 9.53 m; d = 60 m; θ = 12°"
          << "B (a norma indica a classe B pela maior dimensão da edificação)"
          << "S2 = b·Fr·(z/10)^p = 1.00 × 0.98 × ("
          << "Registro profissional (CREA/CAU): CREA-RS 098765"
          << "q = 161.47 kgf/m²"; // class B, as the file has it
    } else if (kind == "gable") {
        t << "1.3. COEFICIENTES DE FORMA EXTERNO PARA TELHADOS COM DUAS ÁGUAS"
          << "Galpão com telhado de duas águas"
          << "sem aberturas informadas"
          << "Curitiba — latitude -25.43°, longitude -49.27°"
          << "Quatro faces igualmente permeáveis"
          << "Registro profissional (CREA/CAU): CREA-PR 123456/D";
    } else if (kind == "arch") {
        t << "1.3. COEFICIENTES DE FORMA EXTERNO PARA TELHADOS DE SEÇÃO CIRCULAR"
          << "Galpão com telhado em arco"
          << "Edificação efetivamente estanque"
          << "Registro profissional (CREA/CAU): CREA-BA 654321";
    } else {
        t << "2. COEFICIENTES DE ARRASTO"
          << "3. CARREGAMENTO"
          << "Construtora Horizonte Ltda."
          << "Eng. José Antônio Peçanha"
          << "Vales profundos, protegidos de ventos de qualquer direção"
          << "Vento de baixa turbulência"
          << "Prédio com múltiplos pavimentos"
          << "Altura do pavimento"
          << "Vento a 0°: l1 = b = 15.00 m; l2 = a = 30.00 m; l1/l2 = 0.50; h/l1 = 3.00"
          << "Vento a 90°: l1 = a = 30.00 m; l2 = b = 15.00 m; l1/l2 = 2.00; h/l1 = 1.50";
    }
    return t;
}

// A heading of the report: numbered ("1.2. COEFICIENTES…", "2. Coeficientes…") or one of the
// titles that stand over a table or a picture.
bool isHeading(const QString& line)
{
    static const QRegularExpression numbered("^\\d+(\\.\\d+)*\\.\\s+\\S");
    static const QStringList titles{"Dados do cálculo", "Dados de entrada", "Vento a 0º",
                                    "Vento a 90º",      "Vento a -90º",     "Responsável técnico"};
    return numbered.match(line).hasMatch() || titles.contains(line);
}

// One page of a PDF as pdftotext -bbox sees it: the last line of the body, where it ends,
// and the foot (its text and where it starts), in points from the top.
struct PageText
{
    QString lastLine;
    double lastLineBottom = 0;
    QString foot;
    double footTop = 0;
};

QList<PageText> pageTexts(const QString& pdf, bool withFoot = true)
{
    const Result r =
        run(QStandardPaths::findExecutable("pdftotext"), {"-bbox", "-enc", "UTF-8", pdf, "-"});
    QList<PageText> pages;
    static const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                         "xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (const QString& page : QString::fromUtf8(r.out).split("<page ").mid(1)) {
        // Words by line (their top), the lines in order down the page.
        QMap<int, QStringList> lines;
        QMap<int, double> bottoms;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int top = qRound(m.captured(2).toDouble());
            lines[top] << m.captured(4);
            bottoms[top] = std::max(bottoms.value(top), m.captured(3).toDouble());
        }
        PageText p;
        if (lines.size() < 2)
            return {};
        auto foot = lines.end();
        p.footTop = 842; // A4's height: the page's foot when it has no line there
        if (withFoot) {
            foot = std::prev(foot);
            p.foot = foot.value().join(' ');
            p.footTop = foot.key();
        }
        const auto last = std::prev(foot);
        p.lastLine = last.value().join(' ');
        p.lastLineBottom = bottoms.value(last.key());
        pages << p;
    }
    return pages;
}

// Whether anything is drawn on a page's picture (50 dpi) between two heights in points.
bool inkBetween(const QImage& page, double fromPt, double toPt)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const int from = std::max(0, int(fromPt * 50 / 72));
    const int to = std::min(grey.height(), int(toPt * 50 / 72));
    for (int y = from; y < to; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (row[x] < 160)
                return true;
    }
    return false;
}

// A page of a PDF as pdftoppm draws it at 50 dpi, in grey or in colour; null on failure.
QImage renderPage(const QString& pdf, int page, const QString& prefix, bool grey)
{
    QStringList args{
        "-r", "50", "-singlefile", "-f", QString::number(page), "-l", QString::number(page)};
    if (grey)
        args << "-gray";
    if (run(QStandardPaths::findExecutable("pdftoppm"), args + QStringList{pdf, prefix}).status !=
        0)
        return QImage();
    return QImage(prefix + (grey ? ".pgm" : ".ppm"));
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
    void libreOfficeLaysOutOurOdt();
    void refusedProjectWritesNothing();
    void siteIsNamed();
    void decimalCommaThroughout();
    void badOutputNames_data();
    void badOutputNames();

private:
    void verifyTitleNotStranded(const QString& pdf, int pageNumber, const PageText& page);

    QTemporaryDir m_dir;
};

void TestReportFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Reports of both kinds in every format, shared by the tests below. The decimal point
    // of the C locale keeps the expected numbers fixed.
    qputenv("LC_ALL", "C");
    for (const QString& kind : kKinds) {
        const QString project = projectOf(kind);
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
    QTest::newRow("mono-pitch shed with openings") << "shed";
    QTest::newRow("gable shed") << "gable";
    QTest::newRow("arched shed") << "arch";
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
    QVERIFY(!text.contains("example"));

    // Every picture, drawing or formula, at print resolution and stored lossless: lines
    // and letters kept as JPEG would blur.
    const QString pdfimages = QStandardPaths::findExecutable("pdfimages");
    QVERIFY2(!pdfimages.isEmpty(), "pdfimages is missing: run scripts/deps.sh");
    const Result list = run(pdfimages, {"-list", pdf});
    QCOMPARE(list.status, 0);
    int pictures = 0;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const QString& line : QString::fromUtf8(list.out).split('\n').mid(2)) {
        const QStringList column = line.simplified().split(' ');
        if (column.size() < 14)
            continue;
        ++pictures;
        QVERIFY2(column[8] != "jpeg", qPrintable(line));
        QVERIFY2(column[12].toInt() >= 300 && column[13].toInt() >= 300, qPrintable(line));
    }
    QVERIFY(pictures >= 5);

    // Page by page: the program and "página N de M" at the foot of each, and no page whose
    // last line of text is a heading or a title with nothing under it.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm is missing: run scripts/deps.sh");
    const QList<PageText> pages = pageTexts(pdf);
    QVERIFY(pages.size() >= 2);
    const int count = int(pages.size());
    for (int i = 0; i < count; ++i) {
        const PageText& page = pages[i];
        const QString foot = QString("página %1 de %2").arg(i + 1).arg(count);
        QVERIFY2(page.foot.contains(foot), qPrintable(foot + " missing: " + page.foot));
        QVERIFY2(page.foot.contains(QRegularExpression("^QZ_Brisa \\d")),
                 qPrintable(QString("program missing on page %1").arg(i + 1)));
        if (i + 1 < count)
            verifyTitleNotStranded(pdf, i + 1, page);
    }
}

// A title may close the text of a page when the picture or table it stands over follows it
// there: something is drawn between it and the page's foot.
void TestReportFiles::verifyTitleNotStranded(const QString& pdf, int pageNumber,
                                             const PageText& page)
{
    if (!isHeading(page.lastLine))
        return;
    const QImage picture = renderPage(pdf, pageNumber, m_dir.filePath("page"), true);
    QVERIFY(!picture.isNull());
    QVERIFY2(inkBetween(picture, page.lastLineBottom + 3, page.footTop - 3),
             qPrintable(QString("page %1 of %2 ends with \"%3\"")
                            .arg(pageNumber)
                            .arg(QFileInfo(pdf).fileName(), page.lastLine)));
}

// LibreOffice Writer lays our ODF file out as we do: the chapter banner in blue across the
// text, no page ending on a heading.
void TestReportFiles::libreOfficeLaysOutOurOdt()
{
    if (soffice().isEmpty())
        QSKIP("LibreOffice Writer is missing: run scripts/deps.sh");
    QTemporaryDir profile;
    const QString out = m_dir.filePath("lo-odt");
    QVERIFY(QDir().mkpath(out));
    QStringList inputs;
    for (const QString& kind : kKinds)
        inputs << m_dir.filePath(kind + ".odt");
    const QStringList args{"-env:UserInstallation=" +
                               QUrl::fromLocalFile(profile.path()).toString(),
                           "--headless",
                           "--norestore",
                           "--convert-to",
                           "pdf",
                           "--outdir",
                           out};
    const Result r = run(soffice(), args + inputs, 240000);
    QVERIFY2(r.status == 0, r.err.constData());
    for (const QString& kind : kKinds) {
        const QString pdf = out + "/" + kind + ".pdf";
        const QList<PageText> pages = pageTexts(pdf, false);
        QVERIFY2(pages.size() >= 2, qPrintable(pdf));
        for (int i = 0; i + 1 < int(pages.size()); ++i)
            verifyTitleNotStranded(pdf, i + 1, pages[i]);
        // The banner: its text in white on the blue of the cell, across the text's width.
        int widest = 0;
        for (const int page : {1, 2}) {
            const QImage picture = renderPage(pdf, page, m_dir.filePath(kind + "-lo"), false);
            for (int y = 0; y < picture.height(); ++y) {
                int run = 0;
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    const bool blue = std::abs(c.red() - 46) < 8 && std::abs(c.green() - 48) < 8 &&
                                      std::abs(c.blue() - 146) < 8;
                    run = blue ? run + 1 : 0;
                    widest = std::max(widest, run);
                }
            }
        }
        // 17 cm of text at 50 dpi are 335 pixels.
        QVERIFY2(widest > 300, qPrintable(QString("%1: banner %2 px wide").arg(kind).arg(widest)));
    }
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
    QStringList inputs;
    for (const QString& kind : kKinds)
        inputs << m_dir.filePath(kind + ".rtf");
    for (const QString format : {"txt:Text (encoded):UTF8", "html"}) {
        const Result r =
            run(soffice(), common + QStringList{"--convert-to", format, "--outdir", out} + inputs,
                240000);
        QVERIFY2(r.status == 0, r.err.constData());
    }

    for (const QString& kind : kKinds) {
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
        // The job header, the data of the calculation, the inputs and the chapter box; a
        // shed's net coefficients and pressures, a multi-storey building's storey forces.
        QCOMPARE(tables, kind == "tall" ? 5 : 6);
        QCOMPARE(images, pictures);
        // Mono-pitch shed: the map, 10 formula pictures, 2 wall, 3 roof and 4 Cpi drawings.
        // Multi-storey: the map, 5 formula pictures, the drag chart and the storey forces'
        // profile.
        if (kind == "shed" || kind == "tall")
            QCOMPARE(pictures, kind == "shed" ? 20 : 8);
    }
}

// The site saved with the project (v0.lat, v0.lon) is named beside V0.
// Under a Brazilian locale every number of the report has the decimal comma, those the
// calculation writes (z for S2) as those of the drawings.
void TestReportFiles::decimalCommaThroughout()
{
    const QString html = m_dir.filePath("tall-pt.html");
    qputenv("LC_ALL", "pt_BR.UTF-8");
    const Result r = qzb({"report", projectOf("tall"), "--out", html});
    qputenv("LC_ALL", "C");
    QVERIFY2(r.status == 0, r.err.constData());
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(readAll(html)));
    const QString text = doc.toPlainText();
    QVERIFY2(text.contains("45,00 m"), "z for S2 without the comma");
    QVERIFY(!text.contains("45.00"));
}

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
