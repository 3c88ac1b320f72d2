#pragma once
#include <QString>

namespace masters {

class dbformgrid;

// The record rules of the masters, chosen by the screen's tag. Results:
// "C" go on, "E" the action failed (the screen says so), "X" the hook has done
// it, "R" refused or declined with the user already told (the screen adds no
// message and keeps its record).
QString MasterRecordHook(dbformgrid& screen, const QString& action);
// The rule of a window that is not a master screen (the bulk-edit grid) for
// its master's tag: the rules that read the screen's editors do not apply.
QString MasterRecordHookForTag(const QString& tag, const QString& action);
// After a screen with a detail grid has shown a row.
void MasterDisplayHook(dbformgrid& screen);

// Asks "Are you sure you want to delete this record" and deletes the record's rows
// of each table named, in one transaction, on Yes: "X", "R" on No or a failure told.
QString ConfirmDeleteRow(const QStringList& tables, const QString& code);

// The reference that keeps a row of a master from being deleted: the first
// table that still names the code, with the message to show; "" when none.
struct DeleteReference {
    QString table;
    QString column;
    QString message;
};
QString FindDeleteReference(const QString& tag, const QString& code);

QString GuardDelete(dbformgrid& screen);
QString SaveProMaster(dbformgrid& screen);
QString CheckDepartmentSave(dbformgrid& screen);
void LoadProConsultants(dbformgrid& screen);

}  // namespace masters
