#pragma once

#include "project/IniDocument.h"

#include <cstddef>
#include <string>

// Reading a project file from disk and deciding what a save starts from. Failures throw
// FileError (project/FileReplace.h) whose message says why, in the user's words.

// A project is a few kilobytes; anything larger is refused before it is read, and a save
// that would write more is refused as well, so that what is saved always opens again.
inline constexpr std::size_t kMaxProjectFileSize = 1024 * 1024;

// Refuses a text without the program's section ("não é um projeto do QZ_Brisa") and one
// whose "file.versao" is not above 0: opened, it would give an empty project without a
// word. Throws FileError.
void checkProjectDocument(const IniDocument& doc);

// The text of a project file. Refuses what cannot be read (FileReplace's reasons), a file
// over kMaxProjectFileSize, and what checkProjectDocument refuses.
IniDocument readProjectDocument(const std::string& path);

// What a save over path starts from, so that other sections and keys of a project file
// survive: the file's text when it is a project; an empty text when there is no file yet,
// or when the file is not a project (the user chose to overwrite it). Throws FileError
// when an existing file cannot be read or is not a regular file.
IniDocument documentToSaveOver(const std::string& path);

// The two lines of a failed open or save: the first line, then the path and the cause.
std::string fileFailureMessage(const char* firstLine, const std::string& path,
                               const std::string& cause);
