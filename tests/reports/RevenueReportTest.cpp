// The total revenue report over bookings saved through the booking save, later
// payments through the payment save and a cancellation: every amount against a
// hand computation, the day totals, the cancellation line in every output, and
// the period with times.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QProcess>
#include <QRadioButton>

#include "ReportsFixture.h"
#include "app/accounts/BalancePayment.h"
#include "app/booking/LabCancellation.h"
#include "app/core/Formatting.h"
#include "app/core/Notices.h"
#include "app/core/ProgramValues.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/preview/testform.h"
#include "app/printing/printclass.h"
#include "app/reports/ReportPeriod.h"
#include "app/reports/frmtotcollect.h"
#include "support/PdfTools.h"

using namespace reportstest;
using reports::frmtotcollect;
using testsupport::whenShown;

namespace {

// One booking of the fixture and what the report must show for it.
struct Case {
    // Added to the failure messages, so that a wrong row names its case.
    const char* what;
    // Day of December 2023 and full hour of the booking.
    int day, hour;
    // An amount above 0 in `later` is paid through the payment save at 11:00 on the day after the
    // booking; 0 means no such payment.
    double bill, concession, paidAtBooking, later;
    // Without `vouchers` the booking is saved but not posted to the accounts; `cancel` cancels it
    // after its later payment.
    bool vouchers, cancel;
    // The cells as the report has to show them, compared as text, so "1000" and "1000.00" would
    // differ.
    const char *total, *conc, *net, *paid, *balance;
};

// The tests address bookings by position, so a new or moved row shifts their indexes and sums.
// Paid and balance follow the vouchers: the second case paid 300 but shows 0. The overpaid
// booking's extra 100 falls on the 7th, after the period, and still counts: 500 + 100 = 600,
// balance -100. In the last case 1234.125 lies exactly halfway, so rounding to even would give
// 1234.12.
const Case kCases[] = {
    {"bill 1000, 400 at booking, 100 later", 5, 9, 1000, 0, 400, 100, true, false, "1000", "0",
     "1000", "500", "500"},
    {"no voucher", 5, 10, 300, 0, 300, 0, false, false, "300", "0", "300", "0", "0"},
    {"cancelled with a later payment: everything given back", 5, 11, 1200, 0, 1100, 100, true, true,
     "0", "0", "0", "0", "0"},
    {"a tenth off 1000", 5, 12, 1000, 100, 900, 0, true, false, "1000", "100", "900", "900", "0"},
    {"overpaid", 6, 9, 500, 0, 500, 100, true, false, "500", "0", "500", "600", "-100"},
    {"rounded half away from zero", 6, 10, 1234.125, 0, 0, 0, true, false, "1234.13", "0",
     "1234.13", "0", "1234.13"},
};

// Saves the bookings of kCases before each test, plus one on the 8th that a report for the 5th and
// 6th must leave out. The tests open the screen through openRevenue, press an output button and
// read the recorded jobs, whose rows they match with labNos.
class RevenueReport : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked again here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        int receipt = 0;
        for (const Case& c : kCases) {
            // Shares its counter with book(), so the bookings a test adds later carry on the
            // number series instead of repeating it.
            booking::BookingEntry e =
                entry({"GLU"}, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
            e.zvDate1 = at(c.day).datePart();
            e.zvhours = QString::number(c.hour);
            e.zvminutes = "0";
            // Three fixed decimals keep 1234.125 whole; the default of six significant digits
            // would drop the last one.
            e.fg1[0].rate = QString::number(c.bill, 'f', 3);
            e.Testamt = QString::number(c.bill, 'f', 3);
            e.tconcamt = QString::number(c.concession);
            e.tconcp = c.concession > 0 ? "10" : "0";
            e.amttot = QString::number(c.bill - c.concession, 'f', 3);
            e.tamtPAID = QString::number(c.paidAtBooking);
            // What is open at booking time, before any later payment: 1000 - 0 - 400 = 600 in the
            // first case, 1000 - 100 - 900 = 0 in the fourth.
            e.balamt = QString::number(c.bill - c.concession - c.paidAtBooking, 'f', 3);
            e.postAccounts = c.vouchers;
            ASSERT_TRUE(save(e)) << c.what << host.errors.join("\n").toStdString();
            labNos << e.txtlabno;
            if (c.later > 0) {
                accounts::BalancePayment p;
                p.labNo = e.txtlabno;
                p.receiptNo = QStringLiteral("PR-%1").arg(++receipt);
                p.amount = c.later;
                p.date = at(c.day + 1, 11);
                core::Notices notices;
                accounts::SaveBalancePayment(p, notices);
            }
            // Comes after the later payment, so the cancellation has both amounts to give back:
            // 1100 + 100 = 1200.
            if (c.cancel) {
                ASSERT_TRUE(booking::CancelLabBooking(e.txtlabno, "wrong patient"));
            }
        }
        // Outside the period.
        book("", at(8, 9), 700, 700);
    }
    frmtotcollect* openRevenue(int from = 5, int to = 6) {
        auto* s = open<frmtotcollect>("Mnutotcoll");
        // A newly opened screen starts with today's date, so the period has to be set each time.
        s->zvDate1->setValue(at(from, 0));
        s->zvDate2->setValue(at(to, 0));
        return s;
    }
    // Lab numbers in the order of kCases, so labNos[i] belongs to kCases[i]. The booking on the
    // 8th is not in it.
    QStringList labNos;
};

