#include "project/IniDocument.h"

#include "core/ControlChars.h"
#include "project/Cp1252.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Names compare in ASCII capitals; other bytes stay as they are, whatever the locale.
struct UpperTable
{
    char map[256];
    constexpr UpperTable() : map()
    {
        for (int i = 0; i < 256; ++i)
            map[i] = static_cast<char>(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
    }
};
constexpr UpperTable kUpper;

char upper(char c)
{
    return kUpper.map[static_cast<unsigned char>(c)];
}

// Names and values are looked at eight bytes at a time where that is simple: a project is
// read and written hundreds of names at a time, and byte loops are what the sanitizer and
// fuzzer builds make slow.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t mixed(std::uint64_t h)
{
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Equal for names that compare equal without regard to ASCII case: each byte goes in with
// its 0x20 bit set, which makes a capital and its small letter one byte.
std::size_t nameHash(std::string_view name)
{
    constexpr std::uint64_t kCaseBits = 0x20 * kOnes;
    std::uint64_t h = mixed(name.size());
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + i, sizeof word);
        h = mixed(h ^ (word | kCaseBits));
    }
    if (i < name.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + i, name.size() - i);
        h = mixed(h ^ (word | kCaseBits));
    }
    return static_cast<std::size_t>(h);
}

// A key's hash within its section.
std::size_t keyHash(std::size_t section, std::string_view key)
{
    return static_cast<std::size_t>(mixed(nameHash(key) ^ section));
}

// True when every byte is printable ASCII (0x20-0x7E): nothing a line cannot hold.
bool isPrintableAscii(std::string_view text)
{
    const auto printable = [](std::uint64_t word) {
        const std::uint64_t del = word ^ (0x7F * kOnes);
        const std::uint64_t control = (word - 0x20 * kOnes) & ~word & kHighBits; // below 0x20
        const std::uint64_t isDel = (del - kOnes) & ~del & kHighBits;            // 0x7F
        return ((word & kHighBits) | control | isDel) == 0;
    };
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; size - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (!printable(word))
            return false;
    }
    if (i == size)
        return true;
    // The last few bytes, in a word padded with spaces.
    std::uint64_t word = 0x20 * kOnes;
    std::memcpy(&word, text.data() + i, size - i);
    return printable(word);
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

// The section name of a header line "[name]"; nothing for other lines.
std::optional<std::string_view> headerName(std::string_view line)
{
    // Most lines are told by their first byte.
    if (line.empty() || (line.front() != '[' && !isBlank(line.front())))
        return std::nullopt;
    line = trimmed(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    if (close != std::string_view::npos)
        line = line.substr(0, close);
    return trimmed(line);
}

struct KeyLine
{
    std::string_view key;
    std::string_view value;
};

// A line that is not a header: its key and value, if it has them.
std::optional<std::string_view> keyNameOfNonHeader(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const std::string_view key = trimmed(line.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return key;
}

std::optional<KeyLine> keyLineOfNonHeader(std::string_view line)
{
    const auto key = keyNameOfNonHeader(line);
    if (!key)
        return std::nullopt;
    return KeyLine{*key, trimmed(line.substr(line.find('=') + 1))};
}

std::optional<KeyLine> keyLine(std::string_view line)
{
    if (headerName(line))
        return std::nullopt;
    return keyLineOfNonHeader(line);
}

// The value of a line known to be a key's.
std::string_view valueOfKeyLine(std::string_view line)
{
    return trimmed(line.substr(line.find('=') + 1));
}

// Whether the line is the header of a section of that name, or the line of a key of that
// name.
bool isHeaderLine(std::string_view line, std::string_view name)
{
    const auto header = headerName(line);
    return header && sameName(*header, name);
}

bool isKeyLine(std::string_view line, std::string_view name)
{
    // The usual line, "name=value" as written, is told at once: the name without blanks
    // around it, without "=" and not starting as a header, followed by "=".
    if (!name.empty() && line.size() > name.size() && line[name.size()] == '=' &&
        line.compare(0, name.size(), name) == 0 && !isBlank(name.front()) && name.front() != '[' &&
        !isBlank(name.back()) && name.find('=') == std::string_view::npos)
        return true;
    const auto kv = keyLine(line);
    return kv && sameName(kv->key, name);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool hasNonAscii(std::string_view bytes)
{
    return asciiPrefixLength(bytes) < bytes.size();
}

std::string named(const char* what, std::string_view key)
{
    return std::string(what) + " \"" + visibleControlChars(key) + "\"";
}

void checkWritable(std::string_view key, std::string_view text, const char* what)
{
    if (isPrintableAscii(text))
        return;
    if (hasControlChars(text))
        throw IniValueError(std::string(key), named(what, key) + " contém uma quebra de linha ou "
                                                                 "outro caractere de controle");
    // Written as "?", the character would be lost without a word.
    if (!hasNonAscii(text))
        return;
    if (const auto odd = firstCharOutsideCp1252(text))
        throw IniValueError(std::string(key), named(what, key) + " contém o caractere \"" + *odd +
                                                  "\", que um arquivo de projeto não guarda");
}

// A key's value: its bytes in UTF-8, cut at the length the profile functions read.
std::string cutValue(std::string_view raw)
{
    // No more characters than bytes.
    if (raw.size() <= IniDocument::kMaxValueLength)
        return std::string(raw);
    // Cut by characters, as the profile functions count them.
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < raw.size() && chars < IniDocument::kMaxValueLength) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        std::size_t length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        i = std::min(raw.size(), i + length);
        ++chars;
    }
    return std::string(raw.substr(0, i));
}
} // namespace

