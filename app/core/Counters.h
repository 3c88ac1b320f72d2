#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Value.h"

#include "platform/db/Connection.h"

// The named counters of table ccounter (PAT patient codes, RCP receipts, LAB lab
// numbers, SMS, BAR): each row holds the last value handed out.
namespace core {

// Hands out the next value of the counter and stores it. The draw is a
// conditional update that only lands while the counter still holds the value
// read, so two workstations drawing at once never get the same value: the one
// that loses retries with the value the other stored. On return previous holds the
// value the counter held before, trimmed. A counter without a row gives the next
// code of the caller's previous value (blank for blank) and stores nothing. A
// counter at its largest value (P9999999) is refused with error 6: it never wraps
// to a number that was handed out before.
QString NextCounterValue(const QString& code, QString& previous, const QString& prefix = {},
                         db::Connection* conn = nullptr);

// Stores the new value while the counter still holds the expected one (trimmed,
// exact case), or always when forced. A blank new value is refused with a message.
void SetCounterValue(const QString& code, const QString& newValue, const QString& expected,
                     bool force, db::Connection* conn = nullptr);

// The rows PAT, RCP, LAB and SMS (the codes of queued messages), created when
// missing; an existing row is never changed.
void EnsureDefaultCounters(db::Connection* conn = nullptr);

class ReadsTogether;
class RowInserts;

// Counters drawn together inside the caller's transaction, for a save that draws
// several: their rows are read in one locking read (beside reads of the caller's
// own), a value another table holds is passed over (the values of all the counters
// looked up together), and the new values are stored in one statement. Each counter
// hands out and stores what NextCounterValue would, drawn again while the value is
// held, as a server answers each statement in a round trip.
class CounterDraws {
public:
    // A column whose rows hold values of the counter.
    struct HeldIn {
        QString table, column;
    };
    struct Draw {
        QString code;
        std::vector<HeldIn> heldIn;
        int maxPassedOver = 1000;
        bool found = false;        // the counter has a row
        QString previous;          // what it held before, trimmed ("" without a row)
        QString value;             // handed out ("" for none)
        bool checkedFree = false;  // looked up and found held nowhere
        bool skipped = false;
        int read = -1;
        // NextCounterValue's error of this counter, raised by take().
        std::optional<base::Error> error;
    };

    // A counter to draw: its values are passed over while a row of `heldIn` holds
    // them, at most maxPassedOver times (then it hands out "").
    int add(const QString& code, std::vector<HeldIn> heldIn = {}, int maxPassedOver = 1000);
    // The locking reads of the counters, for the caller to run with its own.
    void addReads(ReadsTogether& reads);
    // A counter added but, as the caller's reads have shown, not wanted after all
    // (before finish()): it hands out and stores nothing.
    void skip(int counter);
    // Draws once `reads` ran. A counter's own error (NextCounterValue's) is kept
    // for take(), so that it reaches the caller where a draw of that counter alone
    // would have raised it.
    void draw(ReadsTogether& reads, db::Connection& conn);
    // The same in steps, for a caller that sends reads of its own with the looks at
    // the values drawn: begin() once `reads` ran, then candidate() is the value a
    // counter hands out unless a row holds it, addChecks() adds the looks to the
    // caller's reads, and finish() passes on where they found the values held
    // (looking again by itself) and stores the values drawn: with `held`, by a
    // statement sent with its inserts (RowInserts::hold), which the caller runs
    // before anything else it sends reads or writes the counters.
    void begin(ReadsTogether& reads, db::Connection& conn);
    QString candidate(int counter) const;
    void addChecks(ReadsTogether& checks);
    void finish(ReadsTogether& checks, db::Connection& conn, RowInserts* held = nullptr);
    // The counter's draw, or its error.
    const Draw& take(int counter) const;

private:
    struct State {
        base::Value stored;  // as read, for the conditional update
        QString current, candidate, next;
        bool pending = false, store = false;
        int attempts = 0;
        std::vector<int> checks;
    };
    void propose();
    void takeChecks(ReadsTogether& checks);

    std::vector<Draw> draws_;
    std::vector<State> states_;
    int together_ = -1;  // the read of every counter's row at once
};

// True when next is a later value of the same series than current: same prefix,
// a larger number in its digits.
bool IsLaterCode(const QString& next, const QString& current);

}  // namespace core
