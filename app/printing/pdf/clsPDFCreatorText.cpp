// Text and graphics state operators: each call writes its operator at once, one
// to a line, into the page or form object that is open.
#include <cmath>

#include "PdfSyntax.h"
#include "clsPDFCreator.h"
#include "platform/base/CodePage.h"
#include "platform/base/Error.h"

namespace printing {

namespace {

// The standard colours of the system colours (&H800000nn: the element nn), as a
// desktop shows them by default; a report drawn with them prints what the screen
// showed.
constexpr std::int32_t kSystemColours[] = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop
    0xD1B499,  // 2 active title bar
    0xDBCDBF,  // 3 inactive title bar
    0xF0F0F0,  // 4 menu bar
    0xFFFFFF,  // 5 window background
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 title bar text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0xFF9933,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 gray text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive title bar text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
};

}  // namespace

void clsPDFCreator::SetWordSpacing(float W) {
    requireContent("SetWordSpacing");
    wordSpacing_ = W;
    writeOperator(W, " Tw");
}

void clsPDFCreator::SetCharSpacing(float W) {
    requireContent("SetCharSpacing");
    charSpacing_ = W;
    writeOperator(W, " Tc");
}

void clsPDFCreator::SetTextHorizontalScaling(float W) {
    requireContent("SetTextHorizontalScaling");
    horizontalScaling_ = W;
    writeOperator(W, " Tz");
}

void clsPDFCreator::SetTextRenderingMode(float W) {
    requireContent("SetTextRenderingMode");
    if (!(W >= 0 && W <= 2)) return;
    writeOperator(W, " Tr");
}

void clsPDFCreator::DrawText(float X, float Y, const QString& strTemp, const QString& FONTNAME,
                             float fontsize, int align, float Rotate) {
    requireContent("DrawText");
    if (FONTNAME != lastFont_ || lastFontName_.empty()) {
        std::string font = checkedName(FONTNAME, "font");
        if (!fontNames_.count(font))
            refuse(QStringLiteral("DrawText: no font is loaded under the name %1").arg(FONTNAME));
        lastFont_ = FONTNAME;
        lastFontName_ = std::move(font);
    }
    if (align == AlignRight || align == AlignCentre) {
        // A standard font has no widths: placing its text by a width of 0 would put
        // it where a left-aligned one stands.
        if (!fontLookup_.count(FONTNAME.toUpper().toStdString()))
            refuse(QStringLiteral("DrawText: the font %1 has no widths, so its text cannot be "
                                  "aligned right or centred")
                       .arg(FONTNAME));
        const float w = length(strTemp, FONTNAME, fontsize);
        X = align == AlignRight ? X - w : X - w / 2;
    }
    std::string& o = out();
    WriteLine("BT");
    o.push_back('/');
    o.append(lastFontName_).push_back(' ');
    putNumber(fontsize);
    WriteLine(" Tf");
    if (Rotate != 0) {
        const float t = kDegree * Rotate;
        const float s = static_cast<float>(std::sin(static_cast<double>(t)));
        const float c = static_cast<float>(std::cos(static_cast<double>(t)));
        putNumber(c);
        o.push_back(' ');
        putNumber(s);
        o.push_back(' ');
        putNumber(-s);
        o.push_back(' ');
        putNumber(c);
        o.push_back(' ');
        putPoint(X, Y);
        WriteLine(" Tm");
    } else {
        putPoint(X, Y);
        WriteLine(" Td");
    }
    o.push_back('(');
    textBytes_.clear();
    base::CodePage::appendEncoded1252(strTemp, textBytes_);
    pdf::appendEscaped(o, textBytes_);
    WriteLine(") Tj");
    WriteLine("ET");
}

void clsPDFCreator::setColor(std::int32_t rgb, const char* rgbOperator, const char* grayOperator) {
    // A system colour is a colour reference, even where its colour is black (0).
    bool reference = rgb > 0 || rgb < -255;
    if ((static_cast<std::uint32_t>(rgb) & 0xFFFFFF00u) == 0x80000000u) {
        const std::uint32_t element = static_cast<std::uint32_t>(rgb) & 0xFFu;
        if (element >= std::size(kSystemColours))
            refuse(QStringLiteral("The system colour &H%1 names no screen element")
                       .arg(QString::number(static_cast<std::uint32_t>(rgb), 16).toUpper()));
        rgb = kSystemColours[element];
        reference = true;
    }
    std::string& o = out();
    if (reference) {
        const std::int32_t r = rgb % 256, g = (rgb / 256) % 256, b = (rgb / 65536) % 256;
        if (r < 0 || g < 0 || b < 0)
            throw base::Error(base::err::Overflow,
                              QStringLiteral("The colour value %1 is neither a colour (&H00BBGGRR) "
                                             "nor a gray level (0 to -255)")
                                  .arg(rgb));
        putNumber(r / 255.0);
        o.push_back(' ');
        putNumber(g / 255.0);
        o.push_back(' ');
        putNumber(b / 255.0);
        WriteLine(rgbOperator);
        return;
    }
    putNumber(-rgb / 255.0);
    WriteLine(grayOperator);
}

void clsPDFCreator::SetColorStroke(std::int32_t rgb) {
    requireContent("SetColorStroke");
    setColor(rgb, " RG", " G");
}

void clsPDFCreator::SetColorFill(std::int32_t rgb) {
    requireContent("SetColorFill");
    setColor(rgb, " rg", " g");
}

void clsPDFCreator::SetDash(float dash_on, float dash_off) {
    requireContent("SetDash");
    if (dash_on == 0 && dash_off == 0) {
        WriteLine("[ ] 0 d");
        return;
    }
    out().push_back('[');
    putPoint(dash_on, dash_off);
    WriteLine("] 0 d");
}

void clsPDFCreator::SetLineWidth(float W) {
    requireContent("SetLineWidth");
    writeOperator(ToPoints(W), " w");
}

void clsPDFCreator::SetLineCap(std::int16_t W) {
    requireContent("SetLineCap");
    if (W < 0 || W > 2) return;
    writeOperator(W, " J");
}

void clsPDFCreator::SetLineJoin(std::int16_t W) {
    requireContent("SetLineJoin");
    if (W < 0 || W > 2) return;
    writeOperator(W, " j");
}

void clsPDFCreator::SetMiterLimit(float W) {
    requireContent("SetMiterLimit");
    if (!(W >= 1)) return;
    writeOperator(W, " M");
}

}  // namespace printing
