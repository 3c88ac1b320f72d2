#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "ReportPeriod.h"
#include "platform/db/Recordset.h"

namespace db {
class Connection;
}

namespace reports {

// The referred-by and performed-by cut statements: one line per booking of the
// chosen referring consultants in a period, its amounts, the rates of its booked
// items by department and the consultant's cut on it. Both are computed in
// memory from a few reads (the bookings, their balances, their booked items, the
// consultants' cut rows), so two workstations printing at once each get their
// own bookings.
enum class CutStatementKind { ReferredBy, PerformedBy };

struct CutStatementRequest {
    QStringList consultants;  // consultant codes as chosen
    QStringList departments;  // none: every department
    ReportPeriod period;
};

// One department column: the department's code (its caption) and the field.
struct CutStatementColumn {
    QString dept, field;
};

struct CutStatement {
    std::vector<CutStatementColumn> columns;  // in department code order
    bool miscUsed = false;                    // some item's department has no column
    bool profileUsed = false;                 // some booked item is a profile (referred-by)
    // The lines by consultant name, lab number and department name. Fields: LabNo,
    // dCODE (the booking's department name), Tdate, PName, Consname (upper-cased,
    // whole), TestCodes, TestNames, Amt, CAmt, NAmt, Cut, MiscDept, then for the
    // referred-by statement Balance, sampleby and profile, then the department
    // fields d0001, d0002, ...
    db::Recordset rows;
};

CutStatement ComputeCutStatement(CutStatementKind kind, const CutStatementRequest& request,
                                 db::Connection* conn = nullptr);

// A booking's cut as the statements print it: a whole number, a half going to the
// even neighbour (12.5 gives 12, 13.5 gives 14).
double RoundCutTotal(double cut);

}  // namespace reports
