#include "QueryError.h"

namespace core {

QueryError::QueryError(int number, const QString& description, const QString& databaseDescription,
                       const QString& statement)
    : base::Error(number, description),
      databaseDescription_(databaseDescription),
      statement_(statement) {}

QString QueryError::logDescription() const {
    if (databaseDescription_.isEmpty() || description().contains(databaseDescription_))
        return description();
    return description() + databaseDescription_;
}

}  // namespace core
