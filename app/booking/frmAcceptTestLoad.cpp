// Loading a stored booking into the screen.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "BookingGrid.h"
#include "app/accounts/PaymentRegister.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmAcceptTest.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Grid.h"

namespace booking {

namespace {

// Builds an SQL text literal. The value is escaped before the quotes go round it, so that a quote
// inside a code doesn't end the literal early.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + core::EscapeQuotes(text) + QLatin1Char('\'');
}

}  // namespace

// Fills the screen from one booking, or from the latest when labNo is blank. The order matters:
// the header sets the lab and receipt numbers by which the tests, the department numbers and the
// payment are then read, and the totals come last, once the amounts they depend on are in place.
void frmAcceptTest::FILLDETAILS(const QString& labNo) {
    trace(QStringLiteral("FILLDETAILS"), QStringLiteral("inside FILLDETAILS"));
    lblbillcancel->hide();
    clearProposedLabNo();
    Mshflexgridload();
    // The other payments are hidden and set to 0 first, and shown again further down only if this
    // booking has some.
    lblotherPayment->hide();
    lblOtherPayVal->hide();
    lblOtherPayVal->setText(QStringLiteral("0"));
    existingbooking_ = true;
    beforeFree_.clear();

    QString sql = QStringLiteral("select * from labm where labno = ") + quoted(labNo);
    if (labNo.trimmed().isEmpty()) {
        // The latest booking: the greatest lab number (of the chosen department).
        QString latest = QStringLiteral("select max(labno) from labm");
        // With a department chosen, "latest" means the latest of that department, not of the whole
        // table.
        if (!dcodeforSelection_.trimmed().isEmpty())
            latest += QStringLiteral(" where dcode = ") + quoted(dcodeforSelection_);
        db::Recordset max;
        core::OpenRecordset(max, latest);
        sql = QStringLiteral("select * from labm where labno = ") +
              quoted(max.eof() ? QString() : core::ToStr(max.value(0)));
    }
    // Nothing of the booking shown before stays: a patient who is not found
    // leaves empty fields, not the previous patient's.
    patient_ = clsLabPatient{};
    clearPatientFields();
    db::Recordset rs;
    core::OpenRecordset(rs, sql);
    bool hospitalLinked = false;
    if (!rs.eof()) {
        // Both helpers read the record rs stands on at the moment of the call, so they are of use
        // only until it is closed.
        auto text = [&rs](const char* c) { return core::ToStr(rs.value(QLatin1String(c))); };
        auto number = [&rs](const char* c) { return core::ToDbl(rs.value(QLatin1String(c))); };
        loadedcancellab_ = number("CancelLab");
        texamt->setText(base::numberText(number("HCOLLAMT")));
        // Takes its value from the box filled just above, so the two must stay in this order.
        EXAMT->setText(core::FormatAmount(base::Value(texamt->text())));
        TxtPatientID->setText(text("pcode"));
        txtlabno->setText(text("labno"));
        // A patient number stored with the booking marks it as linked to the hospital: the number
        // is shown and the patient is looked up through hospitalLink(). Otherwise a null link is
        // passed. The patient code is already in its box, because patinform is given it from
        // there.
        if (!text("patno").trimmed().isEmpty()) {
            hospitalLinked = true;
            TREGNO->setText(text("patno"));
            Label24->show();
            TREGNO->show();
            patinform(TxtPatientID->text(), hospitalLink());
        } else {
            Label24->hide();
            TREGNO->hide();
            TREGNO->clear();
            patinform(TxtPatientID->text(), nullptr);
        }
        // The name stored with the booking is a fallback, used only when the patient lookup left
        // the field empty.
        if (Text3->text().trimmed().isEmpty()) Text3->setText(text("Patname"));
        // One stored moment feeds three controls: 14:05 puts the date in zvDate1, 14 in the hours
        // and 5 in the minutes.
        const base::DateTime when = core::ToDate(rs.value(QStringLiteral("TDATE")));
        zvDate1->setValue(when);
        zvhours->setText(QString::number(when.hour()));
        zvminutes->setText(QString::number(when.minute()));
        Text4->setText(text("refcon"));
        // Taken from the booking and not looked up by code, so a referrer who was typed by name
        // without a code is shown as well.
        lreff->setText(text("Consname"));
        Text5->setText(text("samcon"));
        // Only the collector's code is read from the booking, so the name has to be looked up. No
        // code means no lookup and an empty name.
        lsample->setText(Text5->text().isEmpty()
                             ? QString()
                             : core::LookupByCode(Text5->text(), QStringLiteral("sampleby"),
                                                  nullptr, nullptr, QStringLiteral("Name"))
                                   .trimmed());
        tamtPAID->setText(base::numberText(number("PAID")));
        tconcauth->setText(text("CONCAUTH"));
        tconcdescr->setPlainText(text("concdescr"));
        trectno->setText(text("RCTNO"));
        setComboText(Label25, text("MRDTYPE"));
        Text6->setText(text("MRDNO"));
        tpanel->setText(text("panel"));
        // The loaded panel becomes the one to compare with. Without this, just leaving the panel
        // field would look like a change and bring up the question about new rates.
        lastPanel_ = tpanel->text();
        txtpanelid->setText(text("panelid"));
        txtinvetdet->setPlainText(text("Investigation"));
        // A blank stored pay type leaves the box as it is.
        if (!text("CASHVAL").trimmed().isEmpty()) setComboText(pmode, text("CASHVAL").trimmed());
        cmbcollcentre->setText(text("collcent"));
        setComboText(combcollcentre, text("collcent"));
        // These values are kept in members and not put into a control here.
        diagnosis_ = text("diagnosis");
        treatdoc_ = text("treatdoc");
        mscheme_ = text("mscheme");
        mplan_ = text("mplan");
        moptionn_ = text("moptionn");
        mmainmember_ = text("mmainmember");
        mmemberno_ = text("mmemberno");
        mauthorisation_ = text("mauthorisation");
        depno_ = text("depno");
    }
    rs.close();
    // Also runs when no booking was found, and then counts as not linked to the hospital.
    applyLoadedButtonStates(hospitalLinked);
    trace(QStringLiteral("FILLDETAILS"),
          QStringLiteral("inside FILLDETAILS and after fill labn details"));

    // The test rows: a run of rows of one booked code (a profile's members) is one
    // grid row, filled from the first of them.
    db::Recordset tests;
    // The columns are read by position below, so the select list and the numbers must change
    // together: 4 is the discount amount and 5 its percent, the reverse of their order in the
    // grid.
    core::OpenRecordset(tests,
                        QStringLiteral("select bcode,rate,dcode,dno,consa,consp,taxperc,taxamt "
                                       "from labtest where labno = ") +
                            quoted(txtlabno->text()) + QStringLiteral(" order by booksno"));
    // Row 0 holds the headings, so the tests start at 1.
    int r = 1;
    while (!tests.eof() && r < 32767) {
        // Rows with codes A, A, B fill grid row 1 with the first A and row 2 with B, as the inner
        // loop skips the repeats. Only neighbours are joined: A, B, A would give three rows, which
        // is why the query's order matters.
        const QString bcode = core::ToStr(tests.value(0));
        // Keeps an empty row below the last test for the next code: with 2 rows and r = 1 the grid
        // grows to 3 before the row is filled.
        if (r >= fg1->rows() - 1) fg1->setRows(fg1->rows() + 1);
        fg1->setTextMatrix(r, colTestId, bcode);
        fg1->setTextMatrix(r, colTestName,
                           core::LookupByCode(bcode, QStringLiteral("testlib"), nullptr, nullptr,
                                              QStringLiteral("Name"))
                               .trimmed());
        SetAmount(*fg1, r, colRate, core::ToDbl(tests.value(1)));
        fg1->setTextMatrix(r, colDept, core::ToStr(tests.value(2)));
        SetAmount(*fg1, r, colDiscPct, core::ToDbl(tests.value(5)));
        SetAmount(*fg1, r, colDiscAmt, core::ToDbl(tests.value(4)));
        SetAmount(*fg1, r, colTaxPct, core::ToDbl(tests.value(6)));
        SetAmount(*fg1, r, colTaxAmt, core::ToDbl(tests.value(7)));
        while (!tests.eof() && core::ToStr(tests.value(0)) == bcode) tests.moveNext();
        ++r;
    }
    fillDepartmentNumbers();

    lblOtherPayVal->setText(
        core::FormatAmount(base::Value(accounts::AmountPaidForLab(txtlabno->text(), 2))));
    if (core::ToDbl(base::Value(lblOtherPayVal->text())) > 0) {
        lblotherPayment->show();
        lblOtherPayVal->show();
    }
    trace(QStringLiteral("FILLDETAILS"),
          QStringLiteral("inside FILLDETAILS and after fill labtest details"));
    // Needs the receipt number, lab number and booking date already on the screen.
    fillReceiptPayMode();
    // The number is fixed once a booking is loaded; typing another would point the screen's
    // entries at a different booking.
    txtlabno->setEnabled(false);
    updateamt(false);
    if (loadedcancellab_ == 1) {
        lblbillcancel->setText(QStringLiteral("This Lab no is canceled"));
        lblbillcancel->show();
    }
    trace(QStringLiteral("FILLDETAILS"), QStringLiteral("outside FILLDETAILS"));
}

