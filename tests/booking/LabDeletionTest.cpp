#include <QRegularExpression>

#include "SaveFixture.h"
#include "app/accounts/BalancePayment.h"
#include "app/booking/LabDeletion.h"
#include "app/core/schema/LabNumberTables.h"
#include "support/DeadlockRival.h"
#include "support/LostCommitDesk.h"

using namespace booking;
using namespace bookingtest;

namespace {

class Deletion : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting("reqaproval", "Y");
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('TUBE', 'Tube', 10)");
        lab.conn->execute("insert into labitemtest (tcode, icode, qty) values ('CBC', 'TUBE', 2)");
        BookingEntry e = entry({"CBC", "GLU"});
        ASSERT_TRUE(save(e));
        BookingEntry other = entry({"ESR"}, "LB-0000002");
        ASSERT_TRUE(save(other));
        lab.conn->execute(
            "insert into labtestcult (labno, tcode, cultfld, cultval) values "
            "('LB-0000001', 'CBC', 'ORG', 'E. coli')");
    }
};

}  // namespace

// Every table the schema step declares with a lab number column, as the program
// finds them: each gets a row of the booking deleted and one of the other booking,
// its not-null columns filled by their declared kind. The deletion leaves no row of
// the first in any of them and every row of the second, so a table declared later
// is held to it too.
TEST_P(Deletion, ALabNumberGoesWithEveryRowThatCarriesIt) {
    QStringList names;
    for (const core::LabNumberTable& t : core::LabNumberTables()) names << t.table;
    // What the next booking of the number showed as its own: labels printed, tubes
    // taken, tests to come again, results messages.
    for (const char* t : {"lab_samp_collect", "lab_Sample_Coll", "lab_Sample_Coll_tstws",
                          "PrintLabel", "SMSTAB", "SMSHistory", "SMSOutBoxNew", "LabExAmt"})
        EXPECT_TRUE(names.contains(QLatin1String(t), Qt::CaseInsensitive)) << t;
    EXPECT_FALSE(names.contains("accounts", Qt::CaseInsensitive)) << "its vouchers have their own";
    testsupport::CreateDeclaredTables(names);
    int serial = 0;
    for (const core::TableDeclaration& t : core::PermanentTables()) {
        const QString column = core::LabNumberColumn(t.name);
        // The booking rows are the saves' own.
        if (column.isEmpty() || t.name.compare("LabM", Qt::CaseInsensitive) == 0) continue;
        for (const char* labNo : {"LB-0000001", "LB-0000002"}) {
            QStringList columns{column}, marks{"?"};
            db::Params values{QString::fromLatin1(labNo)};
            ++serial;
            for (const QString& field : t.fields) {
                const QString name = core::DeclaredColumnName(field);
                const QString definition = core::DeclaredDefinition(field).toLower();
                if (name.compare(column, Qt::CaseInsensitive) == 0 ||
                    !definition.contains("not null"))
                    continue;
                columns << name;
                marks << "?";
                if (definition.contains("date"))
                    values.push_back(day());
                else if (definition.contains("char") || definition.contains("memo")) {
                    const QRegularExpression width("char\\s*\\((\\d+)\\)");
                    const QRegularExpressionMatch m = width.match(definition);
                    values.push_back(QString("K%1")
                                         .arg(serial, 4, 10, QChar('0'))
                                         .left(m.hasMatch() ? m.captured(1).toInt() : 10));
                } else
                    values.push_back(serial);
            }
            lab.conn->execute("insert into " + t.name + " (" + columns.join(", ") + ") values (" +
                                  marks.join(", ") + ")",
                              values);
        }
    }
    EXPECT_EQ(lab.number("select balance from labitemmast"), 8);
    ASSERT_TRUE(DeleteLabNo("LB-0000001"));
    for (const core::LabNumberTable& t : core::LabNumberTables()) {
        const QString count = "select count(*) from " + t.table + " where " + t.column + " = ?";
        EXPECT_EQ(lab.number(count, {"LB-0000001"}), 0) << t.table.toStdString();
        EXPECT_GT(lab.number(count, {"LB-0000002"}), 0) << t.table.toStdString();
    }
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000001'"), 0);
    // The consumables came back before their lines went.
    EXPECT_EQ(lab.number("select balance from labitemmast"), 10);
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000002'"), 4);
}

// A booking the portal took is noted for the next upload to take off it; one it
// never got leaves nothing to tell. The number deleted again is noted once.
TEST_P(Deletion, TheDeletionOfABookingThePortalHoldsIsNotedForTheUpload) {
    const QString noted = "select DeletedLabNo from Corvantis_PortalDeletions order by 1";
    lab.conn->execute("update labm set isuploaded = 1 where labno = 'LB-0000001'");
    ASSERT_TRUE(DeleteLabNo("LB-0000001"));
    ASSERT_TRUE(DeleteLabNo("LB-0000002"));
    EXPECT_EQ(lab.rowsOf(noted), QStringList{"LB-0000001"});
    // Booked again under the number, taken by the portal, edited, deleted again.
    BookingEntry again = entry({"ESR"}, "LB-0000001");
    ASSERT_TRUE(save(again));
    lab.conn->execute("update labm set isuploaded = 0, ismodified = 1");
    ASSERT_TRUE(DeleteLabNo("LB-0000001"));
    EXPECT_EQ(lab.rowsOf(noted), QStringList{"LB-0000001"});
}

