#include "Logs.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

#include "AppState.h"
#include "CommonFunctions.h"
#include "Conversions.h"
#include "LostCommit.h"
#include "QueryError.h"
#include "RowSave.h"
#include "SaveAgain.h"
#include "SqlDialect.h"
#include "Statements.h"
#include "TableDeclarations.h"
#include "TextUtilities.h"
#include "detail/Blanks.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

bool g_queryAnalysisOn = false;
std::int32_t g_queryAnalysisCount = 0;
std::function<void()>& analysisHook() {
    static std::function<void()> hook;
    return hook;
}

// One absolute path per log: a bare name lives in the program folder.
QString logPath(const QString& configured, const QString& fallbackName) {
    const QString name = configured.isEmpty() ? fallbackName : configured;
    if (QFileInfo(name).isAbsolute()) return name;
    return base::ProgramFolder::file(name);
}

bool settingsLoaded() {
    return !SettingsCachePtr()->isEmpty();
}

bool logsEnabled() {
    return ToBool(
        EnsureCommonFunctions().gettunvar(QStringLiteral("syenablelog"), QStringLiteral("Y")));
}

db::Dialect dialectOfType() {
    if (IsSqlServer()) return db::Dialect::SqlServer;
    if (IsOracle()) return db::Dialect::Oracle;
    if (IsMySql()) return db::Dialect::MySql;
    return db::Dialect::Access;
}

// A connection of its own for the error records, so that the row stands outside
// any transaction of the shared connection.
std::unique_ptr<db::Connection> openSeparateConnection(const QString& connectionString) {
    auto c = std::make_unique<db::Connection>();
    // The local file is named by its path; everything else is an ODBC string.
    static const QString prefix = QStringLiteral("Data Source=");
    if (connectionString.startsWith(prefix, Qt::CaseInsensitive)) {
        c->openLocalFile(connectionString.mid(prefix.size()).trimmed(), false);
    } else {
        c->openOdbc(connectionString, dialectOfType());
    }
    if (IsOracle())
        c->execute(QStringLiteral("alter session set nls_date_format = 'DD/MM/YYYY HH24:MI:SS'"));
    return c;
}

// The day of the record as a literal of the database type.
QString dayLiteral(const base::DateTime& day) {
    if (IsMySql()) return QLatin1Char('\'') + day.date().toString(Qt::ISODate) + QLatin1Char('\'');
    const QString text = QStringLiteral("%1/%2/%3")
                             .arg(day.day(), 2, 10, QLatin1Char('0'))
                             .arg(base::monthAbbrev(day.month()))
                             .arg(day.year());
    return IsAccess() ? QLatin1Char('#') + text + QLatin1Char('#')
                      : QLatin1Char('\'') + text + QLatin1Char('\'');
}

}  // namespace

QStringList ErrorReportDeclarations() {
    return {QStringLiteral("QryDateTime,QryDateTime datetime null"),
            QStringLiteral("ErrDescription,ErrDescription memo null"),
            QStringLiteral("qryText,qryText memo null"),
            QStringLiteral("qryUser,qryUser varchar(50) null"),
            QStringLiteral("qryProgram,qryProgram varchar(50) null"),
            QStringLiteral("qryVersion,qryVersion varchar(50) null"),
            QStringLiteral("qrySessionId,qrySessionId varchar(50) null")};
}

QStringList LongQueryDeclarations() {
    return {QStringLiteral("qry,qry memo null"), QStringLiteral("lastmod,lastmod DateTime null"),
            QStringLiteral("timetaken_sec,timetaken_sec float null"),
            QStringLiteral("sessionid,sessionid varchar(20) null")};
}

QStringList QueryAnalysisDeclarations() {
    return {QStringLiteral("qryId,qryId float null"),
            QStringLiteral("qry,qry memo null"),
            QStringLiteral("qryTime,qryTime float null"),
            QStringLiteral("qorcmdtype,qorcmdtype integer null"),
            QStringLiteral("qorQueryEndTime,qorQueryEndTime DateTime null"),
            QStringLiteral("qorQueryTimer,qorQueryTimer float null")};
}

