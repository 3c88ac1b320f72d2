/*
 * Turns a lab number into a laid-out report. The build reads settings and rows, puts the rows in
 * print order, writes the header and footer texts into them, and hands them to a new engine
 * report, on which the header, body and footer are then laid out. LabReportState carries settings,
 * sizes and texts between these steps, so their order in build() matters. When nothing can be
 * printed, the build ends early with an outcome that tells why.
 */
#include "LabReport.h"

#include "ReportOpening.h"
#include "ReportRowsInput.h"
#include "ReportSettingValues.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"

namespace labreport {

namespace {}  // namespace

// An empty report exists from the start, so labReport() and warnings() can be called before
// build().
LabReport::LabReport(LabReportRequest request) : report_(std::make_unique<report::Report>()) {
    state.request = std::move(request);
    state.frmCAPTION = QStringLiteral("Test Report Of ") + state.request.labno;
}

LabReport::~LabReport() = default;

QString LabReport::NoResultsMessage() {
    return QStringLiteral("At least One Value should be filled in Report to get Print.");
}

QString LabReport::OutsideDesignMessage() {
    return QStringLiteral(
        "Reports designed outside the program (\"report.rpt\") are not used by this version: "
        "switch off \"Require report from outside\" to print the report the program builds.");
}

QString LabReport::NoMatchingTestMessage() const {
    return QStringLiteral("Lab no %1 has no performed test in the chosen department or tests.")
        .arg(state.request.labno.trimmed());
}

LabReport::Outcome LabReport::build(db::Connection* conn) {
    // connection() hands out this pointer, so it must not be called before build(), and the
    // connection must outlive its later use.
    conn_ = &core::ConnOr(conn);
    state.allSignatoriesSet = true;
    LoadReportSettings(state);
    // This count looks at the lab number alone. Whether the chosen department or tests leave
    // anything shows once the rows are read, which is why there are two outcomes.
    if (CountPerformedTests(state.request.labno, *conn_) == 0) return Outcome::NoResults;
    ReadPatientFileName(state, *conn_);
    DecideApproval(state, *conn_);
    readRows();
    if (printedTests().isEmpty()) return Outcome::NoMatchingTest;
    settleRows();
    applyHeaderTexts();
    buildReport();
    return Outcome::Built;
}

void LabReport::readRows() {
    // Without a panel line the state keeps the text it had.
    if (std::optional<QString> line = ReadPanelLine(state.request.labno, *conn_))
        state.reportPanelLine = *line;
    const RowStageInput input = ReadRowStageInput(state, *conn_);
    RowStageResult result = BuildReportRows(input, state);
    rows = std::move(result.rows);
    antibioticPairs = std::move(result.antibioticPairs);
}

void LabReport::settleRows() {
    // Unless the setting says otherwise, each row gets the same booksno, so the first sort key
    // ties and hcodepos decides. A row of booking 2 at position "1" then prints before one of
    // booking 1 at position "2".
    if (core::TrimUpper(core::GetSetting(QStringLiteral("sylmAllordT"), QStringLiteral("N"))) ==
        QLatin1String("N"))
        for (LabReportRow& r : rows) r.set(Col::booksno, 1);
    // Sorting must come first, because the pass below judges a sub heading by the row that follows
    // it.
    SortForPrinting(rows);
    // A sub heading with nothing of its own head under it goes. Group rows print
    // nothing, so the row that decides is the next one that prints.
    LabReportRows kept;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LabReportRow& r = rows[i];
        if (core::TrimUpper(r.text(Col::TYP)) == QLatin1String("S")) {
            const LabReportRow* next = nullptr;
            for (size_t j = i + 1; j < rows.size() && !next; ++j)
                if (!rows[j].isGroupRow()) next = &rows[j];
            // The heading goes when it is the last printing row, when another sub heading follows,
            // or when the next row has a different head. Of two sub headings in a row followed by
            // a test of their head, the second stays.
            if (!next || core::TrimUpper(next->text(Col::TYP)) == QLatin1String("S") ||
                core::TrimUpper(next->text(Col::hNAME)) != core::TrimUpper(r.text(Col::hNAME)))
                continue;
        }
        kept.push_back(r);
    }
    rows = std::move(kept);
    // The antibiotic table lists its groups in descending order of their names.
    std::stable_sort(antibioticPairs.begin(), antibioticPairs.end(),
                     [](const AntibioticPair& a, const AntibioticPair& b) {
                         // The stable sort keeps the pairs of one group in the order they were
                         // read.
                         return CompareAsDatabase(a.GRPName, b.GRPName) > 0;
                     });
}

