#pragma once
#include <QString>

#include "platform/base/DateTime.h"

namespace accounts {

// One voucher line of the accounting screens. Unlike the posting's voucher
// record it holds the voucher date as a date and starts without defaults of its
// own: an empty active flag and both dates at the zero date.
struct QVVoucher {
    QString TAVRODepartment;
    QString VoucherReferenceno;
    bool isoldReference = false;
    QString ismod;
    QString ispat;
    QString ccentre;
    QString PTYPE;
    QString vchrType;
    base::DateTime vdate = base::DateTime::zero();
    QString patno;
    QString supplier;
    QString refno;
    QString rectno;
    QString CACODE;
    QString chqno;
    QString bankname;
    base::DateTime chqdt = base::DateTime::zero();
    QString billno;
    QString active;
    QString tc;
    QString drcr;
    QString grp;
    QString acode;
    QString desc;
    QString narr;
    QString vcode;
    double amt = 0;
    double tabno = 0;
};

}  // namespace accounts