namespace {
// Why the error log's last line could not be written; "" when it was (or was not
// due), so that a message does not send the user to a log that lacks the reason.
QString& logWriteFailure() {
    static QString why;
    return why;
}

// The line written to the error log; false, with the reason kept, when the file
// would not take it (a full disk leaves it empty).
bool writeErrorLine(const QString& message, bool forced, int level, const base::Error* err,
                    QString* fileError) {
    logWriteFailure().clear();
    if (!forced && !(settingsLoaded() && logsEnabled())) return true;
    std::unique_ptr<base::Error> shown;
    if (auto q = dynamic_cast<const QueryError*>(err)) {
        shown = std::make_unique<base::Error>(q->number(), q->logDescription(), q->source());
        err = shown.get();
    }
    const QString line = qorComm::errorLogLine(app().currentUserName, level, err, message);
    // Unbuffered, so that a write the disk refuses fails here, with its reason.
    QFile f(ErrorLogPath());
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    int err_no = errno;
    if (ok) {
        const QByteArray bytes = (line + QLatin1String("\r\n")).toUtf8();
        errno = 0;
        ok = f.write(bytes) == bytes.size();
        err_no = errno;
        f.close();
    }
    if (ok) return true;
    if (fileError)
        *fileError = QStringLiteral("[") + QString::number(int(f.error())) + QStringLiteral("] ") +
                     f.errorString();
    logWriteFailure() =
        err_no == ENOSPC || err_no == EDQUOT ? QStringLiteral("the disk is full") : f.errorString();
    return false;
}

// A line written for a message that says where its details are: the message says
// so itself when the line could not be written.
void logForMessage(const QString& message, const base::Error* err, const QString& source) {
    (void)source;  // the calling screen is not written into the line
    writeErrorLine(message, true, 1, err, nullptr);
}
}  // namespace

void LogError(const QString& message, bool forced, int level, const base::Error* err,
              const QString& source) {
    (void)source;  // the calling screen is not written into the line
    QString fileError;
    if (!writeErrorLine(message, forced, level, err, &fileError)) {
        ui::msgBox(QStringLiteral("Error while writing to logfile ") + fileError +
                       QLatin1Char(':') + (err ? err->source() : QString()) +
                       QStringLiteral(" | ") + QString::number(err ? err->number() : 0) +
                       QStringLiteral(" | ") + (err ? err->description() : QString()) +
                       QStringLiteral(" | ") + message,
                   ui::OkOnly + ui::Critical);
    }
}

QString BarrierText(const QString& where, const base::Error& e) {
    const auto* worded = dynamic_cast<const QueryError*>(&e);
    if (IsDatabaseFailure(e) && !(worded && worded->toldInPlainWords())) {
        const auto* failed = dynamic_cast<const db::DbError*>(&e);
        return ShownText(e,
                         failed && !failed->statement().isEmpty()
                             ? where + QStringLiteral("\r\n") + ValuesLeftOut(failed->statement())
                             : where);
    }
    LogError(where, false, 1, &e);
    // A save refused after a wait or a conflict, or one whose lost commit was found
    // undone or could not be looked up, says so in plain words: as they stand.
    if (e.number() == kSaveConflict || e.number() == kNotStoredAfterLoss ||
        e.number() == kStoredNotKnown)
        return e.description();
    return QStringLiteral("%1 : %2").arg(e.number()).arg(e.description());
}

namespace {
// Errors that the screens' error barrier stops go to the same log as the
// handlers' own; every program that logs errors links this file.
[[maybe_unused]] const bool g_barrierLogs = [] {
    ui::setErrorLog(BarrierText);
    return true;
}();
}  // namespace

namespace {
// The words of a database failure that the server undid whole for another session:
// a wait for what it held until the bound, or a conflict with its save (the
// caller's rollback undid the rest). Said as the saves that run again say it:
// nothing kept, safe to save again. A write whose answer was lost says that it is
// not known whether it was stored. Empty for any other failure.
QString refusalWords(const base::Error& e) {
    switch (DatabaseFailureKind(e)) {
        case db::ErrorKind::LockWait:
            return SaveWaitedText();
        case db::ErrorKind::Conflict:
            return SaveConflictText();
        case db::ErrorKind::CommitUnknown:
            return StoredNotKnownWords();
        default:
            return {};
    }
}
}  // namespace

QString StoredNotKnownWords() {
    return QStringLiteral(
        "The connection to the database was lost before the database answered, so whether "
        "this was stored is not known. Look it up before doing it again.");
}

namespace {}  // namespace

void ReportFailure(const QString& what, const base::Error& e, const QString& source) {
    ReportFailure(what, e, source, ui::OkOnly + ui::Exclamation);
}

void ReportFailure(const QString& what, const base::Error& e, const QString& source, int style,
                   const QString& logged) {
    logForMessage(logged.isEmpty() ? what : what + QStringLiteral("\r\n") + logged, &e, source);
    const QString refused = refusalWords(e);
    ui::msgBox(refused.isEmpty() ? FailureMessage(what) : what + QLatin1Char(' ') + refused, style);
}

