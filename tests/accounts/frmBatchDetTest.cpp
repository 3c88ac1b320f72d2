// The medicine batch picker over stock lines of a few batches and stores, as a
// caller opens it: the balances by line kind, the MRP and expiry filled from the
// purchases, the near-expiry marks, and the batch handed back.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "AccountingTables.h"
#include "app/accounts/frmBatchDet.h"
#include "app/core/Statements.h"
#include "app/core/VbColour.h"
#include "platform/ui/Grid.h"
#include "support/WhenShown.h"

using testsupport::LabBackend;

namespace {

class frmBatchDetTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (!lab.conn) return;
        lab.conn->execute(
            "create table medimast (code char(10), Name varchar(50), IsBatch float, mrp float, "
            "rate float, taxp float, saltcode char(10))");
        lab.conn->execute(
            "create table StoreBillTr (icode char(10), gcode char(10), codefld1 varchar(20), "
            "expdt date, mrp float, qty float, QtyPerPack float, tc char(2), RI char(1), cancel "
            "char(1), BILLNO char(10))");
        lab.conn->execute("insert into medimast values ('m1', 'Paracip', 1, 9, 8, 5, 'S1')");
        lab.conn->execute("insert into medimast values ('M2', 'Loose syrup', 0, 40, 35, 5, '')");
        now = core::ServerNow();
    }
    // A date that many calendar months from this month, on its 15th.
    base::DateTime monthsAhead(int months) {
        const QDate d = now.toQDateTime().date().addMonths(months);
        return base::DateTime::fromParts(d.year(), d.month(), 15);
    }
    void line(const char* icode, const char* store, const char* batch, const base::Value& expiry,
              double mrp, double qty, const char* tc, const char* ri, const char* cancel = "N",
              const char* bill = "B0") {
        lab.conn->execute(
            "insert into StoreBillTr (icode, gcode, codefld1, expdt, mrp, qty, QtyPerPack, tc, "
            "RI, cancel, BILLNO) values (?, ?, ?, ?, ?, ?, 10, ?, ?, ?, ?)",
            {QString(icode), QString(store), QString(batch), expiry, mrp, qty, QString(tc),
             QString(ri), QString(cancel), QString(bill)});
    }
    // Opens the picker for the medicine and runs the action on it; the batch it
    // handed back.
    accounts::BatchDetail pick(const QString& icode,
                               const std::function<void(accounts::frmBatchDet&)>& act,
                               const QString& billno = {}, const QString& tc = {}) {
        accounts::frmBatchDet f;
        f.icode = icode;
        f.GCODE = "ST1";
        f.billno = billno;
        f.tc = tc;
        testsupport::whenShown("frmBatchDet", [&](QWidget*) {
            act(f);
            if (f.isVisible()) f.reject();
        });
        f.exec();
        return f.batch;
    }
    static QString rows(const ui::Grid* g) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) {
            if (g->rowHeight(r) == 0) continue;
            QStringList cells;
            for (int c = 0; c < 5; ++c) cells << g->textMatrix(r, c);
            out << cells.join('|');
        }
        return out.join(", ");
    }
    base::DateTime now;
};

}  // namespace

TEST_P(frmBatchDetTest, BalancesCountEachLineKindAndLeaveTheEditedBillOut) {
    const base::Value exp(monthsAhead(8));
    line("m1", "ST1", "B1", exp, 12, 10, "PU", "R");
    line("m1", "ST1", "B1", exp, 0, 3, "SA", "I");
    line("m1", "ST1", "B1", exp, 0, 5, "SA", "X");
    line("m1", "ST1", "B1", exp, 0, 5, "SA", "O");
    line("m1", "ST1", "B1", exp, 0, 100, "PU", "R", "Y");
    line("m1", "ST1", "B1", exp, 0, 2, "SA", "I", "N", "SB1");
    line("m1", "ST1", "B2", exp, 12, 4, "PU", "R");
    line("m1", "ST1", "B2", exp, 0, 4, "SA", "I");
    line("m1", "ST2", "B1", exp, 12, 50, "PU", "R");
    const QString day = monthsAhead(8).format("dd/MMM/yyyy");
    QString shown, withZero, editing, labels;
    pick("m1", [&](accounts::frmBatchDet& f) {
        shown = rows(f.fg1);
        labels = f.lblICode->text() + " " + f.LblName->text();
        f.chkZeroBal->click();
        withZero = rows(f.fg1);
    });
    EXPECT_EQ(labels, "M1 PARACIP");
    EXPECT_EQ(shown, "B1|" + day + "|5|12.00|10") << "a zero balance is hidden";
    EXPECT_EQ(withZero, "B1|" + day + "|5|12.00|10, B2|" + day + "|0|12.00|10");
    pick(
        "m1", [&](accounts::frmBatchDet& f) { editing = rows(f.fg1); }, "SB1", "SA");
    EXPECT_EQ(editing, "B1|" + day + "|7|12.00|10") << "the bill being edited counts nothing";
}

