/*
 * Checks how text typed by the user becomes a number and what is reported when it cannot.
 * readFieldValue falls back to the caller's default in silent mode and raises ConversionError in
 * strict mode, while readChecked also applies the range named by an Admits value and refuses
 * results that are not finite. A failed strict read must carry a message, ready to show, that
 * quotes the text and names the field, so the tests compare whole messages. The class has no data
 * members, so the tests share no state and can run in any order.
 */
#include "core/CheckedInput.h"
#include "core/FieldValue.h"
#include "core/Numeric.h"
#include "core/WindAnalysis.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Reading numbers typed by the user, and the small numeric helpers.
class TestFieldValue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot named x_data with the slot x and runs x once for each row the table
    // holds. A renamed test therefore needs its table renamed too.
    void readsNumbers_data();
    void readsNumbers();
    void strictReadsNameTheField_data();
    void strictReadsNameTheField();
    void nulDoesNotCutTheMessage();
    void checkedReads_data();
    void checkedReads();
    void emptyDisabledFieldGivesDefault();
    void longTextsAreSafe();
    void recordOverloadUsesEnabledState();
    void helpers();
    void fieldNames_data();
    void fieldNames();
};

// Texts that must be read as a number in both modes. A row whose text falls back to the default or
// raises belongs in the next table.
void TestFieldValue::readsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<double>("expected");

    QTest::newRow("comma") << "12,5" << true << 12.5;
    QTest::newRow("point") << "12.5" << true << 12.5;
    QTest::newRow("spaces around") << "  7  " << true << 7.0;
    QTest::newRow("tab and newline around") << "\t7\n" << true << 7.0;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    // Reading stops at the second comma, so 1.2 is returned and the rest is dropped without an
    // error. A point followed by a comma is treated differently: "1.000,5" is refused in the
    // strict table.
    QTest::newRow("second comma ends the text") << "1,2,3" << true << 1.2;
    QTest::newRow("negative kept") << "-3" << true << -3.0;
    // With allowNegative off the sign is dropped, not refused: -3 is read as 3.
    QTest::newRow("negative turned positive") << "-3" << false << 3.0;
    QTest::newRow("plus sign") << "+4,25" << true << 4.25;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    // A typed nan counts as the number 0. It is neither refused nor replaced by the default of -99
    // that the test passes in.
    QTest::newRow("nan") << "nan" << true << 0.0;
    QTest::newRow("NaN") << "NaN" << true << 0.0;
    QTest::newRow("-NAN") << "-NAN" << false << 0.0;
    // Overflow gives infinity here, although the typed word "inf" is refused. readChecked is
    // stricter and refuses 1e999 as well.
    QTest::newRow("huge") << "1e999" << true << std::numeric_limits<double>::infinity();
}

void TestFieldValue::readsNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, allowNegative);
    QFETCH(double, expected);
    // The mode must make no difference for a readable text: silent must not fall back to -99 and
    // strict must not raise.
    for (bool silent : {true, false}) {
        const double v =
            readFieldValue(text.toStdString(), Field::DimA, silent, -99, allowNegative);
        // Infinity needs its own branch, because infinity minus infinity is NaN and the tolerance
        // check below would fail on it.
        if (std::isinf(expected))
            QVERIFY(std::isinf(v));
        else
            QVERIFY2(std::fabs(v - expected) < 1e-12, qPrintable(QString::number(v)));
    }
}