// Sums of a job's column, per day (the rows of `days`) and in all.
double sum(const Job& j, const QString& caption, const QStringList& only = {}) {
    double s = 0;
    // Both lists have one entry per row, so index i is the same booking in each. A cell that is no
    // plain number adds 0, and so does the placeholder text that column returns for an unknown
    // caption.
    const QStringList labs = j.column("Lab No.");
    const QStringList values = j.column(caption);
    for (int i = 0; i < values.size(); ++i)
        if (only.isEmpty() || only.contains(labs[i])) s += values[i].toDouble();
    return s;
}

}  // namespace

TEST_P(RevenueReport, EveryAmountIsTheHandComputationAndTheAccountsDecidePaidAndBalance) {
    frmtotcollect* s = openRevenue();
    EXPECT_EQ(s->windowTitle(), "Total Revenue Report");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    const Job& j = jobs[0];
    EXPECT_EQ(j.title, "Total Revenue Done from 05/12/2023 To 06/12/2023");
    EXPECT_EQ(j.group, "tdate");
    // On first use Receipt No. and Panel have no width.
    EXPECT_EQ(j.captions,
              (QStringList{"Lab No.", "Patient Name", "Date", "Reffered By", "Test Codes",
                           "Total Amt", "Conc.", "Net Amt", "Paid Amt", "Balance"}));
    // Fatal on a mismatch, because the loop below indexes the rows by case. It also shows that the
    // booking on the 8th stayed out.
    ASSERT_EQ(j.rows.size(), std::size(kCases));
    EXPECT_EQ(j.column("Lab No."), labNos);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        const QStringList& row = j.rows[i];
        // Cells 5 to 9 are the five amount columns, Total Amt to Balance, in the order of the
        // captions checked above.
        EXPECT_EQ((QStringList{row[5], row[6], row[7], row[8], row[9]}),
                  (QStringList{c.total, c.conc, c.net, c.paid, c.balance}))
            << c.what;
    }
    // The cancelled booking shows 0 in its amounts and keeps the former bill only in this note
    // under the patient's name. The note stands between the escape pairs that switch double strike
    // on and off.
    EXPECT_EQ(j.rows[2][1], "Asha Rao\r\n\x1bG(Canceled) ORG Amt. 1,200.00\x1bH");
    // 1000 + 300 + 0 + 1000 + 500 + 1234.13; the cancelled booking adds nothing.
    EXPECT_EQ(core::FormatAmount(base::Value(sum(j, "Total Amt"))), "4,034.13");
    // The four bookings of the 5th: 500 + 0 + 0 + 900.
    EXPECT_EQ(sum(j, "Paid Amt", labNos.mid(0, 4)), 1400);
    // The two of the 6th: -100 + 1234.13. With the 500 still open from the 5th this makes the
    // 1634.13 below.
    EXPECT_EQ(sum(j, "Balance", labNos.mid(4, 2)), 1134.13);
    EXPECT_EQ(sum(j, "Balance"), 1634.13);
}

