#include "TempTables.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTime>

#include "AppState.h"
#include "Conversions.h"
#include "SqlDialect.h"
#include "Statements.h"
#include "TableDeclarations.h"
#include "TextUtilities.h"

namespace core {

namespace {

// The session's part of a name: its login code, or a token of this run before
// the login, letters and digits only.
QString sessionPart() {
    QString s;
    for (QChar c : app().sessionId)
        if (c.isLetterOrNumber() && c.unicode() < 128) s += c;
    if (!s.isEmpty()) return s.toLower();
    static const QString token = [] {
        static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        QString t = QStringLiteral("r");
        for (int i = 0; i < 5; ++i)
            t += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
        return t;
    }();
    return token;
}

// The work tables this run named; only these may be dropped by name.
QSet<QString>& runTables() {
    static QSet<QString> names;
    return names;
}

}  // namespace

QString TempTableName(const QString& prefix) {
    static unsigned counter = 0;
    ++counter;
    const QString name =
        QStringLiteral("xt") + prefix + QTime::currentTime().toString(QStringLiteral("HHmmss")) +
        QLatin1Char('_') + sessionPart() + QLatin1Char('_') + QString::number(counter);
    runTables().insert(name.toLower());
    return name;
}

QString PageNoTempTable() {
    const QString name = TempTableName(QStringLiteral("tmppageno"));
    EnsureTable({QStringLiteral("descr,descr varchar(100) null"),
                 QStringLiteral("pgno,pgno decimal(20,3) null")},
                name);
    return name;
}

bool DropRunTable(const QString& name, db::Connection* conn) {
    const QString key = name.trimmed().toLower();
    if (key.isEmpty() || !key.startsWith(QLatin1String("xt")) || !runTables().contains(key))
        return false;
    ExecuteSql(QStringLiteral("DROP TABLE ") + SqlQuoteName(name.trimmed()), conn);
    runTables().remove(key);
    return true;
}

bool RemoveDuplicates(const QString& table, const QString& keyField, db::Connection* conn) {
    db::Connection& c = ConnOr(conn);
    db::Recordset rs;
    OpenRecordset(rs,
                  QStringLiteral("select ") + keyField + QStringLiteral(",count(*) from ") + table +
                      QStringLiteral(" group by ") + keyField +
                      QStringLiteral(" having count(*)>1 "),
                  3, 1, &c);
    std::vector<base::Value> keys;
    for (; !rs.eof(); rs.moveNext()) keys.push_back(rs.value(0));
    rs.close();

    for (const base::Value& key : keys) {
        rs = c.query(QStringLiteral("select * from ") + table + QStringLiteral(" where ") +
                         keyField + QStringLiteral(" = ?"),
                     {key});
        if (rs.eof()) continue;
        // The kept row is written back with its own values, bound as they were read
        // (Null stays Null), after every row of the key is gone: no marker key is
        // needed, and the transaction keeps a failure from losing rows.
        QStringList names, marks;
        db::Params values;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            names << SqlQuoteName(rs.field(i).name);
            marks << QStringLiteral("?");
            values.push_back(rs.value(i));
        }
        rs.close();
        c.beginTransaction();
        try {
            c.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") +
                          keyField + QStringLiteral(" = ?"),
                      {key});
            c.execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                          names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                          marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                      values);
            c.commit();
        } catch (...) {
            c.rollback();
            throw;
        }
    }
    return true;
}

}  // namespace core
