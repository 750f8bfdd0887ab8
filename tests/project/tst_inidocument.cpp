/*
 * Tests the INI text layer at two levels: the conversions between Windows-1252 and UTF-8, and the
 * document that is parsed from bytes, read, changed and serialized again. Reads take UTF-8 names
 * and give back a default when the section, the key or a usable number is absent. Writes change
 * the document in memory and throw IniValueError for a name or value that a line cannot hold,
 * while serialize() checks the lines that were kept from the parsed text. Each test builds its own
 * documents, so there is no shared state and no order between tests. Most of them state the exact
 * bytes expected, since line ends, blank lines and the spelling of kept lines are part of what is
 * promised.
 */
#include "project/Cp1252.h"
#include "project/IniDocument.h"

#include <QtTest>

#include <string>

namespace {
// Most tests look up this spelling while some texts hold "qz_brisa", since look-ups ignore case.
// The exact spelling shows in the output where the writer has to create the section itself.
const char* const kSection = "QZ_Brisa";

// Takes the size from the string instead of stopping at the first NUL, so texts with control
// characters compare in full.
QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

// The INI text under the project files: how it is read and updated, and its code page.
class TestIniDocument : public QObject
{
    Q_OBJECT

private slots:
    void cp1252ToUtf8_data();
    void cp1252ToUtf8();
    void utf8ToCp1252_data();
    void utf8ToCp1252();
    void undefinedBytesSurviveTheRoundTrip();

    void readsTolerantly_data();
    void readsTolerantly();
    void firstSectionAndKeyWin();
    void valuesAreCutAt2047Characters();
    void integersReadTheirLeadingDigits_data();
    void integersReadTheirLeadingDigits();
    void textThatIsNotIniHasNoKeys();

    void writeUpdatesInPlace();
    void writeAppendsAfterTheSectionsLastKey();
    void writeCreatesAMissingSection();
    void serializeEndsEveryLineWithCrLf();
    void loneCrEndsALine_data();
    void loneCrEndsALine();
    void writeRefusesWhatALineCannotHold_data();
    void writeRefusesWhatALineCannotHold();
    void readsFollowWritesAnywhere();
    void namesAreTellApartAndRewritesKeepTheText();
    void keptLinesFollowTheRuleOfValues_data();
    void keptLinesFollowTheRuleOfValues();
};

void TestIniDocument::cp1252ToUtf8_data()
{
    // The Windows-1252 side is a QByteArray with hex escapes, so the rows do not depend on the
    // encoding of this source file.
    QTest::addColumn<QByteArray>("cp1252");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("dim.a=40") << QStringLiteral("dim.a=40");
    QTest::newRow("a acute") << QByteArray("Respons\xE1vel") << QStringLiteral("Responsável");
    QTest::newRow("c cedilla, a tilde") << QByteArray("\xC7\xE3o") << QStringLiteral("Ção");
    // 0x80 tells Windows-1252 from Latin-1, which would give the control character U+0080 here
    // instead of the euro sign.
    QTest::newRow("euro sign") << QByteArray("\x80") << QStringLiteral("€");
    QTest::newRow("quotes and dash") << QByteArray("\x93x\x94\x96") << QStringLiteral("“x”–");
    QTest::newRow("squared") << QByteArray("m\xB2") << QStringLiteral("m²");
}

void TestIniDocument::cp1252ToUtf8()
{
    QFETCH(QByteArray, cp1252);
    QFETCH(QString, text);
    // The leading :: is needed: inside the class the plain name finds the test method, which takes
    // no argument and hides the free function.
    const std::string utf8 = ::cp1252ToUtf8(cp1252.toStdString());
    QCOMPARE(QString::fromStdString(utf8), text);
}

void TestIniDocument::utf8ToCp1252_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cp1252");
    QTest::newRow("accents") << QStringLiteral("Galpão Responsável")
                             << QByteArray("Galp\xE3o Respons\xE1vel");
    QTest::newRow("euro and oe") << QStringLiteral("€œ") << QByteArray("\x80\x9C");
    // A character with no place in the code page becomes "?" here. IniDocument refuses such a
    // character instead, so this replacement must not show up in a saved file.
    QTest::newRow("greek omega") << QStringLiteral("Ω") << QByteArray("?");
    // One "?" stands for a whole character, not for a byte: the CJK character takes three bytes in
    // UTF-8 and the emoji four, yet each leaves a single "?".
    QTest::newRow("cjk and emoji") << QStringLiteral("a中b😀c") << QByteArray("a?b?c");
}

