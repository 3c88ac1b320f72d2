#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "HookRegistry.h"
#include "platform/base/Value.h"

class QWidget;

namespace masters {

class dbformgrid;
class frmMultiupdate;
struct txprops;

// What the hooks read of the controls and screens they are handed. A hook
// serves the master screen and its bulk-edit grid alike: both say whether a
// new record is entered and which table they edit.
namespace hook {

// The text of an editor (a text box, a numeric box, a combo box, a date box);
// "" for none.
QString textOf(const QWidget* control);
void setTextOf(QWidget* control, const QString& text);
bool isEnabled(const QWidget* control);
// The control's text, trimmed, is not empty.
bool isFilled(const QWidget* control);

dbformgrid* masterScreen(const HookArgs& args);
frmMultiupdate* bulkEditGrid(const HookArgs& args);
// True while the calling screen enters a new record (the bulk-edit grid only
// edits records that exist).
bool isAdding(const HookArgs& args);
// The calling screen's table ("" for a screen that edits none).
QString tableOf(const HookArgs& args);
// The calling screen's save type ("S" when it has none).
QString saveTypeOf(const HookArgs& args);

// One pick list of the type-a-code-or-pick kind: the code typed in the control
// stays when the table has it, otherwise the code chosen in the list (or ""
// after Esc) replaces it.
struct PickList {
    PickList(QString key, QString tab, QString query, QString order, QString orders,
             QString cap = QStringLiteral("Search form"), QString extra = {}, QString addNew = {})
        : keyColumn(std::move(key)),
          table(std::move(tab)),
          listQuery(std::move(query)),
          orderColumn(std::move(order)),
          orderable(std::move(orders)),
          caption(std::move(cap)),
          extraCondition(std::move(extra)),
          addNewHook(std::move(addNew)) {}
    QString keyColumn;
    QString table;
    QString listQuery;
    QString orderColumn;
    QString orderable;  // back-quote separated
    QString caption;
    QString extraCondition;
    QString addNewHook;
};
// Runs the list for the control's text and writes the answer into the control.
void pickInto(QWidget* control, const PickList& list, QWidget* callingForm = nullptr);

// A pick-list hook: when its condition holds, the control's text is turned
// into a code of the list's table; it never refuses.
enum class PickWhen { Always, Enabled, Filled, EnabledAndFilled };
struct PickHook {
    const char* name;
    PickWhen when;
    PickList list;
};
// Registers each hook of the table (which must outlive the registry).
void AddPickHooks(HookRegistry& registry, const std::vector<PickHook>& hooks);

// The unique-value check of a field: a single quote and a blank value are
// refused, and so is a value the table holds already, unless the user asks to
// see that record (the entry is then dropped and the record shown).
struct UniqueRule {
    QString table;  // "" = the calling screen's table
    QString column = QStringLiteral("CODE");
    bool inEveryMode = false;  // runs on an enabled control in Add and Edit; else only in Add
    bool refuseQuote = true;
    bool icons = true;
    bool trimmedLookup = true;  // the existence test takes the text trimmed, else as typed
};
bool CheckUniqueValue(HookArgs& args, const UniqueRule& rule);
// The first two steps of that check: true when the text was refused (and the
// user told).
bool RefusedQuoteOrBlank(const QString& text, bool refuseQuote = true, bool icons = true);
// Drops the entry of the calling master screen and shows its first row, from
// the current one on, whose column holds the value.
void ShowExistingRecord(const HookArgs& args, const QString& column, const QString& value);

// The value an editor of a master screen holds, as its column takes it: a
// number from a numeric box, a date from a date box, the text of a text or
// combo box.
base::Value EditorValueOf(dbformgrid& screen, const txprops& field);
// The field of a column (upper-cased, trimmed name), or nullptr.
txprops* FieldOfColumn(dbformgrid& screen, const QString& column);

}  // namespace hook

}  // namespace masters
