// The group and item records of the accounting tables' masters, the barcode
// check of an item, and the fields that hold a code of another accounting
// table (party groups, item groups, ledgers, categories, sales-tax heads and
// forms).
#include <QFileInfo>

#include "AccountingHooks.h"
#include "HookSupport.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "dbformgrid.h"
#include "detail/HookRegistration.h"
#include "platform/ui/Prompter.h"

namespace masters::detail {

namespace {

using hook::PickWhen;

// The party group on the master screen: its code and sub group must be filled.
QString savePartyGroup(dbformgrid& screen) {
    if (RefusedBlankField(screen, {{"SUBGRP", "Cannot leave sub group empty"},
                                   {"CODE", "Cannot leave CODE empty"}}))
        return QStringLiteral("R");
    core::ColumnValues cols;
    for (const txprops& f : screen.contcol)
        core::AddColumnValue(cols, f.csource, hook::EditorValueOf(screen, f));
    SaveScreenRow(screen, cols, screen.currentKey(), core::SharedConnection());
    return QStringLiteral("X");
}

// An item or item group is deleted only when no stock line or item names it.
QString deleteUnused(HookArgs& args, const char* usage, const char* table, const char* refused) {
    dbformgrid* screen = hook::masterScreen(args);
    if (!screen) return QStringLiteral("E");
    const QString code = screen->currentKey();
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete ") + code, ui::YesNo) != ui::Yes)
        return QStringLiteral("X");
    db::Connection& c = core::SharedConnection();
    db::Recordset rs = c.query(QString::fromLatin1(usage), {base::Value(code)});
    if (!rs.eof() && core::ToDbl(rs.value(0)) > 0) {
        ui::msgBox(QString::fromUtf8(refused));
        return QStringLiteral("E");
    }
    c.execute(QStringLiteral("delete from ") + QString::fromLatin1(table) +
                  QStringLiteral(" where code = ?"),
              {base::Value(code)});
    return QStringLiteral("X");
}

const std::vector<hook::PickHook>& codePicks() {
    static const std::vector<hook::PickHook> picks = {
        {"chkCLIENTCATEGORY",
         PickWhen::EnabledAndFilled,
         {"CODE", "CATEGORY", "select * from CATEGORY ", "CODE", "CODE`NAME", "Choose Item..."}},
        {"chkLabourType",
         PickWhen::Filled,
         {"code", "lbrtyp", "select * from lbrtyp", "Name", "Code`Name"}},
        {"chkGrpItem",
         PickWhen::Filled,
         {"code", "IGROUP", "select * from igroup", "Name", "Code`Name"}},
        {"chkGrpCLIENT",
         PickWhen::Enabled,
         {"code", "PGROUP", "select * from pgroup", "Name", "Code`Name"}},
        {"chkIsection",
         PickWhen::Enabled,
         {"code", "sectmast", "select * from sectmast", "code", "Code`Name"}},
        {"chkClientCode",
         PickWhen::EnabledAndFilled,
         {"CODE", "CLIENT", "select * from client ", "CODE", "CODE`NAME", "Choose Party ..."}},
        {"chkigrpCode",
         PickWhen::EnabledAndFilled,
         {"CODE", "igroup", "select * from igroup ", "CODE", "CODE`NAME", "Choose Item Group ..."}},
        {"chkGrpItemquorvel",
         PickWhen::Always,
         {"code", "IGROUP", "select * from igroup", "Name", "Code`Name"}},
        {"chkclfcodeItem",
         PickWhen::EnabledAndFilled,
         {"CODE", "classificationMast", "select * from classificationMast", "CODE", "CODE`NAME",
          "Choose Item Category..."}},
        {"chkTcTcmaster",
         PickWhen::EnabledAndFilled,
         {"CODE", "TCMaSTER", "select * from tcmaster", "CODE", "CODE`NAME",
          "Choose Trasnaction Code..."}},
        // The salesman of a ledger: any ledger's code is taken as typed, the list
        // offers the debtors.
        {"chkSmanClientMaster",
         PickWhen::EnabledAndFilled,
         {"code", "client", "select code,name from client where sgrp='DEBTOR'", "name", "code`name",
          "Select SalesMan for this ledger"}},
        {"CHKCODEPARTYSTAX",
         PickWhen::Enabled,
         {"code", "client", "select code,name from client ", "name", "code`name",
          "Select ledger ACCOUNT"}},
        {"CHKSTAXHEADPARTYSTAX",
         PickWhen::Enabled,
         {"code", "stax", "select code,name from stax ", "name", "code`name",
          "Select Sales Tax Head"}},
        {"CHKCNOTEPARTYSTAX",
         PickWhen::Enabled,
         {"code", "client", "select code,name from client ", "name", "code`name",
          "Select ledger ACCOUNT"}},
        {"chkAcodelinksale",
         PickWhen::Enabled,
         {"CODE", "Client", "select * from Client", "CODE", "CODE`NAME"}},
        {"chkTaxCatlinksale",
         PickWhen::Enabled,
         {"CODE", "STAX", "select * from STAX", "CODE", "CODE`NAME"}},
        {"chkformlinksale",
         PickWhen::EnabledAndFilled,
         {"CODE", "SALEMASTER", "select * from SALEMASTER", "CODE", "CODE`NAME"}},
    };
    return picks;
}

}  // namespace

void RegisterGroupItemHooks() {
    RecordHookRegistry& records = RecordHookRegistry::commfunc();
    records.add(QStringLiteral("chkOKPGROUP"), [](HookArgs& a) {
        return GuardedRecordHook(QStringLiteral("chkOKPGROUP"), [&] {
            dbformgrid* s = hook::masterScreen(a);
            return s ? savePartyGroup(*s) : QStringLiteral("E");
        });
    });
    // The screen re-reads its rows itself before an edit.
    records.add(QStringLiteral("chkEDITCLIENT"), [](HookArgs&) { return QStringLiteral("C"); });
    records.add(QStringLiteral("chkDELITEM"), [](HookArgs& a) {
        return GuardedRecordHook(QStringLiteral("chkDELITEM"), [&] {
            return deleteUnused(a, "select count(*) from billtr where icode = ?", "item",
                                "Cannot Delete this Item, as this is referred in Transactions ");
        });
    });
    records.add(QStringLiteral("chkDELIGROUP"), [](HookArgs& a) {
        return GuardedRecordHook(QStringLiteral("chkDELIGROUP"), [&] {
            return deleteUnused(
                a, "select count(*) from item where grp = ?", "igroup",
                "Cannot Delete this Item Group, as this is referred in Transactions ");
        });
    });

    HookRegistry& c = HookRegistry::commfunc();
    c.add(QStringLiteral("chkbarcode"), [](HookArgs& a) {
        if (!hook::isEnabled(a.control) || !hook::isFilled(a.control) || !hook::isAdding(a))
            return true;
        QString barcode = hook::textOf(a.control);
        if (core::IsValueAbsent(QStringLiteral("S"), barcode, QStringLiteral("barcode"),
                                QStringLiteral("item")))
            return true;
        ui::msgBox(QStringLiteral("Barcode number already exist. Pls. give new number"));
        return false;
    });
    c.add(QStringLiteral("chGrpArea"), [](HookArgs&) { return true; });
    hook::AddPickHooks(c, codePicks());
    // "ALL" stands for every tax category and stays as typed.
    c.add(QStringLiteral("chkstaxcatgvalidate"), [](HookArgs& a) {
        if (hook::isEnabled(a.control) && hook::isFilled(a.control) &&
            hook::textOf(a.control).trimmed().toUpper() != QLatin1String("ALL"))
            hook::pickInto(a.control,
                           {"code", "stax", "select code,name from stax", "name", "code`name"},
                           a.form);
        return true;
    });
    c.add(QStringLiteral("chkpicPathItem"), [](HookArgs& a) {
        if (!hook::isEnabled(a.control) || !hook::isFilled(a.control)) return true;
        if (QFileInfo::exists(hook::textOf(a.control))) return true;
        hook::setTextOf(a.control,
                        ui::prompter().openFile(QStringLiteral("Picture"),
                                                QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.gif "
                                                               "*.png)|*.bmp;*.jpg;*.jpeg;*.gif;"
                                                               "*.png|All files|*.*"),
                                                QString()));
        return true;
    });
}

}  // namespace masters::detail
