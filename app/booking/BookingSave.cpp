#include "BookingSave.h"

#include "ApprovalRequests.h"
#include "ApprovedBookingEdit.h"
#include "BookingMasters.h"
#include "BookingMessages.h"
#include "BookingNumbers.h"
#include "BookingServices.h"
#include "Form3.h"
#include "LabNumbering.h"
#include "LabTestUpdate.h"
#include "app/accounts/PaymentRegister.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/core/AppState.h"
#include "app/core/ApprovalScheme.h"
#include "app/core/BookingDoor.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/frmDetailError.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

#include <cmath>
#include <memory>
#include <optional>

namespace booking {

namespace {

void trace(const QString& text = {}) {
    BookingTrace(QStringLiteral("frmAcceptTest"), QStringLiteral("SaveBtn"), text);
}

bool settingIs(const QString& code, const QString& fallback = QStringLiteral("N")) {
    return core::GetSetting(code, fallback).trimmed().toUpper() == QLatin1String("Y");
}

QString sexLetter(const QString& sex) {
    const QString s = sex.trimmed().toUpper();
    if (s == QLatin1String("MALE")) return QStringLiteral("M");
    if (s == QLatin1String("FEMALE")) return QStringLiteral("F");
    return {};
}

int wholeNumber(const QString& text) {
    return int(base::roundHalfEven(core::ToDbl(text)));
}

bool rowExists(db::Connection& conn, const QString& sql, const QString& value) {
    return !conn.query(sql, {value}).eof();
}

// How one try of the save's transaction ended.
enum class Outcome { Saved, Stopped, LabNoInUse, ReceiptInUse, ApprovalToWithdraw };

// One save: the checks and the tries of its transaction, with what they share.
class SaveRun {
public:
    SaveRun(BookingEntry& e, BookingSaveHost& host, db::Connection& conn)
        : e_(e), host_(host), conn_(conn) {}

    void run();

private:
    bool checkEntry();
    Outcome attempt();
    Outcome drawNumbers(core::SaveLock& lock, core::BookingDoor& door, core::RowInserts& inserts);
    void writePatient(core::RowInserts& inserts);
    void writeMasters(core::RowInserts& inserts);
    LabTestUpdateArgs engineArgs() const;
    accounts::PaymentEntry paymentEntry() const;
    void fail(const base::Error& error);

