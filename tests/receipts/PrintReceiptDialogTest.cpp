// The Print Receipt dialog as the main menu opens it: the receipts of a date
// range picked or typed, handed to the receipt dispatch in the style of the
// settings, its values remembered.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ReceiptFixture.h"
#include "app/receipts/FrmReceipt.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "controls/datepicker/zvDate.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;
using testsupport::whenShown;

class PrintReceiptDialog : public receiptstest::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"userperm", "tagmemo"});
        shell::RegisterShellWindows();
        frame = std::make_unique<shell::MDIForm1>();
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }
    void TearDown() override {
        frame.reset();
        ReceiptFixture::TearDown();
    }
    receipts::FrmReceipt* open() {
        frame->runMenu("mnuprntrct");
        auto* d = frame->findChild<receipts::FrmReceipt*>();
        if (d) {
            d->zvDate1->setValue(day());
            d->zvDate2->setValue(day());
        }
        return d;
    }
    // Leaves a box the way the user does, with Tab.
    void leave(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    std::unique_ptr<shell::MDIForm1> frame;
};

TEST_P(PrintReceiptDialog, PickTypeAndHandTheRangeToTheDispatch) {
    receipts::FrmReceipt* d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Print Receipt");
    EXPECT_EQ(d->Combo1->currentText(), "CASH RECIEPT");
    const QString r1 = receiptOf("LB-0000001"), r2 = receiptOf("LB-0000002"),
                  r4 = receiptOf("LB-0000004");
    // The last minute of the day is in the list; another day's booking is not.
    lab.conn->execute("update labm set tdate = ? where labno = 'LB-0000004'",
                      {day().datePart().addDays(23.0 / 24 + 59.5 / 1440)});
    lab.conn->execute("update labm set tdate = ? where labno = 'LB-0000003'",
                      {day().datePart().addDays(1)});
    QStringList listed;
    whenShown("lISTfORM", [&](QWidget* list) {
        const QAbstractItemModel* m = list->findChild<QTableView*>("DataGrid1")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listed << m->index(r, 0).data().toString().trimmed();
        testsupport::chooseInList(list, r2);
    });
    leave(d->tfromrect, "");
    EXPECT_EQ(listed, (QStringList{r1, r2, r4}));
    EXPECT_EQ(d->tfromrect->text(), r2);
    EXPECT_EQ(d->RnoFrom->text(), "Ravi Kumar");
    // The blank last box takes the first number and its name.
    EXPECT_EQ(d->ttorectno->text(), r2);
    EXPECT_EQ(d->Rnoupto->text(), "Ravi Kumar");

    // A receipt of another day, typed, stays without the list; the range typed the
    // wrong way round is turned round.
    d->ttorectno->setText(receiptOf("LB-0000003"));
    d->leaveLast();
    EXPECT_EQ(d->ttorectno->text(), receiptOf("LB-0000003"));
    d->ttorectno->setText(r1);
    d->leaveLast();
    EXPECT_EQ(d->Rnoupto->text(), "Asha Rao");
    lab.setSetting("lbrcprnstyl", "S");
    // The receipts the dispatch opens, as the screen's opener receives them.
    QStringList opened;
    auto& screens = receipts::receiptScreens();
    const auto opener = screens.openReceipt;
    screens.openReceipt = [&](receipts::ReceiptScreen screen, const QString& receiptNo,
                              const QStringList& list, int preview) {
        if (screen == receipts::ReceiptScreen::StandardType2)
            opened << receiptNo + " [" + list.join(", ") + "] " + QString::number(preview);
    };
    QTest::mouseClick(d->Cmdprint, Qt::LeftButton);
    screens.openReceipt = opener;
    EXPECT_EQ(opened, (QStringList{r1 + " [" + r1 + ", " + r2 + "] 0",
                                   r2 + " [" + r1 + ", " + r2 + "] 0"}));
    EXPECT_EQ(d->tfromrect->text(), r1);
    EXPECT_EQ(d->RnoFrom->text(), "Asha Rao");

    // Preview in the draft style with the side-by-side print mode.
    lab.setSetting("lbrcprnstyl", "D");
    d->Combo1->setCurrentText("BOTH");
    printing::textPrintOptionsAsker() = [] {
        printing::TextPrintOptions o;
        o.filname = QStringLiteral("receipt.txt");
        return std::optional(o);
    };
    QTest::mouseClick(d->Cmdprint, Qt::LeftButton);
    EXPECT_TRUE(printed().contains("LAB SLIP"));
    EXPECT_EQ(printed().count("CASH RECIEPT"), 2);

    // The values come back on the next use; the names do not.
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tfromrect->text(), r1);
    EXPECT_EQ(d->ttorectno->text(), r2);
    EXPECT_EQ(d->Combo1->currentText(), "BOTH");
    EXPECT_EQ(d->RnoFrom->text(), "");
    // A blank end is the dispatch's refusal.
    d->ttorectno->clear();
    prompts.expectMessage("Receipt No is Blank");
    QTest::mouseClick(d->CmdPreview, Qt::LeftButton);
    d->close();
}

// A number typed into a box that holds one replaces it, whether the box was
// reached by Enter (the last box filled with the first number on the way) or by a
// click: no number is typed onto another and sent to the list.
TEST_P(PrintReceiptDialog, ANumberTypedIntoAFilledBoxReplacesIt) {
    receipts::FrmReceipt* d = open();
    ASSERT_TRUE(d);
    d->tfromrect->clear();
    d->ttorectno->clear();
    const QString r1 = receiptOf("LB-0000001"), r2 = receiptOf("LB-0000002"),
                  r4 = receiptOf("LB-0000004");
    // Any list that opens is counted and left; the watch ends with the test, so it
    // cannot take a later test's list.
    int lists = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m->objectName() == QLatin1String("lISTfORM")) {
            ++lists;
            QTest::keyClick(m, Qt::Key_Escape);
        }
    });
    watch.start(5);
    const auto typeHere = [](const QString& keys) {
        QTest::keyClicks(QApplication::focusWidget(), keys);
    };
    d->tfromrect->setFocus();
    typeHere(r1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), d->ttorectno);
    EXPECT_EQ(d->ttorectno->text(), r1);
    typeHere(r4);
    EXPECT_EQ(d->ttorectno->text(), r4);
    QTest::keyClick(d->ttorectno, Qt::Key_Return);
    EXPECT_EQ(d->Rnoupto->text(),
              lab.text("select patname from labm where labno = ?", {"LB-0000004"}));
    QTest::mouseClick(d->tfromrect, Qt::LeftButton);
    QApplication::processEvents();
    typeHere(r2);
    EXPECT_EQ(d->tfromrect->text(), r2);
    QTest::keyClick(d->tfromrect, Qt::Key_Tab);
    EXPECT_EQ(d->RnoFrom->text(), "Ravi Kumar");
    EXPECT_EQ(d->ttorectno->text(), r4);
    EXPECT_EQ(lists, 0);
    d->close();
}

TEST_P(PrintReceiptDialog, TheEntryAsksThePrintRight) {
    core::app().currentUserName = "tech";
    core::app().currentUserRole = "USER";
    lab.conn->execute(
        "insert into userperm (username, actcode, allowview) values ('tech', 'PR', 'N')");
    prompts.expectMessage("Sorry, You Don't Have The Power To Print Reports");
    frame->runMenu("mnuprntrct");
    EXPECT_EQ(frame->findChild<receipts::FrmReceipt*>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Databases, PrintReceiptDialog,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
