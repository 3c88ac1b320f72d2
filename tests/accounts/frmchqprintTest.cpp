// The cheque layout designer as a caller opens it: a bank chosen, fields dragged
// and edited, the layout saved into BankSetting and found again, each screen's
// work rows its own.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "AccountingTables.h"
#include "app/accounts/frmchqprint.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Twips.h"
#include "support/WhenShown.h"

using testsupport::LabBackend;

namespace {

// Drives the cheque layout screen through its widgets and mouse handlers, then checks the result
// in the database. Choosing a bank fills the screen's work table from BankSetting or from the
// screen's own places, drags change the work rows, and Command1 writes them back under the bank's
// code and empties the screen. A bank therefore has to be chosen before fields are dragged, and
// chosen again after a successful save. The helpers below type the code, read stored layouts as
// text and count work rows, and the tests run on both the local file and MariaDb.
class frmchqprintTest : public testsupport::LabDatabaseTest {
protected:
    // The base set-up comes first because it provides the connection; without one, no tables are
    // made. SBI and HDFC are in the BANK group, while CASH stands in ASSETS as a client that is no
    // bank.
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (!lab.conn) return;
        testsupport::CreateAccountingTables(lab);
        testsupport::CreateDeclaredTables({"BankSetting"});
        for (const char* l :
             {"('SBI', 'State Bank', 'G1', 'BANK', 0)", "('HDFC', 'Hdfc Bank', 'G1', 'BANK', 0)",
              "('CASH', 'Cash', 'G1', 'ASSETS', 0)"})
            lab.conn->execute(QStringLiteral("insert into client values ") + l);
    }
    // Types the bank code and leaves Text1, answering the list when it opens.
    static void chooseBank(accounts::frmchqprint& f, const QString& typed,
                           const char* pick = nullptr) {
        // The answer is registered before Tab is pressed, since leaving the field is what opens
        // the list. A null pick expects no list, an empty string closes it with Esc, and other
        // text is the entry to choose.
        if (pick)
            testsupport::whenShown("lISTfORM", [pick](QWidget* list) {
                if (*pick)
                    testsupport::chooseInList(list, pick);
                else
                    QTest::keyClick(list->findChild<QWidget*>("DataGrid1"), Qt::Key_Escape);
            });
        // The field is left only in the active window.
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        f.Text1->setFocus();
        // Selecting everything first makes the typed code replace whatever the field still holds.
        f.Text1->selectAll();
        QTest::keyClicks(f.Text1, typed);
        QTest::keyClick(f.Text1, Qt::Key_Tab);
    }
    // Widget geometry is in whole pixels, so a position stored in twips comes back exact only when
    // it falls on a pixel boundary; int() drops any fraction.
    static QRect twipsOf(const QWidget* w) {
        const QRect g = w->geometry();
        return {int(ui::pixelsToTwips(g.x())), int(ui::pixelsToTwips(g.y())),
                int(ui::pixelsToTwips(g.width())), int(ui::pixelsToTwips(g.height()))};
    }
    // Gives one line per row with columns parted by a bar. Left is read before top here, whereas
    // the inserts in these tests name top first: a row inserted with 1320, 480 reads back as
    // 480|1320.
    QString stored(const char* bank) {
        return testsupport::TableText(
            lab, QString("BankSetting where Bcode = '%1'").arg(bank),
            "codeValue, Name, frmleft, frmtop, frmfont, frmbold, ptop, pleft");
    }
    // A null bank counts the whole work table. An empty string is not null: it counts the rows
    // kept under the empty code, which the Esc case relies on.
    int workRows(const accounts::frmchqprint& f, const char* bank = nullptr) {
        return int(
            lab.number("select count(*) from " + f.workTable() + (bank ? " where BLcode = ?" : ""),
                       bank ? db::Params{QString(bank)} : db::Params{}));
    }
};

}  // namespace

