/*
 * Runs a master screen's own rules when it saves, deletes or shows a record, picked by the
 * screen's Tag and an action word ("OK" or "DEL"). Each rule answers with a one-letter result, and
 * a tag or action without a rule gets "C", so the screen carries on by itself. A delete first
 * looks for rows elsewhere that still name the code, then asks the user, then hands the tables to
 * DeleteMasterRecord. A PRO is saved together with its consultant links, while a department save
 * only passes a check and makes sure a counter row exists.
 */
#include "MasterRecordHooks.h"

#include <QLineEdit>
#include <array>

#include "MasterRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "dbformgrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompter.h"

namespace masters {

namespace {

const QString kInLabm = QStringLiteral("This Record can not be deleted. Some Entry Exist in Labm");
const QString kPlain = QStringLiteral("This Record can not be deleted.");

// One place where a master's code may be stored. Table and column are spliced into the SQL text,
// since identifiers can't be bound as parameters, so they must stay constants of this code; only
// the code itself is bound.
struct Reference {
    const char* tag;
    const char* table;
    const char* column;
    const char* message;  // nullptr: "Some Entry Exist in " and the table
};

// Every table that stores a master's code: a row still named anywhere stays.
constexpr std::array kReferences = {
    Reference{"CONSMAST", "labm", "refcon",
              "This Record can not be deleted. Some Entry Exist in Labm"},
    Reference{"CONSMAST", "labm", "refcon1",
              "This Record can not be deleted. Some Entry Exist in Labm"},
    Reference{"CONSMAST", "labm", "refcon2",
              "This Record can not be deleted. Some Entry Exist in Labm"},
    Reference{"CONSMAST", "protr", "cons", nullptr},
    Reference{"CONSMAST", "Conscut", "Cons", nullptr},
    Reference{"CONSMAST", "TestCut", "CCode", nullptr},
    Reference{"CONSMAST", "refbycut", "ccode", nullptr},
    Reference{"CONSMAST", "perfbycut", "ccode", nullptr},
    Reference{"PANEL", "labm", "panel", "This Record can not be deleted. Some Entry Exist in Labm"},
    Reference{"PANEL", "PATIENT", "Panel", nullptr},
    Reference{"PANEL", "PanelRate", "Panel", nullptr},
    Reference{"SAMPLE", "labm", "samcon",
              "This Record can not be deleted. Some Entry Exist in Labm"},
    Reference{"AntiBiotics", "CultureTest", "abcode",
              "This Record can not be deleted. Some Entry Exist in culture Test"},
    Reference{"LabMedGrp", "AntiBiotics", "groupmed",
              "This Record can not be deleted. Some Transections Exist"},
    Reference{"PATIENT", "labm", "pcode", "This Record can not be deleted."},
    Reference{"CONC", "labm", "CONCAUTH", "This Record can not be deleted."},
    Reference{"COLLCENTRE", "labm", "collcent", "This Record can not be deleted."},
    Reference{"COLLCENTRE", "COLLCENTRESETT", "ccentre", nullptr},
};

struct DeleteRule {
    const char* tag;
    const char* table;
};
// Used twice: MasterRecordHook guards a delete only for tags listed here (and PRO), and
// GuardDelete takes the table to delete from here. A tag with rows in kReferences but none here
// would never have them looked at through the hook. The table can differ from the tag, as SAMPLE
// deletes from SAMpleby.
constexpr std::array kDeletes = {
    DeleteRule{"CONSMAST", "consmast"},
    DeleteRule{"PANEL", "PANEL"},
    DeleteRule{"SAMPLE", "SAMpleby"},
    DeleteRule{"AntiBiotics", "AntiBiotics"},
    DeleteRule{"LabMedGrp", "LAB_Medicen_Group"},
    DeleteRule{"PATIENT", "patient"},
    DeleteRule{"CONC", "concauth"},
    DeleteRule{"COLLCENTRE", "COLLCENTRE"},
};

// Cuts trailing spaces only: "D1  " becomes "D1", while " D1" keeps its leading space and a
// trailing tab stays.
QString trimmedRight(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

// Text box 1 holds the record's code for the rules here; a screen without that box yields an empty
// code.
QString firstText(dbformgrid& screen) {
    QLineEdit* t = screen.textBox(1);
    return t ? t->text() : QString();
}

// Lets FindDeleteReference pass over a table or column this database doesn't have, instead of
// failing on the query. Case is ignored because the names in kReferences may be spelled
// differently from the schema.
bool hasColumn(db::Connection& conn, const QString& table, const QString& column) {
    if (!conn.tableExists(table)) return false;
    for (const db::ColumnInfo& c : conn.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

// Tries the references of the tag in array order and stops at the first with a row, so the order
// decides which message the user sees. A CONSMAST code found in both labm and protr reports Labm;
// one found only in protr gets the built message ending in "protr". A tag without references, such
// as PRO, returns empty without a query.
QString FindDeleteReference(const QString& tag, const QString& code) {
    db::Connection& conn = core::SharedConnection();
    for (const Reference& r : kReferences) {
        if (tag != QLatin1String(r.tag)) continue;
        const QString table = QString::fromLatin1(r.table), column = QString::fromLatin1(r.column);
        if (!hasColumn(conn, table, column)) continue;
        db::Recordset rs =
            conn.query(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                           column + QStringLiteral(" = ?"),
                       {base::Value(trimmedRight(code))});
        if (!rs.eof() && core::ToDbl(rs.value(0)) > 0)
            return r.message
                       ? QString::fromUtf8(r.message)
                       : QStringLiteral("This Record can not be deleted. Some Entry Exist in ") +
                             table;
    }
    return {};
}

// Any answer but Yes returns before the database is touched. A failed delete also returns "R", not
// "E", because the user has been told by then and the screen must not add a second message.
QString ConfirmDeleteRow(const QStringList& tables, const QString& code) {
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete this record"), ui::YesNo,
                   QStringLiteral("Delete Confirmation")) != ui::Yes)
        return QStringLiteral("R");
    const QString what = QStringLiteral("Deleting ") + code;
    try {
        DeleteMasterRecord(tables, trimmedRight(code));
    } catch (const base::Error& e) {
        // The database's own words (the driver's text, the statement) go to the log.
        if (!core::ShownAsMasterRefusal(e, what))
            ui::msgBox(core::LoggedFailureText(what, e), ui::Critical);
        return QStringLiteral("R");
    }
    return QStringLiteral("X");
}

// The reference check comes before the question, so the user is never asked to confirm a delete
// that would be refused.
QString GuardDelete(dbformgrid& screen) {
    try {
        const QString code = firstText(screen);
        const QString refused = FindDeleteReference(screen.Tag, code);
        if (!refused.isEmpty()) {
            ui::msgBox(refused);
            return QStringLiteral("R");
        }
        QStringList tables;
        if (screen.Tag == QLatin1String("PRO")) {
            // The links go before the PRO row, as DeleteMasterRecord works through the tables in
            // list order.
            tables << QStringLiteral("protr") << QStringLiteral("promast");
        } else {
            for (const DeleteRule& d : kDeletes)
                if (screen.Tag == QLatin1String(d.tag)) tables << QString::fromLatin1(d.table);
        }
        return ConfirmDeleteRow(tables, code);
    } catch (const base::Error& e) {
        // ConfirmDeleteRow handles the database errors of the delete itself, so what lands here
        // comes from the steps before it, such as a failed reference query.
        core::LogError(QString(), false, 1, &e);
        return QStringLiteral("E");
    }
}

QString SaveProMaster(dbformgrid& screen) {
    const QString what = QStringLiteral("Saving the PRO");
    MasterRowEdit edit;
    QString savedKey;
    // The screen's own save would write only the columns its user changed; so does
    // this one, with the consultant links its user added or took away.
    if (!screen.rowEdit(edit, savedKey)) return QStringLiteral("R");
    try {
        // Calls the overload in MasterRecords, which takes the row edit and both code lists: the
        // difference between shown and present codes decides which links are added or removed. The
        // "X" below keeps the screen from saving the row again.
        masters::SaveProMaster(edit, screen.shownDetailCodes(), screen.detailCodes());
    } catch (const base::Error& e) {
        if (core::ShownAsMasterRefusal(e, what)) return QStringLiteral("R");
        core::LogError(what, false, 1, &e);
        return QStringLiteral("E");
    }
    return QStringLiteral("X");
}

QString CheckDepartmentSave(dbformgrid& screen) {
    try {
        const QString code = firstText(screen);
        // Runs before the counter is touched, so a save refused for a blank department type leaves
        // no counter row behind. A type of spaces alone counts as blank.
        for (const txprops& f : screen.contcol) {
            if (f.csource.trimmed().toUpper() == QLatin1String("DTYP") &&
                f.kind == EditorKind::TextBox &&
                screen.textBox(f.sno)->text().trimmed().isEmpty()) {
                ui::msgBox(QStringLiteral("Please fill department type"));
                return QStringLiteral("R");
            }
        }
        db::Connection& conn = core::SharedConnection();
        db::Recordset rs =
            conn.query(QStringLiteral("select count(1) from Corvantis_labcounter where dcode = ?"),
                       {base::Value(trimmedRight(code))});
        // Adds a counter only where none exists, with Cval NULL; saving the department again
        // leaves a counter already in use as it is. This happens before the screen's own save,
        // which follows on "C".
        if (rs.eof() || core::ToDbl(rs.value(0)) <= 0)
            conn.execute(
                QStringLiteral("insert into Corvantis_labcounter (dcode, Cval) values (?, NULL)"),
                {base::Value(code)});
    } catch (const base::Error& e) {
        // The database's own words (the driver's text, the statement) go to the log.
        ui::msgBox(core::LoggedFailureText(QStringLiteral("The department's lab counter"), e));
        return QStringLiteral("E");
    }
    return QStringLiteral("C");
}

void LoadProConsultants(dbformgrid& screen) {
    if (!screen.rsGrid) screen.rsGrid = std::make_shared<db::Recordset>();
    // Closed before the query, so that a failure leaves no consultants of the previously shown PRO
    // in the recordset. The result is then assigned into the same Recordset object, and whoever
    // shares the pointer sees the new rows.
    screen.rsGrid->close();
    try {
        *screen.rsGrid = core::SharedConnection().query(
            QStringLiteral("select code, name from consmast where code in (select cons from protr "
                           "where code = ?)"),
            {base::Value(trimmedRight(firstText(screen)))});
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Consultants of a PRO"), false, 1, &e);
    }
}

QString MasterRecordHookForTag(const QString&, const QString&) {
    return QStringLiteral("C");
}

// Tags are compared with case, so "AntiBiotics" must be written exactly so. PRO has a rule for
// both actions, DEPT only for "OK", and the tags of kDeletes only for "DEL": PANEL with "DEL" goes
// to GuardDelete, PANEL with "OK" returns "C".
QString MasterRecordHook(dbformgrid& screen, const QString& action) {
    const QString& tag = screen.Tag;
    if (tag == QLatin1String("PRO")) {
        if (action == QLatin1String("OK")) return SaveProMaster(screen);
        if (action == QLatin1String("DEL")) return GuardDelete(screen);
        return QStringLiteral("C");
    }
    if (tag == QLatin1String("DEPT"))
        return action == QLatin1String("OK") ? CheckDepartmentSave(screen) : QStringLiteral("C");
    if (action != QLatin1String("DEL")) return QStringLiteral("C");
    for (const DeleteRule& d : kDeletes)
        if (tag == QLatin1String(d.tag)) return GuardDelete(screen);
    return QStringLiteral("C");
}

void MasterDisplayHook(dbformgrid& screen) {
    if (screen.Tag == QLatin1String("PRO")) LoadProConsultants(screen);
}

}  // namespace masters
