#include "ApprovalRequests.h"

#include <QHash>
#include <QSet>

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

QString key(const QString& code) {
    return code.trimmed().toUpper();
}

// The head of a test (testlib.lcode), read from the library as it stands now;
// the code itself for a test the library does not hold.
QString headOf(const QString& test, db::Connection& conn, QHash<QString, QString>& known) {
    const auto it = known.constFind(key(test));
    if (it != known.constEnd()) return *it;
    db::Recordset rs =
        conn.query(QStringLiteral("select lcode from testlib where code = ?"), {test.trimmed()});
    const QString head = rs.eof() ? test.trimmed() : core::ToStr(rs.value(0)).trimmed();
    known.insert(key(test), head);
    return head;
}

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
            if (head.isEmpty()) continue;
            const QString headKey = key(head);
            if (!requested.contains(headKey)) {
                // An approver listed for the head stays its approver after his user
                // row is gone: the head waits for him rather than counting as
                // approved by nobody.
                db::Recordset approvers =
                    conn.query(QStringLiteral("select a.username from "
                                              "labtestlibapprovals a left outer join userrole u on "
                                              "a.username = u.username where a.testlibhead = ?"),
                               {head});
                if (approvers.eof()) insertRequest(conn, labNo, head, QString(), true);
                for (; !approvers.eof(); approvers.moveNext())
                    insertRequest(conn, labNo, head, core::ToStr(approvers.value(0)), false);
                requested.insert(headKey);
            }
            if (!booked.contains(headKey)) booked << headKey;
        }
    }
    if (booked.isEmpty())
        conn.execute(QStringLiteral("delete from lab_approval_request where labno = ?"), {labNo});
    else
        conn.execute(QStringLiteral("delete from lab_approval_request where labno = ? and "
                                    "(testlibcode is null or upper(testlibcode) not in ") +
                         core::SqlInList(booked) + QLatin1Char(')'),
                     {labNo});
}

}  // namespace booking