TEST_P(frmchqprintTest, OpensWithTheTenFieldsAtTheirFirstPlaces) {
    accounts::frmchqprint f;
    EXPECT_EQ(f.windowTitle(), "Cheque Setting Form");
    EXPECT_EQ(f.Frame2->size(), QSize(ui::twipsToPixels(11295), ui::twipsToPixels(4215)));
    EXPECT_EQ(f.Label1[0]->text(), "Name");
    EXPECT_EQ(f.Label1[7]->text(), "Not Over Rupees");
    // The expected edges go through the same twips conversion, so the check does not depend on the
    // screen's resolution.
    EXPECT_EQ(f.Label1[3]->geometry(), QRect(ui::twipsToPixels(2400), ui::twipsToPixels(1200),
                                             ui::twipsToPixels(1605), ui::twipsToPixels(240)));
    EXPECT_TRUE(f.Text1->isEnabled());
    // The form is not shown yet, so isVisible() would be false for any child; isHidden() tells
    // whether the button itself was hidden.
    EXPECT_TRUE(f.Command2->isHidden());
}

TEST_P(frmchqprintTest, ABankIsTypedOrPickedAndItsLayoutLoaded) {
    accounts::frmchqprint f;
    f.show();
    chooseBank(f, "SBI");
    EXPECT_EQ(f.Text1->text(), "SBI");
    EXPECT_FALSE(f.Text1->isEnabled());
    EXPECT_FALSE(f.Command2->isHidden());
    EXPECT_EQ(workRows(f, "SBI"), 10) << "a bank without a layout takes the screen's";
    EXPECT_EQ(f.txttop->text(), "0");
    EXPECT_EQ(f.txtleft->text(), "0");

    // A stored layout of three fields moves only those three; a row that names no
    // field ends the loading.
    for (const char* r : {"('HDFC', 0, 'Payee', 600, 700, 900, 240, 'Arial', 10, 'Y', 5, 7)",
                          "('HDFC', 2, 'Rs.', 900, 3000, 700, 240, 'Arial', 10, 'no', 5, 7)",
                          "('HDFC', 7, 'Max', 1500, 4000, 1500, 240, 'Arial', 10, 'TRUE', 5, 7)",
                          "('HDFC', 12, 'Stray', 10, 10, 100, 100, 'Arial', 10, 'N', 5, 7)",
                          "('SBI', 1, 'Other bank', 1, 1, 1, 1, 'Arial', 10, 'N', 0, 0)"})
        lab.conn->execute(
            QStringLiteral("insert into BankSetting (Bcode, codeValue, Name, frmtop, frmleft, "
                           "frmwidth, frmheight, frmfont, frmsize, frmbold, ptop, pleft) values ") +
            r);
    // Command2 gives the bank field back. It is disabled while a bank is laid out, so another code
    // could not be typed without this.
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_TRUE(f.Text1->isEnabled());
    EXPECT_TRUE(f.Command2->isHidden());
    // No client has the code zz, so leaving the field opens the list and HDFC is picked there.
    chooseBank(f, "zz", "HDFC");
    EXPECT_EQ(f.Text1->text(), "HDFC");
    // Codes 0, 2 and 7 make the three rows. Code 12 names no field, and the SBI row belongs to
    // another bank.
    EXPECT_EQ(workRows(f), 3) << "the earlier bank's rows went";
    EXPECT_EQ(f.Label1[0]->text(), "Payee");
    EXPECT_TRUE(f.Label1[0]->font().bold());
    EXPECT_FALSE(f.Label1[2]->font().bold());
    // The row was inserted with top 900 and left 3000, hence x 3000 and y 900.
    EXPECT_EQ(twipsOf(f.Label1[2]).topLeft(), QPoint(3000, 900));
    EXPECT_EQ(f.Label1[1]->text(), "Date") << "a field without a row keeps the screen's";
    EXPECT_EQ(f.txttop->text(), "5");
    EXPECT_EQ(f.txtleft->text(), "7");

    // Esc in the list: the empty code, laid out and stored as such.
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    chooseBank(f, "nobank", "");
    EXPECT_EQ(f.Text1->text(), "");
    EXPECT_EQ(workRows(f, ""), 10);
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(lab.number("select count(*) from BankSetting where Bcode = ''"), 10);
}

