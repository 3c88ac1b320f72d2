#pragma once
#include <QString>
#include <functional>

#include <initializer_list>

#include "app/core/ColumnValues.h"
#include "platform/db/Connection.h"

class QWidget;

namespace masters {
class dbformgrid;
class frmMultiupdate;
}  // namespace masters

// What the hooks of the accounting tables' masters share.
namespace masters::detail {

// Runs the work in one transaction on the shared connection: all of it lands,
// or (an error raised) none of it, and the error goes on to the caller.
void RunInTransaction(const std::function<void(db::Connection&)>& work);

// A record hook's work; an error it raises is logged and shown with its number,
// and the screen keeps what the user typed ("R").
QString GuardedRecordHook(const QString& name, const std::function<QString()>& work);

// The first field, in screen order, of the given columns whose text is blank:
// its message is shown and it takes the focus. True when there was one.
struct BlankRule {
    const char* column;  // upper case
    const char* message;
};
bool RefusedBlankField(dbformgrid& screen, std::initializer_list<BlankRule> rules);

// Each edited row of a bulk-edit grid (marked "Y", with a code): its cells by
// the columns' names, trimmed, and a cell by its column's name.
using GridCell = std::function<QString(const char* column)>;
void ForEachEditedRow(frmMultiupdate& grid,
                      const std::function<void(const QString& code, core::ColumnValues& cols,
                                               const GridCell& cell)>& work);

// Writes the master screen's row: an insert while it adds, else an update of
// the row of the key.
void SaveScreenRow(dbformgrid& screen, core::ColumnValues& cols, const QString& key,
                   db::Connection& conn);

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
