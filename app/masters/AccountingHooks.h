#pragma once
#include <QString>
#include <functional>

#include "platform/db/Connection.h"

class QWidget;

// What the hooks of the accounting tables' masters share.
namespace masters::detail {

// Runs the work in one transaction on the shared connection: all of it lands,
// or (an error raised) none of it, and the error goes on to the caller.
void RunInTransaction(const std::function<void(db::Connection&)>& work);

// A record hook's work; an error it raises is logged and shown with its number,
// and the screen keeps what the user typed ("R").
QString GuardedRecordHook(const QString& name, const std::function<QString()>& work);

// The postings of the accounts subsystem, handed over by the start-up; an
// error when nothing was handed over.
void CreateOpeningBalanceVoucher(const QString& acode, double balance, const QString& side);
void CreateOpeningStock(const QString& icode, const QString& account, double quantity);
void ReverseBillStock(const QString& billNo, const QString& tc, const QString& icode);

// One itemhistory row: a change of an item's rate ("N" new item, "I" raised,
// "D" lowered, "" from the bulk-edit grid).
void createItemhistory(const QString& icode, double irate, double prvrate, const QString& kind);

// The next free number of the barcode series BAR: drawn numbers that an item
// holds are skipped; an exhausted series asks the user for a new one. "" when
// the user gave none, or (noSeries set) when the counter table has no BAR row.
QString NextFreeBarcode(bool* noSeries = nullptr);

// True when the table exists on the connection (the shared one when none).
bool chkTableexist(const QString& tablename, db::Connection* conn = nullptr);

}  // namespace masters::detail
