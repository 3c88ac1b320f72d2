// The balance detail of a lab number, opened as the Balance Payments screen opens
// it: the signed postings of the period, the lab number's balance, and the
// receipts reprinted from it.
#include "ReportsFixture.h"
#include "app/accounts/PaymentServices.h"
#include "app/printing/repwinView.h"
#include "app/reports/FrmreceiptBalanceReport.h"
#include "platform/ui/Grid.h"

using namespace reportstest;
using reports::FrmreceiptBalanceReport;
using testsupport::whenShown;

namespace {

class BalanceDetail : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The receipts' layouts, as a laboratory has them.
        testsupport::CreateDeclaredTables({"Dosformat"});
        lab.conn->execute(
            "insert into dosformat (rcthd1, rctft1, lmargin, tmargin, pglen) values ('CITY "
            "LABORATORY', 'Thank you', 0.75, 0.5, 11)");
        lab.conn->execute(
            "insert into rformat (rctwnhd, rctwnft) values ('{\\rtf1 CITY LABORATORY\\par}', "
            "'{\\rtf1 Thank you\\par}')");
        labNo = book("", at(5, 9), 1000, 300);
        payLater(labNo, 200, at(6, 11));
    }
    FrmreceiptBalanceReport* openDetail(int from, int to) {
        accounts::OpenBalanceDetail(labNo, at(from, 0), at(to, 0), frame.get());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FrmreceiptBalanceReport*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
    static QStringList column(FrmreceiptBalanceReport* d, int c) {
        QStringList out;
        for (int r = 1; r < d->fg1->rows(); ++r) out << d->fg1->textMatrix(r, c);
        return out;
    }
    QString labNo;
};

}  // namespace

TEST_P(BalanceDetail, PostingsAreSignedAndTheLastRowIsTheLabNumbersBalance) {
    FrmreceiptBalanceReport* d = openDetail(5, 6);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Balance Detail");
    EXPECT_EQ(d->fg1->cols(), 14);
    EXPECT_EQ(d->fg1->textMatrix(0, 1), "Receipt No");
    EXPECT_EQ(d->fg1->colWidth(7), 0);
    EXPECT_EQ(column(d, 4), (QStringList{"1000", "-300", "-200", "500"}));
    EXPECT_EQ(column(d, 0), (QStringList{"...", "...", "...", "Balance"}));
    EXPECT_EQ(column(d, 13).mid(0, 3), (QStringList{"LR", "LP", "PP"}));
    d->CmdOk->click();
    settle();

    // A bill before the period is not listed, and still counts in the balance.
    d = openDetail(6, 6);
    ASSERT_TRUE(d);
    EXPECT_EQ(column(d, 4), (QStringList{"-200", "500"}));
    d->close();

    // Nothing in the period: the message, and the empty grid stays open.
    prompts.expectMessage("Data Not Found");
    d = openDetail(9, 9);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fg1->rows(), 1);
    EXPECT_EQ(d->fg1->textMatrix(0, 4), "Amount");
}

TEST_P(BalanceDetail, ADoubleClickOnAPaymentReprintsItsReceiptInTheChosenStyle) {
    FrmreceiptBalanceReport* d = openDetail(5, 6);
    ASSERT_TRUE(d);
    lab.setSetting("lbrcprnstyl", " w ");
    bool shown = false;
    whenShown("frmcrybalancepaymentreceipt", [&shown](QWidget* w) {
        shown = true;
        w->close();
    });
    d->fg1_DblClick(3, 0);
    EXPECT_TRUE(shown);

    // Any other style, blank too: the text receipt in the page window; a bill row,
    // another column and the balance row print nothing.
    lab.setSetting("lbrcprnstyl", "");
    d->fg1_DblClick(3, 0);
    d->fg1_DblClick(1, 0);
    d->fg1_DblClick(3, 1);
    d->fg1_DblClick(4, 0);
    std::vector<printing::repwinView*> views;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<printing::repwinView*>(w)) views.push_back(v);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->pageCount(), 1);
    delete views[0];
}

INSTANTIATE_TEST_SUITE_P(Backends, BalanceDetail,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
