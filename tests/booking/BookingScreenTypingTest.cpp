// The booking screen keeps what the front desk types, typed as fast as a clerk
// types it: keys sent one after another to whatever holds the focus, with no pause
// for the screen between them.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "app/booking/BookingGrid.h"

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

}  // namespace
