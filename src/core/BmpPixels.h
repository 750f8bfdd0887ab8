#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Why bytes are not a bitmap this reader takes, in words for the user, without the path.
class BmpError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The pixels of a Windows bitmap (.bmp), read without any picture library, so the command
// line computes without loading the window's libraries. Reads what drawing programs write:
// 1, 4 and 8 bits with a colour table, 16 and 32 bits (plain or with bit masks) and 24
// bits, stored bottom-up or top-down, with any of the usual headers. Compressed bitmaps
// (RLE, JPEG, PNG inside) are not read.
struct BmpPixels
{
    int width = 0;
    int height = 0;
    // Row by row from the top; each colour with red in the lowest byte, then green, then
    // blue (0x00BBGGRR), the way the value maps are read.
    std::vector<std::uint32_t> colours;

    // A picture with a colour table may use more colours than its table holds; those
    // pixels read as black, as drawing programs show them. The first one, row by row from
    // the top, is kept here, so a reader for which black means something can refuse it.
    struct PastTable
    {
        int x = 0;
        int y = 0;
        int index = 0;     // the colour the pixel asks for
        int tableSize = 0; // the colours the table holds
    };
    std::optional<PastTable> pastTable;

    std::uint32_t at(int x, int y) const
    {
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
};

// The largest picture read (a side, in pixels); the data pictures are a few hundred.
inline constexpr int kBmpMaxSide = 16384;
// And its most pixels in all (64 MiB of colours): a file of a few megabytes at one bit a
// pixel could otherwise ask for gigabytes.
inline constexpr std::int64_t kBmpMaxPixels = 16 * 1024 * 1024;

// Throws BmpError saying what is wrong when the bytes are not a bitmap this reader takes,
// or are cut short.
BmpPixels decodeBmp(const unsigned char* data, std::size_t size);

// The largest bitmap file read.
inline constexpr std::size_t kBmpMaxFileSize = 64u * 1024 * 1024;

// Throws RegularFileError when the file is missing, not a regular file or over 64 MiB, and
// BmpError when it is not a bitmap this reader takes.
BmpPixels readBmpFile(const std::string& path);

// Reads a pixel's colour (0x00BBGGRR); empty outside the picture.
std::function<std::optional<std::uint32_t>(int x, int y)> bmpPixelReader(BmpPixels pixels);
