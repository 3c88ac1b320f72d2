#pragma once
#include <QString>
#include <cstdint>

#include "platform/base/DateTime.h"
#include "platform/base/Value.h"

// The program's null-safe conversions of database and screen values. Every value
// read from a field, a grid cell or a control passes through them; none fails on
// Null.
namespace core {

// Text of a value; Null and the empty text give the fallback's text.
QString ToStr(const base::Value& value, const base::Value& fallback = base::Value(QString()));
// Null, and a value whose trimmed text is not a number, give 0.
double ToDbl(const base::Value& value);
// The number a box's text holds, read as ToDbl reads a value.
inline double TextToDbl(const QString& text) {
    return ToDbl(base::Value(text));
}
// Null gives False; numbers are True when not 0; the words True and False
// convert; other text raises error 13.
bool ToBooleanValue(const base::Value& value);
// Replaces the caller's own text by itself upper-cased and trimmed; True when it
// is then "Y", "YES" or "TRUE".
bool ToBool(QString& text);
inline bool ToBool(QString&& text) {
    return ToBool(text);
}
// A date, or text that reads as a date (with its time); anything else, Null
// included, gives the fallback, by default the zero date 30/12/1899 00:00.
base::DateTime ToDate(const base::Value& value, base::DateTime fallback = base::DateTime::zero());

// The smallest whole number not below the value; error 6 outside 32 bits.
std::int32_t CeilToLong(double value);
// The whole-number part, cut towards zero; error 6 outside 32 bits.
std::int32_t FixToLong(double value);
// The larger / smaller of two values read with ToDbl (the second on a tie).
double MaxOf(const base::Value& a, const base::Value& b);
double MinOf(const base::Value& a, const base::Value& b);

}  // namespace core
