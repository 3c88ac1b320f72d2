#pragma once
// The width tables of the PDF writer's built-in fonts, in thousandths of an em,
// compiled by scripts/compile-font-metrics from free fonts of the same metrics.
#include <array>
#include <cstdint>

namespace printing::fontmetrics {

// Codes 32 to 255 of the WinAnsi encoding.
extern const std::array<std::int16_t, 224> kTimesNewRomanRegular;
extern const std::array<std::int16_t, 224> kTimesNewRomanBold;
extern const std::array<std::int16_t, 224> kTimesNewRomanItalic;
extern const std::array<std::int16_t, 224> kTimesNewRomanBoldItalic;
// Arial's italic styles have the widths of the upright ones.
extern const std::array<std::int16_t, 224> kArialRegular;
extern const std::array<std::int16_t, 224> kArialBold;
// Codes 30 to 255 of the Symbol font's own encoding.
extern const std::array<std::int16_t, 226> kSymbol;

}  // namespace printing::fontmetrics
