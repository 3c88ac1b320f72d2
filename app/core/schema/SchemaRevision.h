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
// Row 'STEP': `holder`, the run of the program at work ("" when none), its `beat`,
// a count it raises every few seconds, `step`, what it is doing, and `session`, its
// session on the server (SchemaClaimSession).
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
//   lets go (then this one runs the work too, which then finds it done), until the
//   session its claim names is seen gone from its own server, another node of the
//   cluster asked directly (it was killed midway, or its node left the cluster: this
//   one takes the claim over at once), or, where that session cannot be
//   looked at, until it has not been heard of for ClaimQuietSeconds. The holder is
//   heard of every two seconds, from a connection of its own, whatever its work's
//   connection is doing (one statement may run for minutes). A holder whose claim
//   was taken over waits, at its next step, for the one that took it.
// - When the work ran without a failed step, the revision is recorded.
void BringSchemaUpToDate(const std::function<void()>& work);

// This run of the program as its claim names it: the machine, for the others to
// show, and a number drawn for the run, which no other run has, wherever a copy of
// the same disk image runs ("DESK2 4f0c...").
QString SchemaClaimant();

// The session of `conn` on its server as a claim names it: its number, its server
// (host, port, data folder), that server's start, on a cluster the node, the login
// and the server's socket; never a connection string.
QString SchemaClaimSession(db::Connection& conn);

// How long a claim whose session cannot be looked at may go unheard of before
// another workstation takes it over (a minute unless set otherwise): its holder is
// heard of every two seconds while it lives.
int ClaimQuietSeconds();
void SetClaimQuietSeconds(int seconds);

// The failures the schema step has met in this run of the program (each step that
// failed and was reported counts one).
int SchemaFailures();
void CountSchemaFailure();

}  // namespace core
