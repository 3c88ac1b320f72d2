#include "ValueTests.h"

#include "CommonFunctions.h"
#include "Conversions.h"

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
    return EnsureCommonFunctions().isnumtype(fieldType);
}

bool IsFloatType(int fieldType) {
    return EnsureCommonFunctions().isFloattype(fieldType);
}

bool IsDateType(int fieldType) {
    // The library knows only the time stamp; the other date kinds are dates too.
    return EnsureCommonFunctions().isDatetype(fieldType) || fieldType == 7 || fieldType == 133 ||
           fieldType == 134;
}

bool CollHasObjectKey(const base::Collection& coll, const QString& key) {
    return EnsureCommonFunctions().chkCollItem(coll, key);
}

bool CollHasItemKey(const base::Collection& coll, const QString& key) {
    return coll.contains(key);
}

bool IsSerialColumn(const QString& columnName) {
    return trimBlanks(columnName).toUpper() == QLatin1String("(SNO)");
}

int StockMovementSign(const base::Value& movementCode) {
    const QString code = trimBlanks(ToStr(movementCode)).toUpper();
    if (code == QLatin1String("I")) return -1;
    if (code == QLatin1String("R") || code == QLatin1String("S")) return 1;
    return 0;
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
