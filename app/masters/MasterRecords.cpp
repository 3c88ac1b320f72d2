/*
 * Writes and deletes master rows by their code, with the checks and the writes of each operation
 * inside one core::SaveMasterRecord callback on one connection. An edit reads the stored row
 * again, compares it with what the user was shown, and only then writes the changed columns.
 * Consultant links go through the same comparison, turned into fields that hold "Y" or nothing. A
 * refusal must leave the callback before the writes after it, which is what keeps a refused save
 * from being half stored.
 */
#include "MasterRecords.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"
#include "platform/db/Recordset.h"

namespace masters {

namespace {

QString rowSql(const QString& table) {
    return QStringLiteral("select * from ") + table + QStringLiteral(" where code = ?");
}

// The row's fields as the screen showed them (the columns `shown` names), as stored
// now; empty when the row is gone.
core::RecordTexts storedRow(db::Connection& conn, const QString& table, const QString& code,
                            const core::ShownRecord& shown) {
    core::RecordTexts stored;
    db::Recordset rs = conn.query(rowSql(table), {base::Value(core::KeyText(code))});
    if (rs.eof()) return stored;
    // Only shown columns that the table has are copied. Callers read an empty result as a deleted
    // row, so `shown` must name at least one column of the table.
    for (const auto& [column, text] : shown.texts().fields())
        if (rs.fieldIndex(column) >= 0) stored.set(column, core::ToStr(rs.value(column)));
    return stored;
}

bool rowStored(db::Connection& conn, const QString& table, const QString& code) {
    return !conn.query(
                    QStringLiteral("select code from ") + table + QStringLiteral(" where code = ?"),
                    {base::Value(core::KeyText(code))})
                .eof();
}

// Writes the row in the save's transaction, under the save lock.
void writeRow(db::Connection& conn, const MasterRowEdit& e) {
    if (e.adding) {
        // A code another desk stored since the screen checked it is its row, not ours.
        if (rowStored(conn, e.table, e.code))
            core::RefuseTaken(QStringLiteral("This value ") + e.code +
                              QStringLiteral(" already exists "));
        // The empty condition and key make this an addition; the edit below passes "code = ?"
        // instead.
        core::WriteRow(e.table, e.row, {}, {}, &conn);
        return;
    }
    const core::RecordTexts stored = storedRow(conn, e.table, e.code, e.shown);
    if (stored.fields().empty())
        core::RefuseGone(e.subject + QStringLiteral(" was not found; it may have been deleted "
                                                    "elsewhere. Nothing was saved."));
    e.shown.refuseOverwrite(stored, e.changed);
    // An edit can hold no columns, as when only a PRO's links changed. The checks above have still
    // run, so links aren't saved for a PRO that is gone.
    if (!e.row.empty())
        core::WriteRow(e.table, e.row, QStringLiteral("code = ?"),
                       {base::Value(core::KeyText(e.code))}, &conn);
}

core::SavedBy recordSavedBy(const QString& code, core::SavedWork work = core::SavedWork::Saving) {
    return core::MasterSavedBy(QStringLiteral("the record"),
                               QStringLiteral("the code ") + code.trimmed(), work);
}

}  // namespace

void SaveMasterRow(const MasterRowEdit& edit, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    core::SaveMasterRecord(conn, recordSavedBy(edit.code), [&] { writeRow(conn, edit); });
}

// Inside a save the caller passes its own connection, so the links are read within that
// transaction.
QStringList ProConsultants(const QString& pro, db::Connection* connArg) {
    QStringList codes;
    for (db::Recordset rs =
             core::ConnOr(connArg).query(QStringLiteral("select cons from protr where code = ?"),
                                         {base::Value(core::KeyText(pro))});
         !rs.eof(); rs.moveNext())
        codes << core::KeyText(core::ToStr(rs.value(0)));
    return codes;
}

void SaveProMaster(const MasterRowEdit& edit, const QStringList& consultantsShown,
                   const QStringList& consultantsNow, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // The links are a record of lines of their own: one field to a consultant, "Y"
    // while the PRO names him.
    const QString linked = QStringLiteral("Y");
    // Trims the code so that "C1 " and "C1" make the same field; core::LineOfField later gets the
    // code back out of it.
    auto linkField = [](const QString& cons) {
        return core::LineField(cons.trimmed(), QStringLiteral("cons"));
    };
    core::ShownRecord shownLinks(edit.subject);
    // Holds only the differences. With C1 and C2 shown and C2 and C3 held now, it becomes C3 = "Y"
    // and C1 = "", and C2 is left out, so another desk's change to C2 is neither checked nor
    // undone.
    core::RecordTexts saved;
    for (const QString& c : consultantsShown)
        if (!c.trimmed().isEmpty()) shownLinks.show(linkField(c), linked);
    for (const QString& c : consultantsNow)
        if (!c.trimmed().isEmpty() && !shownLinks.texts().find(linkField(c)))
            saved.set(linkField(c), linked);
    for (const auto& [field, text] : shownLinks.texts().fields()) {
        bool kept = false;
        for (const QString& c : consultantsNow)
            kept = kept || field.compare(linkField(c), Qt::CaseInsensitive) == 0;
        // Empty text marks a link to be removed. The comparison ignores case, so a code retyped as
        // "c1" still keeps C1.
        if (!kept) saved.set(field, QString());
    }
    for (const auto& [field, text] : saved.fields()) {
        shownLinks.setCaption(field, QStringLiteral("the consultant ") + core::LineOfField(field));
        // An added link gets an empty shown value, meaning it was absent when the screen read the
        // PRO; the overwrite check needs that starting point.
        if (!shownLinks.texts().find(field)) shownLinks.show(field, QString());
    }
    core::SaveMasterRecord(conn, recordSavedBy(edit.code), [&] {
        // The PRO's row goes first: a taken code or a deleted PRO is refused before any link is
        // touched.
        writeRow(conn, edit);
        const QString code = core::KeyText(edit.code);
        core::RecordTexts stored;
        for (const QString& c : ProConsultants(code, &conn)) stored.set(linkField(c), linked);
        // Gives every link to be saved a stored value, empty when protr has no such row. The loop
        // below dereferences find() and relies on this.
        for (const auto& [field, text] : saved.fields())
            if (!stored.find(field)) stored.set(field, QString());
        // A link both desks added, or both took away, is no other desk's change undone.
        shownLinks.refuseOverwrite(stored, saved);
        for (const auto& [field, text] : saved.fields()) {
            const QString cons = core::LineOfField(field);
            // The link is already as wanted. If another desk added C3 meanwhile, stored and wanted
            // are both "Y", and no second protr row is inserted.
            if (*stored.find(field) == text) continue;
            if (text.isEmpty())
                conn.execute(QStringLiteral("delete from protr where code = ? and cons = ?"),
                             {base::Value(code), base::Value(cons)});
            else
                conn.execute(QStringLiteral("insert into protr (code, cons) values (?, ?)"),
                             {base::Value(code), base::Value(cons)});
        }
    });
}

// Makes no comparison with what was shown: the rows go even if another desk has edited them, and a
// code without a row simply deletes nothing.
void DeleteMasterRecord(const QStringList& tables, const QString& code, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const base::Value key(core::KeyText(code));
    core::SaveMasterRecord(conn, recordSavedBy(code, core::SavedWork::Deleting), [&] {
        for (const QString& t : tables)
            conn.execute(QStringLiteral("delete from ") + t + QStringLiteral(" where code = ?"),
                         {key});
    });
}

void SaveMasterGridRows(const QString& table, const std::vector<MasterGridRow>& rows,
                        db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const core::SavedBy by =
        core::MasterSavedBy(QStringLiteral("the rows"), QStringLiteral("the rows of the grid"));
    // One transaction spans all rows, so a refusal at the third row also undoes the first two.
    core::SaveMasterRecord(conn, by, [&] {
        for (const MasterGridRow& r : rows) {
            const core::RecordTexts stored = storedRow(conn, table, r.code, r.shown);
            // A row deleted meanwhile is not made again, nor its cells dropped unsaid.
            if (stored.fields().empty())
                core::RefuseGone(QStringLiteral("The record ") + r.code.trimmed() +
                                 QStringLiteral(" was not found; it may have been deleted "
                                                "elsewhere. Nothing was saved."));
            // Checked row by row against `changed` only, so another desk's edit to a different
            // cell of the same row doesn't block the save and isn't overwritten.
            r.shown.refuseOverwrite(stored, r.changed);
            if (!r.row.empty())
                core::WriteRow(table, r.row, QStringLiteral("code = ?"),
                               {base::Value(core::KeyText(r.code))}, &conn);
        }
    });
}

}  // namespace masters
