/*
 * Plain data for one bill line, passed by value with no methods or checks of its own; numbers
 * start at 0 and dates at the zero date, so an unfilled line holds no indeterminate values.
 */
#pragma once
#include <QString>

#include "app/core/AppState.h"
#include "platform/base/DateTime.h"

namespace accounts {

// One line of a patient's bill: the visit, the consultant, the package, the
// surgery and the service tax. A new line belongs to the user logged in.
struct QVBilltr {
    QString patno;
    double visitno = 0;
    QString sno;
    QString icode;
    QString descr;
    double qty = 0;
    double rate = 0;
    double amt = 0;
    // Starts as eight blanks, not empty: isEmpty() is false on a new line, and a test for "nothing
    // entered" has to trim first.
    QString Power = QStringLiteral("        ");
    QString consultantcode;
    // Read when the line is constructed, so a later change of the logged-in user does not reach
    // lines that already exist.
    QString username = core::app().currentUserName;
    double consp = 0;
    double consamt = 0;
    QString Patname;
    QString billno;
    // One blank, so it too differs from an empty string.
    QString status = QStringLiteral(" ");
    QString Cancel;
    QString rectno;
    QString ADate;
    QString packcode;
    QString chemsno;
    double DailySNo = 0;
    QString DocType;
    QString SURGERYCode;
    double TabVal = 0;
    QString ConsDetl;
    QString ConsBy;
    double RAmt = 0;
    QString labno;
    QString remark;
    double PSNO = 0;
    base::DateTime fromdate = base::DateTime::zero();
    base::DateTime todate = base::DateTime::zero();
    base::DateTime bdate = base::DateTime::zero();
    base::DateTime LastMod = base::DateTime::zero();
    base::DateTime packendate = base::DateTime::zero();
    base::DateTime packstdate = base::DateTime::zero();
    QString TRID;
    QString CONS;
    QString ADDLCONS;
    QString link_trid;
    double taxamount = 0;
    double AfterDiscountServiceAmount = 0;
    double servicetaxableamt = 0;
    double servicetaxamt = 0;
    double servicetaxplustaxableeamt = 0;
    bool isChecked = false;
    double originalrate = 0;
};

}  // namespace accounts
