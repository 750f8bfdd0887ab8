// libFuzzer target: a project file's bytes, read as Open reads them into a record, then
// saved and read again. Opening must never crash, and every input that loaded must come
// back unchanged from its own save (or be refused by the writer for a control character).

#include "core/Notifier.h"
#include "core/WindAnalysis.h"
#include "project/FileReplace.h"
#include "project/IniDocument.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFile.h"
#include "project/ProjectIni.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {
class SilentNotifier : public INotifier
{
public:
    void showMessage(const std::string&, MessageIcon) override {}
    Answer ask(const std::string&, QuestionButtons) override { return Answer::No; }
};

class NoDialogs : public IFileDialogs
{
public:
    std::optional<std::string> askOpenFileName(const std::string&) override { return {}; }
    std::optional<std::string> askSaveFileName(const std::string&) override { return {}; }
};

// As loadProjectFile does once the file's text is in hand: New, then the keys in file order.
// Nothing when the text is not a project Open reads.
std::optional<WindAnalysis> load(const IniDocument& ini)
{
    try {
        checkProjectDocument(ini);
    } catch (const FileError&) {
        return std::nullopt;
    }
    static SilentNotifier notifier;
    static NoDialogs dialogs;
    WindAnalysis a;
    startNewProject(a, notifier, dialogs);
    applyProject(ini, a);
    return a;
}

// The text a save writes for the record; nothing when the writer refuses a value.
std::optional<std::string> save(const WindAnalysis& a)
{
    IniDocument ini;
    try {
        storeProject(a, ini);
    } catch (const IniValueError&) {
        return std::nullopt;
    }
    return ini.serialize();
}

// The two saves agree line by line, but for the one of "dim.theta" and "dim.h1" that the
// loader does not read (it reads the one of the selected option): that one holds what the
// window worked out from the dimensions, which New and a load leave in different states.
// (The texts are compared whole first: they are mostly equal, and a byte loop here would
// cost more than the load and save before it.)
bool sameInputs(const WindAnalysis& loaded, std::string_view first, std::string_view second)
{
    if (first == second)
        return true;
    const std::string_view unread = loaded.RoofRadio == RoofInput::Theta ? "dim.h1=" : "dim.theta=";
    while (!first.empty() || !second.empty()) {
        // Saved lines end in CRLF, and a value holds no CR or LF.
        const std::size_t a = first.find('\n');
        const std::size_t b = second.find('\n');
        const std::string_view lineA = first.substr(0, a);
        const std::string_view lineB = second.substr(0, b);
        if (lineA != lineB &&
            !(lineA.substr(0, unread.size()) == unread && lineB.substr(0, unread.size()) == unread))
            return false;
        first.remove_prefix(a == std::string_view::npos ? first.size() : a + 1);
        second.remove_prefix(b == std::string_view::npos ? second.size() : b + 1);
    }
    return true;
}

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second)
{
    std::fprintf(stderr, "%s\n--- first ---\n%s\n--- second ---\n%s\n", what, first.c_str(),
                 second.c_str());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<WindAnalysis> first = load(IniDocument::parse(bytes));
    if (!first)
        return 0;
    const std::optional<std::string> saved = save(*first);
    if (!saved)
        return 0;
    const IniDocument reread = IniDocument::parse(*saved);
    // Windows-1252 text whose bytes happen to form UTF-8 ("Ã©" and the like) reads back as
    // UTF-8: the one case where a save does not read back as it was.
    if (reread.encoding() != IniDocument::Encoding::Cp1252)
        return 0;
    const std::optional<WindAnalysis> second = load(reread);
    if (!second)
        fail("a saved project does not read as a project", *saved, {});
    const std::optional<std::string> again = save(*second);
    if (!again)
        fail("a reloaded project cannot be saved", *saved, {});
    if (!sameInputs(*first, *saved, *again))
        fail("save, open and save again changed the file", *saved, *again);
    return 0;
}
