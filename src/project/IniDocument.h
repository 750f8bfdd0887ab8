#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A key or value that cannot go into an INI line: it holds a line break, a NUL or another
// control character. The message names the key.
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

    IniDocument() = default;

    // Lines may end in CRLF or LF alone. Memory stays a small multiple of the text's size.
    static IniDocument parse(std::string_view bytes);

    // Every line ended by CRLF, in Windows-1252, as the file is written.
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

    // Updates the key in place; a missing key goes after the last key of its section, a
    // missing section at the end of the text. Throws IniValueError when the section, key
    // or value holds a control character (the text is then unchanged).
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    // The lines in UTF-8, without line ends.
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    struct SectionRange
    {
        std::size_t header; // index of the header line
        std::size_t end;    // one past the last line of the section
    };

    // Looking a key up scans the text once; later look-ups use what that scan found, so a
    // large text costs one pass, not one pass per key. Writes keep it up to date when they
    // only replace a line or add lines at the end, and drop it otherwise.
    struct SectionIndex
    {
        SectionRange range;
        std::unordered_map<std::string, std::size_t> keys; // upper-case name -> line
    };

    const SectionIndex* findSection(std::string_view section) const;
    static std::optional<std::size_t> findKey(const SectionIndex& section, std::string_view key);
    void buildIndex() const;

    std::vector<std::string> m_lines; // UTF-8, without line ends
    Encoding m_encoding = Encoding::Cp1252;
    mutable bool m_indexed = false;
    mutable std::unordered_map<std::string, SectionIndex> m_index; // upper-case name
};
