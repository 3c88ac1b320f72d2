// The save of the second booking screen: the numbers a new booking draws, the
// patient row, the booking through the booking save engine and the booking's
// extra charges, all in one transaction under the booking save's lock.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ApprovedBookingEdit.h"
#include "BookingSave.h"
#include "LabCancellation.h"
#include "LabTestUpdate.h"
#include "app/accounts/PaymentRegister.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/NumberedSeries.h"
#include "app/core/QueryError.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "app/core/Statements.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmnewAcceptTest.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {

// Raised by a try whose edit would withdraw an approval the user was not asked
// about: undone, and asked after its transaction.
constexpr int kApprovalToWithdraw = 1189;

// How many numbers a PATIENT or LABM row holds already a draw passes over.
constexpr int kMaxPassedOver = 100;

bool held(db::Connection& conn, const char* sql, const QString& value) {
    return !conn.query(QLatin1String(sql), {value}).eof();
}

// A number of the counter that no row holds yet.
QString drawUnused(const QString& counter, const char* heldSql, db::Connection& conn) {
    for (int attempt = 0; attempt < kMaxPassedOver; ++attempt) {
        QString last;
        db::Connection* c = &conn;
        int retries = 0;
        const QString number =
            core::NextNumber(counter, last, c, core::ServerNow(&conn), {}, retries);
        if (!held(conn, heldSql, number)) return number;
    }
    throw base::Error(base::err::QueryFailed,
                      QStringLiteral("Counter ") + counter +
                          QStringLiteral(" gives only numbers that are in use. Please set "
                                         "counter ") +
                          counter + QStringLiteral(" past the numbers in use."),
                      QStringLiteral("saveEntry"));
}

}  // namespace

