#include "project/IniDocument.h"

#include "project/Cp1252.h"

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

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    }
    return true;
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

std::string makeKeyLine(std::string_view key, std::string_view value)
{
    return utf8ToCp1252(key) + "=" + utf8ToCp1252(value);
}
} // namespace

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument doc;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        doc.m_lines.emplace_back(line);
        start = last ? end : end + 1;
    }
    return doc;
}

std::string IniDocument::serialize() const
{
    std::string out;
    for (const std::string& line : m_lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::optional<IniDocument::SectionRange> IniDocument::findSection(std::string_view section) const
{
    const std::string name = utf8ToCp1252(section);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto header = headerName(m_lines[i]);
        if (!header || !sameName(*header, name))
            continue;
        std::size_t end = i + 1;
        while (end < m_lines.size() && !headerName(m_lines[end]))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(const SectionRange& range,
                                                std::string_view key) const
{
    const std::string name = utf8ToCp1252(key);
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto kv = keyLine(m_lines[i]);
        if (kv && sameName(kv->key, name))
            return i;
    }
    return std::nullopt;
}

bool IniDocument::hasSection(std::string_view section) const
{
    return findSection(section).has_value();
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const auto index = findKey(*range, key);
    if (!index)
        return std::nullopt;
    std::string_view raw = keyLine(m_lines[*index])->value;
    if (raw.size() > kMaxValueLength)
        raw = raw.substr(0, kMaxValueLength);
    return cp1252ToUtf8(raw);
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
    const auto range = findSection(section);
    if (!range) {
        if (!m_lines.empty() && !trimmed(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.push_back("[" + utf8ToCp1252(section) + "]");
        m_lines.push_back(makeKeyLine(key, value));
        return;
    }
    if (const auto index = findKey(*range, key)) {
        m_lines[*index] = makeKeyLine(key, value);
        return;
    }
    // After the last non-blank line of the section, so the blank line that separates it
    // from the next section stays where it was.
    std::size_t insertAt = range->end;
    while (insertAt > range->header + 1 && trimmed(m_lines[insertAt - 1]).empty())
        --insertAt;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   makeKeyLine(key, value));
}

void IniDocument::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void IniDocument::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}
