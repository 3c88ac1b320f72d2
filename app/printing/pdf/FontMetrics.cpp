#include "FontMetrics.h"

#include "FontMetricTables.h"
#include "platform/base/Error.h"

namespace printing {

namespace {

// Indexed by style. The regular style adds nothing to the stem, so style 0 of Arial is plain
// "Arial" and style 3 is "Arial,BoldItalic".
const char* const kSuffix[4] = {"", ",Bold", ",Italic", ",BoldItalic"};

// Has to run before the style is used as an index: the callers' arrays have four elements and are
// read while the arguments of record are being evaluated, so a check inside record would come too
// late.
void checkStyle(int style) {
    if (style < 0 || style > 3)
        throw base::Error(base::err::SubscriptOutOfRange,
                          QStringLiteral("Font style %1 is not 0 to 3 (regular, bold, italic, "
                                         "bold italic)")
                              .arg(style));
}

// The table's length must match firstChar so that its last entry lands on code 255: 32 + 224 and
// 30 + 226 both make 256. A longer table or a later start would write past the 256 widths.
template <size_t N>
FontMetrics record(const char* stem, int style, int firstChar, int defaultWidth,
                   const std::array<std::int16_t, N>& widths, const char* descriptor) {
    FontMetrics m;
    m.BaseFontName = std::string(stem) + kSuffix[style];
    m.FirstChar = static_cast<std::uint8_t>(firstChar);
    m.LastChar = 255;
    m.DefaultWidth = defaultWidth;
    m.Descriptor = descriptor;
    // Entry 0 belongs to firstChar, so with a start of 32 the letter A, code 65, takes entry 33.
    // Codes below firstChar keep width 0, which widthOf does not return, as it answers
    // DefaultWidth for them.
    for (size_t i = 0; i < N; ++i) m.Widths[firstChar + i] = widths[i];
    return m;
}

// Courier New, every code 600.
const std::array<std::int16_t, 224> kCourier = [] {
    // The same 224 entries as the other tables from code 32, so Courier New goes through record
    // like the rest.
    std::array<std::int16_t, 224> a{};
    a.fill(600);
    return a;
}();

// The descriptors, entries in the order the writer writes them. Courier New has
// no fixed-pitch flag: the fonts' own descriptors have none either, and viewers
// take the pitch from the widths.
const char* const kCourierDescriptor[4] = {
    "/Flags 34 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 "
    "/ItalicAngle 0 /CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 "
    "/MaxWidth 600 /AvgWidth 600",
    "/Flags 16418 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 191 /StemH 191 "
    "/ItalicAngle 0 /CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 "
    "/MaxWidth 600 /AvgWidth 600",
    "/Flags 98 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 "
    "/ItalicAngle -11 /CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 "
    "/MaxWidth 600 /AvgWidth 600",
    "/Flags 16482 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 191 /StemH 191 "
    "/ItalicAngle -11 /CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 "
    "/MaxWidth 600 /AvgWidth 600",
};

// In all of these tables an italic style adds 64 to the flags and a bold one 16384: 34 becomes 98,
// 16418 and, with both, 16482. MissingWidth here equals the default width that
// TimesNewRomanMetrics passes, so a code outside the table measures as the descriptor states.
const char* const kTimesDescriptor[4] = {
    "/Flags 34 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 73 /StemH 73 "
    "/ItalicAngle 0 /CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 "
    "/MaxWidth 1000 /AvgWidth 401",
    "/Flags 16418 /FontBBox [-250 -216 1201 1000] /MissingWidth 333 /StemV 136 /StemH 136 "
    "/ItalicAngle 0 /CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 "
    "/MaxWidth 1001 /AvgWidth 401",
    "/Flags 98 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 73 /StemH 73 "
    "/ItalicAngle -11 /CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 "
    "/MaxWidth 1000 /AvgWidth 402",
    "/Flags 16482 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 131 /StemH 131 "
    "/ItalicAngle -11 /CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 "
    "/MaxWidth 1000 /AvgWidth 412",
};

// The flags contain 4 (symbolic) in place of the 32 (nonsymbolic) of the text fonts, because
// Symbol has an encoding of its own.
const char* const kSymbolDescriptor[4] = {
    "/Flags 6 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 /StemH 109 "
    "/ItalicAngle 0 /CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 "
    "/MaxWidth 1038 /AvgWidth 601",
    "/Flags 16390 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 /StemH 191 "
    "/ItalicAngle 0 /CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 "
    "/MaxWidth 1038 /AvgWidth 600",
    "/Flags 70 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 /StemH 109 "
    "/ItalicAngle -11 /CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 "
    "/MaxWidth 1038 /AvgWidth 600",
    "/Flags 16454 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 /StemH 191 "
    "/ItalicAngle -11 /CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 "
    "/MaxWidth 1038 /AvgWidth 600",
};

// Without the serif flag 2 that the Times and Courier entries carry.
const char* const kArialDescriptor[4] = {
    "/Flags 32 /FontBBox [-250 -221 1190 1000] /MissingWidth 272 /StemV 80 /StemH 80 "
    "/ItalicAngle 0 /CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 "
    "/MaxWidth 992 /AvgWidth 441",
    "/Flags 16416 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 "
    "/ItalicAngle 0 /CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 "
    "/MaxWidth 933 /AvgWidth 479",
    "/Flags 96 /FontBBox [-250 -212 1134 1000] /MissingWidth 259 /StemV 80 /StemH 80 "
    "/ItalicAngle -11 /CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 "
    "/MaxWidth 945 /AvgWidth 441",
    "/Flags 16480 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 "
    "/ItalicAngle -11 /CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 "
    "/MaxWidth 933 /AvgWidth 479",
};

}  // namespace

FontMetrics CourierNewMetrics(int style) {
    checkStyle(style);
    return record("CourierNew", style, 32, 600, kCourier, kCourierDescriptor[style]);
}

// The table and the descriptor are picked by the same style and must stay in step, or the widths
// written would belong to another face than the one named.
FontMetrics TimesNewRomanMetrics(int style) {
    checkStyle(style);
    using namespace fontmetrics;
    const std::array<std::int16_t, 224>* widths[4] = {&kTimesNewRomanRegular, &kTimesNewRomanBold,
                                                      &kTimesNewRomanItalic,
                                                      &kTimesNewRomanBoldItalic};
    return record("TimesNewRoman", style, 32, 333, *widths[style], kTimesDescriptor[style]);
}

// One width table serves all four styles; only the name and the descriptor change. The table
// starts at code 30, not 32, and the first code passed must say so.
FontMetrics SymbolMetrics(int style) {
    checkStyle(style);
    return record("Symbol", style, 30, 332, fontmetrics::kSymbol, kSymbolDescriptor[style]);
}

// Only boldness selects the table. Style 2 therefore gets the regular widths, but still its own
// name and italic descriptor.
FontMetrics ArialMetrics(int style) {
    checkStyle(style);
    const bool bold = style == FontBold || style == FontBoldItalic;
    return record("Arial", style, 32, 272,
                  bold ? fontmetrics::kArialBold : fontmetrics::kArialRegular,
                  kArialDescriptor[style]);
}

}  // namespace printing
