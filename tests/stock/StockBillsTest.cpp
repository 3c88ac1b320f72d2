/*
 * Saves, changes and deletes material bills and checks that the item balances, the lines in
 * labbilltr and the headers in labbill stay in step. Lines are posted either through post(), which
 * calls SaveStockBillLines for a header already stored, or through SaveStockBill, which stores
 * header and lines together and settles the number. The tests share the start balances of
 * MaterialBills: A 10, B 5 and N Null. Two derived fixtures run on MariaDB alone, one with two
 * desks working on the same bill at once, the other with a commit cut on its way.
 */
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <thread>

#include "app/core/StockMonths.h"
#include "app/stock/StockBills.h"
#include "app/stock/StockLedger.h"
#include "support/LabDatabase.h"
#include "support/LostCommitDesk.h"

using testsupport::LabBackend;

namespace {

// The number and kind of the bill are not set here; post() or the save gives them. The date is set
// because SaveStockBillLines has no parameter for it.
stock::clsLabitem Line(const char* icode, const char* ri, double qty, double rate = 0) {
    stock::clsLabitem l;
    l.icode = QString::fromLatin1(icode);
    l.RI = QString::fromLatin1(ri);
    l.qty = qty;
    l.rate = rate;
    l.amt = rate * qty;
    l.bdate = base::DateTime::fromParts(2024, 5, 1);
    return l;
}

class MaterialBills : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped()) return;
        testsupport::CreateDeclaredTables({"LabBill", "LabVendor"});
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('A', 'Tubes', 10)");
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('B', 'Slides', 5)");
        // Never counted: its balance is Null.
        lab.conn->execute("insert into labitemmast (code, name) values ('N', 'Gloves')");
    }
    // Each line takes the bill's number and kind, as the bill screen gives them.
    void post(const char* bill, const char* tc, stock::StockBillLines lines, bool del = false) {
        // The list is the helper's own copy, so the lines of a case keep their values for the next
        // call.
        for (auto& l : lines) {
            l.billno = QString::fromLatin1(bill);
            l.tc = QString::fromLatin1(tc);
        }
        // With del set, the bill's stored lines are taken back and its header goes too; the list
        // passed may then be empty.
        stock::SaveStockBillLines(lines, QString::fromLatin1(bill), QString::fromLatin1(tc), del);
    }
    // Gives one text such as "A|13 B|5 N|-999". Null is turned into -999 so that an item never
    // counted can be told from one that stands at 0.
    QString balances() {
        return lab.rowsOf("select code, coalesce(balance, -999) from labitemmast order by code")
            .join(QLatin1Char(' '));
    }
};

struct PostingCase {
    const char* name;
    const char* tc;
    stock::StockBillLines first;
    stock::StockBillLines second;  // saved again, unless deleted
    // Handed to the second post as its del argument, so the second list is empty in the cases that
    // delete.
    bool deleteAfter;
    const char* balances;  // A, B, N (-999: Null)
    // Rows expected in labbilltr after the second step, lines with a blank or unknown item
    // included.
    int lines;
};

}  // namespace

