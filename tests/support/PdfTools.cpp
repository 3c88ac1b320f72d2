/*
 * Runs command-line PDF tools and turns their printed output into values a test can compare. The
 * readers go through runTool and parse its standard output, so a tool that fails shows up as empty
 * or zero results rather than an exception. For placement checks, pdfWords collects the boxes
 * once, and findWord and expectWord then search that list without running a tool again.
 */
#include "PdfTools.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <iostream>

#include <gtest/gtest.h>

namespace testsupport {

// The two outputs stay apart, so that a tool's warnings do not get into the text the callers
// parse.
ToolRun runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForStarted(60000)) return r;
    p.waitForFinished(120000);
    // A crash counts as -1, the same as a tool that did not start.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// qpdf ends with a code other than 0 for mere warnings too, so a file with warnings does not pass.
bool qpdfCheck(const QString& pdf, QString* report) {
    const ToolRun r = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    if (report) *report = r.out + r.err;
    return r.exitCode == 0;
}

// Fields whose line is not found keep their zeros. "Page size: 612 x 792 pts (letter)" gives width
// 612 and height 792.
PdfInfo pdfInfo(const QString& pdf) {
    PdfInfo info;
    const ToolRun r = runTool(QStringLiteral("pdfinfo"), {pdf});
    info.raw = r.out;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                  QRegularExpression::MultilineOption);
    if (auto m = pages.match(r.out); m.hasMatch()) info.pages = m.captured(1).toInt();
    if (auto m = size.match(r.out); m.hasMatch()) {
        info.width = m.captured(1).toDouble();
        info.height = m.captured(2).toDouble();
    }
    return info;
}

QStringList pdfPageTexts(const QString& pdf) {
    const ToolRun r =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList pages = r.out.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, which leaves an empty piece after the last:
    // "A\fB\f" splits into A, B and "". Only one piece is removed, so a blank last page still
    // counts.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

std::vector<PdfWord> pdfWords(const QString& pdf) {
    std::vector<PdfWord> words;
    const ToolRun r = runTool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    QXmlStreamReader xml(r.out);
    int page = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("page")) {
            // The page elements are counted as they come, which gives the words inside them a
            // number from 1.
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord w;
            w.page = page;
            // Read before readElementText(), which moves the reader on to the word's end, where
            // the attributes are no longer at hand.
            const auto a = xml.attributes();
            w.xMin = a.value(QLatin1String("xMin")).toDouble();
            w.yMin = a.value(QLatin1String("yMin")).toDouble();
            w.xMax = a.value(QLatin1String("xMax")).toDouble();
            w.yMax = a.value(QLatin1String("yMax")).toDouble();
            w.text = xml.readElementText();
            words.push_back(w);
        }
    }
    return words;
}

// The whole word must be equal: "Total" does not find "Total:". The pointer leads into the
// caller's list and holds only as long as that list lives unchanged.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text, int page) {
    for (const PdfWord& w : words)
        if (w.text == text && (page == 0 || w.page == page)) return &w;
    return nullptr;
}

PdfWord expectWord(const std::vector<PdfWord>& words, const QString& text, int page) {
    const PdfWord* w = findWord(words, text, page);
    // The check does not end the test, so a copy is returned that can be read even when nothing
    // was found.
    EXPECT_TRUE(w) << text.toStdString() << " is not printed";
    return w ? *w : PdfWord{};
}

QStringList pdfFonts(const QString& pdf) {
    const ToolRun r = runTool(QStringLiteral("pdffonts"), {pdf});
    QStringList out;
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    // name type encoding emb sub uni object ID; the type may hold a blank ("CID TrueType").
    const QRegularExpression row(QStringLiteral(
        "^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    for (const QString& l : lines) {
        const auto m = row.match(l);
        if (m.hasMatch())
            out << m.captured(1) + QLatin1Char('|') + m.captured(2) + QLatin1Char('|') +
                       m.captured(4);
    }
    return out;
}

QImage pdfPageImage(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // A loaded machine can leave the renderer without its page once (a start that
    // timed out): it renders again once before the test is told there is no page.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ToolRun run =
            runTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
        // The picture decides, not the exit code. With -singlefile the name is the prefix and
        // .png, without a page number. The image is in memory by the time the temporary folder
        // goes.
        QImage image(prefix + QStringLiteral(".png"));
        if (!image.isNull()) return image;
        if (attempt == 1)
            std::cerr << "pdftoppm gave no page of " << pdf.toStdString() << ": exit "
                      << run.exitCode << ' ' << run.err.toStdString() << '\n';
    }
    return {};
}

}  // namespace testsupport
