#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rtf {

// Writes a QTextDocument as RTF, with what the reader reads: font and colour
// tables, font name and size, bold, italic, underline, strike, colour, super- and
// subscript, paragraph alignment, indents, spacing and tab stops, line breaks,
// tabs and pictures (PNG, or JPEG when that is what was read). The output is
// 7-bit: characters of Windows-1252 as \'hh, all others as \uN with "?" for
// readers that do not know Unicode. Paragraphs are separated by \par; a document
// that ends with an empty paragraph so ends with \par.
// One character of a text as RTF writes it: "\\", "{" and "}" escaped, ASCII as it
// is, Windows-1252 as \'hh, anything else as \uN followed by "?"; control
// characters give nothing. `symbol` takes the Symbol font's own codes instead.
void appendEscaped(QByteArray& out, char16_t c, bool symbol = false);
// A whole text so escaped.
QByteArray escapedText(const QString& text);

class Writer {
public:
    static QByteArray write(const QTextDocument& doc);
    // The part of the document from position `from` up to `to` (document
    // positions, as a QTextCursor gives them): a selection as RTF.
    static QByteArray write(const QTextDocument& doc, int from, int to);
};

}  // namespace rtf
