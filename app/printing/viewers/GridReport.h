#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/printing/tabular/ReportJob.h"

namespace printing {

// One point of the graph: a group's total of one report column.
struct clsQorGraphData {
    QString grpname;
    QString columnname;
    double colval = 0;
};

// The grid report as its rows: record rows with the group and sub-group captions
// in columns 0 to 3, the total rows after each sub-group and group and the grand
// total, built in one pass over the job's rows with the totals computed on the way.
struct GridReportRow {
    enum Kind { Record, SubTotal, GroupTotal, GrandTotal };
    Kind kind = Record;
    std::vector<QString> cells;  // 0 group value, 1 group caption, 2 sub-group value,
                                 // 3 sub-group caption, 4 total mark, 5.. report columns
};

struct GridReport {
    std::vector<QString> captions;  // report columns, trimmed
    std::vector<bool> right;        // report columns right-aligned
    std::vector<int> widthTwips;    // length x 120
    std::vector<GridReportRow> rows;
    bool grouped = false, subGrouped = false;
    std::vector<clsQorGraphData> collGraphData;
    QStringList missing;  // captions of columns whose field the rows lack
    QStringList headers;  // the first five header lines that are not blank
    QString footer;       // the footer box's text
};

// Sub-total and total rows: yellow; the grand total: green; the current cell: orange.
QColor GridTotalColour();
QColor GridGrandTotalColour();
QColor GridCurrentCellColour();

// Builds the grid report of a job (its recordset is read from the first row).
GridReport BuildGridReport(RenderJob& job);

// The caption of a group from its template: the template evaluated against the
// group's first row, its bracketed fields read as values (a value holding quotes
// or braces stays text); the value itself when the result is blank.
QString GridCaption(const QString& templ, const QString& value, const db::Recordset& rs, int row);

}  // namespace printing
