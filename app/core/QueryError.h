#pragma once
#include "platform/base/Error.h"
#include "platform/db/DbError.h"

namespace core {

// The error a failed statement raises: number and description are the ones the
// screens show ("Error has ocurred in execution query "), while the database's own
// text travels with it so that the error log still says what went wrong.
class QueryError : public base::Error {
public:
    // `cause`: the failure it stands for, whose kind and server number it keeps.
    QueryError(int number, const QString& description, const QString& databaseDescription,
               const QString& statement = {}, const base::Error* cause = nullptr);

    const QString& databaseDescription() const { return databaseDescription_; }
    const QString& statement() const { return statement_; }
    // The description as the error log writes it: the shown text and the database's.
    QString logDescription() const;
    // The database's failure it stands for (Other and 0 where it was none).
    db::ErrorKind kind() const { return kind_; }
    int nativeCode() const { return nativeCode_; }
    // Marks the description as plain words a user may read as they stand (the row
    // writer's "The database did not take the change to ..."), which the error
    // barrier then shows in place of its general words.
    QueryError& inPlainWords() {
        plainWords_ = true;
        return *this;
    }
    bool toldInPlainWords() const { return plainWords_; }

private:
    QString databaseDescription_;
    QString statement_;
    db::ErrorKind kind_ = db::ErrorKind::Other;
    int nativeCode_ = 0;
    bool plainWords_ = false;
};

// Whether a failure is the database's own (its text the driver's, with the
// statement), which a user is told in plain words while the error log keeps it: a
// database error, a statement's failure as the row layer raises it, or one of the
// providers' numbers.
bool IsDatabaseFailure(const base::Error& e);
// The kind of the database's failure a DbError or a QueryError stands for; Other
// for any other failure.
db::ErrorKind DatabaseFailureKind(const base::Error& e);
// Whether it is the refusal of a node of a cluster that is not part of it now
// (db::isNodeAway), as a DbError or a QueryError carries it.
bool NodeAwayFailure(const base::Error& e);

}  // namespace core
