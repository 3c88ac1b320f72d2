#pragma once
#include <QByteArray>
#include <QString>

namespace rtf {

// The 8-bit code pages that RTF texts use for their \'hh escapes and raw bytes.
// Windows-1252 is built in (it is nearly every stored text's page, and Qt has no
// table of its own for it); the others go through Qt's converters where the
// system has them, and fall back to 1252 where it has not, so a text in an
// unknown page still reads as the nearest Western text rather than not at all.
class CodePage {
public:
    // Code page of a font's \fcharset, or 0 when the charset says nothing of its
    // own (ANSI, default): the document's \ansicpg then applies.
    static int ofCharset(int charset);

    static QString decode(const QByteArray& bytes, int codePage);
    // The 1252 byte of a character, or -1 when the page has none.
    static int encode1252(char16_t c);
};

}  // namespace rtf
