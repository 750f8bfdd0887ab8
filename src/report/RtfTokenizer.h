#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One piece of RTF source.
struct RtfToken
{
    enum class Kind
    {
        GroupOpen,     // {
        GroupClose,    // }
        ControlWord,   // \word or \wordN
        ControlSymbol, // \ and one character that is not a letter
        HexByte,       // \'hh
        Binary,        // \binN and the N bytes after it
        Text,          // any other byte but a line end
    };
    Kind kind = Kind::Text;
    QByteArray word; // ControlWord
    bool hasParam = false;
    int param = 0;       // ControlWord, held within int
    char ch = 0;         // ControlSymbol, Text
    int byte = -1;       // HexByte; -1 when no hex digit followed
    QByteArrayView data; // Binary
};

// Cuts RTF source into tokens. Line ends in the source mean nothing and are dropped; every
// other byte is part of a token, so a file of any bytes is read to its end.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView source)
        : m_p(source.data()), m_end(source.data() + source.size())
    {
    }

    // Steps over a byte-order mark and white space before the document; false when what
    // follows does not begin like an RTF document.
    bool startsDocument();

    // The next token; false at the end of the source.
    bool next(RtfToken& token);

private:
    void controlWord(RtfToken& token);

    const char* m_p;
    const char* m_end;
};
