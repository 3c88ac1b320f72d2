/*
 * Carries a failed statement's details in an error and answers, for the two error types that can
 * hold them, whether a failure came from the database and of what kind.
 */
#include "QueryError.h"

namespace core {

QueryError::QueryError(int number, const QString& description, const QString& databaseDescription,
                       const QString& statement, const base::Error* cause)
    : base::Error(number, description),
      databaseDescription_(databaseDescription),
      statement_(statement) {
    // A null cause matches neither cast, so kind_ and nativeCode_ then keep Other and 0.
    if (const auto* db = dynamic_cast<const db::DbError*>(cause)) {
        kind_ = db->kind();
        nativeCode_ = db->nativeCode();
    } else if (const auto* query = dynamic_cast<const QueryError*>(cause)) {
        kind_ = query->kind();
        nativeCode_ = query->nativeCode();
    }
}

QString QueryError::logDescription() const {
    // Text already within the description is not written twice; otherwise the two are joined with
    // no separator.
    if (databaseDescription_.isEmpty() || description().contains(databaseDescription_))
        return description();
    return description() + databaseDescription_;
}

bool IsDatabaseFailure(const base::Error& e) {
    // A plain base::Error numbered -5 counts here, yet DatabaseFailureKind still gives Other for
    // it.
    return dynamic_cast<const db::DbError*>(&e) || dynamic_cast<const QueryError*>(&e) ||
           e.number() < 0;
}

db::ErrorKind DatabaseFailureKind(const base::Error& e) {
    if (const auto* failed = dynamic_cast<const db::DbError*>(&e)) return failed->kind();
    if (const auto* failed = dynamic_cast<const QueryError*>(&e)) return failed->kind();
    return db::ErrorKind::Other;
}

bool NodeAwayFailure(const base::Error& e) {
    if (const auto* failed = dynamic_cast<const db::DbError*>(&e)) return db::isNodeAway(*failed);
    // A QueryError has to match on both kind and server number.
    if (const auto* failed = dynamic_cast<const QueryError*>(&e))
        return failed->kind() == db::ErrorKind::ConnectionLost &&
               failed->nativeCode() == db::kNodeAway;
    return false;
}

}  // namespace core