// Each text here must fail to read. The message depends on whether the text is blank, which asks
// for a value, or unreadable, which quotes the text.
void TestFieldValue::strictReadsNameTheField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty a") << int(Field::DimA) << ""
                             << "O campo \"a\" deve ter um valor definido.";
    QTest::newRow("blank a") << int(Field::DimA) << "   "
                             << "O campo \"a\" deve ter um valor definido.";
    QTest::newRow("abc in V0") << int(Field::V0) << "abc"
                               << "O valor \"abc\" não pode ser atribuído ao campo \"V0 (m/s)\" "
                                  "pois não é um valor numérico válido.";
    // Spaces around a number are skipped when reading, yet the message quotes the text as typed.
    // Trimming it before building the message would break this row.
    QTest::newRow("untrimmed text quoted") << int(Field::S2Z) << " 1x "
                                           << "O valor \" 1x \" não pode ser atribuído ao campo "
                                              "\"Z\" pois não é um valor numérico válido.";
    // A value such as 1.000,5 could mean 1000.5 or be a slip, so it must be refused instead of
    // being cut to 1.
    QTest::newRow("thousands separator") << int(Field::S1Theta) << "1.000,5"
                                         << "O valor \"1.000,5\" não pode ser atribuído ao campo "
                                            "\"θ\" pois não é um valor numérico válido.";
    QTest::newRow("inf is not typed") << int(Field::Cpi1) << "inf"
                                      << "O valor \"inf\" não pode ser atribuído ao campo "
                                         "\"Cpi 0°\" pois não é um valor numérico válido.";
    // The C function strtod would take this as 16, and would take "inf" too, so handing the text
    // straight to it is not enough.
    QTest::newRow("hexadecimal") << int(Field::DimP) << "0x10"
                                 << "O valor \"0x10\" não pode ser atribuído ao campo \"p\" pois "
                                    "não é um valor numérico válido.";
    // Control characters are shown, not obeyed: a NUL must not cut the message short.
    QTest::newRow("NUL inside") << int(Field::DimA) << QString::fromUtf8("4\0x", 3)
                                << QString::fromUtf8("O valor \"4\u2400x\" não pode ser "
                                                     "atribuído ao campo \"a\" pois não é um "
                                                     "valor numérico válido.");
    // The picture of a control character is U+2400 plus its code: a tab (9) becomes U+2409 and a
    // line feed (0x0A) becomes U+240A.
    QTest::newRow("line break and tab inside")
        << int(Field::V0) << "1\t2\n3"
        << QString::fromUtf8("O valor \"1\u24092\u240A3\" não pode ser atribuído ao campo "
                             "\"V0 (m/s)\" pois não é um valor numérico válido.");
    // U+0080-U+009F have no picture of their own: they are shown by their number.
    QTest::newRow("C1 control inside") << int(Field::DimB) << QString::fromUtf8("4\u00855")
                                       << QString::fromUtf8("O valor \"4<U+0085>5\" não pode ser "
                                                            "atribuído ao campo \"b\" pois não é "
                                                            "um valor numérico válido.");
}

// Reads each bad text twice, so that the two modes must agree on what is bad: silent returns the
// default 42, strict raises.
void TestFieldValue::strictReadsNameTheField()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const Field f = static_cast<Field>(field);

    // Silent: the default, no exception.
    QCOMPARE(readFieldValue(text.toStdString(), f, true, 42, true), 42.0);

    // Without the QFAIL a read that returns normally would let the test pass with nothing
    // compared.
    try {
        readFieldValue(text.toStdString(), f, false, 42, true);
        QFAIL("a strict read of a bad text must raise");
    } catch (const ConversionError& e) {
        QCOMPARE(QString::fromStdString(e.what()), message);
        // The message alone does not identify the field, since S1Z and S2Z are both shown as "Z".
        // The field carried by the exception does.
        QCOMPARE(int(e.field()), field);
    }
}

void TestFieldValue::nulDoesNotCutTheMessage()
{
    // The literal is split because "\05" would be read as one octal escape. The explicit length of
    // 4 keeps the NUL, which would otherwise end the string after the "4".
    const std::string text("4\0"
                           "5x",
                           4);
    try {
        readFieldValue(text, Field::V0, false, 0, true);
        QFAIL("a NUL byte is no part of a number");
    } catch (const ConversionError& e) {
        // what() is read as a C string by everything that shows it.
        QCOMPARE(QString::fromUtf8(e.what()),
                 QString::fromUtf8("O valor \"4\u24005x\" não pode ser atribuído ao campo "
                                   "\"V0 (m/s)\" pois não é um valor numérico válido."));
    }
}

