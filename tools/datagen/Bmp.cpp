/*
 * Turns a QImage into an uncompressed 24-bit BMP file. The whole file is built in a byte vector,
 * headers first and then pixels, and reaches the disk in a single write. The two helpers append
 * integers low byte first, as BMP requires, whatever the host's byte order.
 */
#include "Bmp.h"

#include <QFile>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {
void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
} // namespace

void writeBmp24(const QImage& source, const QString& path)
{
    // The pixel loop reads each scan line as QRgb, so the image must have 32 bits per pixel here.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(h);
    const std::uint32_t headerBytes = 14 + 40;

    std::vector<std::uint8_t> out;
    out.reserve(headerBytes + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, headerBytes + pixelBytes);
    put32(out, 0);
    // Offset of the pixels: 54, as no palette follows the headers.
    put32(out, headerBytes);
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h)); // positive: bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // BI_RGB
    put32(out, pixelBytes);
    // 3780 pixels per metre is 96 ppi; a picture drawn with more device pixels says so.
    const auto perMetre = static_cast<std::uint32_t>(std::lround(3780 * image.devicePixelRatio()));
    put32(out, perMetre);
    put32(out, perMetre);
    put32(out, 0);
    put32(out, 0);
    // The last row goes first, to match the positive height in the header.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(static_cast<std::uint8_t>(qBlue(line[x])));
            out.push_back(static_cast<std::uint8_t>(qGreen(line[x])));
            out.push_back(static_cast<std::uint8_t>(qRed(line[x])));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }

    // A short write counts as a failure just like a refused open.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size())) !=
            static_cast<qint64>(out.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}
