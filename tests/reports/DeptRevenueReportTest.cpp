// The department revenue summary: one line per booking, one column per
// department holding the rates of the booking's items, each item once.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ReportsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/core/frmDetailError.h"
#include "app/reports/FRMDEPBKRP.h"
#include "app/reports/frmtotcollect.h"

using namespace reportstest;
using reports::FRMDEPBKRP;
using testsupport::whenShown;

namespace {

// Fixture for the department summary. SetUp prepares departments, tests and three bookings inside
// the period, chosen so that each way of finding an item's department gives different figures. The
// tests set options and widths on the screen, press a button and read the recorded jobs by column
// caption. Tests that add bookings go on with the `booked_` counter, so that lab numbers stay
// distinct.
class DeptRevenue : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        // The base may have skipped or failed, and that does not stop this function by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* d : {"HAEM", "BIO", "MIC"})
            lab.conn->execute("insert into dept (code, name) values (?, ?)",
                              {QString::fromLatin1(d), QString::fromLatin1(d)});
        lab.addHead("MH", "MIC");
        lab.addTest("CUL", "MH", "MIC", 300);
        lab.addTest("XDP", "HH", "", 40);                // no department
        lab.addTest("ODD", "HH", "HAE", 60);             // a code not in dept, the start of another
        lab.addComposite("MIX", "BIO", {"CBC", "GLU"});  // members in two departments
        // Unlike the sum of its members, 150 for CBC and 80 for GLU, so a report that added up the
        // members would show 230 instead of 500.
        lab.conn->execute("update testlib set rate = 500 where code = 'MIX'");
        a = bookTests({"CBC", "GLU", "CUL"}, at(5, 9));
        b = bookTests({"MIX", "XDP", "ODD"}, at(5, 10));
        c = bookTests({"ESR"}, at(6, 9));
        bookTests({"CBC"}, at(7, 9));  // outside the period
    }
    // Fills a booking entry and saves it through the booking code, so the amounts are stored as
    // for a real booking. Only the hour of `when` is used; the minutes are always 0. Returns the
    // lab number, built from the counter as in LB-0000001.
    QString bookTests(const QStringList& codes, const base::DateTime& when) {
        booking::BookingEntry e =
            entry(codes, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
        e.zvDate1 = when.datePart();
        e.zvhours = QString::number(when.hour());
        e.zvminutes = "0";
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        return e.txtlabno;
    }
    // Covers the 5th and 6th, which leaves out the booking of the 7th.
    FRMDEPBKRP* openSummary() {
        auto* s = open<FRMDEPBKRP>("mnudeptrevrap");
        s->zvDate1->setValue(at(5, 0));
        s->zvDate2->setValue(at(6, 0));
        return s;
    }
    // Their totals are 150 + 80 + 300 = 530, then 500 + 40 + 60 = 600, and 50.
    QString a, b, c;
};

}  // namespace

TEST_P(DeptRevenue, EachItemCountsOnceInItsOwnDepartmentsColumn) {
    FRMDEPBKRP* s = openSummary();
    EXPECT_EQ(s->windowTitle(), "Department  Revenue Summary");
    // First use: no widths typed; the amounts and the departments, each 11 wide.
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    // Departments of the table come first by code, then a code found on a test alone, and MISC
    // last for items without a department.
    EXPECT_EQ(jobs[0].captions, (QStringList{"Total Amt", "Conc.", "Amt Paid", "Balance", "BIO",
                                             "HAEM", "MIC", "HAE", "MISC"}));
    EXPECT_EQ(jobs[0].widths, (std::vector<int>(9, 11)));
    EXPECT_EQ(jobs[0].title, "Dept. Revenue Summary from 05/12/2023 To 06/12/2023");
    // Lines are grouped by booking day until `Check1` is ticked.
    EXPECT_EQ(jobs[0].group, "BDATE");

    // Typing a width is what brings the lab number column in: nine columns before, ten now.
    s->tlabno11->setText("10");
    s->tdept->setText("14");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    const Job& j = jobs[1];
    EXPECT_EQ(j.captions, (QStringList{"Lab No.", "Total Amt", "Conc.", "Amt Paid", "Balance",
                                       "BIO", "HAEM", "MIC", "HAE", "MISC"}));
    EXPECT_EQ(j.widths.back(), 14);
    // The department fields are numbered by their place, not named after the codes.
    EXPECT_EQ(j.fields.mid(5), (QStringList{"D00000", "D00001", "D00002", "D00003", "D00004"}));
    EXPECT_EQ(j.column("Lab No."), (QStringList{a, b, c}));
    EXPECT_EQ(j.column("Total Amt"), (QStringList{"530", "600", "50"}));
    EXPECT_EQ(j.column("BIO"), (QStringList{"80", "500", ""}));  // the profile once, in BIO
    EXPECT_EQ(j.column("HAEM"), (QStringList{"150", "", "50"}));
    EXPECT_EQ(j.column("MIC"), (QStringList{"300", "", ""}));
    // Codes are compared whole: the 60 stays under HAE and is not added to HAEM, which begins with
    // the same letters.
    EXPECT_EQ(j.column("HAE"), (QStringList{"", "60", ""}));
    EXPECT_EQ(j.column("MISC"), (QStringList{"", "40", ""}));

    s->Check1->setChecked(true);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[2].group, "");
}