TEST_P(frmBatchDetTest, MissingPricesAndExpiriesComeFromThePurchasesElsewhere) {
    line("m1", "ST1", "B7", base::Value(), 0, 6, "SA", "R");
    line("m1", "ST2", "B7", base::Value(monthsAhead(10)), 12, 1, "PU", "R");
    line("m1", "ST3", "B7", base::Value(monthsAhead(12)), 15, 1, "PU", "R");
    line("m1", "ST1", "B8", base::Value(), 0, 6, "SA", "R");
    QString shown;
    QColor cell;
    const accounts::BatchDetail b = pick("m1", [&](accounts::frmBatchDet& f) {
        shown = rows(f.fg1);
        QTest::mouseClick(f.cmdok, Qt::LeftButton);
    });
    EXPECT_EQ(shown, "B7|" + monthsAhead(12).format("dd/MMM/yyyy") +
                         "|6|15.00|10, B8|30/Dec/1899|6|9.00|10")
        << "the highest purchase MRP with its expiry; the master's MRP, and no expiry, else";
    EXPECT_EQ(b.BatchNo, "B7") << "OK without a choice takes the first batch";
    EXPECT_EQ(b.MRP, 15);
    EXPECT_EQ(b.ITEMCODE, "M1");
    EXPECT_TRUE(b.isItemBatchWise);
}

TEST_P(frmBatchDetTest, NearExpiriesAreMarkedWithoutMovingTheCurrentBatch) {
    line("m1", "ST1", "A1", base::Value(monthsAhead(2)), 10, 1, "PU", "R");
    line("m1", "ST1", "A2", base::Value(monthsAhead(3)), 10, 1, "PU", "R");
    line("m1", "ST1", "A3", base::Value(monthsAhead(4)), 10, 1, "PU", "R");
    line("m1", "ST1", "A4", base::Value(monthsAhead(-1)), 10, 1, "PU", "R");
    line("m1", "ST1", "A5", base::Value(), 10, 1, "PU", "R");
    QStringList marked;
    int current = 0;
    const accounts::BatchDetail b = pick("m1", [&](accounts::frmBatchDet& f) {
        for (int r = 1; r < f.fg1->rows(); ++r)
            if (f.fg1->cellBackColor(r, 1) == core::fromVbColour(16711680)) {
                marked << f.fg1->textMatrix(r, 0);
                EXPECT_EQ(f.fg1->cellForeColor(r, 1), QColor(Qt::white));
            }
        current = f.fg1->row();
        QTest::mouseClick(f.cmdok, Qt::LeftButton);
    });
    EXPECT_EQ(marked, QStringList({"A1", "A2", "A4"}));
    EXPECT_EQ(current, 1);
    EXPECT_EQ(b.BatchNo, "A1");
}

