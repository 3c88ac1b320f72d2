#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "LabelSheet.h"
#include "platform/db/Connection.h"

namespace labels {

// The declarations of the designer's two working tables: the sheet row and the
// item rows of the label being designed, with the selection mark `sel`.
QStringList WorkingSheetDeclarations();
QStringList WorkingItemDeclarations();

// The one position or size an align or size command gives the selected items.
enum class AlignKind { Left, Top, Size };

// An item row whose place or size an align command changed, in inches.
struct AlignedItem {
    QString code;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The designer's working copy of one label: a sheet table and an item table of the
// shared database, made for this window under names of its own. Every edit lands
// here; the stored tables `labelmast` and `minilabel` change only by save().
class LabelWorkingCopy {
public:
    explicit LabelWorkingCopy(db::Connection* conn = nullptr) : conn_(conn) {}

    QString sheetTable;  // ttable1
    QString itemTable;   // ttable

    // Makes, ensures and empties both tables, the sheet table first.
    void create();
    // Deletes every row of both tables.
    void empty();
    // Drops both, the item table first; the names are forgotten.
    void drop();

    // Copies the stored label of that code into the emptied tables; its source
    // table goes to `tablename`. False when no sheet of that code is stored (its
    // items, if any, are copied all the same).
    bool copyStored(const QString& code, QString* tablename);
    // Replaces the stored label of `code` by the working copy, in one transaction:
    // a failing insert leaves the stored label as it was.
    void save(const QString& code, const QString& tablename);

    // The working sheet row of that code.
    bool readSheet(const QString& code, LabelSheet& sheet);

    // The item rows of the label.
    std::vector<LabelItem> items(const QString& mcode);
    bool hasItem(const QString& code, const QString& mcode);
    // A new item row: type, place and size in inches, the field name and its
    // characters (0 writes none).
    void addItem(const QString& code, const QString& mcode, const QString& type, double top,
                 double left, double width, double height, const QString& tag = {}, int nochar = 0);
    // Flips the item's selection ("T" to "F", anything else to "T"), adding a row of
    // only code, mcode and sel when the label has none of that code. True when the
    // item is now selected.
    bool toggleSelection(const QString& code, const QString& mcode);
    // Moves the item (adding a row of only its codes when it has none).
    void moveItem(const QString& code, const QString& mcode, double top, double left);
    // Gives the selected items other than the reference the reference's left, top
    // or size. The reference must itself be selected; otherwise nothing changes.
    std::vector<AlignedItem> align(AlignKind kind, const QString& reference, const QString& mcode);
    // Deletes the item when it is selected; true when a row went.
    bool deleteSelected(const QString& code, const QString& mcode);

    // A code for a new item: "mcd" and the time as hhmmss when the label has no item
    // of that code, otherwise that code followed by the first free letter.
    QString newItemCode(const QString& mcode, const QString& hhmmss);
    // The field-list code after `last` (MCD00001, MCD00002 ...), skipping codes the
    // label already holds.
    QString nextFieldCode(const QString& last, const QString& mcode);

private:
    db::Connection& conn() const;
    db::Connection* conn_;
};

}  // namespace labels
