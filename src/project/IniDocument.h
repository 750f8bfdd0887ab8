#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An INI text held line by line, read and updated the way the Windows profile functions
// do: section and key names compared without regard to case, spaces around names and
// values ignored, the first section or key of a name wins, values cut at 2047 characters.
// Lines are kept as they are on disk (Windows-1252); names and values pass in and out as
// UTF-8. Lines that are neither a section header nor key=value stay untouched, so a file
// that is not an INI file simply has no keys.
class IniDocument
{
public:
    static constexpr std::size_t kMaxValueLength = 2047;

    IniDocument() = default;

    // Lines may end in CRLF or LF alone.
    static IniDocument parse(std::string_view bytes);

    // Every line ended by CRLF, as the file is written.
    std::string serialize() const;

    bool hasSection(std::string_view section) const;

    // The value of a key, or nothing when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    std::string readString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;

    // The leading integer of the value (optional sign, digits); the default when the key
    // is missing or its value does not start with one.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // True for an integer other than 0.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Updates the key in place; a missing key goes after the last key of its section, a
    // missing section at the end of the text.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    struct SectionRange
    {
        std::size_t header; // index of the header line
        std::size_t end;    // one past the last line of the section
    };

    std::optional<SectionRange> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const SectionRange& range, std::string_view key) const;

    std::vector<std::string> m_lines; // Windows-1252, without line ends
};
