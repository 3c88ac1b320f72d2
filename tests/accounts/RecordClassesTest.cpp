// The record classes of the accounting and billing screens start with the values
// their owners rely on.
#include <gtest/gtest.h>

#include "app/accounts/GridBill.h"
#include "app/accounts/QVBilltr.h"
#include "app/accounts/QVVoucher.h"
#include "app/core/AppState.h"

// Builds one GridBill, one QVBilltr and one QVVoucher with their default constructors and compares
// the members with the values construction left. The objects are const, so nothing changes them
// between construction and the checks. A QVBilltr takes its username from
// core::app().currentUserName, so that application-wide name is set before the record is built and
// put back straight after.
TEST(RecordClasses, StartWithTheirInitialValues) {
    const accounts::GridBill column;
    EXPECT_TRUE(column.hasfocus);
    EXPECT_FALSE(column.VISIBLE);
    EXPECT_FALSE(column.colenable);
    EXPECT_EQ(column.colalignment, 0);
    EXPECT_EQ(column.colindex, 0);
    EXPECT_EQ(column.length, 0);
    // The loop goes over addresses, so the record's own members are read and not copies. A new
    // text member is covered once its address is added here.
    for (const QString* t :
         {&column.itemfld, &column.typ, &column.cwhen, &column.cvalid, &column.Fname, &column.CAP})
        EXPECT_TRUE(t->isEmpty());

    const QString saved = core::app().currentUserName;
    // The name must be in place before the next line, because the record picks it up while it is
    // constructed. Setting it later would leave username with the earlier user.
    core::app().currentUserName = QStringLiteral("ASHA");
    const accounts::QVBilltr line;
    core::app().currentUserName = saved;
    // Power and status start as blanks, not as empty text. isEmpty() would be false for them, so
    // they are compared exactly and kept out of the loop below.
    EXPECT_EQ(line.Power, QStringLiteral("        "));
    EXPECT_EQ(line.status, QStringLiteral(" "));
    EXPECT_EQ(line.username, QStringLiteral("ASHA"));
    for (const QString* t :
         {&line.patno,    &line.sno,      &line.icode,   &line.descr,       &line.consultantcode,
          &line.Patname,  &line.billno,   &line.Cancel,  &line.rectno,      &line.ADate,
          &line.packcode, &line.chemsno,  &line.DocType, &line.SURGERYCode, &line.ConsDetl,
          &line.ConsBy,   &line.labno,    &line.remark,  &line.TRID,        &line.CONS,
          &line.ADDLCONS, &line.link_trid})
        EXPECT_TRUE(t->isEmpty());
    // A braced list in a range-for needs elements of one type, so a member of another numeric type
    // has to be checked outside it.
    for (double n : {line.visitno, line.qty, line.rate, line.amt, line.consp, line.consamt,
                     line.DailySNo, line.TabVal, line.RAmt, line.PSNO, line.taxamount,
                     line.AfterDiscountServiceAmount, line.servicetaxableamt, line.servicetaxamt,
                     line.servicetaxplustaxableeamt, line.originalrate})
        EXPECT_EQ(n, 0);
    for (const base::DateTime& d :
         {line.fromdate, line.todate, line.bdate, line.LastMod, line.packendate, line.packstdate})
        EXPECT_TRUE(d.isZero());
    EXPECT_FALSE(line.isChecked);

    const accounts::QVVoucher v;
    EXPECT_FALSE(v.isoldReference);
    EXPECT_TRUE(v.active.isEmpty());
    EXPECT_TRUE(v.vdate.isZero());
    EXPECT_TRUE(v.chqdt.isZero());
    for (const QString* t : {&v.TAVRODepartment,
                             &v.VoucherReferenceno,
                             &v.ismod,
                             &v.ispat,
                             &v.ccentre,
                             &v.PTYPE,
                             &v.vchrType,
                             &v.patno,
                             &v.supplier,
                             &v.refno,
                             &v.rectno,
                             &v.CACODE,
                             &v.chqno,
                             &v.bankname,
                             &v.billno,
                             &v.tc,
                             &v.drcr,
                             &v.grp,
                             &v.acode,
                             &v.desc,
                             &v.narr,
                             &v.vcode})
        EXPECT_TRUE(t->isEmpty());
    EXPECT_EQ(v.amt, 0);
    EXPECT_EQ(v.tabno, 0);
}
