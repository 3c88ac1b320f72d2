// The indexes the lists and the period screens read through: made by the schema
// step where missing, once, and used by the period's queries.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include <QApplication>
#include <QMap>
#include <array>

#include "SchemaFixture.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/SqlDialect.h"
#include "app/core/StoreBills.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/LabNumberTables.h"
#include "app/core/schema/ListIndexes.h"
#include "app/core/schema/SchemaProgress.h"

using schematest::Backend;
using schematest::SchemaFixture;

namespace {

// Runs each test on a local SQLite file and on a MariaDB server. The two describe their indexes
// and query plans in different ways, so the tests branch on local(). The helpers read what the
// database really holds, not what the program declares, and compare names in upper case.
class ListIndexesTest : public SchemaFixture {
protected:
    // Every index of a table: its columns, upper-cased, by its name.
    QMap<QString, QStringList> indexes(const QString& table) {
        QMap<QString, QStringList> out;
        if (local()) {
            // The columns are appended in the order the index lists them, since covered() compares
            // by position.
            for (const db::IndexInfo& i : conn().indexes(table))
                for (const QString& c : i.columns) out[i.name.toUpper()] << c.toUpper();
        } else {
            // Ordering by seq_in_index puts the columns of each index in their real order; in any
            // other order the comparison of leading columns would mean nothing. database() keeps
            // out tables of the same name in other schemas.
            db::Recordset rs = conn().query(
                "select index_name, column_name from information_schema.statistics where "
                "table_schema = database() and table_name = ? order by index_name, seq_in_index",
                {table});
            for (int r = 0; r < rs.recordCount(); ++r)
                out[rs.cell(r, 0).toText().toUpper()] << rs.cell(r, 1).toText().toUpper();
        }
        return out;
    }
    // An index of the table begins with the columns.
    bool covered(const core::ListIndex& i) {
        for (const QStringList& have : indexes(i.table)) {
            QStringList wanted;
            for (const QString& c : i.columns) wanted << c.toUpper();
            // Only the leading columns count: an index on (tdate, tcode) covers tdate, but not
            // tcode alone. A shorter index gives a shorter list from mid() and simply does not
            // match.
            if (have.mid(0, wanted.size()) == wanted) return true;
        }
        return false;
    }
};

}  // namespace

TEST_P(ListIndexesTest, TheSchemaStepMakesThemOnceAndAPeriodIsReadByItsIndex) {
    testsupport::ScriptedPrompter prompter;
    // The schema step must run first, because it makes both the tables and the indexes that the
    // checks below look at.
    core::EnsureSchema();
    // The accounting side's tables are the connected database's own: their
    // indexes are made where they exist.
    for (const core::ListIndex& i : core::ListIndexes())
        if (core::TableExists(i.table)) {
            EXPECT_TRUE(covered(i)) << core::IndexName(i.table, i.columns).toStdString();
        }
    // The count is taken after the first run. If the second run made an index again under another
    // name, the count would grow.
    const int before = indexes("labtest").size();
    core::EnsureSchema();
    EXPECT_EQ(indexes("labtest").size(), before);

    // A period's bookings, and a patient list by name, are read through an index.
    const QString period = "select labno from labm where tdate >= ? and tdate < ?";
    // The period is half open, from midnight up to but not including the next midnight, so a
    // booking at 23:59:59 is in and one at 00:00 of the 2nd is out.
    const db::Params days{base::Value(base::DateTime::fromParts(2024, 5, 1)),
                          base::Value(base::DateTime::fromParts(2024, 5, 2))};
    if (local()) {
        // SQLite returns one row for each step of the plan, with its description in the fourth
        // column. A query over one table has its access step in the first row.
        const QString plan = conn().query("explain query plan " + period, days).cell(0, 3).toText();
        EXPECT_TRUE(plan.contains("labm_tdate", Qt::CaseInsensitive)) << plan.toStdString();
        // There is no condition here, so the index serves only to give the names in order without
        // a sort.
        const QString byName =
            conn()
                .query("explain query plan select code, name from patient order by name")
                .cell(0, 3)
                .toText();
        EXPECT_TRUE(byName.contains("patient_name", Qt::CaseInsensitive)) << byName.toStdString();
    } else {
        // With few or no rows the server may rightly prefer to read the whole table, so the check
        // asks only that the index is among the possible keys and not that it is chosen.
        db::Recordset plan = conn().query("explain " + period, days);
        EXPECT_TRUE(
            plan.value("possible_keys").toText().contains("labm_tdate", Qt::CaseInsensitive));
    }
}

// Every table that carries a lab number is read and cleared by it (a booking's
// deletion takes its rows from each) through its key or an index its lab number
// column leads, a table declared later too.
TEST_P(ListIndexesTest, EveryTableOfALabNumberIsReadByItThroughAnIndex) {
    testsupport::ScriptedPrompter prompter;
    core::EnsureSchema();
    for (const core::LabNumberTable& t : core::LabNumberTables()) {
        // Builds a one-column index description without a condition, so any index that starts with
        // the lab number column satisfies it, however wide it is.
        EXPECT_TRUE(covered({t.table, {t.column}, {}})) << t.table.toStdString();
        // The plan is checked on the local file only; for the server the index check above has to
        // do.
        if (!local()) continue;
        // Explaining the delete only plans it, so no row is removed. SQLite writes USING into a
        // step that goes through an index or a key, and a bare SCAN of the table does not have it.
        const QString plan =
            conn()
                .query("explain query plan delete from " + t.table + " where " + t.column + " = ?",
                       {base::Value("L00000001")})
                .cell(0, 3)
                .toText();
        EXPECT_TRUE(plan.contains("USING", Qt::CaseInsensitive)) << plan.toStdString();
    }
}

