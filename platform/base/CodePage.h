#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <string>

namespace base {

// The 8-bit code pages of the program's files and stored texts. Windows-1252 is
// built in: it is the page of nearly every stored text, of the RTF texts' \'hh
// escapes, of the PDF files' WinAnsi text and of text printing, and Qt has no
// table of its own for it. Every caller that writes or reads 1252 bytes goes
// through this one table. Other pages go through Qt's converters where the
// system has them, and fall back to 1252 where it has not, so a text in an
// unknown page still reads as the nearest Western text rather than not at all.
class CodePage {
public:
    // Code page of a font's \fcharset, or 0 when the charset says nothing of its
    // own (ANSI, default): the document's \ansicpg then applies.
    static int ofCharset(int charset);

    static QString decode(const QByteArray& bytes, int codePage);
    // The 1252 byte of a character, or -1 when the page has none (the five codes
    // the page leaves undefined have no character).
    static int encode1252(char32_t c);
    // A text as 1252 bytes, one per character (a character outside the basic plane
    // counts once); a character the page cannot hold becomes `replacement`.
    static QByteArray encode1252Text(QStringView text, char replacement = '?');
    // The same, appended to `out`: writers that build their output in one buffer
    // encode without a copy per text.
    static void appendEncoded1252(QStringView text, std::string& out, char replacement = '?');

    // HTML text as the bytes of every HTML file the program writes: ASCII as it
    // stands and every other character as a decimal character reference ("&#321;"
    // for a capital L with stroke, "&#211;" for a capital O with acute). A file
    // without a declared charset is read by some readers as 1252 and by others
    // (the word processor among them) as UTF-8; ASCII bytes read alike in both,
    // and so in the 1252 page the files are written in.
    static void appendHtml(QStringView text, std::string& out);
    static QByteArray htmlBytes(QStringView text);
};

}  // namespace base
