#pragma once
// The metric record of one built-in font in one style, from which the PDF writer
// writes a TrueType font's widths and descriptor and measures texts.
#include <array>
#include <cstdint>
#include <string>

namespace printing {

// Style codes of the writer's fonts.
enum FontStyle : int { FontRegular = 0, FontBold = 1, FontItalic = 2, FontBoldItalic = 3 };

struct FontMetrics {
    std::string BaseFontName;  // "Arial,Bold"
    std::uint8_t FirstChar = 32;
    std::uint8_t LastChar = 255;
    // The descriptor's entries from /Flags to /AvgWidth, as one line.
    std::string Descriptor;
    // Widths(c), in thousandths of an em, filled from FirstChar to LastChar.
    std::array<std::int32_t, 256> Widths{};
    // The width measured for a code outside FirstChar..LastChar.
    std::int32_t DefaultWidth = 0;

    std::int32_t widthOf(unsigned char code) const {
        return code >= FirstChar && code <= LastChar ? Widths[code] : DefaultWidth;
    }
};

// The four metric sets. A style outside 0 to 3 raises error 9 (subscript out of
// range) and gives no record.
FontMetrics CourierNewMetrics(int style);
FontMetrics TimesNewRomanMetrics(int style);
FontMetrics SymbolMetrics(int style);
FontMetrics ArialMetrics(int style);

}  // namespace printing