IniDocument::NameTable::NameTable(const NameTable& other)
    : m_slots(other.m_size ? new Slot[other.m_size] : nullptr), m_size(other.m_size),
      m_count(other.m_count)
{
    if (m_size)
        std::memcpy(m_slots.get(), other.m_slots.get(), m_size * sizeof(Slot));
}

void IniDocument::NameTable::reserve(std::size_t names)
{
    std::size_t slots = 16;
    while (slots < 2 * names)
        slots *= 2;
    if (slots > m_size)
        rehash(slots);
}

template <typename Same>
std::optional<std::size_t> IniDocument::NameTable::find(std::size_t hash, Same same) const
{
    if (m_size == 0)
        return std::nullopt;
    const auto shortHash = static_cast<std::uint32_t>(hash);
    const std::size_t mask = m_size - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.numberPlusOne == 0)
            return std::nullopt;
        if (slot.hash == shortHash && same(slot.numberPlusOne - 1))
            return slot.numberPlusOne - 1;
    }
}

void IniDocument::NameTable::add(std::size_t hash, std::size_t number)
{
    // Numbers are of lines and sections: four thousand million of them would take more
    // memory than any text this reads.
    if (number >= 0xFFFFFFFF)
        throw std::length_error("texto INI com linhas demais");
    if (2 * (m_count + 1) > m_size)
        rehash(std::max<std::size_t>(16, 2 * m_size));
    const std::size_t mask = m_size - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].numberPlusOne != 0)
        i = (i + 1) & mask;
    m_slots[i] = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(number + 1)};
    ++m_count;
}

