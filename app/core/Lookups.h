#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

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

// Rows read for several codes at once (`code in (?, ...)`) told apart by their
// code: a row belongs to the code it equals as written but for letter case, as
// both databases compare plain texts. Nothing when only the database's own
// comparison can tell: a code of other than plain printable characters, or two
// codes alike but for case or trailing blanks (which one database holds equal and
// the other not). A row whose code is none of them as written (placeOf -1) leaves
// the caller to read each code on its own as well.
class CodePlaces {
public:
    static std::optional<CodePlaces> of(const QStringList& codes);
    int placeOf(const base::Value& code) const;
    // "?,?,..." for the codes, and the codes as values, for the `in` list.
    QString marks() const;
    db::Params values() const;

private:
    QStringList codes_;
    QHash<QString, int> places_;
};

}  // namespace core
