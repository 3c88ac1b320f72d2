// The money of the second booking screen: the grids' layout, the totals, the
// home collection with its standing charge, the concession by percent, amount or
// authority, and the paid amount. Amounts are held as the plain decimal texts of
// their labels and boxes.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmnewAcceptTest.h"
#include "platform/base/NumberText.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

namespace booking {

namespace {

// Keeps the booking's money in step across the labels and boxes, which are themselves the store:
// each step reads the texts an earlier one wrote. updateamt() adds up the test grid, takes off the
// concession held in TOTCONC, adds the home collection charge and hands the net amount to settle()
// for the paid amount and balance. The concession handlers work out percent and amount from each
// other and then do the same for the net amount. Testamt must be current before they run, and
// amttot before settle().
QString amount(double value) {
    return base::numberText(value);
}

// The standing home collection charge, from the same LABLEDGERS row that zvTextBox1_Validate()
// writes.
double hcAmount() {
    return core::TextToDbl(core::LookupWhere(QStringLiteral("CODE"), QStringLiteral("HC"),
                                             QStringLiteral("LABLEDGERS"), QStringLiteral("AMT")));
}

}  // namespace

// Rounds up to a multiple of step: 101 with step 5 is 20.2 steps, so 21 steps, 105, while 100
// stays 100. The sign of step does not matter.
double RoundConcession(double amount, double step) {
    // Steps 0 and 1 round to the nearest whole number instead of up, halves to the even one: 112.4
    // gives 112 and 12.5 gives 12. This also keeps 0 out of the division below.
    if (step == 0 || step == 1) return base::roundHalfEven(amount);
    const double size = std::fabs(step);
    const double steps = amount / size;
    const double whole = std::round(steps);
    // A multiple stays as it is, whatever the last binary digit of the division.
    if (std::fabs(steps - whole) < 1e-9) return whole * size;
    return std::ceil(steps) * size;
}

// Resets both grids, so whatever fg1 held is lost and callers must fill it afterwards. fg2 is
// filled here from LABLEDGERS.
void frmnewAcceptTest::Mshflexgridload() {
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setCols(5);
    fg1->setRows(2);
    fg1->clearCells();
    fg1->setColAlignment(0, Qt::AlignLeft | Qt::AlignTop);
    fg1->setColAlignment(1, Qt::AlignLeft | Qt::AlignTop);
    const char* captions[] = {"Test ID", "Test Name", "Rate", "Dept", ""};
    // Department and group get width 0, but their cells still matter: saveEntry() reads columns 3
    // and 4 for each booked test.
    const int widths[] = {1200, 4000, 1200, 0, 0};
    for (int c = 0; c < 5; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        fg1->setColWidth(c, widths[c]);
    }

    fg2->setFixedRows(1);
    fg2->setFixedCols(0);
    fg2->setCols(3);
    fg2->setRows(2);
    fg2->clearCells();
    const char* heads[] = {"Head Code", "Head Name", "Amount"};
    const int headWidths[] = {1500, 3000, 1500};
    for (int c = 0; c < 3; ++c) {
        fg2->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg2->setColWidth(c, headWidths[c]);
    }
    db::Recordset rs =
        core::ConnOr(nullptr).query(QStringLiteral("select code, name, amt from LABLEDGERS"));
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        // Grows one row ahead, so a blank row stays below the last head; code that walks fg2 skips
        // rows without a head code.
        if (i >= fg2->rows() - 1) fg2->setRows(fg2->rows() + 1);
        fg2->setTextMatrix(i, 0, core::ToStr(rs.value(0)));
        fg2->setTextMatrix(i, 1, core::ToStr(rs.value(1)));
        fg2->setTextMatrix(i, 2, amount(core::ToDbl(rs.value(2))));
    }
}

// Reads the label, not the grid, so it is only as fresh as the last updateamt() or load.
double frmnewAcceptTest::testAmount() const {
    return core::TextToDbl(Testamt->text());
}

