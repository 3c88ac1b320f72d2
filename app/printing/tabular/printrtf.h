#pragma once
#include <QSaveFile>
#include <memory>

#include "ReportCells.h"
#include "ReportJob.h"

class QWidget;

namespace printing {

// Writes the RTF text of a tabular report, one construct a call, every line ended
// by CR LF. Each table row carries its own row definition with the cells' right
// edges added up, so readers see one table whose columns line up.
class rtfprint {
public:
    // Asks for the file through the export dialog (proposing Report.rtf in the
    // program folder) and begins it; false when the user left the dialog by Exit
    // or its frame, and then nothing is written.
    bool startrtf(QWidget* parent = nullptr);
    void begin(const QString& path);
    const QString& file() const { return file_; }

    void parastart(int align);
    void endpara();
    // A line of RTF text as it stands (callers escape data texts).
    void printline(const QString& line);
    // One table row: the cells' texts (escaped here), their widths in twips and
    // alignments (0 left, 1 right, 2 centre).
    void tableRow(const QStringList& cells, const std::vector<int>& widths,
                  const std::vector<int>& aligns, bool bold = false);
    void Tableend();
    void endrtf();

private:
    void write(const QByteArray& line);

    std::unique_ptr<QSaveFile> out_;
    QString file_;
};

// The RTF rendering of a report job: title block, one table (heading row, group
// rows, detail rows, group totals, the grand total) and the footer lines.
class printrtf {
public:
    explicit printrtf(RenderJob job) : r_(std::move(job)) {}
    // Renders through the writer given, or a new one that asks for the file.
    void showreport(rtfprint* prc = nullptr);

private:
    RenderJob r_;
};

}  // namespace printing
