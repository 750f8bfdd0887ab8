#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Why a file could not be read, in words for the user ("o arquivo não existe", "não é um
// arquivo comum..."), without the path and without a full stop.
class RegularFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a regular file of at most maxBytes bytes. What the path names is checked
// before anything is read: a missing file, a folder, a device (/dev/zero), a FIFO or a
// socket and a larger file are refused at once, and opening never waits for a FIFO's
// writer. A file that grows while it is read is refused once it passes maxBytes. The path
// is the system's bytes. Throws RegularFileError.
std::string readRegularFile(const std::string& path, std::size_t maxBytes);