// The paid amount and the balance from the net amount. A credit or free booking
// is paid nothing now; a paid amount the user typed stays; otherwise, where the
// caller says so, the whole net amount is paid.
void frmnewAcceptTest::settle(bool paidFollowsNet) {
    const QString mode = pmode->currentText().trimmed().toUpper();
    const double net = core::TextToDbl(amttot->text());
    // Tested before paidTyped_, so choosing CREDIT or FREE sets even a typed amount to 0.
    if (mode == QLatin1String("CREDIT") || mode == QLatin1String("FREE"))
        tamtPAID->setText(QStringLiteral("0"));
    else if (paidFollowsNet && !paidTyped_)
        tamtPAID->setText(amttot->text());
    // Net 550 with 200 paid leaves 350; paying more than the net amount gives a negative balance.
    balamt->setText(amount(net - core::TextToDbl(tamtPAID->text())));
}

void frmnewAcceptTest::updateamt() {
    double total = 0;
    int count = 0;
    for (int r = 1; r < fg1->rows(); ++r) {
        // The rate of every row is added, but only rows with a test code are counted.
        total += core::TextToDbl(fg1->textMatrix(r, 2));
        if (!fg1->textMatrix(r, 0).trimmed().isEmpty()) ++count;
    }
    Testamt->setText(amount(total));
    TOTTEST->setText(QString::number(count));
    EXAMT->setText(amount(core::TextToDbl(texamt->text())));
    const double extra = core::TextToDbl(EXAMT->text());
    tconcauth_Validate();
    const double concession = core::TextToDbl(TOTCONC->text());
    // Tests of 500, a concession of 50 and a charge of 100 give 550. The concession is the amount
    // last settled, not worked out from the percent again.
    amttot->setText(amount(total - concession + extra));
    // Here a blank receipt number lets the paid amount follow the net one; the concession handlers
    // and the pay type go by newEntry_ instead.
    settle(trectno->text().trimmed().isEmpty());
}

// Stores the charge as soon as the box is validated, apart from any booking save.
void frmnewAcceptTest::zvTextBox1_Validate() {
    core::ColumnValues c;
    core::AddColumnValue(c, QStringLiteral("AMT"), core::TextToDbl(zvTextBox1->text()));
    QString code = QStringLiteral("HC");
    // The code column is added only when the HC row is new; an update changes AMT alone.
    if (core::IsValueAbsent(QStringLiteral("S"), code, QStringLiteral("code"),
                            QStringLiteral("LABLEDGERS"))) {
        core::AddColumnValue(c, QStringLiteral("code"), QStringLiteral("HC"));
        core::SaveRecord(QStringLiteral("LABLEDGERS"), QStringLiteral("I"), c, {});
    } else {
        core::SaveRecord(QStringLiteral("LABLEDGERS"), QStringLiteral("U"), c,
                         QStringLiteral("code='HC'"));
    }
}

// Acts on the tick as it stands, so the caller sets it first.
void frmnewAcceptTest::Chome_Click() {
    if (Chome->isChecked()) {
        Frame1->resize(Frame1->width(), ui::twipsToPixels(4800));
        fg2->setEnabled(true);
        // The standing charge is filled in only when texamt could take the focus.
        if (core::TrySetFocus(texamt)) texamt->setText(amount(hcAmount()));
    } else {
        Frame1->resize(Frame1->width(), ui::twipsToPixels(2700));
        fg2->setEnabled(false);
        texamt->setText(QStringLiteral("0"));
    }
    updateamt();
}

void frmnewAcceptTest::texamt_Validate() {
    EXAMT->setText(amount(core::TextToDbl(texamt->text())));
    updateamt();
}

void frmnewAcceptTest::tconcp_Validate() {
    const double percent = core::TextToDbl(tconcp->text());
    const double test = testAmount();
    double value = test * (percent / 100);
    // 5 percent of 1230 is 61.5, which a step of 5 raises to 65. The percent box keeps 5, so
    // percent and amount need not match exactly afterwards.
    if (core::ToBool(setting(QStringLiteral("lbroconctst"), QStringLiteral("Y"))) && value > 0)
        value = RoundConcession(value,
                                core::TextToDbl(setting(QStringLiteral("lbroconcamt"), QString())));
    // Rounding up can pass the cost of the tests: 98 percent of 62 is 60.76, rounded to 65, and is
    // cut back to 62.
    tconcamt->setText(test < value ? Testamt->text() : amount(value));
    amttot->setText(
        amount(test - core::TextToDbl(tconcamt->text()) + core::TextToDbl(EXAMT->text())));
    settle(newEntry_);
    // The next updateamt() reads TOTCONC, so a concession not copied there would be lost from the
    // net amount.
    TOTCONC->setText(tconcamt->text());
}

