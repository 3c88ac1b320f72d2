#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/base/Error.h"
#include "platform/db/Connection.h"

namespace core {

// One line in the error log (Error.txt). Unforced lines are written only while the
// setting syenablelog is on; err is the error being handled (none: number 0).
// source names the calling screen and is not written.
void LogError(const QString& message, bool forced = false, int level = 1,
              const base::Error* err = nullptr, const QString& source = {});
// Tells the user in plain words that `what` did not happen ("The settings were not
// saved."), and writes the error itself (the driver's text, the statement) to the
// error log, whatever syenablelog says: neither reaches the message.
void ReportFailure(const QString& what, const base::Error& e, const QString& source = {});
// The same with the message's own style (ui::MsgStyle), and `logged` (the statement
// that failed, say) written to the error log after `what`.
void ReportFailure(const QString& what, const base::Error& e, const QString& source, int style,
                   const QString& logged = {});
// What a user is told of a failure: `what` and where its details are.
QString FailureMessage(const QString& what);
// The error's text as a user may read it after a message's own words: the
// program's own description, or, for the database's failure (a db::DbError, a
// QueryError carrying the database's text), that it was one and where its
// details are (LoggedFailureText's words for a save that stored nothing). The
// error is logged under `context` either way, whatever syenablelog says.
QString ShownText(const base::Error& e, const QString& context);
// What the screens' error barrier shows of a failure it stopped under `where`, once
// logged: "number : description", or for the database's failure ShownText's words
// (its driver text and statement go to the error log only) unless it was already
// told in plain words (QueryError::inPlainWords).
QString BarrierText(const QString& where, const base::Error& e);
// A line in the error log, whatever syenablelog says, that characters XML cannot
// carry (base::xmlCarriable) were left out of the fields named in what was sent
// of `of` ("the WhatsApp message of booking LB0001"), so that the stored texts can
// be mended. Nothing for no field.
void NoteLeftOutOfXml(const QString& of, const QStringList& fields);
// The full paths of the two logs as they are written (a bare name lives in the
// program folder).
QString ErrorLogPath();
// Writes a failure that stopped a save to the error log under `where` (whatever
// syenablelog says when it is the database's own: the driver's text, the statement)
// and gives the words the user is shown: the failure's own, or for the database's,
// plain words that nothing was stored and where the details are.
QString LoggedFailureText(const QString& where, const base::Error& e, const QString& source = {});
QString QueryLogPath();
// One line in the query log (Query.txt); gives the SQL back unchanged.
QString LogQuery(const QString& sql, const QString& note);
// Records a failed select or save in QOR_ERROR_REPORT on a connection of its own.
// Never re-enters itself and never raises: a failure while recording is logged.
void ReportQueryError(const QString& sql, const QString& description,
                      const base::Error* err = nullptr);
// Slow statements (over 4 s on SQL Server and Oracle) into COMM_LONG_Query, and
// every statement into qorQueryAnalyse while the query analysis is on.
void LogLongQuery(const QString& sql, double seconds, int kind);

bool QueryAnalysisOn();
void ToggleQueryAnalysis();
void ShowQueryAnalysis();
// The query analysis window registers how it is shown.
void SetQueryAnalysisWindowHook(std::function<void()> show);

// A statement as the error log keeps it: every value it carries (a quoted text, a
// number, a date) written as "?", so that no patient's data goes to a file every
// user may open; its words, tables and columns still say what it did.
QString ValuesLeftOut(const QString& sql);

// What a user is told of a write whose connection was lost before the database
// answered it, where no mark of the save tells more: whether it was stored is not
// known.
QString StoredNotKnownWords();

// The declarations of the three query tables.
QStringList ErrorReportDeclarations();
QStringList LongQueryDeclarations();
QStringList QueryAnalysisDeclarations();

}  // namespace core
