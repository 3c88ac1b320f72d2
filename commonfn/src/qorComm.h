#pragma once
#include <QString>
#include <mutex>

#include "platform/base/Collection.h"
#include "platform/base/DateTime.h"
#include "platform/base/Error.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"
#include "updateData.h"

// The common-functions object of the program: null-safe conversions, field-type
// and database-type tests, fixed-width layout, quote doubling, settings lookups,
// the error and query log lines and a one-row insert/update builder.
//
// It keeps nothing but the six properties the program hands it before each use;
// it holds the connection and the settings cache by reference and never opens,
// closes or frees them. The program's thread hands the state over; the conversions
// run on any thread (the online upload converts its rows on threads of its own), so
// what their error path reads of the state (the error log and the user) is handed
// over under a lock.
class qorComm {
public:
    // Connection used by updateDataTable when the caller gives none.
    const db::ConnectionPtr& conn() const { return conn_; }
    void setConn(const db::ConnectionPtr& c) { assign(conn_, c); }
    // Path of the error log written by logError.
    const QString& logfile() const { return logfile_; }
    void setLogfile(const QString& path) { assignLogged(logfile_, path); }
    // User name written into both kinds of log line.
    const QString& user() const { return user_; }
    void setUser(const QString& name) { assignLogged(user_, name); }
    // "ACCESS", "SQL", "ORACLE" or "MYSQL".
    const QString& dbtype() const { return dbtype_; }
    void setDbtype(const QString& type) { assign(dbtype_, type); }
    // Path of the query log written by LOGQUERY.
    const QString& queryfile() const { return queryfile_; }
    void setQueryfile(const QString& path) { assign(queryfile_, path); }
    // The settings cache: objects with a readable "varval", keyed by setting code.
    const base::CollectionPtr& sysvars() const { return sysvars_; }
    void setSysvars(const base::CollectionPtr& cache) { assign(sysvars_, cache); }

    // Text of a value; Null and the empty text give the fallback's text. A value
    // with no text form gives "" and an error-log line, never an error.
    QString mycstr(const base::Value& chkstr,
                   const base::Value& chkstr1 = base::Value(QString())) const;
    // Appends one line to the error log: the handled error (none gives number 0
    // and empty source and description), the level and the message. Every call
    // writes; a file that cannot be written gives a message box, never an error.
    // callForm is accepted for the callers' sake and not written.
    void logError(const base::Value& callForm = {}, int severity = 1, const QString& errtxt = {},
                  const base::Error* handled = nullptr) const;
    // Null, and anything whose text is not a number, give 0.
    double myCdbl(const base::Value& num) const;
    // Null gives False; numbers and the words True/False convert; other text
    // raises error 13.
    bool myCbool(const base::Value& num) const;
    // Replaces the caller's text by itself upper-cased and trimmed; True for
    // "Y", "YES" and "TRUE".
    bool mycboolean(QString& varval) const;
    bool mycboolean(QString&& varval) const { return mycboolean(varval); }
    // Builds and runs one INSERT (updtype other than "U") or UPDATE from the
    // collection of updateData records, reading each column's size and type from
    // the table first. True when the statement ran; a failure is logged, shown,
    // and answered with False.
    bool updateDataTable(const QString& tabName, const QString& updtype,
                         base::Collection& tmpcollval, const QString& wherecond = {},
                         db::Connection* othconn = nullptr) const;
    // Stores size and field type in the entry of the column (error 5 when missing).
    void setupdatedata(base::Collection& COLL, const QString& colname, double maxlen,
                       int datatype) const;
    // Adds a column (error 457 when it is there already).
    void addupdatedata(base::Collection& COLL, const QString& colname,
                       const base::Value& colval) const;
    bool isAccess(const QString& type) const;
    bool isSQL(const QString& type) const;
    bool isOracle(const QString& type) const;
    // Appends the statement to the query log unless setting syqryrq is "N";
    // returns the statement unchanged and never fails.
    QString LOGQUERY(const QString& query, const QString& txt = {}) const;
    // The stored value of a setting from sysvars; the default when the code is
    // missing or its value blank. The code is appended to shownvarcoll when found.
    QString gettunvar(const QString& varname1, const QString& defval = {},
                      base::Collection* shownvarcoll = nullptr) const;
    // True when the collection holds an object under the key, False when the key
    // is missing; error 1025 for an item that is not an object.
    bool chkCollItem(const base::Collection& COLL, const QString& varn) const;
    bool isnumtype(int typenum) const;
    bool isFloattype(int typenum) const;
    bool isDatetype(int typenum) const;
    // A date, or text that reads as one; anything else gives the fallback.
    base::DateTime mycdate(const base::Value& expr,
                           base::DateTime ndate = base::DateTime::zero()) const;
    // Fixed-width layout on 16-bit widths: centred, left-aligned, right-aligned.
    QString padc(const base::Value& pstr1, int plen) const;
    QString padl(const base::Value& pstr1, int plen) const;
    QString padr(const QString& pstr1, int plen) const;
    // Every single quote doubled, for SQL literals.
    QString replapwithap(const QString& inp) const;
    QString Spac(int lens = 1) const;

    // The error-log line and the query-log line, without the line end.
    static QString errorLogLine(const QString& user, int level, const base::Error* handled,
                                const QString& message);
    static QString queryLogLine(const QString& user, const QString& query, const QString& note);
    // The SQL text of one column's value as updateDataTable writes it, by the
    // entry's field type: numbers as number text, dates as date literals between
    // "#" (ACCESS) or quotes, everything else as quoted text cut to the column size.
    QString updateValueText(const updateData& entry) const;

private:
    // The program hands the same state over before every call; handing over what
    // the object holds already costs no reference counting. A text without data of
    // its own (empty, or a literal of the program) is never "shared", so the same
    // characters at the same place count as held too.
    static void assign(QString& to, const QString& from) {
        if (to.constData() == from.constData() && to.size() == from.size() &&
            to.isNull() == from.isNull())
            return;
        to = from;
    }
    // What another thread's error log line reads: written under the lock, and only
    // when it changes, so the hand-over before every call takes no lock.
    void assignLogged(QString& to, const QString& from) {
        if (to.constData() == from.constData() && to.size() == from.size() &&
            to.isNull() == from.isNull())
            return;
        std::lock_guard lock(logged_);
        to = from;
    }
    template <class T>
    static void assign(std::shared_ptr<T>& to, const std::shared_ptr<T>& from) {
        if (to != from) to = from;
    }

    db::ConnectionPtr conn_;
    QString logfile_;
    QString user_;
    QString dbtype_;
    QString queryfile_;
    base::CollectionPtr sysvars_;
    mutable std::mutex logged_;
};
