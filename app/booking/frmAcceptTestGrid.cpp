// The test grid of the booking screen: its set-up, typed codes, the most-booked
// buttons, the member list and the test picker.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "BookingGrid.h"
#include "CompositeExpansion.h"
#include "PanelRate.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "frmAcceptTest.h"
#include "frmseltest.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace booking {

namespace {

const QString kNoDepartment = QStringLiteral("The Department for this Test has not been Assigned");

struct LibraryTest {
    bool found = false;
    QString name, dcode;
    double rate = 0, taxperc = 0;
};

// A test of the library with the tax percent of the department of its head.
LibraryTest readLibraryTest(const QString& code) {
    LibraryTest t;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select tl.name, tl.rate, tl.dcode, d.taxperc from testlib tl left join "
                       "testlibhead h on h.code = tl.lcode left join dept d on d.code = h.dcode "
                       "where tl.code = ?"),
        {code});
    if (rs.eof()) return t;
    t.found = true;
    t.name = core::ToStr(rs.value(0));
    t.rate = core::ToDbl(rs.value(1));
    t.dcode = core::ToStr(rs.value(2));
    t.taxperc = core::ToDbl(rs.value(3));
    return t;
}

}  // namespace

void frmAcceptTest::Mshflexgridload() {
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setCols(kTestGridColumns);
    fg1->setRows(2);
    fg1->clearCells();
    fg1->setColAlignment(colTestId, Qt::AlignLeft | Qt::AlignTop);
    fg1->setColAlignment(colTestName, Qt::AlignLeft | Qt::AlignTop);
    const char* captions[] = {"Test ID", "Test Name",       "Rate",   "Dept",
                              "Disc %",  "Discount Amount", "Tax(%)", "Tax Amt"};
    for (int c = 0; c < kTestGridColumns; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        // Captions wider than their column wrap in the header's two lines.
        fg1->setCellAlignment(0, c, Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    }
    fg1->setColWidth(colTestId, 1200);
    fg1->setColWidth(colTestName, 4000);
    fg1->setColWidth(colRate, 1200);
    fg1->setColWidth(colDept, 0);
    const bool discounts =
        settingOn(QStringLiteral("syconsamt"), QStringLiteral("Y")) || showConcCols_;
    fg1->setColWidth(colDiscPct, discounts ? 1000 : 0);
    fg1->setColWidth(colDiscAmt, discounts ? 1000 : 0);
    fg1->setRowHeight(0, 700);
    fg1->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(330));
    fg1->setColWidth(colTaxPct, 1000);
    fg1->setColWidth(colTaxAmt, 1000);
    fg1->setWordWrap(true);
    fg1->setCurrent(1, colTestId);
}

bool frmAcceptTest::IStestCodeExist(const QString& testCode) const {
    return FindTestRow(*fg1, testCode) != 0;
}

// Fills a row from the library: name, rate (the panel's where it has one),
// department, tax percent and tax amount. A test without a department is not
// booked: the row keeps what it had. False when nothing was written.
bool frmAcceptTest::fillRowFromLibrary(int row, const QString& code, bool freshDiscounts) {
    const LibraryTest t = readLibraryTest(code);
    if (!t.found) return false;
    if (t.dcode.trimmed().isEmpty()) {
        ui::msgBox(kNoDepartment);
        return false;
    }
    fg1->setTextMatrix(row, colTestId, code);
    fg1->setTextMatrix(row, colTestName, t.name);
    SetAmount(*fg1, row, colRate, LookupPanelRate(tpanel->text(), code, t.rate));
    fg1->setTextMatrix(row, colDept, t.dcode);
    SetAmount(*fg1, row, colTaxPct, t.taxperc);
    if (freshDiscounts) {
        fg1->setTextMatrix(row, colDiscAmt, QString());
        SetAmount(*fg1, row, colTaxAmt, RowTax(*fg1, row));
        fg1->setTextMatrix(row, colDiscAmt, QStringLiteral("0.0"));
        fg1->setTextMatrix(row, colDiscPct, QStringLiteral("0.0"));
    } else {
        SetAmount(*fg1, row, colTaxAmt, RowTax(*fg1, row));
    }
    return true;
}