void TestIniDocument::utf8ToCp1252()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, cp1252);
    QCOMPARE(bytes(::utf8ToCp1252(text.toStdString())), cp1252);
}

void TestIniDocument::undefinedBytesSurviveTheRoundTrip()
{
    // The 255 byte values other than NUL, among them the ones Windows-1252 leaves undefined, such
    // as 0x81. Those must come back as the same byte, or a text would change merely by passing
    // through UTF-8.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    QCOMPARE(bytes(::utf8ToCp1252(::cp1252ToUtf8(all))), bytes(all));
    // Malformed UTF-8 never passes through as raw bytes.
    QCOMPARE(bytes(::utf8ToCp1252("a\xC3(b\xFF")), QByteArray("a?(b?"));
}

void TestIniDocument::readsTolerantly_data()
{
    // Each text must give "40" for dim.a and the default for dim.b, which none of them holds.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("crlf") << QByteArray("[QZ_Brisa]\r\ndim.a=40\r\n");
    QTest::newRow("lf only") << QByteArray("[QZ_Brisa]\ndim.a=40\n");
    QTest::newRow("no final line end") << QByteArray("[QZ_Brisa]\r\ndim.a=40");
    // Blanks before the key, around "=" and after the value, the tab included, belong to neither
    // name nor value.
    QTest::newRow("spaces around =") << QByteArray("[QZ_Brisa]\r\n  dim.a =  40 \t\r\n");
    QTest::newRow("section in lower case") << QByteArray("[qz_brisa]\r\ndim.a=40\r\n");
    QTest::newRow("key in upper case") << QByteArray("[QZ_Brisa]\r\nDIM.A=40\r\n");
    // A line without "=" is passed over and does not end the section, so dim.a after it is still
    // found.
    QTest::newRow("blank lines and other text")
        << QByteArray("; comment\r\n\r\n[QZ_Brisa]\r\n\r\nnot a key\r\ndim.a=40\r\n");
    QTest::newRow("other section before")
        << QByteArray("[Outro]\r\ndim.a=1\r\n[QZ_Brisa]\r\ndim.a=40\r\n");
    QTest::newRow("cr only") << QByteArray("[QZ_Brisa]\rdim.a=40\r");
}

void TestIniDocument::readsTolerantly()
{
    QFETCH(QByteArray, text);
    const IniDocument ini = IniDocument::parse(text.toStdString());
    // "none" differs from "40" and from an empty text, so a key that is missed cannot be mistaken
    // for one read as empty.
    QCOMPARE(ini.readString(kSection, "dim.a", "none"), std::string("40"));
    QCOMPARE(ini.readString(kSection, "dim.b", "none"), std::string("none"));
}

void TestIniDocument::firstSectionAndKeyWin()
{
    // A second section of the same name is not merged into the first. s1.z stands in the second
    // one alone and therefore reads as missing, while v0 gives 40, the first of its two lines in
    // the first section.
    const IniDocument ini =
        IniDocument::parse("[QZ_Brisa]\r\nv0=40\r\nv0=35\r\n[QZ_Brisa]\r\nv0=30\r\ns1.z=7\r\n");
    QCOMPARE(ini.readString(kSection, "v0", ""), std::string("40"));
    QCOMPARE(ini.readString(kSection, "s1.z", "none"), std::string("none"));
}

