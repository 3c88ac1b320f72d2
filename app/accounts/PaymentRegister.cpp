/*
 * Keeps the payment register: it writes a receipt's row, translates pay modes, and answers what a
 * receipt or a lab number has received. SavePaymentRecord gathers the serial and patient name it
 * lacks, builds the columns, then inserts or updates. The reads come in add and take pairs around
 * core::ReadsTogether, so a caller can send them with its own: add returns an index, the caller
 * runs the batch, and take uses that index. Receipt figures come from the payment table, sums per
 * lab number from accounts.
 */
#include "PaymentRegister.h"

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/QueryError.h"
#include "app/core/RowSave.h"

namespace accounts {

namespace {

// The payment kinds of the screens and their letters in the register.
constexpr std::pair<const char*, const char*> kPayModes[] = {
    {"CASH", "C"}, {"BANK", "B"}, {"DRAFT", "D"}, {"CREDIT CARD", "R"}};

}  // namespace

// PayModeCode and PayModeName search the same table from opposite sides, so a pair added there
// serves both. " Credit card " gives "R", and "R" gives back "CREDIT CARD".
QString PayModeCode(const QString& payKind) {
    const QString k = payKind.trimmed().toUpper();
    for (const auto& [kind, code] : kPayModes)
        if (k == QLatin1String(kind)) return QLatin1String(code);
    return {};
}

QString PayModeName(const QString& code) {
    const QString c = code.trimmed().toUpper();
    for (const auto& [kind, letter] : kPayModes)
        if (c == QLatin1String(letter)) return QLatin1String(kind);
    return {};
}

// For cash rows of 300 and bank rows of 200, the debit account CASH gives 300 and any other
// account 200. With only the 300 in cash, another account finds no row of its mode and gets the
// whole 300. Rows of zero or less are not read, so a receipt having only those gives none, just as
// an unknown one does.
std::optional<double> ReceivedUnderReceipt(const QString& receiptNo, const QString& debitAccount,
                                           db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select paymode, amt from payment where rectno = ? and amt > 0"),
        {receiptNo});
    if (rs.eof()) return std::nullopt;
    const bool cash = debitAccount.trimmed().toUpper() == QLatin1String("CASH");
    double ofMode = 0, all = 0;
    bool anyOfMode = false;
    for (; !rs.eof(); rs.moveNext()) {
        const double amount = core::ToDbl(rs.value(1));
        all += amount;
        // Both sides are yes or no: a cash row counts for a cash account, a row of any other mode
        // for an account that is not cash.
        if ((core::ToStr(rs.value(0)).trimmed().toUpper() == QLatin1String("C")) == cash) {
            ofMode += amount;
            anyOfMode = true;
        }
    }
    return anyOfMode ? ofMode : all;
}

bool CounterPaymentRegistered(const QString& payType, double paid, const QString& receiptNo,
                              db::Connection* conn) {
    if (receiptNo.trimmed().isEmpty()) return false;
    const QString type = payType.trimmed().toUpper();
    if (type == QLatin1String("CASH")) return true;
    if (type != QLatin1String("CREDIT")) return false;
    // The register is only asked when nothing was paid; money taken settles the answer without a
    // query.
    return paid != 0 ||
           !core::ConnOr(conn)
                .query(QStringLiteral("select rectno from payment where rectno = ?"), {receiptNo})
                .eof();
}

namespace {

// A payment row that could not be written, logged, as the caller receives it.
[[noreturn]] void paymentRefused(const base::Error& e) {
    // Nothing is shown here: the caller's transaction is still open, and the
    // caller shows the message once it has rolled back.
    core::LogError(QStringLiteral("ERROR IN ADD PAYMENT"), false, 1, &e,
                   QStringLiteral("SavePaymentRecord"));
    // Both throws below carry the number QueryFailed, so the original number survives only inside
    // this text.
    const QString text = QStringLiteral("Error in Saving Accounts entry\r\n") +
                         QString::number(e.number()) + QLatin1Char(' ') + e.description();
    // A failure of the database's own stays one, so that its words are not shown.
    if (core::IsDatabaseFailure(e))
        throw core::QueryError(base::err::QueryFailed, text, QString(), QString(), &e);
    throw base::Error(base::err::QueryFailed, text, QStringLiteral("SavePaymentRecord"));
}

}  // namespace

