#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

    std::uint32_t at(int x, int y) const
    {
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
};

// The largest picture read (a side, in pixels); the data pictures are a few hundred.
inline constexpr int kBmpMaxSide = 16384;

// Empty when the bytes are not a bitmap this reader takes, or are cut short.
std::optional<BmpPixels> decodeBmp(const unsigned char* data, std::size_t size);

// Empty when the file is missing, unreadable, over 64 MiB or not a bitmap this reader takes.
std::optional<BmpPixels> readBmpFile(const std::string& path);

// Reads a pixel's colour (0x00BBGGRR); empty outside the picture.
std::function<std::optional<std::uint32_t>(int x, int y)> bmpPixelReader(BmpPixels pixels);
