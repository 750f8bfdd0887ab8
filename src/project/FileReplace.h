#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Whole-file reading and writing for project files, and for the reports, documents and
// pictures the program writes by the same rules. Paths are the system's own bytes, so any
// name the system can open works, whatever its encoding.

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

// The message of a save that failed, for files other than projects: "Não foi possível
// gravar o arquivo "r.pdf" na pasta "/home/ana/obras": <cause>." The folder is the
// absolute one, so that a relative name still says where.
std::string saveFailureMessage(const std::string& path, const std::string& cause);

// The bytes of a regular file of at most maxSize bytes. Refuses a missing file, a folder,
// a device or a FIFO (without blocking on it), a link loop and a larger file, before
// reading it. Throws FileError.
std::string readFileBytes(const std::string& path, std::size_t maxSize);

// How the new content waits until it is complete.
enum class TemporaryFile
{
    // A file without a name (O_TMPFILE), which nothing outlives; where the file system has
    // none, as Named.
    Unnamed,
    // A short random name in the file's folder (".qzb-" and six letters or digits).
    Named,
};

// Replaces the file's content with bytes, or creates it. The new content goes to a
// temporary file in the same folder first, which takes the old file's place only once it
// is completely written: a failure at any point leaves the old file as it was, and no
// temporary behind. The temporary's name never depends on the file's, so a name as long
// as the system allows saves as well. A symbolic link is followed, so the file it points
// at is the one replaced. A file the user may not write (no write permission in its mode)
// and anything but a regular file (a folder, a FIFO, a device) are refused, although
// renaming over them would succeed. Throws FileError.
void replaceFileContents(const std::string& path, const std::string& bytes,
                         TemporaryFile temporary = TemporaryFile::Unnamed);
