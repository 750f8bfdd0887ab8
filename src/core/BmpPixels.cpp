/*
 * Turns the bytes of a Windows bitmap into an array of colours, top row first. decodeBmp works in
 * file order: it checks the headers, finds the colour masks or table, proves that the pixel rows
 * fit in the file, and only then allocates and decodes. Each check makes the reads and
 * subtractions after it valid, so their order matters. readBmpFile supplies the bytes from a path,
 * and bmpPixelReader wraps a decoded picture as a function with bounds checks.
 */
#include "core/BmpPixels.h"

#include "core/RegularFile.h"

#include <memory>

namespace {
constexpr std::size_t kFileHeaderSize = 14;

enum Compression : std::uint32_t
{
    kRgb = 0,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

// Built byte by byte, so it works at any address and on any host byte order; the fields of a
// bitmap are little-endian and not always aligned.
std::uint32_t le16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

std::uint32_t le32(const unsigned char* p)
{
    return le16(p) | (le16(p + 2) << 16);
}

// A channel under a bit mask, scaled to 0..255.
struct Channel
{
    // The mask picks the channel's bits, shift brings them down to bit 0, and max is the largest
    // value they can hold. Mask 0x7C00 gives shift 10 and max 31.
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        // Without this return the loop below would never find a set bit, and the shift would run
        // past the width of the type.
        if (mask == 0)
            return;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        max = mask >> shift;
    }
    std::uint32_t value(std::uint32_t pixel) const
    {
        // A channel with no mask reads as 0, which also avoids dividing by zero.
        if (max == 0)
            return 0;
        // 64 bits, because a wide mask times 255 would overflow 32. Adding half of max rounds to
        // the nearest: with max 31, a value of 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
        const std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

std::uint32_t colour(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red | (green << 8) | (blue << 16);
}
} // namespace

BmpPixels decodeBmp(const unsigned char* data, std::size_t size)
{
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        throw BmpError("não é um bitmap do Windows (não começa por \"BM\")");
    // 26 bytes cover the file header and the smallest info header, so the offset, the header size
    // and all fields of the 12-byte form can be read after this.
    if (size < kFileHeaderSize + 12)
        throw BmpError("o cabeçalho do bitmap está cortado (" + std::to_string(size) + " bytes)");
    const std::uint32_t pixelOffset = le32(data + 10);
    const unsigned char* info = data + kFileHeaderSize;
    const std::uint32_t infoSize = le32(info);
    if (infoSize < 12 || (infoSize > 12 && infoSize < 40))
        throw BmpError("o cabeçalho do bitmap é de um tipo desconhecido (" +
                       std::to_string(infoSize) + " bytes)");
    // Subtracting from size, known to be at least 26, cannot wrap. Past this point every fixed
    // field of the header lies inside the data.
    if (infoSize > size - kFileHeaderSize)
        throw BmpError("o cabeçalho do bitmap está cortado (" + std::to_string(size) + " bytes)");

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t usedColours = 0;
    std::size_t tableEntry = 4;
    if (infoSize == 12) { // the old OS/2 header: 16-bit sizes, three-byte colour table
        width = le16(info + 4);
        height = le16(info + 6);
        bits = le16(info + 10);
        tableEntry = 3;
    } else {
        // Signed in this header: a negative height says the rows are stored from the top. Held in
        // 64 bits, so that negating the lowest 32-bit value does not overflow.
        width = static_cast<std::int32_t>(le32(info + 4));
        height = static_cast<std::int32_t>(le32(info + 8));
        bits = le16(info + 14);
        compression = le32(info + 16);
        usedColours = le32(info + 32);
    }
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (le16(info + (infoSize == 12 ? 8 : 12)) != 1)
        throw BmpError("o cabeçalho do bitmap é inválido (o número de planos não é 1)");
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide)
        throw BmpError("o bitmap diz ter " + std::to_string(width) + " × " +
                       std::to_string(height) + " pixels; cada lado deve ter de 1 a " +
                       std::to_string(kBmpMaxSide));
    // Both sides are bounded by now, so the product cannot overflow. 16384 × 1024 is exactly the
    // limit and passes; one more row is refused.
    if (width * height > kBmpMaxPixels)
        throw BmpError("o bitmap diz ter " + std::to_string(width) + " × " +
                       std::to_string(height) + " pixels, mais que o limite de " +
                       std::to_string(kBmpMaxPixels) + " pixels");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw BmpError("o bitmap tem " + std::to_string(bits) +
                       " bits por pixel; são lidos 1, 4, 8, 16, 24 e 32");

    // The bit masks of 16 and 32 bits: after a 40-byte header, or inside a longer one.
    Channel red;
    Channel green;
    Channel blue;
    std::size_t tableStart = kFileHeaderSize + infoSize;
    if (compression == kBitFields || compression == kAlphaBitFields) {
        if (bits != 16 && bits != 32)
            throw BmpError("o bitmap tem máscaras de cor com " + std::to_string(bits) +
                           " bits por pixel; só 16 e 32 as têm");
        // The masks start 40 bytes into the info header in both layouts: appended after a 40-byte
        // header, or as fields of one of 52 bytes or more.
        const unsigned char* masks = info + 40;
        if (infoSize == 40) {
            // The fourth mask, for alpha, is not read, but its four bytes still push back the
            // start of the colour table.
            const std::size_t count = compression == kAlphaBitFields ? 4 : 3;
            if (tableStart + 4 * count > size)
                throw BmpError("as máscaras de cor do bitmap estão cortadas");
            tableStart += 4 * count;
        } else if (infoSize < 52) {
            throw BmpError("o cabeçalho do bitmap não tem as máscaras de cor");
        }
        red = Channel(le32(masks));
        green = Channel(le32(masks + 4));
        blue = Channel(le32(masks + 8));
    } else if (compression != kRgb) {
        throw BmpError("o bitmap é comprimido (RLE, JPEG ou PNG), e só bitmaps sem "
                       "compressão são lidos");
    } else if (bits == 16) {
        // Without masks in the file, 16 bits hold five bits a channel, with red highest and the
        // top bit unused.
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
    } else if (bits == 32) {
        red = Channel(0x00FF0000);
        green = Channel(0x0000FF00);
        blue = Channel(0x000000FF);
    }

