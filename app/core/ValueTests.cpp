/*
 * Answers small questions about field types, collection keys and report columns, and gives stock
 * movement codes their weights. The type and key tests pass the work to the common functions or to
 * the collection and keep no state here. The weights stand in one constant table that is read in
 * two ways, to weigh a value in the program and to build the same rule as SQL text, so a change to
 * the table reaches both.
 */
#include "ValueTests.h"

#include "CommonFunctions.h"
#include "Conversions.h"
#include "SqlDialect.h"

#include <QStringList>

namespace core {

namespace {
QString trimBlanks(const QString& s) {
    int b = 0, e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}
}  // namespace

bool IsNumericType(int fieldType) {
    return StatelessCommonFunctions().isnumtype(fieldType);
}

bool IsFloatType(int fieldType) {
    return StatelessCommonFunctions().isFloattype(fieldType);
}

bool IsDateType(int fieldType) {
    // The library knows only the time stamp; the other date kinds are dates too.
    return StatelessCommonFunctions().isDatetype(fieldType) || fieldType == 7 || fieldType == 133 ||
           fieldType == 134;
}

bool CollHasObjectKey(const base::Collection& coll, const QString& key) {
    return EnsureCommonFunctions().chkCollItem(coll, key);
}

bool CollHasItemKey(const base::Collection& coll, const QString& key) {
    return coll.contains(key);
}

bool IsSerialColumn(const QString& columnName) {
    // Outer blanks and case do not count: " (sno) " is the serial column too.
    return trimBlanks(columnName).toUpper() == QLatin1String("(SNO)");
}

namespace {
struct MovementWeight {
    const char* code;
    int weight;
};
// The one table of weights; every code not in it weighs 0 (X, O, blank ...).
constexpr MovementWeight kMovementWeights[] = {{"R", 1}, {"S", 1}, {"I", -1}};

// Lists the codes of one weight as quoted SQL literals: 1 gives 'R','S' and -1 gives 'I'. Both
// weights need at least one code in the table, or the statement would contain an empty "in ()".
QString codesOfWeight(int weight) {
    QStringList codes;
    for (const MovementWeight& m : kMovementWeights)
        if (m.weight == weight)
            codes << QLatin1Char('\'') + QLatin1String(m.code) + QLatin1Char('\'');
    return codes.join(QLatin1Char(','));
}
}  // namespace

int StockMovementSign(const base::Value& movementCode) {
    // With blanks cut and case raised, " r " weighs 1; an empty code matches no entry and ends at
    // 0.
    const QString code = trimBlanks(ToStr(movementCode)).toUpper();
    for (const MovementWeight& m : kMovementWeights)
        if (code == QLatin1String(m.code)) return m.weight;
    return 0;
}

QString StockMovementSignSql(const QString& riColumn, const QString& mode,
                             const QString& cancelColumn) {
    const QString m = mode.trimmed().toUpper();
    const QString adds = riColumn + QStringLiteral(" in (") + codesOfWeight(1) + QLatin1Char(')');
    const QString takes = riColumn + QStringLiteral(" in (") + codesOfWeight(-1) + QLatin1Char(')');
    QString weight;
    if (m.isEmpty())
        weight = SqlIif(adds, QStringLiteral("1"),
                        SqlIif(takes, QStringLiteral("-1"), QStringLiteral("0")));
    else if (m == QLatin1String("R"))
        weight = SqlIif(adds, QStringLiteral("1"), QStringLiteral("0"));
    else if (m == QLatin1String("I"))
        weight = SqlIif(takes, QStringLiteral("1"), QStringLiteral("0"));
    else
        return QString();
    if (cancelColumn.isEmpty()) return QStringLiteral("( ") + weight + QStringLiteral(" )");
    // The null test comes first because in SQL a null mark compared with 'Y' is neither true nor
    // false, and the line would drop to 0. An "I" line with a null mark gives 1 * -1 = -1; with
    // the mark "Y" it gives 0 * -1 = 0.
    const QString live = SqlIif(
        cancelColumn + QStringLiteral(" is null"), QStringLiteral("1"),
        SqlIif(cancelColumn + QStringLiteral("<>'Y'"), QStringLiteral("1"), QStringLiteral("0")));
    return QStringLiteral("( ") + live + QStringLiteral(" * ") + weight + QStringLiteral(" )");
}

int AlignCode(int showDecimals) {
    return showDecimals != 0 ? 2 : 1;
}

int MapAlignment(int amountType) {
    if (amountType == 1) return 1;
    if (amountType == 3) return 4;
    return 2;
}

}  // namespace core