TEST_P(frmchqprintTest, DraggedAndEditedFieldsAreSavedAndFoundAgain) {
    for (const char* r : {"('SBI', 0, 'Name', 480, 480, 555, 240, 'Arial', 10, 'N', 1, 2)",
                          "('SBI', 2, 'Amount', 1320, 480, 735, 240, 'Arial', 10, 'N', 1, 2)",
                          "('SBI', 7, 'Not Over Rupees', 2760, 2280, 1590, 240, 'Arial', 10, "
                          "'N', 1, 2)"})
        lab.conn->execute(
            QStringLiteral("insert into BankSetting (Bcode, codeValue, Name, frmtop, frmleft, "
                           "frmwidth, frmheight, frmfont, frmsize, frmbold, ptop, pleft) values ") +
            r);
    accounts::frmchqprint f;
    f.show();
    chooseBank(f, "SBI");
    // The point where the field is gripped is taken off the drop point: 3000 - 100 gives left 2900
    // and 1500 - 50 gives top 1450.
    f.Label1_MouseDown(4, 100, 50);
    f.Frame2_DragDrop(4, 3000, 1500);
    EXPECT_EQ(lab.text("select frmleft from " + f.workTable() + " where code = '4'"), "2900");
    EXPECT_EQ(lab.text("select frmtop from " + f.workTable() + " where code = '4'"), "1450");
    // The same field dragged with the mouse: pressed inside it, let go on the free area.
    QTest::mousePress(f.Label1[4], Qt::LeftButton, {}, QPoint(3, 3));
    const QPoint free(ui::twipsToPixels(6000), ui::twipsToPixels(3500));
    // A release is given in the label's own coordinates, so the label's position is subtracted
    // from the target in the frame.
    QTest::mouseRelease(f.Label1[4], Qt::LeftButton, {}, free - f.Label1[4]->pos() + QPoint(0, 0));
    // The grip of 3 pixels is 45 twips at 15 twips a pixel; the tolerance of 16 leaves room for
    // one pixel of rounding.
    EXPECT_NEAR(ui::pixelsToTwips(f.Label1[4]->x()), 6000 - 45, 16);
    // Three rows came from BankSetting, and the first drag of field 4 added the fourth; the second
    // drag changed that same row.
    EXPECT_EQ(workRows(f, "SBI"), 4) << "one work row for the field, however often dragged";
    // A drop outside the cheque area moves nothing.
    const QPoint before = f.Label1[4]->pos();
    QTest::mousePress(f.Label1[4], Qt::LeftButton, {}, QPoint(3, 3));
    // This point lies 20 pixels left of the frame's edge, wherever the label stands at the moment.
    QTest::mouseRelease(f.Label1[4], Qt::LeftButton, {}, QPoint(-f.Label1[4]->x() - 20, 3));
    EXPECT_EQ(f.Label1[4]->pos(), before);

    // A field edited by double-click: its caption and font onto the field.
    testsupport::whenShown("frmchqfield", [](QWidget* d) {
        auto* caption = d->findChild<QLineEdit*>("txtcaption");
        caption->selectAll();
        QTest::keyClicks(caption, "Rupees");
        d->findChild<QCheckBox*>("chkbold")->setChecked(true);
        d->findChild<QLineEdit*>("txtfont")->setText("Liberation Mono");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    QTest::mouseDClick(f.Label1[2], Qt::LeftButton);
    EXPECT_EQ(f.Label1[2]->text(), "Rupees");
    EXPECT_TRUE(f.Label1[2]->font().bold());

    // Read before the save, which resets the screen. The mouse drop ends on a pixel position and
    // the label's font depends on the platform, so neither can be written as a constant.
    const QString left4 = lab.text("select frmleft from " + f.workTable() + " where code = '4'");
    const QString top4 = lab.text("select frmtop from " + f.workTable() + " where code = '4'");
    const QString family4 = f.Label1[4]->font().family();
    f.txttop->setText("3");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(f.Text1->text(), "") << "the screen starts again in place";
    EXPECT_TRUE(f.Text1->isEnabled());
    EXPECT_EQ(f.Label1[2]->text(), "Amount");
    // The top margin typed once reaches all four rows, while the left margin keeps the loaded 2.
    // Field 2 has its new caption and font but its old place, and bold is stored as True or False
    // although it was loaded as N.
    EXPECT_EQ(stored("SBI"), QString("0|Name|480|480|Arial|False|3|2\n"
                                     "2|Rupees|480|1320|Liberation Mono|True|3|2\n"
                                     "4|a/c Payee|%1|%2|%3|False|3|2\n"
                                     "7|Not Over Rupees|2280|2760|Arial|False|3|2")
                                 .arg(left4, top4, family4));

    // Opened again, the bank shows the saved layout.
    chooseBank(f, "SBI");
    EXPECT_EQ(f.Label1[2]->text(), "Rupees");
    EXPECT_EQ(f.txttop->text(), "3");
}

TEST_P(frmchqprintTest, TwoScreensOnTwoConnectionsStoreOnlyTheirOwnBanks) {
    db::ConnectionPtr other;
    if (lab.maria) {
        other = lab.maria->openAnother();
    } else {
        other = std::make_shared<db::Connection>();
        other->openLocalFile(lab.conn->localFilePath(), false);
    }
    // Both screens hold plain pointers to their connections. The second connection is declared
    // earlier, so it outlives the screen using it.
    accounts::frmchqprint a(nullptr, lab.conn.get()), b(nullptr, other.get());
    a.show();
    chooseBank(a, "SBI");
    b.show();
    chooseBank(b, "HDFC");
    // Both banks are laid out before either is saved, so work rows shared between the screens
    // would show up in the saved layouts. Gripping at 0, 0 makes the drop point the stored place.
    a.Label1_MouseDown(1, 0, 0);
    a.Frame2_DragDrop(1, 6000, 300);
    b.Label1_MouseDown(1, 0, 0);
    b.Frame2_DragDrop(1, 9000, 3000);
    QTest::mouseClick(a.Command1, Qt::LeftButton);
    QTest::mouseClick(b.Command1, Qt::LeftButton);
    EXPECT_EQ(lab.number("select count(*) from BankSetting where Bcode = 'SBI'"), 10);
    EXPECT_EQ(lab.number("select count(*) from BankSetting where Bcode = 'HDFC'"), 10);
    EXPECT_EQ(lab.number("select frmleft from BankSetting where Bcode = 'SBI' and codeValue = 1"),
              6000);
    EXPECT_EQ(lab.number("select frmleft from BankSetting where Bcode = 'HDFC' and codeValue = 1"),
              9000);
    EXPECT_NE(a.workTable(), b.workTable());
}

TEST_P(frmchqprintTest, AFailedSaveKeepsTheBanksOldLayoutWhole) {
    accounts::frmchqprint f;
    f.show();
    chooseBank(f, "SBI");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    const QString before = stored("SBI");
    ASSERT_EQ(lab.number("select count(*) from BankSetting where Bcode = 'SBI'"), 10);
    // The successful save emptied the screen, so the bank is chosen again before the next drag.
    chooseBank(f, "SBI");
    f.Label1_MouseDown(5, 0, 0);
    f.Frame2_DragDrop(5, 7000, 2000);
    // Just the row of field 5 is refused. Old rows already removed, or other rows already written,
    // would show in the comparison unless the whole save is undone.
    lab.failOn("BankSetting", "insert", "new.codeValue = 5");
    prompts.allowAnyMessage();
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(stored("SBI"), before);
    EXPECT_FALSE(prompts.messages().isEmpty()) << "the failure is said";
    EXPECT_EQ(f.Text1->text(), "SBI") << "the screen keeps what was laid out";

    // Exit empties the screen's work rows.
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    // The work table can still be queried after Exit; its rows are gone, not the table.
    EXPECT_EQ(workRows(f), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, frmchqprintTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