void LabReport::applyHeaderTexts() {
    db::Recordset dept = conn_->query(QStringLiteral("select * from Dept where code = ?"),
                                      {base::Value(state.firstDeptCode)});
    const bool found = !dept.eof();
    // `found` is tested first, so no value is read from an empty recordset.
    state.deptDigitalSignature =
        found && core::ToDbl(dept.value(QStringLiteral("hasdigtsign"))) != 0;
    const bool own = found && core::ToDbl(dept.value(QStringLiteral("HASSPECIFYSETTING"))) != 0;
    db::Recordset format = conn_->query(QStringLiteral("select * from RFORMAT"));
    QString head, foot, additional;
    if (own) {
        head = core::ToStr(dept.value(QStringLiteral("HASHEADER")));
        foot = core::ToStr(dept.value(QStringLiteral("HASFOOTER")));
        // The stored header is RTF, which is not empty even when it shows no text, so the plain
        // text is tested. A blank header brings a warning but stays in use; the laboratory's
        // header does not replace it.
        if (core::RemoveLineBreaks(core::RtfToText(head)).trimmed().isEmpty())
            addWarning(QStringLiteral(" Department Wise header Sepecific Setting Is On ,But Header "
                                      "is Not Defined For Department :") +
                       state.firstDeptCode + QStringLiteral(" ,Check IN department Master"));
    } else if (!format.eof()) {
        // A report of several departments, the first without its own header,
        // carries the laboratory's header: no department's header is right for all.
        head = core::ToStr(format.value(QStringLiteral("repwnhd")));
        foot = core::ToStr(format.value(QStringLiteral("repwnft")));
    }
    // The additional header comes from RFORMAT even when the department has its own header and
    // footer.
    if (!format.eof()) additional = core::ToStr(format.value(QStringLiteral("repwnadhd")));
    for (LabReportRow& r : rows) {
        r.set(Col::REPWNHD, head);
        r.set(Col::REPWNFT, foot);
        r.set(Col::REPWNADHD, additional);
        r.set(Col::PanelRemark, state.reportPanelLine);
    }
}

void LabReport::buildReport() {
    // A new report starts without the sections of an earlier build; a reference taken from
    // labReport() before this line is no longer valid.
    report_ = std::make_unique<report::Report>();
    report::Report& r = *report_;
    r.setTitle(state.frmCAPTION);
    state.headerHeight = ReportInches(QStringLiteral("lbhdht"));
    state.footerHeight = ReportInches(QStringLiteral("lbftht"));
    r.setPaper(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setLeftMargin(ReportInches(QStringLiteral("lblftmrgn")));
    r.setRightMargin(ReportInches(QStringLiteral("lbrtmrgn")));
    // The margins are read back from the report, so they must be set before this line. The page
    // width comes from the setting, not from the A4 size.
    state.bodyWidth = ReportInches(QStringLiteral("lbpgwd")) - r.leftMargin() - r.rightMargin();
    r.setTopMargin(ReportInches(QStringLiteral("lbtopmrgn")));
    r.setBottomMargin(ReportInches(QStringLiteral("lbbotmrgn")));
    r.reportHeader().section(1).setHeight(0);
    r.pageHeader().section(1).setHeight(state.headerHeight);
    r.pageFooter().section(1).setHeight(state.footerHeight);
    r.reportFooter().section(1).setHeight(0);

    // Group rows stay in `rows` but are kept from the engine, which would otherwise print them.
    LabReportRows printable;
    for (const LabReportRow& row : rows)
        if (!row.isGroupRow()) printable.push_back(row);
    // The row set is a copy made now: texts put into `rows` later would not reach the report.
    r.setData(ToRowSet(printable));

    header(*this);
    central(*this);
    footer(*this);
}

void LabReport::addWarning(const QString& text) {
    if (!warnings_.contains(text)) warnings_ << text;
}

// The lists are merged into a copy, so asking again does not pile up the engine's warnings.
QStringList LabReport::warnings() {
    QStringList all = warnings_;
    for (const QString& w : report_->warnings())
        if (!all.contains(w)) all << w;
    return all;
}

QStringList LabReport::printedTests() const {
    QStringList codes;
    for (const LabReportRow& r : rows) {
        if (r.isGroupRow()) continue;
        const QString code = r.text(Col::testcode).trimmed();
        // Codes are compared without case: "CBC " and "cbc" give one entry, "CBC", as the first
        // one met is kept.
        if (!code.isEmpty() && !codes.contains(code, Qt::CaseInsensitive)) codes << code;
    }
    return codes;
}

}  // namespace labreport