// The statements of the screens that list a period's bookings or read one booking
// (Print Reports, result entry, the booking screen, the lab report, the main
// window's day total), as they send them. Each reaches its rows through an index,
// never by reading all the bookings, test rows, patients or accounts; a list read
// on demand gets its first rows in the order of an index, without sorting the table.
TEST_P(ListIndexesTest, APeriodOrABookingIsReadThroughAnIndex) {
    testsupport::ScriptedPrompter prompter;
    core::EnsureSchema();
    const base::Value from(base::DateTime::fromParts(2024, 1, 20));
    // The queries that compare with <= need the last second of the day as the end; midnight of the
    // 20th would leave out nearly the whole day.
    const base::Value to(base::DateTime::fromParts(2024, 1, 20, 23, 59, 59));
    const base::Value lab("L00000100"), patient("P00000100");
    // A search from a day on, with no end: the last days of the bookings below.
    const base::Value lastDays(base::DateTime::fromParts(2024, 3, 8));
    // One statement with its values; what names it when a check fails. orderedList marks a list
    // that is read page by page: it may walk an index from end to end, but must not sort. For the
    // other statements even a walk through a whole index counts as a scan.
    struct Query {
        const char* what;
        QString sql;
        db::Params params;
        bool orderedList = false;
    };
    // Used as the start of several statements or as their inner query. Its two placeholders come
    // first, so the values of those statements begin with from and to.
    const QString period =
        "select Labno,Tdate,Pcode,Rctno,patname,consname,PATNO,TestNames "
        "from labm where tdate >= ? and tdate <= ?";
    // Starts with "and", so it can only follow a where clause. The inner query is tied to the
    // booking's lab number, so the test rows should be reached booking by booking.
    const QString department =
        " and exists (select 1 from labtest where labtest.labno = labm.labno and "
        "labtest.Dcode = 'MICRO')";
    // Values stand in the order of the question marks, and a value used twice is given twice. An
    // underscore in a like pattern stands for one character, so PP______ takes codes of exactly
    // eight characters. The plus before labtest.dcode in the department-wise search keeps SQLite
    // from choosing an index on that column, which leaves the date to lead the search.
    // SqlFirstRows limits a statement to its first rows in the form the connected database takes.
    const std::vector<Query> queries{
        {"a period's bookings", period + " order by labno Desc", {from, to}},
        {"a period's bookings by patient code", period + " order by Pcode Desc", {from, to}},
        {"the lab numbers a period spans",
         "select min(labno), max(labno) from labm where tdate >= ? and tdate <= ?",
         {from, to}},
        {"a period's list in lab number order, within the lab numbers it spans",
         period + " and labno >= ? and labno <= ? order by labno Desc",
         {from, to, lab, base::Value("L00000400")},
         true},
        {"a period's list in date order", period + " order by Tdate Desc", {from, to}, true},
        {"the count of a period's list",
         "select count(*) from (" + period + ") corv_list",
         {from, to}},
        {"whether the newest booking lies in a period",
         "select labno from labm where labno = (select max(labno) from labm) and tdate >= ? and "
         "tdate <= ?",
         {from, to}},
        {"the count of a period's list with the lab numbers it spans",
         "select count(*), min(corv_list.labno), max(corv_list.labno) from (" + period +
             ") corv_list",
         {from, to}},
        {"a later page of a period's list, within the lab numbers it spans",
         "select corv_list.labno from (" + period +
             ") corv_list where corv_list.labno < ? and corv_list.labno >= 'L00000100' and "
             "corv_list.labno <= 'L00000400' order by corv_list.labno desc",
         {from, to, base::Value("L00000300")},
         true},
        {"a period's bookings of a department",
         period + department + " order by labno Desc",
         {from, to}},
        {"a range of lab numbers of a department",
         "select labno from labm where labno >= ? and labno <= ?" + department + " order by labno",
         {lab, base::Value("L00000200")}},
        {"a range of patient codes",
         "select labno from labm where pcode >= ? and pcode <= ? order by labno",
         {patient, base::Value("P00000110")}},
        {"chosen registration numbers",
         "select labno from labm where patno in (?, ?) order by labno",
         {base::Value("00000100"), base::Value("00000200")}},
        {"a receipt number", "select labno from labm where rctno = ?", {base::Value("R00000100")}},
        {"a patient's unpaid bookings",
         "select sum(bal) from labm where pcode = ? and bal > 0 and (cancellab is null or "
         "cancellab <> 1)",
         {patient}},
        {"the day's total",
         "select sum(amt) from LabM where tdate >= ? and tdate < ? and (CancelLab is null or "
         "CancelLab <> 1)",
         {from, to}},
        {"the next booking", "select min(labno) from labm where labno > ?", {lab}},
        {"a booking's patient",
         "select patient.name from labm left outer join patient on labm.pcode = patient.code "
         "where labm.labno = ?",
         {lab}},
        {"a booking's tests for result entry",
         "select labtest.tcode, testlib.name from ((labtest left join testlib on labtest.tcode "
         "= testlib.code) left join testlibhead on testlib.lcode = testlibhead.code) left join "
         "dept on testlib.dcode = dept.code where labtest.labno = ? order by labtest.booksno, "
         "dept.sno, testlib.dcode, testlibhead.sno, testlib.lcode, testlib.sno",
         {lab}},
        {"the worksheet's day of one head, test-wise",
         "select labtest.tcode, labtest.tval, patient.age, testlibhead.name, labm.CancelLab, "
         "testlib.name from (((labtest inner join labm on labtest.labno = labm.labno) left join "
         "testlib on labtest.tcode = testlib.code) left join testlibhead on testlib.lcode = "
         "testlibhead.code) left join patient on labm.pcode = patient.code where labm.tdate >= ? "
         "and labm.tdate < ? and testlibhead.code = ? order by testlibhead.sno, "
         "testlibhead.code, testlib.sno, testlib.code, labm.labno",
         {from, to, base::Value("H1")}},
        {"the worksheet's chosen lab numbers, patient-wise",
         "select labtest.tcode, labtest.tval, patient.age, testlibhead.name, labm.CancelLab, "
         "testlib.name from (((labtest inner join labm on labtest.labno = labm.labno) left join "
         "testlib on labtest.tcode = testlib.code) left join testlibhead on testlib.lcode = "
         "testlibhead.code) left join patient on labm.pcode = patient.code where labm.tdate >= ? "
         "and labm.tdate < ? and labm.labno in (?, ?) and labtest.tcode in (?, ?) order by "
         "labm.labno, testlibhead.sno, testlibhead.code, testlib.sno, testlib.code",
         {from, to, lab, base::Value("L00000101"), base::Value("T1"), base::Value("T2")}},
        {"a booking's performed tests",
         "select * from labtest where labno = ? and isperf = 'Y'",
         {lab}},
        {"a booking's booked codes",
         "select bcode, min(booksno) from labtest where labno = ? group by bcode",
         {lab}},
        {"a booking's payments",
         "select sum(amt) from accounts where tc in ('LR','LP','PP') and refno = ? and acode = "
         "'PCA'",
         {lab}},
        {"the largest voucher code of a series",
         "select max(vcode) from accounts where tc = ? and vcode >= ? and vcode <= ? and vcode "
         "like ? escape '\\'",
         {base::Value("PP"), base::Value("PP000000"), base::Value("PP999999"),
          base::Value("PP______")}},
        {"a voucher code taken",
         "select vcode from accounts where vcode = ?",
         {base::Value("PP000001")}},
        {"a lab number's largest payment serial",
         "select max(sno) from payment where labno = ?",
         {lab}},
        {"a department's largest number",
         core::SqlFirstRows("select t.dno from labtest t inner join labm m on m.labno = t.labno "
                            "where coalesce(m.collcent, '') = ? and t.dcode = ? and t.dno > '' "
                            "order by t.dno desc",
                            1),
         {base::Value(""), base::Value("MICRO")}},
        {"a department's largest number of the day",
         "select max(t.dno) from labtest t inner join labm m on m.labno = t.labno where "
         "coalesce(m.collcent, '') = ? and t.dcode = ? and t.tdate >= ? and t.tdate <= ?",
         {base::Value(""), base::Value("MICRO"), from, to}},
        {"a registered receipt",
         "select count(*) from payment where rectno = ?",
         {base::Value("R-00000001")}},
        {"a range of receipts",
         "select rctno, labno, cancellab from labm where rctno >= ? and rctno <= ? order by rctno",
         {base::Value("R00000100"), base::Value("R00000110")}},
        {"the Print Receipt pick list of a period",
         "select labm.rctno, labm.labno, labm.tdate, labm.patname, labm.bal, patient.mobile from "
         "(labm left outer join patient on labm.pcode = patient.code) where "
         "length(trim(labm.rctno)) > 0 and tdate >= ? and tdate < ? order by labm.rctno",
         {from, to}},
        {"the payments of a range of receipts",
         "select a.rectno, a.amt, a.username, a.acode, a.chqno, a.chqdt, a.bank, m.labno, "
         "m.pcode, m.patno from accounts a left join labm m on m.labno = a.refno where a.drcr = "
         "'D' and a.rectno >= ? and a.rectno <= ? order by a.rectno, a.vcode",
         {base::Value("R-00000100"), base::Value("R-00000110")}},
        {"a side-by-side receipt's booked codes",
         "select t.bcode, t.rate, min(l.name), min(t.booksno) from labtest t left join testlib l "
         "on l.code = t.bcode where t.labno = ? group by t.bcode, t.rate order by "
         "min(t.booksno), t.bcode, t.rate",
         {lab}},
        {"a lab-slip receipt's booked codes",
         "select t.bcode, l.name, t.rate from labtest t left join testlib l on t.bcode = l.code "
         "where t.labno = ? order by t.bcode",
         {lab}},
        {"a text receipt's booked codes and names",
         "select t.bcode, t.rate, l.name, l.rptime, min(t.booksno) from labtest t inner join "
         "testlib l on l.code = t.bcode where t.labno = ? group by t.bcode, t.rate, l.name, "
         "l.rptime order by min(t.booksno), t.bcode, t.rate",
         {lab}},
        {"a text receipt's payment",
         "select paymode, chqdt, chqno, bankname from payment where rectno = ? and labno = ?",
         {base::Value("R00000100"), lab}},
        {"the open balances of a period",
         "select max('.....') as Detail, a.refno as LabNo, max(p.name) as Name, sum(case when "
         "a.drcr = 'D' then a.amt else -a.amt end) as Amount, max(m.amt) as BillAMt, max(m.tdate) "
         "as testdate, max(p.code) as PatientCode from (accounts a left join labm m on a.refno = "
         "m.labno) left join patient p on m.pcode = p.code where a.acode = 'PCA' and a.tc in "
         "('LR','LP','PP') and a.refno in (select b.refno from accounts b where b.tc = 'LR' and "
         "b.vdate >= ? and b.vdate < ?) group by a.refno having sum(case when a.drcr = 'D' then "
         "a.amt else -a.amt end) > 0.005 order by a.refno",
         {from, to}},
        {"the balance payments of a period",
         "select Rectno, refno as Labno, vdate as Rdate, Amt as Amount from accounts where tc = "
         "'PP' and drcr = 'C' and vdate >= ? and vdate < ? order by Rectno",
         {from, to}},
        {"a receipt's voucher",
         "select vcode, tc, refno from accounts where rectno = ?",
         {base::Value("R-00000001")}},
        {"the booking register of a month",
         "select FINAL.* from (select labm.tdate as Ldate, labm.labno, labm.patname, labm.amt, "
         "patient.age, labm.consname, coalesce(TESTS.reccnt, 0) as reccnt, "
         "coalesce(TESTS.noreccnt, 0) as noreccnt, coalesce(TESTS.yesreccnt, 0) as yesreccnt, "
         "labm.testnames, patient.addr1, patient.mobile, labm.approvedby, TESTS.isprnt from "
         "(labm left outer join patient on labm.pcode = patient.code) left outer join (select "
         "labtest.labno, count(*) as reccnt, sum(case when labtest.isperf = 'N' then 1 else 0 "
         "end) as noreccnt, sum(case when labtest.isperf = 'Y' then 1 else 0 end) as yesreccnt, "
         "max(labtest.isprnt) as isprnt from labtest where labtest.labno in (select labm.labno "
         "from labm where 1=1 and labm.tdate >= ?) group by labtest.labno) TESTS on TESTS.labno "
         "= labm.labno where 1=1 and patient.name like ? and labm.tdate >= ?) FINAL where "
         "reccnt - noreccnt = 0 order by Ldate Desc",
         {lastDays, base::Value("%Patient%"), lastDays}},
        {"the department-wise search of a month",
         "select distinct labtest.tdate as Ldate, labm.labno as labnum, labtest.dno, "
         "patient.name as "
         "patname, labm.amt as labamt, patient.age as patage, labm.consname as labcons, "
         "labm.testnames, patient.addr1 as patad, labtest.dcode as dptcode, patient.mobile, "
         "labm.approvedby from (labm inner join labtest on labm.labno = labtest.labno) left "
         "outer join patient on labtest.pcode = patient.code where 1=1 and +labtest.dcode = ? and "
         "labm.tdate >= ? order by labm.tdate, labtest.dcode, labtest.dno, labm.labno",
         {base::Value("LAB"), lastDays}},
        {"a booking's results for its approval",
         "select count(*) from labtest where labno = ? and length(trim(tval)) > 0",
         {lab}},
        {"a booking's printed state", "select max(isprnt) from labtest where labno = ?", {lab}},
        {"the approval stamp of a booking's tests",
         "update labtest set ApprovedBy = ?, ApprovalDate = ? where labno = ?",
         {base::Value("ASHA"), from, lab}},
        {"a booking's head-wise requests",
         "select testlibcode from lab_approval_request where labno = ?",
         {lab}},
        {"the requests of heads a booking no longer holds",
         "delete from lab_approval_request where labno = ? and (testlibcode is null or "
         "upper(testlibcode) not in ('BH'))",
         {lab}},
        {"a booking's requests for the approval window",
         "select r.Status, r.ApprovalUser, r.AppReqd, r.TestLibcode, r.Approval_date, h.name as "
         "testHeadname from Lab_Approval_Request r left outer join testlibhead h on h.code = "
         "r.TestLibcode where r.labno = ? order by r.TestLibcode",
         {lab}},
        {"a booking's requests for the lab report",
         "select r.status, r.approvaluser, u.Description from Lab_Approval_Request r left outer "
         "join Userrole u on u.Username = r.approvaluser where r.labno = ?",
         {lab}},
        {"the pending requests with their bookings",
         "select r.labno, r.Status, r.ApprovalUser, r.TestLibcode, r.Approval_date, h.name as "
         "testHeadname, m.tdate, m.patname, r.AppReqd from (Lab_Approval_Request r left outer "
         "join TestLibHead h on h.code = r.TestLibcode) left outer join labm m on m.labno = "
         "r.labno where r.labno in (select labno from Lab_Approval_Request where Status = 'N') "
         "order by r.labno, r.TestLibcode",
         {}},
        {"a booking's complete-report approval",
         "select ApprovalUser, Status from Lab_Approval_Selection_Details where labno = ?",
         {lab}},
        {"a booking's complete-report approvers for the lab report",
         "select d.ApprovalUser, u.Description from Lab_Approval_Selection_Details d left outer "
         "join UserRole u on u.username = d.ApprovalUser where d.labno = ? and d.Status = 'Y'",
         {lab}},
        {"the cancelled booking's amounts",
         "update labm set OriginalAmt = ramt, ORGamt = amt, ORGCONCA = CONCA, ORGPaid = Paid, "
         "IsUpLoaded = 0 where labno = ?",
         {lab}},
        {"the cancelled booking's vouchers",
         "update accounts set amt = 0 where refno = ? and tc in ('LP', 'LR')",
         {lab}},
        {"the alternate booking screen's latest booking",
         "select * from labm order by labno desc",
         {},
         true},
        {"the alternate booking screen's next booking",
         "select labno from labm where labno > ? order by labno",
         {lab},
         true},
        {"the alternate booking screen's previous booking",
         "select labno from labm where labno < ? order by labno desc",
         {lab},
         true},
        {"a booking's tests on the alternate booking screen",
         "select labtest.bcode, labtest.rate, labtest.dcode, labtest.gcode, testlib.name, "
         "labtest.dno from labtest left join testlib on testlib.code = labtest.bcode where "
         "labtest.labno = ? order by labtest.dcode, labtest.bcode",
         {lab}},
        {"a booking's extra charges", "select icode, amt from labexamt where labno = ?", {lab}},
        {"a booking's extra charges replaced", "delete from LabExAmt where labno = ?", {lab}},
        {"the booking list",
         "select labno,tdate,rctno,pcode,patname,consname,PATNO,Testnames from labm "
         "order by labno Desc",
         {},
         true},
        {"the registration numbers list",
         "Select patno,patname,rctno,labno,tdate from labm order by patno",
         {},
         true},
    };

    if (local()) {
        // The local file keeps no statistics, so its plans do not depend on the rows.
        for (const Query& q : queries) {
            // The values are bound although nothing is read, so that the statement is planned in
            // the form in which it is sent.
            db::Recordset plan = conn().query("explain query plan " + q.sql, q.params);
            QStringList steps;
            // One bad step is enough to fail a statement. "SCAN labm USING INDEX x" is accepted
            // for an ordered list, since it yields the rows in order, but fails any other
            // statement. A temporary B-tree for the order means that the rows are sorted first,
            // which an ordered list must not need; elsewhere a sort of the few rows found is
            // accepted.
            bool scans = false;
            for (int r = 0; r < plan.recordCount(); ++r) {
                const QString step = core::ToStr(plan.cell(r, 3));
                steps << step;
                if (q.orderedList)
                    scans |= (step.startsWith("SCAN") && !step.contains("INDEX")) ||
                             step.contains("TEMP B-TREE FOR ORDER BY");
                else
                    // A search that names no index reads every row as well.
                    scans |= step.startsWith("SCAN") ||
                             (step.startsWith("SEARCH") && !step.contains("USING"));
            }
            EXPECT_FALSE(scans) << q.what << ": " << steps.join(" / ").toStdString();
        }
        // The rows made below are for the server only.
        return;
    }

    // The server plans by its statistics: a realistic spread of rows first.
    conn().execute(
        "insert into labm (labno, pcode, tdate, rctno, patno, patname, amt, bal, cancellab) "
        "select concat('L', lpad(seq, 8, '0')), concat('P', lpad(seq mod 5000, 8, '0')), "
        "'2024-01-01' + interval (seq * 5) minute, concat('R', lpad(seq, 8, '0')), "
        "lpad(seq mod 7000, 8, '0'), concat('Patient ', seq), 100, seq mod 3, 0 "
        "from seq_1_to_20000");
    // The seq_1_to_N tables are MariaDB's sequence tables, which yield the numbers without stored
    // rows. Five test rows share a lab number: 1 to 5 give L00000001, 6 to 10 give L00000002, so
    // 100000 rows fill the 20000 bookings. Every third row belongs to MICRO, the rest to LAB.
    conn().execute(
        "insert into labtest (labno, tcode, bcode, dcode, booksno, isperf, tdate) "
        "select concat('L', lpad(floor((seq - 1) / 5) + 1, 8, '0')), concat('T', seq mod 50), "
        "concat('T', seq mod 50), if(seq mod 3 = 0, 'MICRO', 'LAB'), seq mod 5, 'Y', "
        "'2024-01-01' + interval (floor((seq - 1) / 5) * 5) minute from seq_1_to_100000");
    // The bookings take their patient from the number modulo 5000, so a patient has four:
    // P00000100 has bookings 100, 5100, 10100 and 15100.
    conn().execute(
        "insert into patient (code, name) select concat('P', lpad(seq, 8, '0')), "
        "concat('Patient ', seq) from seq_1_to_5000");
    // One booking voucher for each lab number, without a voucher code, date or receipt number; the
    // payments that follow carry those.
    conn().execute(
        "insert into accounts (refno, tc, acode, amt, drcr) select concat('L', "
        "lpad(seq, 8, '0')), 'LR', 'PCA', 100, 'D' from seq_1_to_20000");
    // A payment for each lab number as well, so accounts holds two rows a booking. The voucher
    // codes, dates and receipt numbers differ from row to row, which makes an index on any of them
    // selective.
    conn().execute(
        "insert into accounts (refno, tc, acode, amt, drcr, vcode, vdate, rectno) select "
        "concat('L', lpad(seq, 8, '0')), 'PP', 'PCA', 10, 'C', concat('PP', lpad(seq, 6, '0')), "
        "'2024-01-01' + interval (seq * 5) minute, concat('R-', lpad(seq, 8, '0')) from "
        "seq_1_to_20000");
    // Receipt numbers are unique, but lab numbers repeat after 9000: L00000100 has the payments
    // 100, 9100 and 18100.
    conn().execute(
        "insert into payment (rectno, labno, sno, paymode, amt) select concat('R-', lpad(seq, 8, "
        "'0')), concat('L', lpad(seq mod 9000, 8, '0')), 1, 'C', 10 from seq_1_to_20000");
    // Two requests for each booking. Only every fiftieth row is still pending, 800 of 40000, so a
    // search for the pending ones has a reason to use an index.
    conn().execute(
        "insert into lab_approval_request (labno, approvaluser, status, appreqd, testlibcode) "
        "select concat('L', lpad(floor((seq - 1) / 2) + 1, 8, '0')), concat('U', seq mod 7), "
        "if(seq mod 50 = 0, 'N', 'Y'), 1, concat('H', seq mod 9) from seq_1_to_40000");
    conn().execute(
        "insert into lab_approval_selection_details (labno, approvaluser, status) select "
        "concat('L', lpad(seq, 8, '0')), concat('U', seq mod 7), 'Y' from seq_1_to_20000");
    // The statistics must be renewed after the rows are in, or the server would go on planning for
    // the tables as they were before. The statement returns a result row for each table, hence
    // query and not execute.
    conn().query(
        "analyze table labm, labtest, patient, accounts, payment, lab_approval_request, "
        "lab_approval_selection_details");
    // The tables that were filled with rows. The plan names a table by its alias where the
    // statement gives one, so aliases such as A and B for accounts stand here too. A small look-up
    // table is left out, because reading it whole costs little and the server may well choose to.
    const QStringList large{"LABM",
                            "LABTEST",
                            "PATIENT",
                            "ACCOUNTS",
                            "PAYMENT",
                            "LAB_APPROVAL_REQUEST",
                            "LAB_APPROVAL_SELECTION_DETAILS",
                            "A",
                            "B",
                            "M",
                            "P",
                            "R",
                            "D"};
    // The limit changes the plan and not just the size of the result. For 128 rows, following an
    // index in order is cheap; without a limit the server could find it cheaper to read everything
    // and sort.
    for (const Query& q : queries) {
        // A list is read a page at a time.
        db::Recordset plan =
            conn().query("explain " + q.sql + (q.orderedList ? " limit 128" : ""), q.params);
        // The columns of the plan are found by name, as their positions are not the same in every
        // kind of explain.
        const int table = plan.fieldIndex("table"), type = plan.fieldIndex("type"),
                  extra = plan.fieldIndex("Extra");
        QStringList steps;
        bool scans = false;
        for (int r = 0; r < plan.recordCount(); ++r) {
            const QString t = core::ToStr(plan.cell(r, table)),
                          how = core::ToStr(plan.cell(r, type)),
                          more = core::ToStr(plan.cell(r, extra));
            steps << t + " " + how + " " + more;
            if (!large.contains(t.toUpper())) continue;
            // The type ALL is a read of the whole table and fails any statement. The type index is
            // a walk through a whole index: an ordered list may do that, but must not show
            // filesort, the server's word for a separate sort. For the other statements the walk
            // fails and a sort does not.
            scans |= how == "ALL" || (q.orderedList ? more.contains("filesort") : how == "index");
        }
        EXPECT_FALSE(scans) << q.what << ": " << steps.join(" / ").toStdString();
    }
}