// Save and Delete of a booking on screen are worked out afresh at every load, so
// that a hospital-linked booking seen before leaves no button disabled.
void frmAcceptTest::applyLoadedButtonStates(bool hospitalLinked) {
    const bool manager = core::app().currentUserRole == QLatin1String("MANAGER");
    cmdsave->setEnabled(false);
    // Delete needs a manager and allowLabDelete_. A hospital-linked booking needs allowTestModify_
    // as well, so with that off a manager can still delete an unlinked booking but not a linked
    // one.
    cmddelete->setEnabled(manager && allowLabDelete_ && (!hospitalLinked || allowTestModify_));
}

// Lays the department numbers out two to a line, each as a code cell and a number cell. Five
// numbers fill rows 0, 0, 1, 1 and 2.
void frmAcceptTest::fillDepartmentNumbers() {
    MSHFlexGrid1->clearCells();
    MSHFlexGrid1->setRows(2);
    db::Recordset rs;
    core::OpenRecordset(rs,
                        QStringLiteral("select distinct dno, dcode from labtest where labno = ") +
                            quoted(txtlabno->text()));
    int row = 0, col = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString dno = core::ToStr(rs.value(0)).trimmed();
        // Skipped before the position moves on, so a blank number leaves no gap.
        if (dno.isEmpty()) continue;
        // Column 4 means that both pairs of the line are used. The grid starts with 2 rows and
        // gains one at each new line, so the row written to always exists.
        if (col == 4) {
            ++row;
            MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
            col = 0;
        }
        MSHFlexGrid1->setTextMatrix(row, col,
                                    core::ToStr(rs.value(1)).trimmed() + QStringLiteral(" - "));
        MSHFlexGrid1->setTextMatrix(row, col + 1, dno);
        col += 2;
    }
}

