/*
 * Builds tables that turn one byte into one UTF-16 unit. Windows-1252 is made by the constructor;
 * any other page is made on its first request, cached and returned by pointer, while charset
 * numbers are first translated to a page number by ofCharset.
 */
#include "report/RtfCodePages.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

// The bytes 0x80 to 0x9F of Windows-1252; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

RtfByteTable cp1252Table()
{
    RtfByteTable t{};
    // Byte 0x80 takes entry 0, 0x20AC, while 0xA0 and up map to themselves.
    for (int b = 0; b < 256; ++b)
        t[b] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    return t;
}

} // namespace

RtfCodePages::RtfCodePages(int maxTables) : m_cp1252(cp1252Table()), m_maxTables(maxTables) {}

const RtfByteTable* RtfCodePages::table(int codePage)
{
    if (codePage == 0 || codePage == 1252)
        return &m_cp1252;
    const auto it = m_tables.find(codePage);
    if (it != m_tables.end())
        return &it->second;
    if (int(m_tables.size()) >= m_maxTables)
        return &m_cp1252;
    // Starting from Windows-1252 keeps ASCII and leaves a usable entry for any byte that does not
    // decode to exactly one unit, or for all of them when the page is unknown; that result is
    // cached too.
    RtfByteTable t = m_cp1252;
    QStringDecoder dec(QByteArray("windows-" + QByteArray::number(codePage)).constData());
    if (dec.isValid()) {
        for (int b = 0x80; b < 256; ++b) {
            char byte = char(b);
            QString s = dec.decode(QByteArrayView(&byte, 1));
            if (s.size() == 1)
                t[b] = s.at(0).unicode();
            dec.resetState();
        }
    }
    return &m_tables.emplace(codePage, t).first->second;
}

int RtfCodePages::ofCharset(int charset)
{
    switch (charset) {
    case 238:
        return 1250;
    case 204:
        return 1251;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 163:
        return 1258;
    case 222:
        return 874;
    default:
        return 0;
    }
}
