// The booking screen keeps what the front desk types, typed as fast as a clerk
// types it: keys sent one after another to whatever holds the focus, with no pause
// for the screen between them.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "app/accounts/BalancePayment.h"
#include "app/booking/BookingGrid.h"
#include "app/booking/BookingMasters.h"

#include <QToolTip>

namespace {

using namespace bookingtest;
using booking::colRate;
using booking::colTestId;

class BookingScreenTyping : public ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A test the laboratory computes from others: the library gives it no rate.
        db.exec(
            "insert into testlib (code, name, dcode, lcode, rate, grp, ismain, ispf, isgrp, "
            "ispkg, sno) values ('IBIL', 'Indirect Bilirubin', 'BIO', 'BH1', 0, 'IBIL', 'Y', "
            "'N', 'N', 'N', 3)");
        db.exec("insert into testlibtr (mcode, scode, sno) values ('IBIL', 'IBIL', 1)");
    }

    // Each key to the control that has the focus when it arrives, as the keyboard
    // sends it: nothing runs in between but what the key itself sets off.
    void typeFast(const QString& keys) {
        for (const QChar ch : keys) {
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : screen.data();
            if (ch == QLatin1Char('\r'))
                QTest::keyClick(to, Qt::Key_Return);
            else
                QTest::keyClick(to, ch.toLatin1());
        }
        settle();
    }
    // A later payment of the booking, as the Balance Payments screen of another desk
    // takes it.
    void payLater(const QString& receiptNo, double amount) {
        accounts::BalancePayment p;
        p.labNo = QStringLiteral("LB-0000007");
        p.date = core::ServerNow();
        p.receiptNo = receiptNo;
        p.amount = amount;
        p.patientCode = QStringLiteral("NEW32");
        core::Notices notices;
        accounts::SaveBalancePayment(p, notices);
    }
    QString stored(const char* column) {
        return db.value(QStringLiteral("select %1 from labm where labno = 'LB-0000007'")
                            .arg(QLatin1String(column)));
    }
};

TEST_F(BookingScreenTyping, CreditIsSavedByOneClick) {
    open();
    startBooking("NEW30");
    enter("Text3", "asha rao");
    book("CBC");
    focusOn("pmode");
    press(Qt::Key_Down);
    EXPECT_EQ(text("pmode"), "CREDIT");
    // What the screen shows follows the choice before the save.
    EXPECT_EQ(text("tamtPAID"), "0");
    EXPECT_EQ(text("balamt"), text("amttot"));
    EXPECT_NE(text("balamt"), "0.00");
    press(Qt::Key_F2);
    EXPECT_EQ(stored("cashval"), "CREDIT");
    EXPECT_EQ(stored("paid"), "0");
    EXPECT_FALSE(c("cmdsave")->isEnabled());
}

TEST_F(BookingScreenTyping, CodesTypedFastAfterATestWithoutARateGoWhereCodesGo) {
    open();
    startBooking("NEW31");
    enter("Text3", "asha rao");
    grid()->setFocus();
    settle();
    grid()->setCurrent(1, colTestId);
    typeFast(QStringLiteral("CBC\rIBIL\rGLU\rESR\r"));
    EXPECT_EQ(cell(1, colTestId), "CBC");
    EXPECT_EQ(cell(2, colTestId), "IBIL");
    EXPECT_EQ(cell(2, colRate), "0.00");
    EXPECT_EQ(cell(3, colTestId), "GLU");
    EXPECT_EQ(cell(4, colTestId), "ESR");
    EXPECT_EQ(text("TOTTEST"), "4");
    EXPECT_EQ(text("Testamt"), "380.00");
}