void IniDocument::NameTable::rehash(std::size_t slots)
{
    // Slots keep only the low half of the hash; it is also what places them. A new table
    // is all zeros, all slots empty.
    std::unique_ptr<Slot[]> old(new Slot[slots]());
    old.swap(m_slots);
    const std::size_t oldSize = m_size;
    m_size = slots;
    const std::size_t mask = m_size - 1;
    for (std::size_t k = 0; k < oldSize; ++k) {
        const Slot slot = old[k];
        if (slot.numberPlusOne == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].numberPlusOne != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument doc;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        bytes.remove_prefix(kUtf8Mark.size());
        doc.m_encoding = Encoding::Utf8WithMark;
    }
    const bool ascii = !hasNonAscii(bytes);
    if (doc.m_encoding == Encoding::Cp1252 && !ascii && isValidUtf8(bytes))
        doc.m_encoding = Encoding::Utf8;
    // Invalid sequences in a file marked as UTF-8 are read as Windows-1252 bytes, so
    // nothing is lost on the way back.
    const bool utf8 = doc.m_encoding == Encoding::Utf8 ||
                      (doc.m_encoding == Encoding::Utf8WithMark && isValidUtf8(bytes));

    // One allocation for the text and one for the line list, however many lines there are
    // (Windows-1252 beyond ASCII grows on the way to UTF-8, and may take a few more).
    std::size_t lineCount = 1;
    const char* next = bytes.data();
    const char* const stop = next + bytes.size();
    while (next != stop && (next = static_cast<const char*>(
                                std::memchr(next, '\n', static_cast<std::size_t>(stop - next))))) {
        ++lineCount;
        ++next;
    }
    doc.m_lines.reserve(lineCount);
    doc.m_text.reserve(bytes.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        const std::size_t offset = doc.m_text.size();
        if (ascii || utf8 || !hasNonAscii(text))
            doc.m_text.append(text);
        else
            appendCp1252AsUtf8(doc.m_text, text);
        doc.m_lines.push_back(Line{offset, doc.m_text.size() - offset});
        start = last ? end : end + 1;
    }
    return doc;
}

std::string IniDocument::serialize() const
{
    // Windows-1252 never takes more bytes than UTF-8.
    std::string out;
    out.reserve(m_text.size() - m_unusedText + 2 * m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        appendUtf8AsCp1252(out, line(i));
        out += "\r\n";
    }
    return out;
}

void IniDocument::insertLine(std::size_t at, std::string_view a, std::string_view b,
                             std::string_view c)
{
    const Line added{m_text.size(), a.size() + b.size() + c.size()};
    m_text.append(a).append(b).append(c);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), added);
}

void IniDocument::replaceLine(std::size_t index, std::string_view a, std::string_view b,
                              std::string_view c)
{
    m_unusedText += m_lines[index].length;
    m_lines[index] = Line{m_text.size(), a.size() + b.size() + c.size()};
    m_text.append(a).append(b).append(c);
    // Text that no line uses goes once it outweighs the rest, so many writes over the
    // same keys keep the memory linear in the text's size.
    if (m_unusedText > 4096 && m_unusedText > m_text.size() / 2)
        dropUnusedText();
}

void IniDocument::dropUnusedText()
{
    std::string text;
    text.reserve(m_text.size() - m_unusedText);
    for (Line& l : m_lines) {
        const std::size_t offset = text.size();
        text.append(m_text, l.offset, l.length);
        l.offset = offset;
    }
    m_text.swap(text);
    m_unusedText = 0;
}

void IniDocument::buildIndex() const
{
    m_sections.clear();
    m_sectionNames = NameTable();
    m_keys = NameTable();
    m_lastSection.reset();
    // Most lines of a project are keys; a text of many other lines grows the table instead.
    m_keys.reserve(std::min<std::size_t>(m_lines.size(), 4096));
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view text = line(i);
        if (const auto header = headerName(text)) {
            // A repeated section adds nothing: the first of a name wins.
            current.reset();
            const std::size_t hash = nameHash(*header);
            const auto same = [&](std::size_t s) {
                return isHeaderLine(line(m_sections[s].header), *header);
            };
            if (!m_sectionNames.find(hash, same)) {
                current = m_sections.size();
                m_sectionNames.add(hash, *current);
                m_sections.push_back(SectionRange{i, i + 1});
            }
            continue;
        }
        if (!current)
            continue;
        m_sections[*current].end = i + 1;
        if (const auto key = keyNameOfNonHeader(text)) {
            const std::size_t hash = keyHash(*current, *key);
            // The lines of the sections before this one come before its header.
            const std::size_t header = m_sections[*current].header;
            const auto same = [&](std::size_t k) { return k > header && isKeyLine(line(k), *key); };
            if (!m_keys.find(hash, same))
                m_keys.add(hash, i);
        }
    }
    m_indexed = true;
}