namespace {
// The captions of the wait windows shown meanwhile.
// The steps the schema step's window named, read as each statement is sent.
class ShownSteps {
public:
    // Records the captions for as long as it lives. The progress object is a member, so the schema
    // step runs within its lifetime, and the observer keeps a pointer to this object.
    explicit ShownSteps(db::Connection& c) : conn_(c), progress_(c) {
        c.setStatementObserver([this](const QString&, const db::Params&) {
            QDialog* w = core::SchemaProgress::window();
            // Statements also run while no window is shown; these leave no caption.
            if (!w) return;
            const QString s = w->findChild<QLabel*>(QStringLiteral("lblStep"))->text();
            // Several statements can run under one caption, so a caption equal to the last one is
            // not added again.
            if (steps.isEmpty() || steps.last() != s) steps << s;
        });
    }
    // The observer must go before the list it writes to; otherwise the next statement on the
    // connection would reach into a destroyed object.
    ~ShownSteps() { conn_.setStatementObserver({}); }
    QStringList steps;

private:
    db::Connection& conn_;
    core::SchemaProgress progress_;
};
}  // namespace

// An older database gets the indexes it lacks at its next start; making one on a
// table of rows (long on a large one) shows what is being done.
TEST_P(ListIndexesTest, AnOlderDatabaseGetsTheNewIndexesAndIsToldWhileTheyAreMade) {
    testsupport::ScriptedPrompter prompter;
    core::EnsureSchema();
    // In SQLite the name alone identifies an index, while MariaDB also wants its table.
    conn().execute(local() ? "drop index labtest_dcode_dno"
                           : "drop index labtest_dcode_dno on labtest");
    // One row is enough to make labtest a table with rows, the case in which the work is
    // announced.
    conn().execute(
        "insert into labtest (labno, tcode, dcode, dno) values ('L1', 'T1', 'D', '001')");
    {
        // The block ends this recorder before the next one is made. Were both alive, the
        // destructor of the first would later remove the observer of the second.
        ShownSteps shown(conn());
        core::EnsureSchema();
        // Only missing indexes are counted. One was dropped, so the caption says 1 of 1 however
        // many indexes are declared.
        EXPECT_EQ(shown.steps,
                  QStringList{"Making the index labtest_dcode_dno of table labtest: 1 of 1"});
    }
    EXPECT_TRUE(indexes("labtest").contains("LABTEST_DCODE_DNO"));
    // A start with every index in place shows nothing.
    ShownSteps shown(conn());
    // With nothing left to make no window may appear, so a normal start records no caption at all.
    core::EnsureSchema();
    EXPECT_TRUE(shown.steps.isEmpty()) << shown.steps.join('\n').toStdString();
}