// Direction R adds, any other direction subtracts, and a re-save counts the new lines in place of
// the old: A goes from 10 to 13 with 3 received, then to 15.25 when the 3 become 5.25. Lines "" 2
// and "X" 1 take A down to 7. A line whose item is blank or unknown is stored but moves no
// balance.
TEST_P(MaterialBills, MaterialBillPostingsFollowTheBalanceRule) {
    const PostingCase cases[] = {
        {"unchanged re-save",
         "PU",
         {Line("A", "R", 3)},
         {Line("A", "R", 3)},
         false,
         "A|13 B|5 N|-999",
         1},
        {"changed quantity",
         "PU",
         {Line("A", "R", 3)},
         {Line("A", "R", 5.25)},
         false,
         "A|15.25 B|5 N|-999",
         1},
        {"removed line",
         "PU",
         {Line("A", "R", 3), Line("B", "R", 2)},
         {Line("A", "R", 3)},
         false,
         "A|13 B|5 N|-999",
         1},
        {"no lines", "PU", {}, {}, false, "A|10 B|5 N|-999", 0},
        {"blank and unknown items",
         "PU",
         {Line("", "R", 4), Line("ZZ", "R", 4)},
         {Line("", "R", 4), Line("ZZ", "R", 4)},
         false,
         "A|10 B|5 N|-999",
         2},
        {"other directions decrease",
         "PU",
         {Line("A", "", 2), Line("A", "X", 1)},
         {Line("A", "", 2), Line("A", "X", 1)},
         false,
         "A|7 B|5 N|-999",
         2},
        {"more issued than in stock",
         "IS",
         {Line("B", "I", 8)},
         {Line("B", "I", 8)},
         false,
         "A|10 B|-3 N|-999",
         1},
        {"a Null balance moves from 0",
         "PU",
         {Line("N", "R", 2)},
         {Line("N", "R", 2.5)},
         false,
         "A|10 B|5 N|2.5",
         1},
        {"deleting a receipt", "PU", {Line("A", "R", 3)}, {}, true, "A|10 B|5 N|-999", 0},
        {"deleting a used bill", "IS", {Line("B", "I", 2)}, {}, true, "A|10 B|5 N|-999", 0},
    };
    for (const PostingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and the bill number b00001, so lines, header and balances
        // are put back before each. The Null of N matters as well, since one case leaves it at
        // 2.5.
        lab.conn->execute("delete from labbilltr");
        lab.conn->execute("delete from labbill");
        lab.conn->execute("update labitemmast set balance = 10 where code = 'A'");
        lab.conn->execute("update labitemmast set balance = 5 where code = 'B'");
        lab.conn->execute("update labitemmast set balance = null where code = 'N'");
        // post() writes no header, so one is put in directly. It must still be there after a
        // re-save and be gone after a deletion.
        lab.conn->execute(
            "insert into labbill (billno, tc, bdate) values ('b00001', ?, '2024-05-01')",
            {QString::fromLatin1(c.tc)});
        post("b00001", c.tc, c.first);
        post("b00001", c.tc, c.second, c.deleteAfter);
        EXPECT_EQ(balances(), QString::fromLatin1(c.balances));
        EXPECT_EQ(lab.rows("labbilltr"), c.lines);
        EXPECT_EQ(lab.rows("labbill"), c.deleteAfter ? 0 : 1);
    }
}

// A statement refused half-way (the third line) leaves the bill, its lines and
// every balance as the last completed save left them.
TEST_P(MaterialBills, MaterialBillRefusedHalfWayChangesNothing) {
    stock::StockBillHeader h;
    h.billno = "b00001";
    h.tc = "PU";
    h.bdate = base::DateTime::fromParts(2024, 5, 1);
    stock::SaveStockBill(h, {Line("A", "R", 3), Line("B", "R", 2)}, true);
    // Refuses an insert once the bill already has two lines, so two go in and the third fails. The
    // count looks at the new line's own bill number, so it works the same for b00002 below while
    // b00001 keeps its two lines.
    lab.failOn("labbilltr", "insert",
               "(select count(*) from labbilltr where billno = new.billno) >= 2");
    EXPECT_ANY_THROW(
        stock::SaveStockBill(h, {Line("A", "R", 1), Line("B", "R", 1), Line("N", "R", 1)}, false));
    // 10 + 3 and 5 + 2, as the first save left them. Had the refused edit only taken back the old
    // lines, A and B would read 10 and 5.
    EXPECT_EQ(balances(), "A|13 B|7 N|-999");
    EXPECT_EQ(lab.rowsOf("select icode, qty from labbilltr order by icode"),
              QStringList({"A|3", "B|2"}));
    // The same refusal for a new bill: its header must not stay behind without lines, so labbill
    // still counts 1.
    h.billno = "b00002";
    h.vendorbillno = "V-9";
    EXPECT_ANY_THROW(
        stock::SaveStockBill(h, {Line("A", "R", 1), Line("B", "R", 1), Line("N", "R", 1)}, true));
    EXPECT_EQ(lab.rows("labbill"), 1);
    EXPECT_EQ(balances(), "A|13 B|7 N|-999");
    EXPECT_EQ(lab.rows("labbilltr"), 2);
}