// More paid than the booking owes (after what was paid later) is asked about, as
// at a later payment; No keeps the booking on screen with the focus in Paid. A
// payment another desk took while the booking was being changed stops its save,
// which shows the new later payments and their balance for the clerk to look at.
// A booking date typed that is no date is refused by F2 and by Save as by leaving
// its box, the focus back in the date and nothing stored, never saved as today's;
// the date mended, the booking is stored on that day. The keys go to whatever
// holds the focus, as the keyboard sends them.
TEST_F(BookingScreenTyping, ABookingDateThatIsNoDateIsRefusedByF2AndSave) {
    open();
    startBooking("NEW33");
    enter("Text3", "asha rao");
    book("CBC");
    auto* date = c<zvDate>("zvDate1");
    const std::pair<const char*, const char*> bad[] = {
        {"31022026", "31/02/2026"}, {"31112026", "31/11/2026"}, {"32012026", "32/01/2026"},
        {"15132026", "15/13/2026"}, {"00112026", "00/11/2026"}, {"30002026", "30/00/2026"}};
    for (const bool bySave : {false, true})
        for (const auto& [typed, shown] : bad) {
            SCOPED_TRACE(std::string(typed) + (bySave ? " Save" : " F2"));
            date->setFocus();
            settle();
            ASSERT_EQ(focus(), date->dayBox());
            const QString message =
                QStringLiteral("The date %1 does not exist. Please enter a valid date.")
                    .arg(QLatin1String(shown));
            prompts.expectMessage(message);
            typeFast(QLatin1String(typed));
            if (bySave)
                click("cmdsave");
            else
                press(Qt::Key_F2);
            EXPECT_FALSE(prompts.pending());
            EXPECT_EQ(prompts.messages().last(), message);
            EXPECT_EQ(db.value("select count(*) from labm"), "2") << "nothing stored";
            EXPECT_EQ(focus(), date->dayBox());
            EXPECT_TRUE(c("cmdsave")->isEnabled());
        }
    typeFast("28022026");
    press(Qt::Key_F2);
    EXPECT_EQ(
        core::ToDate(db.conn->query("select tdate from labm where labno = 'LB-0000007'").value(0))
            .datePart(),
        base::DateTime::fromParts(2026, 2, 28));
}

