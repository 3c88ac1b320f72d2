#pragma once
#include <QString>

// The text forms of result entry's values.
namespace results {

// A time result as "##Min:##Sec": the digits of the whole number fill the places
// from the right, the last two the seconds, the rest the minutes (1230 reads
// 12Min:30Sec, 1205 12Min:05Sec, 45 Min:45Sec); a blank stays blank and text that
// is not a number stays as it is.
QString TimeResultText(const QString& value);

}  // namespace results