void TestIniDocument::valuesAreCutAt2047Characters()
{
    // 3000 characters, of which some need two bytes in UTF-8: the cut counts characters.
    std::string value(2000, 'x');
    // The cut leaves 2000 "x" and 47 "é". That is 2094 bytes in UTF-8, so a cut counted in bytes
    // would stop earlier and could split an "é" in two.
    value += std::string(1000, '\xE9');
    const IniDocument ini = IniDocument::parse("[QZ_Brisa]\r\ncfg.obra=" + value + "\r\n");
    const QString read = QString::fromStdString(ini.readString(kSection, "cfg.obra", ""));
    QCOMPARE(read.size(), 2047);
    QCOMPARE(read.right(1), QStringLiteral("é"));
}

// Reading takes an optional sign and the digits after it, and stops at the first other character:
// "12.9" gives 12 without rounding. The default comes in when there was no digit at all, which is
// why "0abc" is 0 but "-" is 7.
void TestIniDocument::integersReadTheirLeadingDigits_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("expectedBool");
    // The default is 7 (true) throughout.
    QTest::newRow("zero") << QByteArray("0") << 0 << false;
    QTest::newRow("one") << QByteArray("1") << 1 << true;
    QTest::newRow("other integer") << QByteArray("2") << 2 << true;
    QTest::newRow("negative") << QByteArray("-1") << -1 << true;
    QTest::newRow("plus sign") << QByteArray("+3") << 3 << true;
    QTest::newRow("trailing text") << QByteArray("0abc") << 0 << false;
    QTest::newRow("decimal") << QByteArray("12.9") << 12 << true;
    QTest::newRow("letters") << QByteArray("abc") << 7 << true;
    QTest::newRow("empty") << QByteArray("") << 7 << true;
    QTest::newRow("sign only") << QByteArray("-") << 7 << true;
    // Too many digits stop at the end of the int range instead of wrapping round to an unrelated
    // number.
    QTest::newRow("huge") << QByteArray("99999999999999999999") << INT_MAX << true;
}

void TestIniDocument::integersReadTheirLeadingDigits()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    QFETCH(bool, expectedBool);
    const IniDocument ini = IniDocument::parse("[QZ_Brisa]\r\nk=" + value.toStdString() + "\r\n");
    QCOMPARE(ini.readInteger(kSection, "k", 7), expected);
    // The bool is the integer compared with zero, so 2 and -1 are true. With a default of true,
    // the rows that expect false prove that the digit itself was used.
    QCOMPARE(ini.readBool(kSection, "k", true), expectedBool);
    QCOMPARE(ini.readInteger(kSection, "missing", 7), 7);
    QCOMPARE(ini.readBool(kSection, "missing", false), false);
}

