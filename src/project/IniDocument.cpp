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

bool isBlankLine(std::string_view line)
{
    return trimmed(line).empty();
}

// Names compare in ASCII capitals; other bytes stay as they are, whatever the locale.
std::string upperAscii(std::string_view name)
{
    std::string out(name);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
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

// The key and value of a line that is not a header, if it has them.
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
    if (const auto odd = firstCharOutsideCp1252(text))
        throw IniValueError(std::string(key), named(what, key) + " contém o caractere \"" + *odd +
                                                  "\", que um arquivo de projeto não guarda");
}

// Names that a reader would take for other names (blanks around them, a "]" that ends the
// header early, a key that reads as a header or splits at its own "=") are a fault of the
// caller, never of the user: the program writes names of its own.
void checkReadsBack(std::string_view section, std::string_view key)
{
    const std::string header = "[" + std::string(section) + "]";
    if (headerName(header) != section)
        throw IniValueError(std::string(key),
                            named("A seção", section) + " não pode ser lida de volta");
    const std::string line = std::string(key) + "=";
    const auto kv = keyLine(line);
    if (!kv || kv->key != key)
        throw IniValueError(std::string(key),
                            named("A chave", key) + " não pode ser lida de volta");
}

// A line as a message shows it: its control characters visible, and no longer than
// a message line.
std::string shownLine(std::string_view line)
{
    constexpr std::size_t kShownChars = 60;
    std::size_t chars = 0;
    std::size_t cut = 0;
    while (cut < line.size() && chars < kShownChars) {
        ++cut;
        // Continuation bytes belong to the character before them.
        while (cut < line.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            ++cut;
        ++chars;
    }
    std::string shown = visibleControlChars(line.substr(0, cut));
    if (cut < line.size())
        shown += "…";
    return shown;
}

// A line read from the file and written back as it was (an unknown key, another section, a
// comment) obeys the rule of our own values: written as it is, a control character could
// break the file for other readers, and a character Windows-1252 cannot hold would become
// "?" without a word. Tabs stay: the reader takes them as blanks, and files edited by hand
// hold them.
void checkKeptLine(std::string_view line, std::size_t number)
{
    std::optional<std::string> fault;
    std::size_t start = 0;
    for (std::size_t tab = 0; !fault && tab != std::string_view::npos; start = tab + 1) {
        tab = line.find('\t', start);
        if (hasControlChars(line.substr(start, tab - start)))
            fault = "contém um caractere de controle";
    }
    if (!fault && hasNonAscii(line)) {
        if (const auto odd = firstCharOutsideCp1252(line))
            fault = "contém o caractere \"" + *odd + "\", que um arquivo de projeto não guarda";
    }
    if (!fault)
        return;
    const auto kv = keyLine(line);
    throw IniValueError(kv ? std::string(kv->key) : std::string(),
                        "A linha " + std::to_string(number) + " do arquivo (\"" + shownLine(line) +
                            "\") " + *fault);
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

// The lines before any header.
IniDocument::IniDocument() : m_sections(1) {}

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument doc;
    const bool marked = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    if (marked)
        bytes.remove_prefix(kUtf8Mark.size());
    const bool validUtf8 = isValidUtf8(bytes);
    if (marked)
        doc.m_encoding = Encoding::Utf8WithMark;
    else if (validUtf8 && hasNonAscii(bytes))
        doc.m_encoding = Encoding::Utf8;
    // Invalid sequences in a file marked as UTF-8 are read as Windows-1252 bytes, so
    // nothing is lost on the way back.
    const bool utf8 = doc.m_encoding != Encoding::Cp1252 && validUtf8;

    // Room for every line at once: growing a list of a few hundred thousand strings step
    // by step takes longer than reading them.
    const auto lineEnds =
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
    doc.m_lines.reserve(static_cast<std::size_t>(lineEnds) + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A line ends in CR LF, LF or CR: a file from an old Mac editor is not one long line.
        const auto lineEnd =
            std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(),
                         [](char c) { return c == '\r' || c == '\n'; });
        const auto end = static_cast<std::size_t>(lineEnd - bytes.begin());
        const std::string_view text = bytes.substr(start, end - start);
        start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
        const std::size_t index = doc.m_lines.size();
        doc.m_lines.push_back(utf8 || !hasNonAscii(text) ? std::string(text) : cp1252ToUtf8(text));
        const std::string& line = doc.m_lines.back();

        if (const auto name = headerName(line)) {
            doc.m_sectionIndex.try_emplace(upperAscii(*name), doc.m_sections.size());
            doc.m_sections.push_back(Section{index, index, index, {}, {}});
        }
        Section& section = doc.m_sections.back();
        section.end = index + 1;
        if (!isBlankLine(line))
            section.bodyEnd = index + 1;
    }
    return doc;
}

