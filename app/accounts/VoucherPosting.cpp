#include "VoucherPosting.h"

#include <QRegularExpression>
#include <cmath>
#include <memory>

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/QueryError.h"
#include "app/core/RowSave.h"
#include "app/core/SqlDialect.h"
#include "platform/base/NumberText.h"

namespace accounts {

namespace {

// A move of the balance of the balance-table row keyed by the account code: only
// "C" (in any case, blanks aside) counts as credit, as in the balance check.
struct BalanceMove {
    QString acode;
    double amount = 0;
};

BalanceMove balanceMove(const QString& acode, double amount, const QString& drcr, bool takeBack) {
    const bool credit = drcr.trimmed().toUpper() == QLatin1String("C");
    return {acode, (credit != takeBack) ? -amount : amount};
}

// The moves as one statement: each row keyed by one of the codes gets the amounts
// of its codes added, in their order, as one update a move would.
std::pair<QString, db::Params> movesStatement(const QString& table,
                                              const std::vector<BalanceMove>& moves) {
    QString added, keys;
    db::Params params, keyParams;
    for (const BalanceMove& m : moves) {
        added += QStringLiteral(" + (case when labno = ? then ? else 0 end)");
        params.push_back(m.acode);
        params.push_back(m.amount);
        keys += keys.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        keyParams.push_back(m.acode);
    }
    params.insert(params.end(), keyParams.begin(), keyParams.end());
    return {QStringLiteral("update ") + table + QStringLiteral(" set bal = coalesce(bal, 0)") +
                added + QStringLiteral(" where labno in (") + keys + QLatin1Char(')'),
            std::move(params)};
}

void moveBalances(db::Connection& conn, const QString& table,
                  const std::vector<BalanceMove>& moves) {
    if (moves.empty()) return;
    const auto [sql, params] = movesStatement(table, moves);
    conn.execute(sql, params);
}

}  // namespace

QString CheckedIdentifier(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw base::Error(
            base::err::InvalidCall,
            QStringLiteral("Invalid table or column name [") + name + QLatin1Char(']'),
            QStringLiteral("accounts"));
    return name;
}

QString LabBalanceVoucherTypes() {
    return QStringLiteral("('LR','LP','PP')");
}

// A booking's rows are found by its lab number alone: the unary plus keeps the
// local file from seeking each voucher type apart through accounts(refno, tc),
// which costs more than reading the booking's few rows.
QString LabBalanceRows() {
    return QStringLiteral("accounts.acode = 'PCA' and +accounts.tc in ") + LabBalanceVoucherTypes();
}

QString LabBalanceSigned() {
    return core::SqlIif(QStringLiteral("accounts.drcr = 'C'"), QStringLiteral("-accounts.amt"),
                        QStringLiteral("accounts.amt"));
}

QString LabPaidPart() {
    return core::SqlIif(QStringLiteral("accounts.drcr = 'C'"), QStringLiteral("accounts.amt"),
                        QStringLiteral("0"));
}

namespace {

QString balanceRowsOf(const QString& labno) {
    return QStringLiteral(" from accounts where accounts.refno = ") + labno +
           QStringLiteral(" and ") + LabBalanceRows() + QStringLiteral(")");
}

}  // namespace

QString LabBalanceSql(const QString& labno) {
    return QStringLiteral("(select sum(") + LabBalanceSigned() + QStringLiteral(")") +
           balanceRowsOf(labno);
}

QString LabPaidSql(const QString& labno) {
    return QStringLiteral("(select sum(") + LabPaidPart() + QStringLiteral(")") +
           balanceRowsOf(labno);
}

namespace {

// Amounts are compared in whole paise: sums of doubles differ in their last bits
// (0.1 + 0.2 is not 0.3) where the money does not.
qint64 paise(double amount) {
    return std::llround(amount * 100);
}

QString sideOf(const voucher& v) {
    return v.drcr.trimmed().toUpper();
}

}  // namespace

namespace {

// The checks of a voucher before anything is read or written: its code, or the
// refusal (logged where the totals differ).
QString checkedVoucher(const VoucherRows& rows) {
    QString vcode;
    qint64 debit = 0, credit = 0;
    const QString reference = rows.empty() ? QString() : rows.front().active.toUpper();
    for (const voucher& v : rows) {
        vcode = v.vcode;
        (sideOf(v) == QLatin1String("D") ? debit : credit) += paise(v.amt);
        if (v.active.toUpper() != reference)
            throw base::Error(
                kVoucherRefused,
                QStringLiteral("Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) "),
                QStringLiteral("PostLabVouchers"));
    }
    if (debit != credit) {
        QString message = QStringLiteral("Voucher not saved (Debit <> Credit) \r\n");
        for (const voucher& v : rows)
            message +=
                QStringLiteral("    ") + v.acode + QStringLiteral("   ") + base::numberText(v.amt) +
                (sideOf(v) == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("C")) +
                QStringLiteral("\r\n");
        base::Error refused(kVoucherRefused, message, QStringLiteral("PostLabVouchers"));
        core::LogError(QStringLiteral("Error in voucher "), false, 1, &refused,
                       QStringLiteral("PostLabVouchers"));
        throw refused;
    }
    return vcode;
}

// A failure of the posting of voucher vcode, logged, raised as the caller receives
// it: a failure of the database's own stays one, so that its words are not shown.
[[noreturn]] void throwPostingFailure(const base::Error& e, const QString& vcode) {
    core::LogError(QStringLiteral("Error in voucher "), false, 1, &e,
                   QStringLiteral("PostLabVouchers"));
    const QString text = QStringLiteral("Error in voucher posting ") + vcode +
                         QString::number(e.number()) + QStringLiteral("  ") + e.description() +
                         QStringLiteral("  ") +
                         (e.source().isEmpty() ? QStringLiteral("PostLabVouchers") : e.source()) +
                         QStringLiteral(" View Error Log file for more details");
    if (core::IsDatabaseFailure(e))
        throw core::QueryError(e.number(), text, QString(), QString(), &e);
    throw base::Error(e.number(), text, QStringLiteral("PostLabVouchers"));
}

// Takes the voucher's earlier rows back from the balance table and deletes them.
void replaceEarlierRows(db::Connection& conn, const QString& table, const QString& where,
                        const db::Params& key) {
    db::Recordset old =
        conn.query(QStringLiteral("select acode, amt, drcr from accounts") + where, key);
    std::vector<BalanceMove> back;
    for (; !old.eof(); old.moveNext())
        back.push_back(balanceMove(core::ToStr(old.value(0)), core::ToDbl(old.value(1)),
                                   core::ToStr(old.value(2)), true));
    moveBalances(conn, table, back);
    conn.execute(QStringLiteral("delete from accounts") + where, key);
}

// What the voucher's rows move in the balance table, in their order.
void addMoves(const VoucherRows& rows, std::vector<BalanceMove>& moves) {
    for (const voucher& v : rows)
        if (v.amt != 0) moves.push_back(balanceMove(v.acode, v.amt, sideOf(v), false));
}

// The voucher's rows as written (rows of amount 0 are not).
void addWritten(const VoucherRows& rows, std::vector<core::ColumnValues>& written) {
    for (const voucher& v : rows) {
        if (v.amt == 0) continue;
        const QString side = sideOf(v);
        core::ColumnValues cols;
        core::AddColumnValue(cols, QStringLiteral("vcode"), v.vcode);
        core::AddColumnValue(cols, QStringLiteral("drcr"), side);
        core::AddColumnValue(cols, QStringLiteral("acode"), v.acode);
        core::AddColumnValue(cols, QStringLiteral("amt"), v.amt);
        core::AddColumnValue(cols, QStringLiteral("vdate"), core::ToDate(v.vdate));
        core::AddColumnValue(cols, QStringLiteral("narr"), v.desc);
        core::AddColumnValue(cols, QStringLiteral("tc"), v.tc);
        core::AddColumnValue(cols, QStringLiteral("active"), v.active);
        core::AddColumnValue(cols, QStringLiteral("billno"), v.billno);
        core::AddColumnValue(cols, QStringLiteral("RECTNO"), v.rectno);
        core::AddColumnValue(cols, QStringLiteral("chqno"), v.chqno);
        core::AddColumnValue(cols, QStringLiteral("chqdt"), v.chqdt);
        core::AddColumnValue(cols, QStringLiteral("bank"), v.bankname);
        core::AddColumnValue(cols, QStringLiteral("username"), core::app().currentUserName);
        core::AddColumnValue(cols, QStringLiteral("REFNO"), v.refno);
        written.push_back(std::move(cols));
    }
}

// The moves and the new rows of one voucher.
void writeVoucher(db::Connection& conn, const QString& table, const VoucherRows& rows) {
    std::vector<BalanceMove> moves;
    addMoves(rows, moves);
    moveBalances(conn, table, moves);
    // The voucher's rows are written together (one statement on a server).
    std::vector<core::ColumnValues> written;
    addWritten(rows, written);
    core::SaveRecords(QStringLiteral("accounts"), written, &conn);
}

}  // namespace

void PostLabVouchers(const VoucherRows& rows, const QString& billNo, const QString& tc,
                     const QString& balanceTable, db::Connection* connArg, bool newCode,
                     bool endsCallersTransaction) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString vcode = checkedVoucher(rows);
    const QString table = CheckedIdentifier(balanceTable);
    try {
        const auto post = [&] {
            // The voucher's earlier rows; a blank voucher code names no earlier
            // voucher, so the rows of other blank-coded postings are never taken
            // for its own.
            if (!billNo.trimmed().isEmpty())
                replaceEarlierRows(conn, table, QStringLiteral(" where billno = ? and tc = ?"),
                                   {billNo, tc});
            else if (!vcode.trimmed().isEmpty() && !newCode)
                replaceEarlierRows(conn, table, QStringLiteral(" where vcode = ?"), {vcode});
            writeVoucher(conn, table, rows);
        };
        if (endsCallersTransaction && conn.transactionLevel() > 0)
            post();
        else
            core::InTransaction(conn, post);
    } catch (const base::Error& e) {
        throwPostingFailure(e, vcode);
    }
}

