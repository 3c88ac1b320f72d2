#pragma once
#include "platform/base/Error.h"

namespace core {

// The error a failed statement raises: number and description are the ones the
// screens show ("Error has ocurred in execution query "), while the database's own
// text travels with it so that the error log still says what went wrong.
class QueryError : public base::Error {
public:
    QueryError(int number, const QString& description, const QString& databaseDescription,
               const QString& statement = {});

    const QString& databaseDescription() const { return databaseDescription_; }
    const QString& statement() const { return statement_; }
    // The description as the error log writes it: the shown text and the database's.
    QString logDescription() const;

private:
    QString databaseDescription_;
    QString statement_;
};

}  // namespace core