void frmnewAcceptTest::tconcamt_Validate() {
    const double test = testAmount();
    // Also guards the division: without a test amount there is nothing to take a share of, and
    // both boxes go to 0.
    if (test > 0) {
        // Never more than the tests cost, as the percent is capped.
        if (core::TextToDbl(tconcamt->text()) > test) tconcamt->setText(Testamt->text());
        // A concession of 50 on tests of 400 gives 12.5 percent; an amount typed is not rounded to
        // the step.
        tconcp->setText(amount(core::TextToDbl(tconcamt->text()) * 100 / test));
    } else {
        tconcamt->setText(QStringLiteral("0"));
        tconcp->setText(QStringLiteral("0"));
    }
    TOTCONC->setText(amount(core::TextToDbl(tconcamt->text())));
    amttot->setText(
        amount(test - core::TextToDbl(tconcamt->text()) + core::TextToDbl(EXAMT->text())));
    settle(newEntry_);
}

// updateamt() calls this on each recount, so it must bear being repeated: the description is
// filled only while blank and the percent only while 0, which keeps what the user typed.
void frmnewAcceptTest::tconcauth_Validate() {
    if (tconcauth->text().trimmed().isEmpty()) return;
    masters::PickRequest r;
    r.code = tconcauth->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("concauth");
    r.listQuery = QStringLiteral("select * from concauth");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.callingForm = this;
    const QString code = masters::LookupOrPick(r);
    tconcauth->setText(code);
    // The box has already been overwritten, so a blank result clears the authority but leaves
    // description and percent alone.
    if (code.trimmed().isEmpty()) return;
    if (tconcdescr->toPlainText().trimmed().isEmpty())
        tconcdescr->setPlainText(core::LookupByCode(code, QStringLiteral("Concauth"), nullptr,
                                                    nullptr, QStringLiteral("Descr")));
    if (core::TextToDbl(tconcp->text()) == 0)
        tconcp->setText(amount(core::TextToDbl(core::LookupWhere(
            QStringLiteral("CODE"), code, QStringLiteral("concauth"), QStringLiteral("concp")))));
}

void frmnewAcceptTest::tamtPAID_Validate() {
    balamt->setText(amount(core::TextToDbl(amttot->text()) - core::TextToDbl(tamtPAID->text())));
}

void frmnewAcceptTest::wireAmounts() {
    validate(zvTextBox1->textBox(), [this] { zvTextBox1_Validate(); });
    validate(texamt->textBox(), [this] { texamt_Validate(); });
    validate(tconcp->textBox(), [this] { tconcp_Validate(); });
    validate(tconcamt->textBox(), [this] { tconcamt_Validate(); });
    validate(tconcauth, [this] { tconcauth_Validate(); });
    validate(tamtPAID->textBox(), [this] { tamtPAID_Validate(); });
    // textEdited comes from the user's typing and not from setText(), so the amounts settle()
    // writes do not count as typed.
    connect(tamtPAID->textBox(), &QLineEdit::textEdited, this, [this] { paidTyped_ = true; });
    // The paid amount and the balance follow the pay type as soon as it is chosen.
    connect(pmode, &QComboBox::activated, this, [this] { settle(newEntry_); });
    // clicked is not emitted by setChecked(), so this covers the user's own clicks. Errors are
    // caught here because Qt does not support exceptions leaving a slot.
    connect(Chome, &QCheckBox::clicked, this, [this] {
        try {
            Chome_Click();
        } catch (const base::Error& e) {
            showError(e);
        }
    });
}

}  // namespace booking
