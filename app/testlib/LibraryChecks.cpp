/*
 * Runs two library-wide jobs from the menu: one records inconsistencies as findings, the other
 * repairs the membership table testlibtr. Each has a worker that does its database work in one
 * transaction and returns its result, and a handler that calls the worker, shows the outcome and
 * reports a base::Error. The diagnosis passes its findings to the report through table errdesc.
 * The repair adds rows first, then lists what is still loose, then renumbers and collects bad
 * rows, and deletes last; each step relies on the one before.
 */
#include "LibraryChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>

#include "LibraryScreens.h"
#include "TestLibRecords.h"
#include "TestLibServices.h"
#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/MachineInfo.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"
#include "app/core/TextUtilities.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

// The wait cursor for as long as the work runs, whichever way it ends.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
    // gives it even when an exception leaves the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

int RunSelfDiagnosis(db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    core::EnsureTable({QStringLiteral("item,item varchar(50) null"),
                       QStringLiteral("descr,descr varchar(50) null")},
                      QStringLiteral("ErrDesc"), &c);
    // The first column of a query is stored as the item of the finding, so a new check must select
    // the code to be shown there.
    struct Check {
        const char* finding;
        const char* query;
    };
    static const Check checks[] = {
        // Not "not in": a membership row without a composite code would hide
        // every finding of the check.
        {"Not in testlibtr",
         "select code from testlib t where ismain = 'Y' and not exists (select 1 from testlibtr r "
         "where r.mcode = t.code)"},
        {"Duplicate in testlibtr",
         "select mcode from testlibtr where mcode = scode group by mcode having count(*) > 1"},
        {"Duplicate in testlib", "select code from testlib group by code having count(*) > 1"},
        {"Not in TestLibHead",
         "select lcode from testlib where lcode not in (select code from testlibhead)"},
        {"Not in Department",
         "select dcode from testlib where dcode not in (select code from Dept)"},
    };
    // Counts rows, not distinct codes: three tests under a missing head H9 give three findings,
    // each with item H9.
    int findings = 0;
    Transaction t(c);
    // The old findings go in the same transaction that writes the new ones, so the table holds the
    // result of one run.
    c.execute(QStringLiteral("delete from errdesc"));
    for (const Check& check : checks) {
        db::Recordset rs = c.query(QLatin1String(check.query));
        for (; !rs.eof(); rs.moveNext(), ++findings)
            c.execute(QStringLiteral("insert into errdesc (item, descr) values (?, ?)"),
                      {core::ToStr(rs.value(0)), QLatin1String(check.finding)});
    }
    t.commit();
    return findings;
}

void mnuselfdiag_Click() {
    try {
        RunSelfDiagnosis();
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select * from errdesc"));
        printing::ReportColumns columns;
        printing::AddReportColumn(columns, QStringLiteral("Item"), QStringLiteral("Item"), 30);
        printing::AddReportColumn(columns, QStringLiteral("Descr"), QStringLiteral("descr"), 50);
        printing::ReportJob job;
        // The job holds a pointer to the recordset, so rs must stay alive until the preview
        // returns.
        job.rs = &rs;
        job.titles[0] = QStringLiteral("Selfdiagnosis");
        printing::RunPreviewReport(columns, job, false);
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Self Diagnosis"));
    }
}

