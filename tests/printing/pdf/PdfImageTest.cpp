// Bitmap files read into samples, images written into the file, and what readers
// make of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "PdfWriterSupport.h"
#include "app/printing/pdf/BmpReader.h"
#include "support/ErrorOf.h"
#include "support/PdfTools.h"

using printing::clsPDFCreator;
using printing::pdf::BmpImage;
using printing::pdf::BmpRead;
using testsupport::errorOf;

namespace {

// Bitmap numbers are stored with the low byte first: 0x0118 becomes 18 01. The shift binds tighter
// than the mask, so no brackets are needed.
void put16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8 & 0xFF));
}
// Negative values come out in two's complement, which the height of a top-down bitmap needs: -2
// becomes FE FF FF FF.
void put32(QByteArray& b, qint64 v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>(v >> (8 * i) & 0xFF));
}

// A bitmap file as a painting program writes one. `pixel(x, y)` gives the palette
// index (bits <= 8) or the colour 0xRRGGBB of the pixel, y counted from the top.
struct Bmp {
    int width = 1, height = 1, bits = 24;
    // By default each pixel is 0, which is black at 24 bits and the first palette entry at the
    // lower depths.
    std::function<quint32(int, int)> pixel = [](int, int) { return 0u; };
    std::vector<quint32> palette;  // 0xRRGGBB
    int headerSize = 40;
    bool topDown = false;
    int compression = 0;
    int cutShort = 0;  // bytes dropped at the end

    // Rows are filled up to a multiple of four bytes. Three pixels at 24 bits are 72 bits, and (72
    // + 31) / 32 * 4 gives 12 bytes for 9 bytes of data.
    qint64 rowLength() const { return (static_cast<qint64>(bits) * width + 31) / 32 * 4; }

    QByteArray bytes() const {
        const int entries = bits <= 8 ? 1 << bits : 0;
        // The pixels start after the 14-byte file header, the info header and four bytes for each
        // palette entry: byte 54 for a plain 24-bit file, 14 + 124 + 1024 = 1162 for 8 bits with
        // the long header.
        const qint64 offset = 14 + headerSize + 4LL * entries;
        QByteArray b("BM");
        put32(b, offset + rowLength() * height);
        put32(b, 0);
        put32(b, offset);
        put32(b, headerSize);
        put32(b, width);
        // A negative height is the format's mark for rows stored from the top.
        put32(b, topDown ? -height : height);
        put16(b, 1);
        put16(b, bits);
        put32(b, compression);
        // Twenty bytes of the info header are written so far, and these five zeros complete its
        // 40. The number of colours used is among them; 0 there means the full palette for the
        // depth.
        for (int i = 0; i < 5; ++i) put32(b, 0);
        b.append(QByteArray(headerSize - 40, '\x11'));  // the longer headers' masks and profile
        for (int i = 0; i < entries; ++i) {
            // Entries the test did not set are black, so the palette always has the full size its
            // depth calls for.
            const quint32 c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
            b.append(static_cast<char>(c & 0xFF)).append(static_cast<char>(c >> 8 & 0xFF));
            b.append(static_cast<char>(c >> 16 & 0xFF)).append('\0');
        }
        for (int r = 0; r < height; ++r) {
            // Row r of the file shows picture row y. With a height of 3 and the usual order, r = 0
            // is picture row 2.
            const int y = topDown ? r : height - 1 - r;  // from the top row
            QByteArray row(rowLength(), '\xEE');         // fill bytes the reader must drop
            if (bits == 24) {
                for (int x = 0; x < width; ++x) {
                    const quint32 c = pixel(x, y);
                    // Blue comes first, then green and red, as in the palette above.
                    row[3 * x] = static_cast<char>(c & 0xFF);
                    row[3 * x + 1] = static_cast<char>(c >> 8 & 0xFF);
                    row[3 * x + 2] = static_cast<char>(c >> 16 & 0xFF);
                }
            } else {
                const int dataBytes = (bits * width + 7) / 8;
                // Only the data bytes are cleared; the fill bytes keep their 0xEE so that a reader
                // that lets them through is noticed.
                for (int i = 0; i < dataBytes; ++i) row[i] = 0;
                for (int x = 0; x < width; ++x) {
                    const int bit = x * bits;
                    // The leftmost pixel sits in the highest bits of a byte. At 4 bits, pixel 0 is
                    // shifted by 4 and pixel 1 by 0.
                    const int shift = 8 - bits - bit % 8;
                    row[bit / 8] = static_cast<char>(row[bit / 8] | (pixel(x, y) << shift));
                }
            }
            b.append(row);
        }
        b.chop(cutShort);
        return b;
    }

