/*
 * Changes and checks the test library where one change touches several rows: serial numbers, the
 * members of composites, and the bookings that hold a test. Membership lives in testlibtr, where
 * mcode is the composite and scode the member, and booked tests live in labtest. Removing a test
 * from bookings takes two calls: ApprovedBookingsOfTest tells which approvals would fall, and
 * RemoveTestFromBookings goes ahead only if the caller's agreed list covers them. Functions that
 * take an optional connection resolve it through core::ConnOr, and changes that belong together
 * share a Transaction.
 */
#include "LibraryChanges.h"

#include <QHash>
#include <QSet>

#include "LibraryScreens.h"
#include "TestLibRecords.h"
#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/ApprovalWithdrawal.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/SaveAgain.h"
#include "app/core/TextUtilities.h"

namespace testlib {

namespace {

// Gives the first column of the first row, or 0 when the query returns no row, so callers need no
// check of their own.
double count(db::Connection& c, const QString& sql, const db::Params& values) {
    db::Recordset rs = c.query(sql, values);
    return rs.eof() ? 0 : core::ToDbl(rs.value(0));
}

// Writes the numbers as given and swaps nothing itself: to exchange A at 1 with B at 2, the caller
// passes A with 2 and B with 1. The table name goes into the SQL text because it cannot be bound
// as a parameter; the callers here pass fixed names.
void exchangeRowSerials(const QString& table, const QString& codeA, double snoA,
                        const QString& codeB, double snoB, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    const QString sql =
        QStringLiteral("update %1 set sno = ?, isUploaded = 0 where code = ?").arg(table);
    c.execute(sql, {snoA, codeA});
    c.execute(sql, {snoB, codeB});
    t.commit();
}

// Depth-first through the membership rows, a main test's own row left out.
bool reaches(db::Connection& c, const QString& from, const QString& target, QSet<QString>& seen,
             QStringList& path) {
    // Codes already visited are not entered again. This ends the search even if the stored rows
    // already form a loop, and a member shared by several composites is read once.
    if (seen.contains(core::TrimUpper(from))) return false;
    seen.insert(core::TrimUpper(from));
    db::Recordset rs =
        c.query(QStringLiteral("select scode from testlibtr where mcode = ?"), {from});
    for (; !rs.eof(); rs.moveNext()) {
        const QString member = core::ToStr(rs.value(0)).trimmed();
        if (member.isEmpty() || core::TrimUpper(member) == core::TrimUpper(from)) continue;
        // The path grows on the way down and is cut back after a dead end, so on success it holds
        // just the chain from the start to the target.
        path << member;
        if (core::TrimUpper(member) == core::TrimUpper(target) ||
            reaches(c, member, target, seen, path))
            return true;
        path.removeLast();
    }
    return false;
}

}  // namespace

// Counts labtest rows, not bookings, for the tests that stand under the head now. A booking with
// three tests of the head counts as three.
double BookedRowsOfHead(const QString& headCode, db::Connection* conn) {
    return count(core::ConnOr(conn),
                 QStringLiteral("select count(*) from labtest where tcode in (select code from "
                                "testlib where lcode = ?)"),
                 {headCode});
}

// A group is found in labtest by gcode and the other composites by bcode, so the wrong flag
// searches the wrong column and may report 0 for a composite that is booked.
double BookedRowsOfComposite(const QString& code, bool group, db::Connection* conn) {
    return count(core::ConnOr(conn),
                 group ? QStringLiteral("select count(*) from labtest where gcode = ?")
                       : QStringLiteral("select count(*) from labtest where bcode = ?"),
                 {code});
}

bool IsTestBooked(const QString& tcode, db::Connection* conn) {
    return count(core::ConnOr(conn), QStringLiteral("select count(*) from labtest where tcode = ?"),
                 {tcode}) > 0;
}

void ExchangeHeadSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                         db::Connection* conn) {
    exchangeRowSerials(QStringLiteral("testlibhead"), codeA, snoA, codeB, snoB, conn);
}

// Composites are rows of testlib too, so their own sno is exchanged there. Unlike
// ExchangeTestSerials, this leaves the numbers in testlibtr alone.
void ExchangeCompositeSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                              db::Connection* conn) {
    exchangeRowSerials(QStringLiteral("testlib"), codeA, snoA, codeB, snoB, conn);
}

