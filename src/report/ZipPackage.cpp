/*
 * Packs named byte blocks into a zip archive and unpacks them again, all in memory. Reading starts
 * from the end record, walks the central directory and jumps from each directory entry to its
 * local header to find the data. Writing appends local headers and data to the output while a
 * second buffer collects the directory, which then follows the data and is closed by the end
 * record. The reader gives every entry or nothing: the first one that does not fit ends it.
 */
#include "report/ZipPackage.h"

#include <zlib.h>

#include <cstdint>

namespace {
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr int kEndOfDirectorySize = 22;

// Zip numbers are little-endian: the bytes 0x50 0x4b give 0x4b50. Going through unsigned char
// keeps bytes above 0x7f from being sign-extended. There is no bounds check here, so the caller
// must first know that the bytes exist.
std::uint32_t read16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t read32(const QByteArray& b, qsizetype at)
{
    return read16(b, at) | read16(b, at + 2) << 16;
}

void put16(QByteArray& b, std::uint32_t v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void put32(QByteArray& b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// The size from the directory fixes the output buffer, so one inflate call has to finish the
// stream. A stream that ends early, runs over or gives another length yields nothing.
std::optional<QByteArray> inflateRaw(const QByteArray& in, std::uint32_t size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream s{};
    // Negative window bits select raw deflate data, since zip entries carry no zlib header or
    // trailer.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int status = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    if (status != Z_STREAM_END || s.total_out != size)
        return std::nullopt;
    return out;
}

std::uint32_t crcOf(const QByteArray& data)
{
    return std::uint32_t(crc32(
        crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}
} // namespace

std::optional<std::vector<PackageEntry>> readZipPackage(const QByteArray& zip)
{
    if (zip.size() < kEndOfDirectorySize)
        return std::nullopt;
    // Our packages carry no comment: the directory's end is the last 22 bytes.
    const qsizetype end = zip.size() - kEndOfDirectorySize;
    if (read32(zip, end) != kEndOfDirectory)
        return std::nullopt;
    const std::uint32_t count = read16(zip, end + 10);
    qsizetype at = qsizetype(read32(zip, end + 16));
    std::vector<PackageEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 46 > end || read32(zip, at) != kCentralHeader)
            return std::nullopt;
        const std::uint32_t flags = read16(zip, at + 8);
        const std::uint32_t method = read16(zip, at + 10);
        // Sizes come from the directory because a local header may leave them zero when they
        // follow the data.
        const std::uint32_t packed = read32(zip, at + 20);
        const std::uint32_t size = read32(zip, at + 24);
        const std::uint32_t nameLength = read16(zip, at + 28);
        // Name, extra field and comment follow the 46 fixed bytes: an 8-byte name alone puts the
        // next entry 54 bytes on.
        const qsizetype next = at + 46 + nameLength + read16(zip, at + 30) + read16(zip, at + 32);
        const qsizetype local = qsizetype(read32(zip, at + 42));
        // Bit 0 of the flags marks encryption. The range tests stand before read32, so it reads
        // the signature only where the bytes exist.
        if ((flags & 1) || next > end || local + 30 > end || read32(zip, local) != kLocalHeader)
            return std::nullopt;
        // The local header's own lengths count here, as its extra field may differ in length from
        // the directory's.
        const qsizetype data = local + 30 + read16(zip, local + 26) + read16(zip, local + 28);
        if (data + qsizetype(packed) > end)
            return std::nullopt;
        PackageEntry e{zip.mid(at + 46, nameLength), zip.mid(data, packed)};
        // Method 8 is deflate; method 0 is stored, whose bytes are already the content.
        if (method == 8) {
            const std::optional<QByteArray> plain = inflateRaw(e.data, size);
            if (!plain)
                return std::nullopt;
            e.data = *plain;
        } else if (method != 0) {
            return std::nullopt;
        }
        entries.push_back(std::move(e));
        at = next;
    }
    return entries;
}

QByteArray writeZipPackage(const std::vector<PackageEntry>& entries)
{
    QByteArray out;
    QByteArray directory;
    for (const PackageEntry& e : entries) {
        // Taken before the local header is appended, so that the directory entry points at that
        // header.
        const std::uint32_t offset = std::uint32_t(out.size());
        const std::uint32_t crc = crcOf(e.data);
        const std::uint32_t size = std::uint32_t(e.data.size());
        // 1980-01-01 00:00, the zip format's first day: the file says nothing of when.
        const std::uint32_t time = 0;
        // Day in bits 0 to 4, month from bit 5, years since 1980 from bit 9: 1 January 1980 gives
        // 33.
        const std::uint32_t date = (1 << 5) | 1;

        put32(out, kLocalHeader);
        put16(out, 10); // stored entries need version 1.0
        put16(out, 0);
        put16(out, 0);
        put16(out, time);
        put16(out, date);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, std::uint32_t(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;

        put32(directory, kCentralHeader);
        put16(directory, 20);
        put16(directory, 10);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, time);
        put16(directory, date);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, std::uint32_t(e.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += e.name;
    }
    // Must be taken before the directory is appended, or it would point past it.
    const std::uint32_t directoryAt = std::uint32_t(out.size());
    out += directory;
    put32(out, kEndOfDirectory);
    put16(out, 0);
    put16(out, 0);
    put16(out, std::uint32_t(entries.size()));
    put16(out, std::uint32_t(entries.size()));
    put32(out, std::uint32_t(directory.size()));
    put32(out, directoryAt);
    put16(out, 0);
    return out;
}