QString UpdateBookingSerials(db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    // Reads the flags by column name, so each query whose rows it judges must select ispkg, ispf
    // and isgrp.
    auto composite = [](db::Recordset& rs) {
        return FlagSet(core::ToStr(rs.value(QStringLiteral("ispkg")))) ||
               FlagSet(core::ToStr(rs.value(QStringLiteral("ispf")))) ||
               FlagSet(core::ToStr(rs.value(QStringLiteral("isgrp"))));
    };
    const QString insert =
        QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)");

    // Main tests without rows of their own, and sub tests that belong to nothing.
    db::Recordset mains = c.query(QStringLiteral(
        "select code, sno, ispkg, ispf, isgrp from testlib t where ismain = 'Y' and not exists "
        "(select 1 from testlibtr r where r.mcode = t.code)"));
    // A main test becomes its own member, with its code in both columns and its own serial number.
    // Composites are passed over, since their rows name other tests.
    for (; !mains.eof(); mains.moveNext())
        if (!composite(mains))
            c.execute(insert, {mains.value(0), mains.value(0), core::ToDbl(mains.value(1))});
    db::Recordset subs =
        c.query(QStringLiteral("select code, grp, sno, ispkg, ispf, isgrp from testlib t where "
                               "ismain = 'N' and not exists "
                               "(select 1 from testlibtr r where r.scode = t.code)"));
    // Here the group-under code (grp) becomes the composite and the sub test its member: sub test
    // S1 with grp M1 and sno 3 gives the row M1, S1, 3.
    for (; !subs.eof(); subs.moveNext())
        if (!composite(subs))
            c.execute(insert, {subs.value(1), subs.value(0), core::ToDbl(subs.value(2))});

    // The tests that still cannot be booked, gathered before the deletions.
    QString notBookable;
    // After the inserts above, what remains here are composites without members and tests whose
    // ismain is neither Y nor N.
    db::Recordset loose = c.query(QStringLiteral(
        "select code, name, lcode, ispkg, ispf, isgrp from testlib t where not exists (select 1 "
        "from testlibtr r where r.mcode = t.code) and not exists (select 1 from testlibtr r where "
        "r.scode = t.code)"));
    for (; !loose.eof(); loose.moveNext()) {
        // The first flag set decides, in the order package, profile, group; a test with none is
        // listed under the name of its head.
        QString kind;
        if (FlagSet(core::ToStr(loose.value(3))))
            kind = QStringLiteral(" Package ");
        else if (FlagSet(core::ToStr(loose.value(4))))
            kind = QStringLiteral(" Profile ");
        else if (FlagSet(core::ToStr(loose.value(5))))
            kind = QStringLiteral(" Group ");
        else
            kind =
                QStringLiteral(" Under Head ") +
                core::LookupByCode(core::ToStr(loose.value(2)), QStringLiteral("testlibhead"), &c)
                    .trimmed() +
                QLatin1Char(' ');
        // A package P10 named Basic gives the entry " Package P10  Basic" and a line end.
        notBookable += kind + core::ToStr(loose.value(0)).trimmed() + QStringLiteral("  ") +
                       core::ToStr(loose.value(1)).trimmed() + QStringLiteral("\r\n");
    }

    // The membership rows, composite by composite.
    QStringList missing;
    QStringList subsAsMain;
    // The faulty codes are only collected during the walk and deleted after it, so no row
    // disappears while the recordset is still being read.
    QList<QPair<QString, QString>> misplaced;
    db::Recordset rows =
        c.query(QStringLiteral("select mcode, scode from testlibtr order by mcode"));
    rows.moveFirst();
    // One pass handles one composite. The inner loop moves the recordset on to the first row of
    // the next code, so this loop has no moveNext of its own; it depends on the order by mcode to
    // keep the rows of a code together.
    while (!rows.eof()) {
        const QString groupCode = core::ToStr(rows.value(0));
        const bool isComposite = IsCompositeTest(groupCode, &c);
        db::Recordset owner =
            c.query(QStringLiteral("select code, ismain from testlib where code = ?"), {groupCode});
        // A code without a test is missing; one whose test has ismain N may not act as composite.
        // An empty ismain is not taken as N, so those rows stay.
        if (owner.eof())
            missing << groupCode;
        else if (core::ToStr(owner.value(1)).trimmed().toUpper() == QLatin1String("N"))
            subsAsMain << core::ToStr(owner.value(0));
        for (; !rows.eof() &&
               core::TrimUpper(core::ToStr(rows.value(0))) == core::TrimUpper(groupCode);
             rows.moveNext()) {
            const QString member = core::ToStr(rows.value(1));
            db::Recordset m =
                c.query(QStringLiteral("select sno, ismain from testlib where code = ?"), {member});
            if (m.eof()) missing << member;
            // Members of a profile, package or group keep the number stored in their row, which is
            // their place in the composite. Just their existence is checked.
            if (isComposite) continue;
            const double sno = m.eof() ? 0 : core::ToDbl(m.value(0));
            const bool main = !m.eof() && FlagSet(core::ToStr(m.value(1)));
            // With T1 as the main test, the row T1, T1 is its own and takes the serial number of
            // T1; T1, T2 is misplaced when T2 is a main test too; T1, T3 with sub test T3 of sno 4
            // gets sno 4.
            if (core::TrimUpper(member) != core::TrimUpper(groupCode) && main)
                misplaced << qMakePair(groupCode, member);
            else
                c.execute(
                    QStringLiteral("update testlibtr set sno = ? where mcode = ? and scode = ?"),
                    {sno, groupCode, member});
        }
    }
    // A code without a test is removed in both roles, as composite and as member. The same code
    // may be in the list several times; repeating the deletion changes nothing.
    for (const QString& code : missing) {
        if (code.trimmed().isEmpty()) continue;
        c.execute(QStringLiteral("delete from testlibtr where mcode = ?"), {code});
        c.execute(QStringLiteral("delete from testlibtr where scode = ?"), {code});
    }
    // Only the rows under the sub test go; its own membership under a main test stays, as that is
    // what makes it bookable.
    for (const QString& code : subsAsMain)
        if (!code.trimmed().isEmpty())
            c.execute(QStringLiteral("delete from testlibtr where mcode = ?"), {code});
    // Both codes are needed in the condition, so that the main test keeps its own row and its
    // other members.
    for (const auto& [mcode, scode] : misplaced)
        if (!mcode.trimmed().isEmpty() && !scode.trimmed().isEmpty())
            c.execute(QStringLiteral("delete from testlibtr where mcode = ? and scode = ?"),
                      {mcode, scode});
    t.commit();
    return notBookable;
}

void mnuupdtTestlib_Click() {
    // It rewrites the memberships every booking expands: a manager's repair.
    if (!core::RequireManager(true)) return;
    // The second button is the default, so pressing Enter by habit does not start the rebuild.
    if (ui::msgBox(QStringLiteral("Are you sure that you want to update Booking Snos"),
                   ui::YesNo + ui::DefaultButton2) != ui::Yes)
        return;
    QString list;
    try {
        // Lives inside the try block, so the normal cursor is back before the catch block shows
        // its message.
        WaitCursor wait;
        list = UpdateBookingSerials();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Update Test Library for Booking Sno"));
        return;
    }
    // With nothing to list there is no message and NotBook.txt is not touched.
    if (list.trimmed().isEmpty()) return;
    const QString path = base::ProgramFolder::file(QStringLiteral("NotBook.txt"));
    ui::msgBox(QStringLiteral("List of not Bookable Tests saved in ") +
               QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + list);
    QFile file(path);
    // The rebuild is already committed here, so a file that cannot be opened costs just the
    // written list.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui::msgBox(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(path), ui::Critical);
        return;
    }
    // Opened without QIODevice::Text, so the "\r\n" already in the list is written unchanged.
    file.write((QStringLiteral("List of not Bookable Tests ") + list).toUtf8());
}

}  // namespace testlib
