// The hooks of the ledger masters of the accounting tables: the save of a
// ledger with its opening balance, the guarded deletes of a ledger and a party
// group, and the fields that pick a ledger, a fixed group or a code prefix.
#include "AccountingHooks.h"
#include "HookSupport.h"
#include "MasterServices.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "dbformgrid.h"
#include "detail/HookRegistration.h"
#include "frmMultiupdate.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace masters::detail {

namespace {

// Values picked out while the screen's fields are walked, needed again once the row is assembled.
// A column the screen lacks leaves its member empty, or 0 for the opening balance.
struct LedgerValues {
    QString code;  // padded to the column's size
    QString group;
    double opening = 0;
    QString side;
};

// The ledger on the master screen: checked, written with its sub group, and
// its opening balance posted, all in one transaction.
QString saveLedgerFromScreen(dbformgrid& screen) {
    // The checks come before the transaction is opened, so a refusal returns R with nothing
    // written.
    if (RefusedBlankField(
            screen, {{"GRP", "Cannot leave group empty"}, {"CODE", "Cannot leave CODE empty"}}))
        return QStringLiteral("R");
    // Looked up for new ledgers alone: an existing ledger's own code is already in client and
    // would be refused as a duplicate.
    if (screen.addnew) {
        const txprops* code = hook::FieldOfColumn(screen, QStringLiteral("CODE"));
        QString typed = code ? hook::textOf(code->cont) : QString();
        if (!core::IsValueAbsent(QStringLiteral("S"), typed, QStringLiteral("code"),
                                 QStringLiteral("client"))) {
            ui::msgBox(QStringLiteral("Ledger Code already exists"));
            return QStringLiteral("R");
        }
    }
    core::ColumnValues cols;
    LedgerValues v;
    // One pass does two jobs: each field becomes a column to save, and four of them are also kept
    // in v. The column name is trimmed and upper-cased for the comparison, so a source written
    // "opbal " still counts as OPBAL. Code and group are fitted to the field's lenc, the form used
    // for the lookup and the voucher below.
    for (const txprops& f : screen.contcol) {
        const base::Value value = hook::EditorValueOf(screen, f);
        core::AddColumnValue(cols, f.csource, value);
        const QString column = f.csource.trimmed().toUpper();
        if (column == QLatin1String("CODE")) v.code = core::LeftJustify(value, f.lenc);
        if (column == QLatin1String("GRP")) v.group = core::LeftJustify(value, f.lenc);
        if (column == QLatin1String("OPBALDC")) v.side = core::ToStr(value);
        if (column == QLatin1String("OPBAL")) v.opening = core::ToDbl(value);
    }
    // The sub group is not taken from the user's entry but copied from the chosen group's row in
    // pgroup. This has to follow the loop, since v.group is filled there, and it sets sgrp after
    // the screen's own columns have been collected.
    core::SetColumnValue(
        cols, QStringLiteral("sgrp"),
        base::Value(core::LookupWhere(QStringLiteral("code"), v.group, QStringLiteral("pgroup"),
                                      QStringLiteral("subgrp"))));
    const bool adding = screen.addnew;
    // A new ledger has no stored key yet, so its typed code serves; an existing one is found by
    // the key the screen is standing on.
    const QString key = adding ? v.code : screen.currentKey();
    RunInTransaction([&](db::Connection& c) {
        SaveScreenRow(screen, cols, key, c);
        CreateOpeningBalanceVoucher(v.code, v.opening, v.side);
    });
    return QStringLiteral("X");
}

// The edited rows of the bulk-edit grid: each written with its opening balance.
QString saveLedgersFromGrid(frmMultiupdate& grid) {
    // The transaction is opened around the whole loop, not once per row, so the edited rows are
    // committed together.
    RunInTransaction([&](db::Connection& c) {
        ForEachEditedRow(
            grid, [&](const QString& code, core::ColumnValues& cols, const GridCell& cell) {
                // The row is written through the transaction's own connection, and the code goes
                // through quote because the condition is passed as text, not as a bound parameter.
                core::SaveRecord(grid.tabname, QStringLiteral("U"), cols,
                                 QStringLiteral("code = ") + c.quote(code), &c);
                // A blank side counts as debit: a row with OPBAL 500 and nothing in OPBALDC is
                // posted as 500 D.
                const QString side = cell("OPBALDC");
                CreateOpeningBalanceVoucher(code, core::ToDbl(base::Value(cell("OPBAL"))),
                                            side.isEmpty() ? QStringLiteral("D") : side);
            });
    });
    return QStringLiteral("X");
}

// A ledger or a group is deleted only when nothing refers to it.
QString deleteGuarded(HookArgs& args, const QString& table, bool group) {
    dbformgrid* screen = hook::masterScreen(args);
    if (!screen) return QStringLiteral("E");
    const QString code = screen->currentKey();
    // The group test comes first so that the Fixed column is looked up for groups only, not in the
    // ledger table. The answer is kept here and acted on after the reference check.
    const bool fixed = group && core::ToBool(core::LookupWhere(QStringLiteral("code"), code, table,
                                                               QStringLiteral("Fixed")));
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete ") + code, ui::YesNo) != ui::Yes)
        return QStringLiteral("X");
    db::Connection& c = core::SharedConnection();
    // Runs a count query with the code as its one bound parameter; a count above zero means the
    // code is still referred to. An empty result counts as not used.
    const auto used = [&](const char* sql) {
        db::Recordset rs = c.query(QString::fromLatin1(sql), {base::Value(code)});
        return !rs.eof() && core::ToDbl(rs.value(0)) > 0;
    };
    // A ledger is held by transaction lines carrying its code in accounts.acode, a group by
    // ledgers carrying it in client.grp. Another table that refers to either needs its own count
    // here, before the delete.
    if (!group && used("select count(*) from accounts where acode = ?")) {
        ui::msgBox(
            QStringLiteral("Cannot Delete this ledger, as this is referred in Transactions "));
        return QStringLiteral("E");
    }
    if (group && used("select count(*) from client where grp = ?")) {
        ui::msgBox(QStringLiteral("Cannot Delete this Group, as this is referred in Ledgers "));
        return QStringLiteral("E");
    }
    // No group test is needed, because fixed stays false for a ledger.
    if (fixed) {
        ui::msgBox(QStringLiteral("Cannot Delete this Group, as this is Fixed"));
        return QStringLiteral("E");
    }
    // A table name cannot be bound as a parameter, so it is joined into the text; it comes from
    // the literals in the registrations below. The code itself is bound.
    c.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where code = ?"),
              {base::Value(code)});
    return QStringLiteral("X");
}

}  // namespace

