/*
 * Builds, checks and saves the line that names the program's database. The checks return a message
 * for the user, or an empty string when nothing is wrong. WriteConnectionFile() checks nothing
 * itself, so ConnectionLineProblem() must have passed the line before.
 */
#include "ConnectionFile.h"

#include <QRegularExpression>
#include <QSaveFile>

#include "app/core/TextUtilities.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/db/OdbcDrivers.h"

namespace shell {

QString LocalFileDriverChoice() {
    return QStringLiteral("local SQLite file");
}
QString LocalFileDriverWord() {
    return QStringLiteral("{Microsoft Access Driver (*.mdb)}");
}

QStringList ConnectionDriverChoices() {
    QStringList choices{LocalFileDriverChoice()};
    for (const QString& name : db::installedOdbcDrivers())
        choices << QLatin1Char('{') + name + QLatin1Char('}');
    return choices;
}

// The local entry is matched in any letter case and turned into its driver word; other text, such
// as "{SQL Server}", is only trimmed.
QString DriverFieldOf(const QString& choice) {
    const QString t = choice.trimmed();
    return t.compare(LocalFileDriverChoice(), Qt::CaseInsensitive) == 0 ? LocalFileDriverWord() : t;
}

QString ConnectionFieldProblem(const QString& field) {
    if (field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n')))
        return QStringLiteral("A connection setting may not hold a line break.");
    // A single "|" inside is allowed, but "a|" before the separator gives "a|||", which splits
    // after "a" and moves the bar into the next field.
    if (field.contains(QLatin1String("||")) || field.startsWith(QLatin1Char('|')) ||
        field.endsWith(QLatin1Char('|')))
        return QStringLiteral(
                   "A connection setting may not hold \"||\" or begin or end with \"|\": ") +
               field;
    return QString();
}

QString ConnectionValueProblem(const QString& value) {
    if (value.contains(QLatin1Char(';')))
        return QStringLiteral("A connection setting may not hold \";\": ") + value;
    return ConnectionFieldProblem(value);
}

QString ConnectionLineProblem(const QString& line) {
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
        return QStringLiteral("The connection string may not hold a line break.");
    const QString sep = QStringLiteral("||");
    const QStringList fields = line.split(sep);
    // Catches a run of three bars: "a|||b" splits into "a" and "|b".
    for (const QString& f : fields)
        if (f.startsWith(QLatin1Char('|')) || f.endsWith(QLatin1Char('|')))
            return QStringLiteral(
                "A field of the connection string may not begin or end with \"|\".");
    // A closing "||" leaves an empty last part: "DBQ=x.mdb||ACCESS||" gives three parts, the last
    // one empty.
    if (fields.size() < 3 || !fields.last().isEmpty())
        return QStringLiteral(
            "The connection string needs the connection, \"||\", the database type and a closing "
            "\"||\".");
    const QString head = core::TokenMulti(1, line, sep);
    const QString type = core::TokenMulti(2, line, sep).trimmed().toUpper();
    if (head.trimmed().isEmpty())
        return QStringLiteral("The connection string names no database connection.");
    static const QStringList types{QStringLiteral("ACCESS"), QStringLiteral("SQL"),
                                   QStringLiteral("ORACLE"), QStringLiteral("MYSQL")};
    if (!types.contains(type))
        return QStringLiteral("Unknown database type \"%1\": use ACCESS, SQL, ORACLE or MYSQL.")
            .arg(core::TokenMulti(2, line, sep));
    // The key must start the head or follow a ";", so "; pwd =x" is found but "MYPWD=x" is not.
    static const QRegularExpression password(QStringLiteral("(?:^|;)\\s*(?:pwd|password)\\s*="),
                                             QRegularExpression::CaseInsensitiveOption);
    if (password.match(head).hasMatch())
        return QStringLiteral(
            "The database password is supplied by the installation's configuration; remove PWD= "
            "from the connection string.");
    // Only the ACCESS type needs a file in the head; "DBQ= ;" counts as none.
    if (type == QLatin1String("ACCESS")) {
        static const QRegularExpression dbq(QStringLiteral("(?:^|;)\\s*DBQ\\s*=\\s*([^;]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
        const auto m = dbq.match(head);
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty())
            return QStringLiteral("Please choose the database file first.");
    }
    return QString();
}

void WriteConnectionFile(const QString& fileName, const QString& line) {
    const QString path = base::ProgramFolder::file(fileName);
    QSaveFile f(path);
    // The readers take the file in the local 8-bit encoding.
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toLocal8Bit();
    // The chain stops at the first failure, so commit(), which puts the new file in place, is
    // reached only when all bytes were written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw base::Error(75,
                          QStringLiteral("The connection file could not be written: ") + path +
                              QLatin1Char(' ') + f.errorString(),
                          QStringLiteral("WriteConnectionFile"));
}

}  // namespace shell