TEST_P(frmBatchDetTest, PicksAndCancel) {
    line("m1", "ST1", "", base::Value(monthsAhead(9)), 10, 4, "PU", "R");
    line("m1", "ST1", "C9", base::Value(monthsAhead(9)), 10, 4, "PU", "R");
    line("M2", "ST1", "", base::Value(), 40, 3, "PU", "R");
    bool stayed = false;
    accounts::BatchDetail b = pick("m1", [&](accounts::frmBatchDet& f) {
        f.fg1->setFocus();
        f.fg1->setCurrent(1, 0);
        QTest::keyClick(f.fg1, Qt::Key_Return);
        stayed = f.isVisible();
        f.fg1->setCurrent(2, 0);
        QTest::keyClick(f.fg1, Qt::Key_Return);
    });
    EXPECT_TRUE(stayed) << "a batch-wise row without a batch cannot be picked";
    EXPECT_EQ(b.BatchNo, "C9");
    EXPECT_EQ(b.qty, 4);
    EXPECT_EQ(b.QtyPerPack, 10);

    b = pick("M2", [&](accounts::frmBatchDet& f) { QTest::mouseClick(f.cmdok, Qt::LeftButton); });
    EXPECT_EQ(b.BatchNo, "");
    EXPECT_EQ(b.qty, 3);
    EXPECT_FALSE(b.isItemBatchWise);
    EXPECT_EQ(b.itemname, "LOOSE SYRUP");

    b = pick("m1",
             [&](accounts::frmBatchDet& f) { QTest::mouseClick(f.cmdcancel, Qt::LeftButton); });
    EXPECT_EQ(b.BatchNo, "");
    EXPECT_EQ(b.Expiry, base::DateTime::fromParts(1900, 1, 1));
    EXPECT_EQ(b.qty, 0);

    // A medicine without stock: one hidden row; not batch-wise, OK hands back nothing.
    lab.conn->execute("delete from StoreBillTr");
    int shownRows = -1;
    b = pick("M2", [&](accounts::frmBatchDet& f) {
        shownRows = rows(f.fg1).isEmpty() ? 0 : 1;
        EXPECT_TRUE(f.fg2->isHidden());
        QTest::mouseClick(f.cmdok, Qt::LeftButton);
    });
    EXPECT_EQ(shownRows, 0);
    EXPECT_EQ(b.BatchNo, "");
    EXPECT_EQ(b.qty, 0);
    EXPECT_EQ(b.MRP, 0);
}

TEST_P(frmBatchDetTest, TheGenericGridListsTheSaltsOtherMedicines) {
    lab.conn->execute("insert into medimast values ('M3', 'Dolo', 1, 7, 6, 5, 'S1')");
    line("m1", "ST1", "B1", base::Value(monthsAhead(9)), 10, 4, "PU", "R");
    line("M3", "ST1", "D1", base::Value(monthsAhead(9)), 11, 6, "PU", "R");
    line("M3", "ST1", "D2", base::Value(monthsAhead(2)), 12, 2, "PU", "R");
    line("M3", "ST1", "D3", base::Value(), 0, 5, "SA", "R");
    line("M3", "ST9", "D3", base::Value(monthsAhead(20)), 14, 1, "PU", "R");
    QString generic;
    bool shown = false;
    accounts::frmBatchDet f;
    f.icode = "m1";
    f.GCODE = "ST1";
    f.alterneM = true;
    testsupport::whenShown("frmBatchDet", [&](QWidget*) {
        shown = f.fg2->isVisible() && f.Label2->isVisible();
        QStringList rowsText;
        for (int r = 1; r < f.fg2->rows(); ++r)
            rowsText << f.fg2->textMatrix(r, 0) + "|" + f.fg2->textMatrix(r, 2) + "|" +
                            f.fg2->textMatrix(r, 4) + "|" + f.fg2->textMatrix(r, 5);
        generic = rowsText.join(", ");
        f.fg2->setFocus();
        f.fg2->setCurrent(2, 0);
        QTest::mouseClick(f.cmdok, Qt::LeftButton);
    });
    f.exec();
    EXPECT_TRUE(shown);
    EXPECT_EQ(generic, "M3|D1|6|11.00, M3|D2|2|12.00, M3|D3|5|14.00")
        << "a missing price comes from the batch's purchases elsewhere";
    EXPECT_EQ(f.batch.ITEMCODE, "M3") << "OK picks from the grid that last had the focus";
    EXPECT_EQ(f.batch.BatchNo, "D2");
    EXPECT_EQ(f.batch.itemname, "DOLO");

    accounts::frmBatchDet loose;
    loose.icode = "M2";
    loose.GCODE = "ST1";
    loose.alterneM = true;
    loose.Form_Load();
    EXPECT_EQ(loose.fg2->rowHeight(1), 0) << "a blank salt code gives an empty grid";
}