// In a row whose text is taken, the fault is not compared, and in a refused row the value is not,
// so the 0 put there is a filler.
void TestFieldValue::checkedReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("admits");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message"); // empty when the text is taken
    QTest::addColumn<int>("fault");

    const int any = int(Admits::AnyNumber);
    const int nonNeg = int(Admits::NonNegative);
    const int pos = int(Admits::Positive);
    const int angle = int(Admits::AngleBelow90);
    const int notNumber = int(InputFault::NotANumber);
    const int range = int(InputFault::OutOfRange);
    // Every row reads the field DimTeta, so the name θ is fixed and just the quoted text is filled
    // in.
    const QString invalid = "O valor \"%1\" não pode ser atribuído ao campo \"θ\" pois não é "
                            "um valor numérico válido.";

    QTest::newRow("plain") << "10,5" << any << 10.5 << "" << 0;
    QTest::newRow("negative kept") << "-3" << any << -3.0 << "" << 0;
    // This row, 89.9, -5 and 90 mark the angle range: 0 is included and 90 is not.
    QTest::newRow("zero angle") << "0" << angle << 0.0 << "" << 0;
    QTest::newRow("89.9 is an angle") << "89.9" << angle << 89.9 << "" << 0;
    QTest::newRow("degree sign") << "10°" << any << 0.0 << invalid.arg("10°") << notNumber;
    // readFieldValue turns nan into 0, which would pass as a flat angle. It has to be refused here
    // as not a number.
    QTest::newRow("nan is no angle") << "nan" << angle << 0.0 << invalid.arg("nan") << notNumber;
    QTest::newRow("-NaN is no rise")
        << " -NaN " << nonNeg << 0.0 << invalid.arg(" -NaN ") << notNumber;
    QTest::newRow("beyond a double") << "1e999" << any << 0.0 << invalid.arg("1e999") << notNumber;
    // The number is far above the largest double, about 1.8e308. The message must still quote all
    // 2048 digits, with no shortening.
    QTest::newRow("2048 digits") << QString(2048, '9') << pos << 0.0
                                 << invalid.arg(QString(2048, '9')) << notNumber;
    // Where a positive value is required, nan is reported as out of range and not as an invalid
    // number, unlike the angle and rise rows above.
    QTest::newRow("nan is not above zero")
        << "nan" << pos << 0.0 << "O campo \"θ\" deve ser maior que zero." << range;
    QTest::newRow("minus zero") << "-0" << pos << 0.0 << "O campo \"θ\" deve ser maior que zero."
                                << range;
    // 1e-400 is below the smallest double and becomes 0. The text is a valid number, so the fault
    // is its range.
    QTest::newRow("underflow to zero")
        << "1e-400" << pos << 0.0 << "O campo \"θ\" deve ser maior que zero." << range;
    QTest::newRow("negative angle")
        << "-5" << angle << 0.0 << "O campo \"θ\" não pode ser negativo." << range;
    QTest::newRow("right angle") << "90" << angle << 0.0
                                 << "O campo \"θ\" deve ser menor que 90 graus." << range;
    QTest::newRow("negative rise")
        << "-1" << nonNeg << 0.0 << "O campo \"θ\" não pode ser negativo." << range;
}

// Both outcomes are guarded. A text taken by mistake fails on the non-empty message, and one
// refused by mistake reaches the catch, where the empty expected message does not match.
void TestFieldValue::checkedReads()
{
    QFETCH(QString, text);
    QFETCH(int, admits);
    QFETCH(double, value);
    QFETCH(QString, message);
    QFETCH(int, fault);
    try {
        const double v = readChecked(text.toStdString(), Field::DimTeta, Admits(admits));
        QVERIFY2(message.isEmpty(), "the text should have been refused");
        QCOMPARE(v, value);
    } catch (const ConversionError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
        QCOMPARE(int(e.field()), int(Field::DimTeta));
        QCOMPARE(int(e.fault()), fault);
    }
}

// The last argument tells the read that the field is disabled. An empty text then gives the
// default 5 even in strict mode, where an enabled field would raise.
void TestFieldValue::emptyDisabledFieldGivesDefault()
{
    QCOMPARE(readFieldValue("", Field::DimH1, false, 5, true, false), 5.0);
    // A disabled field with a bad text is still refused: only emptiness is excused.
    QVERIFY_THROWS_EXCEPTION(ConversionError,
                             readFieldValue("x", Field::DimH1, false, 5, true, false));
}

