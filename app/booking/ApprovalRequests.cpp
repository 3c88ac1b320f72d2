/*
 * Keeps the approval rows of a lab number in step with its booked tests, and works out which
 * requests count when they are asked for. Saving and reading both reduce a test to its head and
 * take approvers from the same lookup, so both follow one approver list. The save inserts and
 * deletes rows; the read only queries, and adds in memory the requests that no row holds yet.
 * Lookups in memory compare heads and users trimmed and upper-cased, while the values written keep
 * their letter case.
 */
#include "ApprovalRequests.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "BookingServices.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/testlib/TestLibRecords.h"

namespace booking {

namespace {

// Makes one key of codes that differ only in letter case or outer blanks: " gl7 " and "GL7" both
// give "GL7".
QString key(const QString& code) {
    return code.trimmed().toUpper();
}

// The head of a test (testlib.lcode), read from the library as it stands now;
// the code itself for a test the library does not hold.
QString headOf(const QString& test, db::Connection& conn, QHash<QString, QString>& known) {
    // The cache belongs to one WriteApprovalRequests call: a test met twice, directly or through a
    // composite, is queried once, and the next save reads the library afresh.
    const auto it = known.constFind(key(test));
    if (it != known.constEnd()) return *it;
    db::Recordset rs =
        conn.query(QStringLiteral("select lcode from testlib where code = ?"), {test.trimmed()});
    const QString head = rs.eof() ? test.trimmed() : core::ToStr(rs.value(0)).trimmed();
    known.insert(key(test), head);
    return head;
}

// An approved row gets Y, AppReqd 0 and the server's time; a pending one gets N, AppReqd 1 and no
// approval date. RequestsInForce later tells the two kinds apart by AppReqd and the user, not by
// the status.
void insertRequest(db::Connection& conn, const QString& labNo, const QString& head,
                   const QString& user, bool approved) {
    core::ColumnValues c;
    core::AddColumnValue(c, QStringLiteral("ApprovalUser"), user);
    core::AddColumnValue(c, QStringLiteral("Labno"), labNo);
    core::AddColumnValue(c, QStringLiteral("Status"),
                         approved ? QStringLiteral("Y") : QStringLiteral("N"));
    core::AddColumnValue(c, QStringLiteral("AppReqd"),
                         approved ? QStringLiteral("0") : QStringLiteral("1"));
    core::AddColumnValue(c, QStringLiteral("TestLibcode"), head);
    if (approved) core::AddColumnValue(c, QStringLiteral("approval_date"), core::ServerNow(&conn));
    core::SaveRecord(QStringLiteral("Lab_Approval_Request"), QStringLiteral("I"), c, {}, &conn);
}

}  // namespace

void WriteApprovalRequests(const QString& labNo, const QStringList& bookedCodes, bool bookingLoaded,
                           db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    QSet<QString> requested;
    QStringList booked;  // upper-cased, in booking order
    // Without bookingLoaded the set starts empty, so every booked head gets new rows even if the
    // lab number already has some.
    if (bookingLoaded) {
        db::Recordset rs = conn.query(
            QStringLiteral("select testlibcode from lab_approval_request where labno = ?"),
            {labNo});
        for (; !rs.eof(); rs.moveNext()) {
            const QString head = key(core::ToStr(rs.value(0)));
            if (!head.isEmpty()) requested.insert(head);
        }
    }
    BookingTrace(QStringLiteral("frmAcceptTest"), QStringLiteral("SaveBtn"),
                 QStringLiteral("Before Lab_Approval_Request Table Entry"));
    QHash<QString, QString> heads;
    for (const QString& code : bookedCodes) {
        QStringList members;
        if (testlib::IsCompositeTest(code, &conn)) {
            db::Recordset rs =
                conn.query(QStringLiteral("select scode from testlibtr where mcode = ?"), {code});
            for (; !rs.eof(); rs.moveNext()) {
                const QString m = core::ToStr(rs.value(0));
                if (!m.trimmed().isEmpty()) members << m;
            }
        } else {
            members << code;
        }
        for (const QString& member : members) {
            const QString head = headOf(member, conn, heads);
            // A library test whose head is blank belongs to no head and asks for no approval.
            if (head.isEmpty()) continue;
            const QString headKey = key(head);
            if (!requested.contains(headKey)) {
                // An approver listed for the head stays its approver after his user
                // row is gone: the head waits for him rather than counting as
                // approved by nobody.
                const QStringList approvers = ApproversOfHeads({head}, conn).value(headKey);
                if (approvers.isEmpty()) insertRequest(conn, labNo, head, QString(), true);
                for (const QString& approver : approvers)
                    insertRequest(conn, labNo, head, approver, false);
                // Also stops repeats within this save: two tests under a head with two approvers
                // give two rows, not four.
                requested.insert(headKey);
            }
            // Heads that already had rows are listed too; otherwise the delete below would remove
            // the requests just kept.
            if (!booked.contains(headKey)) booked << headKey;
        }
    }
    // An empty SQL list is not valid, so a booking with no heads left has its own delete, which
    // clears the lab number's rows.
    if (booked.isEmpty())
        conn.execute(QStringLiteral("delete from lab_approval_request where labno = ?"), {labNo});
    else
        conn.execute(QStringLiteral("delete from lab_approval_request where labno = ? and "
                                    "(testlibcode is null or upper(testlibcode) not in ") +
                         core::SqlInList(booked) + QLatin1Char(')'),
                     {labNo});
}

QHash<QString, QStringList> ApproversOfHeads(const QStringList& heads, db::Connection& conn) {
    QHash<QString, QStringList> approvers;
    QStringList marks;
    db::Params params;
    // One placeholder is made for each head that is not blank, so marks and params stay equal in
    // length and order.
    for (const QString& h : heads) {
        if (h.trimmed().isEmpty()) continue;
        marks << QStringLiteral("?");
        params.push_back(h.trimmed());
    }
    // With nothing to look for, the query would end in an empty "in ()".
    if (params.empty()) return approvers;
    for (db::Recordset rs =
             conn.query(QStringLiteral("select testlibhead, username from "
                                       "labtestlibapprovals where testlibhead in (") +
                            marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                        params);
         !rs.eof(); rs.moveNext()) {
        const QString user = core::ToStr(rs.value(1));
        if (user.trimmed().isEmpty()) continue;
        // An entry is created only for a head with a named approver; callers read a missing head
        // as an empty list through value().
        QStringList& of = approvers[key(core::ToStr(rs.value(0)))];
        bool known = false;
        for (const QString& u : of) known = known || key(u) == key(user);
        if (!known) of << user;
    }
    return approvers;
}

std::vector<HeadRequest> RequestsInForce(const QString& labNo, db::Connection& conn) {
    // The heads of the booking's tests as the library has them now; a test the
    // library does not hold is its own head, as the booking save has it.
    QStringList heads;
    QHash<QString, QString> headNames;
    for (db::Recordset rs = conn.query(
             QStringLiteral(
                 "select labtest.tcode, testlib.code, testlib.lcode, testlibhead.name "
                 "from (labtest left outer join testlib on testlib.code = labtest.tcode) "
                 "left outer join testlibhead on testlibhead.code = testlib.lcode "
                 "where labtest.labno = ?"),
             {labNo});
         !rs.eof(); rs.moveNext()) {
        // The left join leaves testlib.code null when the library has no such test; the booked
        // code then serves as the head.
        const bool inLibrary = !rs.value(1).isNull();
        const QString head =
            (inLibrary ? core::ToStr(rs.value(2)) : core::ToStr(rs.value(0))).trimmed();
        // headNames doubles as the set of heads already met, so several tests of one head add it
        // once.
        if (head.isEmpty() || headNames.contains(key(head))) continue;
        heads << head;
        headNames.insert(key(head), core::ToStr(rs.value(3)));
    }

    std::vector<HeadRequest> stored;
    for (db::Recordset rs = conn.query(
             QStringLiteral("select r.Status, r.ApprovalUser, r.AppReqd, r.TestLibcode, "
                            "r.Approval_date, h.name, u.Description from (Lab_Approval_Request r "
                            "left outer join testlibhead h on h.code = r.TestLibcode) left outer "
                            "join userrole u on u.username = r.ApprovalUser where r.labno = ?"),
             {labNo});
         !rs.eof(); rs.moveNext()) {
        HeadRequest r;
        r.status = core::ToStr(rs.value(0)).trimmed().toUpper();
        r.user = core::ToStr(rs.value(1));
        r.required = core::ToDbl(rs.value(2)) != 0;
        r.head = core::ToStr(rs.value(3));
        r.dated = !rs.value(4).isNull() && !rs.value(4).isEmpty();
        if (r.dated) r.date = core::ToDate(rs.value(4));
        r.headName = core::ToStr(rs.value(5));
        r.userDescription = core::ToStr(rs.value(6));
        // Counts only the rows kept, so a skipped row with a blank head takes no number.
        r.readOrder = int(stored.size());
        if (key(r.head).isEmpty()) continue;
        // A head that has rows but no booked test now is still reported, under the name read with
        // its row.
        if (!headNames.contains(key(r.head))) {
            heads << r.head.trimmed();
            headNames.insert(key(r.head), r.headName);
        }
        stored.push_back(r);
    }

    const QHash<QString, QStringList> approvers = ApproversOfHeads(heads, conn);
    std::vector<HeadRequest> out;
    for (const QString& head : heads) {
        const QString headKey = key(head);
        const QStringList inForce = approvers.value(headKey);
        std::vector<HeadRequest> of;
        // Points into stored, which is complete by now; adding to it in this loop could leave the
        // pointer dangling.
        const HeadRequest* notRequired = nullptr;
        for (const HeadRequest& r : stored) {
            if (key(r.head) != headKey) continue;
            // Splits the head's rows: real requests go to the result, and of the rest only the
            // first is remembered, for use if the head ends up with no request at all.
            if (r.required && !key(r.user).isEmpty())
                of.push_back(r);
            else if (!notRequired)
                notRequired = &r;
        }
        // With approvers A and B and a stored approved row for A only, B gets a waiting request
        // here, so the report is not approved until B's is too.
        for (const QString& user : inForce) {
            bool has = false;
            for (const HeadRequest& r : of) has = has || key(r.user) == key(user);
            if (has) continue;
            HeadRequest r;
            r.head = head;
            r.headName = headNames.value(headKey);
            r.user = user;
            r.required = true;
            r.status = QStringLiteral("N");
            r.stored = false;
            of.push_back(r);
        }
        // Reached only when the head has no approver now, since the loop above would have added a
        // request for each.
        if (of.empty()) {
            if (notRequired) {
                HeadRequest r = *notRequired;
                // Whatever it says, a head nobody need approve is approved.
                r.status = QStringLiteral("Y");
                of.push_back(r);
            } else {
                HeadRequest r;
                r.head = head;
                r.headName = headNames.value(headKey);
                r.status = QStringLiteral("Y");
                r.stored = false;
                of.push_back(r);
            }
        }
        std::sort(of.begin(), of.end(), [](const HeadRequest& a, const HeadRequest& b) {
            return key(a.user) < key(b.user);
        });
        out.insert(out.end(), of.begin(), of.end());
    }
    // The sort is stable so that the order by user made above survives within each head.
    std::stable_sort(out.begin(), out.end(), [](const HeadRequest& a, const HeadRequest& b) {
        return key(a.head) < key(b.head);
    });
    return out;
}

// An empty list counts as approved: a lab number without heads has nobody to wait for.
bool RequestsApprove(const std::vector<HeadRequest>& requests) {
    for (const HeadRequest& r : requests)
        if (r.status != QLatin1String("Y")) return false;
    return true;
}

}  // namespace booking
