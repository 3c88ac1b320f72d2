// The hooks of the item masters of the accounting tables: the save of an item
// with its barcode, rate history and opening stock, the barcode field, and the
// main group of an item group.
#include <QLineEdit>

#include "AccountingHooks.h"
#include "HookSupport.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "dbformgrid.h"
#include "detail/HookRegistration.h"
#include "frmMultiupdate.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace masters::detail {

namespace {

QString setting(const char* code, const char* fallback) {
    return core::GetSetting(base::Value(QString::fromLatin1(code)), QString::fromLatin1(fallback));
}

bool historyOn() {
    return core::ToBool(setting("syimhist", "N"));
}

QString openingAccount() {
    return setting("syimopbalac", "");
}

// Answers "R" before anything is written when CODE is blank, and "X" after the transaction, which
// tells the screen to skip its own save.
QString saveItemFromScreen(dbformgrid& screen) {
    if (RefusedBlankField(screen, {{"CODE", "Cannot leave CODE empty"}}))
        return QStringLiteral("R");
    const bool adding = screen.addnew;
    const bool rateShown =
        screen.RS1 && !screen.RS1->eof() && screen.RS1->fieldIndex(QStringLiteral("rate")) >= 0;
    // The old rate has to be taken before SaveScreenRow runs, since it is compared with the new
    // one afterwards. A new item counts as 0.
    const double oldRate =
        !adding && rateShown ? core::ToDbl(screen.RS1->value(QStringLiteral("rate"))) : 0;
    core::ColumnValues cols;
    QString code, barcode;
    double rate = 0, opening = 0;
    bool hasRate = false;
    int barcodeWidth = 0;
    for (const txprops& f : screen.contcol) {
        const base::Value value = hook::EditorValueOf(screen, f);
        core::AddColumnValue(cols, f.csource, value);
        const QString column = f.csource.trimmed().toUpper();
        if (column == QLatin1String("OPBAL")) opening = core::ToDbl(value);
        if (column == QLatin1String("RATE")) {
            rate = core::ToDbl(value);
            hasRate = true;
        }
        if (column == QLatin1String("CODE")) code = core::LeftJustify(value, f.lenc);
        if (column == QLatin1String("BARCODE")) {
            barcode = core::LeftJustify(value, f.lenc);
            barcodeWidth = f.lenc;
        }
    }
    // A number is generated only when the setting exists, is "Y" and the barcode is blank; a typed
    // barcode is left alone.
    if (core::SettingsHasKey(QStringLiteral("sygmbar")) &&
        setting("sygmbar", "N").toUpper() == QLatin1String("Y") && barcode.trimmed().isEmpty()) {
        barcode = NextFreeBarcode();
        // The loop has already put the blank barcode into cols, so the generated one must be set
        // there too. The width is 0 when no field is BARCODE, and the number then goes in
        // unadjusted.
        core::SetColumnValue(
            cols, QStringLiteral("BARCODE"),
            base::Value(barcodeWidth > 0 ? core::LeftJustify(barcode, barcodeWidth) : barcode));
    }
    // A new item is keyed by the typed code, an edited one by the key of the row the screen stands
    // on.
    const QString key = adding ? code : screen.currentKey();
    // The item, its rate history and its opening stock land together.
    RunInTransaction([&](db::Connection& c) {
        SaveScreenRow(screen, cols, key, c);
        // Going from 100 to 120 gives "I" and from 120 to 100 "D". Equal rates leave it empty, but
        // then no history is written; a new item with rate 0 also records none, as 0 equals the
        // old rate.
        QString kind;
        if (adding)
            kind = QStringLiteral("N");
        else if (oldRate < rate)
            kind = QStringLiteral("I");
        else if (oldRate > rate)
            kind = QStringLiteral("D");
        if (hasRate && historyOn() && oldRate != rate) createItemhistory(code, rate, oldRate, kind);
        // On an edit the reversal must come before the opening stock is created again, or the
        // earlier quantity would count beside the new one. An edit to 0 only reverses.
        if (!adding) ReverseBillStock(QString(), QStringLiteral("IO"), code);
        if (opening != 0) CreateOpeningStock(code, openingAccount(), opening);
    });
    return QStringLiteral("X");
}

QString saveItemsFromGrid(frmMultiupdate& grid) {
    // All edited rows share one transaction, so they are saved as a unit and not row by row.
    RunInTransaction([&](db::Connection& c) {
        ForEachEditedRow(grid, [&](const QString& code, core::ColumnValues& cols,
                                   const GridCell& cell) {
            // A grid without a rate column records no history.
            const bool hasRate = core::CollHasItemKey(cols, QStringLiteral("RATE"));
            const double rate = core::ToDbl(base::Value(cell("RATE")));
            if (hasRate && historyOn()) {
                // Read from the item table before SaveRecord overwrites the rate in it.
                const double oldRate = core::ToDbl(base::Value(core::LookupWhere(
                    QStringLiteral("code"), code, QStringLiteral("item"), QStringLiteral("rate"))));
                if (oldRate != rate) createItemhistory(code, rate, oldRate, QString());
            }
            // Passing the connection keeps this update inside the transaction; the code is quoted
            // because it becomes part of the condition's text.
            core::SaveRecord(grid.tabname, QStringLiteral("U"), cols,
                             QStringLiteral("code = ") + c.quote(code), &c);
            ReverseBillStock(QString(), QStringLiteral("IO"), code);
            CreateOpeningStock(code, openingAccount(), core::ToDbl(base::Value(cell("OPBAL"))));
        });
    });
    return QStringLiteral("X");
}

}  // namespace

