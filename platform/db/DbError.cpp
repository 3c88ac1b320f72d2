/*
 * Gives each database error the provider number of its kind while it is built.
 */
#include "DbError.h"

namespace db {

int DbError::numberFor(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::MissingTable: return hr::NoTable;
        case ErrorKind::Syntax:
        case ErrorKind::MissingColumn:
        case ErrorKind::ObjectExists: return hr::ErrorsInCommand;
        case ErrorKind::DuplicateKey:
        case ErrorKind::Constraint: return hr::Integrity;
        // ConnectionLost, LockWait and the other kinds not listed share this number, so only
        // kind() tells them apart.
        default: return hr::Fail;
    }
}

// The base is built before kind_ is set, so numberFor is static and reads the parameter.
DbError::DbError(ErrorKind kind, const QString& description, const QString& statement,
                 const QString& sqlState, int nativeCode)
    : base::Error(numberFor(kind), description, QStringLiteral("Database")),
      kind_(kind),
      statement_(statement),
      sqlState_(sqlState),
      nativeCode_(nativeCode) {}

}  // namespace db
