#include "ApprovalRecords.h"

#include <QHash>
#include <QSet>

#include "app/core/AppState.h"
#include "app/core/ApprovalWithdrawal.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/LostCommit.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/Statements.h"
#include "app/results/ResultSave.h"

namespace approval {

namespace {

QString key(const QString& name) {
    return name.trimmed().toUpper();
}

QStringList column(db::Connection& conn, const QString& sql, const db::Params& params = {}) {
    QStringList values;
    for (db::Recordset rs = conn.query(sql, params); !rs.eof(); rs.moveNext())
        values << core::ToStr(rs.value(0));
    return values;
}

// The stamps of a booking and its test rows: the approver and the time, or
// neither (the zero date, as an empty date has always been stored).
void stampBooking(db::Connection& conn, const QString& labno, const QString& approver,
                  const base::DateTime& when, bool testRowsUploadAgain) {
    const QString where = QStringLiteral("labno = ?");
    core::WriteRow(QStringLiteral("LABM"),
                   {{QStringLiteral("ApprovedBy"), approver},
                    {QStringLiteral("ApprovalDate"), when},
                    {QStringLiteral("isUploaded"), 0}},
                   where, {labno}, &conn);
    core::RowValues tests{{QStringLiteral("ApprovedBy"), approver},
                          {QStringLiteral("ApprovalDate"), when}};
    if (testRowsUploadAgain) tests.push_back({QStringLiteral("isUploaded"), 0});
    core::WriteRow(QStringLiteral("LABTEST"), tests, where, {labno}, &conn);
}

}  // namespace

QStringList ApprovalUsers(db::Connection* connArg) {
    return column(core::ConnOr(connArg),
                  QStringLiteral("select ApprovalUser from Lab_Approval_SelectedUsers"));
}

QStringList OtherUsers(const QStringList& approvalUsers, db::Connection* connArg) {
    // The users in the order they were stored, as the whole rows of the keyless
    // table come. A read of the name column alone would be answered from the
    // index on the names, in name order, on one database and not on another.
    QStringList others;
    for (db::Recordset rs = core::ConnOr(connArg).query(QStringLiteral("SELECT * FROM UserRole"));
         !rs.eof(); rs.moveNext()) {
        const QString user = core::ToStr(rs.value(QStringLiteral("username")));
        if (!approvalUsers.contains(user, Qt::CaseSensitive)) others << user;
    }
    return others;
}

void SaveApprovalUsers(const QStringList& names, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // One transaction: a failure part way must not leave the laboratory with
    // fewer approvers than it had; again whole where the server ended it.
    core::SaveAgainOnConflict(conn, QStringLiteral("SaveApprovalUsers"), [&] {
        core::InTransaction(conn, [&] {
            conn.execute(QStringLiteral("delete from Lab_Approval_SelectedUsers"));
            for (const QString& name : names) {
                db::Recordset rs = conn.query(
                    QStringLiteral("select Description from UserRole where username = ?"), {name});
                const QString description =
                    rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
                core::WriteRow(QStringLiteral("Lab_Approval_SelectedUsers"),
                               {{QStringLiteral("ApprovalUser"), name},
                                {QStringLiteral("description"), description}},
                               {}, {}, &conn);
            }
        });
    });
}

bool IsListed(const QStringList& names, const QString& user) {
    for (const QString& n : names)
        if (key(n) == key(user)) return true;
    return false;
}

QString CompleteReportApprover(const QString& labno, const QStringList& approvalUsers,
                               db::Connection* connArg) {
    db::Recordset rs = core::ConnOr(connArg).query(
        QStringLiteral("select ApprovalUser, Status from Lab_Approval_Selection_Details where "
                       "labno = ?"),
        {labno});
    for (; !rs.eof(); rs.moveNext()) {
        const QString user = core::ToStr(rs.value(0));
        if (core::ToStr(rs.value(1)) == QLatin1String("Y") && !key(user).isEmpty() &&
            IsListed(approvalUsers, user))
            return user;
    }
    return {};
}

namespace {

// A save of approvals is named by its lab numbers; `work` says what the messages
// call it: saved (with the lab numbers), or withdrawn.
core::SavedBy approvalSavedBy(const QStringList& labnos,
                              core::SavedWork work = core::SavedWork::Saving) {
    return {
        QStringLiteral("the approval"),
        [labnos] {
            return (labnos.size() == 1 ? QStringLiteral("lab no. ") : QStringLiteral("lab nos. ")) +
                   labnos.join(QStringLiteral(", "));
        },
        nullptr, work};
}

// What undoes a withdrawal that found nothing of the user's to withdraw: a commit
// of no change whose answer was lost is never told as a withdrawal.
constexpr int kNothingWithdrawn = -1;

// A booking another desk deleted or cancelled takes no change of its approvals:
// the user is told so in the door's words.
void refuseGoneOrCancelled(const core::BookingState& s) {
    using core::BookingRefusal;
    if (!s.exists()) throw core::BookingRefused(BookingRefusal::Deleted, s);
    if (s.cancelled) throw core::BookingRefused(BookingRefusal::Cancelled, s);
}

// The test heads (testlib.lcode, trimmed and upper-cased) of the test codes of the
// pages, by code.
QHash<QString, QString> headsOf(const std::vector<const core::ResultPage*>& pages,
                                db::Connection& conn) {
    QStringList codes;
    for (const core::ResultPage* p : pages)
        for (const QString& c : p->codes())
            if (!codes.contains(c)) codes << c;
    QHash<QString, QString> heads;
    for (qsizetype start = 0; start < codes.size(); start += 500) {
        const QStringList part = codes.mid(start, 500);
        QStringList marks;
        db::Params params;
        for (const QString& c : part) {
            marks << QStringLiteral("?");
            params.push_back(c);
        }
        for (db::Recordset rs = conn.query(QStringLiteral("select code, lcode from testlib where "
                                                          "code in (") +
                                               marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                           params);
             !rs.eof(); rs.moveNext())
            heads.insert(key(core::ToStr(rs.value(0))), key(core::ToStr(rs.value(1))));
    }
    return heads;
}

// Whether a result of a test of the head, as stored now, differs from what the
// approver's window showed (a test booked or removed since counts too).
bool headChanged(const QString& head, const core::ResultPage& stored, const core::ResultPage& seen,
                 const QHash<QString, QString>& heads) {
    QStringList codes = stored.codes();
    for (const QString& c : seen.codes())
        if (!codes.contains(c)) codes << c;
    for (const QString& c : codes) {
        if (heads.value(c) != key(head)) continue;
        const core::RecordTexts now = stored.partsOf(c), then = seen.partsOf(c);
        if (now.fields().size() != then.fields().size()) return true;
        for (const auto& [name, text] : now.fields()) {
            const QString* was = then.find(name);
            if (!was || *was != text) return true;
        }
    }
    return false;
}

// The approval of a lab number, through the door: refused (core::BookingRefused)
// for a deleted or cancelled booking, one an approval user approved already (an
// approver who pressed Approve at the same moment as another is told who did), and
// results other than those the approver saw (`seen`, where given). Otherwise its
// approval rows replaced by one of the approver, the booking and its test rows
// stamped with the name and the server's time, in one transaction.
void approve(db::Connection& conn, const QString& labno, const QString& approver,
             bool testRowsUploadAgain, const core::ResultsVersion* seen) {
    core::SaveAgainOnConflict(conn, QStringLiteral("ApproveCompleteReport"), [&] {
        core::BookingDoor door(conn, core::BookingDoor::Draws::Nothing);
        core::InTransactionFindingOut(conn, approvalSavedBy({labno}), [&] {
            const core::BookingState s =
                door.enter(labno, {}, seen ? core::BookingDoor::Results : 0);
            using core::BookingRefusal;
            refuseGoneOrCancelled(s);
            const QStringList users = ApprovalUsers(&conn);
            for (const QString& a : s.approvers)
                if (!key(a).isEmpty() && IsListed(users, a)) {
                    core::BookingState by = s;
                    by.approvers = QStringList{a};
                    throw core::BookingRefused(BookingRefusal::ApprovedAlready, by);
                }
            if (seen && s.results != *seen)
                throw core::BookingRefused(BookingRefusal::ResultsChanged, s);
            conn.execute(
                QStringLiteral("delete from Lab_Approval_Selection_Details where labno = ?"),
                {labno});
            core::WriteRow(QStringLiteral("Lab_Approval_Selection_Details"),
                           {{QStringLiteral("Labno"), labno},
                            {QStringLiteral("ApprovalUser"), approver},
                            {QStringLiteral("Status"), QStringLiteral("Y")},
                            {QStringLiteral("Approval_date"), core::ServerNow(&conn)}},
                           {}, {}, &conn);
            stampBooking(conn, labno, approver, core::ServerNow(&conn), testRowsUploadAgain);
        });
        return true;
    });
}

// A change of a lab number's approvals: through the door, so that it waits for a
// save of the booking in flight and one waits for it; the work is given what the
// door read (with the result pages when `reads` asks). With `by`, a commit whose
// answer is lost is looked up as it says.
template <typename Work>
void throughTheDoor(db::Connection& conn, const QString& source, const QStringList& labnos,
                    Work work, const core::SavedBy* by = nullptr, int reads = 0) {
    core::SaveAgainOnConflict(conn, source, [&] {
        core::BookingDoor door(conn, core::BookingDoor::Draws::Nothing);
        const auto inside = [&] { work(door.enter(labnos, {}, reads)); };
        if (by)
            core::InTransactionFindingOut(conn, *by, inside);
        else
            core::InTransaction(conn, inside);
        return true;
    });
}

}  // namespace

void ApproveCompleteReport(const QString& labnoArg, const QString& user, db::Connection* connArg,
                           const core::ResultsVersion* seen) {
    approve(core::ConnOr(connArg), labnoArg.trimmed(), key(user), true, seen);
}

void ApproveFromRegister(const QString& labnoArg, const QString& user, db::Connection* connArg) {
    approve(core::ConnOr(connArg), labnoArg.trimmed(), user, false, nullptr);
}

bool WithdrawCompleteApproval(const QString& labnoArg, const QString& user,
                              db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString labno = labnoArg.trimmed();
    const core::SavedBy by = approvalSavedBy({labno}, core::SavedWork::Withdrawing);
    try {
        throughTheDoor(
            conn, QStringLiteral("WithdrawCompleteApproval"), {labno},
            [&](const std::vector<core::BookingState>& states) {
                refuseGoneOrCancelled(states.front());
                if (core::WriteRow(
                        QStringLiteral("Lab_Approval_Selection_Details"),
                        {{QStringLiteral("Status"), QStringLiteral("N")},
                         {QStringLiteral("Approval_date"), base::DateTime::zero()}},
                        QStringLiteral("ApprovalUser = ? and labno = ? and Status = 'Y'"),
                        {key(user), labno}, &conn) == 0)
                    throw base::Error(kNothingWithdrawn, QString(),
                                      QStringLiteral("WithdrawCompleteApproval"));
                stampBooking(conn, labno, QString(), base::DateTime::zero(), false);
            },
            &by);
    } catch (const base::Error& e) {
        if (e.number() != kNothingWithdrawn) throw;
        return false;
    }
    return true;
}

bool WithdrawFromRegister(const QString& labnoArg, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString labno = labnoArg.trimmed();
    const core::SavedBy by = approvalSavedBy({labno}, core::SavedWork::Withdrawing);
    try {
        throughTheDoor(
            conn, QStringLiteral("WithdrawFromRegister"), {labno},
            [&](const std::vector<core::BookingState>& states) {
                refuseGoneOrCancelled(states.front());
                // Another desk withdrew it meanwhile: nothing is written, nor said
                // to be withdrawn.
                if (states.front().approvers.isEmpty())
                    throw base::Error(kNothingWithdrawn, QString(),
                                      QStringLiteral("WithdrawFromRegister"));
                core::WithdrawCompleteReportApproval(labno, conn);
            },
            &by);
    } catch (const base::Error& e) {
        if (e.number() != kNothingWithdrawn) throw;
        return false;
    }
    return true;
}

QStringList HeadApprovers(const QString& dcode, const QString& head, bool allHeads,
                          db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QStringList read =
        allHeads
            ? column(conn,
                     QStringLiteral("select Username from LabTestLibApprovals where Dcode = ?"),
                     {dcode})
            : column(conn,
                     QStringLiteral("select Username from LabTestLibApprovals where Dcode = ? "
                                    "and Testlibhead = ?"),
                     {dcode, head});
    QStringList users;
    QSet<QString> seen;
    for (const QString& u : read)
        if (!seen.contains(key(u))) {
            seen.insert(key(u));
            users << u;
        }
    return users;
}

bool SavedForAllHeads(const QString& dcode, db::Connection* connArg) {
    db::Recordset rs = core::ConnOr(connArg).query(
        QStringLiteral("select max(isalltl) from LabTestLibApprovals where dcode = ?"), {dcode});
    return !rs.eof() && core::ToDbl(rs.value(0)) > 0;
}

void SaveHeadApprovers(const QString& dcode, const QString& head, bool allHeads,
                       const QStringList& departmentHeads, const QStringList& users,
                       db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    auto insert = [&](const QString& h, const QString& user) {
        core::WriteRow(QStringLiteral("LabTestLibApprovals"),
                       {{QStringLiteral("dcode"), dcode},
                        {QStringLiteral("Testlibhead"), h},
                        {QStringLiteral("Username"), user},
                        {QStringLiteral("isalltl"), allHeads ? 1 : 0}},
                       {}, {}, &conn);
    };
    core::SaveAgainOnConflict(conn, QStringLiteral("SaveHeadApprovers"), [&] {
        core::InTransaction(conn, [&] {
            if (allHeads) {
                conn.execute(QStringLiteral("delete from LabTestLibApprovals where dcode = ?"),
                             {dcode});
                for (const QString& h : departmentHeads) {
                    if (h.trimmed().isEmpty()) continue;
                    for (const QString& user : users)
                        if (!user.trimmed().isEmpty()) insert(h, user);
                }
            } else {
                // The department's heads keep the approvers they had through an all-heads
                // save, now as rows of their own heads: a head left with no approver
                // would count every later booking of it as approved by nobody.
                conn.execute(
                    QStringLiteral("update LabTestLibApprovals set isalltl = 0 where dcode "
                                   "= ? and isalltl = 1"),
                    {dcode});
                conn.execute(QStringLiteral("delete from LabTestLibApprovals where dcode = ? and "
                                            "Testlibhead = ?"),
                             {dcode, head});
                for (const QString& user : users)
                    if (!user.trimmed().isEmpty()) insert(head, user);
            }
        });
    });
}

std::vector<HeadRequest> LabRequests(const QString& labno, db::Connection* connArg) {
    return booking::RequestsInForce(labno, core::ConnOr(connArg));
}

int ApproveRequests(const QString& labno, const QString& user,
                    const std::vector<std::pair<QString, base::DateTime>>& ticks,
                    db::Connection* connArg, const core::ResultPage* seen) {
    if (ticks.empty()) return 0;
    db::Connection& conn = core::ConnOr(connArg);
    int approved = 0;
    // Only the user's own pending rows change: what other approvers ticked, and
    // what the booking save wrote meanwhile, stays as stored.
    const core::SavedBy by = approvalSavedBy({labno});
    throughTheDoor(
        conn, QStringLiteral("ApproveRequests"), {labno},
        [&](const std::vector<core::BookingState>& states) {
            const core::BookingState& s = states.front();
            refuseGoneOrCancelled(s);
            // A head is approved as the approver was shown its results.
            if (seen) {
                const QHash<QString, QString> heads = headsOf({&s.page, seen}, conn);
                for (const auto& [head, when] : ticks)
                    if (headChanged(head, s.page, *seen, heads))
                        throw core::BookingRefused(core::BookingRefusal::ResultsChanged, s);
            }
            approved = 0;
            std::vector<HeadRequest> inForce;
            bool read = false;
            for (const auto& [head, when] : ticks) {
                const qint64 written = core::WriteRow(
                    QStringLiteral("Lab_Approval_Request"),
                    {{QStringLiteral("Status"), QStringLiteral("Y")},
                     {QStringLiteral("Approval_date"), when}},
                    QStringLiteral("labno = ? and TestLibcode = ? and ApprovalUser = ? and "
                                   "AppReqd  <> 0 and Status = 'N'"),
                    {labno, head, key(user)}, &conn);
                approved += int(written);
                if (written > 0) continue;
                if (!read) inForce = booking::RequestsInForce(labno, conn);
                read = true;
                for (const HeadRequest& r : inForce) {
                    if (r.stored || !r.required || key(r.head) != key(head) ||
                        key(r.user) != key(user))
                        continue;
                    // The head's "not required" stood for a time it had no approver.
                    conn.execute(QStringLiteral("delete from Lab_Approval_Request where labno = ? "
                                                "and TestLibcode = ? and (AppReqd = 0 or AppReqd "
                                                "is null)"),
                                 {labno, r.head});
                    core::WriteRow(QStringLiteral("Lab_Approval_Request"),
                                   {{QStringLiteral("Labno"), labno},
                                    {QStringLiteral("ApprovalUser"), r.user},
                                    {QStringLiteral("Status"), QStringLiteral("Y")},
                                    {QStringLiteral("AppReqd"), 1},
                                    {QStringLiteral("TestLibcode"), r.head},
                                    {QStringLiteral("Approval_date"), when}},
                                   {}, {}, &conn);
                    ++approved;
                    break;
                }
            }
        },
        &by, seen ? core::BookingDoor::Results : 0);
    return approved;
}

std::vector<ListedRequest> PendingRequests(bool all, const base::DateTime& from,
                                           const base::DateTime& to, db::Connection* connArg) {
    db::Params params;
    QString filter = QStringLiteral("Status = 'N'");
    if (all) {
        filter += QStringLiteral(" or (Status = 'Y' and Approval_date >= ? and Approval_date < ?)");
        // The last day whole, its last minute too.
        params = {base::Value(from.datePart()), base::Value(to.datePart().addDays(1))};
    }
    db::Recordset rs = core::ConnOr(connArg).query(
        QStringLiteral("select r.labno, r.Status, r.ApprovalUser, r.TestLibcode, r.Approval_date, "
                       "h.name as testHeadname, m.tdate, m.patname, r.AppReqd from "
                       "(Lab_Approval_Request r left outer join TestLibHead h on h.code = "
                       "r.TestLibcode) left outer join labm m on m.labno = r.labno where r.labno "
                       "in (select labno from Lab_Approval_Request where ") +
            filter + QStringLiteral(") order by r.labno, r.TestLibcode"),
        params);
    std::vector<ListedRequest> out;
    for (; !rs.eof(); rs.moveNext()) {
        ListedRequest l;
        l.labno = core::ToStr(rs.value(0));
        l.request.status = core::ToStr(rs.value(1)).trimmed().toUpper();
        l.request.user = core::ToStr(rs.value(2));
        l.request.head = core::ToStr(rs.value(3));
        l.request.dated = !rs.value(4).isNull() && !rs.value(4).isEmpty();
        if (l.request.dated) l.request.date = core::ToDate(rs.value(4));
        l.request.headName = core::ToStr(rs.value(5));
        l.labDated = !rs.value(6).isNull() && !rs.value(6).isEmpty();
        if (l.labDated) l.labDate = core::ToDate(rs.value(6));
        l.patientName = core::ToStr(rs.value(7));
        l.request.required = core::ToDbl(rs.value(8)) != 0;
        out.push_back(l);
    }
    return out;
}

int SaveRequestChanges(const QString& user, const std::vector<RequestChange>& changes,
                       db::Connection* connArg, const std::vector<core::ResultPage>* seen,
                       std::vector<RequestRefusal>* refused) {
    if (refused) refused->clear();
    // Nothing changed writes nothing, and commits nothing whose answer could be lost.
    if (changes.empty()) return 0;
    db::Connection& conn = core::ConnOr(connArg);
    int written = 0;
    QStringList labnos;
    bool approving = false;
    for (const RequestChange& c : changes) {
        if (!labnos.contains(c.labno)) labnos << c.labno;
        approving = approving || c.approved;
    }
    QHash<QString, const core::ResultPage*> seenOf;
    if (seen)
        for (const core::ResultPage& p : *seen) seenOf.insert(key(p.labno), &p);
    // Ticks only taken back are a withdrawal, as the messages of a lost commit say.
    const core::SavedBy by =
        approvalSavedBy(labnos, approving ? core::SavedWork::Saving : core::SavedWork::Withdrawing);
    throughTheDoor(
        conn, QStringLiteral("SaveRequestChanges"), labnos,
        [&](const std::vector<core::BookingState>& states) {
            written = 0;
            if (refused) refused->clear();
            // What keeps a lab number's ticks from being stored: deleted or
            // cancelled meanwhile, a head approved whose results changed since
            // they were shown. Its ticks are left; the others are stored.
            QHash<QString, QString> refusal;
            std::vector<const core::ResultPage*> pages;
            for (const core::BookingState& s : states) {
                pages.push_back(&s.page);
                if (const core::ResultPage* p = seenOf.value(key(s.labno))) pages.push_back(p);
            }
            const QHash<QString, QString> heads =
                seen ? headsOf(pages, conn) : QHash<QString, QString>();
            for (const core::BookingState& s : states) {
                try {
                    refuseGoneOrCancelled(s);
                    const core::ResultPage* shown = seenOf.value(key(s.labno));
                    for (const RequestChange& c : changes)
                        if (shown && c.approved && key(c.labno) == key(s.labno) &&
                            headChanged(c.head, s.page, *shown, heads))
                            throw core::BookingRefused(core::BookingRefusal::ResultsChanged, s);
                } catch (const core::BookingRefused& r) {
                    refusal.insert(key(s.labno), r.description());
                }
            }
            for (const RequestChange& c : changes) {
                if (refusal.contains(key(c.labno))) continue;
                written += int(core::WriteRow(
                    QStringLiteral("Lab_Approval_Request"),
                    {{QStringLiteral("Status"),
                      c.approved ? QStringLiteral("Y") : QStringLiteral("N")},
                     {QStringLiteral("Approval_date"),
                      c.approved ? base::Value(c.when) : base::Value()}},
                    QStringLiteral("labno = ? and TestLibcode = ? and ApprovalUser = ? and AppReqd "
                                   "<> 0"),
                    {c.labno, c.head, key(user)}, &conn));
            }
            if (refused)
                for (const QString& l : labnos)
                    if (refusal.contains(key(l))) refused->push_back({l, refusal.value(key(l))});
        },
        &by, seen ? core::BookingDoor::Results : 0);
    return written;
}

}  // namespace approval