// Fills two registries: record hooks, which answer a save or delete with a letter code, and field
// hooks, which answer true or false.
void RegisterLedgerHooks() {
    RecordHookRegistry& records = RecordHookRegistry::commfunc();
    records.add(QStringLiteral("chkOKCLIENT"), [](HookArgs& a) {
        return GuardedRecordHook(QStringLiteral("chkOKCLIENT"), [&] {
            // The same save hook serves two kinds of window. The master screen is tried first,
            // then the bulk-edit grid, and with neither the answer is C.
            if (dbformgrid* s = hook::masterScreen(a)) return saveLedgerFromScreen(*s);
            if (frmMultiupdate* g = hook::bulkEditGrid(a)) return saveLedgersFromGrid(*g);
            return QStringLiteral("C");
        });
    });
    records.add(QStringLiteral("chkDELCLIENT"), [](HookArgs& a) {
        return GuardedRecordHook(QStringLiteral("chkDELCLIENT"),
                                 [&] { return deleteGuarded(a, QStringLiteral("client"), false); });
    });
    records.add(QStringLiteral("chkDELPGROUP"), [](HookArgs& a) {
        return GuardedRecordHook(QStringLiteral("chkDELPGROUP"),
                                 [&] { return deleteGuarded(a, QStringLiteral("pgroup"), true); });
    });

    HookRegistry& c = HookRegistry::commfunc();
    c.add(QStringLiteral("chkopbaldcclient"), [](HookArgs& a) {
        if (!hook::isEnabled(a.control)) return true;
        // The side is upper-cased in the field itself, so a typed "d" is later saved as "D". A
        // blank is refused like any other text, and the refused text stays in the field for
        // correction.
        const QString side = hook::textOf(a.control).toUpper();
        hook::setTextOf(a.control, side);
        if (side == QLatin1String("D") || side == QLatin1String("C")) return true;
        ui::msgBox(QStringLiteral("Opening Balance can only be (D)ebit/(C)redit"));
        return false;
    });
    c.add(QStringLiteral("chkCCode"), [](HookArgs& a) {
        // A blank field is left alone here, so the ledger code may be omitted; only a typed one is
        // looked up.
        if (hook::isEnabled(a.control) && hook::isFilled(a.control))
            hook::pickInto(a.control,
                           {"CODE", "CLIENT", "select * from client ", "CODE", "CODE`NAME",
                            "Choose Party Group...", "", "addGrpClient"},
                           a.form);
        return true;
    });
    c.add(QStringLiteral("chksubgrpPGROUP"), [](HookArgs& a) {
        // Unlike chkCCode this one also runs on a blank field, so a group has to be chosen. The
        // fixed='Y' condition stands both in the list query and as a separate entry; change the
        // two together.
        if (hook::isEnabled(a.control))
            hook::pickInto(a.control,
                           {"CODE", "PGROUP", "select * from PGROUP where fixed='Y' ", "CODE",
                            "CODE`NAME", "Choose Group...", " fixed='Y' "},
                           a.form);
        return true;
    });
    c.add(QStringLiteral("chkwhencodeCLIENT"), [](HookArgs& a) {
        // The prefix list is offered on a blank field only, so a code already entered is not
        // replaced.
        if (hook::isEnabled(a.control) && !hook::isFilled(a.control))
            hook::pickInto(
                a.control,
                {"CODE", "PREMAS", "select * from PREMAS ", "CODE", "CODE", "Choose Prefix..."},
                a.form);
        return false;
    });
}

}  // namespace masters::detail