// The test rows', receipts' and vouchers' indexes of earlier versions are replaced
// by the wider ones that also hold what the reports read of them, rather than kept beside
// them for every insert to write.
TEST_P(ListIndexesTest, AnOlderDatabasesNarrowerDateIndexMakesWayForTheWiderOne) {
    testsupport::ScriptedPrompter prompter;
    core::EnsureSchema();
    // Each entry is written as the server's drop statement wants it, "name on table". For the
    // local file only the part before the first space is used: "accounts_tc_vdate_refno on
    // accounts" becomes "accounts_tc_vdate_refno".
    for (const char* wide :
         {"labtest_tdate_tcode_labno_bcode_rate on labtest",
          "PAYMENT_Bdate_rectno_labno_amt_paymode_username_pcode on payment",
          "accounts_refno_tc_acode_drcr_amt on accounts", "accounts_tc_vdate_refno on accounts"}) {
        const QString drop = QString::fromLatin1(wide);
        conn().execute("drop index " + (local() ? drop.section(' ', 0, 0) : drop));
    }
    // Puts the database into the state of an older one: the wide indexes are gone and the narrow
    // ones are there. The columns of each narrow index are the first columns of a wide one, so the
    // wide one can serve the same searches. On labtest two narrow indexes, on tdate and on tdate
    // with tcode, make way for one.
    conn().execute("create index labtest_tdate on labtest (tdate)");
    conn().execute("create index labtest_tdate_tcode on labtest (tdate, tcode)");
    conn().execute("create index PAYMENT_Bdate on payment (Bdate)");
    conn().execute("create index accounts_refno_tc on accounts (refno, tc)");
    conn().execute("create index accounts_tc_vdate on accounts (tc, vdate)");
    // This run has to do both things, make the wide indexes and drop the narrow ones.
    core::EnsureSchema();
    const QMap<QString, QStringList> vouchers = indexes("accounts");
    // value() gives an empty list for a name that is not there, so this fails when the index is
    // missing as well as when its columns or their order differ.
    EXPECT_EQ(vouchers.value("ACCOUNTS_REFNO_TC_ACODE_DRCR_AMT"),
              (QStringList{"REFNO", "TC", "ACODE", "DRCR", "AMT"}));
    EXPECT_EQ(vouchers.value("ACCOUNTS_TC_VDATE_REFNO"), (QStringList{"TC", "VDATE", "REFNO"}));
    // The narrow index must be gone. Left in place, it would cost a write with each new voucher
    // and find nothing that the wide one does not.
    EXPECT_FALSE(vouchers.contains("ACCOUNTS_REFNO_TC"));
    EXPECT_FALSE(vouchers.contains("ACCOUNTS_TC_VDATE"));
    const QMap<QString, QStringList> have = indexes("labtest");
    EXPECT_EQ(have.value("LABTEST_TDATE_TCODE_LABNO_BCODE_RATE"),
              (QStringList{"TDATE", "TCODE", "LABNO", "BCODE", "RATE"}));
    EXPECT_FALSE(have.contains("LABTEST_TDATE"));
    EXPECT_FALSE(have.contains("LABTEST_TDATE_TCODE"));
    const QMap<QString, QStringList> receipts = indexes("payment");
    EXPECT_EQ(receipts.value("PAYMENT_BDATE_RECTNO_LABNO_AMT_PAYMODE_USERNAME_PCODE"),
              (QStringList{"BDATE", "RECTNO", "LABNO", "AMT", "PAYMODE", "USERNAME", "PCODE"}));
    EXPECT_FALSE(receipts.contains("PAYMENT_BDATE"));
}