void TestIniDocument::textThatIsNotIniHasNoKeys()
{
    // An array and not a pointer, so that sizeof counts the embedded NULs; the 1 taken off below
    // is the terminator of the literal. The name hides the helper bytes() in this method. The CR
    // before IHDR makes "IHDR=x" a line of its own, which looks like a key but has no section
    // above it.
    const char bytes[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR=x\xFF\xFE";
    const std::string binary(bytes, sizeof bytes - 1);
    const IniDocument ini = IniDocument::parse(binary);
    QVERIFY(!ini.hasSection(kSection));
    QCOMPARE(ini.readString(kSection, "IHDR", "none"), std::string("none"));
    // Keys before any section belong to none.
    const IniDocument loose = IniDocument::parse("dim.a=40\r\n");
    QCOMPARE(loose.readString(kSection, "dim.a", "none"), std::string("none"));
}

void TestIniDocument::writeUpdatesInPlace()
{
    // The key is found in spite of its case and blanks. Its line is then written anew as
    // name=value with the caller's spelling, in the same place, so v0 still follows it.
    IniDocument ini = IniDocument::parse("[QZ_Brisa]\nDIM.A = 1\nv0=40\n");
    ini.writeString(kSection, "dim.a", "Galpão");
    // Values go in as UTF-8 and are saved as Windows-1252: "ã" becomes the single byte 0xE3. The
    // next read still gives UTF-8.
    QCOMPARE(bytes(ini.serialize()), QByteArray("[QZ_Brisa]\r\ndim.a=Galp\xE3o\r\nv0=40\r\n"));
    QCOMPARE(ini.readString(kSection, "dim.a", ""), std::string("Galpão"));
}

void TestIniDocument::writeAppendsAfterTheSectionsLastKey()
{
    // New keys go right after the last key of the section, before the blank line that sets it off
    // from [Outro]. The second key follows the first, so the order of writing is the order in the
    // file.
    IniDocument ini = IniDocument::parse("[QZ_Brisa]\r\nv0=40\r\n\r\n[Outro]\r\nx=1\r\n");
    ini.writeInteger(kSection, "v0.x", 120);
    ini.writeBool(kSection, "s1.topo1.ck", true);
    QCOMPARE(
        bytes(ini.serialize()),
        QByteArray("[QZ_Brisa]\r\nv0=40\r\nv0.x=120\r\ns1.topo1.ck=1\r\n\r\n[Outro]\r\nx=1\r\n"));
}

void TestIniDocument::writeCreatesAMissingSection()
{
    // In an empty document the new section starts on the first line. After other text, as below,
    // one blank line comes before it.
    IniDocument empty;
    empty.writeString(kSection, "file.app", "QZ_Brisa");
    QCOMPARE(bytes(empty.serialize()), QByteArray("[QZ_Brisa]\r\nfile.app=QZ_Brisa\r\n"));

    IniDocument other = IniDocument::parse("[Outro]\r\nx=1\r\n");
    other.writeString(kSection, "v0", "40");
    QCOMPARE(bytes(other.serialize()), QByteArray("[Outro]\r\nx=1\r\n\r\n[QZ_Brisa]\r\nv0=40\r\n"));
}

void TestIniDocument::serializeEndsEveryLineWithCrLf()
{
    // Line ends are made uniform and a last line without one gets it. The blank line and the text
    // that is no key are kept.
    const IniDocument ini = IniDocument::parse("[A]\nx=1\r\ny=2\n\nfree text");
    QCOMPARE(bytes(ini.serialize()), QByteArray("[A]\r\nx=1\r\ny=2\r\n\r\nfree text\r\n"));
}

void TestIniDocument::loneCrEndsALine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("CR only") << QByteArray("[A]\rx=1\ry=2\r")
                             << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    QTest::newRow("CR, LF and CR LF mixed")
        << QByteArray("[A]\r\nx=1\ny=2\rz=3") << QByteArray("[A]\r\nx=1\r\ny=2\r\nz=3\r\n");
    // The first CR ends "[A]", and the CR LF after it ends an empty line. Taking the three
    // characters as a single line end would lose the blank line.
    QTest::newRow("CR before CR LF: a blank line")
        << QByteArray("[A]\r\r\nx=1") << QByteArray("[A]\r\n\r\nx=1\r\n");
    // LF followed by CR is not a pair: the LF ends "[A]" and the CR ends an empty line.
    QTest::newRow("LF before CR: two line ends")
        << QByteArray("[A]\n\rx=1") << QByteArray("[A]\r\n\r\nx=1\r\n");
}

void TestIniDocument::loneCrEndsALine()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, saved);
    IniDocument ini = IniDocument::parse(text.toStdString());
    // Finding x at all shows that the CR ended the header. Were a lone CR left inside the line,
    // "[A]" and "x=1" would run together and the write below would add a second x.
    QCOMPARE(ini.readInteger("A", "x", -1), 1);
    QCOMPARE(bytes(ini.serialize()), saved);
    // Written once, where the key is, not once more after the text.
    ini.writeInteger("A", "x", 7);
    QCOMPARE(bytes(ini.serialize()).count("x="), 1);
    QVERIFY(bytes(ini.serialize()).contains("[A]\r\n"));
}

