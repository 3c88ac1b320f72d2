#pragma once
// Helpers of the PDF writer's tests: a writer on a fixed clock, its file read back
// as bytes and lines, and the independent readers' verdicts.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "app/printing/pdf/clsPDFCreator.h"

namespace pdftest {

// 5 March 2024, 14:05:09 at UTC+1: the document information reads
// "D:20240305140509+01'00'".
QDateTime fixedClock();

// A writer whose clock is fixed.
void fixClock(printing::clsPDFCreator& pdf);

// A file of its own in a temporary folder, removed with the object.
class PdfFile {
public:
    explicit PdfFile(const QString& name = QStringLiteral("Report.pdf"));
    QString path() const { return path_; }
    QByteArray bytes() const;
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Writes a whole file: `setUp` before InitPDFFile, `afterInit` before the first
// page (fonts, images, form objects), then one page per entry of `pages`; the
// file must pass both readers (readersAccept).
using Step = std::function<void(printing::clsPDFCreator&)>;
QByteArray writePdf(const PdfFile& file, const Step& setUp, const Step& afterInit,
                    const std::vector<Step>& pages);

// The lines of content stream `index` (0: the first stream of the file), split at
// CR LF; the stream's last CR LF ends the last line.
QStringList streamLines(const QByteArray& pdf, int index = 0);
// The content lines one page draws: the writer with Arial and Courier New loaded
// as F1 and F2, one page with `draw`.
QStringList drawnLines(const Step& draw, const Step& setUp = {});

// The lines of the file split at CR LF, as Latin-1 texts.
QStringList fileLines(const QByteArray& pdf);

// qpdf --check with no warning, mutool show reads the trailer and every page
// object; the reports of failures in `why`.
bool readersAccept(const QString& path, QString* why);

}  // namespace pdftest
