#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/base/Collection.h"
#include "platform/db/Connection.h"

namespace masters {

// One request to turn a typed code into a valid one. Members marked in/out are
// written back, as callers read them after the call.
struct PickRequest {
    QString keyType = QStringLiteral("S");  // in/out: "S" text key, other: numeric key; upper-cased
    QString code;                           // in/out: in multi-select, the first chosen code
    QString keyColumn;
    QString table;
    QString listQuery;    // a select without an order clause
    QString orderColumn;  // in/out: "expression" or "expression||name"; the name is written back
    QString orderableColumns;  // back-quote separated orders for the list's buttons
    bool returnFields = false;
    // in/out: the names of the columns to return; one item with their values is
    // appended (see LookupOrPick).
    base::CollectionPtr fieldCollection;
    QString extraCondition;  // program text joined with " and " to the existence test
    QString caption = QStringLiteral("Search form");
    QString addNewHook;  // name of a registered hook; blank: no Add New
    QPointer<QWidget> callingForm;
    bool multiSelect = false;
    base::CollectionPtr chosen;  // in/out, multi-select: the chosen codes
    QPointer<QWidget> callingControl;
    QString direction;               // in/out: blank becomes " ASC "
    QString columnWidths;            // "count~index~twips~..." for the list
    QString codeColumn;              // multi-select: the field that holds the code
    db::Connection* conn = nullptr;  // in/out: none means the shared connection
    // Multi-select: switches the edit column on; receives each chosen code's
    // edited value under the code.
    base::CollectionPtr editColumns;
    QString layoutTag;
    bool escapePressed = false;           // out: the list was left without choosing
    base::CollectionPtr alreadySelected;  // multi-select: codes shown as chosen at opening
};

// The typed code as the table stores it when it exists there (no window);
// otherwise the code of the row the user takes from the list over the list
// query, the first code chosen in the multi-select list (the others stay in
// `chosen`), or "" when the list is empty or the user chose nothing (Esc).
//
// The typed code reaches the database only as a bound value, so a code may hold
// quotes or backslashes and is still found as typed. A numeric key that the
// code does not read as a number never exists.
//
// With returnFields, one item is appended to fieldCollection: for a code found
// at once with exactly one name asked, the raw value of that row's column
// "name"; otherwise a back-quote before each asked column's value ("`C01`Blood
// Sugar"), read back with Token(2...).
QString LookupOrPick(PickRequest& request);

}  // namespace masters