void frmAcceptTest::new_system() {
    trace(QStringLiteral("new_system"), QStringLiteral("inside new_system"));
    QString typed = txt->text();
    QString lookup = typed;
    if (typed.trimmed().isEmpty() ||
        core::IsValueAbsent(QStringLiteral("S"), lookup, QStringLiteral("code"),
                            QStringLiteral("testlib"), QStringLiteral("ismain='Y'"))) {
        openfrmselect();
        return;
    }
    const int row = editRow_ >= 1 ? editRow_ : fg1->row();
    const QString code = typed.trimmed();
    const int existing = FindTestRow(*fg1, code);
    // The row's own code typed again changes nothing.
    if (existing == row) return;
    if (existing != 0) {
        const LibraryTest t = readLibraryTest(code);
        ui::msgBox(QStringLiteral("Test : ") + t.name + QStringLiteral(" already selected "));
        // The row keeps its own code.
        txt->setText(fg1->textMatrix(row, colTestId));
        return;
    }
    if (!fillRowFromLibrary(row, typed, false)) {
        txt->setText(fg1->textMatrix(row, colTestId));
        return;
    }
    fg1->setRows(fg1->rows() + 1);
    trace(QStringLiteral("new_system"), QStringLiteral("outside new_system"));
}

void frmAcceptTest::addnewTestinGrid(const QString& testCode, const QString& testName) {
    if (testCode.trimmed().isEmpty()) return;
    const QString name = testName.trimmed();
    if (FindTestRow(*fg1, testCode) != 0) {
        ui::msgBox(QStringLiteral(" test : ") + name + QStringLiteral(" already exist "));
        return;
    }
    // The department is checked as for a typed code, before any row is taken.
    const LibraryTest t = readLibraryTest(testCode);
    if (!t.found) return;
    if (t.dcode.trimmed().isEmpty()) {
        ui::msgBox(kNoDepartment);
        return;
    }
    const int row = FirstFreeRow(*fg1);
    fg1->setRows(fg1->rows() + 1);
    fillRowFromLibrary(row, testCode, true);
    updateamt(false);
}

bool frmAcceptTest::existinPrevious(const QList<PreviousRow>& previous, const QString& testCode,
                                    int pos) {
    trace(QStringLiteral("existinPrevious"), QStringLiteral("inside existinPrevious"));
    const QString code = testCode.trimmed().toUpper();
    for (const PreviousRow& p : previous) {
        if (p.icode.trimmed().toUpper() != code) continue;
        SetAmount(*fg1, pos, colRate, p.amt);
        SetAmount(*fg1, pos, colDiscPct, p.discp);
        SetAmount(*fg1, pos, colDiscAmt, p.discamt);
        trace(QStringLiteral("existinPrevious"), QStringLiteral("outside existinPrevious"));
        return true;
    }
    trace(QStringLiteral("existinPrevious"), QStringLiteral("outside existinPrevious"));
    return false;
}

void frmAcceptTest::tests() {
    trace(QStringLiteral("tests"), QStringLiteral("inside tests"));
    fgtest->setVisible(fgtest->isHidden());
    fgtest->move(ui::twipsToPixels(5600), ui::twipsToPixels(3600));
    fgtest->raise();
    if (fgtest->isHidden()) return;
    std::vector<clstestbook> members;
    int counter = 0;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (!IsTestRow(*fg1, r)) continue;
        BookedItem item;
        item.bookedCode = fg1->textMatrix(r, colTestId);
        item.rate = Cell(*fg1, r, colRate);
        item.department = fg1->textMatrix(r, colDept);
        std::vector<clstestbook> listed;
        expandProfileTests(item.bookedCode, members, item, counter, listed);
    }
    ShowMembers(*fgtest, members);
    trace(QStringLiteral("tests"), QStringLiteral("outside tests"));
}