// The balances and paid amounts a report of many bookings takes at once are each
// booking's own sub-selects, whatever case and trailing blanks the vouchers were
// written with, and nothing of another account, voucher type or booking counts.
TEST_P(RevenueReport, TheBalancesOfManyBookingsAreEachBookingsOwnSubSelects) {
    const char* insert =
        "insert into accounts (acode, tc, refno, drcr, amt, vdate) values (?, ?, ?, ?, ?, ?)";
    const base::Value none = base::Value::null();
    // The first three rows count for their booking, although two write the lab number in lower
    // case or with trailing blanks. The next two have no amount or no debit/credit mark, and the
    // bulk read must treat them as the sub-selects do. The two of 999 belong to another account
    // and another voucher type and would show at once in a sum.
    const std::vector<db::Params> rows = {
        {"PCA", "PP", labNos[0], "c", 25.0, at(6)},
        {"PCA", "PP", labNos[2].toLower(), "C", 10.0, at(6)},
        {"PCA", "PP", labNos[3] + "  ", "C", 7.5, at(6)},
        {"PCA", "LR", labNos[0], "D", none, at(6)},
        {"PCA", "PP", labNos[4], none, 3.0, at(6)},
        {"CASH", "PP", labNos[0], "C", 999.0, at(6)},
        {"PCA", "JV", labNos[0], "C", 999.0, at(6)},
    };
    for (const db::Params& r : rows) lab.conn->execute(insert, r);
    const auto expectOwnSubSelects = [&](const reports::LabMoneyByLab& money) {
        for (const QString& labNo : labNos) {
            // The reference is the pair of sub-selects run for one booking at a time; the map read
            // in one go has to give the same two numbers.
            db::Recordset rs = lab.conn->query("select " + reports::LabBalanceSql("labm.labno") +
                                                   ", " + reports::LabPaidSql("labm.labno") +
                                                   " from labm where labno = ?",
                                               {labNo});
            // A booking missing from the map yields a default LabMoney here, and that too has to
            // equal its sub-selects.
            const reports::LabMoney m = money.value(reports::LabKey(labNo));
            EXPECT_EQ(m.balance, core::ToDbl(rs.value(0))) << labNo.toStdString();
            EXPECT_EQ(m.paid, core::ToDbl(rs.value(1))) << labNo.toStdString();
        }
        // 400 at booking, 100 and 25 later.
        EXPECT_EQ(money.value(reports::LabKey(labNos[0])).paid, 525);
        EXPECT_FALSE(money.contains(reports::LabKey(labNos[1])));  // the booking without vouchers
    };
    expectOwnSubSelects(reports::ReadLabMoney(reports::DayPeriod(at(5), at(6))));
    // Vouchers of many bookings outside the period whose lab numbers sort among the
    // period's (a series reset): the same answer, the database summing the period's.
    QStringList sorted = labNos;
    // The smallest lab number with a suffix, such as LB-0000001-0, sorts after LB-0000001 and
    // before LB-0000002. A sum over the range from lowest to highest number would therefore take
    // in all 400 vouchers.
    sorted.sort();
    for (int i = 0; i < 400; ++i)
        lab.conn->execute(
            insert, {"PCA", "PP", sorted.front() + QStringLiteral("-%1").arg(i), "C", 1.0, at(1)});
    // The figures must not move: the first booking still has 525 paid, though 400 vouchers of 1
    // now lie next to it.
    expectOwnSubSelects(reports::ReadLabMoney(reports::DayPeriod(at(5), at(6))));
}

TEST_P(RevenueReport, TheTextOutputCarriesDayTotalsAndTheCancellationInDoubleStrike) {
    lab.setSetting("sypg12inch", "N");
    lab.setSetting("syreprundat", "N");
    lab.setSetting("syleft", "0");
    // These values are global to the program, so they are reset once the text has been made.
    core::programValues().ReportHeaderLines = {"CITY LAB", "Main Road", QString(), QString()};
    QByteArray text;
    const auto keep = printing::textPreviewShower();
    // Takes the place of the preview window and keeps the bytes of the file it would have shown,
    // control codes included.
    printing::textPreviewShower() = [&text](const QString& file) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) text = f.readAll();
    };
    // The recorder from SetUp drops the jobs after noting them; with true they also reach the real
    // renderer, without which there would be no text.
    record(true);
    frmtotcollect* s = openRevenue();
    s->tname->setText("30");
    press(s, "cmdFile");
    printing::textPreviewShower() = keep;
    core::programValues() = core::ProgramValues{};
    const QString golden = QStringLiteral(CORV_REPORTS_GOLDEN "/revenue.txt");
    const QString made = lab.folder.file("revenue.txt");
    QFile out(made);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    // With CORV_WRITE_GOLDEN set to 1 the new text replaces the golden file, and the comparison
    // below then matches by construction. The old file is removed first because QFile::copy does
    // not overwrite.
    if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == "1") {
        QFile::remove(golden);
        QFile::copy(made, golden);
    }
    QProcess cmp;
    // Compares byte by byte; exit code 0 means the files are identical.
    cmp.start("cmp", {golden, made});
    cmp.waitForFinished();
    EXPECT_EQ(cmp.exitCode(), 0) << text.toStdString();
    // Checked apart from the golden file, so the cancellation note is still required in a run that
    // rewrites it.
    EXPECT_TRUE(text.contains("\x1bG(Canceled) ORG Amt. 1,200.00"));
}

