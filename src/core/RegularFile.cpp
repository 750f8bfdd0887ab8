/*
 * Opens the path once, checks what was opened through its descriptor, then reads to the end of the
 * file in a growing buffer. Every failure leaves as a RegularFileError, worded by cause or
 * tooLarge.
 */
#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns the descriptor, so each return and throw closes it; copying is deleted because two owners
// would close the same number twice.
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

private:
    int m_fd;
};

std::string cause(int error)
{
    switch (error) {
    case ENOENT:
        return "o arquivo não existe";
    case EACCES:
    case EPERM:
        return "sem permissão de leitura";
    case EISDIR:
        return "é uma pasta, não um arquivo";
    case ELOOP:
        return "o caminho tem links simbólicos em ciclo";
    case ENAMETOOLONG:
        return "o nome do arquivo é longo demais";
    case ENOTDIR:
        return "uma parte do caminho não é uma pasta";
    default:
        return std::string("erro do sistema: ") + std::strerror(error);
    }
}

std::string tooLarge(std::size_t maxBytes)
{
    // Whole multiples are told in MB, the rest in bytes: 5242880 gives "5 MB", 1500000 gives
    // "1500000 bytes".
    constexpr std::size_t kMiB = 1024 * 1024;
    if (maxBytes >= kMiB && maxBytes % kMiB == 0)
        return "o arquivo passa do limite de " + std::to_string(maxBytes / kMiB) + " MB";
    return "o arquivo passa do limite de " + std::to_string(maxBytes) + " bytes";
}

} // namespace

std::string readRegularFile(const std::string& path, std::size_t maxBytes)
{
    if (path.empty())
        throw RegularFileError("o nome do arquivo está vazio");
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throw RegularFileError(cause(errno));
    struct stat st
    {
    };
    // fstat asks about the open file, not the path, so a path renamed or replaced meanwhile cannot
    // change what was checked.
    if (::fstat(fd.get(), &st) != 0)
        throw RegularFileError(cause(errno));
    // Opening a folder read-only succeeds, so EISDIR has to be supplied here.
    if (S_ISDIR(st.st_mode))
        throw RegularFileError(cause(EISDIR));
    if (!S_ISREG(st.st_mode))
        throw RegularFileError("não é um arquivo comum (é um dispositivo, um FIFO ou um soquete)");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        throw RegularFileError(tooLarge(maxBytes));

    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (true) {
        // A full buffer must grow before the read: asking for zero bytes returns 0, which would
        // pass for the end of the file. With maxBytes 100 and 100 bytes read, it grows to 101; one
        // more byte then throws, none ends the loop.
        if (done == bytes.size()) {
            // Grown since fstat: one byte past the limit is enough to know.
            if (bytes.size() > maxBytes)
                throw RegularFileError(tooLarge(maxBytes));
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd.get(), &bytes[done], bytes.size() - done);
        if (n < 0) {
            // A signal interrupted the read before any byte arrived; done is unchanged, so the
            // same read is repeated.
            if (errno == EINTR)
                continue;
            throw RegularFileError(cause(errno));
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // Cuts the unfilled tail, which is also what a file that shrank after fstat leaves.
    bytes.resize(done);
    return bytes;
}
