#pragma once
// Reads Windows bitmap files into the sample form of the PDF writer's images.
#include <QByteArray>
#include <QString>

namespace printing::pdf {

struct BmpImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 1, 4, 8 or 24
    QByteArray samples;    // rows bottom first, without fill bytes
    QByteArray palette;    // 2^bits entries: 3 bytes (colour) or 1 (gray); empty for 24 bits
};

enum class BmpRead {
    Read,
    Missing,      // no such file
    NotReadable,  // not a bitmap this reader takes: not "BM", another header, compressed,
                  // another depth, an empty picture or a file cut short
};

// Colour samples (red, green, blue) when `gray` is false, else one gray byte per
// pixel or palette entry: 0.33 red + 0.59 green + 0.11 blue, at most 255. A file
// that exists but cannot be opened or read raises error 75.
BmpRead ReadBMPFile(const QString& fileName, bool gray, BmpImage& out);

// The gray level of a colour, as the writer's gray images hold it.
unsigned char grayOf(unsigned char red, unsigned char green, unsigned char blue);

}  // namespace printing::pdf
