// The generic hooks of the commfunc table: unique codes and names, two value
// checks, pick lists (the parameterised chkfd among them) and the Add New
// hooks that open an entry screen for a new group, ledger or item.
#include <QDialog>

#include "AccountingEntry.h"
#include "HookSupport.h"
#include "LookupOrPick.h"
#include "MasterDefinitions.h"
#include "app/core/TextUtilities.h"
#include "detail/HookRegistration.h"
#include "platform/ui/Prompter.h"

namespace masters::detail {

namespace {

// A value check that upper-cases the text in place and accepts it only when
// it is one of the allowed values.
bool upperCaseOneOf(QWidget* control, const QStringList& allowed, const QString& message,
                    bool emptyOnRefusal) {
    const QString upper = hook::textOf(control).toUpper();
    hook::setTextOf(control, upper);
    if (allowed.contains(upper)) return true;
    ui::msgBox(message);
    if (emptyOnRefusal) hook::setTextOf(control, QString());
    return false;
}

// chkfd / chkfdempty: the whole lookup comes from the hook's parameter, eleven
// fields split at "|" (a missing field reads as the last one).
void pickFromParameter(HookArgs& args) {
    const QString p = args.parameter;
    auto field = [&p](int n) { return core::Token(n, p, QLatin1Char('|')); };
    PickRequest r;
    r.keyType = field(1);
    r.code = hook::textOf(args.control);
    r.keyColumn = field(3);
    r.table = field(4);
    r.listQuery = field(5);
    r.orderColumn = field(6);
    r.orderableColumns = field(7);
    r.extraCondition = field(9);
    r.caption = field(10);
    r.addNewHook = field(11);
    r.callingForm = args.form;
    r.callingControl = args.control;
    hook::setTextOf(args.control, LookupOrPick(r));
}

// The list window that called an Add New hook: hidden, or closed for good.
void hideListWindow(HookArgs& args, bool close) {
    if (QWidget* w = args.listWindow) {
        if (!close) {
            w->hide();
        } else if (auto* d = qobject_cast<QDialog*>(w)) {
            d->reject();
        } else {
            w->close();
        }
    }
}

}  // namespace

void RegisterGenericHooks() {
    HookRegistry& c = HookRegistry::commfunc();
    c.add(QStringLiteral("chkunique"),
          [](HookArgs& a) { return hook::CheckUniqueValue(a, hook::UniqueRule{}); });
    c.add(QStringLiteral("chkuniqueName"), [](HookArgs& a) {
        hook::UniqueRule rule;
        rule.column = QStringLiteral("Name");
        return hook::CheckUniqueValue(a, rule);
    });
    c.add(QStringLiteral("chkshortcut"), [](HookArgs& a) {
        hook::UniqueRule rule;
        rule.table = QStringLiteral("shiftmast");
        rule.column = QStringLiteral("shortcut");
        rule.inEveryMode = true;
        rule.refuseQuote = false;
        rule.trimmedLookup = false;
        return hook::CheckUniqueValue(a, rule);
    });
    c.add(QStringLiteral("chkYesNo"), [](HookArgs& a) {
        return upperCaseOneOf(a.control, {QStringLiteral("Y"), QStringLiteral("N")},
                              QStringLiteral("Please Enter Yes/No (Y/N)"), false);
    });
    c.add(QStringLiteral("chktypesaletax"), [](HookArgs& a) {
        return upperCaseOneOf(
            a.control,
            {QStringLiteral("C"), QStringLiteral("L"), QStringLiteral("T"), QStringLiteral("F"),
             QStringLiteral("E")},
            QStringLiteral("Please enter one of the following :-  C (for Central) or L (for "
                           "Local)or T(for Tax Paid) or E(for Exports)or F(for Sale Transfer)"),
            true);
    });
    static const std::vector<hook::PickHook> picks = {
        {"chkAreaCode",
         hook::PickWhen::EnabledAndFilled,
         {"CODE", "AREA", "select * from area", "CODE", "CODE`NAME"}},
    };
    hook::AddPickHooks(c, picks);
    // A field of blanks counts as filled here.
    c.add(QStringLiteral("chkfldform"), [](HookArgs& a) {
        if (!hook::textOf(a.control).isEmpty() && hook::isEnabled(a.control))
            hook::pickInto(a.control,
                           {"CODE", "SALEMASTER", "select * from salemaster ", "CODE", "CODE`NAME",
                            "Choose Sale Tax Form Type..."},
                           a.form);
        return true;
    });
    c.add(QStringLiteral("chkfd"), [](HookArgs& a) {
        if (hook::isEnabled(a.control)) pickFromParameter(a);
        return true;
    });
    c.add(QStringLiteral("chkfdempty"), [](HookArgs& a) {
        if (hook::isFilled(a.control) && hook::isEnabled(a.control)) pickFromParameter(a);
        return true;
    });
    // Add New: each opens the entry of a new row for the control that receives
    // its code; they report nothing back to the list.
    c.add(QStringLiteral("addGrpClient"), [](HookArgs& a) {
        hideListWindow(a, true);
        ShowPartyGroupMaster(true, a.control);
        return false;
    });
    c.add(QStringLiteral("addGrpITEM"), [](HookArgs& a) {
        hideListWindow(a, false);
        ShowItemGroupMaster(true, a.control);
        return false;
    });
    c.add(QStringLiteral("addClient"), [](HookArgs& a) {
        OpenAccountingEntry(AccountingEntry::Ledger, a.control);
        hideListWindow(a, false);
        return false;
    });
    c.add(QStringLiteral("addItem"), [](HookArgs& a) {
        OpenAccountingEntry(AccountingEntry::Item, a.control);
        hideListWindow(a, true);
        return false;
    });
    c.add(QStringLiteral("newaddItem"), [](HookArgs& a) {
        OpenAccountingEntry(AccountingEntry::NewItem, a.control);
        hideListWindow(a, true);
        return false;
    });
}

}  // namespace masters::detail