QString FailureMessage(const QString& what) {
    if (!logWriteFailure().isEmpty())
        return what + QStringLiteral(" The details could not be written to the error log ") +
               ErrorLogPath() + QStringLiteral(": ") + logWriteFailure() + QLatin1Char('.');
    return what + QStringLiteral(" The details are in the error log ") + ErrorLogPath() +
           QLatin1Char('.');
}

namespace {
// Both ways a failure is put into words: logged under `where` (whatever syenablelog
// says when `forced` or when it is the database's own), and told as its own
// description or, for the database's, as `databaseWords` and where the details are.
QString describedFailure(const QString& where, const base::Error& e, const QString& source,
                         bool forced, const QString& databaseWords) {
    const bool databases = IsDatabaseFailure(e);
    if (databases) {
        logForMessage(where, &e, source);
        const QString refused = refusalWords(e);
        return refused.isEmpty() ? FailureMessage(databaseWords) : refused;
    }
    LogError(where, forced, 1, &e, source);
    return e.description();
}
}  // namespace

QString ShownText(const base::Error& e, const QString& context) {
    return describedFailure(context, e, {}, true,
                            QStringLiteral("The database reported an error."));
}

QString LoggedFailureText(const QString& where, const base::Error& e, const QString& source) {
    return describedFailure(
        where, e, source, false,
        QStringLiteral("The database did not take it; nothing of it was stored."));
}

void NoteLeftOutOfXml(const QString& of, const QStringList& fields) {
    if (fields.isEmpty()) return;
    LogError(QStringLiteral("Characters that XML cannot carry (control characters pasted with "
                            "the text) were left out of ") +
                 fields.join(QStringLiteral(", ")) + QStringLiteral(" in ") + of + QLatin1Char('.'),
             true);
}

QString ErrorLogPath() {
    return logPath(app().errorLogFile, QStringLiteral("Error.txt"));
}

QString QueryLogPath() {
    return logPath(app().queryLogFile, QStringLiteral("Query.txt"));
}

QString LogQuery(const QString& sql, const QString& note) {
    qorComm& cf = EnsureCommonFunctions();
    if (!settingsLoaded()) return sql;
    if (!g_queryAnalysisOn && !logsEnabled()) return sql;
    // The library resolves nothing itself: hand it the path in the program folder.
    const QString configured = cf.queryfile();
    cf.setQueryfile(logPath(configured, QStringLiteral("Query.txt")));
    cf.LOGQUERY(sql, note);
    cf.setQueryfile(configured);
    return sql;
}

void ReportQueryError(const QString& sql, const QString& description, const base::Error* err) {
    // Reading the server time below may fail on the same broken connection and
    // come back here through the failure steps of the select: that inner call only
    // writes its log line.
    static bool reporting = false;
    const base::Error reported = err ? *err : base::Error(0, description);
    const QString shape = ValuesLeftOut(sql);
    LogError(QStringLiteral("Error in Query ") + shape, true, 1, &reported);
    if (reporting) return;
    const QString cs = app().savedConnectionString.trimmed();
    if (cs.isEmpty()) return;
    // On the local file a second connection would wait a minute for the write lock
    // that the shared connection's open transaction holds, the caller's own: the
    // log line above is the record then.
    if (cs.startsWith(QLatin1String("Data Source="), Qt::CaseInsensitive) &&
        app().sharedConnection && app().sharedConnection->transactionLevel() > 0)
        return;
    // A statement that waited for another session until the bound: what it waited
    // for is held still, and a record of it would wait as long again, after the wait
    // window has gone and before the user is told.
    if (err && DatabaseFailureKind(*err) == db::ErrorKind::LockWait) return;
    reporting = true;
    try {
        auto c = openSeparateConnection(cs);
        EnsureTable(ErrorReportDeclarations(), QStringLiteral("QOR_ERROR_REPORT"), c.get());
        base::DateTime day;
        try {
            day = ServerNow();
        } catch (const base::Error&) {
            day = base::DateTime::now();
        }
        auto text = [](const QString& v) { return QLatin1Char('\'') + EscapeQuotes(v); };
        const AppState& s = app();
        const QString stmt = QStringLiteral(" insert into QOR_ERROR_REPORT ") +
                             QStringLiteral(" (QryDateTime,ErrDescription,qryText,qryUser,") +
                             QStringLiteral(" qryProgram,qryVersion,qrySessionId) values ( ") +
                             dayLiteral(day.datePart()) + QLatin1Char(',') + text(description) +
                             QStringLiteral(" ',") + text(sql) + QStringLiteral(" ',") +
                             text(s.currentUserName) + QStringLiteral(" ',") + text(s.packageCode) +
                             QStringLiteral(" ',") + text(s.versionText) + QStringLiteral(" ',") +
                             text(s.sessionId) + QStringLiteral(" ')");
        c->execute(stmt);
        c->close();
    } catch (const base::Error& e) {
        // The failure being reported matters more than its record: keep it going.
        LogError(QStringLiteral("Error while recording the failed query ") + shape, true, 1, &e);
    }
    reporting = false;
}