    // Besides refusing a bad offset, this keeps pixelOffset - tableStart and size - pixelOffset,
    // used below, from wrapping below zero.
    if (pixelOffset < tableStart || pixelOffset > size)
        throw BmpError("o bitmap diz que os pixels começam no byte " + std::to_string(pixelOffset) +
                       ", fora do lugar deles (de " + std::to_string(tableStart) + " a " +
                       std::to_string(size) + ")");

    // The colour table lies between the header and the pixels; without one, the bytes of
    // the pixels would be taken for colours.
    std::vector<std::uint32_t> table;
    std::size_t tableSize = 0;
    if (bits <= 8) {
        const std::size_t most = std::size_t{1} << bits;
        // A count of 0 stands for the full table, 256 entries at 8 bits; a count above what the
        // bits can address is cut to that.
        tableSize = usedColours == 0 || usedColours > most ? most : usedColours;
        // A table cut short by the pixels that follow it holds what fits.
        const std::size_t room = (pixelOffset - tableStart) / tableEntry;
        if (tableSize > room)
            tableSize = room;
        if (tableSize == 0)
            throw BmpError("o bitmap tem " + std::to_string(bits) +
                           " bits por pixel (cores indexadas) e nenhuma tabela de cores");
        table.reserve(most);
        for (std::size_t i = 0; i < tableSize; ++i) {
            const unsigned char* e = data + tableStart + i * tableEntry;
            // Table entries are stored blue, green, red; a fourth byte, where there is one, is
            // skipped.
            table.push_back(colour(e[2], e[1], e[0]));
        }
        // Filled with black up to every index the bits can form, so table[index] stays in range.
        // tableSize keeps the real count, which tells a missing colour from a black one in the
        // table.
        table.resize(most, 0);
    }

    // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits take 30 bytes and are
    // stored in 32.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    const std::uint64_t needed = stride * static_cast<std::uint64_t>(height);
    // Tested before the array is sized, so a short file claiming a big picture allocates no
    // pixels, and the loop below reads only inside the data.
    if (needed > size - pixelOffset)
        throw BmpError("o bitmap está cortado: os pixels de " + std::to_string(width) + " × " +
                       std::to_string(height) + " pedem " + std::to_string(needed) +
                       " bytes e o arquivo tem " + std::to_string(size - pixelOffset));

    BmpPixels pixels;
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.colours.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows stored from the bottom are visited last row first, so the first missing colour met is
    // not the topmost. Comparing y, then x, keeps the topmost and leftmost one in either storage
    // order.
    const auto indexed = [&](std::int64_t x, std::int64_t y, std::uint32_t index) {
        if (index >= tableSize && (!pixels.pastTable || y < pixels.pastTable->y ||
                                   (y == pixels.pastTable->y && x < pixels.pastTable->x)))
            pixels.pastTable =
                BmpPixels::PastTable{static_cast<int>(x), static_cast<int>(y),
                                     static_cast<int>(index), static_cast<int>(tableSize)};
        return table[index];
    };
    for (std::int64_t row = 0; row < height; ++row) {
        // In a bottom-up picture of height 3, row 0 of the file is y 2 and row 2 is y 0.
        const std::int64_t y = topDown ? row : height - 1 - row;
        const unsigned char* line = data + pixelOffset + stride * static_cast<std::uint64_t>(row);
        std::uint32_t* out = pixels.colours.data() + static_cast<std::size_t>(y * width);
        for (std::int64_t x = 0; x < width; ++x) {
            switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                out[x] = indexed(x, y, (line[x / 8] >> (7 - x % 8)) & 1u);
                break;
            case 4:
                // Two pixels a byte, the even x in the high half.
                out[x] = indexed(x, y, (line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu);
                break;
            case 8:
                out[x] = indexed(x, y, line[x]);
                break;
            case 16: {
                const std::uint32_t p = le16(line + 2 * x);
                out[x] = colour(red.value(p), green.value(p), blue.value(p));
                break;
            }
            case 24:
                // Stored blue, green, red, so the bytes are passed in reverse.
                out[x] = colour(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
                break;
            default: {
                const std::uint32_t p = le32(line + 4 * x);
                out[x] = colour(red.value(p), green.value(p), blue.value(p));
                break;
            }
            }
        }
    }
    return pixels;
}

BmpPixels readBmpFile(const std::string& path)
{
    // A FIFO or a device in place of a data file is refused without waiting on it.
    const std::string bytes = readRegularFile(path, kBmpMaxFileSize);
    // Gives an empty file its own message; decodeBmp would say only that it does not begin with
    // "BM".
    if (bytes.empty())
        throw BmpError("o arquivo está vazio");
    return decodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::function<std::optional<std::uint32_t>(int x, int y)> bmpPixelReader(BmpPixels pixels)
{
    // std::function copies what it captures; through the shared pointer, copies of the reader use
    // one pixel array, which lives as long as the last of them.
    auto shared = std::make_shared<const BmpPixels>(std::move(pixels));
    return [shared](int x, int y) -> std::optional<std::uint32_t> {
        if (x < 0 || y < 0 || x >= shared->width || y >= shared->height)
            return std::nullopt;
        return shared->at(x, y);
    };
}