void frmnewAcceptTest::saveEntry() {
    saved_ = false;
    // A save by its key leaves no box: a date typed that does not exist is refused
    // here as on leaving its box, never stored as the last good date.
    if (!zvDate::confirmTypedIn(this)) return;
    // The charge is read as a number: anything else is refused before a row is
    // written, naming the field.
    const QString charge = texamt->text().trimmed();
    if (!charge.isEmpty() && !base::parseNumber(charge)) {
        ui::msgBox(QStringLiteral("The Home Collection charge \"") + charge +
                   QStringLiteral("\" is not a number."));
        core::TrySetFocus(texamt);
        return;
    }
    if (!payOption_) updateamt();
    if (const QString negative = NegativeNetText(core::TextToDbl(amttot->text()));
        !negative.isEmpty()) {
        ui::msgBox(negative, ui::Exclamation);
        return;
    }
    bookedTests_.clear();
    for (int r = 1; r < fg1->rows(); ++r) {
        if (fg1->textMatrix(r, 0).trimmed().isEmpty()) continue;
        bookedTests_ << BookedTestLine(fg1->textMatrix(r, 0),
                                       core::TextToDbl(fg1->textMatrix(r, 2)),
                                       fg1->textMatrix(r, 3), fg1->textMatrix(r, 4), 0, 0, 0, 0);
    }
    // What a refused save drew is given back: the screen keeps what was typed.
    const QString keptLab = labNo_, keptPatient = patientCode_, keptReceipt = trectno->text();
    const bool keptNew = newEntry_, keptPost = postVouchers_;
    const auto giveBack = [&] {
        labNo_ = keptLab;
        patientCode_ = keptPatient;
        trectno->setText(keptReceipt);
        newEntry_ = keptNew;
        postVouchers_ = keptPost;
    };
    ApprovedBookingEdit approval;
    try {
        for (;;) {
            try {
                // A save that met another workstation's at the same moment runs again
                // from the entry as it was, its numbers drawn again.
                if (!core::SaveAgainOnConflict(
                        core::ConnOr(nullptr), QStringLiteral("saveEntry"),
                        [&] { return writeBooking(approval); }, giveBack))
                    throw base::Error(0, QString());
                break;
            } catch (const base::Error& e) {
                if (e.number() != kApprovalToWithdraw) throw;
                giveBack();
                // Asked with no transaction open; the next try withdraws what was agreed.
                if (ui::msgBox(approval.question(),
                               ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
                    return;
                approval.agree();
            }
        }
    } catch (const base::Error& e) {
        giveBack();
        // The database's own words (the driver's text, the statement) stay in the log.
        if (core::IsDatabaseFailure(e))
            core::ReportFailure(
                QStringLiteral("The booking is not saved; nothing of it was stored."), e,
                QStringLiteral("frmnewAcceptTest"));
        else if (!e.description().isEmpty())
            showError(e);
        return;
    }
    saved_ = true;
    core::ShowNotices(notices_);
}

bool frmnewAcceptTest::writeBooking(ApprovedBookingEdit& approval) {
    db::Connection& conn = core::ConnOr(nullptr);
    // A new booking has no row to lock yet: the save lock alone keeps its numbers
    // apart from another workstation's; a stored one goes through the door.
    core::SaveLock lock(conn);
    core::BookingDoor door(conn);
    conn.beginTransaction();
    notices_.clear();
    try {
        const bool adding = newEntry_;
        if (adding) {
            lock.take();
            patientCode_ =
                drawUnused(QStringLiteral("PNO"), "select code from patient where code = ?", conn);
            labNo_ =
                drawUnused(QStringLiteral("LNO"), "select labno from labm where labno = ?", conn);
            newEntry_ = false;
        } else {
            // Read again through the door, whatever the screen showed: a booking another
            // desk cancelled meanwhile keeps the bill and payment the cancellation gave
            // back, and one it deleted is not written again.
            const core::BookingState booked = door.enter(labNo_);
            if (booked.cancelled)
                throw base::Error(
                    kLabAlreadyCancelled,
                    QStringLiteral("This Lab no has been canceled, so it can't be edit"),
                    QStringLiteral("saveEntry"));
            if (!booked.exists())
                throw core::BookingRefused(core::BookingRefusal::Deleted, booked,
                                           QStringLiteral("saveEntry"));
            approval.before(booked, conn);
        }
        core::ColumnValues c;
        core::AddColumnValue(c, QStringLiteral("PRE"), precombo->currentText());
        core::AddColumnValue(c, QStringLiteral("NAME"), Text3->text());
        const QString sexCombo = SEXCOMBO->currentText();
        const QString sex = sexCombo == QLatin1String("MALE")     ? QStringLiteral("M")
                            : sexCombo == QLatin1String("FEMALE") ? QStringLiteral("F")
                                                                  : QString();
        core::AddColumnValue(c, QStringLiteral("SEX"), sex);
        core::AddColumnValue(c, QStringLiteral("AGE"), core::TextToDbl(txtage->text()));
        core::AddColumnValue(c, QStringLiteral("MONS"), core::TextToDbl(txtmon->text()));
        core::AddColumnValue(c, QStringLiteral("DAYS"), core::TextToDbl(txtday->text()));
        core::AddColumnValue(c, QStringLiteral("PANEL"), tpanel->text());
        if (!held(conn, "select code from patient where code = ?", patientCode_)) {
            core::AddColumnValue(c, QStringLiteral("CODE"), patientCode_);
            core::SaveRecord(QStringLiteral("PATIENT"), QStringLiteral("I"), c, {}, &conn);
        } else {
            core::SaveRecord(QStringLiteral("PATIENT"), QStringLiteral("U"), c,
                             QStringLiteral("CODE = ") + conn.quote(patientCode_), &conn);
        }

        if (autoReceipt_) {
            postVouchers_ = true;
            // A number F7 showed may have gone to another booking since.
            if (trectno->text().trimmed().isEmpty() ||
                (trectno->text() == shownReceipt_ && accounts::ReceiptNoUsed(shownReceipt_, &conn)))
                trectno->setText(accounts::NextFreeReceiptNo(&conn));
        }

        LabTestUpdateArgs a;
        a.labNo = labNo_;
        a.lines = bookedTests_;
        a.patientCode = patientCode_;
        a.bookingDate = zvDate1->value().datePart();
        a.refCon = Text4->text();
        a.samCon = Text5->text();
        a.rateTotal = core::TextToDbl(Testamt->text());
        a.receiptNo = trectno->text();
        a.netAmount = core::TextToDbl(amttot->text());
        a.amountPaid = core::TextToDbl(tamtPAID->text());
        a.balanceDue = core::TextToDbl(balamt->text());
        a.concAuth = tconcauth->text();
        a.concPerc = core::TextToDbl(tconcp->text());
        a.concAmount = core::TextToDbl(tconcamt->text());
        a.postVouchers = postVouchers_;
        a.department = departmentCode_;
        a.panel = tpanel->text();
        a.payMode = pmode->currentText();
        a.consName = lreff->text().toUpper();
        a.patientName = Text3->text();
        // The booking keeps the patient's sex and age as they were at the booking.
        a.sex = sex;
        a.ageYears = int(base::roundHalfEven(core::TextToDbl(txtage->text())));
        a.ageMonths = int(base::roundHalfEven(core::TextToDbl(txtmon->text())));
        a.ageDays = int(base::roundHalfEven(core::TextToDbl(txtday->text())));
        a.concDescr = tconcdescr->toPlainText();
        a.refCon1 = Trefby1->text();
        a.refCon2 = Trefby2->text();
        a.homeColl = Chome->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        a.consName1 = LREFF1->text().toUpper();
        a.consName2 = LREFF2->text().toUpper();
        a.collCentre = combcollcentre->isVisible() ? combcollcentre->currentText() : QString();
        a.isEnd = chksend->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        a.homeCollAmount = core::TextToDbl(texamt->text());
        a.withTime = false;
        // Its tests use the store's items as the booking screen's do.
        a.issueConsumables = true;
        a.issueDate = zvDate1->value().datePart();
        a.mustBeNew = adding;
        LabTestUpdate(a, &conn);
        labNo_ = a.labNo;
        notices_ = a.notices;
        // The booking's lines and test rows are written: an approved report they
        // changed is not changed unasked, nor at all when another user approved it.
        if (!adding) {
            const auto outcome = approval.after(core::app().currentUserName, conn);
            if (outcome == ApprovedBookingEdit::Outcome::Refused)
                throw core::BookingRefused(core::BookingRefusal::ApprovedByAnother,
                                           approval.refusal(), QStringLiteral("saveEntry"));
            if (outcome == ApprovedBookingEdit::Outcome::ToBeAgreed)
                throw base::Error(kApprovalToWithdraw, QString(), QStringLiteral("saveEntry"));
        }
        // What the counter took goes into the register as on the booking screen,
        // so that the collection report counts it.
        if (accounts::CounterPaymentRegistered(a.payMode, a.amountPaid, a.receiptNo, &conn)) {
            accounts::PaymentEntry p;
            p.labNo = labNo_;
            p.date = a.bookingDate;
            p.receiptNo = a.receiptNo;
            p.amount = a.amountPaid;
            p.patientCode = patientCode_;
            p.payMode = QStringLiteral("C");
            p.userName = core::app().currentUserName;
            p.alwaysInsert = adding;
            accounts::SavePaymentRecord(p, &conn);
        }

        conn.execute(QStringLiteral("delete from LabExAmt where labno = ?"), {labNo_});
        if (Chome->isChecked()) {
            for (int r = 1; r < fg2->rows(); ++r) {
                const QString head = fg2->textMatrix(r, 0);
                if (head.trimmed().isEmpty()) continue;
                conn.execute(
                    QStringLiteral("insert into LabExAmt (labno, icode, amt) values (?, ?, ?)"),
                    {labNo_, head, core::TextToDbl(fg2->textMatrix(r, 2))});
            }
        }
        core::CommitFindingOut(
            conn, {QStringLiteral("the booking"),
                   [&] { return QStringLiteral("lab no. ") + labNo_.trimmed(); }, &notices_});
        return true;
    } catch (const base::Error& e) {
        try {
            conn.rollback();
        } catch (const base::Error& undo) {
            core::LogError(QStringLiteral("Rolling back the booking save"), false, 1, &undo,
                           QStringLiteral("frmnewAcceptTest"));
        }
        if (e.number() == saveerr::NoTestsBooked) {
            ui::msgBox(QStringLiteral("Sorry No Tests are booked for ") + labNo_);
        }
        throw;
    }
}

}  // namespace booking
