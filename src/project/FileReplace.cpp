#include "project/FileReplace.h"

#include "core/ControlChars.h"
#include "project/Cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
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

// A name in the folder for a new file on its way to the target's place: short, whatever
// the length of the target's name, and hidden from file lists.
std::string temporaryName(const std::string& folder)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = folder + "/.qzb-";
    for (int i = 0; i < 6; ++i)
        name += kChars[random() % (sizeof kChars - 1)];
    return name;
}

// The new content, then the old file's permissions, then the disk: on the disk before the
// rename, or a crash could leave an empty file in the old one's place.
void writeContent(int fd, const std::string& bytes, const struct stat* old)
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
    // Where the file system keeps no permissions (FAT), the new file has what it has.
    if (old)
        (void)::fchmod(fd, old->st_mode & 07777);
    if (::fsync(fd) != 0)
        throw systemFailure(errno);
}

// Renames the temporary over the target; the temporary goes when that fails.
void renameOver(const std::string& temporary, const std::string& target)
{
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw systemFailure(error);
    }
}

// The new content in a file without a name (O_TMPFILE) until it is complete, so that a
// process killed half-way leaves nothing behind. A new target gets the file under its
// name at once; an existing one is replaced by a rename from a short name that lives only
// between two calls. False, with nothing done, where the file system has no such files or
// /proc (through which the file gets its name) is missing.
bool replaceThroughUnnamedFile(const std::string& target, const std::string& folder,
                               const std::string& bytes, const struct stat* old)
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return false;
    Descriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        // EISDIR: a kernel that does not know O_TMPFILE reads it as O_DIRECTORY.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return false;
        throw systemFailure(errno);
    }
    writeContent(fd.get(), bytes, old);
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    const auto link = [&](const std::string& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    if (!old) {
        if (link(target))
            return true;
        // Another program made the file meanwhile: it has not been checked as a target.
        throw errno == EEXIST ? FileError("outro programa criou o arquivo durante a gravação")
                              : systemFailure(errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(folder);
        if (link(name)) {
            renameOver(name, target);
            return true;
        }
        if (errno != EEXIST)
            throw systemFailure(errno);
    }
    throw FileError("não foi possível criar um arquivo temporário na pasta");
}

// The same through a file with a short random name in the folder, removed when anything
// fails; only a process killed half-way leaves it behind.
void replaceThroughNamedFile(const std::string& target, const std::string& folder,
                             const std::string& bytes, const struct stat* old)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(folder);
        // O_EXCL: fails when the name exists, so another file is never overwritten.
        Descriptor fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            if (errno == EEXIST)
                continue;
            throw systemFailure(errno);
        }
        try {
            writeContent(fd.get(), bytes, old);
        } catch (...) {
            ::unlink(name.c_str());
            throw;
        }
        if (::close(fd.release()) != 0) {
            const int error = errno;
            ::unlink(name.c_str());
            throw systemFailure(error);
        }
        renameOver(name, target);
        return;
    }
    throw FileError("não foi possível criar um arquivo temporário na pasta");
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
    case EFBIG:
        return "o arquivo passaria do tamanho que o sistema permite";
    case EBUSY:
    case ETXTBSY:
        return "o arquivo está em uso";
    case EMFILE:
    case ENFILE:
        return "o sistema tem arquivos abertos demais";
    case ENOMEM:
        return "falta memória";
    case EEXIST:
        return "já existe";
    case EXDEV:
        return "o arquivo e a pasta ficam em discos diferentes";
    case ENXIO:
        return "o dispositivo não existe";
    default:
        // The system's own text would be in English, or "Unknown error".
        return "erro do sistema número " + std::to_string(error);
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

std::string saveFailureMessage(const std::string& path, const std::string& cause)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec)
        full = path;
    return "Não foi possível gravar o arquivo \"" + displayPath(full.filename().string()) +
           "\" na pasta \"" + displayPath(full.parent_path().string()) + "\": " + cause + ".";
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

void replaceFileContents(const std::string& path, const std::string& bytes, TemporaryFile temporary)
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

    const struct stat* old = existed ? &st : nullptr;
    const std::string folder = folderOf(target);
    if (temporary == TemporaryFile::Unnamed &&
        replaceThroughUnnamedFile(target, folder, bytes, old))
        return;
    replaceThroughNamedFile(target, folder, bytes, old);
}
