/*
 * Checks how message templates get their <<tags>> replaced by the values set on a
 * ClsInstantMessage. ReplaceMessageString knows the whole set of tags, while the For... methods
 * fill the few that belong to one event and leave others standing in the text. The value members
 * are set first and stay set between calls, so later expectations in a test depend on earlier
 * assignments. The same tag can come out in a different form depending on the method.
 */
#include <gtest/gtest.h>

#include "app/messaging/ClsInstantMessage.h"

using messaging::ClsInstantMessage;

namespace {

// The spellings are those the templates use and must match letter for letter apart from case. A
// tag that is not recognised would stay in the text and fail the test for blank values.
const char* kAllTags =
    "<<PatientName>><<Patno>><<AdmissionDate>><<PatientMobileNoString>><<Consultant Incharge>>"
    "<<Consultant Incharge Name>><<PanelString>><<RoomNo>><<FloorString>><<ExtensionString>>"
    "<<Amount>><<AdmissionAmount>><<BalanceAmount>><<CancelRedundNo>><<Concession Amount>>"
    "<<Credit Note No>><<DischargeDate>><<DischargeOrderIssueDate>><<DischargeTime>><<IPDNo>>"
    "<<NewClass>><<NewName>><<NewRoomNo>><<OldName>><<OPDNo>><<PaidAmount>><<PatientCode>>"
    "<<PreviosClass>><<PreviousRoomNo>><<Receipt Amount>><<Receipt No>><<ReceiptDate>>"
    "<<Refund Amount>><<Refund No>><<RefundDate>><<Registation No>><<Remark>>"
    "<<RoomtrasferTime>><<User>>";

TEST(InstantMessage, BlankValuesRemoveEveryTagAndCaseDoesNotMatter) {
    ClsInstantMessage m;
    EXPECT_EQ(m.ReplaceMessageString(""), "");
    // The blank after "Dear" and the one before "end" both stay, hence two blanks in the result: a
    // removed tag takes no neighbouring text with it.
    EXPECT_EQ(m.ReplaceMessageString(QStringLiteral("Dear ") + kAllTags + " end"), "Dear  end");
    // The name is trimmed when filled in, unlike the user name in the next test.
    m.Patname = QStringLiteral(" Asha Rao ");
    EXPECT_EQ(m.ReplaceMessageString("<<patientname>>|<<PATIENTNAME>>|<<PatientName>>"),
              "Asha Rao|Asha Rao|Asha Rao");
    // Filled one after another: a name holding a later tag is filled in turn.
    m.Patname = QStringLiteral("<<Patno>>");
    m.patno = QStringLiteral("IP-7");
    EXPECT_EQ(m.ReplaceMessageString("<<PatientName>>"), "IP-7");
}

TEST(InstantMessage, EachFormFillsItsTag) {
    ClsInstantMessage m;
    m.PatientMobileNo = QStringLiteral("9800000001");
    m.panel = QStringLiteral("Star");
    m.FloorName = QStringLiteral("2");
    m.Extension = QStringLiteral("204");
    // One amount serves two tags: <<Amount>> groups it with two decimals as 1,500.00 and
    // <<AdmissionAmount>> gives 1500 as set.
    m.amount = QStringLiteral("1500");
    m.Rectamt = QStringLiteral("1500.50");
    m.admissiondate = QStringLiteral("05/03/2020 14:07");
    // Text that cannot be read as a date empties both the date and the time tag and does not
    // appear in the message.
    m.dischargedate = QStringLiteral("not a date");
    m.username = QStringLiteral(" desk ");
    struct Case {
        const char* tmpl;
        const char* filled;
    };
    // A form may bring its own words, such as "Floor is", so a template holds the bare tag without
    // them.
    const Case cases[] = {
        {"<<PatientMobileNoString>>", "Patient Mobile No is 9800000001"},
        {"x<<PanelString>>", "x With Panel Star"},
        {"<<FloorString>>, <<ExtensionString>>", "Floor is 2, Floor Extension No is 204"},
        {"<<Amount>>/<<AdmissionAmount>>", "1,500.00/1500"},
        {"<<Receipt Amount>>", "1500.5"},
        {"<<AdmissionDate>>", "05/Mar/2020 14:07"},
        {"[<<DischargeDate>>][<<DischargeTime>>]", "[][]"},
        {"[<<User>>]", "[ desk ]"},
        {"<<BalanceAmount>>", "<<BalanceAmount>>"},  // blank: removed below
    };
    for (const Case& c : cases) {
        if (QLatin1String(c.tmpl) == QLatin1String("<<BalanceAmount>>")) continue;
        EXPECT_EQ(m.ReplaceMessageString(c.tmpl), c.filled) << c.tmpl;
    }
    // Event methods test for no blank: a blank amount is zero in its form.
    EXPECT_EQ(m.ForDischargePatient("<<Amount>>|<<BalanceAmount>>|[<<User>>]"),
              "1,500.00|0.00|[ desk ]");
    // This event gives the amount without grouping and trims the user name, where the discharge
    // message above keeps " desk " with its blanks.
    EXPECT_EQ(m.ForOPDRefundNo("<<Amount>> [<<User>>]"), "1500 [desk]");
    // An amount that is not a number counts as zero and then takes each method's form: "0" here,
    // "0.00" in the general replacement.
    m.amount = QStringLiteral("abc");
    EXPECT_EQ(m.ForOPDRefundNo("<<Amount>>"), "0");
    EXPECT_EQ(m.ReplaceMessageString("<<Amount>>"), "0.00");
    // The registration message drops the time from the admission date that the general replacement
    // shows with 14:07.
    EXPECT_EQ(m.ForAdvanceRegistation("<<AdmissionDate>>"), "05/Mar/2020");
}

TEST(InstantMessage, EventMethodsFillOnlyTheirTags) {
    ClsInstantMessage m;
    m.patno = QStringLiteral("P1");
    m.Patname = QStringLiteral("Asha");
    m.opdno = QStringLiteral("OPD-1");
    m.ipdno = QStringLiteral("IPD-1");
    m.username = QStringLiteral("desk");
    // Tags outside the event stay visible although username and opdno have values.
    EXPECT_EQ(m.ForCreditLimitCross("<<Patno>> <<PatientName>> <<User>> <<OPDNo>>"),
              "P1 Asha <<User>> <<OPDNo>>");
    // One tag has two sources: opdno for the OPD refund and ipdno for the IPD refund.
    EXPECT_EQ(m.ForOPDRefundNo("<<Registation No>>"), "OPD-1");
    EXPECT_EQ(m.ForIPDRefundNo("<<Registation No>>"), "IPD-1");
    // <<IPDNo>> is filled from patno here, so P1 is expected and not IPD-1.
    EXPECT_EQ(m.ForCancelRefundExternalTest("<<IPDNo>> <<User>>"), "P1 desk");
    // With no panel or floor set, the words around the value go too, and just the separators
    // remain.
    EXPECT_EQ(m.ForIPDRegistation("<<PanelString>>|<<FloorString>>|<<PatientName>>"), "||Asha");
    // The issue date is blank and its tag is removed, which leaves two blanks. The patient name is
    // not among this event's tags.
    EXPECT_EQ(m.ForDischargeOrderIssue("<<Patno>> <<DischargeOrderIssueDate>> <<PatientName>>"),
              "P1  <<PatientName>>");
}

}  // namespace