// A test's serial is kept twice, in testlib and in the membership row of its group, and both get
// the new number in one transaction. Only the row under the test's own grp is changed; its place
// in other composites stays.
void ExchangeTestSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                         db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    for (const auto& [code, sno] : {std::pair{codeA, snoA}, std::pair{codeB, snoB}}) {
        db::Recordset rs =
            c.query(QStringLiteral("select grp from testlib where code = ?"), {code});
        const QString grp = rs.eof() ? QString() : core::ToStr(rs.value(0));
        c.execute(QStringLiteral("update testlib set sno = ?, isUploaded = 0 where code = ?"),
                  {sno, code});
        c.execute(QStringLiteral("update testlibtr set sno = ? where scode = ? and mcode = ?"),
                  {sno, code, grp});
    }
    t.commit();
}

// Numbers members by their place in the list, and a blank entry uses up its number: "A", "", "C"
// gives A 1 and C 3. It only updates, so a code that is not yet a member is not added.
void RenumberMembers(const QString& composite, const QStringList& membersInOrder,
                     db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    for (int i = 0; i < membersInOrder.size(); ++i)
        if (!membersInOrder[i].trimmed().isEmpty())
            c.execute(QStringLiteral("update testlibtr set sno = ? where mcode = ? and scode = ?"),
                      {double(i + 1), composite, membersInOrder[i]});
    t.commit();
}

// A row counts once it is marked performed or printed; either flag is enough, and a row with both
// counts once.
double BookedRowsWithResults(const QString& tcode, db::Connection* conn) {
    return count(core::ConnOr(conn),
                 QStringLiteral("select count(*) from labtest where tcode = ? and (isperf = 'Y' or "
                                "isprnt = 'Y')"),
                 {tcode});
}

namespace {

QStringList bookingsOfTest(const QString& tcode, db::Connection& c) {
    QStringList labnos;
    for (db::Recordset rs =
             c.query(QStringLiteral("select distinct labno from labtest where tcode = ?"), {tcode});
         !rs.eof(); rs.moveNext())
        labnos << core::ToStr(rs.value(0));
    return labnos;
}

// What taking the test out changes of a booking's page: that test's parts.
core::PageChange testTakenOut(const QString& tcode, db::Connection& c) {
    // The test's head is read from testlib, so this must run while the test's row is there;
    // otherwise the head is left empty. Both codes are trimmed and in upper case, as are the keys
    // ApprovedBookingsOfTest builds.
    db::Recordset rs = c.query(QStringLiteral("select lcode from testlib where code = ?"), {tcode});
    core::PageChange change;
    change.tests.insert(core::TrimUpper(tcode),
                        rs.eof() ? QString() : core::TrimUpper(core::ToStr(rs.value(0))));
    return change;
}

bool listedIn(const QStringList& labnos, const QString& labno) {
    for (const QString& l : labnos)
        if (core::TrimUpper(l) == core::TrimUpper(labno)) return true;
    return false;
}

}  // namespace

// Lists the bookings whose approval would be withdrawn if the test were taken out. It gathers each
// booking's approver and approved heads first and leaves the decision to WhatTheChangeWithdraws,
// the same rule RemoveTestFromBookings applies, so the list shown and the later check agree.
QStringList ApprovedBookingsOfTest(const QString& tcode, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    const core::PageChange change = testTakenOut(tcode, c);
    // Keyed by the trimmed upper-case booking number. When a booking has several approval rows,
    // the first one read supplies the approver.
    QHash<QString, QString> approver;
    // The approved heads of a booking come from several request rows and are gathered into a set.
    // A booking with no entry in either table is judged with an empty approver and an empty set.
    QHash<QString, QSet<QString>> heads;
    const QString ofTest =
        QStringLiteral(" and labno in (select labno from labtest where tcode = ?)");
    for (db::Recordset rs = c.query(QStringLiteral("select labno, ApprovalUser from "
                                                   "Lab_Approval_Selection_Details where "
                                                   "Status = 'Y'") +
                                        ofTest,
                                    {tcode});
         !rs.eof(); rs.moveNext())
        if (!approver.contains(core::TrimUpper(core::ToStr(rs.value(0)))))
            approver.insert(core::TrimUpper(core::ToStr(rs.value(0))),
                            core::ToStr(rs.value(1)).trimmed());
    for (db::Recordset rs = c.query(QStringLiteral("select labno, TestLibcode from "
                                                   "Lab_Approval_Request where Status = 'Y' and "
                                                   "AppReqd = 1") +
                                        ofTest,
                                    {tcode});
         !rs.eof(); rs.moveNext())
        heads[core::TrimUpper(core::ToStr(rs.value(0)))].insert(
            core::TrimUpper(core::ToStr(rs.value(1))));
    QStringList approved;
    for (const QString& labno : bookingsOfTest(tcode, c))
        if (!core::WhatTheChangeWithdraws(change, approver.value(core::TrimUpper(labno)),
                                          heads.value(core::TrimUpper(labno)), c)
                 .empty())
            approved << labno;
    approved.sort();
    return approved;
}