// With chosen departments a line holds what falls to them: their items' rates,
// and the part of the booking's payment their amounts are of it. Going back to
// "All" reports every department again, whatever was chosen before.
TEST_P(DeptRevenue, SelectedDepartmentsListThePartOfTheirBookingsThatFallsToThem) {
    FRMDEPBKRP* s = openSummary();
    s->tlabno11->setText("10");
    s->OptSel->setChecked(true);
    // Choosing "selected" without having ticked a department gives this message and no output.
    prompts.expectMessage("Please Select At Least One Department");
    press(s, "cmdPreview");
    EXPECT_TRUE(jobs.empty());
    // The ticks are prepared before the click that asks for them.
    tick({"HAEM", "MIC"});
    s->CmdDept->click();
    EXPECT_EQ(s->chosenDepartments(), (QStringList{"HAEM", "MIC"}));
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].captions,
              (QStringList{"Lab No.", "Total Amt", "Conc.", "Amt Paid", "Balance", "HAEM", "MIC"}));
    // The second booking is missing: its profile has a member in HAEM but counts under BIO alone.
    EXPECT_EQ(jobs[0].column("Lab No."), (QStringList{a, c}));
    EXPECT_EQ(jobs[0].column("Total Amt"), (QStringList{"450", "50"}));
    // The first booking was paid in full, so 450 of its 530 falls to the two departments.
    EXPECT_EQ(jobs[0].column("Amt Paid"), (QStringList{"450", "50"}));
    EXPECT_EQ(jobs[0].column("HAEM"), (QStringList{"150", "50"}));
    EXPECT_EQ(jobs[0].column("MIC"), (QStringList{"300", ""}));

    // The ticked departments are left as they are; the option alone decides.
    s->optall->setChecked(true);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].column("Lab No."), (QStringList{a, b, c}));
    EXPECT_EQ(jobs[1].captions.mid(5), (QStringList{"BIO", "HAEM", "MIC", "HAE", "MISC"}));
    EXPECT_EQ(jobs[1].column("Total Amt"), (QStringList{"530", "600", "50"}));
}

