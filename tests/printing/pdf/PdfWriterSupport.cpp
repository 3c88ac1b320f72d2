/*
 * Writes small PDF files through the real writer and turns them back into lines that tests can
 * compare. A step is a function that receives the writer; writePdf runs the steps in the order the
 * writer needs, closes the file and has two outside programs check it. drawnLines builds on that
 * for a single page with two fonts and returns just the content of that page. The clock is fixed
 * before the file is started, so dates do not differ between runs.
 */
#include "PdfWriterSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTimeZone>

#include "support/PdfTools.h"

namespace pdftest {

QDateTime fixedClock() {
    return QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9, 520), QTimeZone(3600));
}

void fixClock(printing::clsPDFCreator& pdf) {
    pdf.setClock([] { return fixedClock(); });
}

PdfFile::PdfFile(const QString& name) : path_(dir_.filePath(name)) {}

QByteArray PdfFile::bytes() const {
    QFile f(path_);
    // A file that cannot be opened reads as empty bytes, so the caller's own comparison fails.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QByteArray writePdf(const PdfFile& file, const Step& setUp, const Step& afterInit,
                    const std::vector<Step>& pages) {
    printing::clsPDFCreator pdf;
    fixClock(pdf);
    if (setUp) setUp(pdf);
    QString name = file.path();
    pdf.InitPDFFile(name);
    if (afterInit) afterInit(pdf);
    for (const Step& page : pages) {
        pdf.BeginPage();
        if (page) page(pdf);
        pdf.EndPage();
    }
    pdf.ClosePDFFile();
    // Every file the tests write is one both readers take without a warning.
    QString why;
    // An expectation, not an assertion: gtest's fatal assertions cannot be used in a function that
    // returns a value, and the bytes are still wanted.
    EXPECT_TRUE(readersAccept(file.path(), &why)) << qPrintable(why);
    return file.bytes();
}

QStringList streamLines(const QByteArray& pdf, int index) {
    // The marker includes the end of the stream's dictionary, so neither endstream nor the word
    // stream inside a text is taken for a start.
    static const QByteArray kStart(">>\rstream\r\n");
    qsizetype at = -1;
    for (int i = 0; i <= index; ++i) {
        // The search goes on one byte after the last hit; from -1 the first one starts at 0.
        at = pdf.indexOf(kStart, at + 1);
        // Too few streams give an empty list, the same result as a stream without content.
        if (at < 0) return {};
    }
    const qsizetype start = at + kStart.size();
    const qsizetype end = pdf.indexOf("endstream", start);
    QStringList lines =
        QString::fromLatin1(pdf.mid(start, end - start)).split(QStringLiteral("\r\n"));
    // Splitting after the closing CR LF leaves one empty piece, which is not a line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList drawnLines(const Step& draw, const Step& setUp) {
    PdfFile file;
    const QByteArray bytes =
        writePdf(file, setUp,
                 [](printing::clsPDFCreator& pdf) {
                     pdf.LoadFont(QStringLiteral("F1"), QStringLiteral("Arial"), 0);
                     pdf.LoadFont(QStringLiteral("F2"), QStringLiteral("Courier New"), 0);
                 },
                 {draw});
    // The fonts' objects hold no stream; the page's content is the first one.
    return streamLines(bytes, 0);
}

QStringList fileLines(const QByteArray& pdf) {
    return QString::fromLatin1(pdf).split(QStringLiteral("\r\n"));
}

bool readersAccept(const QString& path, QString* why) {
    QString report;
    bool ok = true;
    QString qpdf;
    // A file that passes the check but draws a warning is refused too.
    if (!testsupport::qpdfCheck(path, &qpdf) ||
        qpdf.contains(QLatin1String("WARNING"), Qt::CaseInsensitive)) {
        ok = false;
        report += QStringLiteral("qpdf: ") + qpdf;
    }
    const testsupport::ToolRun r = testsupport::runTool(
        QStringLiteral("mutool"),
        {QStringLiteral("show"), path, QStringLiteral("trailer"), QStringLiteral("pages")});
    // The exit code alone is not enough, so the error output is searched for complaints as well.
    if (r.exitCode != 0 || r.err.contains(QLatin1String("error")) ||
        r.err.contains(QLatin1String("warning"))) {
        ok = false;
        report += QStringLiteral("mutool show: ") + r.out + r.err;
    }
    if (why) *why = report;
    return ok;
}

}  // namespace pdftest
