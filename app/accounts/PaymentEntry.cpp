/*
 * Backs the payment screens: it lists and loads bookings, takes a payment from the entry boxes to
 * the save, and turns amounts into text. SavePaymentBoxes reads the boxes into a BalancePayment
 * and passes it to SavePaymentEntry, which loads the booking, puts the checks and questions to the
 * user and then calls SaveBalancePayment until it goes through or is given up. Results travel back
 * through out parameters, so the boxes are only rewritten once the outcome is known. Failures end
 * here as a message and False.
 */
#include "PaymentEntry.h"
#include "VoucherPosting.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <limits>

#include "PaymentRegister.h"
#include "PaymentServices.h"
#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/QueryError.h"
#include "app/core/SaveAgain.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Prompter.h"

namespace accounts {

// Clears the box first, so a second call does not list the modes twice. The texts are the ones
// PayModeCode turns into register letters; a text changed here alone would get "" from it.
void FillPayModes(QComboBox* box) {
    box->clear();
    box->addItems({QStringLiteral("CASH"), QStringLiteral("BANK"), QStringLiteral("DRAFT"),
                   QStringLiteral("CREDIT CARD")});
    box->setCurrentIndex(0);
}

// Both lists share the same balance expression and differ only in the patient join and its Mobile
// column. The join is a left one, so a booking whose patient code matches nobody still appears,
// with no mobile number.
QString PickLabNumber(const QString& typed, bool withPatient, QWidget* form, QWidget* box) {
    masters::PickRequest r;
    r.code = typed;
    r.keyColumn = QStringLiteral("labno");
    r.table = QStringLiteral("LABM");
    // The booking table's own "bal" column is moved by no laboratory voucher: the
    // list shows what each booking owes, from its vouchers, under that name.
    const QString owes = LabBalanceSql(QStringLiteral("LABM.labno")) + QStringLiteral(" as bal");
    if (withPatient) {
        r.listQuery = QStringLiteral("select LABM.labno, LABM.tdate, LABM.patname, LABM.rctno, ") +
                      owes +
                      QStringLiteral(
                          ", patient.Mobile from LABM left join patient on LABM.pcode "
                          "= patient.code");
        // Names separated by backticks. The receipt number and the computed balance are shown in
        // the list but are not named here.
        r.orderableColumns = QStringLiteral("labno`tdate`patname`Mobile");
    } else {
        r.listQuery = QStringLiteral("select LABM.labno, LABM.tdate, LABM.patname, LABM.rctno, ") +
                      owes + QStringLiteral(" from LABM");
        r.orderableColumns = QStringLiteral("labno`tdate`patname");
    }
    r.orderColumn = QStringLiteral("labno");
    r.callingForm = form;
    r.callingControl = box;
    return masters::LookupOrPick(r);
}

// A lab number without a booking gives the defaults, with `found` false, which callers must test
// before using the amounts. The balance comes from BalanceForPayment, given the bill just read,
// and not from a column of the booking.
LabForPayment LoadLabForPayment(const QString& labNo) {
    LabForPayment lab;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select LABM.pcode, LABM.tdate, LABM.amt, patient.name, LABM.CancelLab "
                       "from LABM left join patient on LABM.pcode = patient.code where "
                       "LABM.labno = ?"),
        {labNo});
    if (rs.eof()) return lab;
    lab.found = true;
    lab.patientCode = core::ToStr(rs.value(0)).trimmed();
    lab.date = core::ToDate(rs.value(1));
    lab.billAmount = core::ToDbl(rs.value(2));
    lab.name = core::ToStr(rs.value(3)).trimmed();
    lab.cancelled = core::ToDbl(rs.value(4)) == 1;
    lab.balance = BalanceForPayment(labNo, lab.billAmount);
    return lab;
}

