// Fonts by name and metrics: the writer reads no font file. A font is named, and a
// viewer draws the named font, or its metric-compatible substitute, with the
// widths the file declares; or the caller hands over a font program of those
// widths, which the file carries.
#include "PdfSyntax.h"
#include "clsPDFCreator.h"
#include "platform/base/CodePage.h"
#include "platform/base/Error.h"

namespace printing {

namespace {

const char* styleSuffix(int style) {
    switch (style) {
        case FontBold:
            return ",Bold";
        case FontItalic:
            return ",Italic";
        case FontBoldItalic:
            return ",BoldItalic";
        default:
            return "";
    }
}

QString withoutBlanks(const QString& name) {
    QString s = name;
    s.remove(QLatin1Char(' '));
    return s;
}

FontMetrics metricsFor(const QString& baseFont, int style) {
    const QString key = withoutBlanks(baseFont).toUpper();
    if (key == QLatin1String("TIMESNEWROMAN")) return TimesNewRomanMetrics(style);
    if (key == QLatin1String("COURIERNEW")) return CourierNewMetrics(style);
    if (key == QLatin1String("SYMBOL")) return SymbolMetrics(style);
    return ArialMetrics(style);
}

}  // namespace

void clsPDFCreator::LoadFontStandard(const QString& Name, const QString& BaseFont, int Options) {
    requireState(State::Open, "LoadFontStandard");
    const std::string name = checkedName(Name, "font");
    const std::string base = checkedName(withoutBlanks(BaseFont), "base font");
    if (fontNames_.count(name))
        refuse(QStringLiteral("A font is loaded under the name %1 already").arg(Name));
    const int n = BeginIndirectObject(0);
    std::string& o = out();
    o.append("<< /Type /Font /Subtype /Type1 /Name /").append(name);
    o.append(" /BaseFont /").append(base).append(styleSuffix(Options));
    o.append(" /Encoding /WinAnsiEncoding >>");
    endLine();
    EndIndirectObject();
    appendResource(fontResources_, name, n);
    fontNames_.insert(name);
}

void clsPDFCreator::LoadFont(const QString& Name, const QString& BaseFont, int Options,
                             const QByteArray& fontProgram) {
    requireState(State::Open, "LoadFont");
    const std::string name = checkedName(Name, "font");
    if (fontNames_.count(name))
        refuse(QStringLiteral("A font is loaded under the name %1 already").arg(Name));
    // The record first: a style it refuses changes nothing of the writer.
    FontMetrics m = metricsFor(BaseFont, Options);
    const bool embedded = !fontProgram.isEmpty();
    requireObjects(embedded ? 3 : 2);

    const int n = BeginIndirectObject(0);
    std::string& o = out();
    o.append("<< /Type /Font \r/Subtype /TrueType\r/Name /").append(name);
    o.append("\r/BaseFont /").append(m.BaseFontName);
    o.append("\r/FirstChar ");
    pdf::appendInteger(o, m.FirstChar);
    o.append("\r/LastChar ");
    pdf::appendInteger(o, m.LastChar);
    o.append("\r/FontDescriptor ");
    pdf::appendInteger(o, n + 1);
    o.append(" 0 R\r");
    // Symbol's codes are those of its own built-in encoding; a WinAnsi encoding
    // would make viewers look its glyphs up as Latin letters.
    if (m.BaseFontName.rfind("Symbol", 0) != 0) o.append("/Encoding /WinAnsiEncoding\r");
    o.append("/Widths [");
    endLine();
    int inLine = 0;
    for (int c = m.FirstChar; c <= m.LastChar; ++c) {
        pdf::appendInteger(o, m.Widths[static_cast<size_t>(c)]);
        o.push_back(' ');
        if (++inLine == 16 || c == m.LastChar) {
            endLine();
            inLine = 0;
        }
    }
    WriteLine("] >>");
    EndIndirectObject();

    appendResource(fontResources_, name, n);
    fonts_.push_back(m);
    fontNames_.insert(name);
    fontLookup_.emplace(Name.toUpper().toStdString(), static_cast<int>(fonts_.size()) - 1);

    BeginIndirectObject(0);
    o.append("<<\r/Type /FontDescriptor\r/FontName /").append(m.BaseFontName);
    o.push_back('\r');
    o.append(m.Descriptor);
    if (embedded) {
        o.append("\r/FontFile2 ");
        pdf::appendInteger(o, n + 2);
        o.append(" 0 R");
    }
    o.append("\r>>");
    endLine();
    EndIndirectObject();
    if (embedded) embedFontProgram(fontProgram);
}

void clsPDFCreator::embedFontProgram(const QByteArray& program) {
    // qCompress puts the length in four bytes before a zlib stream: the stream is
    // what a Flate filter reads.
    const QByteArray packed = qCompress(program, 9).mid(4);
    const std::string_view packedBytes(packed.constData(), static_cast<size_t>(packed.size()));
    std::string encoded;
    if (encodeASCII85_) pdf::appendASCII85(encoded, packedBytes);
    const std::string_view data = encodeASCII85_ ? std::string_view(encoded) : packedBytes;
    BeginIndirectObject(0);
    std::string& o = out();
    o.append("<< /Length ");
    pdf::appendInteger(o, static_cast<std::int64_t>(data.size()));
    o.append(" /Length1 ");
    pdf::appendInteger(o, program.size());
    o.append(encodeASCII85_ ? " /Filter [/ASCII85Decode /FlateDecode]" : " /Filter /FlateDecode");
    o.append(" >>\rstream");
    endLine();
    o.append(data).append("\rendstream");
    endLine();
    EndIndirectObject();
}

float clsPDFCreator::length(const QString& Phrase, const QString& FONTNAME, float fontsize) const {
    if (measuredFont_ < 0 || FONTNAME != measuredName_) {
        const auto it = fontLookup_.find(FONTNAME.toUpper().toStdString());
        if (it == fontLookup_.end()) return 0;
        measuredName_ = FONTNAME;
        measuredFont_ = it->second;
    }
    const FontMetrics& m = fonts_[static_cast<size_t>(measuredFont_)];
    // The bytes the content stream carries, one per character.
    std::string& bytes = textBytes_;
    bytes.clear();
    base::CodePage::appendEncoded1252(Phrase, bytes);
    float sum = 0;
    int spaces = 0;
    for (char ch : bytes) {
        const auto code = static_cast<unsigned char>(ch);
        sum += static_cast<float>(m.widthOf(code));
        if (code == 32) ++spaces;
    }
    const auto n = static_cast<float>(bytes.size());
    const float points =
        (sum * fontsize / 1000 + static_cast<float>(spaces) * wordSpacing_ + n * charSpacing_) *
        horizontalScaling_ / 100;
    return FromPoints(points);
}

}  // namespace printing
