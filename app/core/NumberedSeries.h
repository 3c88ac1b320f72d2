#pragma once
#include <QString>
#include <QStringList>

#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// The numbered series of table counter (LNO, PNO and the series of the wider
// hospital numbering scheme), with their checks against the tables where the
// numbers end up, and the day series of GEN built from a number pattern.
namespace core {

// The next number of the series, stored before it is checked, so that a refused
// number is never handed out again. The draw only lands while the series still
// holds the value read (no two workstations get the same number). On return
// lastValue holds the value the series held before. An empty conn is set to the
// shared connection. Errors: 1122 for a series without a row, a blank number or
// a number already used; 111 after ten retries of TRI and LNO; 6 for a series at
// its last value.
QString NextNumber(const QString& name, QString& lastValue, db::Connection*& conn,
                   const base::DateTime& date, const QString& department, int& retryCount,
                   const QString& prefix = {});

// The declaration of table CounterDetail, one row per number handed out. The
// schema step creates it, so that a draw inside a transaction never has to.
QStringList CounterDetailDeclaration();

// The next number of the day series of a department, from the pattern of setting
// syopnumfmt (default "YYMMDDXXX").
QString FormatNumberCode(const base::DateTime& date, const QString& department);

// The number a pattern gives for a date, a department suffix and the last number
// of that day ("" when none).
QString NumberFromPattern(const QString& pattern, const base::DateTime& date, const QString& suffix,
                          const QString& lastNumber);

}  // namespace core
