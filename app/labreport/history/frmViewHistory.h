#pragma once
#include <QStringList>
#include <memory>
#include <vector>

#include "PatientHistory.h"
#include "platform/report/Preview.h"

namespace report {
class Report;
}

namespace labreport {

// What Preview hands the history report: the print table's rows, the lab numbers
// newest first (the first names the booking whose patient heads the report), the
// page-break choice and the number of lab-number columns.
struct HistoryReportInput {
    std::vector<HistoryPrintRow> rows;
    QStringList lcoll;
    // "Print Report on same pages.": the groups of five columns follow each other
    // on the same pages; otherwise every group starts a new page.
    bool groupsOnSamePages = false;
    int noofcols = 0;
};

// The history report: the tests down the page and up to five lab numbers across,
// a group of columns under its own heading of dates, laid out by the page
// settings (header and footer, margins, rules, the row of lab numbers). Without a
// settings row it prints plain.
std::unique_ptr<report::Report> BuildHistoryReport(const HistoryReportInput& in,
                                                   db::Connection* conn = nullptr);

// The window of one history report, built once when it opens; each Preview opens
// another. Paging, printing and export are the viewer's own.
class frmViewHistory : public report::PreviewWindow {
    Q_OBJECT
public:
    explicit frmViewHistory(const HistoryReportInput& in, QWidget* parent = nullptr);
    ~frmViewHistory() override;

    report::Report& historyReport() { return *report_; }

private:
    frmViewHistory(std::unique_ptr<report::Report> built, QWidget* parent);
    std::unique_ptr<report::Report> report_;
};

}  // namespace labreport
