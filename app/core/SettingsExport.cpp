/*
 * Turns database tables into one XML file. ExportSettingsToXml chooses the path and the tables,
 * each name being checked by knownTable; writeTable then builds the rows of each, with fieldText
 * making the values and XmlAttribute and XmlCData escaping them. The output goes through a
 * QSaveFile, so the old file is replaced only at the commit. A base::Error raised on the way is
 * logged and shown, and an empty path is returned.
 */
#include "SettingsExport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include "AppState.h"
#include "Conversions.h"
#include "Logs.h"
#include "Settings.h"
#include "ValueTests.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/ui/Prompter.h"

namespace core {
namespace {

// Characters XML 1.0 cannot carry at all are left out.
QString xmlChars(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
        // allows.
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        out += c;
    }
    return out;
}

// The column's type is looked at before the value's own, so a boolean is spelled True or False
// only in a column that is neither date nor numeric.
QString fieldText(const db::Field& f, const base::Value& v) {
    if (IsDateType(f.type)) return ToDate(v).toText();
    if (IsNumericType(f.type)) return base::numberText(ToDbl(v));
    if (v.isBoolean()) return v.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    return ToStr(v);
}

// The stored table name, when the name is one of the database's tables.
QString knownTable(db::Connection& conn, const QString& name) {
    // The name goes into the SQL text and the file name, where it cannot be a parameter, so only
    // letters, digits and underscores pass: "my table" and "a.b" both give an empty result.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString n = name.trimmed();
    if (!identifier.match(n).hasMatch()) return {};
    // The database's spelling is returned, whatever case the caller used.
    for (const QString& t : conn.tables())
        if (t.compare(n, Qt::CaseInsensitive) == 0) return t;
    return {};
}

void writeTable(QSaveFile& out, db::Connection& conn, const QString& table,
                const QString& shownName) {
    db::Recordset rs = conn.query(QStringLiteral("select * from ") + table);
    // A table without rows leaves no Table element in the file.
    if (rs.recordCount() == 0) return;
    // Only systun is searched for secret codes; for another table both indexes stay -1 and no row
    // counts as secret.
    const int codeField = table.compare(QLatin1String("systun"), Qt::CaseInsensitive) == 0
                              ? rs.fieldIndex(QStringLiteral("code"))
                              : -1;
    const int valueField = codeField >= 0 ? rs.fieldIndex(QStringLiteral("value")) : -1;
    QString text =
        QStringLiteral("<Table Name='") + XmlAttribute(shownName) + QStringLiteral("'>\r\n");
    int id = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        text += QStringLiteral("<Row id='") + QString::number(++id) + QStringLiteral("'>\r\n");
        const bool secret = codeField >= 0 && IsSecretSetting(ToStr(rs.value(codeField)));
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const db::Field& f = rs.field(i);
            // Long binary columns are left out entirely, without even an empty Fld.
            if (f.type == db::ado::LongVarBinary) continue;
            QString value = fieldText(f, rs.value(i));
            // A password leaves only as its hash.
            if (secret && i == valueField && !crypto::isPasswordHash(value)) value.clear();
            text += QStringLiteral("<Fld Name='") + XmlAttribute(f.name) +
                    QStringLiteral("' Type='") + QString::number(f.type) + QStringLiteral("'>") +
                    XmlCData(value) + QStringLiteral("</Fld>");
        }
        text += QStringLiteral("</Row>\r\n");
    }
    text += QStringLiteral("</Table>\r\n");
    out.write(text.toUtf8());
}

}  // namespace

QString XmlAttribute(const QString& text) {
    QString s = xmlChars(text);
    // The ampersand has to go first: replaced later, it would also escape the ampersands of the
    // entities made below.
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    // An XML reader turns raw line ends and tabs in an attribute into blanks; as character
    // references they survive.
    s.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    s.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    s.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    return s;
}

QString XmlCData(const QString& text) {
    // A value a]]>b is split just before its >, and a reader that joins the two sections gets
    // a]]>b back.
    QString s = xmlChars(text);
    // The end marker inside a value closes one section and opens the next.
    s.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + s + QStringLiteral("]]>");
}

QString ExportSettingsToXml(bool namedMode, const QString& tableName) {
    const QStringList& list = app().settingsTableList;
    // Tested before the mode, so a named export also needs a list that is not empty.
    if (list.isEmpty()) {
        ui::msgBox(QStringLiteral("Please select atleast one table in export"));
        return {};
    }
    db::Connection& conn = SharedConnection();
    const QDir folder(base::ProgramFolder::path());
    QString path = folder.filePath(QStringLiteral("ExpSetting.xml"));
    QList<QPair<QString, QString>> tables;  // stored name, name as written
    try {
        // Named mode with a blank name takes the other branch: the listed tables, written to
        // ExpSetting.xml.
        if (namedMode && !tableName.trimmed().isEmpty()) {
            const QString table = knownTable(conn, tableName);
            if (table.isEmpty()) {
                ui::msgBox(QStringLiteral("Table ") + tableName.trimmed() +
                           QStringLiteral(" does not exist"));
                return {};
            }
            // The file is named as the caller spells the table, inside the program folder only.
            path = folder.filePath(tableName.trimmed() + QStringLiteral(".xml"));
            tables.append({table, tableName.trimmed()});
        } else {
            for (const QString& t : list) {
                const QString table = knownTable(conn, t);
                // A listed table that the database lacks is passed over without a message, whereas
                // a named one ends the export.
                if (!table.isEmpty()) tables.append({table, t});
            }
        }
        // Leaving this block before the commit, by a throw from any query or check, discards what
        // was written and keeps the old file.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw base::Error(
                75,
                QStringLiteral("Cannot create ") + path + QStringLiteral(": ") + out.errorString(),
                QStringLiteral("ExportSettingsToXml"));
        out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tables>\r\n");
        for (const auto& [table, shown] : tables) writeTable(out, conn, table, shown);
        out.write("</Tables>\r\n");
        // QSaveFile remembers a failed write and then refuses to commit, so this one test covers
        // the writes above.
        if (!out.commit())
            throw base::Error(
                75,
                QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + out.errorString(),
                QStringLiteral("ExportSettingsToXml"));
    } catch (const base::Error& e) {
        LogError(QStringLiteral("ExportSettingsToXml"), false, 1, &e);
        ui::msgBox(QStringLiteral("Data not exported: ") + e.description(), ui::Critical);
        return {};
    }
    ui::msgBox(QStringLiteral("Data exported to ") + path);
    return path;
}

QString ExportSettingsToNamedXml(const QString& tableName) {
    return ExportSettingsToXml(true, tableName);
}

}  // namespace core
