/*
 * Folds and compares letter case by plain arithmetic on a..z, so the result does not depend on the
 * locale as std::toupper does.
 */
#include "core/AsciiText.h"

namespace {
char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::string upperAscii(std::string text)
{
    for (char& c : text)
        c = upper(c);
    return text;
}

bool equalsNoCaseAscii(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}
