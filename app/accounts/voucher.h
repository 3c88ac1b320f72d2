#pragma once
#include <QString>
#include <vector>

#include "platform/base/DateTime.h"

namespace accounts {

// One row of a voucher in table accounts. A voucher is the rows that share one
// vcode and one tc; its debit rows add up to its credit rows. The members that
// no column receives are carried for the accounting classes and set by nobody here.
struct voucher {
    QString vchrType;
    QString STAXCATg;
    QString VFIT;
    QString username;
    QString patientcode;
    QString Address1;
    base::DateTime valuedate = base::DateTime::zero();
    QString narr;
    QString ccentre;
    QString patno;
    double orbitno = 0;
    QString pcode;
    QString supplier;
    int LVLMEM = 0;
    QString MEMNO;
    QString refno;   // the lab number of a booking's vouchers
    QString rectno;  // the receipt number of a payment
    QString CACODE;
    QString chqno;
    QString bankname;
    base::DateTime chqdt = base::DateTime::today();
    QString billno;
    QString active = QStringLiteral("Y");
    QString tc;
    QString vdate = base::DateTime::today().format(QStringLiteral("dd/MMM/yyyy"));
    QString drcr;  // "D" debit, "C" credit
    QString grp;
    QString acode;
    QString desc;
    QString vcode;
    double amt = 0;
    double tabno = 0;
    double per = 0;
};

using VoucherRows = std::vector<voucher>;

}  // namespace accounts
