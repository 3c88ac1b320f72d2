/*
 * Decodes an uncompressed Windows bitmap into bottom-up samples and a palette. ReadBMPFile loads
 * the whole file, checks its headers through u16 and u32, builds the palette for depths up to 8
 * bits and then copies the rows without their padding. With gray set, grayOf turns palette entries
 * into levels for indexed pictures, and the pixels themselves for 24-bit ones. Unsuitable content
 * is reported by return value, while a failed open or read throws.
 */
#include "BmpReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdint>

#include "platform/base/Error.h"

namespace printing::pdf {

namespace {

// Bitmap fields are little-endian and need not be aligned, so the value is put together byte by
// byte. The top byte is widened before its shift, because 128 or more shifted by 24 does not fit a
// signed int. The caller makes sure that four bytes exist at the offset.
std::uint32_t u32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The information headers that begin with the 40-byte one: BITMAPINFOHEADER and
// its longer successors. The palette follows whichever the file has.
bool knownHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

}  // namespace

// The weights add up to 1.03, so the cap is needed: white gives 262.65, rounded to 263 and held at
// 255. Pure red gives 84.15 and becomes 84.
unsigned char grayOf(unsigned char red, unsigned char green, unsigned char blue) {
    const double level = std::nearbyint(0.33 * red + 0.59 * green + 0.11 * blue);
    return static_cast<unsigned char>(level > 255 ? 255 : level);
}

BmpRead ReadBMPFile(const QString& fileName, bool gray, BmpImage& out) {
    if (!QFileInfo::exists(fileName)) return BmpRead::Missing;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("Cannot read %1: %2")
                              .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll has no error result of its own and may return only part of the data, so the file's
    // error state is checked before the bytes are used.
    if (file.error() != QFileDevice::NoError)
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("Cannot read %1: %2")
                              .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const qint64 size = bytes.size();
    // 54 bytes are the 14-byte file header and the smallest information header taken, so the fixed
    // offsets read below, the last ending at byte 49, all exist.
    if (size < 54 || bytes[0] != 'B' || bytes[1] != 'M') return BmpRead::NotReadable;

    const std::uint32_t dataOffset = u32(bytes, 10);
    const std::uint32_t headerSize = u32(bytes, 14);
    if (!knownHeaderSize(headerSize) || 14 + static_cast<qint64>(headerSize) > size)
        return BmpRead::NotReadable;
    const auto width = static_cast<std::int32_t>(u32(bytes, 18));
    const auto height = static_cast<std::int32_t>(u32(bytes, 22));
    const int bits = u16(bytes, 28);
    const std::uint32_t compression = u32(bytes, 30);
    const std::uint32_t coloursUsed = u32(bytes, 46);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return BmpRead::NotReadable;
    if (compression != 0) return BmpRead::NotReadable;  // run-length or bit-field data
    // The lowest 32-bit height is refused because its row count, 2147483648, would not fit the int
    // height of the result.
    if (width <= 0 || height == 0 || height == INT32_MIN) return BmpRead::NotReadable;
    const bool topDown = height < 0;
    const qint64 rows = topDown ? -static_cast<qint64>(height) : height;

    // Stored rows are filled up to a multiple of four bytes, while dataBytes counts only those
    // holding pixels. Five pixels of 4 bits are 20 bits: 4 bytes stored, 3 of them data.
    const qint64 rowLength = (static_cast<qint64>(bits) * width + 31) / 32 * 4;
    const qint64 dataBytes = (static_cast<qint64>(bits) * width + 7) / 8;
    if (dataOffset > size || rowLength * rows > size - dataOffset) return BmpRead::NotReadable;

    BmpImage img;
    img.width = width;
    img.height = static_cast<int>(rows);
    img.bitsPerPixel = bits;
    if (bits <= 8) {
        const int entries = 1 << bits;
        // A count of 0, or one not below the full size, means a full palette. An 8-bit file that
        // states 16 colours has 16 entries read and the other 240 filled in, so each possible
        // pixel value has an entry.
        const int inFile = coloursUsed > 0 && coloursUsed < static_cast<std::uint32_t>(entries)
                               ? static_cast<int>(coloursUsed)
                               : entries;
        const qint64 paletteAt = 14 + static_cast<qint64>(headerSize);
        if (paletteAt + 4LL * inFile > size) return BmpRead::NotReadable;
        img.palette.reserve(entries * (gray ? 1 : 3));
        for (int i = 0; i < entries; ++i) {
            // Entries the file does not hold are black.
            unsigned char b = 0, g = 0, r = 0;
            if (i < inFile) {
                const auto* e =
                    reinterpret_cast<const unsigned char*>(bytes.constData() + paletteAt + 4LL * i);
                b = e[0], g = e[1], r = e[2];
            }
            if (gray) {
                img.palette.append(static_cast<char>(grayOf(r, g, b)));
            } else {
                img.palette.append(static_cast<char>(r));
                img.palette.append(static_cast<char>(g));
                img.palette.append(static_cast<char>(b));
            }
        }
    }

    const qint64 outRow = bits <= 8 ? dataBytes : static_cast<qint64>(width) * (gray ? 1 : 3);
    img.samples.resize(outRow * rows);
    auto* dst = reinterpret_cast<unsigned char*>(img.samples.data());
    for (qint64 r = 0; r < rows; ++r) {
        // Samples run from the bottom row up, whichever way the file stores them.
        const qint64 fileRow = topDown ? rows - 1 - r : r;
        const auto* src = reinterpret_cast<const unsigned char*>(bytes.constData() + dataOffset +
                                                                 fileRow * rowLength);
        unsigned char* row = dst + r * outRow;
        if (bits <= 8) {
            // Indexed pixels stay packed as they are; with gray set only the palette differs.
            std::copy(src, src + dataBytes, row);
        } else if (gray) {
            for (qint64 x = 0; x < width; ++x)
                row[x] = grayOf(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        } else {
            for (qint64 x = 0; x < width; ++x) {
                // The file stores blue, green, red; the samples need red first.
                row[3 * x] = src[3 * x + 2];
                row[3 * x + 1] = src[3 * x + 1];
                row[3 * x + 2] = src[3 * x];
            }
        }
    }
    // The result is handed over only here, so a refused file or an error leaves the caller's image
    // unchanged.
    out = std::move(img);
    return BmpRead::Read;
}

}  // namespace printing::pdf
