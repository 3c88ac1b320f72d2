#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "ResultPage.h"
#include "SaveLock.h"
#include "platform/base/Error.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

namespace core {

// What the desks decide on, of one lab number, read under the door.
struct BookingState {
    QString labno;  // as the caller gave it
    int rows = 0;   // its booking rows (LABM); 0 when there is no booking
    bool cancelled = false;
    // The users of its complete-report approval rows that are approved ("Y"), each
    // trimmed, in the order read: the first is the approver.
    QStringList approvers;
    // The heads whose required requests are approved, trimmed and upper-cased.
    QSet<QString> approvedHeads;
    // The caller's further columns of the booking row, in the order asked.
    std::vector<base::Value> values;
    // With Results: what its result page and report show (core::ResultPage, read
    // with its rows locked) and the version of it.
    ResultPage page;
    ResultsVersion results;

    bool exists() const { return rows > 0; }
    QString approver() const { return approvers.isEmpty() ? QString() : approvers.first(); }
    // Whether the complete report is approved by someone else than the user (names
    // compared trimmed, without regard to letter case).
    bool approvedByAnother(const QString& user) const;
};

// What another user than the approver of a complete report is told when he would
// change its results.
inline constexpr const char* kApprovedByAnotherText =
    "User who approved this Report can only modify it.";

// Why a desk stored nothing of a booking.
enum class BookingRefusal {
    Deleted,            // no booking has the lab number (any more)
    Cancelled,          // the booking is cancelled
    ApprovedByAnother,  // another user approved the complete report
    ApprovedAlready,    // the report is approved (an approval that came second)
    ResultsChanged,     // its results changed since the window read them
    ReportApproved,     // the write would change what its approved report shows
};

// What the user is told: the messages the screens give (result entry's for another
// user's approval), else plain words of what changed and that nothing was stored.
QString BookingRefusalText(BookingRefusal why, const BookingState& state);

// Raised inside a save's transaction to undo it and tell the user why: the number
// kBookingRefused, the text of BookingRefusalText (or a desk's own).
inline constexpr int kBookingRefused = 1188;
class BookingRefused : public base::Error {
public:
    BookingRefused(BookingRefusal why, const BookingState& state, const QString& source = {});
    BookingRefused(BookingRefusal why, const QString& text, const QString& source = {});
    BookingRefusal why() const { return why_; }

private:
    BookingRefusal why_;
};

// The table of the bookings' marks: a lab number's row, its count of entries,
// written by every writer that enters the door on a server.
inline constexpr const char* kBookingMarkTable = "Corvantis_BookingMark";

// The one way in for every writer of a booking's rows (results, approvals,
// payments, marks, edits, deletion, cancellation). Made before the save's
// transaction begins (its save lock, or the bookings' marks, may have to make
// their table, which cannot be done inside one); enter() is then the transaction's
// first statement. It takes, in this order, the save lock (SaveLock) where the
// writer draws what several bookings share, then the lab numbers' booking rows
// (LABM, locked until the transaction ends), with their approval rows, approved
// requests and, when asked, their result pages (ResultPageParts) with the rows
// they are stored in locked too, all in one round trip on the server; then, on the
// server, it writes each lab number's row of the bookings' marks
// (kBookingMarkTable); and returns what it read. Every writer takes the locks in
// this one order, so two desks writing one booking go one after the other and the
// second reads what the first stored: an approval in flight is seen by the result
// save that waited for it, a result save in flight by the approval.
//
// A save of one booking's own rows (its results, its approval, its marks) draws no
// number, receipt or carried stock and takes no save lock: saves of different
// bookings go side by side, and the booking rows' locks order those of one
// booking. On a cluster whose nodes all take writes a row lock is its node's own,
// and two writers of one booking on two nodes would both go on; the mark's row is
// what both write, so the cluster certifies them against each other and ends one
// (SaveAgainOnConflict runs it again, and it reads what the other stored).
//
//     core::BookingDoor door(conn);            // outside the transaction
//     core::InTransaction(conn, [&] {
//         const core::BookingState s = door.enter(labno);
//         if (!s.exists()) throw core::BookingRefused(core::BookingRefusal::Deleted, s);
//         ...
//     });
class BookingDoor {
public:
    // What the writer draws that several bookings share: numbers (lab numbers,
    // receipts, voucher codes, message codes) or the carried stock, under the save
    // lock; or nothing, its work being the entered bookings' own rows.
    enum class Draws { Numbers, Nothing };

    explicit BookingDoor(db::Connection& conn, Draws draws = Draws::Numbers);
    BookingDoor(const BookingDoor&) = delete;
    BookingDoor& operator=(const BookingDoor&) = delete;

    // The booking row's columns to read beside its own (a name each, and its kind:
    // 't' a text, 'n' a number, as ReadsTogether takes them).
    struct Column {
        QString name;
        char kind = 't';
    };
    enum Reads { Bookings = 0, Results = 1 };

    BookingState enter(const QString& labno, const std::vector<Column>& columns = {},
                       int reads = Bookings);
    // Several lab numbers at once (a worksheet's), in the order given, each once as
    // given; a few hundred a statement.
    std::vector<BookingState> enter(const QStringList& labnos,
                                    const std::vector<Column>& columns = {}, int reads = Bookings);

private:
    // Writes the lab numbers' marks (given distinct, in the order their rows lock),
    // with what `held` holds.
    void mark(const QStringList& labnos, RowInserts& held);

    db::Connection& conn_;
    std::optional<SaveLock> lock_;
    bool marks_ = false;
};

}  // namespace core
