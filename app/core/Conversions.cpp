#include "Conversions.h"

#include <cmath>
#include <limits>

#include "CommonFunctions.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"

namespace core {

QString ToStr(const base::Value& value, const base::Value& fallback) {
    // Reads nothing of the state handed over, and must not hand it over: the
    // online upload converts its rows on threads of its own while the program's
    // thread works on with the same object.
    return StatelessCommonFunctions().mycstr(value, fallback);
}

double ToDbl(const base::Value& value) {
    return StatelessCommonFunctions().myCdbl(value);
}

bool ToBooleanValue(const base::Value& value) {
    return StatelessCommonFunctions().myCbool(value);
}

bool ToBool(QString& text) {
    return StatelessCommonFunctions().mycboolean(text);
}

base::DateTime ToDate(const base::Value& value, base::DateTime fallback) {
    return StatelessCommonFunctions().mycdate(value, fallback);
}

namespace {
std::int32_t toLong(double whole) {
    // NaN fails both comparisons and overflows too.
    if (!(whole >= double(std::numeric_limits<std::int32_t>::min()) &&
          whole <= double(std::numeric_limits<std::int32_t>::max())))
        throw base::Error::standard(base::err::Overflow);
    return std::int32_t(whole);
}
}  // namespace

std::int32_t CeilToLong(double value) {
    const double r = base::roundHalfEven(value);
    return toLong(value - r > 0 ? r + 1 : r);
}

std::int32_t FixToLong(double value) {
    return toLong(std::trunc(value));
}

double MaxOf(const base::Value& a, const base::Value& b) {
    const double x = ToDbl(a), y = ToDbl(b);
    return x > y ? x : y;
}

double MinOf(const base::Value& a, const base::Value& b) {
    const double x = ToDbl(a), y = ToDbl(b);
    return x < y ? x : y;
}

}  // namespace core