TEST_P(MaterialBills, MaterialBillNumbersRunInOneSeries) {
    EXPECT_EQ(stock::NextStockBillNo(), "b00001");
    stock::StockBillHeader h;
    h.tc = "PU";
    h.billno = "b00004";
    // A bill without lines takes its number too. The next number follows the highest one stored,
    // so the gap from b00001 to b00003 is not filled.
    stock::SaveStockBill(h, {}, true);
    EXPECT_EQ(stock::NextStockBillNo(), "b00005");
    // The shown number stored meanwhile by another workstation: the next one is taken.
    h.tc = "IS";
    // The header still says b00004, now with the kind IS. Both kinds share one series, so the
    // number is taken and b00005 is returned; a caller must go on with the returned number.
    EXPECT_EQ(stock::SaveStockBill(h, {Line("A", "I", 1)}, true), "b00005");
    // The line carries the number finally stored, not the one shown, and the purchase b00004 is
    // left as it was.
    EXPECT_EQ(lab.text("select billno from labbilltr"), "b00005");
    EXPECT_EQ(lab.text("select tc from labbill where billno = 'b00004'"), "PU");
    lab.conn->execute(
        "insert into labbill (billno, tc, bdate) values ('b99999', 'PU', '2024-05-01')");
    EXPECT_EQ(stock::NextStockBillNo(), "b100000");
    lab.conn->execute(
        "insert into labbill (billno, tc, bdate) values ('b100000', 'PU', '2024-05-01')");
    // Numbers past five digits have to be compared as numbers. As text, b99999 sorts after
    // b100000, and the next number would come out as b100000 again.
    EXPECT_EQ(stock::NextStockBillNo(), "b100001");
}

// An edit saved after another workstation deleted the bill stores nothing.
TEST_P(MaterialBills, MaterialBillEditOfADeletedBillIsRefused) {
    stock::StockBillHeader h;
    h.billno = "b00003";
    h.tc = "PU";
    h.acode = "V1";
    h.vendorbillno = "77";
    stock::SaveStockBill(h, {Line("A", "R", 1)}, true);
    // An edit that blanks a field has to clear the stored value instead of keeping V1 and 77. The
    // query reads Null and empty text alike, so either may be stored.
    h.acode = "  ";
    h.vendorbillno = "";
    stock::SaveStockBill(h, {Line("A", "R", 1)}, false);
    EXPECT_EQ(lab.rowsOf("select coalesce(acode, ''), coalesce(vendorbillno, '') from labbill"),
              QStringList({"|"}));
    stock::SaveStockBillLines({}, "b00003", "PU", true);
    // With false the save expects a stored bill and throws when there is none. The balance stays
    // at 10: the deletion took the 1 back and the refused edit adds nothing.
    EXPECT_ANY_THROW(stock::SaveStockBill(h, {Line("A", "R", 1)}, false));
    EXPECT_EQ(lab.rows("labbilltr"), 0);
    EXPECT_EQ(balances(), "A|10 B|5 N|-999");
}

// Two desks on one server: a bill deleted on this desk while another desk's edit of
// it is saved. Whichever goes first, the item's balance and its carried stock stay
// those of the lines stored (the local file's writer already excludes the other).
class MaterialBillDesks : public MaterialBills {};

