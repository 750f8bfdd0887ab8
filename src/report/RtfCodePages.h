#pragma once

#include <QHash>

#include <array>

// What each byte of a single-byte code page stands for.
using RtfByteTable = std::array<char16_t, 256>;

// The byte tables of the Windows code pages a file names (\ansicpg, a font's \fcharset),
// made once each. A code page the system does not know reads as Windows-1252.
class RtfCodePages
{
public:
    RtfCodePages();

    const RtfByteTable* windows1252() const { return &m_cp1252; }
    const RtfByteTable* table(int codePage);

    // The single-byte code page a font's charset names; 0 for any other charset, whose
    // bytes read in the document's code page.
    static int ofCharset(int charset);

private:
    RtfByteTable m_cp1252;
    QHash<int, RtfByteTable> m_tables;
};
