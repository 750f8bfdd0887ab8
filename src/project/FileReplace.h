#pragma once

#include <optional>
#include <string>

// Whole-file reading and writing for project files.

// The bytes of a file; nothing when it does not exist or cannot be read.
std::optional<std::string> readFileBytes(const std::string& path);

// Replaces the file's content with bytes, or creates it. The new content goes to a
// temporary file in the same folder first, which is renamed over the old file only
// once it is completely written: a failure at any point leaves the old file as it was.
// A symbolic link is followed, so the file it points at is the one replaced.
// Throws std::runtime_error on failure.
void replaceFileContents(const std::string& path, const std::string& bytes);
