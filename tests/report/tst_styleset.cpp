// The numbered style set: the shipped styles file, the built-in fallback and its notices.

#include "report/StyleSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>

// Checks that a style set comes out complete whether its file is present, missing, damaged or
// larger than needed. Most tests put a small ini text in a temporary folder, load it with
// loadStyleSet() and look at two things: the styles, and the notice, which is empty when nothing
// was wrong. StyleSet::builtIn() is the reference throughout, so a change to it must be made in
// the shipped file as well. That file is found through the QZB_DATA_DIR environment variable,
// which has to be set for the run.
class TestStyleSet : public QObject
{
    Q_OBJECT

private slots:
    void shippedFileEqualsBuiltIn();
    void builtInDefinesReportNumbers();
    void fallbacks_data();
    void fallbacks();
    void roundTrip();
    void formatsCarryTheirNumbers();
};

namespace {
// Returns the path of the written file. The QFile closes when the function returns, so the bytes
// are on disk before the caller loads them.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("qzb_styles.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
} // namespace

void TestStyleSet::shippedFileEqualsBuiltIn()
{
    const QString path = qEnvironmentVariable("QZB_DATA_DIR") + "/qzb_styles.ini";
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const StyleSetLoad load = loadStyleSet(path);
    QVERIFY2(load.notice.isEmpty(), qPrintable(load.notice));
    // The report looks the same with or without the file.
    QVERIFY(load.styles == StyleSet::builtIn());
    // The accented name also shows that the file's text encoding is read correctly.
    QCOMPARE(load.styles.textStyles[1].name, QStringLiteral("Caixa de capítulo"));
}

void TestStyleSet::builtInDefinesReportNumbers()
{
    const StyleSet s = StyleSet::builtIn();
    QVERIFY(int(s.textStyles.size()) >= StyleSet::kTextStyleCount);
    QVERIFY(int(s.paraStyles.size()) >= StyleSet::kParaStyleCount);
    // The "<" of a "<=" unit reads as "less or equal" only when underlined.
    QVERIFY(s.textStyles[6].underline);
    // The chapter box text must show on the blue cell and the rule on white paper.
    QCOMPARE(s.textStyles[1].backColor, kReportBlue);
    QVERIFY(s.textStyles[1].color != s.textStyles[1].backColor);
}

void TestStyleSet::fallbacks_data()
{
    QTest::addColumn<QByteArray>("file"); // "-" for no file
    QTest::addColumn<QString>("noticePart");
    QTest::addColumn<int>("textStyles");
    QTest::newRow("no file") << QByteArray("-") << "não foi encontrado" << 18;
    // A file without the right section gives the built-in set, hence 18 text styles. The count in
    // the file plays no part.
    QTest::newRow("no section") << QByteArray("[Outra]\r\nTextStyleCount=18\r\n")
                                << "não tem a seção \"StyleAzul\"" << 18;
    // Two styles are fewer than the report uses, so the count stays at the built-in 18 and not 2.
    QTest::newRow("too few styles")
        << QByteArray("[StyleAzul]\r\nTextStyleCount=2\r\nTextStyle0.Size=14\r\n"
                      "ParaStyleCount=7\r\n")
        << "não define todos os estilos" << 18;
    QTest::newRow("bad colour") << QByteArray(
                                       "[StyleAzul]\r\nTextStyleCount=18\r\nParaStyleCount=7\r\n"
                                       "TextStyle2.Color=azul\r\n")
                                << "valores inválidos" << 18;
    // Extra styles are kept, giving 20, and the section name is found in spite of its different
    // capitals. Values the file leaves out, such as the colour of style 2, keep their built-in
    // look.
    QTest::newRow("more styles than needed")
        << QByteArray("[stYleAzul]\r\nTextStyleCount=20\r\nParaStyleCount=7\r\n"
                      "TextStyle19.Name=Extra\r\n")
        << "" << 20;
}

void TestStyleSet::fallbacks()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, noticePart);
    QFETCH(int, textStyles);
    QTemporaryDir dir;
    const QString path = file == "-" ? dir.filePath("qzb_styles.ini") : writeFile(dir, file);
    const StyleSetLoad load = loadStyleSet(path);
    // An empty part needs its own branch: contains() with an empty string is true for any notice,
    // so an unexpected one would pass.
    if (noticePart.isEmpty())
        QVERIFY2(load.notice.isEmpty(), qPrintable(load.notice));
    else
        QVERIFY2(load.notice.contains(noticePart), qPrintable(load.notice));
    QCOMPARE(int(load.styles.textStyles.size()), textStyles);
    QVERIFY(int(load.styles.paraStyles.size()) >= StyleSet::kParaStyleCount);
    // Whatever happened, the numbers the report uses look as built in unless the file
    // gave them: style 2 stays the blue section heading.
    if (!file.contains("TextStyle2."))
        QCOMPARE(load.styles.textStyles[2].color, kReportBlue);
}

void TestStyleSet::roundTrip()
{
    StyleSet s = StyleSet::builtIn();
    // The changed values cover a text, a fraction, colours and a negative indent, each of which
    // could be lost in its own way when written as text.
    s.textStyles[0].fontName = "DejaVu Sans";
    s.textStyles[0].sizePt = 11.5;
    s.textStyles[3].backColor = QColor(0x11, 0x22, 0x33);
    s.paraStyles[4].firstIndent = -12;
    s.paraStyles[1].background = Qt::yellow;
    QTemporaryDir dir;
    // toLatin1() puts "?" for characters outside Latin-1, so the names and fonts of this set have
    // to stay within it for the comparison to hold.
    const QString path = writeFile(dir, styleSetIniText(s).toLatin1());
    const StyleSetLoad load = loadStyleSet(path);
    QVERIFY2(load.notice.isEmpty(), qPrintable(load.notice));
    QVERIFY(load.styles == s);
}

void TestStyleSet::formatsCarryTheirNumbers()
{
    const StyleSet s = StyleSet::builtIn();
    const QTextCharFormat cf = s.charFormat(17);
    QCOMPARE(textStyleOf(cf), 17);
    QCOMPARE(cf.fontPointSize(), 14.0);
    QVERIFY(cf.fontWeight() >= QFont::Bold);
    QCOMPARE(paraStyleOf(s.blockFormat(6)), 6);
    // A format made without a style gives -1, since 0 is itself a valid style number.
    QCOMPARE(textStyleOf(QTextCharFormat()), -1);
}

QTEST_MAIN(TestStyleSet)
#include "tst_styleset.moc"
