#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "ColumnValues.h"
#include "SqlDialect.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

namespace core {

// Adds a column; a name already present (blanks and letter case aside) shows
// "Error: Following code is duplicatd in updation " and fails with error 457.
void AddColumnValue(ColumnValues& cols, const QString& name, const base::Value& v);
// Changes the value of a column, adding it when missing.
void SetColumnValue(ColumnValues& cols, const QString& name, const base::Value& v);
// Stores a column's defined size and field type (error 5 when the column is missing).
void SetColumnMaxLength(ColumnValues& cols, const QString& name, double maxLength, int fieldType);

// Writes the columns as one INSERT (mode other than "U") or UPDATE (mode "U", which
// needs a where text) of the table. Values take the form of their column's type:
// numbers as number text, dates with their seconds, texts quoted and cut to the
// column's length. Null is written as 0, the zero date or '' as the stored rows
// have always held it. True when the statement ran; a failure raises error 1122
// with the database's description and the statement.
bool SaveRecord(const QString& table, const QString& mode, ColumnValues& cols,
                const QString& where = {}, db::Connection* conn = nullptr);

// Inserts the rows in their order as SaveRecord does, each row's values as it
// writes them. On MariaDB the rows that follow one another with the same columns
// go in one statement, so that the server is waited for once, not once a row.
void SaveRecords(const QString& table, std::vector<ColumnValues>& rows,
                 db::Connection* conn = nullptr);

// Inserts whose answers nothing waits for, sent together: on MariaDB each insert()
// makes the statement SaveRecord would send (insertAll those of SaveRecords) and
// holds it, and run() sends the held ones in their order in one round trip; a
// failure raises error 1122 as SaveRecord would for the statement that failed, and
// failedAt() gives that statement's number. Elsewhere each insert runs at once. The
// caller runs them before anything else it sends reads or writes their rows, and
// a transaction that fails before run() has written none of them.
class RowInserts {
public:
    explicit RowInserts(db::Connection& conn);
    ~RowInserts();
    RowInserts(const RowInserts&) = delete;
    RowInserts& operator=(const RowInserts&) = delete;

    // What a held statement's failure (error 1122, as SaveRecord raises it) is
    // handed to when run() meets it, inside the failure's catch: it raises the
    // caller's own error, or writes the rows another way and returns, and run() sends
    // the statements after it. Only a refusal of the statement alone is handed to it
    // (RefusedStatementOnly); any other failure ends the run as it came, with
    // nothing more written.
    using Refused = std::function<void(const base::Error&)>;
    // The number of the (first) statement held, or -1 when it ran at once. A
    // statement of a group (newGroup) is not sent once an earlier one of its group
    // was refused: that refusal wrote its rows too.
    int insert(const QString& table, ColumnValues& cols, Refused refused = {});
    int insertAll(const QString& table, std::vector<ColumnValues>& rows, Refused refused = {},
                  int group = 0);
    // Holds a statement other than an insert (an update of rows the transaction
    // holds), its values written into its text (Connection::withLiterals): true
    // when held, false when it cannot be (the caller then runs it itself). `changed`
    // is told the rows it changed once it has run, before a failure of a statement
    // after it is met; its own failure is the database's, raised as it came unless
    // `refused` writes its rows another way.
    using Changed = std::function<void(std::int64_t)>;
    bool hold(const QString& sql, const db::Params& params, Changed changed = {},
              Refused refused = {}, int group = 0);
    int newGroup() { return ++groups_; }
    void run();
    // Whether inserts are held until run() on this connection.
    bool together() const { return together_; }
    int failedAt() const { return failed_; }

private:
    struct Held {
        QString table, statement, probe;  // no table: a statement held by hold()
        ColumnValues cols;
        Refused refused;
        Changed changed;
        int group = 0;
        int number = 0;  // its place among the statements held since the last run()
    };
    // Meets the failure of held[failed] (inside the catch of its exception): raises,
    // or holds again the statements after it that are still to be sent.
    void refuse(std::vector<Held>& held, qsizetype failed, const base::Error& e);
    db::Connection& conn_;
    bool together_;
    std::vector<Held> held_;
    int failed_ = -1;
    int groups_ = 0;
};

// Whether a statement's failure (as the database raised it, or as SaveRecord and
// RowInserts raise it) refused that statement alone and left the connection's
// transaction as it was: a row the database would not take. A caller that writes
// the rows another way (one by one, to name the one refused) does so only then;
// never after the server ended the transaction (a deadlock, a conflict), a lost
// connection, or a lock wait, which would only wait again.
bool RefusedStatementOnly(const base::Error& failure, db::Connection& conn);

// One column of a row to write and its value, written as it stands: Null as Null.
// A value that is of no use cut short (a sealed secret) is marked whole: too long
// for its column, it fails the write instead.
struct RowValue {
    QString column;
    base::Value value;
    bool whole = false;
};
using RowValues = std::vector<RowValue>;

// Writes one row with its values bound: an INSERT of the columns when where is
// blank, otherwise an UPDATE of the rows the where text selects, its "?" marks
// bound to whereValues. Texts longer than their column are cut on whole
// characters, column names are quoted for the database and the statement is
// remembered for the error log, as SaveRecord does. Returns the rows written; a
// failure is logged and raises error 1122 (QueryError) with the database's text.
std::int64_t WriteRow(const QString& table, const RowValues& values, const QString& where = {},
                      const db::Params& whereValues = {}, db::Connection* conn = nullptr);

// The length in characters that a text column keeps: SaveRecord and WriteRow cut a
// longer text to it. 0 for a column that takes any length, or holds no text.
int StoredTextLength(const QString& table, const QString& column, db::Connection* conn = nullptr);
// A text as SaveRecord and WriteRow store it in the column: cut to its length on
// whole characters. A row looked up by a typed text is looked up so, or a text
// that was cut would never find the row it made.
QString TextAsStored(const QString& table, const QString& column, const QString& text,
                     db::Connection* conn = nullptr);

// Forgets the column sizes read for a table (all tables when empty).
void ForgetColumnSizes(const QString& table = {});

}  // namespace core