std::optional<std::size_t> IniDocument::findSection(std::string_view section) const
{
    if (!m_indexed)
        buildIndex();
    if (m_lastSection && section.size() == m_lastSectionName.size() &&
        (section.empty() ||
         std::memcmp(section.data(), m_lastSectionName.data(), section.size()) == 0))
        return m_lastSection;
    const auto same = [&](std::size_t s) {
        return isHeaderLine(line(m_sections[s].header), section);
    };
    const auto found = m_sectionNames.find(nameHash(section), same);
    if (found) {
        m_lastSection = found;
        m_lastSectionName = section;
    }
    return found;
}

std::optional<std::size_t> IniDocument::findKey(std::size_t section, std::string_view key,
                                                std::size_t hash) const
{
    const SectionRange range = m_sections[section];
    const auto same = [&](std::size_t k) {
        return k > range.header && k < range.end && isKeyLine(line(k), key);
    };
    return m_keys.find(hash, same);
}

bool IniDocument::hasSection(std::string_view section) const
{
    return findSection(section).has_value();
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const auto found = findSection(section);
    if (!found)
        return std::nullopt;
    const auto index = findKey(*found, key, keyHash(*found, key));
    if (!index)
        return std::nullopt;
    return cutValue(valueOfKeyLine(line(*index)));
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    const std::string& defaultValue) const
{
    auto v = value(section, key);
    return v ? std::move(*v) : defaultValue;
}

int IniDocument::readInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const auto v = value(section, key);
    if (!v)
        return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if (i < v->size() && ((*v)[i] == '-' || (*v)[i] == '+')) {
        negative = (*v)[i] == '-';
        ++i;
    }
    if (i >= v->size() || (*v)[i] < '0' || (*v)[i] > '9')
        return defaultValue;
    long long n = 0;
    for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i) {
        // Saturate rather than overflow on absurdly long digit runs.
        if (n <= static_cast<long long>(INT_MAX) + 1)
            n = n * 10 + ((*v)[i] - '0');
    }
    if (negative)
        n = -n;
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

bool IniDocument::readBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniDocument::writeString(std::string_view section, std::string_view key,
                              std::string_view value)
{
    checkWritable(section, section, "A seção");
    checkWritable(key, key, "A chave");
    checkWritable(key, value, "O valor de");

    const auto found = findSection(section);
    const std::size_t hash = found ? keyHash(*found, key) : 0;
    const auto index = found ? findKey(*found, key, hash) : std::nullopt;
    if (index) {
        // Same line, same name: what the index knows stays true.
        replaceLine(*index, key, "=", value);
        return;
    }
    if (!found) {
        if (!m_lines.empty() && !trimmed(line(m_lines.size() - 1)).empty())
            insertLine(m_lines.size(), {});
        const std::size_t header = m_lines.size();
        insertLine(header, "[", section, "]");
        insertLine(header + 1, key, "=", value);
        // Lines were only added at the end: the index learns the new ones.
        const std::size_t added = m_sections.size();
        m_sectionNames.add(nameHash(section), added);
        m_sections.push_back(SectionRange{header, header + 2});
        m_keys.add(keyHash(added, key), header + 1);
        return;
    }
    // After the last non-blank line of the section, so the blank line that separates it
    // from the next section stays where it was.
    const SectionRange range = m_sections[*found];
    std::size_t insertAt = range.end;
    while (insertAt > range.header + 1 && trimmed(line(insertAt - 1)).empty())
        --insertAt;
    const bool atEnd = insertAt == m_lines.size();
    insertLine(insertAt, key, "=", value);
    if (atEnd) {
        // Nothing moved (the usual case of a file written from scratch): keep the index.
        m_sections[*found].end = m_lines.size();
        m_keys.add(hash, insertAt);
    } else {
        m_indexed = false;
    }
}

void IniDocument::reserve(std::size_t lines, std::size_t textBytes)
{
    m_lines.reserve(lines);
    m_text.reserve(textBytes);
    if (!m_indexed)
        buildIndex();
    m_keys.reserve(lines);
}

void IniDocument::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void IniDocument::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}