void TestIniDocument::writeRefusesWhatALineCannotHold_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    // Written as it is, this value would put a second line, v0=99, into the file and change
    // another key.
    QTest::newRow("CR LF in a value")
        << "dim.a"
        << "12\r\nv0=99"
        << "O valor de \"dim.a\" contém uma quebra de linha ou outro caractere de controle";
    QTest::newRow("LF alone") << "cfg.obra"
                              << "a\nb"
                              << "O valor de \"cfg.obra\" contém uma quebra de linha ou outro "
                                 "caractere de controle";
    // The length of 3 carries the NUL into the QString; without it the conversion would stop after
    // "a".
    QTest::newRow("NUL") << "cfg.obra" << QString::fromUtf8("a\0b", 3)
                         << "O valor de \"cfg.obra\" contém uma quebra de linha ou outro "
                            "caractere de controle";
    // A tab is refused in a written value, although a kept line may hold one: the reader takes
    // tabs for blanks, and a tab at the end of a value would be trimmed away.
    QTest::newRow("tab") << "v0"
                         << "4\t5"
                         << "O valor de \"v0\" contém uma quebra de linha ou outro caractere "
                            "de controle";
    // The message shows a control character by its symbol, at U+2400 plus its code: LF is 0x0A and
    // appears as U+240A. The C1 controls have no such symbols and are shown as their number, as in
    // <U+009B>.
    QTest::newRow("line break in a key")
        << "x\ny"
        << "1"
        << QString::fromUtf8("A chave \"x\u240Ay\" contém uma quebra de linha ou outro "
                             "caractere de controle");
    QTest::newRow("C1 control in a value")
        << "cfg.obra" << QString::fromUtf8("Obra\u0085nova")
        << "O valor de \"cfg.obra\" contém uma quebra de linha ou outro caractere de controle";
    QTest::newRow("C1 control in a key")
        << QString::fromUtf8("x\u009By") << "1"
        << QString::fromUtf8("A chave \"x<U+009B>y\" contém uma quebra de linha ou outro "
                             "caractere de controle");
    // The reader trims names, so this line would come back as dim.a, which is another key.
    QTest::newRow("key with a blank before it")
        << " dim.a"
        << "1" << QString::fromUtf8("A chave \" dim.a\" não pode ser lida de volta");
    // The line a=b=1 would read as the key a with the value b=1.
    QTest::newRow("key with =") << "a=b"
                                << "1"
                                << QString::fromUtf8("A chave \"a=b\" não pode ser lida de volta");
    QTest::newRow("key read as a header")
        << "[x"
        << "1" << QString::fromUtf8("A chave \"[x\" não pode ser lida de volta");
    QTest::newRow("character outside Windows-1252")
        << "cfg.obra" << QString::fromUtf8("Ângulo θ")
        << QString::fromUtf8("O valor de \"cfg.obra\" contém o caractere \"θ\", que um "
                             "arquivo de projeto não guarda");
}

void TestIniDocument::writeRefusesWhatALineCannotHold()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, message);

    IniDocument ini = IniDocument::parse("[QZ_Brisa]\r\ndim.a=1\r\n");
    // The refusal has to come before the document is touched, so the text after the exception must
    // equal this one.
    const QByteArray before = bytes(ini.serialize());
    try {
        ini.writeString(kSection, key.toStdString(), value.toStdString());
        // QFAIL returns from the test, so the comparison at the end is reached after an exception
        // alone.
        QFAIL("the writer took a value that would break its line");
    } catch (const IniValueError& e) {
        QCOMPARE(QString::fromStdString(e.what()), message);
        QCOMPARE(QString::fromStdString(e.key()), key);
    }
    QCOMPARE(bytes(ini.serialize()), before);
}

