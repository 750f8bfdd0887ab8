#pragma once

#include <QString>
#include <QtTest>

#include <cmath>

// A string cell of a _data() row, short enough that a row stays on one line.
inline QString QS(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Compares two numbers within a tolerance; a failure prints both, the difference and the
// tolerance, with the expressions that gave them.
inline bool compareNear(double actual, double expected, double tolerance, const char* actualText,
                        const char* expectedText, const char* file, int line)
{
    const double difference = std::fabs(actual - expected);
    if (difference <= tolerance)
        return true;
    const QByteArray message = QStringLiteral("%1 = %2, %3 = %4: they differ by %5 (tolerance %6)")
                                   .arg(QString::fromUtf8(actualText))
                                   .arg(actual, 0, 'g', 17)
                                   .arg(QString::fromUtf8(expectedText))
                                   .arg(expected, 0, 'g', 17)
                                   .arg(difference, 0, 'g', 3)
                                   .arg(tolerance, 0, 'g', 3)
                                   .toUtf8();
    QTest::qFail(message.constData(), file, line);
    return false;
}

#define QZB_COMPARE_NEAR(actual, expected, tolerance)                                              \
    do {                                                                                           \
        if (!compareNear((actual), (expected), (tolerance), #actual, #expected, __FILE__,          \
                         __LINE__))                                                                \
            return;                                                                                \
    } while (false)

// A file of the tests' own data folder (tests/ in the source tree).
inline QString testDataPath(const QString& relative)
{
    return qEnvironmentVariable("QZB_TEST_DATA") + QLatin1Char('/') + relative;
}
