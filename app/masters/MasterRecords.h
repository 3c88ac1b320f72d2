#pragma once
#include <QString>
#include <QStringList>

#include "app/core/RowSave.h"
#include "app/core/ShownRecord.h"
#include "platform/db/Connection.h"

namespace masters {

// The rows of the masters the generic master screen keeps (each table its definition
// names, one row to a code), and of the screens of the same masters that are built
// of their own: every write of them goes through here, one transaction each, under
// the save lock and committed through core::CommitFindingOut.

// One row of a master as the screen hands it to its save: an addition writes every
// column it holds; an edit writes only the columns its user changed (`changed`,
// whose values `row` holds, with the upload flags), refused where another desk
// changed one of them since the screen showed the row (`shown`, its fields named
// by column).
struct MasterRowEdit {
    QString table;
    // The code: typed for an addition, the row's own for an edit.
    QString code;
    bool adding = false;
    core::ShownRecord shown;
    QStringList changed;
    core::RowValues row;
    // What the refusals call the record ("The record D1").
    QString subject;
};

// Stores the row. Refused (nothing written): an addition whose code another desk
// stored meanwhile (core::kRecordTaken, "This value <code> already exists "), an
// edit of a row no longer stored (core::kRecordGone, "The record <code> was not
// found; it may have been deleted elsewhere. Nothing was saved."), an edit of a
// field another desk changed since it was shown (core::kChangedSinceShown).
void SaveMasterRow(const MasterRowEdit& edit, db::Connection* conn = nullptr);

// A PRO and his consultant links, saved together: the row as SaveMasterRow saves
// it, and the links its user added or took away (the codes the screen showed and
// those it holds now); a link another desk added or took away meanwhile stays as
// that desk left it, and one this save would undo is refused.
void SaveProMaster(const MasterRowEdit& edit, const QStringList& consultantsShown,
                   const QStringList& consultantsNow, db::Connection* conn = nullptr);
// The consultants a PRO's links name, as the screen lists them.
QStringList ProConsultants(const QString& pro, db::Connection* conn = nullptr);

// Deletes a master's record by its code from each table named, in their order (a
// PRO's links before the PRO), in one transaction.
void DeleteMasterRecord(const QStringList& tables, const QString& code,
                        db::Connection* conn = nullptr);

// The rows of the bulk-edit grid: per code, the row's columns as the grid read them
// (`shown`) and the columns whose cells its user changed with their values. Each
// row is written as an edit of SaveMasterRow writes it (with the upload flags), all
// or none, refused where another desk changed one of those cells since the grid
// read them.
struct MasterGridRow {
    QString code;
    core::ShownRecord shown;
    QStringList changed;
    core::RowValues row;
};
void SaveMasterGridRows(const QString& table, const std::vector<MasterGridRow>& rows,
                        db::Connection* conn = nullptr);

}  // namespace masters