TEST_P(ListIndexesTest, AnIndexOverTheSameFirstColumnsIsNotMadeTwice) {
    // The table is made here by hand, and only the index step is run on it, not the whole schema
    // step.
    conn().execute("create table tagmemo (tagname varchar(100), tagval varchar(255))");
    // An index under a name of the database's own. It leads with tagname and is wider than a
    // search by that column needs.
    conn().execute("create index memo_by_name on tagmemo (tagname, tagval)");
    core::EnsureListIndexes();
    // What decides is the columns an index starts with, not its name. The whole list of names is
    // compared, so an additional index of any name would fail the test.
    EXPECT_EQ(indexes("tagmemo").keys(), QStringList{"MEMO_BY_NAME"});
}

INSTANTIATE_TEST_SUITE_P(Databases, ListIndexesTest,
                         testing::Values(Backend::LocalFile, Backend::MariaDb),
                         schematest::backendName);

// The index of the numbered test rows holds only those rows where the database
// takes a condition on an index, and every row elsewhere.
TEST(ListIndexStatements, TheNumberedRowsIndexOnEveryDatabaseType) {
    // The third part is the condition: only rows whose dno is not empty are to be held in the
    // index.
    const core::ListIndex numbered{"labtest", {"dcode", "dno"}, "dno > ''"};
    struct Case {
        const char* type;
        const char* statement;
    };
    // ACCESS and ORACLE get the column names in upper case and quoted, with brackets in one and
    // double quotes in the other. The condition appears for ACCESS and SQL only; the other two get
    // the same index without it, over all rows.
    const std::array<Case, 4> cases{{
        {"ACCESS", "CREATE INDEX labtest_dcode_dno on labtest([DCODE], [DNO]) where dno > ''"},
        {"SQL", "CREATE INDEX labtest_dcode_dno on labtest(dcode, dno) where dno > ''"},
        {"MYSQL", "CREATE INDEX labtest_dcode_dno on labtest(dcode, dno)"},
        {"ORACLE", "CREATE INDEX labtest_dcode_dno on labtest(\"DCODE\", \"DNO\")"},
    }};
    // The statement is built for the database type in the program's shared state. The old type is
    // put back after the loop, so later tests are not left with ORACLE.
    const QString before = core::app().databaseType;
    for (const Case& c : cases) {
        core::app().databaseType = c.type;
        EXPECT_EQ(core::ListIndexStatement(numbered), c.statement) << c.type;
    }
    core::app().databaseType = before;
    // The description above is a copy written by hand. This makes sure that the declared list
    // holds the same one, with equal table, columns and condition; otherwise the texts could be
    // right for an index that no database gets.
    bool listed = false;
    for (const core::ListIndex& i : core::ListIndexes())
        listed |=
            i.table == numbered.table && i.columns == numbered.columns && i.where == numbered.where;
    EXPECT_TRUE(listed);
}