// Takes the test out of every booking that has it and withdraws the approvals this breaks. False
// means that an approved booking was not in agreedApproved and nothing was deleted. The body can
// run again after a conflict, so it keeps its state in locals that start afresh on each run.
bool RemoveTestFromBookings(const QString& tcode, const QStringList& agreedApproved,
                            db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    return core::SaveAgainOnConflict(c, QStringLiteral("RemoveTestFromBookings"), [&] {
        const QStringList listed = bookingsOfTest(tcode, c);
        // The door is declared before the transaction, so on leaving, by return or by error, the
        // transaction is destroyed first and the door after it.
        core::BookingDoor door(c);
        Transaction t(c);
        std::vector<core::BookingState> states = door.enter(listed);
        // A booking given the test before the door was entered: every booking's
        // writer waits at the save lock now, so none comes after this look.
        QStringList since;
        for (const QString& labno : bookingsOfTest(tcode, c))
            if (!listedIn(listed, labno)) since << labno;
        // If the first look found L1 and L2 and the second also finds L3, only L3 is entered here,
        // and its state joins the others so that its approval is checked too.
        if (!since.isEmpty()) {
            const std::vector<core::BookingState> more = door.enter(since);
            states.insert(states.end(), more.begin(), more.end());
        }
        const core::PageChange change = testTakenOut(tcode, c);
        // Withdrawals are collected for all bookings before the first delete. A booking without
        // agreement can then still stop the whole change, and the approvals are judged while the
        // test's rows are in place.
        std::vector<std::pair<QString, core::ApprovalAtStake>> withdrawn;
        for (const core::BookingState& s : states) {
            core::ApprovalAtStake stake =
                core::WhatTheChangeWithdraws(change, s.approver(), s.approvedHeads, c);
            if (stake.empty()) continue;
            // Approved since the user was told: asked again, nothing taken out.
            if (!listedIn(agreedApproved, s.labno)) return false;
            withdrawn.emplace_back(s.labno, std::move(stake));
        }
        // Culture rows and booked rows of the test go in the same transaction as the withdrawals
        // below, so no approval is left standing for a page that has lost the test.
        c.execute(QStringLiteral("delete from labtestcult where tcode = ?"), {tcode});
        c.execute(QStringLiteral("delete from labtest where tcode = ?"), {tcode});
        for (const auto& [labno, stake] : withdrawn) core::WithdrawApproval(labno, stake, c);
        t.commit();
        return true;
    });
}

// Removes the membership row alone. The composite's narration and discount are not worked out
// again here; SaveCompositeMembers does that.
void DeleteMember(const QString& composite, const QString& member, db::Connection* conn) {
    core::ConnOr(conn).execute(
        QStringLiteral("delete from testlibtr where mcode = ? and scode = ?"), {composite, member});
}

// Deletes the test only if it carries the flag of the kind the caller names, so a code of another
// kind is left alone. It returns silently when the column is unknown, the code is missing or the
// flag is not set.
void DeleteComposite(const QString& code, const QString& flagColumn, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    static const QStringList kinds = {QStringLiteral("ispf"), QStringLiteral("ispkg"),
                                      QStringLiteral("isgrp")};
    // The column name becomes part of the SQL text, so only these three names may pass.
    if (!kinds.contains(flagColumn.toLower())) return;
    db::Recordset rs = c.query(
        QStringLiteral("select %1 from testlib where code = ?").arg(flagColumn.toLower()), {code});
    if (rs.eof() || !FlagSet(core::ToStr(rs.value(0)))) return;
    DeleteTest(code, &c);
}

// Checks a proposed list before it is stored and returns the first loop as text, or an empty
// string if there is none. If A is to get member B, B holds C and C holds A, the result is "A > B
// > C > A"; A listed in itself gives "A > A".
QString CompositeCycle(const QString& composite, const QStringList& members, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    for (const QString& m : members) {
        const QString member = m.trimmed();
        if (member.isEmpty()) continue;
        // Path and visited set start afresh for each member, so the chain reported belongs to that
        // member alone.
        QStringList path{composite.trimmed(), member};
        QSet<QString> seen{core::TrimUpper(composite)};
        if (core::TrimUpper(member) == core::TrimUpper(composite) ||
            reaches(c, member, composite, seen, path))
            return path.join(QStringLiteral(" > "));
    }
    return {};
}