    // Opening for writing empties an existing file, so a test may save one bitmap after another
    // under the same name.
    QString save(const QTemporaryDir& dir, const QString& name) const {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes());
        return path;
    }
};

// Red grows with the column, green with the row and blue with both, so swapped channels or rows
// show up. The pixel at (1, 1) is 0x283C12.
quint32 colourAt(int x, int y) {
    return static_cast<quint32>((x * 40) << 16 | (y * 60) << 8 | (x + y) * 9);
}

TEST(PdfBitmaps, RowsLoseTheirFillBytesWhateverTheWidthAndDepth) {
    QTemporaryDir dir;
    // sampleBytes is the data of a row, rounded up to whole bytes, times the height: 33 pixels at
    // 1 bit take 5 bytes. The 24-bit widths 1 to 4 have 1, 2, 3 and 0 fill bytes, which covers
    // each possible number.
    const struct {
        int bits, width, height, sampleBytes;
    } cases[] = {
        {24, 1, 2, 3 * 1 * 2}, {24, 2, 2, 3 * 2 * 2}, {24, 3, 2, 3 * 3 * 2}, {24, 4, 2, 3 * 4 * 2},
        {1, 33, 3, 5 * 3},     {1, 8, 3, 1 * 3},      {4, 7, 2, 4 * 2},      {8, 3, 2, 3 * 2},
        {1, 1, 1, 1},          {8, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 bits, %2 wide").arg(c.bits).arg(c.width).toStdString());
        Bmp bmp;
        bmp.bits = c.bits;
        bmp.width = c.width;
        bmp.height = c.height;
        if (c.bits == 24) {
            bmp.pixel = colourAt;
        } else {
            bmp.palette.assign(1 << c.bits, 0x102030);
            bmp.pixel = [&](int x, int y) { return static_cast<quint32>((x + y) % (1 << c.bits)); };
        }
        BmpImage img;
        ASSERT_EQ(printing::pdf::ReadBMPFile(bmp.save(dir, QStringLiteral("a.bmp")), false, img),
                  BmpRead::Read);
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
        EXPECT_EQ(img.bitsPerPixel, c.bits);
        ASSERT_EQ(img.samples.size(), c.sampleBytes);
        if (c.bits == 24) {
            // Bottom row first, red, green, blue.
            const quint32 c0 = colourAt(0, c.height - 1);
            EXPECT_EQ(static_cast<quint8>(img.samples[0]), c0 >> 16 & 0xFF);
            EXPECT_EQ(static_cast<quint8>(img.samples[1]), c0 >> 8 & 0xFF);
            EXPECT_EQ(static_cast<quint8>(img.samples[2]), c0 & 0xFF);
            BmpImage gray;
            // The same picture read as gray has one byte for each pixel, still without fill bytes,
            // and no palette.
            printing::pdf::ReadBMPFile(bmp.save(dir, QStringLiteral("a.bmp")), true, gray);
            EXPECT_EQ(gray.samples.size(), c.width * c.height);
            EXPECT_TRUE(gray.palette.isEmpty());
        } else {
            // An entry keeps three of the four bytes it has in the file.
            EXPECT_EQ(img.palette.size(), 3 * (1 << c.bits));
            // None of the indexes drawn here packs into a byte 0xEE, so one found in the samples
            // could only be fill.
            EXPECT_EQ(img.samples.count('\xEE'), 0);
        }
    }
}

TEST(PdfBitmaps, GrayPaletteWeighsRedGreenAndBlue) {
    QTemporaryDir dir;
    Bmp bmp;
    bmp.bits = 8;
    bmp.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
    BmpImage img;
    ASSERT_EQ(printing::pdf::ReadBMPFile(bmp.save(dir, QStringLiteral("g.bmp")), true, img),
              BmpRead::Read);
    // As gray, an entry is a single byte. The palette has all 256 entries although only five were
    // set.
    ASSERT_EQ(img.palette.size(), 256);
    // The values fit weights of 0.33, 0.59 and 0.11, which add up to 1.03. So 0x808080 gives 128 *
    // 1.03 = 131.84, rounded to 132, and white would pass 255 and is held there.
    const int expected[] = {84, 150, 28, 255, 132};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<quint8>(img.palette[i]), expected[i]) << i;
}