std::string IniDocument::serialize() const
{
    // The lines written through writeString were checked there.
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        checkKeptLine(m_lines[i], i + 1);
    std::string out;
    const auto put = [&out](const std::string& line) {
        appendUtf8AsCp1252(out, line);
        out += "\r\n";
    };
    for (const Section& section : m_sections) {
        for (std::size_t i = section.begin; i < section.bodyEnd; ++i)
            put(m_lines[i]);
        for (const std::string& line : section.written)
            put(line);
        for (std::size_t i = section.bodyEnd; i < section.end; ++i)
            put(m_lines[i]);
    }
    return out;
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const
{
    const auto it = m_sectionIndex.find(upperAscii(name));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

std::optional<IniDocument::LinePlace> IniDocument::findKey(const Section& section,
                                                           std::string_view key) const
{
    if (!section.keys) {
        // Lines written later are added as they are written.
        section.keys.emplace();
        section.keys->reserve(section.bodyEnd - section.begin + section.written.size());
        for (std::size_t i = section.begin; i < section.bodyEnd; ++i) {
            if (const auto kv = keyLine(m_lines[i]))
                section.keys->try_emplace(upperAscii(kv->key), LinePlace{false, i});
        }
        for (std::size_t i = 0; i < section.written.size(); ++i) {
            if (const auto kv = keyLine(section.written[i]))
                section.keys->try_emplace(upperAscii(kv->key), LinePlace{true, i});
        }
    }
    const auto it = section.keys->find(upperAscii(key));
    if (it == section.keys->end())
        return std::nullopt;
    return it->second;
}

const std::string& IniDocument::lineAt(const Section& section, LinePlace place) const
{
    return place.written ? section.written[place.index] : m_lines[place.index];
}

bool IniDocument::endsWithNonBlankLine() const
{
    const Section& last = m_sections.back();
    if (last.end > last.bodyEnd)
        return false;
    if (!last.written.empty())
        return !isBlankLine(last.written.back());
    return last.bodyEnd > last.begin;
}

bool IniDocument::hasSection(std::string_view section) const
{
    return findSection(section) != nullptr;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const Section* found = findSection(section);
    if (!found)
        return std::nullopt;
    const auto place = findKey(*found, key);
    if (!place)
        return std::nullopt;
    return cutValue(keyLine(lineAt(*found, *place))->value);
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
    checkReadsBack(section, key);
    std::string line = std::string(key) + "=" + std::string(value);

    const std::string name = upperAscii(section);
    auto found = m_sectionIndex.find(name);
    if (found == m_sectionIndex.end()) {
        // A new section at the end, after a blank line.
        Section added{m_lines.size(), m_lines.size(), m_lines.size(), {}, {}};
        if (endsWithNonBlankLine())
            added.written.emplace_back();
        added.written.push_back("[" + std::string(section) + "]");
        found = m_sectionIndex.emplace(name, m_sections.size()).first;
        m_sections.push_back(std::move(added));
    }
    Section& target = m_sections[found->second];
    if (const auto place = findKey(target, key)) {
        (place->written ? target.written[place->index] : m_lines[place->index]) = std::move(line);
        return;
    }
    target.written.push_back(std::move(line));
    target.keys->emplace(upperAscii(key), LinePlace{true, target.written.size() - 1});
}

void IniDocument::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void IniDocument::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}
