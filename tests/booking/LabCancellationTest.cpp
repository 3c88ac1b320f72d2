/*
 * Checks that cancelling a booking marks it and takes its money back in the booking row, the
 * vouchers and the receipts register as one change. The fixtures stack up: tests of the first call
 * CancelLabBooking directly on a booking with known amounts, the next drives the cancellation
 * screen opened from the menu, and another adds a second desk on the same database. The last parts
 * stop the change halfway, by killing a process before its final write or by cutting the commit,
 * and then read what the database kept. Messages are scripted in the order they are expected.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "KilledSave.h"
#include "SaveFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/booking/LabNumbering.h"
#include "app/core/Logs.h"
#include "app/labreport/OpenLabReport.h"
#include "app/results/OpenPerformTest.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "controls/datepicker/zvDate.h"
#include "support/LostCommitDesk.h"
#include "support/WhenShown.h"

using namespace booking;
using namespace bookingtest;

namespace {

// A cash booking of 300 with a concession of 20, paid 200 at booking and 50
// later: the later payment is a "PP" voucher with its register row.
class Cancellation : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BookingEntry e = entry({"CBC", "GLU", "ESR"});
        ASSERT_TRUE(save(e));
        BookingEntry other = entry({"ESR"}, "LB-0000002");
        ASSERT_TRUE(save(other));
        // The amounts are set by hand so that they fit together: 300 less the concession of 20 is
        // 280, and 280 less the 200 paid leaves 80. The 50 that came later stands only in its
        // voucher and register row, not in paid.
        lab.conn->execute(
            "update labm set ramt = 300, amt = 280, conca = 20, paid = 200, bal = 80 where "
            "labno = 'LB-0000001'");
        lab.conn->execute(
            "insert into accounts (vcode, tc, refno, acode, amt, drcr) values ('PP0001', 'PP', "
            "'LB-0000001', 'PCA', 50, 'C'), ('PP0001', 'PP', 'LB-0000001', 'CASH', 50, 'D')");
        lab.conn->execute(
            "insert into payment (rectno, labno, sno, paymode, amt, drcr) values ('R-PP0001', "
            "'LB-0000001', 9, 'C', 50, 'C')");
    }
    // Adds up amt whatever side drcr names, so the PP voucher of 50 gives 100 and not 0. A sum of
    // 0 after a cancellation therefore means zeroed rows, not two sides that balance.
    double voucherSum(const QString& tc, const QString& labNo = "LB-0000001") {
        return lab.number("select sum(amt) from accounts where refno = ? and tc = ?", {labNo, tc});
    }
};

}  // namespace

TEST_P(Cancellation, TheBookingKeepsItsRowsAndItsFormerAmounts) {
    // Counted beforehand because a cancellation keeps the voucher rows and only empties their
    // amounts; the count has to be the same afterwards.
    const int lrRows =
        int(lab.number("select count(*) from accounts where refno = "
                       "'LB-0000001' and tc in ('LR', 'LP')"));
    // Without rows and amounts to begin with, the checks for kept rows and zero sums below would
    // also hold for a cancellation that did nothing.
    ASSERT_GT(lrRows, 0);
    ASSERT_GT(voucherSum("LR"), 0);
    const double otherBill = voucherSum("LR", "LB-0000002");
    core::app().currentUserName = "frontdesk1";
    // The reason is 300 characters long and 255 of them are kept, so a longer text is cut and does
    // not make the cancellation fail.
    ASSERT_TRUE(CancelLabBooking("LB-0000001", QString(300, QChar('r'))));

    EXPECT_EQ(labm("CancelLab", "LB-0000001"), "1");
    EXPECT_EQ(labm("canceluser", "LB-0000001"), "frontdesk1");
    EXPECT_EQ(labm("cancelreason", "LB-0000001"), QString(255, QChar('r')));
    const base::DateTime when = core::ToDate(
        lab.conn->query("select canceldate from labm where labno = 'LB-0000001'").value(0));
    // Serials count days, so 2.0 / 1440 is two minutes. The stamp is kept without seconds and may
    // lie almost a minute behind the clock, which a much tighter limit would not allow for.
    EXPECT_LT(std::abs(when.serial() - base::DateTime::now().serial()), 2.0 / 1440);
    EXPECT_EQ(when.second(), 0);
    for (const char* zeroed : {"ramt", "amt", "CONCA", "Paid", "IsUpLoaded"})
        EXPECT_EQ(lab.number(QString("select %1 from labm where labno = 'LB-0000001'")
                                 .arg(QLatin1String(zeroed))),
                  0)
            << zeroed;
    EXPECT_EQ(lab.number("select OriginalAmt from labm where labno = 'LB-0000001'"), 300);
    EXPECT_EQ(lab.number("select ORGamt from labm where labno = 'LB-0000001'"), 280);
    EXPECT_EQ(lab.number("select ORGCONCA from labm where labno = 'LB-0000001'"), 20);
    // What was paid is everything received: at booking and later.
    EXPECT_EQ(lab.number("select ORGPaid from labm where labno = 'LB-0000001'"), 250);
    EXPECT_EQ(lab.number("select bal from labm where labno = 'LB-0000001'"), 80);
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000001' and tc in "
                         "('LR', 'LP')"),
              lrRows);
    EXPECT_EQ(voucherSum("LR"), 0);
    EXPECT_EQ(voucherSum("LP"), 0);
    EXPECT_EQ(voucherSum("PP"), 0);
    // Each receipt stays in the register and is given back by a row of its own.
    EXPECT_EQ(lab.number("select sum(amt) from payment where labno = 'LB-0000001' and sno = 9"),
              50);
    EXPECT_EQ(lab.number("select count(*) from payment where labno = 'LB-0000001' and amt < 0"), 2);
    EXPECT_EQ(lab.text("select narr from payment where labno = 'LB-0000001' and amt = -50"),
              "Refund of receipt R-PP0001 on cancellation of LB-0000001");
    // Receipts and refunds cancel out: 50 in and 50 back for R-PP0001, and the same for the
    // receipt taken at booking.
    EXPECT_EQ(lab.number("select sum(amt) from payment where labno = 'LB-0000001'"), 0);
    EXPECT_EQ(testRows("LB-0000001"), 3);
    // The other booking is not touched.
    EXPECT_EQ(labm("CancelLab", "LB-0000002"), "");
    EXPECT_EQ(voucherSum("LR", "LB-0000002"), otherBill);

    QString labNo = "LB-0000001";
    EXPECT_TRUE(IsLabCancelled(labNo, QString()));
}

// A receipt the register holds in two rows, paid partly by card and partly in cash
// (an older register, whose receipts were not yet one row each): each part is given
// back in the mode it came in, by a row of its own.
TEST_P(Cancellation, AReceiptPaidInTwoModesIsGivenBackInEach) {
    // The table's primary key stands in the way of a second row for the same receipt, so the table
    // is rebuilt without it: rows set aside, table dropped, made again from its declaration with
    // the key words removed, rows put back.
    lab.conn->execute("create table payment_kept as select * from payment");
    lab.conn->execute("drop table payment");
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (t.name.compare("PAYMENT", Qt::CaseInsensitive) == 0) {
            QStringList unkeyed;
            for (QString f : t.fields) unkeyed << f.remove("Primary Key", Qt::CaseInsensitive);
            core::EnsureTable(unkeyed, t.name);
        }
    lab.conn->execute("insert into payment select * from payment_kept");
    lab.conn->execute(
        "insert into payment (rectno, labno, sno, paymode, amt, drcr) values ('R-PP0001', "
        "'LB-0000001', 10, 'R', 30, 'C')");
    ASSERT_TRUE(CancelLabBooking("LB-0000001", "wrong patient"));
    // The narration names the receipt given back, which picks out the two refunds of R-PP0001 from
    // that of the booking's own receipt.
    EXPECT_EQ(lab.rowsOf("select paymode, amt from payment where labno = 'LB-0000001' and amt < 0 "
                         "and narr like '%R-PP0001%' order by paymode"),
              QStringList({"C|-50", "R|-30"}));
    EXPECT_EQ(lab.number("select count(distinct rectno) from payment where labno = 'LB-0000001' "
                         "and amt < 0"),
              lab.number("select count(*) from payment where labno = 'LB-0000001' and amt < 0"));
    EXPECT_EQ(lab.number("select sum(amt) from payment where labno = 'LB-0000001'"), 0);
}

TEST_P(Cancellation, AnEmptyReasonIsTakenAndAMissingBookingIsAFailure) {
    EXPECT_TRUE(CancelLabBooking("LB-0000002", QString()));
    EXPECT_EQ(labm("CancelLab", "LB-0000002"), "1");
    // A lab number without a booking is answered with false, not an exception, and the count below
    // shows that only LB-0000002 was marked.
    EXPECT_FALSE(CancelLabBooking("LB-0000099", "typed"));
    EXPECT_EQ(lab.number("select count(*) from labm where cancellab = 1"), 1);
}

TEST_P(Cancellation, AFailureOfTheVoucherUpdateUndoesTheWholeCancellation) {
    // Makes updates of accounts fail, so the cancellation breaks off at the vouchers. The error
    // comes out as base::Error and the booking row has to read as before.
    lab.failOn("accounts", "update");
    EXPECT_THROW(CancelLabBooking("LB-0000001", "wrong patient"), base::Error);
    EXPECT_EQ(labm("CancelLab", "LB-0000001"), "");
    EXPECT_EQ(lab.number("select amt from labm where labno = 'LB-0000001'"), 280);
    EXPECT_EQ(lab.number("select paid from labm where labno = 'LB-0000001'"), 200);
    // coalesce turns null into -1, so these two checks tell a column that was never filled from
    // one that holds 0.
    EXPECT_EQ(lab.number("select coalesce(OriginalAmt, -1) from labm where labno = 'LB-0000001'"),
              -1);
    EXPECT_EQ(lab.number("select coalesce(ORGPaid, -1) from labm where labno = 'LB-0000001'"), -1);
    EXPECT_GT(voucherSum("LR"), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, Cancellation,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

namespace {

// The screen as the menu opens it, on the local file.
class CancellationScreen : public Cancellation {
protected:
    void SetUp() override {
        Cancellation::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
    }
    template <typename T>
    static T* c(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Opens "Lab Cancellation" from the menu and runs the steps on it; the screen
    // is left with Esc afterwards.
    void onScreen(const std::function<void(QWidget*)>& steps) {
        shell::MDIForm1 main;
        bool ran = false;
        // The steps are arranged first because runMenu comes back only when the screen has been
        // left; ran then catches a menu entry that never opened it.
        testsupport::whenShown("frmcancelationLab", [&](QWidget* w) {
            ran = true;
            steps(w);
            // Esc goes to the widget that has the keyboard, or to the screen itself when none has
            // it, as may happen once a focused button has been disabled.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                            Qt::Key_Escape);
        });
        main.runMenu("mnulabcancellation");
        EXPECT_TRUE(ran);
    }
    static void typeLabNo(QWidget* w, const QString& labNo) {
        auto* box = c<QLineEdit>(w, "Text2");
        box->setFocus();
        box->setText(labNo);
        // setText does not count as typing or as the end of an edit, so the Tab that leaves the
        // box is what makes the screen take the number.
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

}  // namespace

TEST_P(CancellationScreen, AManagerCancelsAPickedLabNumberAndResultEntryRefusesIt) {
    onScreen([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Lab Cancellation");
        EXPECT_FALSE(c<QPushButton>(w, "cmdCancelLab")->isEnabled());
        QString firstListed;
        // Leaving the box without a number brings up the list. Its first row is read before the
        // choice is made, since choosing closes it.
        testsupport::whenShown("lISTfORM", [&](QWidget* list) {
            auto* view = list->findChild<QTableView*>("DataGrid1");
            firstListed = view->model()->index(0, 0).data().toString().trimmed();
            testsupport::chooseInList(list, "LB-0000001");
        });
        typeLabNo(w, "");
        EXPECT_EQ(firstListed, "LB-0000002");  // highest first
        EXPECT_EQ(c<QLineEdit>(w, "Text2")->text(), "LB-0000001");
        c<QPushButton>(w, "cmdShow")->click();
        EXPECT_FALSE(c<QLineEdit>(w, "Text2")->isEnabled());
        EXPECT_FALSE(c<QPushButton>(w, "cmdShow")->isEnabled());
        EXPECT_EQ(c<QLabel>(w, "LblName")->text(), "Asha Rao");
        // Without chnuserdat the box shows the booking's day; with it on, the next test finds
        // today there.
        EXPECT_EQ(c<zvDate>(w, "zvtdate")->value().datePart(), day().datePart());
        c<QLineEdit>(w, "txtreasion")->setText("Booked twice");
        prompts.expectMessage("Are you sure you want to cancel the Lab no LB-0000001", ui::Yes)
            .expectMessage("This Lab No is canceled successfully");
        c<QPushButton>(w, "cmdCancelLab")->click();
        EXPECT_FALSE(c<QPushButton>(w, "cmdCancelLab")->isEnabled());
        auto* notice = c<QLabel>(w, "lblbillcancel");
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), "This Lab no is canceled");
        EXPECT_EQ(notice->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    });
    EXPECT_EQ(labm("cancelreason", "LB-0000001"), "Booked twice");
    EXPECT_EQ(labm("canceluser", "LB-0000001"), "tester");

    // Result entry and the report are opened straight, not from the screen, and each is expected
    // to turn the cancelled booking away with its own message.
    prompts.expectMessage("This (LB-0000001) Lab no has been canceled, so it can't be Edit ");
    results::OpenPerformTest("LB-0000001", QString());
    prompts.expectMessage("This (LB-0000001) Lab no has been canceled, so it can't be Print ");
    labreport::OpenLabReport("LB-0000001", true);
}

// With chnuserdat the Date box dates the cancellation and its refunds, from today;
// a day before the booking or after today is refused with nothing changed.
TEST_P(CancellationScreen, TheChosenDayDatesTheCancellationAndItsRefunds) {
    lab.setSetting("chnuserdat", "Y");
    const base::DateTime today = core::ServerNow().datePart();
    onScreen([&](QWidget* w) {
        auto* date = c<zvDate>(w, "zvtdate");
        EXPECT_FALSE(date->isEnabled()) << "nothing to date before a booking is shown";
        typeLabNo(w, "LB-0000001");
        c<QPushButton>(w, "cmdShow")->click();
        EXPECT_TRUE(date->isEnabled());
        EXPECT_EQ(date->value().datePart(), today);
        EXPECT_TRUE(c<QLabel>(w, "lblreceived")->text().contains("R-PP0001 50.00"))
            << c<QLabel>(w, "lblreceived")->text().toStdString();
        date->setValue(today.addDays(1));
        // Only the refusal is scripted, with no question before it, so the day is checked before
        // the user is asked to confirm.
        prompts.expectMessage("The cancellation cannot be dated after today. Nothing was changed.");
        c<QPushButton>(w, "cmdCancelLab")->click();
        date->setValue(day().addDays(-1));
        prompts.expectMessage("The cancellation cannot be dated before the booking (" +
                              day().format("dd/MMM/yyyy") + "). Nothing was changed.");
        c<QPushButton>(w, "cmdCancelLab")->click();
        EXPECT_EQ(labm("CancelLab", "LB-0000001"), "");
        // The booking's own day is the earliest that is taken; the day before it was refused just
        // above.
        date->setValue(day());
        prompts.expectMessage("Are you sure you want to cancel the Lab no LB-0000001", ui::Yes)
            .expectMessage("This Lab No is canceled successfully");
        c<QPushButton>(w, "cmdCancelLab")->click();
    });
    const auto dayOf = [&](const QString& sql) {
        return core::ToDate(lab.conn->query(sql).value(0)).datePart();
    };
    EXPECT_EQ(dayOf("select canceldate from labm where labno = 'LB-0000001'"), day().datePart());
    // The earliest and the latest refund both fall on the chosen day, so every refund is dated by
    // it and none by the clock.
    EXPECT_EQ(dayOf("select min(bdate) from payment where labno = 'LB-0000001' and amt < 0"),
              day().datePart());
    EXPECT_EQ(dayOf("select max(bdate) from payment where labno = 'LB-0000001' and amt < 0"),
              day().datePart());
}

TEST_P(CancellationScreen, ItsRefusalsChangeNothing) {
    struct Case {
        const char* name;
        const char* labNo;
        const char* role;
        std::vector<std::pair<const char*, ui::Answer>> prompts;
    };
    const std::vector<Case> cases = {
        {"empty lab number",
         "",
         "MANAGER",
         {{" Mandatory field Lab No is empty hence,Unable to process request", ui::Ok}}},
        {"answered No",
         "LB-0000001",
         "MANAGER",
         {{"Are you sure you want to cancel the Lab no LB-0000001", ui::No}}},
        {"not a manager",
         "LB-0000001",
         "USER",
         {{"Are you sure you want to cancel the Lab no LB-0000001", ui::Yes},
          {"You need Manager password to access this option", ui::Ok}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The role is looked at after the question: in the last case a plain user still answers
        // Yes and is refused only then.
        core::app().currentUserRole = k.role;
        onScreen([&](QWidget* w) {
            // An empty box opens the list of lab numbers; Esc leaves it with nothing chosen, so
            // the box stays empty for the checks.
            if (*k.labNo == 0)
                testsupport::whenShown("lISTfORM", [](QWidget* list) {
                    QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
                });
            typeLabNo(w, k.labNo);
            c<QPushButton>(w, "cmdShow")->click();
            // Scripted after Show, so these messages are the ones that Cancel Lab gives. None may
            // be left pending after the click.
            for (const auto& [text, answer] : k.prompts) prompts.expectMessage(text, answer);
            c<QPushButton>(w, "cmdCancelLab")->click();
            EXPECT_FALSE(prompts.pending());
        });
        EXPECT_EQ(lab.number("select count(*) from labm where cancellab = 1"), 0);
        EXPECT_EQ(lab.number("select amt from labm where labno = 'LB-0000001'"), 280);
    }
}

TEST_P(CancellationScreen, ACancelledBookingShowsItsReasonAndIsNotCancelledAgain) {
    ASSERT_TRUE(CancelLabBooking("LB-0000001", "Duplicate entry"));
    onScreen([&](QWidget* w) {
        typeLabNo(w, "LB-0000001");
        c<QPushButton>(w, "cmdShow")->click();
        EXPECT_EQ(c<QLineEdit>(w, "txtreasion")->text(), "Duplicate entry");
        EXPECT_TRUE(c<QLabel>(w, "lblbillcancel")->isVisible());
        // click() does nothing on a disabled button, so the clicked signal is raised directly to
        // reach the handler.
        prompts.expectMessage("This Lab no is already canceled");
        // "Cancel Lab" is disabled for it; its handler answers all the same.
        QMetaObject::invokeMethod(c<QPushButton>(w, "cmdCancelLab"), "clicked");
        EXPECT_FALSE(prompts.pending());
    });
}

TEST_P(CancellationScreen, AFailedCancellationSaysSoAndKeepsTheBooking) {
    lab.failOn("accounts", "update");
    onScreen([&](QWidget* w) {
        typeLabNo(w, "LB-0000001");
        c<QPushButton>(w, "cmdShow")->click();
        prompts.expectMessage("Are you sure you want to cancel the Lab no LB-0000001", ui::Yes)
            .expectMessage(
                "The database did not take it; nothing of it was stored. The details "
                "are in the error log " +
                core::ErrorLogPath() + ".")
            .expectMessage("Unable to cancel the Lab No");
        c<QPushButton>(w, "cmdCancelLab")->click();
        // The button stays enabled after a failure, unlike after a success, so the user can try
        // again without showing the booking anew.
        EXPECT_TRUE(c<QPushButton>(w, "cmdCancelLab")->isEnabled());
    });
    EXPECT_EQ(labm("CancelLab", "LB-0000001"), "");
}

INSTANTIATE_TEST_SUITE_P(LocalFile, CancellationScreen, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);

namespace {

// Two desks on one database: this one on the screen, the other a connection of
// its own.
class CancellationDesks : public CancellationScreen {};

}  // namespace

TEST_P(CancellationDesks, TheSecondDeskIsRefusedAndTheKeptAmountsStay) {
    // A second connection to the same database. CancelLabBooking works on it when it is passed as
    // the third argument and on the shared one otherwise.
    const db::ConnectionPtr other = lab.openDesk();
    onScreen([&](QWidget* w) {
        typeLabNo(w, "LB-0000001");
        c<QPushButton>(w, "cmdShow")->click();
        EXPECT_TRUE(c<QPushButton>(w, "cmdCancelLab")->isEnabled());
        EXPECT_FALSE(c<QLabel>(w, "lblbillcancel")->isVisible());
        // Meanwhile the other desk cancels it.
        ASSERT_TRUE(CancelLabBooking("LB-0000001", "Booked twice", other.get()));
        prompts.expectMessage("Are you sure you want to cancel the Lab no LB-0000001", ui::Yes)
            .expectMessage("This Lab no is canceled");
        c<QPushButton>(w, "cmdCancelLab")->click();
        EXPECT_FALSE(c<QPushButton>(w, "cmdCancelLab")->isEnabled());
        EXPECT_TRUE(c<QLabel>(w, "lblbillcancel")->isVisible());
        EXPECT_EQ(c<QLineEdit>(w, "txtreasion")->text(), "Booked twice");
    });
    // A second run would find ramt, amt and paid already at 0 and keep those as the former
    // amounts; 300, 280, 20 and 250 show that it did not happen.
    EXPECT_EQ(lab.rowsOf("select OriginalAmt, ORGamt, ORGCONCA, ORGPaid, cancelreason from labm "
                         "where labno = 'LB-0000001'"),
              QStringList{"300|280|20|250|Booked twice"});
    // Its two receipts given back once.
    EXPECT_EQ(lab.number("select count(*) from payment where labno = 'LB-0000001' and amt < 0"), 2);
}

INSTANTIATE_TEST_SUITE_P(Databases, CancellationDesks,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// A workstation's cancellation, stopped by KilledSave's hold at the register's
// refund, the last of its writes: run by the test below in a process of its own.
TEST(CancellingWorkstation, DISABLED_CancelsUntilKilled) {
    testsupport::ScriptedPrompter prompts;
    OpenWorkstation();
    // Set after OpenWorkstation, because the hold is put on the shared connection. The statement
    // is compared by its beginning, so the first refund row stops the run.
    HoldBefore("insert into payment");
    // Does not return while the hold works: the observer sleeps in a loop until the process is
    // killed.
    CancelLabBooking("LB-0000001", "killed in the middle");
    ADD_FAILURE() << "the cancellation was not held";
}

TEST_P(Cancellation, ACancellationKilledInTheMiddleLeavesTheBookingAsItWas) {
    // All three tables are read before the kill, because the updates of the booking and the
    // vouchers have been sent by the time the register is reached and must be gone afterwards.
    const QStringList before = lab.rowsOf(
        "select ramt, amt, conca, paid, cancellab, originalamt, orgpaid, isuploaded from labm "
        "where labno = 'LB-0000001'");
    const QStringList books = lab.rowsOf(
        "select vcode, tc, acode, drcr, amt from accounts where refno = 'LB-0000001' order by "
        "vcode, drcr");
    const QStringList register_ =
        lab.rowsOf("select rectno, amt from payment where labno = 'LB-0000001' order by sno");
    // Returns false when the workstation ends or two minutes pass without the hold; the
    // comparisons below would then prove nothing, so the test stops here.
    ASSERT_TRUE(KillWhenHeld("CancellingWorkstation.DISABLED_CancelsUntilKilled", lab));
    EXPECT_EQ(lab.rowsOf("select ramt, amt, conca, paid, cancellab, originalamt, orgpaid, "
                         "isuploaded from labm where labno = 'LB-0000001'"),
              before);
    EXPECT_EQ(lab.rowsOf("select vcode, tc, acode, drcr, amt from accounts where refno = "
                         "'LB-0000001' order by vcode, drcr"),
              books);
    EXPECT_EQ(lab.rowsOf("select rectno, amt from payment where labno = 'LB-0000001' order by sno"),
              register_);
    // Nothing of the killed one holds the booking: it is cancelled now, once.
    ASSERT_TRUE(CancelLabBooking("LB-0000001", "again"));
    // 280 and 250 are the full amounts, so the new cancellation started from the untouched booking
    // and not from a half-emptied one.
    EXPECT_EQ(lab.rowsOf("select ORGamt, ORGPaid, cancelreason from labm where labno = "
                         "'LB-0000001'"),
              QStringList{"280|250|again"});
}

// A cancellation whose commit is cut on the way says what the database kept of it,
// whatever another desk writes of the booking meanwhile (its sample collection mark).
class CancellationLostCommit : public Cancellation {};

TEST_P(CancellationLostCommit, TellsWhatTheDatabaseKeptOfACancellationWhoseCommitWasCut) {
    BookingEntry third = entry({"ESR"}, "LB-0000003");
    ASSERT_TRUE(save(third));
    // Each case takes the next number, so this list must be at least as long as kLostCommits.
    const char* labs[] = {"LB-0000001", "LB-0000002", "LB-0000003"};
    int n = 0;
    for (const testsupport::LostCase& c : testsupport::kLostCommits) {
        SCOPED_TRACE(c.name);
        const QString labNo = QLatin1String(labs[n++]);
        testsupport::LostCommitDesk desk(lab);
        desk.reconnect = c.reconnect;
        desk.meanwhile = [&] {
            desk.other->execute("update labm set iscollected = 1 where labno = ?", {labNo});
        };
        desk.arm(c.cut);
        testsupport::ExpectLostEnd(prompts, c, "the cancellation", "lab no. " + labNo,
                                   [&] { CancelLabBooking(labNo, "cut"); });
        EXPECT_TRUE(desk.cutter.cutMade());
        EXPECT_EQ(desk.asked, 1);
        // With the cut before the answer the commit had already reached the database, so the mark
        // is 1; with any other cut it did not arrive and the mark reads 0.
        const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
        EXPECT_EQ(lab.number("select cancellab from labm where labno = ?", {labNo}), kept ? 1 : 0);
    }
}

// Needs a server that the commit travels to, so the local file is left out.
INSTANTIATE_TEST_SUITE_P(Databases, CancellationLostCommit, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);
