#include "project/FileReplace.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define QZB_HAVE_FSYNC 1
#endif

namespace fs = std::filesystem;

namespace {
std::runtime_error failure(const std::string& what, const fs::path& path, int error)
{
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// Creates a new file beside the target, never reusing an existing name.
std::FILE* createTemporary(const fs::path& target, fs::path& created)
{
    const auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate += ".tmp" + std::to_string((seed + attempt) % 1000000);
        // "x": fails when the name exists, so another file is never overwritten.
        if (std::FILE* f = std::fopen(candidate.string().c_str(), "wbx")) {
            created = candidate;
            return f;
        }
        if (errno != EEXIST)
            throw failure("Cannot create", candidate, errno);
    }
    throw std::runtime_error("Cannot create a temporary file beside " + target.string());
}

void writeAll(std::FILE* f, const std::string& bytes, const fs::path& path)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        throw failure("Cannot write", path, errno);
    if (std::fflush(f) != 0)
        throw failure("Cannot write", path, errno);
#ifdef QZB_HAVE_FSYNC
    // On the disk before the rename, or a crash could leave an empty file in its place.
    if (::fsync(fileno(f)) != 0)
        throw failure("Cannot write", path, errno);
#endif
}
} // namespace

std::optional<std::string> readFileBytes(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

void replaceFileContents(const std::string& path, const std::string& bytes)
{
    fs::path target(path);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec)
            throw std::runtime_error("Cannot follow the link " + path + ": " + ec.message());
    }
    const bool existed = fs::exists(target, ec);

    fs::path temporary;
    std::FILE* f = createTemporary(target, temporary);
    try {
        writeAll(f, bytes, temporary);
    } catch (...) {
        std::fclose(f);
        fs::remove(temporary, ec);
        throw;
    }
    if (std::fclose(f) != 0) {
        const int error = errno;
        fs::remove(temporary, ec);
        throw failure("Cannot write", temporary, error);
    }
    if (existed) {
        // The new file takes the old one's permissions, not the default ones.
        const fs::perms perms = fs::status(target, ec).permissions();
        if (!ec)
            fs::permissions(temporary, perms, ec);
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw std::runtime_error("Cannot replace " + target.string() + ": " + ec.message());
    }
}
