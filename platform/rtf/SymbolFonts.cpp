/*
 * Maps bytes of two symbol fonts to look-alike Unicode characters and back through one table, so
 * that the two directions agree, and has both fonts' names shown in a screen font.
 */
#include "SymbolFonts.h"

#include <QFont>

namespace rtf {

namespace {

struct Symbol {
    const char* family;
    unsigned char byte;
    char16_t character;
};

constexpr Symbol kSymbols[] = {
    {"Wingdings", 0xD7, 0x25C0}, {"Wingdings", 0xD8, 0x27A2}, {"Wingdings", 0xD9, 0x25B2},
    {"Wingdings", 0xDA, 0x25BC}, {"Wingdings", 0xFB, 0x2717}, {"Wingdings", 0xFC, 0x2713},
    {"Wingdings", 0xFD, 0x2612}, {"Wingdings", 0xFE, 0x2611}, {"Webdings", 0xE8, 0x25C8},
};

}  // namespace

QChar symbolCharacter(const QString& family, unsigned char byte) {
    for (const Symbol& s : kSymbols)
        if (s.byte == byte && family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0)
            return QChar(s.character);
    return QChar(char16_t(byte));
}

int symbolByte(const QString& family, QChar c) {
    for (const Symbol& s : kSymbols)
        if (s.character == c.unicode() &&
            family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0)
            return s.byte;
    // Reached when the table has no match: a code up to 0xFF is its own byte, which undoes
    // symbolCharacter's fallback.
    const char16_t u = c.unicode();
    if (u <= 0xFF) return u;
    if (u >= 0xF000 && u <= 0xF0FF) return u - 0xF000;  // the private area symbol fonts use
    return -1;
}

QString symbolScreenFont() {
    return QStringLiteral("DejaVu Sans");
}

void substituteSymbolFonts() {
    // The initialiser of a local static runs once, so every RichTextBox can call this from its
    // constructor.
    static const bool done = [] {
        for (const char* family : {"Wingdings", "Webdings"})
            QFont::insertSubstitution(QLatin1String(family), symbolScreenFont());
        return true;
    }();
    (void)done;
}

}  // namespace rtf