namespace {

// The vouchers written one by one as PostLabVouchers would (their balance moves
// made already when `moved`), so that a failure names its voucher.
void postOneByOne(db::Connection& conn, const QString& table,
                  const std::vector<VoucherRows>& vouchers, const QStringList& codes, bool moved) {
    for (size_t i = 0; i < vouchers.size(); ++i) {
        try {
            if (moved) {
                std::vector<core::ColumnValues> written;
                addWritten(vouchers[i], written);
                core::SaveRecords(QStringLiteral("accounts"), written, &conn);
            } else {
                writeVoucher(conn, table, vouchers[i]);
            }
        } catch (const base::Error& e) {
            throwPostingFailure(e, codes[qsizetype(i)]);
        }
    }
}

}  // namespace

void PostNewLabVouchers(const std::vector<VoucherRows>& vouchers, const QString& balanceTable,
                        db::Connection* connArg, core::RowInserts* held,
                        core::RowInserts::Refused refused) {
    db::Connection& conn = core::ConnOr(connArg);
    QStringList codes;
    for (const VoucherRows& rows : vouchers) codes << checkedVoucher(rows);
    const QString table = CheckedIdentifier(balanceTable);
    // A statement the database refused has changed nothing: the vouchers are then
    // written one by one, so that the refusal names its voucher. Any other failure
    // (the server ended the transaction, the connection was lost) goes on as it came:
    // nothing is written after it.
    const auto oneByOne = [&](const base::Error& failure, bool moved) {
        if (!core::RefusedStatementOnly(failure, conn)) throw;
        postOneByOne(conn, table, vouchers, codes, moved);
    };
    std::vector<BalanceMove> moves;
    for (const VoucherRows& rows : vouchers) addMoves(rows, moves);
    // Sent with what the caller writes next, the moves first: a refusal of either
    // is met as below, the vouchers then written one by one in place of the rest.
    const bool together = held && held->together() && conn.dialect() == db::Dialect::MySql;
    const int group = together ? held->newGroup() : 0;
    const auto wroteAll = std::make_shared<bool>(false);
    const auto refusedMet = [&conn, table, vouchers, codes, refused, wroteAll](bool moved) {
        return [&conn, table, vouchers, codes, refused, wroteAll, moved](const base::Error& e) {
            if (!core::RefusedStatementOnly(e, conn)) throw;
            try {
                postOneByOne(conn, table, vouchers, codes, moved);
                *wroteAll = true;
            } catch (const base::Error& e) {
                if (refused) refused(e);
                throw;
            }
        };
    };
    bool movesHeld = false;
    if (together && !moves.empty()) {
        const auto [sql, params] = movesStatement(table, moves);
        movesHeld = held->hold(sql, params, {}, refusedMet(false), group);
    }
    if (!movesHeld) {
        try {
            moveBalances(conn, table, moves);
        } catch (const base::Error& e) {
            oneByOne(e, false);
            return;
        }
    }
    // Only a server writes the rows of several vouchers in one statement, which
    // either writes them all or none.
    if (conn.dialect() != db::Dialect::MySql) {
        postOneByOne(conn, table, vouchers, codes, true);
        return;
    }
    std::vector<core::ColumnValues> written;
    for (const VoucherRows& rows : vouchers) addWritten(rows, written);
    if (together) {
        try {
            held->insertAll(QStringLiteral("accounts"), written, refusedMet(true), group);
        } catch (const base::Error& e) {
            // No statement could be made of the rows: the moves go first, as above.
            if (!core::RefusedStatementOnly(e, conn)) throw;
            if (movesHeld) held->run();
            if (!*wroteAll) postOneByOne(conn, table, vouchers, codes, true);
        }
        return;
    }
    try {
        core::SaveRecords(QStringLiteral("accounts"), written, &conn);
    } catch (const base::Error& e) {
        oneByOne(e, true);
    }
}

}  // namespace accounts