TEST(PdfBitmaps, FilesTheReaderCannotTakeAreRefusedOrReadAsTheyAre) {
    QTemporaryDir dir;
    // Every call writes x.bmp anew. The image is copied out whatever the result was, so it means
    // something only after Read.
    auto read = [&](const Bmp& bmp, BmpImage* out = nullptr) {
        BmpImage img;
        const BmpRead r =
            printing::pdf::ReadBMPFile(bmp.save(dir, QStringLiteral("x.bmp")), false, img);
        if (out) *out = img;
        return r;
    };
    Bmp base;
    base.bits = 8;
    base.width = 3;
    base.height = 2;
    base.palette = {0x000000, 0xFF0000, 0x00FF00};
    base.pixel = [](int x, int) { return static_cast<quint32>(x); };

    // A version-5 header: the palette follows it, not the 40-byte one.
    Bmp v5 = base;
    v5.headerSize = 124;
    BmpImage img;
    ASSERT_EQ(read(v5, &img), BmpRead::Read);
    // The palette comes out as red, green, blue: black, red and green here. The length 9 has to be
    // given, because the literal holds zero bytes and would otherwise end at the first.
    EXPECT_EQ(img.palette.left(9), QByteArray("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00", 9));
    // Rows stored top row first come out bottom row first all the same.
    Bmp topDown = base;
    topDown.bits = 24;
    topDown.pixel = colourAt;
    topDown.topDown = true;
    BmpImage upright, stored;
    ASSERT_EQ(read(topDown, &upright), BmpRead::Read);
    topDown.topDown = false;
    ASSERT_EQ(read(topDown, &stored), BmpRead::Read);
    // Both files show the same picture and differ only in the order of their rows, so their
    // samples must be equal.
    EXPECT_EQ(upright.samples, stored.samples);

    Bmp rle = base;
    // Compression 1 is the run-length form of 8-bit bitmaps.
    rle.compression = 1;
    Bmp sixteen = base;
    sixteen.bits = 16;
    Bmp thirtyTwo = base;
    thirtyTwo.bits = 32;
    Bmp core = base;
    core.headerSize = 12;
    Bmp cut = base;
    // Rows here have 3 data bytes and 1 fill byte, so the byte cut off is only fill. The reader
    // still asks for the full last row.
    cut.cutShort = 1;
    for (const Bmp* b : {&rle, &sixteen, &thirtyTwo, &core, &cut})
        EXPECT_EQ(read(*b), BmpRead::NotReadable);
    QFile text(dir.filePath(QStringLiteral("t.bmp")));
    text.open(QIODevice::WriteOnly);
    // These 74 bytes would hold the 54 of both headers, so the length alone does not rule the file
    // out; the BM at the start is missing.
    text.write(
        QByteArray("PK this is no bitmap at all, but long enough to hold a header of one......"));
    text.close();
    EXPECT_EQ(printing::pdf::ReadBMPFile(text.fileName(), false, img), BmpRead::NotReadable);
    // A file that is not there has a result of its own, apart from one that cannot be read, and
    // looking for it must not create it.
    EXPECT_EQ(printing::pdf::ReadBMPFile(dir.filePath(QStringLiteral("none.bmp")), false, img),
              BmpRead::Missing);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.bmp"))));
}

