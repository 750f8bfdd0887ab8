#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A key, value or kept line that cannot go into an INI file: it holds a line break, a NUL
// or another control character, or a character Windows-1252 has no byte for; or a name
// would read back as another. The message names the key or shows the line.
class IniValueError : public std::invalid_argument
{
public:
    IniValueError(const std::string& key, const std::string& message)
        : std::invalid_argument(message), m_key(key)
    {
    }
    const std::string& key() const { return m_key; }

private:
    std::string m_key;
};

// An INI text held line by line, read and updated the way the Windows profile functions
// do: section and key names compared without regard to case, spaces around names and
// values ignored, the first section or key of a name wins, values cut at 2047 characters.
// Lines that are neither a section header nor key=value stay untouched, so a file that is
// not an INI file simply has no keys.
//
// Project files are Windows-1252. A file that starts with the UTF-8 byte-order mark, or
// that is valid UTF-8 with at least one character beyond ASCII, is read as UTF-8 (such a
// text is practically never Windows-1252 prose); the text is always written back as
// Windows-1252 without a mark. Names and values pass in and out as UTF-8.
class IniDocument
{
public:
    static constexpr std::size_t kMaxValueLength = 2047;

    enum class Encoding
    {
        Cp1252,
        Utf8,
        Utf8WithMark,
    };

    IniDocument();

    // Lines may end in CRLF, LF or CR alone.
    static IniDocument parse(std::string_view bytes);

    // Every line ended by CRLF, in Windows-1252, as the file is written. Throws IniValueError
    // when a line kept from the parsed text (an unknown key, another section, a comment)
    // holds a control character other than a tab, or a character Windows-1252 cannot hold,
    // as writeString refuses them in our own values; the message shows the line and its
    // number in the parsed text.
    std::string serialize() const;

    // How the parsed text was encoded.
    Encoding encoding() const { return m_encoding; }

    bool hasSection(std::string_view section) const;

    // The value of a key, or nothing when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    std::string readString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;

    // The leading integer of the value (optional sign, digits), saturated to the int range;
    // the default when the key is missing or its value does not start with one.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // True for an integer other than 0.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Updates the key in place; a missing key goes after the last non-blank line of its
    // section, a missing section at the end of the text. Throws IniValueError when the
    // section, key or value holds a control character or a character Windows-1252 cannot
    // hold, or when a name would read back as another (the text is then unchanged).
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);

private:
    // Where a key's line is: among the lines read, or among those written into its section
    // since.
    struct LinePlace
    {
        bool written;
        std::size_t index; // in m_lines, or in the section's written lines
    };

    // A section as read: its lines in m_lines, from its header (none for the lines before
    // the first header, which make the first section) to the next header.
    struct Section
    {
        std::size_t begin = 0;   // its first line
        std::size_t bodyEnd = 0; // one past its last non-blank line
        std::size_t end = 0;     // one past its last line
        // Lines written since the text was read. They follow the body, before the blank
        // lines that end the section, so the blank line that separates it from the next
        // section stays where it was.
        std::vector<std::string> written;
        // Upper-case key name -> the first line of that key. Made when a key is first
        // looked up: only the program's own section ever is, and the others may be large.
        mutable std::optional<std::unordered_map<std::string, LinePlace>> keys;
    };

    // The first section of that name; a repeated section is kept but never read.
    const Section* findSection(std::string_view name) const;
    std::optional<LinePlace> findKey(const Section& section, std::string_view key) const;
    const std::string& lineAt(const Section& section, LinePlace place) const;
    bool endsWithNonBlankLine() const;

    std::vector<std::string> m_lines; // as read, in UTF-8 without line ends; never resized
    std::vector<Section> m_sections;  // in file order
    // Upper-case section name -> index in m_sections, for the first section of each name.
    std::unordered_map<std::string, std::size_t> m_sectionIndex;
    Encoding m_encoding = Encoding::Cp1252;
};
