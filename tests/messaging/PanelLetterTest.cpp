/*
 * Checks how ClsQVPatient fills letter templates from one sample patient. One method fills bracket
 * tags, the other angle tags, and each leaves the other's style untouched.
 */
#include <gtest/gtest.h>

#include "app/messaging/ClsQVPatient.h"

using messaging::ClsQVPatient;

namespace {

// The name is padded to show that it is trimmed. Only the first address line is expected in the
// letters.
ClsQVPatient patient() {
    ClsQVPatient p;
    p.Patname = QStringLiteral(" Asha Rao ");
    p.patno = QStringLiteral("IP-7");
    p.addr1 = QStringLiteral("12 Hill Road");
    p.addr2 = QStringLiteral("Second line");
    p.city = QStringLiteral("Pune");
    p.GName = QStringLiteral("Ravi Rao");
    p.panel = QStringLiteral("Star");
    p.panelidno = QStringLiteral("ST-55");
    p.admdatetime = QDateTime(QDate(2020, 3, 5), QTime(14, 7));
    p.billdate = QDateTime(QDate(2020, 3, 9), QTime(9, 30));
    p.disdatetime = QDateTime(QDate(2020, 3, 10), QTime(18, 0));
    p.billamt = 1500;
    p.approvalamt = 1200.5;
    return p;
}

TEST(PanelLetter, BracketTagsFillInAnyCaseAndLeaveTheOtherLetter) {
    const ClsQVPatient p = patient();
    EXPECT_EQ(p.replacestringvalue(""), "");
    EXPECT_EQ(p.replacestringvalue("[XPATNAME]/[xpatname] [xgaurdianname] <<patname>> [xother]"),
              "Asha Rao/Asha Rao Ravi Rao <<patname>> [xother]");
    // Symptoms were never set, so the tag gives nothing; the admission date loses its time.
    EXPECT_EQ(p.replacestringvalue("[xpanel]|[xpanelid]|[xAddress]|[xdoa]|[xSymptoms]"),
              "Star|ST-55|12 Hill Road|05/Mar/2020|");
}

TEST(PanelLetter, RemarkLetterAmountsAndDates) {
    const ClsQVPatient p = patient();
    EXPECT_EQ(p.ForPanelRemarkLetterreplacestringvalue("<<PATNAME>> [xpatname]"),
              "Asha Rao [xpatname]");
    // The balance is 0.00 and not 1500 - 1200.5 = 299.50, so it is not worked out from the two
    // amounts.
    EXPECT_EQ(p.ForPanelRemarkLetterreplacestringvalue(
                  "<<approvalamt>>|<<Billamt>>|<<balance>>|<<panel>>|<<panelid>>|<<Address>>"),
              "1,200.50|1,500.00|0.00|Star|ST-55|12 Hill Road");
    EXPECT_EQ(p.ForPanelRemarkLetterreplacestringvalue(
                  "<<Billdate>> <<AdmissionDate>> <<DischargeDate>>"),
              "09/Mar/2020 05/Mar/2020 10/Mar/2020");
    // A date never set gives nothing; a value holding a later tag is filled in turn.
    ClsQVPatient q;
    // The name is filled in before the number, so the tag it brings along still becomes "OP-1".
    q.Patname = QStringLiteral("<<patno>>");
    q.patno = QStringLiteral("OP-1");
    EXPECT_EQ(q.ForPanelRemarkLetterreplacestringvalue("[<<Billdate>>]<<patname>>"), "[]OP-1");
}

}  // namespace