    BookingEntry& e_;
    BookingSaveHost& host_;
    db::Connection& conn_;
    bool adding_ = false;
    bool drawPatient_ = false;
    bool patientCodeFree_ = false;  // drawn by this try, and held by no patient row
    bool drawLabNo_ = false;
    bool receiptTyped_ = false;
    QString payType_;
    QStringList bookedCodes_;
    Notices notices_;
    Notice stop_;                         // why a try stopped, shown once its transaction is over
    std::optional<double> laterPaidNow_;  // the later payments a stopped try found
    ApprovedBookingEdit approval_;        // what an edit changes of an approved report
    bool created_ = false;
    core::Notices lostCommitNote_;  // the commit's answer was lost and the booking is stored
    // What one try reads before it writes, kept until its engine call: the engine's
    // reads (before it writes the booking's rows) go with the look at the numbers.
    std::unique_ptr<core::ReadsTogether> firstReads_, checkReads_;
    std::optional<LabTestUpdateReads> engineReads_;
    std::optional<core::ApprovalSchemeRead> schemeRead_;  // with the checks
    accounts::PaymentEntry payment_;            // the payment row the counter took
    mutable std::optional<QStringList> lines_;  // the booked test lines
    void addEngineReads(const QString& labNo, core::ReadsTogether& reads);
    bool seriesGivesLabNo() const;
};

void SaveRun::addEngineReads(const QString& labNo, core::ReadsTogether& reads) {
    LabTestUpdateArgs a = engineArgs();
    a.labNo = labNo;
    a.payment = &payment_;
    engineReads_.emplace(a, reads, conn_);
}

// The source of the error raised when a lost commit could not be looked up: the
// user is told that, not that the booking is not saved.

bool SaveRun::checkEntry() {
    // The same test twice, whatever its case and blanks.
    for (const BookingGridRow& row : e_.fg1) {
        const QString code = row.testId.trimmed().toUpper();
        if (code.isEmpty()) continue;
        int count = 0;
        for (const BookingGridRow& other : e_.fg1)
            if (other.testId.trimmed().toUpper() == code) ++count;
        if (count > 1) {
            ui::msgBox(QStringLiteral(" Test : ") + row.testName.trimmed() +
                       QStringLiteral(" exist more then 1 time ,") + QString::number(count) +
                       QStringLiteral(" times .."));
            return false;
        }
    }
    const bool counters = settingIs(QStringLiteral("UseCounter"));
    adding_ = e_.frmstatus.trimmed().toUpper() == QLatin1String("A");
    drawPatient_ = counters && e_.TxtPatientID.trimmed().isEmpty();
    if (!drawPatient_ && e_.TxtPatientID.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("PLEASE ENTER THE PATIENT ID Or Press Esc To Exit"),
                   ui::Information);
        return false;
    }
    for (const BookingGridRow& row : e_.fg1)
        if (!row.testId.trimmed().isEmpty()) bookedCodes_ << row.testId;
    if (bookedCodes_.isEmpty()) {
        ui::msgBox(QStringLiteral("No Test Selected"));
        return false;
    }
    drawLabNo_ = counters && adding_;
    if (!drawLabNo_ && e_.txtlabno.trimmed().isEmpty() && !seriesGivesLabNo()) {
        ui::msgBox(QStringLiteral("PLEASE ENTER THE PATIENT LAB NO."), ui::Information);
        return false;
    }
    // A concession more than the bill, however it reached the totals.
    if (const QString negative = NegativeNetText(core::ToDbl(e_.amttot)); !negative.isEmpty()) {
        ui::msgBox(negative, ui::Exclamation);
        return false;
    }
    payType_ = e_.pmode.trimmed().toUpper();
    if (!adding_ && payType_ == QLatin1String("FREE")) e_.trectno.clear();
    return true;
}

Outcome SaveRun::drawNumbers(core::SaveLock& lock, core::BookingDoor& door,
                             core::RowInserts& inserts) {
    patientCodeFree_ = false;
    laterPaidNow_.reset();
    const bool counters = settingIs(QStringLiteral("UseCounter"));
    const bool typedReceipt = adding_ && !e_.trectno.trimmed().isEmpty();
    const bool drawReceipt =
        !typedReceipt && e_.trectno.trimmed().isEmpty() && payType_ != QLatin1String("FREE");
    // The code drawn for this new patient, which another patient may have been given
    // meanwhile: a new patient never takes over a stored patient's row.
    const bool recheckPatient = !drawPatient_ && adding_ && !e_.drawnPatCode.trimmed().isEmpty() &&
                                e_.TxtPatientID == e_.drawnPatCode;

    // What this try reads before it draws, in one statement on a server: the save
    // lock's row and the counter rows (locked, in one order for every save, so that
    // two saves never wait for each other's). Nothing else: a plain read would make
    // the transaction's snapshot before the lock is held.
    firstReads_ = std::make_unique<core::ReadsTogether>();
    checkReads_ = std::make_unique<core::ReadsTogether>();
    engineReads_.reset();
    schemeRead_.reset();
    core::ReadsTogether& reads = *firstReads_;
    core::CounterDraws draws;
    const int patient = drawPatient_ || recheckPatient
                            ? draws.add(QStringLiteral("PAT"), PatientCodesHeldIn())
                            : -1;
    const int receipt =
        drawReceipt && counters ? draws.add(QStringLiteral("RCP"), ReceiptNumbersHeldIn()) : -1;
    const int lab = drawLabNo_ ? draws.add(QStringLiteral("LAB"), LabNumbersHeldIn()) : -1;
    if (adding_) {
        lock.addTo(reads);
        draws.addReads(reads);
        lock.run(reads, &inserts);
    } else {
        // A stored booking is changed through the door: the save lock, then its row,
        // read again whatever the screen loaded. One another desk cancelled keeps the
        // bill and payment the cancellation gave back; one it deleted is not written
        // again under its number.
        const core::BookingState booking = door.enter(e_.txtlabno);
        if (booking.cancelled) {
            stop_ = {QStringLiteral("This Lab no has been canceled, so it can't be edit")};
            return Outcome::Stopped;
        }
        if (!booking.exists()) {
            stop_ = {core::BookingRefusalText(core::BookingRefusal::Deleted, booking),
                     ui::Exclamation};
            return Outcome::Stopped;
        }
        approval_.before(booking, conn_);
        draws.addReads(reads);
        reads.run(conn_);
    }
    draws.begin(reads, conn_);
    // The number the screen proposed is given now, under the lock: the series' next
    // free one, whichever desk stored a booking since it was shown.
    if (seriesGivesLabNo())
        e_.txtlabno = SeriesLabNo(e_.dcodeforSelection, core::ServerNow(&conn_),
                                  e_.proposedDepartmentWise, e_.proposedDayWise, &conn_);

    // Then, in one statement: whether the values drawn are free, the booked codes'
    // departments, the numbers typed, and the engine's reads for the lab number.
    core::ReadsTogether& checks = *checkReads_;
    draws.addChecks(checks);
    const int departments = drawLabNo_ ? AddBookedDepartmentsRead(bookedCodes_, checks) : -1;
    const int patientHeld = recheckPatient
                                ? checks.add(QStringLiteral("code"), "t",
                                             QStringLiteral(" from patient where code = ?"),
                                             {e_.TxtPatientID}, {}, true)
                                : -1;
    int receiptInBookings = -1, receiptInPayments = -1;
    if (typedReceipt) {
        receiptInBookings = checks.add(QStringLiteral("labno"), "t",
                                       QStringLiteral(" from labm where rctno = ?"), {e_.trectno});
        receiptInPayments =
            checks.add(QStringLiteral("rectno"), "t",
                       QStringLiteral(" from payment where rectno = ?"), {e_.trectno});
    }
    // The payments taken after the booking, counted in the balance the screen
    // showed: another desk may have taken one since.
    const int laterPaid =
        !adding_ && e_.laterPayments
            ? checks.add(QStringLiteral("amt"), "n",
                         QStringLiteral(" from accounts where refno = ? and tc = 'PP' and "
                                        "drcr = 'C'"),
                         {e_.txtlabno})
            : -1;
    const int typedLabNo =
        adding_ && !drawLabNo_
            ? checks.add(QStringLiteral("labno"), "t", QStringLiteral(" from labm where labno = ?"),
                         {e_.txtlabno}, {}, true)
            : -1;
    if (!drawLabNo_)
        addEngineReads(e_.txtlabno, checks);
    else if (!draws.candidate(lab).trimmed().isEmpty())
        addEngineReads(draws.candidate(lab), checks);
    // The approval scheme as stored now, inside the save: a workstation started
    // before the manager required approval writes the requests all the same.
    schemeRead_.emplace(checks, conn_);
    checks.run(conn_);
    // What those reads showed is not drawn after all: the department's own counter
    // gives the lab number, or the patient code drawn before is still free.
    const std::optional<QString> department = DepartmentCounterOf(checks, departments);
    if (department) draws.skip(lab);
    if (recheckPatient && checks.rows(patientHeld).eof()) draws.skip(patient);
    // The values drawn are stored by a statement sent with the new rows.
    draws.finish(checks, conn_, &inserts);
    if (laterPaid >= 0) {
        double later = 0;
        for (db::Recordset& rs = checks.rows(laterPaid); !rs.eof(); rs.moveNext())
            later += core::ToDbl(rs.value(0));
        if (std::round(later * 100) != std::round(*e_.laterPayments * 100)) {
            laterPaidNow_ = later;
            stop_ = {QStringLiteral("Another payment of lab no. ") + e_.txtlabno +
                         QStringLiteral(" was taken while it was being changed: its later "
                                        "payments are now ") +
                         core::FormatAmount(base::Value(later)) +
                         QStringLiteral(". The booking is not saved; check the amount paid "
                                        "and save it again."),
                     ui::Exclamation};
            return Outcome::Stopped;
        }
    }

    if (drawPatient_) {
        const core::CounterDraws::Draw& d = draws.take(patient);
        e_.TxtPatientID = d.value;
        e_.oldPatCounter = d.previous;
        patientCodeFree_ = !e_.TxtPatientID.trimmed().isEmpty();
        if (e_.TxtPatientID.trimmed().isEmpty()) {
            stop_ = {QStringLiteral("PLEASE ENTER THE PATIENT ID Or Press Esc To Exit"),
                     ui::Information};
            return Outcome::Stopped;
        }
    } else if (recheckPatient && !draws.take(patient).skipped) {
        e_.TxtPatientID = draws.take(patient).value;
        e_.drawnPatCode = e_.TxtPatientID;
        patientCodeFree_ = !e_.TxtPatientID.trimmed().isEmpty();
    }
    if (typedReceipt) {
        const bool inBookings = !checks.rows(receiptInBookings).eof();
        const bool inPayments = !checks.rows(receiptInPayments).eof();
        if (inBookings || inPayments) {
            if (!receiptTyped_) return Outcome::ReceiptInUse;
            throw base::Error(
                base::err::QueryFailed,
                QStringLiteral("Receipt no. generated ") + e_.trectno +
                    (inBookings
                         ? QStringLiteral(" is not unique (LABM) , Hence cannot save the entry")
                         : QStringLiteral(
                               " is not unique (Payment) , Hence cannot save the entry")),
                QStringLiteral("SaveBtn"));
        }
    } else if (drawReceipt) {
        // A number the draw found free in this transaction is not looked up again.
        bool free = false;
        if (receipt >= 0) {
            const core::CounterDraws::Draw& d = draws.take(receipt);
            e_.trectno = d.value;
            free = d.checkedFree;
        } else {
            // The series' next number, which another desk may have taken meanwhile (a
            // save on another node of a cluster): it gives way to the next free one,
            // read under the save lock, as a proposed lab number does. Only a number
            // the clerk typed is asked for again.
            e_.trectno =
                accounts::FreeReceiptNo(accounts::NextSeriesReceiptNo(&conn_),
                                        QStringLiteral("booking is saved with"), notices_, &conn_);
            free = true;
        }
        if (adding_ && !free && accounts::ReceiptNoUsed(e_.trectno, &conn_))
            return Outcome::ReceiptInUse;
    }
    bool labNoFree = false;
    if (drawLabNo_) {
        if (department) {
            // Its messages wait for the transaction's end, as the save's others do.
            e_.txtlabno = NextDeptLabNo(*department, &conn_, &notices_);
        } else {
            const core::CounterDraws::Draw& d = draws.take(lab);
            e_.txtlabno = d.value;
            labNoFree = d.checkedFree;
        }
        trace(QStringLiteral("After GenerateLabNo function call"));
    }
    if (e_.txtlabno.trimmed().isEmpty()) {
        stop_ = {QStringLiteral("Please first enter the lab no."), ui::OkOnly};
        return Outcome::Stopped;
    }
    if (adding_ && !labNoFree &&
        (typedLabNo >= 0 ? !checks.rows(typedLabNo).eof() : LabNoExists(e_.txtlabno, &conn_)))
        return Outcome::LabNoInUse;

    return Outcome::Saved;
}

// A new booking whose lab number box was left blank under a proposal of the
// screen's takes its number from that series.
bool SaveRun::seriesGivesLabNo() const {
    return adding_ && !drawLabNo_ && e_.txtlabno.trimmed().isEmpty() &&
           !e_.proposedLabNo.trimmed().isEmpty();
}

void SaveRun::writePatient(core::RowInserts& inserts) {
    core::ColumnValues c;
    core::AddColumnValue(c, QStringLiteral("PRE"), e_.precombo);
    core::AddColumnValue(c, QStringLiteral("NAME"), e_.Text3);
    core::AddColumnValue(c, QStringLiteral("SEX"), sexLetter(e_.SEXCOMBO));
    core::AddColumnValue(c, QStringLiteral("AGE"), core::ToDbl(e_.txtage));
    core::AddColumnValue(c, QStringLiteral("mONS"), core::ToDbl(e_.txtmon));
    core::AddColumnValue(c, QStringLiteral("DAYS"), core::ToDbl(e_.txtday));
    core::AddColumnValue(c, QStringLiteral("panel"), e_.tpanel);
    if (settingIs(QStringLiteral("syspatdob")) && e_.zvdobKnown)
        core::AddColumnValue(c, QStringLiteral("dob"), e_.zvdob);
    const bool stored = !patientCodeFree_ &&
                        rowExists(conn_, QStringLiteral("select code from patient where code = ?"),
                                  e_.TxtPatientID);
    const clsLabPatient& p = e_.patientDetails;
    // A stored patient's address, guardian and phone are written only from a
    // record that holds them, never from the empty one a new booking starts with.
    const bool details = !stored || p.detailsKnown;
    if (details) {
        core::AddColumnValue(c, QStringLiteral("addr1"), p.Address1);
        core::AddColumnValue(c, QStringLiteral("addr2"), p.Address2);
        core::AddColumnValue(c, QStringLiteral("ADDR3"), p.Address3);
        core::AddColumnValue(c, QStringLiteral("phone1"), p.phone1);
    }
    core::AddColumnValue(c, QStringLiteral("mobile"), e_.txtmobileno);
    if (details) core::AddColumnValue(c, QStringLiteral("GName"), p.GName);
    core::AddColumnValue(c, QStringLiteral("nation"), e_.txtNationality.trimmed());
    core::AddColumnValue(c, QStringLiteral("nameregion"), e_.txtregion);
    core::AddColumnValue(c, QStringLiteral("LoginID"), e_.txtemail);
    core::AddColumnValue(c, QStringLiteral("isUploaded"), 0);
    if (!stored) {
        core::AddColumnValue(c, QStringLiteral("CODE"), e_.TxtPatientID);
        core::AddColumnValue(c, QStringLiteral("isModified"), 0);
        inserts.insert(QStringLiteral("PATIENT"), c);
    } else {
        core::AddColumnValue(c, QStringLiteral("isModified"), 1);
        core::SaveRecord(QStringLiteral("PATIENT"), QStringLiteral("U"), c,
                         QStringLiteral("CODE = ") + conn_.quote(e_.TxtPatientID), &conn_);
    }
}

// A master is read and written after the patient's row: the held inserts go first,
// unless there is nothing to add (a blank text adds nothing).
void SaveRun::writeMasters(core::RowInserts& inserts) {
    const auto add = [&](const QString& table, const QString& text) {
        if (text.trimmed().isEmpty()) return;
        inserts.run();
        AddMasterCode(table, text, &conn_);
    };
    add(QStringLiteral("Labemail"), e_.txtemail);
    // Trimmed, so that "Indian " and "Indian" stay one nationality.
    if (settingIs(QStringLiteral("syasnation")))
        add(QStringLiteral("NationMast"), e_.txtNationality);
}

LabTestUpdateArgs SaveRun::engineArgs() const {
    LabTestUpdateArgs a;
    a.labNo = e_.txtlabno;
    // The grid stays as it is for the whole save: its lines are made once.
    if (!lines_) {
        lines_.emplace();
        for (const BookingGridRow& row : e_.fg1) {
            if (row.testId.trimmed().isEmpty()) continue;
            *lines_ << BookedTestLine(row.testId, core::ToDbl(row.rate), row.dept, QString(),
                                      core::ToDbl(row.discPerc), core::ToDbl(row.discAmt),
                                      core::ToDbl(row.taxPerc), core::ToDbl(row.taxAmt));
        }
    }
    a.lines = *lines_;
    a.patientCode = e_.TxtPatientID;
    a.bookingDate = BookingDateTime(e_);
    a.refCon = e_.Text4;
    a.samCon = e_.Text5;
    a.rateTotal = core::ToDbl(e_.Testamt);
    a.receiptNo = e_.trectno;
    a.netAmount = core::ToDbl(e_.amttot);
    a.amountPaid = core::ToDbl(e_.tamtPAID);
    a.balanceDue = core::ToDbl(e_.balamt);
    a.concAuth = e_.tconcauth;
    a.concPerc = core::ToDbl(e_.tconcp);
    a.concAmount = core::ToDbl(e_.tconcamt);
    a.regNo = e_.TREGNO;
    a.mrdNo = e_.Text6;
    a.postVouchers = e_.postAccounts;
    a.department = e_.dcodeforSelection;
    a.panel = e_.tpanel;
    a.payMode = e_.pmode;
    a.mrdType = e_.Label25;
    a.consName = e_.lreff;
    a.patientName = e_.Text3;
    a.concDescr = e_.tconcdescr;
    a.collCentre = e_.combcollcentreVisible ? e_.combcollcentre : QString();
    a.homeCollAmount = core::ToDbl(e_.texamt);
    // The flag says what the amount says: a booking charged for a home collection
    // is one, whichever screen took it.
    a.homeColl = a.homeCollAmount > 0 ? QStringLiteral("Y") : QStringLiteral("N");
    a.withTime = true;
    a.issueConsumables = true;
    a.issueDate = e_.zvDate1.datePart();
    a.ageYears = wholeNumber(e_.txtage);
    a.sex = sexLetter(e_.SEXCOMBO);
    a.panelId = e_.txtpanelid;
    a.diagnosis = e_.diagnosis;
    a.treatdoc = e_.treatdoc;
    a.mscheme = e_.mscheme;
    a.mplan = e_.mplan;
    a.moptionn = e_.moptionn;
    a.mmainmember = e_.mmainmember;
    a.mmemberno = e_.mmemberno;
    a.mauthorisation = e_.mauthorisation;
    a.depno = e_.depno;
    a.investigation = e_.txtinvetdet;
    a.mustBeNew = adding_;
    return a;
}

accounts::PaymentEntry SaveRun::paymentEntry() const {
    accounts::PaymentEntry p;
    p.labNo = e_.txtlabno;
    p.date = e_.zvDate1.datePart();
    p.receiptNo = e_.trectno;
    p.amount = core::ToDbl(e_.tamtPAID);
    p.side = QStringLiteral("C");
    p.patientCode = e_.TxtPatientID;
    p.payMode = accounts::PayModeCode(e_.cmbpaymode);
    p.chequeNo = e_.TCHQNO;
    p.chequeDate = core::ToDate(e_.TDATE);
    p.bankName = e_.TBANK;
    p.userName = core::app().currentUserName;
    p.alwaysInsert = adding_;
    return p;
}

Outcome SaveRun::attempt() {
    notices_.clear();
    payment_ = {};
    core::SaveLock lock(conn_);
    core::BookingDoor door(conn_);
    conn_.beginTransaction();
    try {
        // The counters' update and a new patient's row go with the booking's rows;
        // anything written before them sends them first.
        core::RowInserts inserts(conn_);
        Outcome numbers = Outcome::Stopped;
        // A try that ends here stores its draws first, as it did before it stopped:
        // a draw that did not land is the failure it shows. Nothing is sent after a
        // failure that ended the transaction.
        try {
            numbers = drawNumbers(lock, door, inserts);
        } catch (...) {
            if (!conn_.transactionEnded()) inserts.run();
            throw;
        }
        if (numbers != Outcome::Saved) {
            inserts.run();
            conn_.rollback();
            return numbers;
        }
        writePatient(inserts);
        writeMasters(inserts);
        // A booking date the user may not change stays the date it has.
        if (!core::ToBool(core::GetSetting(QStringLiteral("chnuserdat"), QStringLiteral("N"))) &&
            core::app().currentUserRole != QLatin1String("MANAGER"))
            e_.zvDate1 = KeptBookingDay(e_.txtlabno, conn_);
        LabTestUpdateArgs args = engineArgs();
        if (engineReads_) args.before = &*engineReads_;
        // The engine reads what the payment row needs with its own reads.
        payment_ = paymentEntry();
        args.payment = &payment_;
        args.heldInserts = &inserts;
        trace(QStringLiteral("Before LabTestUpdate function call"));
        LabTestUpdate(args, &conn_);
        trace(QStringLiteral("After LabTestUpdate function call"));
        notices_.insert(notices_.end(), args.notices.begin(), args.notices.end());
        created_ = args.created;
        e_.tpanel = args.panel;
        e_.pmode = args.payMode;
        // The vouchers' rows go with the payment row: only a credit booking's look at
        // the register comes between them.
        if (args.payMode.trimmed().toUpper() != QLatin1String("CASH")) inserts.run();
        if (accounts::CounterPaymentRegistered(args.payMode, core::ToDbl(e_.tamtPAID), e_.trectno,
                                               &conn_))
            accounts::SavePaymentRecord(payment_, &conn_, &inserts);
        // The save's mark goes with its last held rows (a lost answer of its commit
        // is found out by it).
        core::HoldSaveMark(conn_, inserts);
        inserts.run();
        // The booking's lines and test rows are written: an approved report they
        // changed is not changed unasked, nor at all when another user approved it.
        if (!adding_) {
            const auto approval = approval_.after(core::app().currentUserName, conn_);
            if (approval != ApprovedBookingEdit::Outcome::Allowed) {
                if (approval == ApprovedBookingEdit::Outcome::Refused)
                    stop_ = {approval_.refusal(), ui::Exclamation};
                conn_.rollback();
                return approval == ApprovedBookingEdit::Outcome::Refused
                           ? Outcome::Stopped
                           : Outcome::ApprovalToWithdraw;
            }
        }
        if (schemeRead_->take(*checkReads_).required)
            WriteApprovalRequests(e_.txtlabno, bookedCodes_, e_.bookingLoaded, &conn_);
        core::CommitFindingOut(
            conn_, {QStringLiteral("the booking"),
                    [&] { return QStringLiteral("lab no. ") + e_.txtlabno; }, &lostCommitNote_});
        trace(QStringLiteral("After Lab_Approval_Request Table Entry"));
        return Outcome::Saved;
    } catch (const base::Error& err) {
        try {
            conn_.rollback();
        } catch (const base::Error& undo) {
            // The failure that brought us here is the one the user must see; a
            // connection that cannot roll back has lost the transaction anyway.
            core::LogError(QStringLiteral("Rolling back the booking save"), false, 1, &undo,
                           QStringLiteral("frmAcceptTest"));
        }
        if (err.number() == saveerr::LabNoInUse && adding_) return Outcome::LabNoInUse;
        throw;
    }
}

void SaveRun::fail(const base::Error& error) {
    host_.showErrorDetails(
        QStringLiteral("The booking is not saved. ") +
        core::LoggedFailureText(QStringLiteral("SaveBtn"), error, QStringLiteral("frmAcceptTest")));
}

void SaveRun::run() {
    trace();
    e_.entrySaved = false;
    if (!checkEntry()) return;
    host_.refreshPatientAge(e_);

    for (;;) {
        // What a try draws is given back when it does not commit: the boxes show
        // again what the user typed.
        const BookingEntry typed = e_;
        Outcome outcome = Outcome::Stopped;
        try {
            // A try the server ended for another workstation's save at the same
            // moment runs again from the entry as typed, drawing its numbers anew.
            outcome = core::SaveAgainOnConflict(
                conn_, QStringLiteral("SaveBtn"), [&] { return attempt(); }, [&] { e_ = typed; });
        } catch (const base::Error& err) {
            const QString labNo = e_.txtlabno;
            e_ = typed;
            ShowNotices(notices_);
            if (err.number() == saveerr::NoTestsBooked)
                ui::msgBox(QStringLiteral("Sorry No Tests are booked for ") + labNo);
            if (err.number() == core::kStoredNotKnown) {
                host_.showErrorDetails(err.description());
                return;
            }
            if ((err.number() == base::err::QueryFailed &&
                 err.source() == QLatin1String("SaveBtn")) ||
                err.number() == core::kSaveConflict) {
                ui::msgBox(err.description());
                if (err.number() == core::kSaveConflict) return;
            }
            fail(err);
            return;
        }
        if (outcome == Outcome::Saved) break;
        const QString labNo = e_.txtlabno, receipt = e_.trectno;
        e_ = typed;
        // What the try's draws had to say, now that its transaction is over.
        ShowNotices(notices_);
        if (outcome == Outcome::Stopped) {
            if (laterPaidNow_) e_.laterPayments = laterPaidNow_;
            if (!stop_.text.isEmpty()) ui::msgBox(stop_.text, stop_.style);
            return;
        }
        if (outcome == Outcome::ApprovalToWithdraw) {
            // Asked with no transaction open; the next try withdraws what was agreed.
            if (ui::msgBox(approval_.question(), ui::YesNo + ui::Question + ui::DefaultButton2) !=
                ui::Yes)
                return;
            approval_.agree();
            continue;
        }
        if (outcome == Outcome::LabNoInUse) {
            const auto typedNo = host_.askNewNumber(
                QStringLiteral("This Labno Number ") + labNo +
                    QStringLiteral(" is already used. Please Enter New LabNo Number.Please Enter "
                                   "digits in last"),
                QStringLiteral("Lab No"), labNo);
            if (!typedNo) return;
            e_.txtlabno = *typedNo;
            drawLabNo_ = false;
        } else {
            const auto typedNo = host_.askNewNumber(
                QStringLiteral("This Receipt Number ") + receipt +
                    QStringLiteral(" is not Valid. Please Enter New receipt Number.Please Enter "
                                   "digits in last"),
                QStringLiteral("Reciept No"), receipt);
            if (!typedNo) return;
            e_.trectno = *typedNo;
            receiptTyped_ = true;
        }
    }

    e_.frmstatus = QStringLiteral("M");
    e_.entrySaved = true;
    ShowNotices(lostCommitNote_);
    ShowNotices(notices_);
    if (created_) {
        try {
            SendWhatsAppForLab(e_.txtlabno, 1);
        } catch (const base::Error& err) {
            // The booking is stored; only its message could not be handed on.
            core::LogError(QStringLiteral("SendWhatsAppForLab"), false, 1, &err,
                           QStringLiteral("frmAcceptTest"));
            host_.showErrorDetails(err.description());
        }
    }
}

}  // namespace