// Loading refused writes nothing: the next object still gets number 5.
TEST(PdfImages, RefusedLoadsWriteNothing) {
    QTemporaryDir dir;
    Bmp rle;
    rle.compression = 1;
    const QString rlePath = rle.save(dir, QStringLiteral("rle.bmp"));
    // The listing is compared again at the end to show that loading leaves no helper file next to
    // the bitmap.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    pdftest::PdfFile file;
    const QByteArray pdf = pdftest::writePdf(
        file, {},
        [&](clsPDFCreator& p) {
            // A bad or missing file makes the call return false, whereas wrong arguments to
            // LoadImgFromArray below raise InvalidCall.
            EXPECT_FALSE(p.LoadImgFromBMPFile(QStringLiteral("Logo"), rlePath, 0));
            EXPECT_FALSE(p.LoadImgFromBMPFile(QStringLiteral("Logo"),
                                              dir.filePath(QStringLiteral("none.bmp")), 0));
            // Two pixels at 24 bits need 6 bytes, and only 5 are given.
            EXPECT_EQ(errorOf([&] {
                          p.LoadImgFromArray(QStringLiteral("Short"), QByteArray(5, 'x'), {}, 2, 1,
                                             24, 0);
                      }),
                      base::err::InvalidCall);
            // The four bytes would be right for one pixel of 32 bits, so it is the depth itself
            // that is refused.
            EXPECT_EQ(errorOf([&] {
                          p.LoadImgFromArray(QStringLiteral("Deep"), QByteArray(4, 'x'), {}, 1, 1,
                                             32, 0);
                      }),
                      base::err::InvalidCall);
            // One bit needs two palette entries, which is 6 bytes, and only one entry is given.
            EXPECT_EQ(errorOf([&] {
                          p.LoadImgFromArray(QStringLiteral("Pal"), QByteArray(1, 'x'),
                                             QByteArray(3, 'x'), 1, 1, 1, 0);
                      }),
                      base::err::InvalidCall);
            EXPECT_EQ(errorOf([&] {
                          p.LoadImgFromArray(QStringLiteral("a b"), QByteArray(3, 'x'), {}, 1, 1,
                                             24, 0);
                      }),
                      base::err::InvalidCall);
            // This object gets the first free number, so finding it as 5 proves that none of the
            // calls above used one.
            p.StartObject(QStringLiteral("Frame"), 0);
            p.EndObject();
        },
        {[](clsPDFCreator& p) {
            EXPECT_EQ(errorOf([&] { p.DrawImg(QStringLiteral("Logo"), 0, 0, 10, 10); }),
                      base::err::InvalidCall);
            // Frame is a known name, but it belongs to a form object, and DrawImg takes images
            // only.
            EXPECT_EQ(errorOf([&] { p.DrawImg(QStringLiteral("Frame"), 0, 0, 10, 10); }),
                      base::err::InvalidCall);
        }});
    EXPECT_TRUE(pdf.contains("\r\n5 0 obj\r\n<<\r/Type /XObject\r/Subtype /Form"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST(PdfImages, ImagesAreWrittenAsTheirDepthAndColourSpaceAsk) {
    QTemporaryDir dir;
    auto indexed = [](int bits, int width) {
        Bmp b;
        b.bits = bits;
        b.width = width;
        b.height = 3;
        // The palette climbs evenly from black to white: the factor is 255 at 1 bit, 17 at 4 bits
        // and 1 at 8 bits, so the last entry is 0xFFFFFF at each depth.
        for (int i = 0; i < (1 << bits); ++i)
            b.palette.push_back(static_cast<quint32>(i * 0x010101 * (255 / ((1 << bits) - 1))));
        b.pixel = [bits](int x, int y) { return static_cast<quint32>((x + y) % (1 << bits)); };
        return b;
    };
    Bmp colour;
    // 33 pixels make 99 bytes, so each row of the file carries one fill byte.
    colour.width = 33;
    colour.height = 4;
    colour.pixel = colourAt;
    const struct {
        const char* name;
        Bmp bmp;
        int colourSpace;
        bool ascii85;
        const char* listed;  // pdfimages -list: width height color comp bpc
    } cases[] = {
        {"One", indexed(1, 7), 0, false, "7 3 index 1 1"},
        {"Four", indexed(4, 2), 0, true, "2 3 index 1 4"},
        {"Eight", indexed(8, 3), 1, false, "3 3 index 1 8"},
        {"Rgb", colour, 0, true, "33 4 rgb 3 8"},
        {"Gray", colour, 1, false, "33 4 gray 1 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bmpPath =
            c.bmp.save(dir, QStringLiteral("%1.bmp").arg(QLatin1String(c.name)));
        pdftest::PdfFile file;
        const QByteArray pdf = pdftest::writePdf(
            file, [&](clsPDFCreator& p) { p.setEncodeASCII85(c.ascii85); },
            [&](clsPDFCreator& p) {
                EXPECT_TRUE(
                    p.LoadImgFromBMPFile(QString::fromLatin1(c.name), bmpPath, c.colourSpace));
            },
            {[&](clsPDFCreator& p) { p.DrawImg(QString::fromLatin1(c.name), 50, 700, 100, 40); }});
        // The page's stream follows the image's, and a palette picture has a stream for the
        // palette in between, hence 2 or 1. The height of -40 turns the samples over, since they
        // start with the bottom row, and makes the picture hang down from y = 700 to 660.
        EXPECT_EQ(pdftest::streamLines(pdf, c.bmp.bits <= 8 ? 2 : 1).value(0),
                  QStringLiteral("q\r100 0 0 -40 50 700 cm\r/%1 Do\rQ").arg(QLatin1String(c.name)));
        const testsupport::ToolRun list = testsupport::runTool(
            QStringLiteral("pdfimages"), {QStringLiteral("-list"), file.path()});
        // Two lines of titles come before the first image. The row then starts with page 1 and
        // image number 0.
        const QString row = list.out.split(QLatin1Char('\n')).value(2).simplified();
        EXPECT_TRUE(row.startsWith(QStringLiteral("1 0 image ") + QLatin1String(c.listed)))
            << qPrintable(list.out);
        // The palette is encoded as well as the samples, so an indexed picture has two filters and
        // an RGB one has one. The page's own stream is not encoded.
        EXPECT_EQ(pdf.count("/Filter /ASCII85Decode"), c.ascii85 ? (c.bmp.bits <= 8 ? 2 : 1) : 0);
        // The gray colour space stands alone for a 24-bit picture and as the base of the palette
        // for an indexed one.
        EXPECT_EQ(pdf.contains("/ColorSpace /DeviceGray") || pdf.contains("[/Indexed /DeviceGray"),
                  c.colourSpace != 0);
        EXPECT_TRUE(pdf.contains("/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]"));
        QString why;
        EXPECT_TRUE(pdftest::readersAccept(file.path(), &why)) << qPrintable(why);
    }
}

TEST(PdfImages, PalettePicturesTakeThreeObjectsEach) {
    pdftest::PdfFile file;
    // Two entries of three bytes; 0x40 is the character @, which makes the palette easy to find in
    // the file.
    const QByteArray palette(6, '\x40');
    const QByteArray pdf = pdftest::writePdf(
        file, {},
        [&](clsPDFCreator& p) {
            // Nine pixels a row take two bytes.
            p.LoadImgFromArray(QStringLiteral("A"), QByteArray(4, '\x80'), palette, 9, 2, 1, 0);
            p.LoadImgFromArray(QStringLiteral("B"), QByteArray(4, '\x01'), palette, 9, 2, 1, 0);
        },
        {});
    // Picture A takes 5 for itself, 6 for the length of its samples and 7 for the palette, so B
    // starts at 8. The 1 after DeviceRGB is the highest index, not the number of entries.
    EXPECT_TRUE(
        pdf.contains("/Name /A\r/Width 9\r/Height 2\r\n/BitsPerComponent 1\r"
                     "/ColorSpace [/Indexed /DeviceRGB 1 7 0 R]\r/Length 6 0 R\r\n>>\rstream\r\n"));
    // Object 6 holds the 4 bytes of two rows. The palette's own length is written directly, so the
    // 6 in it counts bytes and does not point to object 6.
    EXPECT_TRUE(
        pdf.contains("\r\n6 0 obj\r\n4\r\nendobj\r\n7 0 obj\r\n<</Length 6 >>\rstream\r\n@@@@@@\r"
                     "endstream\r\nendobj\r\n8 0 obj"));
    EXPECT_TRUE(pdf.contains("/ColorSpace [/Indexed /DeviceRGB 1 10 0 R]\r/Length 9 0 R"));
    EXPECT_TRUE(pdf.contains("/XObject <<\r/A 5 0 R \r/B 8 0 R \r\r>>\r"));
}

// The pixels a renderer paints at the drawn box are the bitmap's, upright.
TEST(PdfImages, RenderedPixelsAreTheBitmapsUpright) {
    QTemporaryDir dir;
    // Written by Qt's own bitmap writer, an independent producer.
    QImage picture(4, 3, QImage::Format_RGB888);
    const QColor colours[3][4] = {
        {Qt::red, Qt::green, Qt::blue, Qt::black},
        {Qt::white, Qt::yellow, Qt::cyan, Qt::magenta},
        {QColor(128, 64, 0), QColor(0, 64, 128), Qt::gray, Qt::darkGreen},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.setPixelColor(x, y, colours[y][x]);
    const QString bmpPath = dir.filePath(QStringLiteral("qt.bmp"));
    ASSERT_TRUE(picture.save(bmpPath, "BMP"));
    pdftest::PdfFile file;
    pdftest::writePdf(
        file, [](clsPDFCreator& p) { p.setEncodeASCII85(true); },
        [&](clsPDFCreator& p) {
            ASSERT_TRUE(p.LoadImgFromBMPFile(QStringLiteral("Pic"), bmpPath, 0));
        },
        {[](clsPDFCreator& p) { p.DrawImg(QStringLiteral("Pic"), 100, 700, 40, 30); }});
    // At 72 dots per inch one pixel is one point, so page positions can be used as pixel
    // positions.
    const QImage page = testsupport::pdfPageImage(file.path(), 1, 72);
    ASSERT_FALSE(page.isNull());
    // The upper left corner at (100, 700) from the bottom: pixel row 842 - 700 = 142.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Each bitmap pixel covers 10 by 10 points. Reading 5 in from its corner gives the
            // middle, away from edges where neighbouring colours could blend.
            const QColor got = page.pixelColor(100 + 10 * x + 5, 142 + 10 * y + 5);
            EXPECT_EQ(got.rgb(), colours[y][x].rgb()) << x << "," << y;
        }
}

}  // namespace