void TestIniDocument::readsFollowWritesAnywhere()
{
    // Keys added in the middle of the text move every line after them; the look-ups that
    // follow must still find each key on its own line.
    IniDocument ini = IniDocument::parse("[QZ_Brisa]\r\na=1\r\n\r\n[Outro]\r\nx=9\r\n");
    // This look-up comes before the insertions on purpose: a line position remembered from it
    // would be out of date after them.
    QCOMPARE(ini.readString(kSection, "a", ""), std::string("1"));
    for (int i = 0; i < 20; ++i)
        ini.writeInteger(kSection, "k" + std::to_string(i), i);
    ini.writeString("Novo", "n", "2");
    ini.writeString(kSection, "a", "3");
    // Asked for as "K" where "k" was written, so the names added later ignore case as the parsed
    // ones do.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(ini.readInteger(kSection, "K" + std::to_string(i), -1), i);
    QCOMPARE(ini.readString(kSection, "a", ""), std::string("3"));
    QCOMPARE(ini.readString("outro", "x", ""), std::string("9"));
    QCOMPARE(ini.readString("Novo", "n", ""), std::string("2"));
    QVERIFY(bytes(ini.serialize()).startsWith("[QZ_Brisa]\r\na=3\r\nk0=0\r\n"));
}

void TestIniDocument::namesAreTellApartAndRewritesKeepTheText()
{
    // Names of every length around eight bytes, names that differ only in case (one key)
    // or in a byte that differs from another only in its 0x20 bit ("@" and "`", two keys),
    // and many rewrites of the same keys: every read and the saved text stay exact.
    IniDocument ini;
    std::string expected = "[QZ_Brisa]\r\n";
    // Six stems with 40 numbers each give 240 names, no two of them equal even without regard to
    // case.
    const std::string stems[] = {
        "a", "a@b", "a`b", "dim.grid.row1", "dim.grid.row1x", "cfg.responsavel.muito.longo"};
    std::vector<std::string> names;
    for (const std::string& stem : stems) {
        for (int n = 0; n < 40; ++n)
            names.push_back(stem + std::to_string(n));
    }
    // The last round is 29, so name i ends with 29000 + i. Thirty rounds over the same keys must
    // leave one line for each of them.
    for (int round = 0; round < 30; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i)
            ini.writeInteger(kSection, names[i], round * 1000 + static_cast<int>(i));
    }
    // The same names in another section are other keys.
    IniDocument two = IniDocument::parse("[Outro]\r\na1=-1\r\n[QZ_Brisa]\r\nA1=-2\r\n");
    // The first a1 is rewritten in [Outro] while A1 in [QZ_Brisa] keeps -2, so the section is part
    // of what identifies a key.
    for (const std::string& name : names)
        two.writeString("OUTRO", name, "o");
    QCOMPARE(two.readInteger(kSection, "a1", 0), -2);
    QCOMPARE(two.readString("outro", "a1", ""), std::string("o"));
    QCOMPARE(two.readString("outro", "a@b1", ""), std::string("o"));
    QCOMPARE(two.readString(kSection, "a@b1", "none"), std::string("none"));
    for (std::size_t i = 0; i < names.size(); ++i) {
        expected += names[i] + "=" + std::to_string(29000 + i) + "\r\n";
        // toUpper() changes the letters but neither "@" nor "`", so "A@B1" and "A`B1" must still
        // lead to their own lines.
        QString upper = QString::fromStdString(names[i]).toUpper();
        QCOMPARE(ini.readInteger(kSection, upper.toStdString(), -1), 29000 + static_cast<int>(i));
    }
    // The lines stand in the order of the first write, since a rewrite does not move them.
    QCOMPARE(bytes(ini.serialize()), bytes(expected));
    const IniDocument reread = IniDocument::parse(ini.serialize());
    for (std::size_t i = 0; i < names.size(); ++i)
        QCOMPARE(reread.readInteger("qz_brisa", names[i], -1), 29000 + static_cast<int>(i));
}