TEST_P(frmBatchDetTest, WithTheLinkOnTheAccountingProductsStockCounts) {
    for (const char* sql :
         {"create table ERP_Store_Billtr (icode char(10), storecode char(10), companycode "
          "char(10), batchno varchar(20), expdate date, mrp float, qty float, RI float, tc "
          "char(2), qtyperpacking float, billcode char(10), BILLNO char(10))",
          "create table ERP_Store_Bill (code char(10), idate datetime)",
          "create table ERP_Store_itemmaster (Code char(10), IsrequiredBatchno float)",
          "create table ERP_Item_Balance_Batch (icode char(10), storecode char(10), companycode "
          "char(10), batchno varchar(20), expdate date, Balance float, MRP float)",
          "create table tavro_ledgerforqv (DefaultCompany char(10))",
          "insert into ERP_Store_itemmaster values ('m1', 1)"})
        lab.conn->execute(sql);
    lab.conn->execute("insert into ERP_Store_Bill values ('PB1', ?)", {now.addDays(-3)});
    lab.conn->execute("insert into ERP_Store_Bill values ('PB2', ?)", {now.addDays(3)});
    auto erp = [&](const char* company, const char* batch, double mrp, double qty, double ri,
                   const char* bill) {
        lab.conn->execute(
            "insert into ERP_Store_Billtr values ('m1', 'ST1', ?, ?, ?, ?, ?, ?, 'PU', 10, ?, "
            "'X')",
            {QString(company), QString(batch), base::Value(monthsAhead(9)), mrp, qty, ri,
             QString(bill)});
    };
    erp("Default", "T1", 20, 8, 1, "PB1");
    erp("Default", "T1", 0, 3, -1, "PB1");
    erp("Default", "T2", 20, 4, 1, "PB2");
    erp("C1", "T3", 30, 2, 1, "PB1");
    line("m1", "ST1", "L1", base::Value(monthsAhead(9)), 10, 4, "PU", "R");
    lab.setSetting("syopdECStr", "Y");
    const QString day = monthsAhead(9).format("dd/MMM/yyyy");
    QString linked, local, tax;
    pick("m1", [&](accounts::frmBatchDet& f) {
        linked = rows(f.fg1);
        tax = f.fg1->textMatrix(1, 5);
        QTest::mouseClick(f.cmdRefresh, Qt::LeftButton);
        local = rows(f.fg1);
    });
    EXPECT_EQ(linked, "T1|" + day + "|5|20.00|8") << "the default company, bills up to now";
    EXPECT_EQ(tax, "5");
    EXPECT_EQ(local, "L1|" + day + "|4|10.00|10") << "Refresh lists the local batches";

    lab.conn->execute("insert into tavro_ledgerforqv values ('C1')");
    pick("m1", [&](accounts::frmBatchDet& f) { linked = rows(f.fg1); });
    EXPECT_EQ(linked, "T3|" + day + "|2|30.00|2");

    lab.setSetting("syopmltrg", "Y");
    lab.conn->execute(
        "insert into ERP_Item_Balance_Batch values ('m1', 'ST1', 'C1', 'K1', ?, 0, 40)",
        {base::Value(monthsAhead(9))});
    lab.conn->execute(
        "insert into ERP_Item_Balance_Batch values ('m1', 'ST1', 'C1', 'K2', ?, 6, 40)",
        {base::Value(monthsAhead(9))});
    pick("m1", [&](accounts::frmBatchDet& f) { linked = rows(f.fg1); });
    EXPECT_EQ(linked, "K1|" + day + "|0|40.00|0, K2|" + day + "|6|40.00|6")
        << "every balance, and the balance again under Qty/Pack";
}

INSTANTIATE_TEST_SUITE_P(Databases, frmBatchDetTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
