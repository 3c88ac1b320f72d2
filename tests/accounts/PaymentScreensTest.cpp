/*
 * Drives the payment screens as a cashier would, through menus, key strokes and button clicks, and
 * then checks the database rows, the messages and the printed receipts. The fixture opens a main
 * window over a prepared lab database, and its helpers type, click and read receipts back.
 * Expected messages and window callbacks have to be set up before the click that brings them up.
 * Some tests play a second desk on a connection of its own, and the last two cut the connection
 * during a commit. The bookings come from book(total, advance), whose own receipt takes the first
 * number.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "PaymentsFixture.h"
#include "app/accounts/PaymentEntry.h"
#include "app/accounts/PaymentServices.h"
#include "app/accounts/frmBalancepaymentReceipt.h"
#include "app/accounts/frmbalancepayment.h"
#include "app/accounts/frmpayments.h"
#include "app/booking/LabCancellation.h"
#include "app/core/Statements.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "app/printing/repwinView.h"
#include "app/receipts/BalancePaymentReceipt.h"
#include "app/receipts/TextReceipts.h"
#include "app/receipts/frmcrybalancepaymentreceipt.h"
#include "app/shell/AccountsMenus.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/MainMenu.h"
#include "app/shell/ReceiptMenus.h"
#include "app/shell/ReportMenus.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "support/LostCommitDesk.h"
#include "support/WhenShown.h"

using namespace accounts;
using testsupport::whenShown;

namespace {

// The booking day the screens show; the periods and the dates before the booking are counted from
// it.
const base::DateTime kDay = base::DateTime::fromParts(2023, 12, 15);

// Adds to the payments fixture what the screens need: the permission and receipt format tables, a
// text printer without its dialog, the registered menus and a visible main window.
class PaymentScreens : public paymentstest::Payments {
protected:
    void SetUp() override {
        Payments::SetUp();
        // Neither a skip nor a fatal failure in the base set-up stops this function by itself, and
        // the lines below need the database.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables(
            {"userperm", "tagmemo", "panel", "rformat", "printset", "Dosformat"});
        // The receipts as the booking's own receipts print them: the Windows
        // receipt's heading and footing, the text receipt's format, and the text
        // printer writing to a work file.
        lab.conn->execute(
            "insert into rformat (rctwnhd, rctwnft) values ('{\\rtf1 CITY LABORATORY\\par}', "
            "'{\\rtf1 Thank you\\par}')");
        lab.conn->execute(
            "insert into dosformat (rcthd1, rcthd2, rcthd3, rcthd4, rcthd5, rctft1, rctft2, "
            "rctft3, rctft4, rctft5, lmargin, tmargin, pglen) values ('CITY LABORATORY', '', '', "
            "'', '', '', '', '', 'Thank you', '', 0.75, 0.5, 11)");
        lab.setSetting("sypg12inch", "N");
        printing::InitPrinterControlCodes();
        // Answers the print options in place of the dialog, which would wait for a user. The file
        // name must match the one printedReceipt() reads.
        printing::textPrintOptionsAsker() = [] {
            printing::TextPrintOptions o;
            o.filname = QStringLiteral("receipt.txt");
            return std::optional(o);
        };
        // runMenu finds the screens through these registrations.
        shell::RegisterAccountsMenuActions();
        shell::RegisterReportMenuActions();
        shell::RegisterReceiptMenuActions();
        frame = std::make_unique<shell::MDIForm1>();
        frame->show();
        // Qt gives keyboard focus only within the active window, and the tests rely on focus
        // moving between boxes.
        QApplication::setActiveWindow(frame.get());
    }
    void TearDown() override {
        // The frame and the screens inside it go first, while the database they use is still
        // there.
        frame.reset();
        // The payment services and the options asker outlive a test, so both are put back for the
        // next one.
        paymentServices() = PaymentServices{};
        printing::textPrintOptionsAsker() = &printing::fileName::ask;
        Payments::TearDown();
    }
    template <typename Screen>
    Screen* open(const char* entry) {
        // Returns null when the menu opened no such screen, for instance because a permission was
        // missing, so callers check the result. An earlier screen of the same type that is still
        // alive could be found instead of the new one.
        frame->runMenu(entry);
        return frame->findChild<Screen*>();
    }
    void type(QWidget* box, const QString& text) {
        box->setFocus();
        // Typing goes through key events, so the box sees an edit by the user; setText on a line
        // edit does not count as one. The forms treat a typed receipt number differently from a
        // proposed one.
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
        QTest::keyClicks(box, text);
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Balance Payments opened from the menu with the lab number shown, its balance
    // as the screen shows it.
    frmbalancepayment* showingBalance(const QString& labNo, const QString& balance) {
        auto* s = open<frmbalancepayment>("mnupayment");
        // This function returns a value, so it cannot use a fatal assertion; the caller asserts on
        // the pointer.
        if (!s) return nullptr;
        click(s->CMDADD);
        type(s->tlabno, labNo);
        click(s->cmdshowlabno);
        EXPECT_EQ(s->lblBalance->text(), balance);
        return s;
    }
    // The pages of the Windows payment receipt, one text each, when its window
    // shows; then closes it.
    void readReceiptWindow(QStringList& pages) {
        // Only registers the callback, so it has to be called before the click that opens the
        // window. The list is held by reference and must live until then.
        whenShown("frmcrybalancepaymentreceipt", [&pages](QWidget* w) {
            auto* window = qobject_cast<receipts::frmcrybalancepaymentreceipt*>(w);
            // Without a report the list stays empty, which the caller's check of the page count
            // reports.
            if (window && window->receipt().report) {
                const auto& layout = window->receipt().report->layout();
                for (int p = 0; p < layout.pageCount(); ++p) {
                    QStringList texts;
                    for (const auto& v : layout.dumpPage(p))
                        texts << v.toObject().value("text").toString();
                    pages << texts.join('|');
                }
            }
            // Closed whatever was found, so that the click that opened the window can return.
            w->close();
        });
    }
    // The pages of the text receipts' preview window, which it then closes.
    static int previewPages() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* view = qobject_cast<printing::repwinView*>(w)) {
                const int pages = view->pageCount();
                delete view;
                return pages;
            }
        // -1 tells a preview that never opened from one without pages.
        return -1;
    }
    // What the text printer wrote, read and removed.
    QString printedReceipt() {
        // A missing file gives an empty text, which is how a test sees that nothing was printed.
        QFile f(lab.folder.file("receipt.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString text = QString::fromLatin1(f.readAll());
        f.close();
        // Removed so that the next reading cannot pick up this receipt again.
        f.remove();
        return text;
    }

    // Owns the main window and, through it, the screens opened from the menu.
    std::unique_ptr<shell::MDIForm1> frame;
};

}  // namespace

// The lab number's search list shows in its "bal" column what each booking owes,
// after its later payments too, with the patient's mobile and without.
TEST_P(PaymentScreens, TheLabNumberListShowsWhatEachBookingOwes) {
    const QString owing = book(1000, 300);
    const QString paid = book(500, 500);
    core::Notices notices;
    // The booking now owes 1000 - 300 - 200 = 500. A list that knew only the advance would show
    // 700.
    SaveBalancePayment(payment(owing, "R-00000050", 200), notices);
    for (const bool withPatient : {true, false}) {
        SCOPED_TRACE(withPatient);
        QStringList seen;
        // The list opens inside PickLabNumber below, so the callback that reads it and makes the
        // choice is registered first.
        whenShown("lISTfORM", [&](QWidget* list) {
            auto* grid = list->findChild<QTableView*>("DataGrid1");
            ASSERT_TRUE(grid);
            const QAbstractItemModel* m = grid->model();
            int lab = -1, bal = -1;
            // The columns are found by their headings, since their positions need not be the same
            // with and without the patient's mobile.
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString h = m->headerData(c, Qt::Horizontal).toString();
                if (h.compare("labno", Qt::CaseInsensitive) == 0) lab = c;
                if (h.compare("bal", Qt::CaseInsensitive) == 0) bal = c;
            }
            ASSERT_GE(lab, 0);
            ASSERT_GE(bal, 0);
            for (int r = 0; r < m->rowCount(); ++r)
                seen << m->index(r, lab).data().toString().trimmed() + " " +
                            m->index(r, bal).data().toString();
            // Choosing a row ends the list and lets PickLabNumber return that lab number.
            testsupport::chooseInList(list, owing);
        });
        EXPECT_EQ(PickLabNumber("NONE", withPatient, frame.get(), nullptr), owing);
        // A booking paid in full stays in the list, with 0.
        EXPECT_EQ(seen, (QStringList{owing + " 500", paid + " 0"}));
    }
}

TEST_P(PaymentScreens, ACashierListsTheBalancesAndTakesAPaymentByCheque) {
    const QString owing = book(1000, 300);
    // W selects the Windows receipt; the reprint test uses D for the text receipt.
    lab.setSetting("lbrcprnstyl", "W");
    auto* s = open<frmbalancepayment>("mnupayment");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->parentWidget()->windowTitle(), "Balance Payment");
    // The only booking is of the day before, so this period is empty and the screen says so.
    s->zvDate1->setValue(kDay.addDays(1));
    s->zvDate2->setValue(kDay.addDays(1));
    prompts.expectMessage("Data Not Found");
    click(s->cmdShow);
    s->zvDate1->setValue(kDay);
    s->zvDate2->setValue(kDay);
    click(s->cmdShow);
    // One heading row and one booking.
    ASSERT_EQ(s->fg1->rows(), 2);
    EXPECT_EQ(s->fg1->textMatrix(0, 1), "Lab No");
    EXPECT_EQ(s->fg1->textMatrix(1, 1), owing);
    EXPECT_EQ(s->fg1->textMatrix(1, 2), "Asha Rao");
    EXPECT_EQ(s->fg1->textMatrix(1, 3), "700.00");
    // The fifth column is kept in the grid but hidden by its zero width.
    EXPECT_EQ(s->fg1->colWidth(4), 0);
    // The detail column opens the balance detail of the lab number.
    QStringList detail;
    // Registered before the double click, because the detail window opens as a result of it.
    whenShown("FrmreceiptBalanceReport", [&detail](QWidget* w) {
        auto* grid = w->findChild<ui::Grid*>("fg1");
        for (int r = 1; grid && r < grid->rows(); ++r)
            detail << grid->textMatrix(r, 0) + " " + grid->textMatrix(r, 4);
        w->close();
    });
    emit s->fg1->cellDoubleClicked(1, 0);
    // The bill's and the advance's debit rows, then the balance.
    QTRY_COMPARE(detail, (QStringList{"... 1000", "... -300", "Balance 700"}));
    emit s->fg1->cellDoubleClicked(1, 2);  // any other column does nothing

    click(s->CMDADD);
    EXPECT_TRUE(s->Picture3->isVisible());
    // Every button of the entry shows whole inside its panel's frame.
    for (QPushButton* b : {s->cmdsave, s->cmdPreview, s->cmdpreviewonly, s->cmdcancel})
        EXPECT_TRUE(s->Picture4->contentsRect().contains(b->geometry()))
            << b->objectName().toStdString();
    type(s->tlabno, owing);
    click(s->cmdshowlabno);
    // The number is locked once its booking is shown, so the amounts beside it keep belonging to
    // it.
    EXPECT_FALSE(s->tlabno->isEnabled());
    EXPECT_EQ(s->LblName->text(), "Asha Rao");
    EXPECT_EQ(s->lblDate->text(), "15/Dec/23");
    EXPECT_EQ(s->lblbillamt->text(), "1,000.00");
    EXPECT_EQ(s->lblBalance->text(), "700.00");
    const QString receipt = s->TRCTNO->text();
    EXPECT_EQ(receipt, "R-00000002");  // after the booking's own receipt

    // Refused amounts keep the entry as typed.
    type(s->tamt->textBox(), "0");
    prompts.expectMessage("The amount must be more than 0.");
    click(s->cmdsave);
    type(s->tamt->textBox(), "800");
    prompts.expectMessage("The amount is more than the balance of 700.00. Do you want to go on?",
                          ui::No);
    // This button saves before it prints, so it has to ask the same question; after No there is
    // neither a payment nor a receipt.
    click(s->cmdPreview);
    EXPECT_EQ(s->TRCTNO->text(), receipt);
    EXPECT_EQ(lab.number("select count(*) from accounts where tc = 'PP'"), 0);

    s->pmode->setFocus();
    // Choosing BANK brings up the frame with the cheque number and bank.
    QTest::keyClick(s->pmode, Qt::Key_Down);  // BANK
    EXPECT_EQ(s->pmode->currentText(), "BANK");
    EXPECT_TRUE(s->Frame1->isVisible());
    type(s->TCHQNO, "004512");
    type(s->TBANK, "City Bank");
    type(s->tamt->textBox(), "200");
    prompts.expectMessage("Data Saved");
    QStringList printed;
    // The callback must be in place before the click that saves and prints.
    readReceiptWindow(printed);
    click(s->cmdPreview);
    ASSERT_EQ(printed.size(), 1);
    for (const QString& t :
         {receipt, owing, QStringLiteral("200.00"), QStringLiteral("Chq: 004512")})
        EXPECT_TRUE(printed[0].contains(t))
            << t.toStdString() << " in " << printed[0].toStdString();
    EXPECT_FALSE(s->Picture3->isVisible());
    // The cheque is looked up on the debit row, the one that receives the money.
    EXPECT_EQ(lab.text("select chqno from accounts where rectno = ? and drcr = 'D'", {receipt}),
              "004512");
    // The payment register keeps the mode as one letter, B for BANK.
    EXPECT_EQ(lab.text("select paymode from payment where rectno = ?", {receipt}), "B");

    // The next entry starts without the cheque; a cash payment stores none.
    click(s->CMDADD);
    EXPECT_TRUE(s->TCHQNO->text().isEmpty());
    type(s->tlabno, owing);
    click(s->cmdshowlabno);
    // The payment just taken is already counted: 700 - 200 = 500.
    EXPECT_EQ(s->lblBalance->text(), "500.00");
    EXPECT_EQ(s->TRCTNO->text(), "R-00000003");
    // Exactly the balance is accepted without the question; only more than it is asked about.
    type(s->tamt->textBox(), "500");
    prompts.expectMessage("Data Saved");
    click(s->cmdsave);
    EXPECT_EQ(lab.text("select chqno from payment where rectno = 'R-00000003'"), "");
    EXPECT_EQ(lab.text("select acode from accounts where rectno = 'R-00000003' and drcr = 'D'"),
              "CASH");
    // The booking owes nothing now, so the same period that listed it before is empty.
    prompts.expectMessage("Data Not Found");
    click(s->cmdShow);

    // Preview prints only a receipt taken for the lab number in the box.
    click(s->CMDADD);
    // Both boxes are filled without showing the booking, so the button has only their texts to
    // look the receipt up by.
    s->tlabno->setText(owing);
    s->TRCTNO->setText("R-00000099");
    prompts.expectMessage("No Details found for Receipt");
    click(s->cmdpreviewonly);
}

TEST_P(PaymentScreens, APaymentNeedsABookingAndTheAccountingRight) {
    const QString labNo = book(1000, 300);
    auto* s = open<frmbalancepayment>("mnupayment");
    ASSERT_TRUE(s);
    // The handlers are called directly here; the test is about the order of the refusals, not
    // about the mouse.
    s->CMDADD_Click();
    s->tlabno->setText(labNo);
    s->cmdshowlabno_Click();
    s->tamt->setText("10");
    // The booking deleted meanwhile at another workstation.
    lab.conn->execute("delete from labm where labno = ?", {labNo});
    prompts.expectMessage("There is no booking with Lab No. " + labNo);
    // The booking is looked for again at the save. The figures read when it was shown do not
    // count.
    s->cmdsave_Click();
    EXPECT_EQ(lab.number("select count(*) from accounts where tc = 'PP'"), 0);
    EXPECT_TRUE(s->Picture3->isVisible());
    s->TRCTNO->clear();
    // The booking is still missing, yet only the blank receipt number is reported, so that check
    // comes first.
    prompts.expectMessage("PLEASE ENTER THE RECT. NO.");
    s->cmdsave_Click();
    // The rights in userperm are made to apply by the plain user role. The row grants everything
    // but adding, which is the right a payment needs.
    core::app().currentUserRole = "USER";
    lab.conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, "
        "allowdel) values ('tester', 'AC', 'Y', 'N', 'Y', 'Y')");
    // The receipt box is still empty, but the missing right is what the user hears of: it is
    // checked before the entry.
    prompts.expectMessage("You are not authorized to take payments");
    s->cmdsave_Click();
    prompts.expectMessage("You are not authorized to take payments");
    // The right is also checked when a new entry is begun, so a user without it does not fill one
    // in for nothing.
    s->CMDADD_Click();
}

TEST_P(PaymentScreens, TheReprintPrintsARangeOfReceiptsOfThePeriod) {
    const QString first = book(1000, 0), second = book(1000, 0);
    core::Notices notices;
    // Two receipts fall on the 16th and the one numbered between them on the 20th, outside the
    // period used below.
    for (const auto& [labNo, receipt, day] : {std::tuple{first, "R-00000011", 16},
                                              {second, "R-00000012", 20},
                                              {first, "R-00000013", 16}}) {
        BalancePayment p = payment(labNo, receipt, 100);
        p.date = base::DateTime::fromParts(2023, 12, day, 12, 0);
        SaveBalancePayment(p, notices);
    }
    // D selects the text receipt, which goes to the preview or to the work file.
    lab.setSetting("lbrcprnstyl", "D");
    auto* s = open<frmBalancepaymentReceipt>("mnuBalPayReceipt");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->parentWidget()->windowTitle(), "Balance Payment Report");
    s->zvDate1->setValue(base::DateTime::fromParts(2023, 12, 16));
    s->zvDate2->setValue(base::DateTime::fromParts(2023, 12, 16));
    // A receipt of the period stays; the label shows its lab number.
    type(s->Text1, "R-00000011");
    // Looks up the receipt in the box and writes its lab number to the label passed with it.
    s->lookUpReceipt(s->Text1, s->RnoFrom);
    EXPECT_EQ(s->Text1->text(), "R-00000011");
    EXPECT_EQ(s->RnoFrom->text(), first);
    // One outside the period opens the period's list.
    type(s->Text2, "R-00000012");
    // R-00000012 is of the 20th, so the list is expected, and the choice from it is registered
    // beforehand.
    whenShown("lISTfORM", [](QWidget* list) { testsupport::chooseInList(list, "R-00000013"); });
    s->lookUpReceipt(s->Text2, s->Rnoupto);
    EXPECT_EQ(s->Text2->text(), "R-00000013");
    EXPECT_EQ(s->Rnoupto->text(), first);
    // The range prints every receipt between its ends, whatever its date.
    click(s->Command4);
    // From 11 to 13 makes three pages. R-00000012 is among them although the list of the period
    // leaves it out.
    EXPECT_EQ(previewPages(), 3);
    // The preview alone must not write to the printer's file.
    EXPECT_TRUE(printedReceipt().isEmpty());
    // With the same number at both ends the range is a single receipt.
    s->Text2->setText("R-00000011");
    click(s->Command2);
    const QString printed = printedReceipt();
    EXPECT_TRUE(printed.contains("R-00000011")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(first));
    EXPECT_FALSE(printed.contains("R-00000013"));
    // A range without its first number is refused before anything is printed.
    s->Text1->clear();
    prompts.expectMessage("Receipt Number not provided for Printing");
    click(s->Command1);
    // The period comes back, the receipt numbers do not.
    s->Text1->setText("R-00000011");
    s->close();
    // The closed screen is deleted later, through the event loop. Without this wait the next
    // open() could find the old one and the test would read its boxes.
    QTRY_VERIFY(!frame->findChild<frmBalancepaymentReceipt*>());
    s = open<frmBalancepaymentReceipt>("mnuBalPayReceipt");
    ASSERT_TRUE(s);
    // Only the day is compared, as the value may carry a time.
    EXPECT_EQ(s->zvDate1->value().datePart(), base::DateTime::fromParts(2023, 12, 16));
    EXPECT_TRUE(s->Text1->text().isEmpty());
}

TEST_P(PaymentScreens, ThePaymentFormProposesAndRefusesAnIssuedReceipt) {
    const QString labNo = book(1000, 300);
    frmpayments form;
    form.show();
    // The form stands without the main window here, so it must itself be made active for the focus
    // checks.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(form.windowTitle(), "Payment Form");
    type(form.tlabno, labNo);
    click(form.cmdShow);
    EXPECT_TRUE(form.Frame1->isVisible());
    // The booking's advance used R-00000001, so the proposal is the next number.
    EXPECT_EQ(form.TRCTNO->text(), "R-00000002");
    EXPECT_EQ(form.lblBalance->text(), "700.00");
    // The booking's own receipt is issued already: the focus stays in the box.
    type(form.TRCTNO, "R-00000001");
    prompts.expectMessage("This Receipt Number already issued");
    // Leaving the box by Tab sets off the check of the number.
    QTest::keyClick(form.TRCTNO, Qt::Key_Tab);
    // Waited for, as the focus may move on first and come back only when events are processed.
    QTRY_COMPARE(QApplication::focusWidget(), form.TRCTNO);
    type(form.TRCTNO, "R-00000002");
    type(form.tamt->textBox(), "250");
    prompts.expectMessage("Data Saved");
    click(form.Command1);
    EXPECT_EQ(lab.number("select amt from payment where rectno = 'R-00000002'"), 250);
    // After a save the form is ready for the next booking: the entry is hidden and the lab number
    // can be typed again.
    EXPECT_FALSE(form.Frame1->isVisible());
    EXPECT_TRUE(form.tlabno->isEnabled());
}

TEST_P(PaymentScreens, ClearWasteDataNamesWhatItRemovesAndAsksAgain) {
    const QString labNo = book(1000, 300);
    // The payment is put two days before its booking of the 15th, which makes it waste data.
    // Balance Payments refuses such a date, so the fixture's helper stores it.
    saveBackdated(payment(labNo, "R-00000050", 100), base::DateTime::fromParts(2023, 12, 13));
    // The counts describe what is about to go: one voucher with its debit and credit rows, and one
    // row of the register.
    const QString question =
        "1 payment vouchers (2 rows of the accounts) and 1 rows of the payment register will be "
        "removed. Do you want to go on?";
    // Two questions guard the removal. The first is the general warning about shared data, and No
    // to the second must leave the rows in place.
    prompts.expectMessage(shell::kChangesEveryonesData, ui::Yes).expectMessage(question, ui::No);
    frame->runMenu("MnuClearwasteData");
    EXPECT_EQ(lab.number("select count(*) from accounts where rectno = 'R-00000050'"), 2);
    prompts.expectMessage(shell::kChangesEveryonesData, ui::Yes)
        .expectMessage(question, ui::Yes)
        .expectMessage("Data Successfully Removed");
    frame->runMenu("MnuClearwasteData");
    EXPECT_EQ(lab.number("select count(*) from accounts where rectno = 'R-00000050'"), 0);
    EXPECT_EQ(lab.number("select count(*) from payment where rectno = 'R-00000050'"), 0);
    // With nothing left to remove, the second question gives way to a plain message.
    prompts.expectMessage(shell::kChangesEveryonesData, ui::Yes)
        .expectMessage("There is no waste data to remove.");
    frame->runMenu("MnuClearwasteData");
}

// Two desks take one booking's whole balance: this one on the screen, the other on a
// connection of its own under the receipt number both screens proposed. The later
// save finds the number taken and the balance gone: it asks again with the balance
// as it is now, and on Yes stores the payment under the next free number.
TEST_P(PaymentScreens, TheSecondDeskPayingTheWholeBalanceIsAskedWithTheBalanceNow) {
    const QString owing = book(1000, 300);
    // A separate connection, so that the two desks meet only in the database, as two workstations
    // do.
    const db::ConnectionPtr other = lab.openDesk();
    auto* s = showingBalance(owing, "700.00");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->TRCTNO->text(), "R-00000002");
    type(s->tamt->textBox(), "700");

    BalancePayment theirs = payment(owing, "R-00000002", 700);
    // Marks the number as a proposal, which a save may replace by the next free one; the number
    // really stored comes back in used.
    theirs.receiptProposed = true;
    core::Notices notices;
    QString used;
    SaveBalancePayment(theirs, notices, other.get(), &used);
    // This desk is first, so it keeps its number and there is nothing to notify.
    EXPECT_EQ(used, "R-00000002");
    EXPECT_TRUE(notices.empty());

    // The balance is read again at the save. The 700 still on the screen would have let the amount
    // through unasked.
    prompts.expectMessage("The amount is more than the balance of 0.00. Do you want to go on?",
                          ui::No);
    click(s->cmdsave);
    // Two rows: the booking's own advance and the other desk's payment.
    EXPECT_EQ(lab.number("select count(*) from payment where labno = ?", {owing}), 2);
    EXPECT_TRUE(s->Picture3->isVisible()) << "the entry stays as typed";
    EXPECT_EQ(s->tamt->text().toDouble(), 700);
    EXPECT_EQ(s->lblBalance->text(), "0.00") << "beside the balance as it is now";
    EXPECT_EQ(BalanceDue(owing), 0);

    // The order matters: the question comes first, and the number is replaced only for a payment
    // that is really stored.
    prompts
        .expectMessage("The amount is more than the balance of 0.00. Do you want to go on?",
                       ui::Yes)
        .expectMessage(
            "Receipt No. R-00000002 was taken by another desk meanwhile; this "
            "payment is saved as Receipt No. R-00000003.")
        .expectMessage("Data Saved");
    click(s->cmdsave);
    // The booking's own receipt has sno 1 and is left out, so the two desks' payments remain.
    EXPECT_EQ(lab.rowsOf("select rectno, amt from payment where labno = ? and sno > 1", {owing}),
              (QStringList{"R-00000002|700", "R-00000003|700"}));
    // 1000 - 300 - 700 - 700 = -700. A balance may go below zero once the user has agreed.
    EXPECT_EQ(BalanceDue(owing), -700) << "the overpayment the user agreed to";
}

// Another desk cancels the booking this screen still shows: the payment is refused
// with nothing stored, never asked about as an amount above a balance of nothing.
TEST_P(PaymentScreens, APaymentOntoABookingCancelledMeanwhileIsRefused) {
    const QString owing = book(1000, 300);
    const db::ConnectionPtr other = lab.openDesk();
    auto* s = showingBalance(owing, "700.00");
    ASSERT_TRUE(s);
    type(s->tamt->textBox(), "700");
    // Cancelled through the other connection, so this screen learns nothing of it before its save.
    ASSERT_TRUE(booking::CancelLabBooking(owing, QStringLiteral("wrong patient"), other.get()));
    // Counted after the cancellation, so that whatever the cancellation itself wrote is not taken
    // for the refused payment's.
    const int paymentsBefore = int(lab.number("select count(*) from payment"));
    const int vouchersBefore = int(lab.number("select count(*) from accounts"));

    // The cancellation is checked before the balance. The other way round, the user would be asked
    // whether to pay more than is owed on a cancelled booking.
    prompts.expectMessage(QStringLiteral("Lab no ") + owing +
                          QStringLiteral(" is cancelled. Nothing was stored."));
    click(s->cmdsave);
    EXPECT_TRUE(s->Picture3->isVisible()) << "the entry stays as typed";
    EXPECT_EQ(lab.number("select count(*) from payment"), paymentsBefore);
    EXPECT_EQ(lab.number("select count(*) from accounts"), vouchersBefore);
}

// Balance Payments refuses a payment dated before its booking before it asks
// anything else; and a later payment's receipt printed again after the booking's
// cancellation shows what was paid that day and that it was given back, though the
// cancellation brought its voucher to nought.
TEST_P(PaymentScreens, APaymentKeepsToItsBookingsDaysAndItsReprintToWhatWasPaid) {
    const QString owing = book(1000, 300);
    auto* s = showingBalance(owing, "700.00");
    ASSERT_TRUE(s);
    // The 10th, five days before the booking.
    s->zvDate4->setValue(kDay.addDays(-5));
    // 800 is also above the balance of 700, so both the date and the amount are wrong, and only
    // the date may be reported.
    type(s->tamt->textBox(), "800");
    prompts.expectMessage(
        "The payment cannot be dated before the booking (15/Dec/2023). Nothing was saved.");
    click(s->cmdsave);
    EXPECT_TRUE(s->Picture3->isVisible()) << "the entry stays as typed";
    EXPECT_EQ(lab.number("select count(*) from accounts where tc = 'PP'"), 0);

    core::Notices notices;
    SaveBalancePayment(payment(owing, "R-00000011", 200), notices);
    ASSERT_TRUE(booking::CancelLabBooking(owing, QStringLiteral("wrong patient")));
    // Makes sure the voucher's amount is really 0 now; otherwise the 200.00 looked for below would
    // prove nothing about where the reprint takes it from.
    ASSERT_EQ(lab.number("select amt from accounts where rectno = 'R-00000011' and drcr = 'D'"), 0);
    // The refund is dated by the server's clock, which need not agree with the workstation's.
    const QString refunded = "Refunded on " + core::ServerNow().format("dd/MMM/yyyy") +
                             ", when lab no. " + owing + " was cancelled.";
    // The same receipt at both ends prints just that one, here in the text form.
    receipts::PrintDraftPaymentReceipt("R-00000011", "R-00000011", 0);
    const QString printed = printedReceipt();
    EXPECT_TRUE(printed.contains("200.00/-")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(refunded)) << printed.toStdString();
    // The Windows form of the same receipt, built without its window so that the page can be read
    // from the report's layout.
    const receipts::BalancePaymentReceipt windows =
        receipts::BuildBalancePaymentReceipt("R-00000011", "R-00000011", QString());
    ASSERT_TRUE(windows.report);
    QStringList texts;
    for (const auto& v : windows.report->layout().dumpPage(0))
        texts << v.toObject().value("text").toString();
    const QString page = texts.join('|');
    EXPECT_TRUE(page.contains("200.00/-")) << page.toStdString();
    EXPECT_TRUE(page.contains(refunded)) << page.toStdString();
    EXPECT_TRUE(page.contains("16/Dec/2023")) << "the day it was paid";
}

// The payment register's entry: a proposal another desk took is proposed anew when
// the box is left, or replaced at the save; a number the user typed is refused.
TEST_P(PaymentScreens, TheEntryStoresAPaymentAtTheFirstSaveUnlessTheNumberWasTyped) {
    const QString labNo = book(1000, 300);
    const db::ConnectionPtr other = lab.openDesk();
    core::Notices notices;
    frmpayments form;
    form.show();
    QApplication::setActiveWindow(&form);
    type(form.tlabno, labNo);
    click(form.cmdShow);
    EXPECT_EQ(form.TRCTNO->text(), "R-00000002");
    // The other desk takes the number this form is still proposing.
    SaveBalancePayment(payment(labNo, "R-00000002", 10), notices, other.get());
    // Leaving the box with the proposal taken proposes the next one, without a word.
    form.TRCTNO->setFocus();
    QTest::keyClick(form.TRCTNO, Qt::Key_Tab);
    EXPECT_EQ(form.TRCTNO->text(), "R-00000003");
    // The new proposal is taken too, this time after the box was left, so that only the save can
    // notice it.
    SaveBalancePayment(payment(labNo, "R-00000003", 10), notices, other.get());
    type(form.tamt->textBox(), "100");
    // The user is told of the changed number before the confirmation, since the receipt no longer
    // bears the number seen on the form.
    prompts
        .expectMessage(
            "Receipt No. R-00000003 was taken by another desk meanwhile; this "
            "payment is saved as Receipt No. R-00000004.")
        .expectMessage("Data Saved");
    click(form.Command1);
    EXPECT_EQ(lab.number("select amt from payment where rectno = 'R-00000004'"), 100);

    // A number the user typed, taken at the save: refused, nothing stored.
    type(form.tlabno, labNo);
    click(form.cmdShow);
    EXPECT_EQ(form.TRCTNO->text(), "R-00000005");
    // Typing makes the number the user's own choice, and from here on the form may not put another
    // in its place.
    type(form.TRCTNO, "R-00000077");
    type(form.tamt->textBox(), "50");
    // Taken only after the user has left the box, when the number was still free; the check at the
    // save is what catches it.
    SaveBalancePayment(payment(labNo, "R-00000077", 10), notices, other.get());
    prompts.expectMessage("This Receipt Number already issued");
    click(form.Command1);
    // The other desk's payments here are of 10, so an amount of 50 could only come from the
    // refused entry.
    EXPECT_EQ(lab.number("select count(*) from payment where labno = ? and amt = 50", {labNo}), 0);
    EXPECT_TRUE(form.Frame1->isVisible());
}

// The tests run once on the local file and once on MariaDB, as their locking, types and error
// texts differ.
INSTANTIATE_TEST_SUITE_P(Databases, PaymentScreens,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

// A payment whose commit loses its connection on the way: once connected again the
// screen says what the database holds, found by the payment's receipt and voucher,
// so that nobody takes the money twice; saving again after "not kept" stores it once.
class PaymentScreensLostCommit : public PaymentScreens {};

TEST_P(PaymentScreensLostCommit, TheScreenSaysWhatTheDatabaseKeptOfAPaymentWhoseCommitWasCut) {
    using testsupport::LostEnd;
    // Each case says where the commit is cut, whether connecting again succeeds and how the save
    // should end.
    for (const testsupport::LostCase& c : testsupport::kLostCommits) {
        SCOPED_TRACE(c.name);
        // A booking for each case, so that payments kept by an earlier case do not enter its
        // counts.
        const QString owing = book(1000, 300);
        // Replaces the window of the set-up or the one dropped at the end of the previous case, so
        // open() can find only this case's screen.
        frame = std::make_unique<shell::MDIForm1>();
        frame->show();
        testsupport::LostCommitDesk desk(lab);
        desk.reconnect = c.reconnect;
        auto* s = open<frmbalancepayment>("mnupayment");
        ASSERT_TRUE(s);
        click(s->CMDADD);
        type(s->tlabno, owing);
        click(s->cmdshowlabno);
        const QString receipt = s->TRCTNO->text();
        type(s->tamt->textBox(), "200");
        // Armed last, after the lookups and just before the save, so that it is the payment's
        // commit that is cut.
        desk.arm(c.cut);
        testsupport::ExpectLostEndMessage(prompts, c, "the payment", "receipt no. " + receipt);
        // Once the payment is found in the database the save ends as a normal one does, with its
        // usual message.
        if (c.end == LostEnd::Stored) prompts.expectMessage("Data Saved");
        click(s->cmdsave);
        EXPECT_TRUE(desk.cutter.cutMade());
        // The user is asked about connecting again once, not for each statement that then fails.
        EXPECT_EQ(desk.asked, 1);
        // Counts by lab number and receipt through the test's own connection, whatever the screen
        // came to believe.
        const auto paid = [&] {
            return lab.number("select count(*) from payment where labno = ? and rectno = ?",
                              {owing, receipt});
        };
        // Cut before the server, the commit never arrived and nothing is stored. In the other
        // cases it was carried out and only the answer was lost.
        EXPECT_EQ(paid(), c.cut == testsupport::CommitCutter::Cut::BeforeTheServer ? 0 : 1);
        // The voucher must share the payment's fate: two rows with it, none without it.
        EXPECT_EQ(
            lab.number("select count(*) from accounts where tc = 'PP' and refno = ?", {owing}),
            2 * paid());
        if (c.end == LostEnd::NotStored) {
            EXPECT_TRUE(s->Picture3->isVisible()) << "the entry stays as typed";
            prompts.expectMessage("Data Saved");
            // The entry is still filled in, so a second click is enough. This commit is not cut,
            // and the payment must be there once, not twice.
            click(s->cmdsave);
            EXPECT_EQ(paid(), 1);
        }
        // The screen goes before the desk of this case does, and the next case starts with a new
        // window.
        frame.reset();
    }
}

// The same on the payment register's entry form.
TEST_P(PaymentScreensLostCommit, ThePaymentFormSaysWhatTheDatabaseKeptOfAPaymentWhoseCommitWasCut) {
    using testsupport::LostEnd;
    for (const testsupport::LostCase& c : testsupport::kLostCommits) {
        SCOPED_TRACE(c.name);
        const QString owing = book(1000, 300);
        // Made before the form, so the form is destroyed first at the end of each case.
        testsupport::LostCommitDesk desk(lab);
        desk.reconnect = c.reconnect;
        frmpayments form;
        form.show();
        QApplication::setActiveWindow(&form);
        type(form.tlabno, owing);
        click(form.cmdShow);
        const QString receipt = form.TRCTNO->text();
        type(form.tamt->textBox(), "200");
        // Set after the booking has been shown, so the reads before it run undisturbed.
        desk.arm(c.cut);
        testsupport::ExpectLostEndMessage(prompts, c, "the payment", "receipt no. " + receipt);
        if (c.end == LostEnd::Stored) prompts.expectMessage("Data Saved");
        click(form.Command1);
        EXPECT_TRUE(desk.cutter.cutMade());
        EXPECT_EQ(desk.asked, 1);
        const auto paid = [&] {
            return lab.number("select count(*) from payment where labno = ? and rectno = ?",
                              {owing, receipt});
        };
        // The expected count depends on where the cut was made, not on what the form could find
        // out about it.
        EXPECT_EQ(paid(), c.cut == testsupport::CommitCutter::Cut::BeforeTheServer ? 0 : 1);
        // The form hides its entry only when the payment is known to be stored. In the unknown
        // case it stays, so the user still has the receipt number to look for.
        EXPECT_EQ(form.Frame1->isVisible(), c.end != LostEnd::Stored)
            << "told not stored or not known, the entry stays as typed";
        if (c.end == LostEnd::NotStored) {
            prompts.expectMessage("Data Saved");
            click(form.Command1);
            // The retry stores the payment that the first save did not, and leaves a single row.
            EXPECT_EQ(paid(), 1);
        }
    }
}

// Only the MariaDB backend is used, because the cases turn on a commit cut on its way to or from a
// server.
INSTANTIATE_TEST_SUITE_P(Databases, PaymentScreensLostCommit,
                         testing::Values(testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
