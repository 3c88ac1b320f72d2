#include "MasterRecordHooks.h"

#include <QLineEdit>
#include <array>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/SaveAgain.h"
#include "controls/numericbox/zvTextBox.h"
#include "dbformgrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace masters {

namespace {

const QString kInLabm = QStringLiteral("This Record can not be deleted. Some Entry Exist in Labm");
const QString kPlain = QStringLiteral("This Record can not be deleted.");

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

QString trimmedRight(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

QString firstText(dbformgrid& screen) {
    QLineEdit* t = screen.textBox(1);
    return t ? t->text() : QString();
}

bool hasColumn(db::Connection& conn, const QString& table, const QString& column) {
    if (!conn.tableExists(table)) return false;
    for (const db::ColumnInfo& c : conn.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

base::Value fieldValue(dbformgrid& screen, const txprops& f) {
    switch (f.kind) {
        case EditorKind::NumberBox:
            return base::Value(core::ToDbl(screen.numberBox(f.sno)->text()));
        case EditorKind::TextBox:
            return base::Value(screen.textBox(f.sno)->text());
        default:
            return base::Value(QString());
    }
}

}  // namespace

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

QString ConfirmDeleteRow(const QStringList& statements, const QString& code) {
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete this record"), ui::YesNo,
                   QStringLiteral("Delete Confirmation")) != ui::Yes)
        return QStringLiteral("R");
    db::Connection& conn = core::SharedConnection();
    const QString what = QStringLiteral("Deleting ") + code;
    try {
        // Ended by the server for another desk's save, the deletion runs again whole.
        core::SaveAgainOnConflict(conn, what, [&] {
            core::InTransaction(conn, QStringLiteral("Undoing the deletion of ") + code, [&] {
                for (const QString& sql : statements)
                    conn.execute(sql, {base::Value(trimmedRight(code))});
            });
        });
    } catch (const base::Error& e) {
        // The database's own words (the driver's text, the statement) go to the log.
        ui::msgBox(core::LoggedFailureText(what, e), ui::Critical);
        return QStringLiteral("R");
    }
    return QStringLiteral("X");
}

QString GuardDelete(dbformgrid& screen) {
    try {
        const QString code = firstText(screen);
        const QString refused = FindDeleteReference(screen.Tag, code);
        if (!refused.isEmpty()) {
            ui::msgBox(refused);
            return QStringLiteral("R");
        }
        QStringList statements;
        if (screen.Tag == QLatin1String("PRO")) {
            statements << QStringLiteral("delete from protr where code = ?")
                       << QStringLiteral("delete from promast where code = ?");
        } else {
            for (const DeleteRule& d : kDeletes)
                if (screen.Tag == QLatin1String(d.tag))
                    statements << QStringLiteral("delete from ") + QString::fromLatin1(d.table) +
                                      QStringLiteral(" where code = ?");
        }
        return ConfirmDeleteRow(statements, code);
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        return QStringLiteral("E");
    }
}

QString SaveProMaster(dbformgrid& screen) {
    db::Connection& conn = core::SharedConnection();
    const QString what = QStringLiteral("Saving the PRO");
    try {
        QString code;
        QStringList names, sets;
        db::Params params;
        for (const txprops& f : screen.contcol) {
            const base::Value v = fieldValue(screen, f);
            if (f.csource.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
                code = core::ToStr(v);
            names << f.csource;
            sets << f.csource + QStringLiteral(" = ?");
            params.push_back(v);
        }
        if (!screen.addnew) code = screen.currentKey();
        // The PRO and its consultant links are saved together or not at all, again
        // whole where the server ended it for another desk's save.
        core::SaveAgainOnConflict(conn, what, [&] {
            core::InTransaction(conn, QStringLiteral("Undoing the PRO's save"), [&] {
                if (screen.addnew) {
                    QStringList marks;
                    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
                    conn.execute(QStringLiteral("insert into promast (") +
                                     names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                     marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                                 params);
                } else {
                    db::Params keyed = params;
                    keyed.push_back(base::Value(trimmedRight(screen.currentKey())));
                    if (conn.execute(QStringLiteral("update promast set ") +
                                         sets.join(QLatin1Char(',')) +
                                         QStringLiteral(" where code = ?"),
                                     keyed) == 0)
                        throw base::Error(base::err::QueryFailed,
                                          QStringLiteral("The PRO %1 is no longer there")
                                              .arg(screen.currentKey()));
                }
                conn.execute(QStringLiteral("delete from protr where code = ?"),
                             {base::Value(trimmedRight(code))});
                ui::Grid* g = screen.detailGrid();
                for (int r = 1; r < g->rows(); ++r) {
                    const QString cons = g->textMatrix(r, 0);
                    if (cons.trimmed().isEmpty()) continue;
                    conn.execute(QStringLiteral("insert into protr (code, cons) values (?, ?)"),
                                 {base::Value(trimmedRight(code)), base::Value(cons)});
                }
            });
        });
    } catch (const base::Error& e) {
        core::LogError(what, false, 1, &e);
        if (e.number() == core::kSaveConflict) {
            // Refused after a wait until the bound or after every try: its words say
            // nothing was saved; the entry stays.
            ui::msgBox(e.description(), ui::Exclamation);
            return QStringLiteral("R");
        }
        return QStringLiteral("E");
    }
    return QStringLiteral("X");
}

QString CheckDepartmentSave(dbformgrid& screen) {
    try {
        const QString code = firstText(screen);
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
