#pragma once
#include <QString>
#include <optional>

namespace base {

// The number rules of the system, in the program's own English form whatever the
// system locale: a decimal point, thousands commas, an exponent with E or D, a sign
// before the digits, and &H / &O for hexadecimal and octal.
std::optional<double> parseNumber(const QString& text);

// The number that the leading characters of a text spell (Val): blanks are skipped,
// reading stops at the first character that cannot continue a number, nothing
// numeric gives 0. No thousands separators.
double leadingNumber(const QString& text);

// The text form of a number: up to 15 significant digits, no grouping,
// exponent form ("1E+20", "1.5E-07") for very large or small values.
QString numberText(double d);

// A half to the even neighbour (CInt, CLng, Round) ...
double roundHalfEven(double d, int digits = 0);
// ... and a half away from zero (Format).
double roundHalfAway(double d, int digits = 0);

// Numeric patterns of Format: "0", "0.00", "#,##0.00", "#.##", "0%", "0.00E+00"
// with sections for negative and zero values separated by ";".
QString formatNumber(double d, const QString& pattern);

}  // namespace base
