#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

// Indexing and the repair commands of data already in the database, each run from
// its entry of the Utilities menu on the shared connection.
namespace dbtools {

struct IndexedColumns {
    QString table;
    QStringList columns;
};
// The indexes the main tables need, in the order they are made; each is named after
// its table and columns as written here, letter case included.
const std::vector<IndexedColumns>& MainTableIndexes();

// "Indexing": makes (or makes again) every index of MainTableIndexes, showing each in
// the progress window (and telling `shown`), then lets the clean-up screen drop the
// leftover work tables by itself. No question and no closing message.
void Mnuindex_Click(QWidget* parent = nullptr,
                    const std::function<void(const QString& text)>& shown = {});

// The repair commands. Each runs as one transaction: a failing statement leaves
// every row as it was. False when a right or the user's answer stopped it, or a
// statement failed (its message shown).
bool UpdatePreviousAccounts();
bool BlankExistingBills();
bool MakeIsperfYes();
bool FillPatName();
bool FillConsName();
bool FillCorrectDept();
bool FillDateInBilltr();
// The statement of "Drop Labtest Index" for a database type; "" where there is none.
QString DropLabtestIndexStatement(const QString& databaseType);
void DropLabtestIndex(QWidget* mainWindow);

}  // namespace dbtools