// A click on Name after a date that is no date is refused with the message, the
// focus back in the date; a name typed on there is told again, never dropped
// without a word, and the name box is left as it was.
TEST_F(BookingScreenTyping, AClickAwayFromANoDateIsToldAndWhatIsTypedNextToo) {
    open();
    startBooking("NEW34");
    auto* date = c<zvDate>("zvDate1");
    date->setFocus();
    settle();
    const QString message =
        QStringLiteral("The date 31/02/2026 does not exist. Please enter a valid date.");
    prompts.expectMessage(message);
    typeFast("31022026");
    QTest::mouseClick(c("Text3"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(focus(), date->dayBox());
    prompts.expectMessage(message).expectMessage(message);
    typeFast("ra");
    EXPECT_FALSE(prompts.pending()) << "each letter typed on is told";
    EXPECT_EQ(text("Text3"), "");
    EXPECT_EQ(focus(), date->dayBox());
    // The date mended, the name goes where it is typed.
    typeFast("28022026");
    QTest::mouseClick(c("Text3"), Qt::LeftButton);
    settle();
    typeFast("ravi");
    EXPECT_EQ(text("Text3"), "ravi");
}

TEST_F(BookingScreenTyping, PaidAboveWhatTheBookingOwesIsAskedAbout) {
    db.setting("LBMDTEST", "Y");
    open();
    startBooking("NEW32");
    enter("Text3", "asha rao");
    book("CBC");  // 200
    book("GLU");  // 100 and 12 % tax: 312 in all
    enter("tamtPAID", "400");
    prompts.expectMessage("The amount is more than the balance of 312.00. Do you want to go on?",
                          ui::No);
    click("cmdsave");
    EXPECT_EQ(db.value("select count(*) from labm"), "2");
    EXPECT_TRUE(c("cmdsave")->isEnabled());
    EXPECT_EQ(focus(), c<zvTextBox>("tamtPAID")->textBox());
    EXPECT_EQ(text("tamtPAID"), "400");
    EXPECT_EQ(text("balamt"), "-88.00");
    // What is owed exactly is saved without a question.
    QTest::keyClicks(focus(), "200");
    tab();
    click("cmdsave");
    EXPECT_EQ(stored("paid"), "200");

    payLater("R-00000050", 100);
    screen->FILLDETAILS("LB-0000007");
    EXPECT_EQ(text("lblOtherPayVal"), "100.00");
    click("cmdedit");
    enter("tamtPAID", "250");
    prompts.expectMessage("The amount is more than the balance of 212.00. Do you want to go on?",
                          ui::No);
    click("cmdsave");
    EXPECT_EQ(stored("paid"), "200");
    enter("tamtPAID", "190");
    payLater("R-00000051", 12);
    prompts.expectMessage(
        "Another payment of lab no. LB-0000007 was taken while it was being changed: its later "
        "payments are now 112.00. The booking is not saved; check the amount paid and save it "
        "again.");
    click("cmdsave");
    EXPECT_EQ(stored("paid"), "200");
    EXPECT_TRUE(c("cmdsave")->isEnabled());
    EXPECT_EQ(text("lblOtherPayVal"), "112.00");
    EXPECT_EQ(text("balamt"), "10.00");
    click("cmdsave");
    EXPECT_EQ(stored("paid"), "190");
    EXPECT_FALSE(c("cmdsave")->isEnabled());
    EXPECT_EQ(text("lblOtherPayVal"), "112.00");
}

}  // namespace

namespace {

// "Concession By" keeps what the clerk typed there: a code of the master, with the
// master's description, or a name the master does not hold (its list left with
// Esc), with no description of its own; a name longer than the column keeps is
// stopped at its length with a word at the box. What stands is stored.
TEST_F(BookingScreenTyping, ConcessionByIsKeptAsTyped) {
    db.setting("lbConc", "Y");
    struct Case {
        const char *patient, *typed, *stored, *description;
        bool full;
    };
    const Case cases[] = {{"NEW40", "CA1", "CA1", "Staff concession", false},
                          {"NEW41", "Dr Rao", "Dr Rao", "", false},
                          {"NEW42", "Dr Ramakrishnan", "Dr Ramakri", "", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        open();
        startBooking(k.patient);
        enter("Text3", "asha rao");
        book("CBC");
        QString told;
        picktest::whenShown("frmLabConcession", [&k, &told](QWidget* d) {
            auto* box = d->findChild<QLineEdit*>("tconcauth");
            box->setFocus();
            QTest::keyClicks(box, k.typed);
            told = QToolTip::isVisible() ? QToolTip::text() : QString();
            // The list opens for a name it does not hold; Esc leaves it.
            if (QLatin1String(k.typed) != QLatin1String("CA1"))
                picktest::whenShown("lISTfORM", [](QWidget* list) {
                    QTest::keyClick(list->focusWidget() ? list->focusWidget() : list,
                                    Qt::Key_Escape);
                });
            QTest::keyClick(box, Qt::Key_Return);
            QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        focusOn("fg1");
        press(Qt::Key_F7);
        EXPECT_EQ(told, k.full ? booking::FullBoxText(10) : QString());
        EXPECT_EQ(text("tconcauth"), k.stored);
        EXPECT_EQ(text("tconcdescr"), k.description);
        press(Qt::Key_F2);
        EXPECT_EQ(db.value(QStringLiteral("select concauth from labm where pcode = '%1'")
                               .arg(QLatin1String(k.patient))),
                  k.stored);
        EXPECT_EQ(db.value(QStringLiteral("select concdescr from labm where pcode = '%1'")
                               .arg(QLatin1String(k.patient))),
                  k.description);
        screen->exitbtn();
        QToolTip::hideText();
    }
}

}  // namespace

namespace {

// A booking dated back is paid on its day: the date of Payment Mode follows the day
// typed in Date, until the clerk types another there, and is stored so.
TEST_F(BookingScreenTyping, ThePaymentsDateFollowsTheBookingsDay) {
    open();
    startBooking("NEW45");
    enter("Text3", "asha rao");
    book("CBC");
    const base::DateTime booked = core::ServerNow().datePart().addDays(-3);
    QTest::mouseClick(c<zvDate>("zvDate1")->dayBox(), Qt::LeftButton);
    typeFast(booked.format("ddMMyyyy"));
    tab();
    ASSERT_EQ(c<zvDate>("zvDate1")->value().datePart(), booked);
    press(Qt::Key_F7, Qt::ControlModifier);
    focusOn("cmbpaymode");
    press(Qt::Key_Down);
    EXPECT_EQ(text("cmbpaymode"), "BANK");
    EXPECT_EQ(c<zvDate>("TDATE")->value().datePart(), booked);
    enter("TCHQNO", "000777");
    enter("TBANK", "State Bank");
    press(Qt::Key_F2);
    EXPECT_EQ(core::ToDate(
                  db.conn->query("select chqdt from payment where labno = 'LB-0000007'").value(0))
                  .datePart(),
              booked);

    // A date the clerk typed there stays, whatever the booking's day becomes.
    startBooking("NEW46");
    enter("Text3", "ravi shah");
    book("GLU");
    const base::DateTime cheque = booked.addDays(-40);
    press(Qt::Key_F7, Qt::ControlModifier);
    focusOn("cmbpaymode");
    press(Qt::Key_Down);
    QTest::mouseClick(c<zvDate>("TDATE")->dayBox(), Qt::LeftButton);
    typeFast(cheque.format("ddMMyyyy"));
    tab();
    QTest::mouseClick(c<zvDate>("zvDate1")->dayBox(), Qt::LeftButton);
    typeFast(booked.format("ddMMyyyy"));
    tab();
    ASSERT_EQ(c<zvDate>("zvDate1")->value().datePart(), booked);
    EXPECT_EQ(c<zvDate>("TDATE")->value().datePart(), cheque);
}

}  // namespace
