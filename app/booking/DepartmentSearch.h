#pragma once
#include <QString>
#include <vector>

#include "BookingRegister.h"

// The department-wise booking search: one line per department number of a lab
// number's department.
namespace booking {

struct DepartmentCriteria {
    QString department;  // the department code ("" all)
    QString name, ageBand, sex, referrer, test, mobile;
    QString panel;             // a panel code ("" all)
    QString collectionCentre;  // "All" or a centre's code
    QString payMode;           // "All", "Cash", "Credit" or "Free"
    SearchDates dates = SearchDates::Today;
    base::DateTime from, to;      // the days of a range, taken whole
    base::DateTime now;           // the server's time the date choice counts from
    bool approvalColumn = false;  // the approver is read for column 9
};

BoundStatement DepartmentSearchStatement(const DepartmentCriteria& criteria);

struct DepartmentLine {
    base::Value date;
    QString labno, dno, dcode, patname;
    double amount = 0;
    QString age, consname, testnames, addr1, mobile, approvedBy;
};
std::vector<DepartmentLine> SearchDepartmentBookings(const DepartmentCriteria& criteria,
                                                     db::Connection* conn = nullptr);

}  // namespace booking
