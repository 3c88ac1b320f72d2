#pragma once
#include <QString>

namespace rtf {

// Texts in the symbol fonts Wingdings and Webdings keep the font's byte in their
// RTF (other machines and old printouts keep their glyph), but this system has
// neither font. The bytes that the editor's special-character panel inserts are
// so held in the document as the Unicode symbol that looks like the glyph, in a
// run still named after the symbol font, and shown through a font that has
// those symbols:
//   Wingdings 0xD7 ◀ U+25C0, 0xD8 ➢ U+27A2, 0xD9 ▲ U+25B2, 0xDA ▼ U+25BC,
//             0xFB ✗ U+2717, 0xFC ✓ U+2713, 0xFD ☒ U+2612, 0xFE ☑ U+2611
//   Webdings  0xE8 ◈ U+25C8
// Any other byte of a symbol font is kept as the character of the same code.

// The character a byte of the symbol font `family` is held as.
QChar symbolCharacter(const QString& family, unsigned char byte);
// The byte a character of a run in the symbol font `family` is written as, or -1
// when it has none (the character then goes out as \uN).
int symbolByte(const QString& family, QChar c);

// The screen font in which the symbol fonts' runs are shown.
QString symbolScreenFont();
// Makes the symbol fonts' names stand for the screen font above, once per program.
void substituteSymbolFonts();

}  // namespace rtf
