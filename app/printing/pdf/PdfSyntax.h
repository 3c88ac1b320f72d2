#pragma once
// The pieces of PDF syntax the writer builds its lines from: numbers, literal
// strings, ASCII85 data and names. They append to the writer's buffer, so a line
// is built without a text of its own.
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>

namespace printing::pdf {

// A number rounded to `decimals` places (a half to the even neighbour) in plain
// decimal notation: a hyphen-minus when negative, no leading or trailing zeros,
// always a point, never an exponent or a thousands separator, whatever the locale.
// A value that is no number (NaN, infinity) is written 0: PDF has no form for it.
void appendNumberText(std::string& out, double v, int decimals = 3);
std::string NumberText(double v, int decimals = 3);

void appendInteger(std::string& out, std::int64_t v);

// Bytes made fit for a literal string between "(" and ")": the backslash doubled,
// "(" and ")" each preceded by a backslash; nothing else changes.
void appendEscaped(std::string& out, std::string_view bytes);
std::string EscapeString(std::string_view bytes);

// The ASCII85 encoding with its end marker "~>"; a last group of four zero bytes
// is written "z", other zero groups in full.
void appendASCII85(std::string& out, std::string_view bytes);
std::string ASCII85Text(std::string_view bytes);

// True when the text can stand after a slash as a PDF name without escapes:
// printable ASCII without blanks, delimiters or the number sign, not empty.
bool isPlainName(QStringView name);

}  // namespace printing::pdf
