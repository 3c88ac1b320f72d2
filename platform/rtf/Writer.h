#pragma once
#include <QByteArray>

class QTextDocument;

namespace rtf {

// Writes a QTextDocument as RTF, with what the reader reads: font and colour
// tables, font name and size, bold, italic, underline, strike, colour, super- and
// subscript, paragraph alignment, indents, spacing and tab stops, line breaks,
// tabs and pictures (PNG, or JPEG when that is what was read). The output is
// 7-bit: characters of Windows-1252 as \'hh, all others as \uN with "?" for
// readers that do not know Unicode. Paragraphs are separated by \par; a document
// that ends with an empty paragraph so ends with \par.
class Writer {
public:
    static QByteArray write(const QTextDocument& doc);
    // The part of the document from position `from` up to `to` (document
    // positions, as a QTextCursor gives them): a selection as RTF.
    static QByteArray write(const QTextDocument& doc, int from, int to);
};

}  // namespace rtf
