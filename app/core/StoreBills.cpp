#include "StoreBills.h"

#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"

namespace core {

QString StoreBillSignExpr(const QString& mode) {
    const QString m = mode.trimmed().toUpper();
    const QString cancel = SqlIif(QStringLiteral("storebilltr.cancel is null"), QStringLiteral("1"),
                                  SqlIif(QStringLiteral("StoreBillTr.cancel<>'Y' "),
                                         QStringLiteral("1"), QStringLiteral("0")));
    if (m.isEmpty()) {
        return QStringLiteral("( ") + cancel + QStringLiteral(" * ") +
               SqlIif(QStringLiteral("StoreBillTr.RI='R'"), QStringLiteral("1"),
                      QStringLiteral("1")) +
               QStringLiteral(" * ") +
               SqlIif(QStringLiteral("StoreBillTr.RI='I'"), QStringLiteral("-1"),
                      QStringLiteral("1")) +
               QStringLiteral(" * ") +
               SqlIif(QStringLiteral("StoreBillTr.RI='S'"), QStringLiteral("1"),
                      QStringLiteral("1")) +
               QStringLiteral(" * ") +
               SqlIif(QStringLiteral("StoreBillTr.RI='X'"), QStringLiteral("0"),
                      QStringLiteral("1")) +
               QStringLiteral(" * ") +
               SqlIif(QStringLiteral("StoreBillTr.RI='O'"), QStringLiteral("0"),
                      QStringLiteral("1")) +
               QStringLiteral(" * ") +
               SqlIif(QStringLiteral("StoreBillTr.RI in ('S','X','R','I','O') "),
                      QStringLiteral("1"), QStringLiteral("0")) +
               QStringLiteral(" ) ");
    }
    if (m == QLatin1String("R"))
        return QStringLiteral("( ") + cancel + QStringLiteral(" * ") +
               SqlIif(QStringLiteral("StoreBillTr.RI in ('S','R') "), QStringLiteral("1"),
                      QStringLiteral("0")) +
               QStringLiteral(" ) ");
    if (m == QLatin1String("I"))
        return QStringLiteral("( ") + cancel + QStringLiteral(" * ") +
               SqlIif(QStringLiteral("StoreBillTr.RI in ('I') "), QStringLiteral("1"),
                      QStringLiteral("0")) +
               QStringLiteral(" ) ");
    return QString();
}

bool IsOpdEcStrOn() {
    return ToBool(GetSetting(QStringLiteral("syopdECStr")));
}

}  // namespace core
