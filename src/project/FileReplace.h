#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Whole-file reading and writing for project files. Paths are the system's own bytes, so
// any name the system can open works, whatever its encoding.

// Why a file could not be read or written, in words for the user: "o arquivo não existe",
// "sem permissão de escrita"... (no path, no full stop).
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The cause of a failed system call, by its error number, in the same words.
std::string describeSystemError(int error);

// A path as a message shows it: valid UTF-8 stays, every other byte appears as \xNN.
std::string displayPath(const std::string& path);

// The bytes of a regular file of at most maxSize bytes. Refuses a missing file, a folder,
// a device or a FIFO (without blocking on it), a link loop and a larger file, before
// reading it. Throws FileError.
std::string readFileBytes(const std::string& path, std::size_t maxSize);

// Replaces the file's content with bytes, or creates it. The new content goes to a
// temporary file in the same folder first, which is renamed over the old file only
// once it is completely written: a failure at any point leaves the old file as it was.
// A symbolic link is followed, so the file it points at is the one replaced. A file the
// user may not write (no write permission in its mode) is refused, as the system refuses
// writing into it, although renaming over it would succeed. Throws FileError.
void replaceFileContents(const std::string& path, const std::string& bytes);
