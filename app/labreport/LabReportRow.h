#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "platform/base/Value.h"
#include "platform/report/RowSet.h"

namespace labreport {

// The columns of one printable row of a lab report (the report's tmpdetltab),
// in the order the table was always declared. The rows live in memory for one
// report: no workstation ever shares them with another.
enum class Col : int {
    codepk,
    printpos,
    booksno,
    hcodepos,
    sno,
    testcode,
    cultsno,
    labno,
    hcode,
    hcodesno,
    hNAME,
    grpcode,
    grpname,
    tname,
    units,
    NORANGE,
    LBOUND,
    UBOUND,
    Row1,  // Row1 .. Row7: Row1 is the column-caption row of a table test
    Row7 = Row1 + 6,
    Row1val1,  // Row1val1 .. row7val6, six per row
    Row7val6 = Row1val1 + 41,
    tval,
    comments,
    INTP,
    SIGN,
    EOR,
    Remarks,
    Remrep,
    IFINTP,
    IFCOMM,
    abnormal,
    HEADVAL,
    TYP,
    med1,
    med2,
    med3,
    senst,
    Bookedunder,
    REPWNHD,
    REPWNFT,
    PanelRemark,
    ImageAddress,
    METHOD,
    REPWNADHD,
    // Beyond the declared table: each table test's own print font and widths, so
    // that every grid of a report has its own geometry.
    TABFONT,
    TABFONTSIZE,
    TABCAPWD,
    TABCOLWD,
    TABCOLS,
    Count
};

constexpr int kColumnCount = int(Col::Count);

// The column's name as the report fields and the table declaration spell it.
QString ColumnName(Col c);
// The table-test caption column of row r (1..7) and value column v (1..6).
Col RowCaptionCol(int r);
Col RowValueCol(int r, int v);

// One printable row. A column never set reads as Empty (Null in a database
// table), which prints nothing.
struct LabReportRow {
    std::array<base::Value, kColumnCount> values;

    const base::Value& value(Col c) const { return values[size_t(c)]; }
    void set(Col c, base::Value v) { values[size_t(c)] = std::move(v); }
    // The column's text, Empty and Null giving "".
    QString text(Col c) const;
    double number(Col c) const;
    bool has(Col c) const { return !value(c).isNullOrEmpty(); }

    bool isGroupRow() const { return text(Col::TYP).isEmpty(); }
};

using LabReportRows = std::vector<LabReportRow>;

// The report's fields, in the order the body, header and footer find them:
// HCODEPOS first (the test head group is on the first field), then the columns
// the report always selected, "HCODEPOSORACLE" (the head key again) among them,
// then the table geometry columns.
const QStringList& ReportFieldNames();

// The rows as the report reads them, in the given order.
report::RowSet ToRowSet(const LabReportRows& rows);

// The order the report prints its rows in: booking serial, head key, serial in
// the head, test code, culture line, each ascending, with texts compared as the
// databases compare them (letter case and trailing blanks aside) and an empty
// culture line first. Rows whose keys are equal keep their order.
bool PrintsBefore(const LabReportRow& a, const LabReportRow& b);
void SortForPrinting(LabReportRows& rows);

// Text comparison of an ORDER BY on the program's databases: without regard to
// letter case and trailing blanks.
int CompareAsDatabase(const QString& a, const QString& b);

}  // namespace labreport
