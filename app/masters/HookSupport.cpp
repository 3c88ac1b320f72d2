/*
 * Gives hooks one way to read and write controls and the calling screen, whichever kind each is.
 * The control helpers try the known editor classes in turn, and the screen helpers cast the form
 * held in HookArgs, answering with a default when neither screen type fits. On these rest the pick
 * hooks, which turn typed text into a code, and CheckUniqueValue, which chains the text test, the
 * table lookup and the jump to the existing record. Form and control arrive as QPointer, so they
 * read as null once the widget is destroyed.
 */
#include "HookSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "LookupOrPick.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "dbformgrid.h"
#include "frmMultiupdate.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompter.h"

namespace masters::hook {

QString textOf(const QWidget* control) {
    if (!control) return {};
    if (auto* t = qobject_cast<const QLineEdit*>(control)) return t->text();
    if (auto* n = qobject_cast<const zvTextBox*>(control)) return n->text();
    if (auto* c = qobject_cast<const QComboBox*>(control)) return c->currentText();
    if (auto* d = qobject_cast<const zvDate*>(control))
        return d->value().format(QStringLiteral("dd/MMM/yyyy"));
    // Other widgets answer through their "text" property; one without it yields an empty string.
    return control->property("text").toString();
}

void setTextOf(QWidget* control, const QString& text) {
    if (!control) return;
    if (auto* t = qobject_cast<QLineEdit*>(control))
        t->setText(text);
    else if (auto* n = qobject_cast<zvTextBox*>(control))
        n->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentText(text);
    else
        control->setProperty("text", text);
}

bool isEnabled(const QWidget* control) {
    return control && control->isEnabled();
}

bool isFilled(const QWidget* control) {
    return !textOf(control).trimmed().isEmpty();
}

dbformgrid* masterScreen(const HookArgs& args) {
    return qobject_cast<dbformgrid*>(args.form.data());
}

frmMultiupdate* bulkEditGrid(const HookArgs& args) {
    return qobject_cast<frmMultiupdate*>(args.form.data());
}

bool isAdding(const HookArgs& args) {
    if (dbformgrid* s = masterScreen(args)) return s->addnew;
    return false;
}

QString tableOf(const HookArgs& args) {
    if (dbformgrid* s = masterScreen(args)) return s->tabname;
    if (frmMultiupdate* g = bulkEditGrid(args)) return g->tabname;
    return {};
}

QString saveTypeOf(const HookArgs& args) {
    if (dbformgrid* s = masterScreen(args)) return s->RSETTYPE;
    if (frmMultiupdate* g = bulkEditGrid(args))
        return g->RSETTYPE.isEmpty() ? QStringLiteral("S") : g->RSETTYPE;
    return QStringLiteral("S");
}

void pickInto(QWidget* control, const PickList& list, QWidget* callingForm) {
    PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = textOf(control);
    r.keyColumn = list.keyColumn;
    r.table = list.table;
    r.listQuery = list.listQuery;
    r.orderColumn = list.orderColumn;
    r.orderableColumns = list.orderable;
    r.caption = list.caption;
    r.extraCondition = list.extraCondition;
    r.addNewHook = list.addNewHook;
    r.callingForm = callingForm;
    // Form and control go along so that an Add New hook started from the list can be told where
    // the request came from.
    r.callingControl = control;
    const QString chosen = LookupOrPick(r);
    setTextOf(control, chosen);
}

base::Value EditorValueOf(dbformgrid& screen, const txprops& f) {
    switch (f.kind) {
        case EditorKind::NumberBox:
            return base::Value(core::ToDbl(base::Value(screen.numberBox(f.sno)->text())));
        case EditorKind::DatePicker:
            return base::Value(screen.datePicker(f.sno)->value());
        case EditorKind::ComboBox:
            return base::Value(screen.comboBox(f.sno)->currentText());
        case EditorKind::CheckBox:
            // A check box is stored as the number 1 or 0, not as a boolean.
            return base::Value(screen.checkBox(f.sno)->isChecked() ? 1 : 0);
        default:
            return base::Value(textOf(f.cont));
    }
}

txprops* FieldOfColumn(dbformgrid& screen, const QString& column) {
    for (txprops& f : screen.contcol)
        if (f.csource.trimmed().compare(column, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

void AddPickHooks(HookRegistry& registry, const std::vector<PickHook>& hooks) {
    for (const PickHook& h : hooks) {
        // The lambda holds a reference to the element, not a copy. The vector must therefore stay
        // alive and must not be resized or reassigned while the hook can still be called.
        registry.add(QString::fromLatin1(h.name), [&h](HookArgs& args) {
            QWidget* c = args.control;
            bool runs = true;
            switch (h.when) {
                case PickWhen::Always:
                    break;
                case PickWhen::Enabled:
                    runs = isEnabled(c);
                    break;
                case PickWhen::Filled:
                    runs = isFilled(c);
                    break;
                case PickWhen::EnabledAndFilled:
                    runs = isEnabled(c) && isFilled(c);
                    break;
            }
            if (runs) pickInto(c, h.list, args.form);
            // The answer is true even when the condition failed and no list was run, so a pick
            // hook never holds the focus.
            return true;
        });
    }
}

// Returns true for a refusal, the reverse of a validation hook's answer. The quote is tested
// first, so text holding only a quote gets the quote message, and one refusal shows one message.
bool RefusedQuoteOrBlank(const QString& text, bool refuseQuote, bool icons) {
    if (refuseQuote && text.contains(QLatin1Char('\''))) {
        ui::msgBox(
            QStringLiteral("This Software Does Not Allow using ' (Single Quote),Please Don't "
                           "Use it Again, This May Cause Fatal Errors"),
            ui::Critical, QStringLiteral("Don't Use '  (Single Quote)"));
        return true;
    }
    if (text.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Cannot enter blank value here "),
                   icons ? ui::Information : ui::OkOnly);
        return true;
    }
    return false;
}

void ShowExistingRecord(const HookArgs& args, const QString& column, const QString& value) {
    // The guarded pointer matters because cancel_Click may close and destroy the screen; it is
    // tested again before the recordset is touched.
    QPointer<dbformgrid> screen = masterScreen(args);
    if (!screen) return;
    screen->cancel_Click();
    // A screen opened for one new entry closes on Cancel.
    if (!screen || !screen->isVisible() || !screen->RS1) return;
    db::Recordset& rs = *screen->RS1;
    const int col = rs.fieldIndex(column);
    if (col < 0 || rs.recordCount() == 0) return;
    const QString wanted = value.trimmed();
    // absolutePosition counts from 1 and cell rows from 0: position 3 starts the search at row 2,
    // and a position of 0 or less starts it at row 0. A match in row 4 is set back as position 5.
    const int from = std::max(0, rs.absolutePosition() - 1);
    for (int r = from; r < rs.recordCount(); ++r) {
        if (core::ToStr(rs.cell(r, col)).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            rs.setAbsolutePosition(r + 1);
            screen->ShowRecord(QString());
            return;
        }
    }
}

bool CheckUniqueValue(HookArgs& args, const UniqueRule& rule) {
    // With inEveryMode the check depends only on the control being enabled. Otherwise it runs only
    // while a master screen is adding, so on the bulk-edit grid, where isAdding is false, the
    // value passes untested.
    if (rule.inEveryMode ? !isEnabled(args.control) : !isAdding(args)) return true;
    const QString text = textOf(args.control);
    if (RefusedQuoteOrBlank(text, rule.refuseQuote, rule.icons)) return false;
    QString probe = rule.trimmedLookup ? text.trimmed() : text;
    const QString table = rule.table.isEmpty() ? tableOf(args) : rule.table;
    if (core::IsValueAbsent(QStringLiteral("S"), probe, rule.column, table)) return true;
    // Save type "U" gets a plain notice and a refusal. Other types offer to show the record
    // already in the table.
    if (saveTypeOf(args) != QLatin1String("U")) {
        if (ui::msgBox(QStringLiteral("This value ") + text +
                           QStringLiteral(" already exists. Do you want to view Details"),
                       ui::YesNo) != ui::Yes)
            return false;
        ShowExistingRecord(args, rule.column, text);
        // Accepted, because the duplicate entry was cancelled by ShowExistingRecord and there is
        // no longer a typed value to hold the focus for.
        return true;
    }
    ui::msgBox(QStringLiteral("This value ") + text + QStringLiteral(" already exists "),
               rule.icons ? ui::Information : ui::OkOnly);
    return false;
}

}  // namespace masters::hook