// A line's department columns add up to its total, with every department and with
// some; with every department the amounts are the revenue report's. A concession
// given on the rows falls where it was given, one given on the booking by the
// rates; what was paid and is owed by the parts' net amounts; a cancelled booking
// that had been paid earned nothing.
TEST_P(DeptRevenue, EveryLineAddsUpAndEveryDepartmentGivesTheRevenueReportsFigures) {
    // One booking with what was given and paid, and the amounts expected for HAEM when that
    // department is reported alone.
    struct Booking {
        const char* what;
        QStringList codes;
        double rowDiscount, concession, paid;  // the discount on the first row
        bool cancel;
        const char *total, *conc, *paidPart, *balancePart;  // HAEM's part
    };
    // First: CBC is 150 less 15, net 135, and GLU 80, net 215 together; 43 paid is a fifth, so
    // HAEM gets 27 and still owes 108. Second: 45 off 450 falls by the rates, so HAEM bears 150 /
    // 450 of it, 15; its net 135 is fully paid. Third: the cancellation brings all four amounts to
    // 0.
    const Booking kBookings[] = {
        {"a tenth off the CBC row, 43 paid",
         {"CBC", "GLU"},
         15,
         15,
         43,
         false,
         "150",
         "15",
         "27",
         "108"},
        {"a tenth off the booking", {"CBC", "CUL"}, 0, 45, 405, false, "150", "15", "135", "0"},
        {"paid, then cancelled", {"ESR"}, 0, 0, 50, true, "0", "0", "0", "0"},
    };
    QStringList labNos;
    for (const Booking& k : kBookings) {
        booking::BookingEntry e =
            entry(k.codes, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
        e.zvDate1 = at(6).datePart();
        e.zvhours = "11";
        e.zvminutes = "0";
        // The amounts are worked out as the entry form would hold them; for the first booking the
        // rates are 230, the net 215 and the balance 172.
        double rates = 0;
        for (const booking::BookingGridRow& r : e.fg1) rates += r.rate.toDouble();
        // The discount goes on row 0, which is the CBC row in the first booking. The second leaves
        // it 0 and has its concession on the booking alone.
        e.fg1[0].discAmt = QString::number(k.rowDiscount);
        e.tconcamt = QString::number(k.concession);
        e.amttot = QString::number(rates - k.concession);
        e.tamtPAID = QString::number(k.paid);
        e.balamt = QString::number(rates - k.concession - k.paid);
        ASSERT_TRUE(save(e)) << k.what << host.errors.join("\n").toStdString();
        if (k.cancel) {
            ASSERT_TRUE(booking::CancelLabBooking(e.txtlabno, "wrong patient"));
        }
        labNos << e.txtlabno;
    }
    auto* revenue = open<reports::frmtotcollect>("Mnutotcoll");
    revenue->zvDate1->setValue(at(5, 0));
    revenue->zvDate2->setValue(at(6, 0));
    press(revenue, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    // A copy, because `jobs` grows with the next previews and a reference into it could be left
    // dangling.
    const Job byBooking = jobs[0];
    revenue->close();
    settle();

    FRMDEPBKRP* s = openSummary();
    s->tlabno11->setText("10");
    press(s, "cmdPreview");
    tick({"HAEM"});
    s->OptSel->setChecked(true);
    s->CmdDept->click();
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 3u);
    // References will do here: no further job is added after this.
    const Job &all = jobs[1], &haem = jobs[2];

    // Every line adds up, however many departments are reported.
    for (const Job* j : {&all, &haem})
        for (const QStringList& row : j->rows) {
            double departments = 0;
            // Columns 0 to 4 are the lab number and the four amounts; the departments start at 5.
            for (int c = 5; c < row.size(); ++c) departments += row[c].toDouble();
            EXPECT_DOUBLE_EQ(departments, row[1].toDouble()) << row.join('|').toStdString();
        }
    // The two reports name the paid amount differently, hence pairs of captions.
    const std::pair<const char*, const char*> same[] = {{"Total Amt", "Total Amt"},
                                                        {"Conc.", "Conc."},
                                                        {"Amt Paid", "Paid Amt"},
                                                        {"Balance", "Balance"}};
    EXPECT_EQ(all.column("Lab No."), byBooking.column("Lab No."));
    for (const auto& [here, there] : same) {
        QStringList revenueFigures;
        for (const QString& v : byBooking.column(QLatin1String(there)))
            revenueFigures << (v == "0" ? QString() : v);
        // Zeros are blanked on both sides, so a 0 in one report equals an empty cell in the other.
        QStringList shown;
        for (const QString& v : all.column(QLatin1String(here)))
            shown << (v == "0" ? QString() : v);
        EXPECT_EQ(shown, revenueFigures) << here;
    }
    for (int i = 0; i < 3; ++i) {
        const Booking& k = kBookings[i];
        SCOPED_TRACE(k.what);
        // Looked up by lab number, because the lines of SetUp's bookings are in the job too.
        const int row = int(haem.column("Lab No.").indexOf(labNos[i]));
        ASSERT_GE(row, 0);
        const auto cell = [&](const char* caption) {
            const QString v = haem.column(QLatin1String(caption))[row];
            return v.isEmpty() ? QStringLiteral("0") : v;
        };
        EXPECT_EQ(cell("Total Amt"), k.total);
        // With a single department reported its column has to equal the line's total.
        EXPECT_EQ(cell("HAEM"), k.total);
        EXPECT_EQ(cell("Conc."), k.conc);
        EXPECT_EQ(cell("Amt Paid"), k.paidPart);
        EXPECT_EQ(cell("Balance"), k.balancePart);
    }
}

TEST_P(DeptRevenue, AnErrorShowsItsDescriptionAndThenTheScreensErrorDetails) {
    FRMDEPBKRP* s = openSummary();
    s->tdept->setText("8");
    const bool maria = GetParam() == testsupport::LabBackend::MariaDb;
    // The two backends rename a table with different statements.
    lab.conn->execute(maria ? "rename table labm to labm_away"
                            : "alter table labm rename to labm_away");
    QString details;
    // Registered before the press, since the window opens while the press is being handled; the
    // handler keeps the text and closes it by its button.
    whenShown("frmDetailError", [&](QWidget* w) {
        details = static_cast<core::frmDetailError*>(w)->formname + QStringLiteral(": ") +
                  w->findChild<QPlainTextEdit*>("txtErrorText")->toPlainText();
        w->findChild<QPushButton*>("Command1")->click();
    });
    prompts.expectMessageContaining("labm");
    press(s, "cmdPreview");
    EXPECT_TRUE(jobs.empty());
    // The details begin with the name of the screen in which the error arose.
    EXPECT_TRUE(details.startsWith("FRMDEPBKRP: ")) << details.toStdString();
    EXPECT_TRUE(details.contains("labm")) << details.toStdString();
    // The screen stays and the next press works.
    lab.conn->execute(maria ? "rename table labm_away to labm"
                            : "alter table labm_away rename to labm");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    // The three bookings of the period: the error left nothing behind that disturbs the next
    // output.
    EXPECT_EQ(jobs[0].rows.size(), 3u);
}

// The booking days' sub-totals and the grand totals of the four amounts and of
// every department: a booking of GLU and CUL (380) with a tenth off (38), 300 paid
// of 342, joins the 6th, whose sub-totals are 430, 38, 350 and 42.
TEST_P(DeptRevenue, TheOutputsCarryEachDaysSubTotals) {
    lab.conn->execute("insert into consmast (code, name) values ('DR1', 'Dr One')");
    booking::BookingEntry e =
        entry({"GLU", "CUL"}, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
    e.zvDate1 = at(6).datePart();
    e.zvhours = "10";
    e.zvminutes = "0";
    // Ten per cent of 380 is 38, which leaves 342; with 300 paid, 42 is owed.
    e.tconcp = "10";
    e.tconcamt = "38";
    e.amttot = "342";
    e.tamtPAID = "300";
    e.balamt = "42";
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    FRMDEPBKRP* s = openSummary();
    s->tlabno11->setText("10");
    s->tname->setText("9");
    s->trefby11->setText("7");
    s->ttests11->setText("12");
    s->tdept->setText("7");
    const Outputs out = expectOutputs(s, "deptrevenue.txt");
    // Two bookings on a day: the new one joins the single booking of the 6th, and the 5th has two
    // already.
    EXPECT_TRUE(out.html.contains("Total (2)")) << out.html.toStdString();
    EXPECT_TRUE(out.html.contains("Grand total (4)"));
    // The total of the 6th, 50 + 380.
    EXPECT_TRUE(out.html.contains("430.00"));
    // All four bookings: 530 + 600 + 50 + 380.
    EXPECT_TRUE(out.html.contains("1,560.00"));
    EXPECT_TRUE(out.pdf.contains("Dept. Revenue Summary from 05/12/2023 To 06/12/2023"))
        << out.pdf.toStdString();
    // The amount paid over both days: 530 + 600 + 50 + 300, which is 80 below the total, the 38
    // conceded and the 42 owed.
    EXPECT_TRUE(out.pdf.contains("1,480.00"));
}

// Each test runs on both backends, which is why the table renaming above has two forms.
INSTANTIATE_TEST_SUITE_P(Backends, DeptRevenue,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
