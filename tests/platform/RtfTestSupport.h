#pragma once
// Helpers of the RTF tests: the formatting runs of a document, and the text that
// the independent reader unrtf finds in an RTF file.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextDocument>
#include <ostream>
#include <vector>

namespace rtftest {

// One run of equal formatting; paragraphs are separated by a run with text "\n"
// that carries the paragraph's alignment and indents.
struct Run {
    QString text;
    QString font;
    double size = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    QColor colour;  // invalid: automatic
    // Paragraph runs only: 0 left, 1 right, 2 centre, 3 justified; indents in twips.
    int align = 0, left = 0, first = 0;

    bool operator==(const Run& o) const;
};
std::ostream& operator<<(std::ostream& os, const Run& r);

// The runs of a document, adjacent runs of equal formatting joined; every
// paragraph but the first starts with a "\n" run. Pictures appear as "[picture]".
std::vector<Run> runsOf(const QTextDocument& doc);

// unrtf --text of the bytes, without its banner, whitespace runs made single
// blanks. Empty when unrtf is not installed.
QString unrtfText(const QByteArray& rtf);
bool haveUnrtf();
// A plain text in the form unrtfText gives, for comparing: whitespace runs made
// single blanks, only ASCII and Latin letters kept (unrtf maps the other
// characters of the code page to bytes of its own).
QString comparable(const QString& plain);

QByteArray fixture(const char* name);

}  // namespace rtftest
