#include "AccountingHooks.h"

#include "HookSupport.h"
#include "MasterServices.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "dbformgrid.h"
#include "frmMultiupdate.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace masters::detail {

void RunInTransaction(const std::function<void(db::Connection&)>& work) {
    db::Connection& c = core::SharedConnection();
    c.beginTransaction();
    try {
        work(c);
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

QString GuardedRecordHook(const QString& name, const std::function<QString()>& work) {
    try {
        return work();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Record hook ") + name, false, 1, &e);
        ui::msgBox(QStringLiteral("%1 : %2").arg(e.number()).arg(e.description()), ui::Critical);
        return QStringLiteral("R");
    }
}

bool RefusedBlankField(dbformgrid& screen, std::initializer_list<BlankRule> rules) {
    for (const txprops& f : screen.contcol) {
        const QString column = f.csource.trimmed().toUpper();
        for (const BlankRule& r : rules) {
            if (column != QLatin1String(r.column) || !hook::textOf(f.cont).trimmed().isEmpty())
                continue;
            ui::msgBox(QString::fromUtf8(r.message));
            if (f.cont) f.cont->setFocus();
            return true;
        }
    }
    return false;
}

void ForEachEditedRow(frmMultiupdate& grid,
                      const std::function<void(const QString& code, core::ColumnValues& cols,
                                               const GridCell& cell)>& work) {
    ui::Grid* g = grid.grid();
    const int last = g->cols() - 1;
    for (int r = 1; r < g->rows(); ++r) {
        const QString code = g->textMatrix(r, 0);
        if (g->textMatrix(r, last) != QLatin1String("Y") || code.trimmed().isEmpty()) continue;
        core::ColumnValues cols;
        for (int col = 1; col < last; ++col)
            core::AddColumnValue(cols, g->textMatrix(0, col).trimmed(),
                                 base::Value(g->textMatrix(r, col).trimmed()));
        core::SetColumnValue(cols, QStringLiteral("code"), base::Value(code));
        const GridCell cell = [g, r, last](const char* column) {
            for (int col = 1; col < last; ++col)
                if (g->textMatrix(0, col).trimmed().compare(QLatin1String(column),
                                                            Qt::CaseInsensitive) == 0)
                    return g->textMatrix(r, col).trimmed();
            return QString();
        };
        work(code, cols, cell);
    }
}

void SaveScreenRow(dbformgrid& screen, core::ColumnValues& cols, const QString& key,
                   db::Connection& conn) {
    if (screen.addnew)
        core::SaveRecord(screen.tabname, QStringLiteral("I"), cols, {}, &conn);
    else
        core::SaveRecord(screen.tabname, QStringLiteral("U"), cols,
                         QStringLiteral("code = ") + conn.quote(key), &conn);
}

namespace {
[[noreturn]] void notAvailable(const char* what) {
    throw base::Error(
        base::err::InvalidCall,
        QString::fromUtf8(what) + QStringLiteral(" cannot be posted in this version"));
}
}  // namespace

void CreateOpeningBalanceVoucher(const QString& acode, double balance, const QString& side) {
    const auto& post = masterServices().createOpeningBalanceVoucher;
    if (!post) notAvailable("The opening balance of a ledger");
    post(acode, balance, side);
}

void CreateOpeningStock(const QString& icode, const QString& account, double quantity) {
    const auto& post = masterServices().createOpeningStock;
    if (!post) notAvailable("The opening stock of an item");
    post(icode, account, quantity);
}

void ReverseBillStock(const QString& billNo, const QString& tc, const QString& icode) {
    const auto& reverse = masterServices().reverseBillStock;
    if (!reverse) notAvailable("The stock lines of an item");
    reverse(billNo, tc, icode);
}

void createItemhistory(const QString& icode, double irate, double prvrate, const QString& kind) {
    core::ColumnValues cols;
    core::AddColumnValue(cols, QStringLiteral("icode"), base::Value(icode));
    core::AddColumnValue(cols, QStringLiteral("rate"), base::Value(irate));
    core::AddColumnValue(cols, QStringLiteral("hdate"), base::Value(base::DateTime::today()));
    core::AddColumnValue(
        cols, QStringLiteral("igrp"),
        base::Value(core::LookupWhere(QStringLiteral("code"), icode, QStringLiteral("item"),
                                      QStringLiteral("grp"))));
    core::AddColumnValue(cols, QStringLiteral("oldrate"), base::Value(prvrate));
    core::AddColumnValue(cols, QStringLiteral("type"), base::Value(kind));
    core::SaveRecord(QStringLiteral("itemhistory"), QStringLiteral("I"), cols);
}

namespace {

bool barcodeFree(const QString& number) {
    QString probe = number;
    return core::IsValueAbsent(QStringLiteral("S"), probe, QStringLiteral("barcode"),
                               QStringLiteral("item"));
}

// A draw from BAR; "" when the series has no more numbers (a counter at its
// largest value refuses to wrap to numbers handed out before).
std::optional<QString> draw() {
    QString previous;
    try {
        return core::NextCounterValue(QStringLiteral("BAR"), previous);
    } catch (const base::Error& e) {
        if (e.number() != base::err::Overflow) throw;
        return std::nullopt;
    }
}

// The counter's value as stored now.
QString counterValue(const QString& fallback) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select cvalue from ccounter where code = 'BAR'"));
    return rs.eof() ? fallback : core::ToStr(rs.value(0)).trimmed();
}

}  // namespace

QString NextFreeBarcode(bool* noSeries) {
    if (noSeries) *noSeries = false;
    std::optional<QString> drawn = draw();
    if (drawn && drawn->isEmpty()) {
        if (noSeries) *noSeries = true;
        return {};
    }
    QString reference = drawn.value_or(QString());
    for (;;) {
        if (drawn && barcodeFree(*drawn)) return *drawn;
        const QString last = drawn.value_or(QString());
        if (drawn) {
            drawn = draw();
            if (drawn && *drawn > reference) continue;
        }
        ui::msgBox(
            QStringLiteral("Sorry no new BArcode number can be generated in the current "
                           "series, Please provide me a new series"));
        const std::optional<QString> typed =
            ui::inputBox(QStringLiteral("Please enter new barcode number "));
        // No new number: the barcode is left out rather than asked for again
        // and again.
        if (!typed || typed->trimmed().isEmpty()) return {};
        // Only while the counter still holds what this workstation last saw.
        core::SetCounterValue(QStringLiteral("BAR"), *typed, drawn.value_or(counterValue(last)),
                              false);
        drawn = *typed;
        reference = *typed;
    }
}

}  // namespace masters::detail