// Makes the stored membership equal to the list, then works out the composite's discount and, for
// a profile, its head. A loop is refused with an error before the transaction begins. Returns the
// members' total rate less the composite's own rate.
double SaveCompositeMembers(const QString& composite, const QStringList& members,
                            db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    const QString cycle = CompositeCycle(composite, members, &c);
    if (!cycle.isEmpty())
        throw base::Error(
            base::err::InvalidCall,
            QStringLiteral("%1 cannot be a member of itself: %2").arg(composite.trimmed(), cycle));
    Transaction t(c);
    db::Recordset row = c.query(
        QStringLiteral("select rate, ispkg, isgrp, ispf from testlib where code = ?"), {composite});
    const double rate = row.eof() ? 0 : core::ToDbl(row.value(0));
    const bool package = !row.eof() && FlagSet(core::ToStr(row.value(1)));
    const bool group = !row.eof() && FlagSet(core::ToStr(row.value(2)));
    // Package and group come before profile: a row flagged as a profile and also as a package is
    // not treated as a profile. A composite without a testlib row has rate 0 and no kind.
    const bool profile = !row.eof() && !package && !group && FlagSet(core::ToStr(row.value(3)));

    // Members are numbered by their place in the list; a place emptied keeps its
    // number unused. A test listed twice is one member, counted once.
    QSet<QString> kept;
    QStringList keptCodes;
    double total = 0;
    for (int i = 0; i < members.size(); ++i) {
        const QString member = members[i].trimmed();
        // The list "T1", "", "t1", "T2" stores T1 as number 1 and T2 as number 4, and the rate of
        // T1 enters the total once.
        if (member.isEmpty() || kept.contains(core::TrimUpper(member))) continue;
        kept.insert(core::TrimUpper(member));
        keptCodes << member;
        db::Recordset m =
            c.query(QStringLiteral("select rate from testlib where code = ?"), {member});
        if (!m.eof()) total += core::ToDbl(m.value(0));
        const double n = i + 1;
        // Asked, not judged by the rows an update changed: MariaDB counts a row
        // already holding the number as unchanged.
        if (count(c, QStringLiteral("select count(*) from testlibtr where mcode = ? and scode = ?"),
                  {composite, member}) > 0)
            c.execute(QStringLiteral("update testlibtr set sno = ? where mcode = ? and scode = ?"),
                      {n, composite, member});
        else
            c.execute(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)"),
                      {composite, member, n});
    }
    // A member taken off the list stops being booked with the composite.
    db::Recordset stored =
        c.query(QStringLiteral("select scode from testlibtr where mcode = ?"), {composite});
    for (; !stored.eof(); stored.moveNext()) {
        const QString member = core::ToStr(stored.value(0));
        if (!kept.contains(core::TrimUpper(member)))
            c.execute(QStringLiteral("delete from testlibtr where mcode = ? and scode = ?"),
                      {composite, member});
    }

    // Members at 100, 150 and 50 under a composite rate of 250 give a discount of 50; a composite
    // rate of 350 gives -50. The narration carries the figure for any kind, while disc gets it for
    // a package and 0 otherwise.
    const double discount = total - rate;
    c.execute(
        QStringLiteral("update testlib set narration = ?, disc = ?, isUploaded = 0 where code = ?"),
        {QStringLiteral("Discount of Rs. ") + PlainNumber(discount), package ? discount : 0.0,
         composite});
    // A profile takes the head of its first member in head order: with members under heads
    // numbered 3 and 1, the head numbered 1 wins. This must follow the inserts and deletes above,
    // since the query reads the stored rows. If no member has a known head, lcode stays as it was.
    if (profile) {
        db::Recordset heads =
            c.query(QStringLiteral(
                        "select h.code from testlibtr t inner join testlib l on l.code = t.scode "
                        "inner join testlibhead h on h.code = l.lcode where t.mcode = ? "
                        "order by h.sno, l.lcode, l.sno, l.code"),
                    {composite});
        if (!heads.eof())
            c.execute(QStringLiteral("update testlib set lcode = ?, isUploaded = 0 where code = ?"),
                      {core::ToStr(heads.value(0)), composite});
    }
    t.commit();
    return discount;
}

}  // namespace testlib
