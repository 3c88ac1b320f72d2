#pragma once
#include <QString>
#include <QStringList>

#include "platform/base/Collection.h"
#include "platform/base/DateTime.h"

namespace core {

// Database-type tests, of core::app().databaseType unless a type is given. The
// Oracle and MySQL tests trim the type, the Access and SQL Server ones do not.
bool IsAccess();
bool IsSqlServer();
bool IsOracle();
bool IsMySql();
bool IsAccess(const QString& databaseType);
bool IsSqlServer(const QString& databaseType);
bool IsOracle(const QString& databaseType);
bool IsMySql(const QString& databaseType);

// The fragments that differ between the database types. Their leading and
// trailing blanks are part of what callers rely on. On ACCESS the fragments are
// written in the local file's own forms where the Jet form cannot be translated
// (text concatenation, null tests, a conditional without an else part).
QString SqlDateTime(const base::DateTime& value);
QString SqlDateTimeSeconds(const base::DateTime& value);
QString SqlDateFormat(const QString& expression, const QString& alias);
QString SqlIif(const QString& condition, const QString& thenPart, const QString& elsePart);
QString SqlNvl(const QString& expression, const QString& replacement);
QString SqlTrimLen(const QString& expression);
QString SqlRTrim(const QString& expression);
// The date of a date-time expression at 0:00 (a date on the servers).
QString SqlDayOf(const QString& expression);
QString SqlConcatOperator();
QString SqlConcat(const QString& first, const QString& second, const QString& separator = {},
                  const QString& e3 = {}, const QString& e4 = {}, const QString& e5 = {},
                  const QString& e6 = {}, const QString& e7 = {}, const QString& e8 = {},
                  const QString& e9 = {}, const QString& e10 = {});
// ('a','b','O''Neil'); "" for no values.
QString SqlInList(const QStringList& values);
QString SqlInList(const base::Collection& values);

// A LIKE of a text as typed (a name, a lab number, a test searched for): the
// text's own "\", "%" and "_" stand for themselves, between the wildcards the
// match asks for. The escape is named in the condition (SqlLike): MariaDB takes
// "\" as its escape when none is named and the local file has none, so without it
// a typed backslash was found on one database and not on the other.
enum class LikeMatch { Contains, StartsWith, EndsWith };
QString SqlLikePattern(const QString& typed, LikeMatch match);
// The text with its "\", "%" and "_" escaped, for a pattern built around it.
QString SqlLikeText(const QString& text);
// "<expression> like <pattern> escape '\'": the pattern a bound "?" by default, or
// a quoted literal of SqlLikeText.
QString SqlLike(const QString& expression, const QString& pattern = QStringLiteral("?"));

// A select statement limited to its first rows, in the form of the database type:
// "select top n" (ACCESS, SQL), "limit n" (MYSQL), a rownum condition (ORACLE).
// The statement starts with "select" and may end with its order by.
QString SqlFirstRows(const QString& select, int rows);

// An identifier quoted for the database type: [name] on ACCESS and SQL, "NAME" on
// ORACLE, unchanged otherwise.
QString SqlQuoteName(const QString& name);

// A column name in the quotes of the database, so that a name that is a reserved
// word there (condition, int1 or left on MySQL) is taken as a column: [name] on
// ACCESS and SQL, back-quoted on MYSQL, unchanged otherwise.
QString SqlColumnName(const QString& name);

}  // namespace core
