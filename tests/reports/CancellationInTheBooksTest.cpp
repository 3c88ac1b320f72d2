// A cancelled booking that had been paid: the money given back is in the books,
// so the collection of the receipts and the revenue of the bookings agree over a
// period that holds both, and the day of the payment still shows the money taken.
#include "ReportsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/reports/frmCollectionReport.h"
#include "app/reports/frmtotcollect.h"

using namespace reportstest;

namespace {

class CancellationInTheBooks : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Paid whole at booking, then cancelled; paid in part and paid off later.
        cancelled = book("", at(5, 9), 999, 999);
        kept = book("", at(5, 10), 800, 500);
        payLater(kept, 300, at(6, 11));
        core::app().currentUserName = QStringLiteral("manager1");
        ASSERT_TRUE(booking::CancelLabBooking(cancelled, QStringLiteral("Wrong patient")));
        today = base::DateTime::today();
    }
    // The preview of a money report over a period.
    template <class Screen>
    Job previewed(const char* menu, const base::DateTime& from, const base::DateTime& to) {
        auto* s = open<Screen>(menu);
        s->zvDate1->setValue(from);
        s->zvDate2->setValue(to);
        press(s, "cmdPreview");
        s->close();
        return jobs.back();
    }
    Job collection(const base::DateTime& from, const base::DateTime& to) {
        return previewed<reports::frmCollectionReport>("MNUCollRep", from, to);
    }
    Job revenue(const base::DateTime& from, const base::DateTime& to) {
        return previewed<reports::frmtotcollect>("Mnutotcoll", from, to);
    }
    static double total(const Job& j, const QString& caption) {
        double s = 0;
        for (const QString& v : j.column(caption)) s += v.toDouble();
        return s;
    }
    QString cancelled, kept;
    base::DateTime today;
};

}  // namespace

TEST_P(CancellationInTheBooks, TheRefundIsARegisterRowOfTheCancellationAndTheBooksAgree) {
    // The register: the payment as it was, and the refund dated the cancellation,
    // by its user, under a receipt number of its own, in the pay mode of the payment.
    const QString receipt = lab.text("select rctno from labm where labno = ?", {cancelled});
    EXPECT_EQ(lab.rowsOf("select rectno, amt, drcr, paymode, username from payment where labno = "
                         "? order by sno",
                         {cancelled}),
              (QStringList{receipt + "|999|C|C|tester", "R-00000003|-999|D|C|manager1"}));
    EXPECT_EQ(lab.text("select narr from payment where amt < 0"),
              "Refund of receipt " + receipt + " on cancellation of " + cancelled);
    EXPECT_EQ(
        core::ToDate(lab.conn->query("select bdate from payment where amt < 0").value(0)),
        core::ToDate(
            lab.conn->query("select canceldate from labm where labno = ?", {cancelled}).value(0)));

    // The days of the bookings and payments, without the cancellation: the money
    // taken is there.
    const Job paymentDays = collection(at(5, 0), at(6, 0));
    EXPECT_EQ(paymentDays.column("Lab No."), (QStringList{cancelled, kept, kept}));
    EXPECT_EQ(paymentDays.column("Receipt Amount"), (QStringList{"999", "500", "300"}));

    // Through the cancellation: the refund on its day, and the money kept is what
    // the bookings' revenue says was paid.
    const Job all = collection(at(5, 0), today);
    EXPECT_EQ(all.column("Lab No."), (QStringList{cancelled, kept, kept, cancelled}));
    EXPECT_EQ(all.column("Receipt Amount"), (QStringList{"999", "500", "300", "-999"}));
    EXPECT_EQ(all.column("Receipt Date").back(), today.format("dd/MMM/yyyy"));
    EXPECT_EQ(all.column("Username").back(), "manager1");
    const Job books = revenue(at(5, 0), today);
    EXPECT_EQ(books.column("Lab No."), (QStringList{cancelled, kept}));
    EXPECT_EQ(books.column("Paid Amt"), (QStringList{"0", "800"}));
    EXPECT_EQ(total(all, "Receipt Amount"), 800);
    EXPECT_EQ(total(books, "Paid Amt"), total(all, "Receipt Amount"));

    // The day of the cancellation alone gives the money back.
    EXPECT_EQ(collection(today, today).column("Receipt Amount"), QStringList{"-999"});
}

INSTANTIATE_TEST_SUITE_P(Databases, CancellationInTheBooks,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
