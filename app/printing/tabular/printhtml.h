#pragma once
#include "ReportCells.h"
#include "ReportJob.h"
#include "htmlprint.h"

class QWidget;

namespace printing {

// The HTML rendering of a report job: a heading paragraph, one table (captions,
// group headers, rows, sub-totals, totals, the grand total) and a footer
// paragraph, written through htmlprint; PDF and mail go to the PDF report.
class printhtml {
public:
    explicit printhtml(RenderJob job) : r_(std::move(job)) {}

    // Show the file in the viewer when it is written.
    bool openViewer = true;

    // Asks for the export kind (through the writer's dialog) and writes the file;
    // the viewer shows it afterwards. A writer given is used instead of a new one.
    void showreport(htmlprint* prc = nullptr);
    // The file written, "" when none was.
    const QString& writtenFile() const { return written_; }
    // The viewer opened, if any.
    QWidget* viewer() const { return viewer_; }

    // The row counts of the first column whose subtotal is exactly "Y".
    int getCntSubtot1() const;
    int getCntSubtot() const;
    int getCntGTOT() const;

private:
    void write(htmlprint& w, int kind);
    void headerRow(htmlprint& w, const QString& text);
    void recordRow(htmlprint& w);
    void totalRow(htmlprint& w, int level);
    const labelTot* firstSubtotalled() const;

    RenderJob r_;
    QString written_;
    QWidget* viewer_ = nullptr;
    std::vector<ColumnPlan> plans_;
    MasterLookups lookups_;
    std::vector<CellTextCache> cellTexts_;  // per column of numbers or dates
    std::vector<bool> looksUp_;             // per column: shows a master's value
    bool noGrouping_ = false;
    int serial_ = 0;
};

}  // namespace printing