TEST_P(MaterialBillDesks, ABillDeletedWhileAnotherDeskEditsItKeepsTheBalanceOfItsLines) {
    // The last check is about the carried stock, so this database has to be keeping it.
    ASSERT_TRUE(core::StockMonthsKept(*lab.conn));
    stock::StockBillHeader h;
    h.billno = "b00001";
    h.tc = "PU";
    h.bdate = base::DateTime::fromParts(2024, 5, 1);
    stock::SaveStockBill(h, {Line("A", "R", 3)}, true);
    const db::ConnectionPtr other = lab.openDesk();
    // A third connection does the watching, because the first is in the middle of its delete and
    // the second belongs to the edit's thread.
    const db::ConnectionPtr look = lab.openDesk();
    // Read before the thread starts, since from then on that connection is in use there.
    const qint64 otherSession = other->query("select connection_id()").value(0).toInteger();
    std::thread edit;
    bool editDone = false;
    // Atomic because the observer polls it while the thread runs. The plain editDone is read after
    // the join, which makes the thread's write visible.
    std::atomic<bool> editOver{false};
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        // A thread already started is joinable, so the edit starts once, at the first balance
        // update of the delete.
        if (edit.joinable() || !sql.startsWith("update labitemmast")) return;
        // The delete has read the bill's lines: the other desk saves its edit now.
        edit = std::thread([&] {
            // An exception leaving the thread function would end the whole program. The expected
            // refusal is caught here and shows as editDone staying false.
            try {
                stock::SaveStockBill(h, {Line("A", "R", 8)}, false, other.get());
                editDone = true;
            } catch (const base::Error&) {
            }
            editOver = true;
        });
        // Until it is stored, or it waits for this desk's save.
        const QDeadlineTimer deadline(30000);
        // Joining here could block for good: the edit may be waiting for a lock that this desk
        // gives up only after the observer returns. So the loop ends when the edit is over, when
        // it is seen waiting, or after 30 seconds.
        while (!editOver && !deadline.hasExpired()) {
            if (look->query("select count(*) from information_schema.processlist where id = ? "
                            "and info like '%Corvantis_savelock%'",
                            {otherSession})
                    .value(0)
                    .toInteger() > 0)
                break;
            QThread::msleep(5);
        }
    });
    stock::SaveStockBillLines({}, "b00001", "PU", true);
    // The observer refers to locals of this test and is taken off before the checks.
    lab.conn->setStatementObserver({});
    // Without a started edit the test would prove nothing, and join() on an empty thread throws.
    ASSERT_TRUE(edit.joinable());
    edit.join();
    EXPECT_FALSE(editDone) << "the edit comes after the delete and finds no bill";
    EXPECT_EQ(lab.rows("labbilltr"), 0);
    EXPECT_EQ(balances(), "A|10 B|5 N|-999");
    // The opening for June comes from the lines alone, without the typed 10, and no line is left.
    EXPECT_EQ(stock::ItemOpeningBalance("A", base::DateTime::fromParts(2024, 6, 1)), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, MaterialBillDesks, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);

INSTANTIATE_TEST_SUITE_P(Databases, MaterialBills,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// A bill, and a bill's deletion, whose commit is cut on the way: each says what the
// database kept, found by the bill's number.
class MaterialBillsLostCommit : public MaterialBills {};

TEST_P(MaterialBillsLostCommit, EachSaysWhatTheDatabaseKeptOfABillWhoseCommitWasCut) {
    // Counts on through both rounds, so every case has a bill number of its own, b00001, b00002
    // and so on, and finds no remains of an earlier one.
    int n = 0;
    for (const bool deletion : {false, true})
        for (const testsupport::LostCase& c : testsupport::kLostCommits) {
            SCOPED_TRACE(std::string(deletion ? "deletion, " : "bill, ") + c.name);
            stock::StockBillHeader h;
            h.billno = QStringLiteral("b%1").arg(++n, 5, 10, QLatin1Char('0'));
            h.tc = "PU";
            h.bdate = base::DateTime::fromParts(2024, 5, 1);
            // Stored before the cut is armed, so that the deletion's commit is the one that is
            // lost.
            if (deletion) stock::SaveStockBill(h, {Line("A", "R", 1)}, true);
            testsupport::LostCommitDesk desk(lab);
            desk.reconnect = c.reconnect;
            desk.arm(c.cut);
            testsupport::ExpectLostEnd(
                prompts, c, "the bill", "bill no. " + h.billno,
                [&] {
                    if (deletion)
                        stock::SaveStockBillLines({}, h.billno, h.tc, true);
                    else
                        stock::SaveStockBill(h, {Line("A", "R", 2)}, true);
                },
                deletion ? core::SavedWork::Deleting : core::SavedWork::Saving);
            EXPECT_TRUE(desk.cutter.cutMade());
            EXPECT_EQ(desk.asked, 1);
            // When the cut comes before the answer, the server has already committed and only its
            // reply is lost; with the other cuts nothing is kept.
            const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
            // A kept save leaves 1 header and a lost one 0. For a deletion it is the reverse: kept
            // leaves 0, lost leaves 1.
            EXPECT_EQ(lab.number("select count(*) from labbill where billno = ?", {h.billno}),
                      kept == deletion ? 0 : 1);
        }
}

INSTANTIATE_TEST_SUITE_P(Databases, MaterialBillsLostCommit, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);
