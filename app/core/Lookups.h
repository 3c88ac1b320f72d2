#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace core {

// One column of the row whose code equals the code; the code itself when no row
// has it. A recordset given by the caller is used and closed again.
QString LookupByCode(const QString& code, const QString& table, db::Connection* conn = nullptr,
                     db::Recordset* rs = nullptr, const QString& field = QStringLiteral("name"));
// One column of the first row matching up to three equalities and an extra
// condition (an SQL condition of the caller's); "" when no row matches.
QString LookupWhere(const QString& firstField, const QString& firstValue, const QString& table,
                    const QString& resultField, const QString& secondField = {},
                    const QString& secondValue = {}, db::Connection* conn = nullptr,
                    const QString& thirdField = {}, const QString& thirdValue = {},
                    const QString& extraCondition = {});
// Count(field) of the rows meeting the condition (all rows for a blank one).
double CountWhere(const QString& field, const QString& table, const QString& condition = {},
                  db::Connection* conn = nullptr);
// NextCode of the largest value of the field; the first code for an empty table.
QString NextCodeAfterMax(const QString& field, const QString& table, const QString& firstCode,
                         const QString& condition = {}, db::Connection* conn = nullptr);

// The consultant's prefix, a blank and name from CONSMAST; the code itself when
// nothing is found. The lab report reads it on the hospital link's connection.
QString ConsultantNameWithPrefix(const QString& code, db::Connection* conn = nullptr);

}  // namespace core