TEST_P(RevenueReport, HtmlAndPdfCarryTheTotalsAndTheCancellationAsText) {
    lab.setSetting("syreprundat", "N");
    record(true);
    frmtotcollect* s = openRevenue();
    s->tname->setText("30");
    // Registered before the button is pressed, so that the dialog finds its answer when it opens.
    whenShown("frmhtmlfile", [](QWidget* d) {
        QTest::mouseClick(d->findChild<QRadioButton*>("opthtml"), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    press(s, "cmdHTML");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmViewHTML") w->close();
    QFile html(lab.folder.file("report.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    // The double-strike codes belong to the printer, so no escape character may be left in the
    // page while the note's words stay.
    EXPECT_FALSE(page.contains('\x1b'));
    EXPECT_TRUE(page.contains("(Canceled) ORG Amt. 1,200.00"));
    // Four bookings on the 5th, the cancelled one included, and two on the 6th.
    EXPECT_TRUE(page.contains("<B>Total (4)</B>"));  // the days' totals
    EXPECT_TRUE(page.contains("<B>Total (2)</B>"));
    EXPECT_TRUE(page.contains("Grand total "));
    EXPECT_TRUE(page.contains("4,034.13"));
    QProcess lint;
    lint.start("xmllint", {"--html", "--noout", html.fileName()});
    lint.waitForFinished();
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // The PDF from the preview.
    const auto keep = printing::documentOpener();
    // Reports success without opening the finished PDF in an outside viewer. The real opener is
    // put back after the click that makes the file.
    printing::documentOpener() = [](const QString&) { return true; };
    prompts.expectMessageContaining("Some fields in this report will not be Printed");
    press(s, "cmdPreview");
    printing::testform* preview = nullptr;
    // Looks through the top-level windows, since the preview is not returned by the screen; hidden
    // ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<printing::testform*>(w); t && t->isVisible()) preview = t;
    ASSERT_TRUE(preview);
    preview->Command9_Click();
    printing::documentOpener() = keep;
    const QString pdf = lab.folder.file("Report.pdf");
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    // The pages are joined, so the checks do not depend on where a page breaks.
    const QString text = testsupport::pdfPageTexts(pdf).join("\n");
    EXPECT_TRUE(text.contains("(Canceled) ORG Amt. 1,200.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("4,034.13")) << text.toStdString();
}

TEST_P(RevenueReport, TimeRequiredListsOnlyThoseHours) {
    frmtotcollect* s = openRevenue();
    s->chkreqtm->setChecked(true);
    EXPECT_TRUE(s->DTfromdate->isVisible());
    EXPECT_FALSE(s->zvDate1->isVisible());
    // From 10:00 to 11:00 with both ends included takes the second and third case; those at 9:00
    // and 12:00 fall outside.
    s->DTfromdate->setDateTime(at(5, 10).toQDateTime());
    s->DTtodate->setDateTime(at(5, 11).toQDateTime());  // 11:00:00 itself is inside
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].column("Lab No."), labNos.mid(1, 2));
    EXPECT_EQ(jobs[0].title, "Total Revenue Done from 05/12/2023 10:00:00 To 05/12/2023 11:00:00");
    // Nothing in the hours: the screen's own message.
    reports::reportServices() = reports::ReportServices{};
    // The bookings of the 5th are at 9, 10, 11 and 12 o'clock, so 13:00 to 14:00 is empty.
    s->DTfromdate->setDateTime(at(5, 13).toQDateTime());
    s->DTtodate->setDateTime(at(5, 14).toQDateTime());
    prompts.expectMessage("data not found");
    press(s, "cmdPreview");
}

TEST_P(RevenueReport, PanelsAndHomeCollectionAndWidthsFollowTheirSwitches) {
    lab.conn->execute("insert into panel (code, name) values ('P1', 'Star Health')");
    lab.conn->execute("insert into panel (code, name) values ('P2', 'Blue Cross')");
    const QString p1 = book("", at(5, 14), 100, 100, "DR1", "Dr One", "P1");
    const QString p2 = book("", at(5, 15), 200, 200, "DR1", "Dr One", "P2");
    // P9 has no row in the panel master. The booking must be missing while panels are shown and
    // come back when they are switched off.
    const QString gone = book("", at(5, 16), 300, 300, "DR1", "Dr One", "P9");
    frmtotcollect* s = openRevenue();
    s->chkpnl->setChecked(true);
    // Panel has no width on first use; this gives the column one, so it appears among the
    // captions.
    s->tpanel->setText("12");
    press(s, "cmdPreview");  // a panel the master lacks drops out
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].column("Lab No."), (QStringList{p1, p2}));
    EXPECT_EQ(jobs[0].column("Panel"), (QStringList{"Star Health", "Blue Cross"}));
    whenShown("MULSEL", [](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
        grid->setFocus();
        // Marks the first row. Blue Cross sorts before Star Health, so the choice is P2 although
        // P1 comes first by code.
        QTest::keyClick(grid, Qt::Key_Return);  // ordered by name: Blue Cross
        QTest::keyClick(grid, Qt::Key_F5);
    });
    s->cmdpanel->click();
    EXPECT_EQ(s->chosenPanels(), QStringList{"P2"});
    // The choice stays for every later output until panels are chosen again.
    press(s, "cmdPreview");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[1].column("Lab No."), QStringList{p2});
    EXPECT_EQ(jobs[2].column("Lab No."), QStringList{p2});

    // Unticking lifts the earlier choice of P2 as well as the column, so the P9 booking is listed
    // again.
    s->chkpnl->setChecked(false);
    // A lower-case y does not switch the home collection column on; only the Y set for the next
    // job does.
    lab.setSetting("reqhmcoll", "y");
    press(s, "cmdPreview");
    lab.setSetting("reqhmcoll", "Y");
    s->trectno->setText("10");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 5u);
    EXPECT_FALSE(jobs[3].captions.contains("Home Coll"));
    EXPECT_FALSE(jobs[3].captions.contains("Panel"));
    EXPECT_TRUE(jobs[3].column("Lab No.").contains(gone));
    EXPECT_TRUE(jobs[4].captions.contains("Home Coll"));
    EXPECT_EQ(jobs[4].captions[1], "Receipt No.");
    // Widths are remembered, the period is not.
    s->close();
    settle();
    // Uses open, not openRevenue, which would set the dates and hide that a new screen starts with
    // today.
    s = open<frmtotcollect>("Mnutotcoll");
    EXPECT_EQ(s->trectno->text(), "10");
    EXPECT_EQ(s->zvDate1->value().datePart(), base::DateTime::today());
}

TEST_P(RevenueReport, TheDepartmentBoxShowsOnlyWhenSetAndKeepsToItsDepartment) {
    lab.conn->execute("insert into dept (code, name) values ('BIO', 'Biochemistry')");
    const QString kept = book("", at(5, 14), 100, 100);
    // book() takes no department, so it is written straight into the saved booking.
    lab.conn->execute(QStringLiteral("update labm set dcode = 'BIO' where labno = ?"), {kept});
    frmtotcollect* s = openRevenue();
    EXPECT_FALSE(s->tdept->isVisible());
    // The first screen must be gone before the setting is tried, or open would find it again
    // instead of a new one.
    s->close();
    settle();
    lab.setSetting("lbdlabno", "True");
    s = openRevenue();
    ASSERT_TRUE(s->tdept->isVisible());
    EXPECT_TRUE(s->deptname->isVisible());
    type(s->tdept, "BIO");
    // Leaving the box with Tab brings up the department's name, which the report title then uses.
    key(s->tdept, Qt::Key_Tab);
    EXPECT_EQ(s->deptname->text(), "Biochemistry");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].column("Lab No."), QStringList{kept});
    EXPECT_EQ(jobs[0].title, "Total Revenue Done from 05/12/2023 To 06/12/2023 For Biochemistry");
    // An empty box keeps every department.
    type(s->tdept, "");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    // The six cases and the booking added here make 7; the one on the 8th stays outside the
    // period.
    EXPECT_EQ(int(jobs[1].rows.size()), int(labNos.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RevenueReport,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
