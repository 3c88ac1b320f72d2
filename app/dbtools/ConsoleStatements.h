#pragma once
#include <QString>
#include <memory>

#include "platform/db/Connection.h"

namespace dbtools {

class ResultRows;

// The console's own rule while it is locked: the text up to its first blank,
// trimmed and upper-cased, is SELECT. Only the blank separates: a text that begins
// with a line break, or SELECT followed at once by "*" or a line break, fails.
bool FirstWordIsSelect(const QString& statement);

// What the console finds in a statement outside its quoted texts, quoted names and
// comments, read as the connection's session reads them: a backslash is no escape
// (MariaDB's session is set so), and on MariaDB "--" starts a comment only before
// a blank or a control character, "#" starts one and "/*!" is no comment.
struct StatementShape {
    bool secondStatement = false;  // anything but blanks and comments after a ";"
    bool into = false;             // the word INTO: a SELECT that makes a table or a file
    qsizetype end = -1;            // where the first ";" outside quotes stands, -1 for none
    QString firstWord;             // the first word, upper-cased
    bool stockLines = false;       // names table labbilltr (as a word or a quoted name)
};
StatementShape ShapeOf(const QString& statement, db::Dialect dialect);

// Runs a viewing statement where it cannot write and where one statement only can
// run: on the local file (which compiles one statement) with the connection's
// writes switched off while the statement starts (a select's writes would begin
// there), on a server inside a read-only transaction that is rolled back once the
// rows are read, on MariaDB once the server has prepared it as one statement. The
// rows of the local file are read as they are shown.
std::shared_ptr<ResultRows> RunViewingStatement(db::Connection& conn, const QString& statement);
// Runs a statement as typed: the rows when it returns any (a result with columns),
// nothing for an action statement. One that writes the stock lines (labbilltr)
// makes the carried stock again with them: in its own transaction under the save
// lock where it can run in one (INSERT, UPDATE, DELETE, REPLACE, WITH), else right
// after it in a transaction of its own (TRUNCATE, LOAD and the like, which end a
// transaction on MariaDB).
std::shared_ptr<ResultRows> RunStatementAsTyped(db::Connection& conn, const QString& statement);

}  // namespace dbtools