bool SavePaymentRecord(const PaymentEntry& p, db::Connection* connArg, core::RowInserts* held) {
    db::Connection& conn = core::ConnOr(connArg);
    // True when the serial is given, no look for an existing row is needed, and the narration is
    // either written out or can be made from a name already read.
    const bool readsNothing = p.serial != 0 && p.alwaysInsert &&
                              (!p.narration.trimmed().isEmpty() || p.storedPatientName);
    // The held rows are sent before this method reads, so that its reads can see them. From here
    // on `held` is null and the row is written directly.
    if (held && !readsNothing) {
        held->run();
        held = nullptr;
    }
    try {
        // The answers go into a copy, as the caller's entry is const. Only what is missing is
        // asked for: the serial when it is 0, the name when the narration is blank and no name was
        // handed over.
        PaymentEntry read = p;
        {
            core::ReadsTogether reads;
            const PaymentRecordReads r =
                AddPaymentRecordReads(p.labNo, reads, p.serial == 0,
                                      p.narration.trimmed().isEmpty() && !p.storedPatientName);
            reads.run(conn);
            TakePaymentRecordReads(reads, r, read);
        }
        const int serial = read.serial;
        core::ColumnValues cols;
        core::AddColumnValue(cols, QStringLiteral("rectno"), p.receiptNo);
        core::AddColumnValue(cols, QStringLiteral("labno"), p.labNo);
        core::AddColumnValue(cols, QStringLiteral("paymode"), p.payMode);
        core::AddColumnValue(cols, QStringLiteral("chqno"), p.chequeNo);
        core::AddColumnValue(cols, QStringLiteral("bankname"), p.bankName);
        core::AddColumnValue(cols, QStringLiteral("pcode"), p.patientCode);
        core::AddColumnValue(cols, QStringLiteral("username"), p.userName);
        core::AddColumnValue(cols, QStringLiteral("amt"), p.amount);
        core::AddColumnValue(cols, QStringLiteral("drcr"), p.side);
        core::AddColumnValue(cols, QStringLiteral("chqdt"), p.chequeDate);
        core::AddColumnValue(cols, QStringLiteral("Bdate"), p.date);
        QString narration = p.narration;
        // Lab number 120 with the stored name PATIENT gives "Payment for PATIENT(120)". A booking
        // without a patient row leaves the name empty: "Payment for (120)".
        if (narration.trimmed().isEmpty())
            narration = QStringLiteral("Payment for ") +
                        read.storedPatientName.value_or(QString()) + QLatin1Char('(') + p.labNo +
                        QLatin1Char(')');
        core::AddColumnValue(cols, QStringLiteral("narr"), narration);
        // Part of updates as well as inserts, so saving a receipt again sets the mark back to 0.
        core::AddColumnValue(cols, QStringLiteral("isUploaded"), 0);
        // A row always inserted needs no look for the receipt's row.
        bool registered = false;
        if (!p.alwaysInsert) {
            db::Recordset existing = conn.query(
                QStringLiteral("select count(*) from payment where rectno = ?"), {p.receiptNo});
            registered = !existing.eof() && core::ToDbl(existing.value(0)) > 0;
        }
        if (!registered) {
            // Added only on this branch: the update below sends the columns without them, which is
            // how an existing row keeps its cancel flag and serial.
            core::AddColumnValue(cols, QStringLiteral("cancel"),
                                 p.cancelled ? QStringLiteral("Y") : QStringLiteral("N"));
            core::AddColumnValue(cols, QStringLiteral("sno"), serial);
            if (held)
                held->insert(QStringLiteral("payment"), cols, paymentRefused);
            else
                core::SaveRecord(QStringLiteral("payment"), QStringLiteral("I"), cols, {}, &conn);
        } else {
            // Never reached with held inserts, since those require alwaysInsert. The receipt
            // number is quoted because this condition is passed as text.
            core::SaveRecord(QStringLiteral("payment"), QStringLiteral("U"), cols,
                             QStringLiteral("rectno = ") + conn.quote(p.receiptNo), &conn);
        }
        return true;
    } catch (const base::Error& e) {
        // Always throws, so a caller sees either True or an exception, never False.
        paymentRefused(e);
    }
}

// An index left at -1 marks a read that was not asked for, and TakePaymentRecordReads then leaves
// that field of the entry alone.
PaymentRecordReads AddPaymentRecordReads(const QString& labNo, core::ReadsTogether& reads,
                                         bool serial, bool name) {
    PaymentRecordReads r;
    if (serial)
        r.serial = reads.add(QStringLiteral("max(sno)"), "n",
                             QStringLiteral(" from payment where labno = ?"), {labNo});
    if (name)
        r.name = reads.add(QStringLiteral("patient.name"), "t",
                           QStringLiteral(" from labm inner join patient on labm.pcode = "
                                          "patient.code where labm.labno = ?"),
                           {labNo});
    return r;
}

void TakePaymentRecordReads(core::ReadsTogether& reads, const PaymentRecordReads& read,
                            PaymentEntry& entry) {
    if (read.serial >= 0) {
        db::Recordset& rs = reads.rows(read.serial);
        // max() over no rows still returns one row, holding null, so a lab number's first payment
        // gets serial 1; a largest serial of 7 gives 8.
        entry.serial = rs.eof() || rs.value(0).isNull() ? 1 : int(core::ToDbl(rs.value(0))) + 1;
    }
    if (read.name >= 0) {
        db::Recordset& rs = reads.rows(read.name);
        // A name that is not found is stored as an empty text, not as no value, so the entry
        // counts as already read and is not looked up again.
        entry.storedPatientName = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    }
}

int AddAmountPaidRead(const QString& labNo, core::ReadsTogether& reads) {
    return reads.add(QStringLiteral("tc, amt"), "tn",
                     QStringLiteral(" from accounts where refno = ? and drcr = 'C' and tc in "
                                    "('LP','PP')"),
                     {labNo});
}

// Must follow reads.run. `rs` refers to the batch's own recordset and the loop moves it to its
// end, without rewinding it here.
double AmountPaidOf(core::ReadsTogether& reads, int read, int kind) {
    if (kind < 0 || kind > 2) return 0;
    double sum = 0;
    for (db::Recordset& rs = reads.rows(read); !rs.eof(); rs.moveNext()) {
        const QString tc = core::ToStr(rs.value(0)).trimmed().toUpper();
        // Rows of LP 200, PP 100 and PP 50 give 350 for kind 0, 200 for kind 1 and 150 for kind 2.
        if (kind == 0 || (kind == 1 && tc == QLatin1String("LP")) ||
            (kind == 2 && tc == QLatin1String("PP")))
            sum += core::ToDbl(rs.value(1));
    }
    return sum;
}

double AmountPaidForLab(const QString& labNo, int kind, db::Connection* connArg) {
    // Tested here as well as in AmountPaidOf, so an unknown kind costs no query.
    if (kind < 0 || kind > 2) return 0;
    db::Connection& conn = core::ConnOr(connArg);
    core::ReadsTogether reads;
    const int read = AddAmountPaidRead(labNo, reads);
    reads.run(conn);
    return AmountPaidOf(reads, read, kind);
}

}  // namespace accounts