// Sets the defaults first (first pay mode, booking's day, no cheque number or bank), so that a
// booking without a payment row returns early with nothing left from the one before.
void frmAcceptTest::fillReceiptPayMode() {
    cmbpaymode->setCurrentIndex(0);
    // Paid on the booking's day unless the payment row says otherwise.
    TDATE->setValue(zvDate1->value().datePart());
    // Remembers the day that TDATE was copied from, for the comparison further down.
    cardDateFollows_ = TDATE->value();
    TCHQNO->clear();
    TBANK->clear();
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select * from payment where rectno = ") +
                                quoted(trectno->text()) + QStringLiteral(" and labno = ") +
                                quoted(txtlabno->text()));
    if (rs.eof()) return;
    const QString mode = core::ToStr(rs.value(QStringLiteral("paymode"))).trimmed().toUpper();
    static const QHash<QString, QString> modes = {
        {QStringLiteral("C"), QStringLiteral("CASH")},
        {QStringLiteral("B"), QStringLiteral("BANK")},
        {QStringLiteral("D"), QStringLiteral("DRAFT")},
        {QStringLiteral("R"), QStringLiteral("CREDIT CARD")}};
    // A mode the register does not know shows as cash.
    setComboText(cmbpaymode, modes.value(mode, QStringLiteral("CASH")));
    // Cheque date, number and bank are read only for a mode other than cash; a cash payment keeps
    // the defaults from above.
    if (mode != QLatin1String("C")) {
        TDATE->setValue(core::ToDate(rs.value(QStringLiteral("chqdt"))));
        // A payment dated on another day than the booking has a date of its own, so the remembered
        // day is cleared. One of the same day still counts as copied from the booking.
        if (TDATE->value().datePart() != cardDateFollows_)
            cardDateFollows_ = base::DateTime::zero();
        TCHQNO->setText(core::ToStr(rs.value(QStringLiteral("chqno"))));
        TBANK->setText(core::ToStr(rs.value(QStringLiteral("bankname"))));
    }
}

}  // namespace booking
