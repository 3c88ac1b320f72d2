/*
 * Works out which approvals a change to a lab number's page undoes, and undoes them. ChangeBetween
 * or AddWrittenChange gathers the changed parts into a PageChange, WhatTheChangeWithdraws turns
 * that into an ApprovalAtStake, AgreedTo compares it with what the user accepted, and
 * WithdrawApproval writes it. No function here opens a transaction, so the caller's has to span
 * both the reading and the writing.
 */
#include "ApprovalWithdrawal.h"

#include "Conversions.h"
#include "RowSave.h"
#include "TextUtilities.h"

namespace core {

namespace {

// Codes a statement names at most.
constexpr int kCodesPerRead = 500;

// A name that yields no test code counts as a booking line. A test already entered is left alone,
// so a head its writer supplied is not blanked.
void noteChanged(const QString& name, PageChange& change) {
    const QString code = PagePartCode(name);
    if (code.isEmpty())
        change.bookingLines = true;
    else if (!change.tests.contains(code))
        change.tests.insert(code, QString());
}

// The heads of the tests whose head the writer did not know, from the library as
// it stands; a test the library does not hold is its own head, as its requests
// were written at the booking.
void readHeads(QHash<QString, QString>& tests, db::Connection& conn) {
    QStringList unknown;
    for (auto t = tests.cbegin(); t != tests.cend(); ++t)
        if (t.value().trimmed().isEmpty()) unknown << t.key();
    // With 1200 unknown tests this runs three statements, naming 500, 500 and 200 codes.
    for (qsizetype start = 0; start < unknown.size(); start += kCodesPerRead) {
        const QStringList part = unknown.mid(start, kCodesPerRead);
        QStringList marks;
        db::Params params;
        for (const QString& code : part) {
            marks << QStringLiteral("?");
            params.push_back(code);
        }
        for (db::Recordset rs =
                 conn.query(QStringLiteral("select code, lcode from testlib where code in (") +
                                marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                            params);
             !rs.eof(); rs.moveNext()) {
            const QString code = TrimUpper(ToStr(rs.value(0)));
            // The check matters because operator[] would insert a code that is not among the
            // changed tests.
            if (tests.contains(code)) tests[code] = TrimUpper(ToStr(rs.value(1)));
        }
    }
    for (auto t = tests.begin(); t != tests.end(); ++t) {
        if (!t.value().isEmpty()) continue;
        // A code stored in other letters than the page names it by.
        db::Recordset rs = conn.query(
            QStringLiteral("select lcode from testlib where upper(code) = ?"), {t.key()});
        // Only a missing row makes the test its own head; a row with a blank lcode leaves the head
        // blank.
        t.value() = rs.eof() ? t.key() : TrimUpper(ToStr(rs.value(0)));
    }
}

}  // namespace

PageChange ChangeBetween(const ResultPage& before, const ResultPage& after) {
    PageChange change;
    for (const auto& [name, text] : before.texts.fields()) {
        const QString* now = after.texts.find(name);
        if (!now || *now != text) noteChanged(name, change);
    }
    // The first pass found changed and removed parts; parts that only the new page has show up
    // only from this side.
    for (const auto& [name, text] : after.texts.fields())
        if (!before.texts.find(name)) noteChanged(name, change);
    return change;
}

void AddWrittenChange(const RecordTexts& written, const ResultPage& stored, PageChange& change) {
    // Unlike ChangeBetween this looks one way only: a stored part that the written texts do not
    // name counts as unchanged.
    for (const auto& [name, text] : written.fields()) {
        const QString* now = stored.texts.find(name);
        if (!now || *now != text) noteChanged(name, change);
    }
}

ApprovalAtStake WhatTheChangeWithdraws(const PageChange& change, const QString& approver,
                                       const QSet<QString>& approvedHeads, db::Connection& conn) {
    ApprovalAtStake stake;
    if (change.empty() || (approver.trimmed().isEmpty() && approvedHeads.isEmpty())) return stake;
    stake.approver = approver.trimmed();
    QSet<QString> heads;
    if (change.bookingLines) {
        heads = approvedHeads;
    } else if (!approvedHeads.isEmpty()) {
        // A copy, because readHeads fills in the blank heads and the caller's change stays as it
        // was.
        QHash<QString, QString> tests = change.tests;
        readHeads(tests, conn);
        for (const QString& head : tests)
            if (approvedHeads.contains(TrimUpper(head))) heads.insert(TrimUpper(head));
    }
    stake.heads = QStringList(heads.begin(), heads.end());
    // A QSet has no dependable order; sorting gives the question and the updates the same order
    // each time. headNames is filled in this order, so both lists match by index.
    stake.heads.sort();
    for (const QString& head : stake.heads) {
        db::Recordset rs =
            conn.query(QStringLiteral("select name from testlibhead where code = ?"), {head});
        const QString name = rs.eof() ? QString() : ToStr(rs.value(0)).trimmed();
        stake.headNames << (name.isEmpty() ? head : name);
    }
    return stake;
}

bool AgreedTo(const ApprovalAtStake& agreed, const ApprovalAtStake& stake) {
    if (!stake.approver.isEmpty() &&
        stake.approver.compare(agreed.approver, Qt::CaseInsensitive) != 0)
        return false;
    // Agreement may cover more than the stake but not less: agreed heads A and B cover a stake of
    // A, while a stake of A and C is refused. An empty stake is covered by any agreement.
    for (const QString& head : stake.heads)
        if (!agreed.heads.contains(head)) return false;
    return true;
}

void WithdrawCompleteReportApproval(const QString& labno, db::Connection& conn) {
    WriteRow(QStringLiteral("Lab_Approval_Selection_Details"),
             {{QStringLiteral("Status"), QStringLiteral("N")},
              {QStringLiteral("Approval_date"), base::DateTime::zero()}},
             QStringLiteral("labno = ?"), {labno}, &conn);
    const QString where = QStringLiteral("labno = ?");
    WriteRow(QStringLiteral("LABM"),
             {{QStringLiteral("ApprovedBy"), QString()},
              {QStringLiteral("ApprovalDate"), base::DateTime::zero()},
              {QStringLiteral("isUploaded"), 0}},
             where, {labno}, &conn);
    WriteRow(QStringLiteral("LABTEST"),
             {{QStringLiteral("ApprovedBy"), QString()},
              {QStringLiteral("ApprovalDate"), base::DateTime::zero()}},
             where, {labno}, &conn);
}

void WithdrawApproval(const QString& labno, const ApprovalAtStake& stake, db::Connection& conn) {
    if (!stake.approver.isEmpty()) WithdrawCompleteReportApproval(labno, conn);
    // Requests whose AppReqd is not 1 keep their status. The date becomes null here, whereas the
    // complete report's rows take the zero date.
    for (const QString& head : stake.heads)
        conn.execute(QStringLiteral("update Lab_Approval_Request set Status = 'N', Approval_date "
                                    "= null where labno = ? and TestLibcode = ? and AppReqd = 1"),
                     {labno, head});
}

QString WithdrawalQuestion(const ApprovalAtStake& stake, const QString& saving) {
    QStringList what;
    if (!stake.approver.isEmpty())
        what << QStringLiteral("This report was approved by %1.").arg(stake.approver);
    if (!stake.heads.isEmpty())
        what << QStringLiteral("The results of %1 were approved.")
                    .arg(stake.headNames.join(QStringLiteral(", ")));
    // With an approver and two heads at stake, both sentences stand on the first line, the head
    // names parted by a comma, and the warning follows on the second.
    return what.join(QLatin1Char(' ')) + QStringLiteral("\nSaving ") + saving +
           QStringLiteral(
               " withdraws that approval, and the report must be approved again. Save the "
               "changes?");
}

}  // namespace core