// The statements of the accounting postings and screens, as they send them, over
// the accounting side's tables as a connected database holds them: each reaches
// the bill lines, store lines and vouchers through an index.
TEST_P(ListIndexesTest, TheAccountingStatementsReadThroughAnIndex) {
    testsupport::ScriptedPrompter prompter;
    // Run before the accounting tables exist, as it makes the accounts table they are used with.
    // An index is made only where its table is found, so the index step has to run again once the
    // tables below are there.
    core::EnsureSchema();
    conn().execute(
        "create table billtr (icode char(10), BILLNO char(10), acode char(10), qty float, qty2 "
        "float, qty3 float, RI char(1), tc char(2), Cancel char(1), efpubillno char(10))");
    conn().execute(
        "create table medimast (code char(10), Name varchar(50), IsBatch float, mrp float, rate "
        "float, taxp float, saltcode char(10))");
    conn().execute(
        "create table StoreBillTr (icode char(10), gcode char(10), codefld1 varchar(20), expdt "
        "date, mrp float, qty float, QtyPerPack float, tc char(2), RI char(1), cancel char(1), "
        "BILLNO char(10))");
    // Without this second run billtr, medimast and StoreBillTr would have no indexes, and the
    // plans below would be scans.
    core::EnsureListIndexes();
    // No flag for ordered lists is needed here: each statement looks for a few rows by a key, and
    // sorting those few is accepted.
    struct Query {
        const char* what;
        QString sql;
        db::Params params;
    };
    // The codes are built like those in the rows made for the server below: a letter and seven
    // digits.
    const base::Value code("V0000100"), bill("B0000100"), item("I0000100"), tc("SA");
    // The batch list statements are built from flags, and their values must fit. The form that
    // leaves out the bill being edited takes the bill and its type after the item and the store;
    // the other two take the item and the store only. The statement that fills in prices gets the
    // batches as an argument when it is built, so only the item is left as a value.
    const std::vector<Query> queries = {
        {"a voucher's earlier rows",
         "select acode, amt, drcr from accounts where vcode = ?",
         {code}},
        {"a bill's earlier voucher rows",
         "select acode, amt, drcr from accounts where billno = ? and tc = ?",
         {bill, tc}},
        {"a bill's earlier lines",
         "select icode, qty, qty2, qty3, ri, cancel from billtr where billno = ? and tc = ?",
         {bill, tc}},
        {"an item bill's earlier lines",
         "select icode, qty, qty2, qty3, ri, cancel from billtr where icode = ? and tc = ?",
         {item, base::Value("IO")}},
        {"an order's earlier lines",
         "select icode, qty, qty2, qty3, ri, cancel from billtr where icode = ? and acode = ? "
         "and tc = ?",
         {item, base::Value("S1"), base::Value("PO")}},
        {"the lines linked to a purchase",
         "select icode from billtr where tc in ('SA','SR','PR') and efpubillno = ?",
         {bill}},
        {"a purchase link let go",
         "update billtr set efpubillno = '' where tc in ('SA','SR','PR') and efpubillno = ? and "
         "icode = ?",
         {bill, item}},
        {"a sale's previous bill", "select icode from billtr where billno = ?", {bill}},
        {"a sale return's sale line",
         "select efpubillno from billtr where billno = ? and tc = 'SA' and icode = ?",
         {bill, item}},
        {"a medicine's batches in a store",
         core::StoreBatchListSql(true, false, false),
         {item, base::Value("G1")}},
        {"a medicine's batches without the bill being edited",
         core::StoreBatchListSql(true, true, true),
         {item, base::Value("G1"), bill, tc}},
        {"a loose medicine's stock",
         core::StoreBatchListSql(false, false, false),
         {item, base::Value("G1")}},
        {"the purchases that fill a medicine's prices",
         core::StoreBatchMrpFillSql({"B1", "B2"}),
         {item}},
        {"a patient's bill headings",
         "Select * from QV_PATNO_BILLHEAD where patno = ? order by sno",
         {base::Value("IP1")}},
        {"a bank's cheque layout",
         "select * from BankSetting where Bcode = ? order by codeValue",
         {base::Value("SBI")}},
        {"a bill format's page settings",
         "select * from pageset where code = ?",
         {base::Value("W2")}},
        {"whether a bill format has its settings",
         "select code from pageset where code = ?",
         {base::Value("W2")}},
        {"a bill format's columns",
         "select * from billpos where tc = ? order by pos",
         {base::Value("W2")}},
    };
    // Only the server needs rows, because its choice of an index rests on statistics. The local
    // file is checked with its tables as they are.
    if (!local()) {
        conn().execute(
            "insert into billtr (icode, billno, acode, qty, ri, tc, efpubillno) select "
            "concat('I', lpad(seq mod 2000, 7, '0')), concat('B', lpad(floor(seq / 5), 7, '0')), "
            "'S1', 1, 'R', elt(1 + seq mod 4, 'SA', 'PU', 'SR', 'IO'), concat('B', lpad(seq mod "
            "4000, 7, '0')) from seq_1_to_20000");
        // Each voucher code and bill number occurs once in these rows, so a search by either
        // should lead straight to a single row.
        conn().execute(
            "insert into accounts (vcode, billno, tc, acode, amt, drcr) select concat('V', "
            "lpad(seq, 7, '0')), concat('B', lpad(seq, 7, '0')), 'SA', 'CASH', 1, 'D' from "
            "seq_1_to_20000");
        // Ten stock rows for each item, spread over the three stores G0 to G2.
        conn().execute(
            "insert into StoreBillTr (icode, gcode, codefld1, qty, tc, RI, BILLNO) select "
            "concat('I', lpad(seq mod 2000, 7, '0')), concat('G', seq mod 3), concat('B', seq "
            "mod 4), 1, 'PU', 'R', concat('B', lpad(floor(seq / 5), 7, '0')) from "
            "seq_1_to_20000");
        // The numbers start at 0 because the items above come from a remainder: 0 to 1999 gives
        // exactly the codes that the bill and store lines use, I0000000 to I0001999.
        conn().execute(
            "insert into medimast (code, name, IsBatch) select concat('I', lpad(seq, 7, '0')), "
            "'M', 1 from seq_0_to_1999");
        // As the rows were added just now, the statistics have to be renewed before the first plan
        // is asked for.
        conn().query("analyze table billtr, accounts, StoreBillTr, medimast");
    }
    for (const Query& q : queries) {
        QStringList steps;
        bool scans = false;
        if (local()) {
            db::Recordset plan = conn().query("explain query plan " + q.sql, q.params);
            for (int r = 0; r < plan.recordCount(); ++r) {
                const QString step = core::ToStr(plan.cell(r, 3));
                steps << step;
                // A search that does not say USING has no index behind it and counts as a scan,
                // just as a plain SCAN does.
                scans |= step.startsWith("SCAN") ||
                         (step.startsWith("SEARCH") && !step.contains("USING"));
            }
        } else {
            db::Recordset plan = conn().query("explain " + q.sql, q.params);
            const int table = plan.fieldIndex("table"), type = plan.fieldIndex("type");
            for (int r = 0; r < plan.recordCount(); ++r) {
                const QString how = core::ToStr(plan.cell(r, type));
                steps << core::ToStr(plan.cell(r, table)) + " " + how;
                // Each table in the plan counts here, with no list of large ones to narrow it
                // down. Both a read of the whole table and a walk through a whole index fail the
                // statement.
                scans |= how == "ALL" || how == "index";
            }
        }
        // The steps are joined into the message, so a failure shows which table was scanned and by
        // which statement.
        EXPECT_FALSE(scans) << q.what << ": " << steps.join(" / ").toStdString();
    }
}
