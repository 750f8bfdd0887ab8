#include "project/FileReplace.h"

#include "core/ControlChars.h"
#include "project/Cp1252.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

FileError systemFailure(int error)
{
    return FileError(describeSystemError(error));
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Where the new content goes: the file itself, or what a symbolic link points at.
std::string resolveTarget(const std::string& path)
{
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        // A dangling link: the file it names is created.
        if (errno != ENOENT)
            throw systemFailure(errno);
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            throw systemFailure(errno);
        target.resize(static_cast<std::size_t>(n));
        if (!target.empty() && target.front() != '/')
            target = folderOf(path) + "/" + target;
        return target;
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// Creates a new file beside the target, never reusing an existing name.
int createTemporary(const std::string& target, std::string& created)
{
    const auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = target + ".tmp" + std::to_string((seed + attempt) % 1000000);
        // O_EXCL: fails when the name exists, so another file is never overwritten.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            created = candidate;
            return fd;
        }
        if (errno != EEXIST)
            throw systemFailure(errno);
    }
    throw FileError("não foi possível criar um arquivo temporário na pasta");
}

void writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw systemFailure(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // On the disk before the rename, or a crash could leave an empty file in its place.
    if (::fsync(fd) != 0)
        throw systemFailure(errno);
}
} // namespace

std::string describeSystemError(int error)
{
    switch (error) {
    case ENOENT:
        return "não existe";
    case ENOTDIR:
        return "uma parte do caminho não é uma pasta";
    case EISDIR:
        return "é uma pasta, não um arquivo";
    case EACCES:
    case EPERM:
        return "sem permissão de acesso";
    case EROFS:
        return "o disco só permite leitura";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "o disco está cheio";
    case ELOOP:
        return "os links simbólicos do caminho formam um ciclo";
    case ENAMETOOLONG:
        return "o nome é longo demais";
    case EIO:
        return "erro de leitura ou gravação no disco";
    default:
        return std::strerror(error);
    }
}

std::string displayPath(const std::string& path)
{
    std::string out;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t length = 1;
        while (i + length <= path.size() && length <= 4 &&
               !isValidUtf8(std::string_view(path).substr(i, length)))
            ++length;
        if (length <= 4 && i + length <= path.size()) {
            out.append(path, i, length);
            i += length;
            continue;
        }
        static const char* const kHex = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(path[i]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
        ++i;
    }
    return visibleControlChars(out);
}

std::string readFileBytes(const std::string& path, std::size_t maxSize)
{
    if (path.empty())
        throw FileError("o nome do arquivo está vazio");
    // O_NONBLOCK: opening a FIFO without a writer must not hang the program.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError(errno == ENOENT ? "o arquivo não existe" : describeSystemError(errno));
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        throw systemFailure(errno);
    if (S_ISDIR(st.st_mode))
        throw FileError(describeSystemError(EISDIR));
    if (!S_ISREG(st.st_mode))
        throw FileError("não é um arquivo comum (é um dispositivo, um FIFO ou um soquete)");
    if (static_cast<unsigned long long>(st.st_size) > maxSize)
        throw FileError("o arquivo tem " + std::to_string(st.st_size) +
                        " bytes, mais que o limite de " + std::to_string(maxSize) + " bytes");

    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    // The file may grow while it is read: one byte more than the limit is enough to know.
    while (true) {
        if (done == bytes.size()) {
            if (bytes.size() > maxSize)
                throw FileError("o arquivo passa do limite de " + std::to_string(maxSize) +
                                " bytes");
            bytes.resize(std::min(maxSize + 1, bytes.size() + 4096));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw systemFailure(errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

void replaceFileContents(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        throw FileError("o nome do arquivo está vazio");
    const std::string target = resolveTarget(path);

    struct stat st
    {
    };
    const bool existed = ::stat(target.c_str(), &st) == 0;
    if (!existed && errno != ENOENT)
        throw systemFailure(errno);
    if (!existed) {
        struct stat folder
        {
        };
        if (::stat(folderOf(target).c_str(), &folder) != 0)
            throw FileError(errno == ENOENT ? "a pasta não existe" : describeSystemError(errno));
        if (!S_ISDIR(folder.st_mode))
            throw FileError(describeSystemError(ENOTDIR));
    }
    if (existed) {
        if (S_ISDIR(st.st_mode))
            throw FileError(describeSystemError(EISDIR));
        if (!S_ISREG(st.st_mode))
            throw FileError("não é um arquivo comum (é um dispositivo, um FIFO ou um soquete)");
        // The mode says read-only (whoever asks, the administrator included), or the
        // system refuses this user writing into it.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::access(target.c_str(), W_OK) != 0)
            throw FileError("o arquivo é somente leitura");
    }

    std::string temporary;
    Descriptor fd(createTemporary(target, temporary));
    try {
        writeAll(fd.get(), bytes);
        // The new file takes the old one's permissions, not the default ones.
        if (existed)
            ::fchmod(fd.get(), st.st_mode & 07777);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd.release()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw systemFailure(error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw systemFailure(error);
    }
}
