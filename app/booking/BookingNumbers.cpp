#include "BookingNumbers.h"

#include "LabNumbering.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"

namespace booking {

namespace {

// How many numbers in use a draw passes over before it gives up.
constexpr int maxPassedOver = 1000;

bool held(db::Connection& conn, const QString& table, const QString& column, const QString& value) {
    return !conn.query(QStringLiteral("select ") + column + QStringLiteral(" from ") + table +
                           QStringLiteral(" where ") + column + QStringLiteral(" = ?"),
                       {value})
                .eof();
}

// Draws from a named counter until a value passes the test of being free.
template <class Free>
QString drawFree(const QString& counter, db::Connection& conn, QString* previous, Free isFree,
                 bool* checkedFree = nullptr) {
    for (int attempt = 0; attempt < maxPassedOver; ++attempt) {
        QString before;
        const QString next = core::NextCounterValue(counter, before, {}, &conn);
        if (attempt == 0 && previous) *previous = before;
        if (next.trimmed().isEmpty()) return next;
        if (isFree(next)) {
            if (checkedFree) *checkedFree = true;
            return next;
        }
    }
    return {};
}

}  // namespace

QString DrawCounterLabNo(const QStringList& bookedCodes, db::Connection& conn, bool* checkedFree) {
    if (checkedFree) *checkedFree = false;
    QStringList codes;
    for (const QString& c : bookedCodes) {
        const QString k = c.trimmed().toUpper();
        if (!k.isEmpty() && !codes.contains(k)) codes << k;
    }
    if (!codes.isEmpty() &&
        core::ToBool(core::GetSetting(QStringLiteral("DptCounter"), QStringLiteral("Y")))) {
        db::Recordset rs =
            conn.query(QStringLiteral("select distinct dcode from testlib where code in ") +
                       core::SqlInList(codes));
        if (rs.recordCount() == 1) return NextDeptLabNo(core::ToStr(rs.value(0)).trimmed(), &conn);
    }
    return drawFree(
        QStringLiteral("LAB"), conn, nullptr,
        [&conn](const QString& n) { return !LabNoExists(n, &conn); }, checkedFree);
}

QString DrawReceiptNo(db::Connection& conn, bool* checkedFree) {
    if (checkedFree) *checkedFree = false;
    if (core::GetSetting(QStringLiteral("UseCounter"), QStringLiteral("N")).trimmed().toUpper() !=
        QLatin1String("Y"))
        return accounts::NextSeriesReceiptNo(&conn);
    return drawFree(
        QStringLiteral("RCP"), conn, nullptr,
        [&conn](const QString& n) { return !accounts::ReceiptNoUsed(n, &conn); }, checkedFree);
}

QString DrawPatientCode(db::Connection& conn, QString& previous) {
    return drawFree(QStringLiteral("PAT"), conn, &previous, [&conn](const QString& n) {
        return !held(conn, QStringLiteral("patient"), QStringLiteral("code"), n);
    });
}

}  // namespace booking
