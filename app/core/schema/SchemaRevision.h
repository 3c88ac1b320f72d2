#pragma once
#include <QString>
#include <functional>

#include "platform/db/Connection.h"

namespace core {

// The revision of the layout this program brings a database to. It grows with
// every program version whose schema step writes what an older program would
// write wrongly (1: the carried stock, which an older program does not move; 2: a
// user's rights are his rights rows alone, where an older program gave a user
// without them every right).
constexpr int kSchemaRevision = 2;

// "Corvantis_schema": the revision a database was brought to, and the claim of the
// workstation bringing it there. Row 'REVISION': `revision` and the program
// `version` that wrote it (none in a database of an earlier version: revision 0).
// Row 'STEP': `holder`, the workstation at work ("" when none), its `beat`, a count
// it raises every few seconds, and `step`, what it is doing.
const QString& SchemaRevisionTable();

// The error of a database that a newer program brought further than this one
// knows; its description is the message the user sees.
constexpr int kNewerSchema = 32101;

struct SchemaRevisionRow {
    int revision = 0;  // 0 where none is recorded
    QString version;
};
// What the database records (revision 0 where it records nothing).
SchemaRevisionRow ReadSchemaRevision(db::Connection& conn);

// The start-up's work on the layout, done once for the database: `work` (the
// schema step and what follows it at start-up), under the schema step's window.
// - A database brought to a newer revision than this program's: nothing is written
//   and error kNewerSchema is raised, its text "This database was brought to a newer
//   version of the program (version V, schema revision R); install that version on
//   this workstation".
// - On a server, where the database is not yet at this revision, the workstation
//   first claims the work (the 'STEP' row, written and committed, so every node of
//   a cluster sees it and certifies two claims made at once as one): another
//   workstation that holds the claim is waited for, with its step shown, until it
//   lets go (then this one runs the work too, which then finds it done) or until it
//   has not been heard of for kClaimQuietSeconds (it was closed midway: this one
//   takes the claim over). A claim of this same workstation whose run has ended
//   (killed midway) is taken over at once.
// - When the work ran without a failed step, the revision is recorded.
void BringSchemaUpToDate(const std::function<void()>& work);

// This run of the program as its claim names it: the machine, the program folder
// and the process ("host /folder #pid"). A claim of this machine and folder whose
// process has ended is taken over at once.
QString SchemaClaimant();

// How long a claim may go unheard of before another workstation takes it over: the
// longest single change of a large table on a cluster, with room to spare.
constexpr int kClaimQuietSeconds = 600;

// The failures the schema step has met in this run of the program (each step that
// failed and was reported counts one).
int SchemaFailures();
void CountSchemaFailure();

}  // namespace core