TEST_P(Deletion, ALockedVoucherKeepsTheWholeLabNumber) {
    lab.conn->execute("create table clientlock (acode char(10), lockdt datetime)");
    lab.conn->execute("insert into clientlock values ('CASH', ?)", {day()});
    lab.setSetting("sylmclosing", "Y");
    prompts.expectMessage("Sorry this client is locked upto 15/Dec/2023")
        .expectMessage(
            "Sorry this transaction cannot be completed as this will delete the locked client");
    EXPECT_FALSE(DeleteLabNo("LB-0000001"));
    EXPECT_EQ(lab.number("select count(*) from labm where labno = 'LB-0000001'"), 1);
    EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'LB-0000001'"), 2);
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000001'"), 4);
    EXPECT_EQ(lab.number("select balance from labitemmast"), 8);
}

TEST_P(Deletion, AFailureHalfWayKeepsEverything) {
    lab.failOn("accounts", "delete");
    EXPECT_THROW(DeleteLabNo("LB-0000001"), base::Error);
    EXPECT_EQ(lab.number("select count(*) from labm where labno = 'LB-0000001'"), 1);
    EXPECT_EQ(lab.number("select count(*) from labbilltr"), 1);
    EXPECT_EQ(lab.number("select balance from labitemmast"), 8);
}

INSTANTIATE_TEST_SUITE_P(Databases, Deletion,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

namespace {

// Two desks on one server: this one deletes LB-0000001 while another desk's save
// meets it.
class DeletionDesks : public Deletion {
protected:
    void everythingGone() {
        for (const char* t :
             {"labm", "labtest", "payment", "lab_approval_request", "labtestcult", "labbilltr"})
            EXPECT_EQ(
                lab.number(QString("select count(*) from %1 where labno = 'LB-0000001'").arg(t)), 0)
                << t;
        EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000001'"), 0);
        // The consumables come back once.
        EXPECT_EQ(lab.number("select balance from labitemmast"), 10);
        EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000002'"), 4);
    }
};

}  // namespace

// The server ends the deletion's transaction for another workstation's (a
// deadlock): it runs again whole, and is done once.
TEST_P(DeletionDesks, ADeletionTheServerEndedRunsAgainWhole) {
    testsupport::DeadlockRival rival(*lab.maria, *lab.conn);
    rival.loseAt([](const QString& sql) {
        return sql.startsWith("delete from labtest where", Qt::CaseInsensitive);
    });
    ASSERT_TRUE(DeleteLabNo("LB-0000001"));
    EXPECT_EQ(rival.lost(), 1);
    everythingGone();
}

// A later payment another desk takes after this desk looked at the lab number's
// vouchers goes with the booking: no payment voucher stays behind without it.
TEST_P(DeletionDesks, APaymentTakenMeanwhileGoesWithTheBooking) {
    const db::ConnectionPtr other = lab.openDesk();
    bool vouchersRead = false, paid = false;
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        if (!vouchersRead) {
            vouchersRead = sql.startsWith("select vcode from accounts where refno");
            return;
        }
        if (paid) return;
        paid = true;
        accounts::BalancePayment p;
        p.labNo = "LB-0000001";
        p.date = day();
        p.receiptNo = "R-00000009";
        p.amount = 5;
        core::Notices notices;
        accounts::SaveBalancePayment(p, notices, other.get());
    });
    ASSERT_TRUE(DeleteLabNo("LB-0000001"));
    lab.conn->setStatementObserver({});
    ASSERT_TRUE(paid);
    everythingGone();
    EXPECT_EQ(lab.number("select count(*) from accounts where rectno = 'R-00000009'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, DeletionDesks, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);

// A deletion whose commit is cut on the way says what the database kept of it,
// found by the lab number's rows: deleted, nothing deleted, or not known.
class DeletionLostCommit : public Deletion {};

TEST_P(DeletionLostCommit, TellsWhetherALabNumberWhoseCommitWasCutIsDeleted) {
    BookingEntry third = entry({"ESR"}, "LB-0000003");
    ASSERT_TRUE(save(third));
    const char* labs[] = {"LB-0000001", "LB-0000002", "LB-0000003"};
    int n = 0;
    for (const testsupport::LostCase& c : testsupport::kLostCommits) {
        SCOPED_TRACE(c.name);
        const QString labNo = QLatin1String(labs[n++]);
        const auto rows = [&] {
            return lab.number("select count(*) from labm where labno = ?", {labNo}) +
                   lab.number("select count(*) from accounts where refno = ?", {labNo});
        };
        const int booked = rows();
        ASSERT_GT(booked, 1) << "the booking row and its vouchers";
        testsupport::LostCommitDesk desk(lab);
        desk.reconnect = c.reconnect;
        desk.arm(c.cut);
        testsupport::ExpectLostEnd(
            prompts, c, "the lab number", "lab no. " + labNo,
            [&] { EXPECT_TRUE(DeleteLabNo(labNo)); }, core::SavedWork::Deleting);
        EXPECT_TRUE(desk.cutter.cutMade());
        EXPECT_EQ(desk.asked, 1);
        const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
        EXPECT_EQ(rows(), kept ? 0 : booked);
        // Nothing was deleted: deleting it again deletes it once.
        if (c.end == testsupport::LostEnd::NotStored) {
            EXPECT_TRUE(DeleteLabNo(labNo));
            EXPECT_EQ(rows(), 0);
        }
    }
    EXPECT_EQ(lab.number("select balance from labitemmast"), 10) << "the tubes came back once";
}

INSTANTIATE_TEST_SUITE_P(Databases, DeletionLostCommit, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);
