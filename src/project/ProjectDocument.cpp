/*
 * Reads a project file into an IniDocument and picks the text that a save will update. Opening is
 * strict: any failed check throws. Saving over a file is lenient about content but not about
 * access: what is no project yields an empty document, while a path that cannot be examined or
 * read throws.
 */
#include "project/ProjectDocument.h"

#include "project/FileReplace.h"
#include "project/ProjectIni.h"

#include <cerrno>

#include <sys/stat.h>

void checkProjectDocument(const IniDocument& doc)
{
    if (!doc.hasSection(kProjectSection))
        throw FileError("não é um projeto do QZ_Brisa");
    // A missing key or a value without a leading number gives kProjectFileVersion; "0" and "-2"
    // are refused below, and no upper bound is set.
    const int version = doc.readInteger(kProjectSection, "file.versao", kProjectFileVersion);
    if (version <= 0)
        throw FileError("a versão do formato, \"file.versao=" + std::to_string(version) +
                        "\", não é a de um projeto (deve ser 1 ou maior)");
}

IniDocument readProjectDocument(const std::string& path)
{
    IniDocument doc = IniDocument::parse(readFileBytes(path, kMaxProjectFileSize));
    checkProjectDocument(doc);
    return doc;
}

IniDocument documentToSaveOver(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        throw FileError(describeSystemError(errno));
    }
    if (S_ISDIR(st.st_mode))
        throw FileError(describeSystemError(EISDIR));
    if (!S_ISREG(st.st_mode))
        throw FileError("não é um arquivo comum (é um dispositivo, um FIFO ou um soquete)");
    // Too large to be a project: the user chose to overwrite it, so it is replaced whole.
    if (static_cast<unsigned long long>(st.st_size) > kMaxProjectFileSize)
        return {};
    IniDocument doc = IniDocument::parse(readFileBytes(path, kMaxProjectFileSize));
    // Only the section is tested, so a project with "file.versao=0" still keeps its other lines.
    if (!doc.hasSection(kProjectSection))
        return {};
    return doc;
}

std::string fileFailureMessage(const char* firstLine, const std::string& path,
                               const std::string& cause)
{
    return std::string(firstLine) + "\n" + displayPath(path) + ": " + cause + ".";
}
