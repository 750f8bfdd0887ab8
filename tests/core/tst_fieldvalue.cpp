#include "core/CWindAnalysis.h"
#include "core/FieldValue.h"
#include "core/Numeric.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Reading numbers typed by the user, and the small numeric helpers.
class TestFieldValue : public QObject
{
    Q_OBJECT

private slots:
    void readsNumbers_data();
    void readsNumbers();
    void strictReadsNameTheField_data();
    void strictReadsNameTheField();
    void emptyDisabledFieldGivesDefault();
    void longTextsAreSafe();
    void recordOverloadUsesEnabledState();
    void helpers();
    void fieldNames_data();
    void fieldNames();
};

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
    QTest::newRow("second comma ends the text") << "1,2,3" << true << 1.2;
    QTest::newRow("negative kept") << "-3" << true << -3.0;
    QTest::newRow("negative turned positive") << "-3" << false << 3.0;
    QTest::newRow("plus sign") << "+4,25" << true << 4.25;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("nan") << "nan" << true << 0.0;
    QTest::newRow("NaN") << "NaN" << true << 0.0;
    QTest::newRow("-NAN") << "-NAN" << false << 0.0;
    QTest::newRow("huge") << "1e999" << true << std::numeric_limits<double>::infinity();
}

void TestFieldValue::readsNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, allowNegative);
    QFETCH(double, expected);
    for (bool silent : {true, false}) {
        const double v = GetFieldValue(text.toStdString(), Field::DimA, silent, -99, allowNegative);
        if (std::isinf(expected))
            QVERIFY(std::isinf(v));
        else
            QVERIFY2(std::fabs(v - expected) < 1e-12, qPrintable(QString::number(v)));
    }
}

void TestFieldValue::strictReadsNameTheField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty a") << int(Field::DimA) << ""
                             << "DIMA deve ter um valor definido.";
    QTest::newRow("blank a") << int(Field::DimA) << "   "
                             << "DIMA deve ter um valor definido.";
    QTest::newRow("abc in V0") << int(Field::V0) << "abc"
                               << "O valor \"abc\" não pode ser atribuido a V0 pois não é um "
                                  "valor numérico válido.";
    QTest::newRow("untrimmed text quoted") << int(Field::S2Z) << " 1x "
                                           << "O valor \" 1x \" não pode ser atribuido a S2Z "
                                              "pois não é um valor numérico válido.";
    QTest::newRow("thousands separator") << int(Field::S1Theta) << "1.000,5"
                                         << "O valor \"1.000,5\" não pode ser atribuido a "
                                            "S1THETA pois não é um valor numérico válido.";
    QTest::newRow("inf is not typed") << int(Field::Cpi1) << "inf"
                                      << "O valor \"inf\" não pode ser atribuido a CPI1 pois "
                                         "não é um valor numérico válido.";
    QTest::newRow("hexadecimal") << int(Field::DimP) << "0x10"
                                 << "O valor \"0x10\" não pode ser atribuido a DIMP pois não é "
                                    "um valor numérico válido.";
}

void TestFieldValue::strictReadsNameTheField()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const Field f = static_cast<Field>(field);

    // Silent: the default, no exception.
    QCOMPARE(GetFieldValue(text.toStdString(), f, true, 42, true), 42.0);

    try {
        GetFieldValue(text.toStdString(), f, false, 42, true);
        QFAIL("a strict read of a bad text must raise");
    } catch (const EConvertError& e) {
        QCOMPARE(QString::fromStdString(e.what()), message);
        QCOMPARE(int(e.field()), field);
    }
}

void TestFieldValue::emptyDisabledFieldGivesDefault()
{
    QCOMPARE(GetFieldValue("", Field::DimH1, false, 5, true, false), 5.0);
    // A disabled field with a bad text is still refused: only emptiness is excused.
    QVERIFY_THROWS_EXCEPTION(EConvertError,
                             GetFieldValue("x", Field::DimH1, false, 5, true, false));
}

void TestFieldValue::longTextsAreSafe()
{
    const std::string digits(5000, '9');
    QVERIFY(std::isinf(GetFieldValue(digits, Field::DimA, false, 0, true)) ||
            GetFieldValue(digits, Field::DimA, false, 0, true) > 1e300);
    const std::string tail = "1" + std::string(200, ' ') + "x";
    QCOMPARE(GetFieldValue(tail, Field::DimA, true, -1, true), -1.0);
    const std::string longDecimal = "0." + std::string(300, '0') + "1";
    QVERIFY(GetFieldValue(longDecimal, Field::DimA, false, -1, true) >= 0);
}

void TestFieldValue::recordOverloadUsesEnabledState()
{
    CWindAnalysis a;
    QVERIFY(!a.isFieldEnabled(Field::DimH1)); // θ is the entered one at start
    QCOMPARE(GetFieldValue(a, Field::DimH1, false, 3, true), 3.0);
    QVERIFY_THROWS_EXCEPTION(EConvertError, GetFieldValue(a, Field::DimA, false, 0, true));
    a.DimA = "12,5";
    QCOMPARE(GetFieldValue(a, Field::DimA, false, 0, true), 12.5);
}

void TestFieldValue::helpers()
{
    QCOMPARE(Clamp(0.25, 0.1, 0.5), 0.25);
    QCOMPARE(Clamp(0.25, 0.7, 0.5), 0.5);
    QCOMPARE(Clamp(0.25, 0.3, 0.5), 0.3);
    QCOMPARE(LargerMagnitude(-0.8, 0.8), 0.8);
    QCOMPARE(LargerMagnitude(-0.9, 0.8), -0.9);
    QCOMPARE(Interpolate(3, 1.0, 6, 2.0, 4.5), 1.5);
    QCOMPARE(QString::fromStdString(ReplaceChar("a|b||c", '|', "\r\n")),
             QString("a\r\nb\r\n\r\nc"));
}

void TestFieldValue::fieldNames_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("a") << int(Field::DimA) << "DIMA";
    QTest::newRow("v0") << int(Field::V0) << "V0";
    QTest::newRow("s2z") << int(Field::S2Z) << "S2Z";
    QTest::newRow("cpi1") << int(Field::Cpi1) << "CPI1";
    QTest::newRow("theta") << int(Field::DimTeta) << "DIMTETA";
}

void TestFieldValue::fieldNames()
{
    QFETCH(int, field);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(fieldMessageName(static_cast<Field>(field))), name);
}

QTEST_APPLESS_MAIN(TestFieldValue)
#include "tst_fieldvalue.moc"
