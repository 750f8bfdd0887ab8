// The bitmap reader of the value maps on arbitrary bytes: it must read or refuse every
// input without a crash, a read out of bounds or an allocation beyond the picture's limit.
#include "core/BmpPixels.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<BmpPixels> pixels;
    try {
        pixels = decodeBmp(data, size);
    } catch (const BmpError& e) {
        // Every refusal says why.
        if (e.what()[0] == '\0')
            std::abort();
        return 0;
    }
    if (pixels->width <= 0 || pixels->height <= 0 || pixels->width > kBmpMaxSide ||
        pixels->height > kBmpMaxSide ||
        pixels->colours.size() > static_cast<std::size_t>(kBmpMaxPixels) ||
        pixels->colours.size() !=
            static_cast<std::size_t>(pixels->width) * static_cast<std::size_t>(pixels->height))
        std::abort();
    // Every colour is a 24-bit one, as the value maps read them.
    for (const std::uint32_t c : pixels->colours)
        if (c > 0xFFFFFFu)
            std::abort();
    return 0;
}
