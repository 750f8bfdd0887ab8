/*
 * Cuts a range of bytes into RTF tokens in one forward pass, without copying binary data. Both
 * public methods move the same read position, so the check for the document's start comes before
 * the first token; it leaves the opening brace to be read as one. A token's fields are set only as
 * its kind needs, and the others keep their earlier values.
 */
#include "report/RtfTokenizer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hexValue(char h)
{
    return (h >= '0' && h <= '9')   ? h - '0'
           : (h >= 'a' && h <= 'f') ? h - 'a' + 10
           : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                    : -1;
}

} // namespace

bool RtfTokenizer::startsDocument()
{
    if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
        m_p += 3;
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\r' || *m_p == '\n' || *m_p == '\t'))
        ++m_p;
    return m_end - m_p >= 5 && std::memcmp(m_p, "{\\rtf", 5) == 0;
}

bool RtfTokenizer::next(RtfToken& token)
{
    while (m_p < m_end) {
        const char c = *m_p++;
        switch (c) {
        case '{':
            token.kind = RtfToken::Kind::GroupOpen;
            return true;
        case '}':
            token.kind = RtfToken::Kind::GroupClose;
            return true;
        case '\r':
        case '\n':
            continue;
        case '\\':
            break;
        default:
            token.kind = RtfToken::Kind::Text;
            token.ch = c;
            return true;
        }
        if (m_p >= m_end)
            return false;
        const char n = *m_p;
        if (isLetter(n)) {
            controlWord(token);
        } else if (n == '\'') {
            ++m_p;
            int hex = 0;
            int got = 0;
            // Takes up to two digits: e9 gives 14 * 16 + 9 = 233, while 4z gives 4 and leaves the
            // z as text.
            while (got < 2 && m_p < m_end) {
                const int v = hexValue(*m_p);
                if (v < 0)
                    break;
                hex = hex * 16 + v;
                ++got;
                ++m_p;
            }
            token.kind = RtfToken::Kind::HexByte;
            token.byte = got > 0 ? hex : -1;
        } else {
            ++m_p;
            token.kind = RtfToken::Kind::ControlSymbol;
            token.ch = n;
        }
        return true;
    }
    return false;
}

void RtfTokenizer::controlWord(RtfToken& token)
{
    const char* w = m_p;
    // An over-long word is not RTF; its remaining letters are read as text.
    while (m_p < m_end && isLetter(*m_p) && m_p - w < 32)
        ++m_p;
    token.word = QByteArray(w, int(m_p - w));
    bool negative = false;
    long long value = 0;
    // A minus sign belongs to the word only when a digit follows; otherwise it is left as text.
    if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && *(m_p + 1) >= '0' && *(m_p + 1) <= '9') {
        negative = true;
        ++m_p;
    }
    int digits = 0;
    token.hasParam = false;
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
        // Twelve digits cannot overflow value; further ones are stepped over so that they do not
        // turn up as text.
        if (digits < 12)
            value = value * 10 + (*m_p - '0');
        ++digits;
        ++m_p;
        token.hasParam = true;
    }
    // One space ends the word and is part of it; a second one is text.
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    token.param = int(std::clamp<long long>(negative ? -value : value, INT_MIN + 1, INT_MAX));
    token.kind = RtfToken::Kind::ControlWord;
    if (token.word == "bin") {
        // Raw binary data of the given length follows.
        const qint64 length = std::clamp<qint64>(token.param, 0, m_end - m_p);
        token.kind = RtfToken::Kind::Binary;
        token.data = QByteArrayView(m_p, length);
        m_p += length;
    }
}
