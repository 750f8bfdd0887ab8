/*
 * Reads a picture of the data folder and turns whatever makes it unusable into a DataFileError
 * with a Portuguese message. readDataPicture lets the bitmap reader work first, then checks the
 * colour table, then the size; the first failure ends the reading. The messages go through
 * dataPictureMessage, which callers with checks of their own can use as well.
 */
#include "core/DataPicture.h"

#include "core/DataFolder.h"
#include "core/RegularFile.h"

#include <sys/stat.h>

namespace {
std::string sizeText(int width, int height)
{
    return std::to_string(width) + " × " + std::to_string(height) + " pixels";
}

bool exists(const std::string& path)
{
    struct stat st
    {
    };
    // stat succeeds for a folder or another non-regular file too, so such a path is reported as
    // unreadable rather than as not found.
    return ::stat(path.c_str(), &st) == 0;
}
} // namespace

std::string dataPictureMessage(const DataFolder& data, const std::string& fileName,
                               const std::string& what)
{
    return "O arquivo de imagem \"" + fileName + "\" " + what + " (" + data.imagePath(fileName) +
           ").";
}

BmpPixels readDataPicture(const DataFolder& data, const std::string& fileName,
                          const PictureSize& size)
{
    const std::string path = data.imagePath(fileName);
    // Returns the exception instead of throwing it, so that the throw stays visible at the place
    // of each failure.
    const auto fail = [&](const std::string& what) {
        return DataFileError(dataPictureMessage(data, fileName, what));
    };
    BmpPixels pixels;
    try {
        pixels = readBmpFile(path);
    } catch (const RegularFileError& e) {
        throw fail(exists(path) ? std::string("não pôde ser lido: ") + e.what()
                                : std::string("não foi encontrado"));
    } catch (const BmpError& e) {
        throw fail(std::string("não pôde ser lido: ") + e.what());
    }
    if (pixels.pastTable)
        throw fail("não pôde ser lido: o pixel (" + std::to_string(pixels.pastTable->x) + ", " +
                   std::to_string(pixels.pastTable->y) + ") usa a cor " +
                   std::to_string(pixels.pastTable->index) + " e a tabela de cores tem só " +
                   std::to_string(pixels.pastTable->tableSize));
    // Both sides must satisfy the rule: with AtLeast and 32 × 32 asked for, 40 × 32 passes and 40
    // × 31 does not.
    const bool fits = size.rule == PictureSize::Rule::Exactly
                          ? pixels.width == size.width && pixels.height == size.height
                          : pixels.width >= size.width && pixels.height >= size.height;
    if (!fits)
        throw fail("tem " + sizeText(pixels.width, pixels.height) + "; o programa espera " +
                   (size.rule == PictureSize::Rule::AtLeast ? "pelo menos " : "") +
                   sizeText(size.width, size.height));
    return pixels;
}
