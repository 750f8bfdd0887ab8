#pragma once

#include <array>
#include <unordered_map>

// What each byte of a single-byte code page stands for.
using RtfByteTable = std::array<char16_t, 256>;

// The byte tables of the Windows code pages a file names (\ansicpg, a font's \fcharset),
// made once each and kept where they are, so a table handed out stays valid. A code page
// the system does not know, and any past the first maxTables, reads as Windows-1252.
class RtfCodePages
{
public:
    explicit RtfCodePages(int maxTables);

    const RtfByteTable* windows1252() const { return &m_cp1252; }
    const RtfByteTable* table(int codePage);

    // The single-byte code page a font's charset names; 0 for any other charset, whose
    // bytes read in the document's code page.
    static int ofCharset(int charset);

private:
    RtfByteTable m_cp1252;
    int m_maxTables;
    std::unordered_map<int, RtfByteTable> m_tables;
};