void TestFieldValue::longTextsAreSafe()
{
    // 5000 nines overflow a double. The test takes either infinity or a huge finite value, so it
    // does not tie the reader to one way of overflowing.
    const std::string digits(5000, '9');
    QVERIFY(std::isinf(readFieldValue(digits, Field::DimA, false, 0, true)) ||
            readFieldValue(digits, Field::DimA, false, 0, true) > 1e300);
    // The bad character comes after 200 spaces, so a reader that looked at just the start of the
    // text would wrongly return 1.
    const std::string tail = "1" + std::string(200, ' ') + "x";
    QCOMPARE(readFieldValue(tail, Field::DimA, true, -1, true), -1.0);
    // The value is 1e-301, which a double can still hold. Rounding it to 0 would pass too; raising
    // would not.
    const std::string longDecimal = "0." + std::string(300, '0') + "1";
    QVERIFY(readFieldValue(longDecimal, Field::DimA, false, -1, true) >= 0);
}

// This overload takes the text and the enabled state from the record. The empty read of DimA must
// come before the assignment, since DimA is enabled and has to raise while it is blank.
void TestFieldValue::recordOverloadUsesEnabledState()
{
    WindAnalysis a;
    QVERIFY(!a.isFieldEnabled(Field::DimH1)); // θ is the entered one at start
    QCOMPARE(readFieldValue(a, Field::DimH1, false, 3, true), 3.0);
    QVERIFY_THROWS_EXCEPTION(ConversionError, readFieldValue(a, Field::DimA, false, 0, true));
    a.DimA = "12,5";
    QCOMPARE(readFieldValue(a, Field::DimA, false, 0, true), 12.5);
}

void TestFieldValue::helpers()
{
    // The arguments are lower bound, value, upper bound: 0.1 is raised to 0.25, 0.7 is lowered to
    // 0.5 and 0.3 stays.
    QCOMPARE(clampBetween(0.25, 0.1, 0.5), 0.25);
    QCOMPARE(clampBetween(0.25, 0.7, 0.5), 0.5);
    QCOMPARE(clampBetween(0.25, 0.3, 0.5), 0.3);
    // The sign is kept and the magnitudes decide, so -0.9 beats 0.8. On a tie between -0.8 and 0.8
    // the result is 0.8.
    QCOMPARE(largerMagnitude(-0.8, 0.8), 0.8);
    QCOMPARE(largerMagnitude(-0.9, 0.8), -0.9);
    // The line runs through (3, 1) and (6, 2): 1 + (4.5 - 3) / (6 - 3) * (2 - 1) = 1.5.
    QCOMPARE(interpolate(3, 1.0, 6, 2.0, 4.5), 1.5);
    // Each separator is replaced by itself, so two in a row give two line breaks and the empty
    // line between them is kept.
    QCOMPARE(QString::fromStdString(replaceChar("a|b||c", '|', "\r\n")),
             QString("a\r\nb\r\n\r\nc"));
}

// The quotation marks belong to the name, because the messages insert it as it stands.
void TestFieldValue::fieldNames_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("name");
    // As the pages label the fields.
    QTest::newRow("a") << int(Field::DimA) << "\"a\"";
    QTest::newRow("v0") << int(Field::V0) << "\"V0 (m/s)\"";
    QTest::newRow("s1 z") << int(Field::S1Z) << "\"Z\"";
    QTest::newRow("s2 z") << int(Field::S2Z) << "\"Z\"";
    QTest::newRow("cpi1") << int(Field::Cpi1) << "\"Cpi 0°\"";
    QTest::newRow("roof θ") << int(Field::DimTeta) << "\"θ\"";
    QTest::newRow("slope θ") << int(Field::S1Theta) << "\"θ\"";
    QTest::newRow("p") << int(Field::DimP) << "\"p\"";
    QTest::newRow("grid cell") << int(Field::Helper) << "\"Áreas (m²)\"";
}

void TestFieldValue::fieldNames()
{
    // The field travels through the table as an int and is cast back below.
    QFETCH(int, field);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(fieldMessageName(static_cast<Field>(field))), name);
}

// Runs the slots without creating an application object, as nothing here needs an event loop. The
// .moc include that follows is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestFieldValue)
#include "tst_fieldvalue.moc"