void TestIniDocument::keptLinesFollowTheRuleOfValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // empty: saved as it was
    // The key that the error names, which is empty for a line without "=".
    QTest::addColumn<QString>("key");

    // Two lines, so a line put after them is number 3 in the messages.
    const QByteArray head = "[QZ_Brisa]\r\ndim.a=1\r\n";
    QTest::newRow("NUL in an unknown key")
        << head + QByteArray("extra=a\0b\r\n", 10)
        << QString::fromUtf8("A linha 3 do arquivo (\"extra=a\u2400b\") contém um caractere de "
                             "controle")
        << "extra";
    QTest::newRow("ESC in a comment before the section")
        << "; \x1B[1m\r\n" + head
        << QString::fromUtf8("A linha 1 do arquivo (\"; \u241B[1m\") contém um caractere de "
                             "controle")
        << "";
    QTest::newRow("SOH in another section")
        << head + "[Outro]\r\nx=\x01\r\n"
        << QString::fromUtf8("A linha 4 do arquivo (\"x=\u2401\") contém um caractere de controle")
        << "x";
    // DEL is 0x7F, outside the run of symbols that starts at U+2400, and has a symbol of its own,
    // U+2421.
    QTest::newRow("DEL") << head + "lixo\x7F\r\n"
                         << QString::fromUtf8("A linha 3 do arquivo (\"lixo\u2421\") contém um "
                                              "caractere de controle")
                         << "";
    // Windows-1252 leaves 0x81 undefined; it reads as U+0081, a control character.
    QTest::newRow("C1 control from a Windows-1252 byte")
        << head + "; a\x81"
                  "b\r\n"
        << QString::fromUtf8("A linha 3 do arquivo (\"; a<U+0081>b\") contém um caractere de "
                             "controle")
        << "";
    // The text is valid UTF-8 and is read as such, so θ arrives whole. "â" in the same line passes
    // because Windows-1252 has it.
    QTest::newRow("character outside Windows-1252 in a UTF-8 text")
        << head + "; \xC3\xA2ngulo \xCE\xB8\r\n"
        << QString::fromUtf8("A linha 3 do arquivo (\"; ângulo θ\") contém o caractere \"θ\", "
                             "que um arquivo de projeto não guarda")
        << "";
    // The line is shown up to 60 characters, here "; " and 58 "x". The control character lies
    // behind the cut and is not shown, but it is still the reason given.
    QTest::newRow("a long line is shown cut")
        << head + "; " + QByteArray(100, 'x') + "\x02\r\n"
        << QString::fromUtf8("A linha 3 do arquivo (\"; ") + QString(58, 'x') +
               QString::fromUtf8("…\") contém um caractere de controle")
        << "";
    QTest::newRow("the first of two keys is ours, the second is kept")
        << head + "dim.a=\x03\r\n"
        << QString::fromUtf8("A linha 3 do arquivo (\"dim.a=\u2403\") contém um caractere de "
                             "controle")
        << "dim.a";
    // Tabs are blanks to the reader, and hand-edited files have them.
    QTest::newRow("tab in a comment") << head + "; a\tb\r\n" << QString() << "";
    // The line of our own key is written anew.
    QTest::newRow("control character in our key's old value")
        << QByteArray("[QZ_Brisa]\r\ndim.a=\x01\r\n") << QString() << "";
}

void TestIniDocument::keptLinesFollowTheRuleOfValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QFETCH(QString, key);
    IniDocument ini = IniDocument::parse(text.toStdString());
    // This write must succeed in each row, since it does not look at the other lines; the refusal
    // comes from serialize().
    ini.writeString(kSection, "dim.a", "40");
    if (message.isEmpty()) {
        const QByteArray saved = bytes(ini.serialize());
        QVERIFY(saved.contains("\r\ndim.a=40\r\n"));
        // Every line but ours as it was.
        QByteArray expected = text;
        // A text matches one of the two patterns at most, and "dim.a=40" left by the first does
        // not match the second.
        expected.replace(QByteArray("dim.a=\x01"), "dim.a=40").replace("dim.a=1", "dim.a=40");
        QCOMPARE(saved, expected);
        return;
    }
    try {
        ini.serialize();
        QFAIL("a kept line that the file cannot hold was written");
    } catch (const IniValueError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
        QCOMPARE(QString::fromStdString(e.key()), key);
    }
}

// Starts the tests without an application object. The .moc file is included below because the
// class with Q_OBJECT stands in this source file.
QTEST_APPLESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
