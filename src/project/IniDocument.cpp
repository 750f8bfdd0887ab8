#include "project/IniDocument.h"

#include "core/ControlChars.h"
#include "project/Cp1252.h"

#include <algorithm>
#include <climits>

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

std::string upperAscii(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = kUpper.map[static_cast<unsigned char>(c)];
    return out;
}

// The section name of a header line "[name]"; nothing for other lines.
std::optional<std::string_view> headerName(std::string_view line)
{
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

std::optional<KeyLine> keyLine(std::string_view line)
{
    if (headerName(line))
        return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const std::string_view key = trimmed(line.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return KeyLine{key, trimmed(line.substr(eq + 1))};
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool hasNonAscii(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string named(const char* what, std::string_view key)
{
    return std::string(what) + " \"" + visibleControlChars(key) + "\"";
}

void checkWritable(std::string_view key, std::string_view text, const char* what)
{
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

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument doc;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        bytes.remove_prefix(kUtf8Mark.size());
        doc.m_encoding = Encoding::Utf8WithMark;
    } else if (hasNonAscii(bytes) && isValidUtf8(bytes)) {
        doc.m_encoding = Encoding::Utf8;
    }
    // Invalid sequences in a file marked as UTF-8 are read as Windows-1252 bytes, so
    // nothing is lost on the way back.
    const bool utf8 = doc.m_encoding != Encoding::Cp1252 && isValidUtf8(bytes);

    // One allocation for the line list, however many lines there are.
    doc.m_lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (utf8 || !hasNonAscii(line))
            doc.m_lines.emplace_back(line);
        else
            doc.m_lines.push_back(cp1252ToUtf8(line));
        start = last ? end : end + 1;
    }
    return doc;
}

std::string IniDocument::serialize() const
{
    std::string out;
    for (const std::string& line : m_lines) {
        out += utf8ToCp1252(line);
        out += "\r\n";
    }
    return out;
}

void IniDocument::buildIndex() const
{
    m_index.clear();
    SectionIndex* current = nullptr;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (const auto header = headerName(m_lines[i])) {
            // A repeated section adds nothing: the first of a name wins.
            const auto [it, added] =
                m_index.try_emplace(upperAscii(*header), SectionIndex{{i, i + 1}, {}});
            current = added ? &it->second : nullptr;
            continue;
        }
        if (!current)
            continue;
        current->range.end = i + 1;
        if (const auto kv = keyLine(m_lines[i]))
            current->keys.try_emplace(upperAscii(kv->key), i);
    }
    m_indexed = true;
}

const IniDocument::SectionIndex* IniDocument::findSection(std::string_view section) const
{
    if (!m_indexed)
        buildIndex();
    const auto it = m_index.find(upperAscii(section));
    return it == m_index.end() ? nullptr : &it->second;
}

std::optional<std::size_t> IniDocument::findKey(const SectionIndex& section, std::string_view key)
{
    const auto it = section.keys.find(upperAscii(key));
    if (it == section.keys.end())
        return std::nullopt;
    return it->second;
}

bool IniDocument::hasSection(std::string_view section) const
{
    return findSection(section) != nullptr;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const SectionIndex* found = findSection(section);
    if (!found)
        return std::nullopt;
    const auto index = findKey(*found, key);
    if (!index)
        return std::nullopt;
    return cutValue(keyLine(m_lines[*index])->value);
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    const std::string& defaultValue) const
{
    auto v = value(section, key);
    return v ? *v : defaultValue;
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
    const std::string line = std::string(key) + "=" + std::string(value);

    const SectionIndex* found = findSection(section);
    const auto index = found ? findKey(*found, key) : std::nullopt;
    if (index) {
        // Same line, same name: what the index knows stays true.
        m_lines[*index] = line;
        return;
    }
    if (!found) {
        if (!m_lines.empty() && !trimmed(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.push_back("[" + std::string(section) + "]");
        m_lines.push_back(line);
        // Lines were only added at the end: the index learns the new ones.
        const std::size_t header = m_lines.size() - 2;
        SectionIndex added{{header, header + 2}, {}};
        added.keys.emplace(upperAscii(key), header + 1);
        m_index.emplace(upperAscii(section), std::move(added));
        return;
    }
    // After the last non-blank line of the section, so the blank line that separates it
    // from the next section stays where it was.
    const SectionRange range = found->range;
    std::size_t insertAt = range.end;
    while (insertAt > range.header + 1 && trimmed(m_lines[insertAt - 1]).empty())
        --insertAt;
    const bool atEnd = insertAt == m_lines.size();
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
    if (atEnd) {
        // Nothing moved (the usual case of a file written from scratch): keep the index.
        auto& index = const_cast<SectionIndex&>(*found);
        index.range.end = m_lines.size();
        index.keys.emplace(upperAscii(key), insertAt);
    } else {
        m_indexed = false;
    }
}

void IniDocument::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void IniDocument::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}
