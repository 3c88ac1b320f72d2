#pragma once
#include <QString>
#include <QStringList>

#include "PreviewPage.h"

namespace db {
class Connection;
}

namespace printing {

// The stored report style: the one row of testfrm.
QStringList ReportStyleDeclarations();
// createtable: testfrm brought to its declaration.
void EnsureReportStyleTable(db::Connection* conn = nullptr);

// The style fields as a page loads them (loadrepsetVars): without a row every
// switch off, margins 0, the font "ARIAL"; with one, each flag on only when
// stored exactly "Y".
struct StoredReportStyle {
    bool stored = false;  // a row is there (the designed frame lines are hidden)
    PreviewStyle switches;
    double repsettopmargin = 0, repsetbottommargin = 0, repsetleftmargin = 0, repsetrightmargin = 0;
    QString repsetfont = QStringLiteral("ARIAL");
    QString repstyl;
};
StoredReportStyle LoadReportStyle(db::Connection* conn = nullptr);

// Replaces the stored style by one row, in one transaction. Margins are the
// texts typed: empty is Null.
struct ReportStyleRow {
    QString repstyl, ffont;
    QString lleft, rright, ttop, bbottom;
    bool lbline = false, rbline = false, tbline = false, bbline = false;
    bool hghlight = false, diffl = false, hchk = false, vchk = false;
};
void SaveReportStyle(const ReportStyleRow& row, db::Connection* conn = nullptr);

}  // namespace printing