// `p` is a copy completed here: the amount is always taken from amountText, the patient code only
// filled in when the caller left it blank.
bool SavePaymentEntry(BalancePayment p, const QString& amountText, QString* receiptUsed,
                      std::optional<double>* balanceNow) {
    if (!PaymentActionAllowed(1)) {
        ui::msgBox(QStringLiteral("You are not authorized to take payments"));
        return false;
    }
    // A blank lab number is not looked up; it stays a booking not found, with a balance of 0.
    const LabForPayment lab =
        p.labNo.trimmed().isEmpty() ? LabForPayment{} : LoadLabForPayment(p.labNo);
    // With any of the three blank, the booking and date checks below are passed over and
    // BalancePaymentAccepted judges the entry.
    const bool typed = !p.receiptNo.trimmed().isEmpty() && !p.labNo.trimmed().isEmpty() &&
                       !amountText.trimmed().isEmpty();
    if (typed && !lab.found) {
        ui::msgBox(QStringLiteral("There is no booking with Lab No. ") + p.labNo.trimmed(),
                   ui::Exclamation);
        return false;
    }
    if (typed && lab.found) {
        // The refusal comes as text to show; an empty one means the date is accepted.
        const QString outside = PaymentDayRefusal(p.date, lab.date, core::SharedConnection());
        if (!outside.isEmpty()) {
            ui::msgBox(outside, ui::Exclamation);
            return false;
        }
    }
    // Set before the question is asked, so a caller whose user says no still gets the balance.
    // Without a booking it is left untouched.
    if (balanceNow && lab.found) *balanceNow = lab.balance;
    // A cancelled booking is not asked about as an amount above its zeroed balance:
    // the save refuses it in its own words.
    const double askAbove = lab.cancelled ? std::numeric_limits<double>::infinity() : lab.balance;
    if (!BalancePaymentAccepted(p.receiptNo, p.labNo, amountText, askAbove)) return false;
    p.amount = core::ToDbl(amountText);
    p.balanceShown = lab.balance;
    if (p.patientCode.isEmpty()) p.patientCode = lab.patientCode;
    core::Notices notices;
    try {
        // The save reads the balance again: when another desk took a payment since
        // the screen showed it, the question is asked again with the balance now.
        for (;;) {
            try {
                SaveBalancePayment(p, notices, nullptr, receiptUsed);
                break;
            } catch (const PaymentOverBalance& over) {
                // With 400 typed and a balance now of 300, the user is asked about 400 against
                // 300. A yes makes 300 the balance shown and the save runs again; a no leaves with
                // 300 handed to the caller.
                if (balanceNow) *balanceNow = over.balance;
                if (!AmountOverBalanceAccepted(p.amount, over.balance)) return false;
                p.balanceShown = over.balance;
            }
        }
    } catch (const base::Error& e) {
        // Comes first because this outcome has already been shown; going on would put up a second
        // message.
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("Saving the payment"))) return false;
        // These three kinds carry words meant for the user and are shown as they are, without a
        // log entry from here. Anything else is logged, and its number is put in front only when
        // it is not a database failure.
        if (e.number() == kPaymentRefused || e.number() == core::kSaveConflict ||
            e.number() == core::kBookingRefused) {
            ui::msgBox(e.description(), ui::Exclamation);
        } else {
            const QString text = core::LoggedFailureText(QStringLiteral("Saving the payment"), e,
                                                         QStringLiteral("frmbalancepayment"));
            ui::msgBox(core::IsDatabaseFailure(e)
                           ? text
                           : QString::number(e.number()) + QStringLiteral(" : ") + text,
                       ui::Critical);
        }
        return false;
    }
    core::ShowNotices(notices);
    ui::msgBox(QStringLiteral("Data Saved"));
    return true;
}

bool SavePaymentBoxes(const PaymentBoxes& boxes, const QString& loadedPatient) {
    BalancePayment p;
    p.labNo = boxes.labNo->text().trimmed();
    p.date = boxes.date->value();
    // Trimmed because it is compared with the proposal below: a proposed 1051 left alone counts as
    // proposed, while 1060 typed over it is kept as the user's own.
    p.receiptNo = boxes.receiptNo->text().trimmed();
    p.payMode = boxes.payMode->currentText();
    p.chequeNo = boxes.chequeNo->text();
    p.bankName = boxes.bankName->text();
    // The cheque date loses its time of day; the payment date above keeps whatever the box gives.
    p.chequeDate = boxes.chequeDate->value().datePart();
    // While the box is enabled the number may no longer be the one loaded, so the patient is left
    // blank for SavePaymentEntry to take from the booking.
    p.patientCode = boxes.labNo->isEnabled() ? QString() : loadedPatient;
    // A number still as the screen proposed it gives way to a free one at the save.
    p.receiptProposed = !boxes.proposedReceipt.isEmpty() && p.receiptNo == boxes.proposedReceipt;
    QString used;
    std::optional<double> balance;
    if (!SavePaymentEntry(p, boxes.amount->text(), &used, &balance)) {
        // The entry stays as typed, beside the balance as the save found it.
        if (boxes.balance && balance) boxes.balance->setText(PaymentAmountText(*balance));
        return false;
    }
    boxes.receiptNo->setText(used);
    return true;
}

QString PaymentAmountText(double amount) {
    // Rounding comes before the zero test: -0.004 rounds to a negative zero, which equals 0 and is
    // replaced by a plain 0.0, so no minus sign is shown.
    const double paise = std::round(amount * 100) / 100;
    return core::FormatAmount(base::Value(paise == 0 ? 0.0 : paise));
}

// The lab number is matched against refno, the column where accounts rows carry it.
bool ReceiptOfLab(const QString& receiptNo, const QString& labNo) {
    return !core::SharedConnection()
                .query(QStringLiteral("select rectno from accounts where rectno = ? and refno = ?"),
                       {receiptNo, labNo})
                .eof();
}

}  // namespace accounts
