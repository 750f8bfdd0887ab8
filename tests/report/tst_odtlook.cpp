// The ODF file of a report carries what Qt's writer leaves out: the chapter banner's blue,
// tables as wide as the text, pictures placed on their line, headings kept with what
// follows. Checked on the package's content; LibreOffice's reading is in tst_reportfiles.

#include "report/DocumentExport.h"
#include "report/ReportWriter.h"
#include "report/ZipPackage.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

namespace {
// Builds a short report in memory, exports it as an ODF text package and reads the markup of its
// content.xml back to check the look it carries. Report writes the text and keeps the exported
// XML; styleHolding then finds the style of the element around a given text, and styleProperties
// returns what that style sets. The tests on the look make a Report of their own, so they share no
// state. The two package tests work on the zip functions alone, with bytes they make themselves.
QString contentOf(const QByteArray& odt)
{
    const auto entries = readZipPackage(odt);
    if (!entries)
        return {};
    for (const PackageEntry& e : *entries)
        if (e.name == "content.xml")
            return QString::fromUtf8(e.data);
    return {};
}

// The properties element of an automatic style, by name.
QString styleProperties(const QString& xml, const QString& name)
{
    // Takes the first element inside the style, so a style with several properties elements shows
    // just its first. A name that is not found gives an empty string.
    const QRegularExpression style(
        QStringLiteral("<style:style style:name=\"%1\"[^>]*>\\s*(<[^>]*>)")
            .arg(QRegularExpression::escape(name)));
    return style.match(xml).captured(1);
}

// The style of the element that holds the text.
QString styleHolding(const QString& xml, const QString& element, const QString& text)
{
    const qsizetype at = xml.indexOf(text);
    // The space after the element name keeps a search for table:table from stopping at
    // table:table-cell. The last opening tag before the text is the one nearest to it, and the
    // first style-name from there on is that tag's own.
    const qsizetype start = xml.lastIndexOf("<" + element + " ", at);
    const QRegularExpression name(QStringLiteral("style-name=\"([^\"]+)\""));
    return name.match(xml.mid(start, at - start)).captured(1);
}

struct Report
{
    QTextDocument doc;
    StyleSet styles = StyleSet::builtIn();
    QString xml;

    Report()
    {
        // The order matters: keepLastWithNext() concerns the paragraph just written, here the wind
        // line, so it comes before the picture is added.
        ReportWriter w;
        w.bindDocument(&doc, &styles);
        w.addHeading(QStringLiteral("Ação do vento"), true, false, false, true);
        w.addHeading(QStringLiteral("Pressão dinâmica"), false, true, false, true);
        w.addText(QStringLiteral("Vento a 0º"), 2, 0);
        w.keepLastWithNext();
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        w.addPicture(picture, 0, 0); // on the baseline
        w.addText(QStringLiteral("S1 ="), 0, 0);
        w.addPicture(picture, -1, 1); // centred on the line
        w.addText(QStringLiteral("Texto comum"), 0, 0);
        xml = contentOf(documentBytes(doc, styles, DocumentFormat::Odt));
    }
};
} // namespace

class TestOdtLook : public QObject
{
    Q_OBJECT

private slots:
    void packageReadsBackWhatItWrote();
    void bannerIsBlueAndAsWideAsTheText();
    void picturesPlacedOnTheirLine();
    void headingsKeptWithWhatFollows();
    void notAPackageIsNotRead();
};

void TestOdtLook::packageReadsBackWhatItWrote()
{
    const std::vector<PackageEntry> entries{
        {"mimetype", "application/vnd.oasis.opendocument.text"},
        {"content.xml", QByteArray(5000, 'x') + "ação"},
        {"empty", QByteArray()},
    };
    const QByteArray zip = writeZipPackage(entries);
    // An ODF package starts with its type, stored, at a fixed place.
    QCOMPARE(zip.mid(30, 8), QByteArray("mimetype"));
    // A zip local header takes 30 bytes, then comes the name of 8, so the data starts at 38 and
    // runs for the 39 bytes of the type.
    QCOMPARE(zip.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
    const auto back = readZipPackage(zip);
    QVERIFY(back);
    QCOMPARE(back->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE((*back)[i].name, entries[i].name);
        QCOMPARE((*back)[i].data, entries[i].data);
    }
}

void TestOdtLook::bannerIsBlueAndAsWideAsTheText()
{
    Report r;
    QVERIFY(!r.xml.isEmpty());
    // The heading was passed in mixed case; the search is in capitals because that is how the
    // report writes it.
    const QString cell = styleHolding(r.xml, "table:table-cell", "AÇÃO DO VENTO");
    QVERIFY(styleProperties(r.xml, cell).contains("fo:background-color=\"#2e3092\""));
    const QString table = styleHolding(r.xml, "table:table", "AÇÃO DO VENTO");
    const QString properties = styleProperties(r.xml, table);
    QVERIFY2(properties.contains("style:rel-width=\"100%\""), qPrintable(properties));
    QVERIFY(properties.contains("table:align=\"margins\""));
    // Qt wrote the percentage as points.
    QVERIFY(!properties.contains("style:width=\"100pt\""));
}

void TestOdtLook::picturesPlacedOnTheirLine()
{
    Report r;
    const QRegularExpression frame("<draw:frame draw:style-name=\"([^\"]+)\"");
    QStringList styles;
    for (auto it = frame.globalMatch(r.xml); it.hasNext();)
        styles << it.next().captured(1);
    // Matches come in document order, so the list also shows that the last argument 0 of
    // addPicture() gave the baseline style and 1 the middle one.
    QCOMPARE(styles, (QStringList{"qzbPictureBaseline", "qzbPictureMiddle"}));
    QVERIFY(
        styleProperties(r.xml, "qzbPictureBaseline").contains("style:vertical-rel=\"baseline\""));
    QVERIFY(styleProperties(r.xml, "qzbPictureMiddle").contains("style:vertical-pos=\"middle\""));
}

void TestOdtLook::headingsKeptWithWhatFollows()
{
    Report r;
    for (const QString& text : {QStringLiteral("PRESSÃO DINÂMICA"), QStringLiteral("Vento a 0º")}) {
        const QString style = styleHolding(r.xml, "text:p", text);
        QVERIFY2(styleProperties(r.xml, style).contains("fo:keep-with-next=\"always\""),
                 qPrintable(text));
    }
    const QString banner = styleHolding(r.xml, "table:table", "AÇÃO DO VENTO");
    QVERIFY(styleProperties(r.xml, banner).contains("fo:keep-with-next=\"always\""));
    // Ordinary text is not chained to what follows it.
    const QString plain = styleHolding(r.xml, "text:p", "Texto comum");
    QVERIFY(!styleProperties(r.xml, plain).contains("keep-with-next"));
}

void TestOdtLook::notAPackageIsNotRead()
{
    // The first bytes are a zip signature, so the reader has to look further than those to refuse
    // it.
    QVERIFY(!readZipPackage(QByteArray("PK\x03\x04 not a package")));
    QVERIFY(!readZipPackage(QByteArray()));
}

QTEST_MAIN(TestOdtLook)
#include "tst_odtlook.moc"
