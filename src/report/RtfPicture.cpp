/*
 * Gathers the words that describe an RTF picture and turns its raw bytes into an image at the size
 * it is shown at. applyPictureWord() fills the RtfPicture while its group is read;
 * decodeRtfPicture() then has pictureFile() shape the bytes into something QImageReader takes,
 * checks the stored size against the budget and scales while decoding. The same budget is handed
 * on from picture to picture, so what one spends is gone for the next.
 */
#include "report/RtfPicture.h"

#include "diagrams/DiagramScale.h"
#include "report/RtfProperties.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

void applyPictureWord(RtfPicture& picture, RtfWord word, int value)
{
    switch (word) {
    case RtfWord::PngBlip:
        picture.kind = RtfPicture::Kind::Png;
        return;
    case RtfWord::JpegBlip:
        picture.kind = RtfPicture::Kind::Jpeg;
        return;
    case RtfWord::DiBitmap:
        picture.kind = RtfPicture::Kind::Dib;
        return;
    case RtfWord::OtherPicture:
        picture.kind = RtfPicture::Kind::Unsupported;
        return;
    case RtfWord::PicW:
        picture.width = value;
        return;
    case RtfWord::PicH:
        picture.height = value;
        return;
    case RtfWord::PicWGoal:
        picture.goalWidth = value;
        return;
    case RtfWord::PicHGoal:
        picture.goalHeight = value;
        return;
    case RtfWord::PicScaleX:
        picture.scaleX = value;
        return;
    case RtfWord::PicScaleY:
        picture.scaleY = value;
        return;
    default:
        return;
    }
}

namespace {

// The picture's data as a file a picture reader takes, and that reader's format name.
QByteArray pictureFile(const RtfPicture& pic, const char*& format)
{
    QByteArray bytes;
    switch (pic.kind) {
    case RtfPicture::Kind::Png:
        bytes = pic.data;
        format = "PNG";
        break;
    case RtfPicture::Kind::Jpeg:
        bytes = pic.data;
        format = "JPEG";
        break;
    case RtfPicture::Kind::Dib: {
        // A device-independent bitmap without its file header: put one in front.
        const QByteArray& d = pic.data;
        // Little-endian reads at an offset inside d; the size tests below have to run before the
        // fields they cover are read.
        auto le16 = [&](int at) { return int(uchar(d[at])) | int(uchar(d[at + 1])) << 8; };
        auto le32 = [&](int at) {
            return qint64(uchar(d[at])) | qint64(uchar(d[at + 1])) << 8 |
                   qint64(uchar(d[at + 2])) << 16 | qint64(uchar(d[at + 3])) << 24;
        };
        if (d.size() < 16)
            return QByteArray();
        qint64 header = le32(0);
        if (header < 12 || header > d.size() || (header != 12 && d.size() < 40))
            return QByteArray();
        // The 12-byte header keeps its bit count at 10 and has no compression or colour count. The
        // longer ones are read up to byte 36, which the 40-byte test above covers.
        qint64 bits = header == 12 ? le16(10) : le16(14);
        qint64 compression = header == 12 ? 0 : le32(16);
        qint64 used = header == 12 ? 0 : le32(32);
        qint64 entry = header == 12 ? 3 : 4;
        qint64 colours = used > 0 ? used : (bits <= 8 ? (qint64(1) << bits) : 0);
        // Where the pixels start in the finished file. An 8-bit bitmap with a 40-byte header and
        // no colour count has 256 entries of 4 bytes: 14 + 40 + 1024 = 1078. Compression 3 puts
        // three 4-byte masks after a 40-byte header.
        qint64 offset = 14 + header + colours * entry + (compression == 3 && header == 40 ? 12 : 0);
        if (offset > 14 + d.size())
            return QByteArray();
        QByteArray file("BM");
        auto put32 = [&](qint64 v) {
            for (int i = 0; i < 4; ++i)
                file.append(char((v >> (8 * i)) & 0xFF));
        };
        put32(14 + d.size());
        put32(0);
        put32(offset);
        file.append(d);
        bytes = file;
        format = "BMP";
        break;
    }
    default:
        return QByteArray();
    }
    return bytes;
}

} // namespace

RtfDecodedPicture decodeRtfPicture(const RtfPicture& pic, RtfPictureBudget& budget)
{
    RtfDecodedPicture out;
    const char* format = nullptr;
    QByteArray bytes = pictureFile(pic, format);
    if (!format)
        return out;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size is known before the pixels are decoded, so an oversized picture is turned away
    // without that cost.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > budget.maxSide || size.height() > budget.maxSide)
        return out;
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > budget.maxPixels || pixels > budget.decodedPixelsLeft)
        return out;
    out.width = rtfPictureExtent(pic.goalWidth, size.width(), pic.scaleX);
    out.height = rtfPictureExtent(pic.goalHeight, size.height(), pic.scaleY);
    // More pixels than the report's own drawings have on paper are not kept.
    QSize kept = size;
    constexpr int scale = DiagramScale::kPrint;
    const QSize print(int(std::ceil(scale * out.width)), int(std::ceil(scale * out.height)));
    // A 1000 x 1 image fitted into 300 x 300 would come out 300 x 0; expandedTo() keeps one pixel
    // of height.
    if (kept.width() > print.width() || kept.height() > print.height())
        kept = kept.scaled(print, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const qint64 keptPixels = qint64(kept.width()) * kept.height();
    if (keptPixels > budget.keptPixelsLeft)
        return out;
    // Taken before read(), so a picture that fails to decode still uses up its decoding share; the
    // kept share is charged only for an image that exists.
    budget.decodedPixelsLeft -= pixels;
    if (kept != size)
        reader.setScaledSize(kept);
    out.image = reader.read();
    if (!out.image.isNull())
        budget.keptPixelsLeft -= qint64(out.image.width()) * out.image.height();
    return out;
}

double rtfPictureExtent(int goal, int natural, int scale)
{
    // A goal of 1440 twips at scale 50 gives 96 px, then 48. Scale 0 counts as 1 percent.
    double px = goal > 0 ? rtfTwipsToPixels(goal) : double(natural);
    px *= std::clamp(scale, 1, 1000) / 100.0;
    return std::clamp(px, 1.0, 20000.0);
}
