#pragma once
// Reads PDF files with the independent poppler and qpdf tools, so that tests check
// what a PDF viewer would show, not what the writer meant to write.
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct PdfWord {
    int page = 0;  // 1-based
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the page's top-left corner
};

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0;  // points, of the first page
    QString raw;                   // pdfinfo's whole output
};

// The exit code and standard output of a tool; -1 when it could not be started.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};
ToolRun runTool(const QString& program, const QStringList& args);

// qpdf --check passes (its output in `report` when given).
bool qpdfCheck(const QString& pdf, QString* report = nullptr);
PdfInfo pdfInfo(const QString& pdf);
// pdftotext -layout: one string per page.
QStringList pdfPageTexts(const QString& pdf);
// Every word with its box (pdftotext -bbox-layout).
std::vector<PdfWord> pdfWords(const QString& pdf);
// The first word equal to `text` on a page (0: any page); nullptr when none.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text, int page = 0);
// The same word as a value for placement checks; a word not printed fails the test
// and gives an empty box.
PdfWord expectWord(const std::vector<PdfWord>& words, const QString& text, int page = 0);
// pdffonts: one entry per font, "name|type|embedded" with embedded "yes"/"no".
QStringList pdfFonts(const QString& pdf);
// One page (1-based) rendered by pdftoppm at a resolution.
QImage pdfPageImage(const QString& pdf, int page, int dpi);

}  // namespace testsupport
