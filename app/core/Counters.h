#pragma once
#include <QString>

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

// True when next is a later value of the same series than current: same prefix,
// a larger number in its digits.
bool IsLaterCode(const QString& next, const QString& current);

}  // namespace core
