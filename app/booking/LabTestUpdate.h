#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "BookingNotices.h"
#include "CompositeExpansion.h"
#include "app/accounts/LabConsumables.h"
#include "app/accounts/PaymentRegister.h"
#include "app/core/ReadsTogether.h"
#include "app/core/RowSave.h"
#include "platform/base/DateTime.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

namespace booking {

// The errors of a booking save that callers tell apart.
namespace saveerr {
constexpr int NoTestsBooked = 256;  // "Lab Test Booking not done"
constexpr int LabNoInUse = 1124;    // an add met a lab number that is stored already
constexpr int NoLabNo = 111;        // every series of lab numbers is exhausted
constexpr int VouchersRefused = 1125;
constexpr int NegativeNet = 1151;  // the concession is more than the bill
}  // namespace saveerr

// A booking's net amount below nought (to the paisa) is no booking: a concession
// more than its bill would lower the day's takings. The refusal's words, "" for a
// net amount of nought or more; every save refuses it, the engine too.
QString NegativeNetText(double netAmount);

// One booked item as the booking screen hands it to the engine: eight fields
// joined by the back-quote: code as booked, rate, department, group code,
// discount percent, discount amount, tax percent, tax amount.
QString BookedTestLine(const QString& code, double rate, const QString& department,
                       const QString& group, double discPerc, double discAmt, double taxPerc,
                       double taxAmt);

class LabTestUpdateReads;
class NumbersAtInsertReads;

// Everything one call of the save engine writes, by meaning.
struct LabTestUpdateArgs {
    QString labNo;      // in/out: blank gives a new number of the configured series
    QStringList lines;  // BookedTestLine texts, in booking order
    QString patientCode;
    base::DateTime bookingDate;
    QString refCon;
    QString samCon;
    double rateTotal = 0;
    QString receiptNo;
    double netAmount = 0;
    double amountPaid = 0;
    double balanceDue = 0;
    QString concAuth;
    double concPerc = 0;
    double concAmount = 0;
    QString regNo;
    QString mrdNo;
    bool postVouchers = true;
    QString department;  // the booking's department: dcode, and a new number's series
    QString panel;       // in/out: "FREE" makes a free booking
    QString payMode;     // in/out: CASH, CREDIT or FREE
    QString mrdType;
    QString consName;
    QString patientName;
    QString roomNo;
    QString concDescr;
    QString refCon1, refCon2;
    QString homeColl = QStringLiteral("N");
    QString consName1, consName2;
    QString collCentre;
    QString isEnd = QStringLiteral("N");
    double homeCollAmount = -1;  // -1 or less: the stored amount stays
    bool withTime = true;        // tdate keeps hours and minutes
    bool issueConsumables = true;
    base::DateTime issueDate;
    int ageYears = 0, ageMonths = 0, ageDays = 0;
    QString sex;
    QString panelId;
    QString diagnosis, treatdoc, mscheme, mplan, moptionn, mmainmember, mmemberno, mauthorisation,
        depno;
    base::Value investigation;
    // An add: a lab number that LABM holds already is refused (error LabNoInUse),
    // never taken for an edit of the booking stored under it.
    bool mustBeNew = false;

    // The reads the call makes before it writes the booking's rows, when the caller
    // sent them already (LabTestUpdateReads); taken only when made for this lab
    // number and these lines.
    LabTestUpdateReads* before = nullptr;
    // The payment row of a cash or credit booking, when the caller may write one after
    // the call (SavePaymentRecord): the engine reads what that row needs of the booking (its
    // serial, the patient's name) with its own reads and fills them in.
    accounts::PaymentEntry* payment = nullptr;
    // Inserts of the caller's not sent yet (a new patient's row): sent with the
    // booking's own rows when they go together, else before the call's first statement.
    // A new booking's voucher rows are left held there, for the caller to send with
    // what it writes next (its payment row) and to run before anything else.
    core::RowInserts* heldInserts = nullptr;

    // Out: true when the call created the booking row.
    bool created = false;
    // Out: the messages that do not stop the save, for the caller to show.
    Notices notices;
};

// Writes one booking: reserves its LABM row (a new number when it has none),
// writes the header, expands the booked items into their tests and brings the
// LABTEST rows in line (a re-save keeps results, department numbers and the
// checked, printed and delivered flags of the tests that stay), issues the
// consumables, sets department numbers and posts the bill (LR) and booking
// payment (LP) vouchers. Runs on conn inside the caller's transaction and has
// no handler: every failure (a refused voucher included) reaches the caller,
// which rolls back. Returns the lab number.
QString LabTestUpdate(LabTestUpdateArgs& args, db::Connection* conn = nullptr);

// What LabTestUpdate reads before it writes a booking's rows: the booked items'
// members and names, the test rows the booking has, the stored upload flag of an
// edit, the consumables it had issued and setting lbdno, and for a new booking
// while department numbers are on, its tests' heads and its lines' department
// draws (DepartmentNumbersAtInsert's reads). None depends on what the
// call or its caller writes before them (the patient, the booking row's
// reservation), so a caller that knows the lab number adds them to reads of its
// own in the same transaction (the booking save sends them with its look at the
// numbers it drew) and hands them over in LabTestUpdateArgs::before; the reads
// (which outlive this) must have run before the call.
class LabTestUpdateReads {
public:
    LabTestUpdateReads(const LabTestUpdateArgs& args, core::ReadsTogether& reads,
                       db::Connection& conn);
    ~LabTestUpdateReads();
    LabTestUpdateReads(const LabTestUpdateReads&) = delete;
    LabTestUpdateReads& operator=(const LabTestUpdateReads&) = delete;

    struct Vouchers;  // the booking's vouchers, of the engine's own

private:
    friend QString LabTestUpdate(LabTestUpdateArgs&, db::Connection*);
    QString labNo_;
    QStringList lines_, codes_;
    core::ReadsTogether* reads_;
    ItemRowsRead items_;
    int existing_ = -1, uploaded_ = -1, departmentNumbers_ = -1;
    std::optional<accounts::ConsumablesIssue> consumables_;
    std::unique_ptr<Vouchers> vouchers_;
    accounts::PaymentRecordReads payment_;
    std::unique_ptr<NumbersAtInsertReads> numbers_;
};

}  // namespace booking