// Must run before a screen looks these names up. Running it again replaces the same entries and
// adds no duplicates.
void RegisterItemHooks() {
    RecordHookRegistry::commfunc().add(QStringLiteral("chkOKITEM"), [](HookArgs& a) {
        return GuardedRecordHook(QStringLiteral("chkOKITEM"), [&] {
            if (dbformgrid* s = hook::masterScreen(a)) return saveItemFromScreen(*s);
            if (frmMultiupdate* g = hook::bulkEditGrid(a)) return saveItemsFromGrid(*g);
            // Called from any other form, the hook does nothing and lets that screen go on with
            // its own save.
            return QStringLiteral("C");
        });
    });

    // Being in commfunc, these are reached only from sites whose policy tries the second table:
    // MasterTextValidate finds them, GridTextValidate does not.
    HookRegistry& c = HookRegistry::commfunc();
    c.add(QStringLiteral("getbarcode"), [](HookArgs& a) {
        // Each path answers false, which suits sites that ignore the answer, such as those using
        // RunFieldHook; a validation site would take it as a refusal.
        if (!hook::isEnabled(a.control) || hook::isFilled(a.control)) return false;
        bool noSeries = false;
        const QString barcode = NextFreeBarcode(&noSeries);
        // Without a series the field gets the number a new series starts from.
        hook::setTextOf(a.control, noSeries ? QStringLiteral("100000") : barcode);
        return false;
    });
    c.add(QStringLiteral("chkmainigroup"), [](HookArgs& a) {
        if (!hook::isEnabled(a.control) || !hook::isFilled(a.control)) return true;
        const QString value = hook::textOf(a.control).toUpper();
        // The upper-cased text is written back before the test, so "y" becomes "Y" and passes,
        // while "q" is refused and shown as "Q".
        hook::setTextOf(a.control, value);
        if (value != QLatin1String("Y") && value != QLatin1String("N")) {
            ui::msgBox(QStringLiteral("Please enter Y/N"));
            return false;
        }
        if (dbformgrid* s = hook::masterScreen(a)) {
            if (txprops* main = hook::FieldOfColumn(*s, QStringLiteral("sgrp"));
                main && main->cont) {
                // A main group is its own main group.
                if (value == QLatin1String("Y")) {
                    QLineEdit* code = s->textBox(1);
                    hook::setTextOf(main->cont, code ? code->text() : QString());
                }
                // With "Y" the field holds the text of text box 1 and is locked; with "N" it is
                // opened and keeps its present text.
                main->cont->setEnabled(value == QLatin1String("N"));
            }
        }
        return true;
    });
    c.add(QStringLiteral("chkwhensgrp"), [](HookArgs& a) {
        if (hook::isEnabled(a.control))
            hook::pickInto(a.control,
                           {"CODE", "igroup", "select * from igroup ", "CODE", "CODE`NAME",
                            "Choose Item Group..."},
                           a.form);
        return true;
    });
}

}  // namespace masters::detail
