#pragma once
#include <QString>

namespace base {

// A character outside the Basic Multilingual Plane (an emoji, a rare CJK
// ideograph) takes two UTF-16 units. Half of one is no character: SQLite stores it
// as "?" and MariaDB refuses the row, so texts are cut on whole characters.
//
// The length of a text as a column counts it: a pair counts one where the database
// counts characters (MariaDB), two where it counts UTF-16 units.
qsizetype textLength(const QString& text, bool pairCountsAsOne);
// The longest start of the text no longer than width, never ending inside a pair.
QString leftWhole(const QString& text, qsizetype width, bool pairCountsAsOne);
// The longest start of the text whose UTF-8 form takes at most `bytes` bytes,
// ending between two characters as a reader sees them (a letter keeps its accent
// marks, a pair its second half): a file name is measured by the file system in
// bytes, and a non-Latin letter takes two or three of them.
QString leftWithinUtf8(const QString& text, qsizetype bytes);

// Raises error 5 when the text holds the character NUL (code 0): no statement
// text can carry it, and a driver would end the statement there. Bound values
// carry it whole.
void refuseNul(const QString& text);

}  // namespace base
