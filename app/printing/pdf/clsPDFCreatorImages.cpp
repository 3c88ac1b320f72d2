// Images: loaded once outside pages as image objects, painted on any page by name.
#include "BmpReader.h"
#include "PdfSyntax.h"
#include "clsPDFCreator.h"
#include "platform/base/Error.h"

namespace printing {

// Images and form objects share one set of names because a content stream paints both with the
// same "/Name Do".
void clsPDFCreator::checkNewXObjectName(const std::string& name, const QString& given) const {
    if (xobjects_.count(name))
        refuse(QStringLiteral("An image or form object is loaded under the name %1 already")
                   .arg(given));
}

bool clsPDFCreator::LoadImgFromBMPFile(const QString& Name, const QString& fileName,
                                       int ColorSpace) {
    requireState(State::Open, "LoadImgFromBMPFile");
    // Checked before the file is read, so a bad or repeated name raises an error even where an
    // unreadable bitmap would only give false.
    checkNewXObjectName(checkedName(Name, "image"), Name);
    pdf::BmpImage img;
    // The reader is told about gray because LoadImgFromArray expects 24-bit samples as one byte
    // per pixel in gray and three in colour.
    if (pdf::ReadBMPFile(fileName, ColorSpace != 0, img) != pdf::BmpRead::Read) return false;
    LoadImgFromArray(Name, img.samples, img.palette, img.width, img.height, img.bitsPerPixel,
                     ColorSpace);
    return true;
}

// Writes the image object, then its length, then for indexed images the palette. The arguments are
// checked before the first object is begun, so a refused image adds nothing to the file or to the
// resources.
void clsPDFCreator::LoadImgFromArray(const QString& Name, const QByteArray& ImgBuf,
                                     const QByteArray& ImgColor, int ImgWidth, int ImgHeight,
                                     int ImgBPP, int ColorSpace) {
    requireState(State::Open, "LoadImgFromArray");
    const std::string name = checkedName(Name, "image");
    checkNewXObjectName(name, Name);
    if (ImgBPP != 1 && ImgBPP != 4 && ImgBPP != 8 && ImgBPP != 24)
        refuse(QStringLiteral("Image %1: %2 bits per pixel; the writer takes 1, 4, 8 or 24")
                   .arg(Name)
                   .arg(ImgBPP));
    if (ImgWidth <= 0 || ImgHeight <= 0)
        refuse(QStringLiteral("Image %1: the size %2 x %3 is empty")
                   .arg(Name)
                   .arg(ImgWidth)
                   .arg(ImgHeight));
    const bool gray = ColorSpace != 0;
    const bool indexed = ImgBPP <= 8;
    // Rows are rounded up to whole bytes, without the four-byte padding of a bitmap file. A width
    // of 10 takes 2 bytes at 1 bit, 5 at 4 bits, and at 24 bits 30 in colour or 10 in gray. The
    // cast comes first so that the product is not formed in int.
    const qint64 perRow = indexed ? (static_cast<qint64>(ImgWidth) * ImgBPP + 7) / 8
                                  : static_cast<qint64>(ImgWidth) * (gray ? 1 : 3);
    const qint64 samples = perRow * ImgHeight;
    // The palette must be complete, even if the samples use few entries: 4 bits need 16 entries,
    // which is 48 bytes in colour or 16 in gray. For 24 bits ImgColor is ignored.
    const qint64 paletteBytes = indexed ? (qint64{1} << ImgBPP) * (gray ? 1 : 3) : 0;
    // Data of another length would give an image a reader cannot decode.
    if (ImgBuf.size() != samples)
        refuse(QStringLiteral("Image %1: %2 bytes of samples where %3 x %4 at %5 bits needs %6")
                   .arg(Name)
                   .arg(ImgBuf.size())
                   .arg(ImgWidth)
                   .arg(ImgHeight)
                   .arg(ImgBPP)
                   .arg(samples));
    if (indexed && ImgColor.size() != paletteBytes)
        refuse(QStringLiteral("Image %1: a palette of %2 bytes where %3 are needed")
                   .arg(Name)
                   .arg(ImgColor.size())
                   .arg(paletteBytes));
    requireObjects(indexed ? 3 : 2);

    const char* space = gray ? "DeviceGray" : "DeviceRGB";
    const std::string_view sampleBytes(ImgBuf.constData(), static_cast<size_t>(ImgBuf.size()));
    std::string encoded;
    if (encodeASCII85_) pdf::appendASCII85(encoded, sampleBytes);
    // A view, not a copy: it points into encoded or ImgBuf, which must stay unchanged until the
    // samples and their length are written.
    const std::string_view data = encodeASCII85_ ? std::string_view(encoded) : sampleBytes;

    const int n = BeginIndirectObject(0);
    std::string& o = out();
    o.append("<<\r/Type /XObject\r/Subtype /Image\r/Name /").append(name);
    o.append("\r/Width ");
    pdf::appendInteger(o, ImgWidth);
    o.append("\r/Height ");
    pdf::appendInteger(o, ImgHeight);
    if (encodeASCII85_) o.append("\r/Filter /ASCII85Decode");
    endLine();
    if (indexed) {
        o.append("/BitsPerComponent ");
        pdf::appendInteger(o, ImgBPP);
        o.append("\r/ColorSpace [/Indexed /").append(space).append(" ");
        // Indexed takes the highest index, not the number of entries: 15 for 4 bits, 255 for 8.
        pdf::appendInteger(o, (1 << ImgBPP) - 1);
        o.append(" ");
        // The palette and length objects are referred to before they exist. The numbers hold only
        // while the length is the next object begun and the palette the one after it.
        pdf::appendInteger(o, n + 2);
        o.append(" 0 R]");
    } else {
        o.append("/BitsPerComponent 8\r/ColorSpace /").append(space);
    }
    o.append("\r/Length ");
    pdf::appendInteger(o, n + 1);
    o.append(" 0 R");
    endLine();
    // The stream keyword must be followed by CR LF or LF, which WriteLine supplies; a CR alone
    // would not be valid there.
    WriteLine(">>\rstream");
    o.append(data).append("\rendstream");
    endLine();
    EndIndirectObject();
    appendResource(imageResources_, name, n);
    xobjects_.emplace(name, XObject::Image);

    BeginIndirectObject(0);
    // The size of the data as written, so after ASCII85 encoding if that is on. The CR before
    // endstream is not counted.
    pdf::appendInteger(o, static_cast<std::int64_t>(data.size()));
    endLine();
    EndIndirectObject();

    if (indexed) {
        const std::string_view paletteData(ImgColor.constData(),
                                           static_cast<size_t>(ImgColor.size()));
        std::string encodedPalette;
        if (encodeASCII85_) pdf::appendASCII85(encodedPalette, paletteData);
        const std::string_view pal =
            encodeASCII85_ ? std::string_view(encodedPalette) : paletteData;
        BeginIndirectObject(0);
        o.append("<<");
        // The palette follows the same encoding switch as the samples, and each stream has to name
        // its own filter.
        if (encodeASCII85_) o.append("/Filter /ASCII85Decode\r");
        o.append("/Length ");
        pdf::appendInteger(o, static_cast<std::int64_t>(pal.size()));
        o.append(" >>\rstream");
        endLine();
        o.append(pal).append("\rendstream");
        endLine();
        EndIndirectObject();
    }
}

void clsPDFCreator::DrawImg(const QString& Name, float DestX, float DestY, float ImgWidth,
                            float ImgHeight) {
    requireContent("DrawImg");
    const std::string name = checkedName(Name, "image");
    const auto it = xobjects_.find(name);
    // A form's name is refused too: the matrix below stretches an image's unit square to the
    // wanted size, and would enlarge a form, drawn in points, by the same factors.
    if (it == xobjects_.end() || it->second != XObject::Image)
        refuse(QStringLiteral("DrawImg: no image is loaded under the name %1").arg(Name));
    std::string& o = out();
    // The q and Q pair confines the matrix to this image; without it, whatever is drawn next on
    // the page would be scaled and moved as well.
    o.append("q\r");
    putNumber(ToPoints(ImgWidth));
    o.append(" 0 0 ");
    // The negative height hangs the image below DestY and turns it upright, since its first sample
    // row is the bottom one. With 100 x 50 points at 10, 200, the unit square's corner 0, 0 lands
    // on 10, 200 and 1, 1 on 110, 150, so the first row is drawn lowest.
    putNumber(-ToPoints(ImgHeight));
    o.push_back(' ');
    putPoint(DestX, DestY);
    o.append(" cm\r/").append(name).append(" Do\rQ");
    endLine();
}

}  // namespace printing