QString ValuesLeftOut(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    const auto wordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
               c == QLatin1Char('@');
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        // A quoted text ('' and "" inside it stand for one quote), a Jet date (#...#).
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#')) {
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] != c) continue;
                if (c != QLatin1Char('#') && j + 1 < n && sql[j + 1] == c) {
                    ++j;
                    continue;
                }
                break;
            }
            out += QLatin1Char('?');
            i = std::min(j + 1, n);
            continue;
        }
        // A name in its quotes stays as it is.
        if (c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype j = sql.indexOf(close, i + 1);
            const qsizetype end = j < 0 ? n : j + 1;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        // A number, where no name goes on before it (spec1 is a name).
        if (c.isDigit() && (i == 0 || !wordChar(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('.') ||
                             ((sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')) &&
                              (sql[j - 1] == QLatin1Char('e') || sql[j - 1] == QLatin1Char('E')))))
                ++j;
            out += QLatin1Char('?');
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

void LogLongQuery(const QString& sql, double seconds, int kind) {
    // Saving the record runs a select of its own, which comes back here.
    static bool recording = false;
    if (recording) return;
    recording = true;
    struct Reset {
        ~Reset() { recording = false; }
    } reset;
    if (seconds > 4 && (IsSqlServer() || IsOracle())) {
        EnsureTable(LongQueryDeclarations(), QStringLiteral("COMM_LONG_Query"));
        ColumnValues cols;
        AddColumnValue(cols, QStringLiteral("qry"), sql);
        AddColumnValue(cols, QStringLiteral("lastmod"), ServerNow());
        AddColumnValue(cols, QStringLiteral("timetaken_sec"), seconds);
        AddColumnValue(cols, QStringLiteral("sessionid"), app().sessionId);
        SaveRecord(QStringLiteral("COMM_LONG_Query"), QStringLiteral("I"), cols);
    }
    if (g_queryAnalysisOn) {
        ++g_queryAnalysisCount;
        const float timer = float(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
        const double rounded = base::roundHalfEven(double(timer), 4);
        const QString stmt = QStringLiteral(
                                 "insert into qorQueryAnalyse "
                                 "(qryId,qry,qrytime,qorcmdtype,qorQueryEndTime,qorQueryTimer)  ") +
                             QStringLiteral(" values ") + QStringLiteral(" (") +
                             QString::number(g_queryAnalysisCount) + QStringLiteral(",'") +
                             EscapeQuotes(sql) + QStringLiteral("',") + base::numberText(seconds) +
                             QLatin1Char(',') + QString::number(kind) + QStringLiteral(", ") +
                             SqlDateTimeSeconds(base::DateTime::now()) + QLatin1Char(',') +
                             base::numberText(rounded) + QStringLiteral(" )");
        SharedConnection().execute(stmt);
    }
}

bool QueryAnalysisOn() {
    return g_queryAnalysisOn;
}

void ToggleQueryAnalysis() {
    if (g_queryAnalysisOn) {
        g_queryAnalysisOn = false;
        ShowQueryAnalysis();
        return;
    }
    EnsureTable(QueryAnalysisDeclarations(), QStringLiteral("qorQueryAnalyse"));
    db::Recordset rs =
        SharedConnection().query(QStringLiteral("Select count(1) from qorQueryAnalyse "));
    if (!rs.eof() && std::round(ToDbl(rs.value(0))) > 0) ShowQueryAnalysis();
    rs.close();
    SharedConnection().execute(QStringLiteral("delete from qorQueryAnalyse"));
    g_queryAnalysisOn = true;
}

void ShowQueryAnalysis() {
    if (analysisHook()) analysisHook()();
}

void SetQueryAnalysisWindowHook(std::function<void()> show) {
    analysisHook() = std::move(show);
}

}  // namespace core
