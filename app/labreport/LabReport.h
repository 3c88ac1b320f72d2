#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "LabReportRow.h"
#include "LabReportState.h"
#include "ReportPictures.h"
#include "ReportRows.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportEngine.h"

namespace labreport {

// One lab report: the request, its state, its rows and the report built on the
// report engine. Building it reads the database once; the header, the body and
// the footer then lay it out, and preview, printing and PDF export all draw that
// one layout.
//
// The report as the header and footer receive it (after the rows are final):
//   - paper A4 portrait; margins lblftmrgn, lbrtmrgn, lbtopmrgn, lbbotmrgn;
//     state.bodyWidth = lbpgwd less the left and right margins;
//   - "RH" one section of height 0, "PH" one section of state.headerHeight,
//     "D" one section, "PF" one section of state.footerHeight, "RF" one of 0;
//   - its rows (ReportFieldNames(), HCODEPOS first) with REPWNHD, REPWNFT,
//     REPWNADHD and PanelRemark in every row.
// Then header(*this), central(*this) and footer(*this) run in that order.
class LabReport {
public:
    explicit LabReport(LabReportRequest request);
    ~LabReport();
    LabReport(const LabReport&) = delete;
    LabReport& operator=(const LabReport&) = delete;

    enum class Outcome {
        Built,           // the report is built
        NoResults,       // no performed result at all
        NoMatchingTest,  // performed results, but none in the department or selection
    };
    // Reads the lab number and builds the report. Failures of the database or of
    // the build are raised; nothing is shown.
    Outcome build(db::Connection* conn = nullptr);

    LabReportState state;
    // The rows in print order, group rows included (they print nothing).
    LabReportRows rows;
    std::vector<AntibioticPair> antibioticPairs;

    report::Report& labReport() { return *report_; }
    // The pictures the header and footer print, decoded once for the report or,
    // when a run of reports shares them, once for the run.
    ReportPictures& pictures() { return *pictures_; }
    void setPictures(std::shared_ptr<ReportPictures> pictures) { pictures_ = std::move(pictures); }
    db::Connection& connection() const { return *conn_; }

    // Problems of the build for the user, each once; the report's own layout
    // warnings follow them.
    void addWarning(const QString& text);
    QStringList warnings();

    // The test codes the report prints, each once, in print order.
    QStringList printedTests() const;

    // The report's message texts.
    static QString NoResultsMessage();
    // Reports designed outside the program are not read by this one.
    static QString OutsideDesignMessage();
    QString NoMatchingTestMessage() const;

private:
    void readRows();
    void settleRows();
    void applyHeaderTexts();
    void buildReport();

    db::Connection* conn_ = nullptr;
    std::unique_ptr<report::Report> report_;
    std::shared_ptr<ReportPictures> pictures_ = std::make_shared<ReportPictures>();
    QStringList warnings_;
};

// The header and footer of the lab report: they add their sections and objects to
// lab.labReport() and read lab.state; the header sets state.headerPrinted when it
// places the header text.
void header(LabReport& lab);
void footer(LabReport& lab);
// The body: the test head groups and every row kind.
void central(LabReport& lab);

}  // namespace labreport
