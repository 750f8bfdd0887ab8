// qzb_styles.ini: the report's style set, copied beside the program in the encoding and
// line ends the styles reader expects.

#include "Generators.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

void writeStyles(const GeneratorContext& c)
{
    // The styles file lies beside the program, one folder above Imagens/, in
    // Windows-1252 with CRLF line ends as the profile functions expect.
    QFile in(c.dataDir + "/qzb_styles.ini");
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read qzb_styles.ini");
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QByteArray bytes;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u > 0xff)
            throw std::runtime_error("qzb_styles.ini: a character outside Windows-1252");
        bytes += static_cast<char>(u);
    }
    QFile out(c.outDir + "/../qzb_styles.ini");
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write qzb_styles.ini");
}