void frmAcceptTest::top20pics() {
    trace(QStringLiteral("top20pics"), QStringLiteral("inside top20pics"));
    frmdet->show();
    // The two hundred most recent booked rows of main tests, counted per test.
    const QString recent = core::SqlFirstRows(
        QStringLiteral("select lt.tcode as tcode, tl.name as tName from labtest lt left outer "
                       "join testlib tl on lt.tcode = tl.code where tl.IsMAin = 'Y' order by "
                       "lt.TDATE desc"),
        200);
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select tcode, max(tName) as TestName, count(*) as "
                                           "TotalTest from (") +
                                recent +
                                QStringLiteral(") final group by tcode order by TotalTest desc"));
    for (QPushButton* b : Command3) {
        b->setProperty(kFastTestName, QString());
        b->setProperty("Tag", QString());
    }
    for (int i = 0; !rs.eof() && i <= 19; ++i, rs.moveNext()) {
        Command3[size_t(i)]->setProperty(kFastTestName,
                                         core::ToStr(rs.value(QStringLiteral("TestName"))));
        Command3[size_t(i)]->setProperty("Tag", core::ToStr(rs.value(QStringLiteral("tcode"))));
    }
    layoutFastTestPanel();
    frmdet->hide();
    trace(QStringLiteral("top20pics"), QStringLiteral("outside top20pics"));
}

void frmAcceptTest::Command3_Click(int index) {
    QPushButton* b = Command3[size_t(index)];
    addnewTestinGrid(b->property("Tag").toString(), b->property(kFastTestName).toString());
}

// ---- the test picker ----

void frmAcceptTest::openfrmselect() {
    trace(QStringLiteral("openfrmselect"), QStringLiteral("inside openfrmselect"));
    frmseltest picker(this);
    if (!dcodeforSelection_.trimmed().isEmpty()) picker.spcdept = dcodeforSelection_;
    picker.finalpos = 1;
    QList<PreviousRow> previous;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (!IsTestRow(*fg1, r)) continue;
        PreviousRow p;
        p.icode = fg1->textMatrix(r, colTestId);
        p.amt = Cell(*fg1, r, colRate);
        p.discp = Cell(*fg1, r, colDiscPct);
        p.discamt = Cell(*fg1, r, colDiscAmt);
        p.ttax = Cell(*fg1, r, colTaxPct);
        p.ttaxamt = Cell(*fg1, r, colTaxAmt);
        previous << p;
        picker.preselect(p.icode);
    }
    picker.exec();
    if (picker.quit) {
        txt->setText(fg1->textMatrix(fg1->row(), colTestId));
    } else {
        const int current = fg1->row();
        Mshflexgridload();
        int r = 1;
        for (const QString& code : picker.chosenCodes()) {
            const LibraryTest t = readLibraryTest(code.trimmed());
            // A code the library does not have is not booked.
            if (!t.found) continue;
            fg1->setTextMatrix(r, colTestId, code);
            fg1->setTextMatrix(r, colTestName, t.name);
            if (!existinPrevious(previous, code, r))
                SetAmount(*fg1, r, colRate, LookupPanelRate(tpanel->text(), code, t.rate));
            fg1->setTextMatrix(r, colDept, t.dcode);
            const PreviousRow* before = nullptr;
            for (const PreviousRow& p : previous)
                if (p.icode.trimmed().toUpper() == code.trimmed().toUpper()) {
                    before = &p;
                    break;
                }
            if (before) {
                SetAmount(*fg1, r, colTaxAmt, before->ttaxamt);
                SetAmount(*fg1, r, colTaxPct, before->ttax);
                SetAmount(*fg1, r, colDiscAmt, before->discamt);
                SetAmount(*fg1, r, colDiscPct, before->discp);
            } else {
                SetAmount(*fg1, r, colTaxPct, t.taxperc);
                SetAmount(*fg1, r, colTaxAmt, RowTax(*fg1, r));
                fg1->setTextMatrix(r, colDiscAmt, QStringLiteral("0.0"));
                fg1->setTextMatrix(r, colDiscPct, QStringLiteral("0.0"));
            }
            fg1->setRows(fg1->rows() + 1);
            ++r;
        }
        txt->hide();
        editRow_ = editCol_ = -1;
        if (current <= fg1->rows() - 1) fg1->setCurrent(current, fg1->col());
    }
    updateamt(false);
    trace(QStringLiteral("openfrmselect"), QStringLiteral("outside openfrmselect"));
}

}  // namespace booking