std::optional<QString> BookingSaveHost::askNewNumber(const QString& message, const QString& label,
                                                     const QString& oldNumber) {
    return Form3::ask(message, label, oldNumber);
}

void BookingSaveHost::refreshPatientAge(BookingEntry& entry) {
    entry.txtage = QString::number(wholeNumber(entry.txtage));
    entry.txtmon = QString::number(wholeNumber(entry.txtmon));
    entry.txtday = QString::number(wholeNumber(entry.txtday));
}

void BookingSaveHost::showErrorDetails(const QString& description) {
    core::ShowErrorDetails(description, QString(), nullptr);
}

base::DateTime BookingDateTime(const BookingEntry& entry) {
    const base::DateTime day = entry.zvDate1.datePart();
    if (!entry.zvhoursVisible) return day;
    const int hour = qBound(0, wholeNumber(entry.zvhours), 23);
    const int minute = qBound(0, wholeNumber(entry.zvminutes), 59);
    return base::DateTime::fromParts(day.year(), day.month(), day.day(), hour, minute);
}

base::DateTime KeptBookingDay(const QString& labNo, db::Connection& conn) {
    db::Recordset rs =
        conn.query(QStringLiteral("select tdate from labm where labno = ?"), {labNo});
    const base::DateTime kept =
        !rs.eof() && !rs.value(0).isNull() ? core::ToDate(rs.value(0)) : core::ServerNow(&conn);
    return kept.datePart();
}

void SaveBtn(BookingEntry& entry, BookingSaveHost& host, db::Connection* conn) {
    SaveRun(entry, host, core::ConnOr(conn)).run();
}

}  // namespace booking
