#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

    // Room for that many lines, and bytes of their text, before the text grows again.
    void reserve(std::size_t lines, std::size_t textBytes);

private:
    struct SectionRange
    {
        std::size_t header; // index of the header line
        std::size_t end;    // one past the last line of the section
    };

    // Where a line's UTF-8 text lies in m_text, without its line end.
    struct Line
    {
        std::size_t offset;
        std::size_t length;
    };

    // Names (of sections or keys) by a hash that ignores ASCII case, each standing for a
    // number (a section, a line); the names themselves are read from the lines, so the
    // table allocates nothing per name.
    class NameTable
    {
    public:
        NameTable() = default;
        NameTable(const NameTable& other);
        NameTable(NameTable&&) noexcept = default;
        NameTable& operator=(NameTable other) noexcept
        {
            std::swap(m_slots, other.m_slots);
            std::swap(m_size, other.m_size);
            std::swap(m_count, other.m_count);
            return *this;
        }
        ~NameTable() = default;

        // Room for that many names without growing.
        void reserve(std::size_t names);
        // The number of the name that `same` accepts among those of this hash.
        template <typename Same> std::optional<std::size_t> find(std::size_t hash, Same same) const;
        // The caller has made sure the name is not there yet.
        void add(std::size_t hash, std::size_t number);

    private:
        // All zero is an empty slot, so a new table is cleared in one go.
        struct Slot
        {
            std::uint32_t hash;
            std::uint32_t numberPlusOne;
        };
        void rehash(std::size_t slots);
        // Open addressing, m_size (a power of two) slots, at most half of them full.
        std::unique_ptr<Slot[]> m_slots;
        std::size_t m_size = 0;
        std::size_t m_count = 0;
    };

    std::string_view line(std::size_t index) const
    {
        return {m_text.data() + m_lines[index].offset, m_lines[index].length};
    }
    // The text of a new line goes to the end of m_text; the line list gets it at `at`.
    void insertLine(std::size_t at, std::string_view a, std::string_view b = {},
                    std::string_view c = {});
    void replaceLine(std::size_t index, std::string_view a, std::string_view b, std::string_view c);
    void dropUnusedText();

    // Looking a key up scans the text once; later look-ups use what that scan found, so a
    // large text costs one pass, not one pass per key. Writes keep it up to date when they
    // only replace a line or add lines at the end, and drop it otherwise.
    std::optional<std::size_t> findSection(std::string_view section) const;
    // The hash is keyHash(section, key), which the caller may need again.
    std::optional<std::size_t> findKey(std::size_t section, std::string_view key,
                                       std::size_t hash) const;
    void buildIndex() const;

    std::string m_text;           // every line's UTF-8 text, back to back
    std::vector<Line> m_lines;    // in file order
    std::size_t m_unusedText = 0; // bytes of m_text that replaced lines left behind
    Encoding m_encoding = Encoding::Cp1252;
    mutable bool m_indexed = false;
    mutable std::vector<SectionRange> m_sections; // in file order, the first of a name
    mutable NameTable m_sectionNames;             // name -> m_sections index
    mutable NameTable m_keys;                     // section and key name -> line
    // The section found last, and the name it was asked by: a project asks for the same
    // one hundreds of times.
    mutable std::optional<std::size_t> m_lastSection;
    mutable std::string m_lastSectionName;
};
