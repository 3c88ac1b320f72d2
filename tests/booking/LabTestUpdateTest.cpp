/*
 * Saves bookings through LabTestUpdate against a real database and reads the labm, labtest and
 * accounts rows back to check what was written. Tests build their arguments with booking(), may
 * change a few fields, and hand them to update(), which owns the transaction: it commits on
 * success and rolls back on an exception. The arguments are also output, since the save leaves
 * created, panel, payMode and notices in them. Many tests save twice, the second time under the
 * stored lab number, to tell an edit from a new booking. Each test runs once per backend.
 */
#include <QRegularExpression>
#include <array>

#include "BookingLibrary.h"
#include "app/core/Statements.h"

using namespace booking;
using namespace bookingtest;

namespace {

// Adds the transaction that a caller of LabTestUpdate has to hold, so that a refused save can be
// undone as a whole.
class Engine : public BookingTest {
protected:
    // Takes the arguments by reference because tests read the save's answers from them afterwards,
    // and some pass the same object in again as an edit.
    QString update(LabTestUpdateArgs& a) {
        lab.conn->beginTransaction();
        try {
            const QString labNo = LabTestUpdate(a);
            lab.conn->commit();
            return labNo;
        } catch (...) {
            // Without the rollback a refused save would leave its transaction open on the shared
            // connection, and the row counts the tests take afterwards would see its half-written
            // rows.
            lab.conn->rollback();
            throw;
        }
    }
    // Gives 0 when the save went through, so a test expecting an error number also fails if
    // nothing is thrown. An exception of another type is not caught here and fails the test.
    int errorOf(LabTestUpdateArgs& a) {
        try {
            update(a);
        } catch (const base::Error& e) {
            return e.number();
        }
        return 0;
    }
};

}  // namespace

TEST_P(Engine, AFirstSaveNumbersTheBookingAndWritesItWhole) {
    auto a = booking({"CBC", "LFT"});
    EXPECT_EQ(update(a), "LB-0000001");
    EXPECT_TRUE(a.created);
    EXPECT_EQ(labm("pcode", "LB-0000001"), "P0000001");
    // Compared with the time of day included; a booking with withTime off keeps just the date, as
    // TheHeaderFollowsItsRules checks.
    EXPECT_EQ(core::ToDate(lab.conn->query("select tdate from labm").value(0)), day());
    EXPECT_EQ(labm("TestCodes", "LB-0000001"), "CBC,LFT");
    EXPECT_EQ(labm("TestNames", "LB-0000001"), "Test CBC,Composite LFT");
    EXPECT_EQ(labm("PD", "LB-0000001"), "P");
    EXPECT_EQ(labm("PatSex", "LB-0000001"), "F");
    EXPECT_EQ(labm("PatAge", "LB-0000001"), "34");
    EXPECT_EQ(labm("ismodified", "LB-0000001"), "0");
    // The profile stands for its members, each at the profile's rate, in order.
    db::Recordset rs = lab.conn->query(
        "select tcode, bcode, rate, booksno, ischk, isperf from labtest order by booksno");
    // An assertion that stops the test, since the loop below reads three rows without checking for
    // the end of the recordset.
    ASSERT_EQ(rs.recordCount(), 3);
    const std::array<std::array<const char*, 2>, 3> rows{
        {{"CBC", "CBC"}, {"ALT", "LFT"}, {"AST", "LFT"}}};
    for (const auto& r : rows) {
        // Codes are trimmed before comparing, so a column that pads its values with blanks gives
        // the same result as one that does not.
        EXPECT_EQ(core::ToStr(rs.value(0)).trimmed(), r[0]);
        EXPECT_EQ(core::ToStr(rs.value(1)).trimmed(), r[1]);
        EXPECT_EQ(core::ToStr(rs.value(4)), "N");
        rs.moveNext();
    }
    // CBC 1 (its own row 2), LFT 3: ALT 4 (its own row 5), AST 6.
    EXPECT_EQ(lab.number("select booksno from labtest where tcode = 'AST'"), 6);
    // The bill and the payment at booking, balanced.
    EXPECT_EQ(lab.number("select sum(amt) from accounts where tc = 'LR' and drcr = 'D' and "
                         "acode = 'PCA'"),
              150);
    EXPECT_EQ(lab.text("select vcode from accounts where tc = 'LP' and acode = 'CASH'"),
              "LP000001");
    EXPECT_EQ(lab.text("select rectno from accounts where tc = 'LP' and acode = 'PCA'"),
              "R-00000001");

    auto b = booking({"GLU"});
    EXPECT_EQ(update(b), "LB-0000002");
}

// With department numbers, a new booking's rows are written with the department of
// their test's head (the line's own without a head) and their department's next
// number in the collection centre; a test added later takes the number its
// department has in the booking, and a head without a department leaves its rows
// without one.
TEST_P(Engine, DepartmentNumbersOfANewBookingAndOfATestAddedLater) {
    lab.setSetting("lbdno", "Y");
    lab.conn->execute(
        "insert into collcentresett (dcode, ccentre, stno) values ('HAEM', 'C1', '001'), "
        "('RAD', 'C1', '10')");
    // NOHEAD has no testlibhead row here, so XR falls back on its own department RAD and BL on a
    // blank one. NUL below does have a head, NH, but that head has no department, and the test's
    // own LINE must not be used instead.
    lab.addTest("XR", "NOHEAD", "RAD");
    lab.addTest("BL", "NOHEAD", "");
    lab.conn->execute("insert into testlibhead (code, name) values ('NH', 'NH')");
    lab.addTest("NUL", "NH", "LINE");
    // Haematology's largest number in the centre is 007; another centre's does not count.
    lab.conn->execute(
        "insert into labm (labno, collcent, tdate) values ('L0', 'C1', ?), ('L9', '', ?)",
        {day(), day()});
    lab.conn->execute(
        "insert into labtest (labno, tcode, bcode, dcode, dno, tdate) values ('L0', 'CBC', "
        "'CBC', 'HAEM', '007', ?), ('L9', 'CBC', 'CBC', 'HAEM', '050', ?)",
        {day(), day()});
    const auto book = [&](const QStringList& codes, const QString& labNo = {}) {
        auto a = booking(codes, labNo);
        // The CBC line arrives with the department WRONG; the HAEM expected below can therefore
        // come from nowhere but the head of the test.
        if (codes[0] == "CBC") a.lines[0] = BookedTestLine("CBC", 150, "WRONG", {}, 0, 0, 0, 0);
        a.collCentre = "C1";
        update(a);
        QStringList texts;
        for (const Notice& n : a.notices) texts << n.text;
        return texts;
    };
    const auto row = [&](const QString& labNo, const QString& test) {
        db::Recordset rs = lab.conn->query(
            "select dcode, dno from labtest where labno = ? and tcode = ?", {labNo, test});
        // A null department must be told from a blank one: a blank department and number read as
        // "/", as for BL, while the row of NUL reads as "null".
        return rs.value(0).isNull()
                   ? QString("null")
                   : core::ToStr(rs.value(0)).trimmed() + "/" + core::ToStr(rs.value(1)).trimmed();
    };
    QStringList sent;
    // Records the SQL of the first save, to show further down that the rows were inserted with
    // their numbers already in them and not updated afterwards.
    lab.conn->setStatementObserver([&sent](const QString& sql, const db::Params&) { sent << sql; });
    // The first notice is for BL, whose department is blank. The second is for GLU: BIO has
    // neither a settings row for C1 nor an earlier number there, so there is nothing to count
    // from.
    EXPECT_EQ(book({"CBC", "XR", "BL", "GLU"}),
              (QStringList{"Cannot reset DNO counter because Department code is blank",
                           "Cannot increment DNO counter"}));
    // Taken off before the next statements, because the observer holds a reference to the local
    // list.
    lab.conn->setStatementObserver(nullptr);
    EXPECT_TRUE(sent.filter(QRegularExpression("^update labtest",
                                               QRegularExpression::CaseInsensitiveOption))
                    .isEmpty());
    // HAEM goes on from 007 to 008. RAD has no earlier number in C1 and begins at its stno, 10,
    // written as it is stored there.
    EXPECT_EQ(row("LB-0000001", "CBC"), "HAEM/008");
    EXPECT_EQ(row("LB-0000001", "XR"), "RAD/10");
    EXPECT_EQ(row("LB-0000001", "BL"), "/");
    EXPECT_EQ(row("LB-0000001", "GLU"), "BIO/");

    // An edit of the same booking: ESR is also a HAEM test, so it joins CBC on 008 and does not
    // draw 009. The next new booking gets 009.
    book({"CBC", "XR", "BL", "GLU", "ESR"}, "LB-0000001");
    EXPECT_EQ(row("LB-0000001", "ESR"), "HAEM/008");
    EXPECT_EQ(book({"ESR", "NUL"}),
              QStringList{"Cannot reset DNO counter because Department code is blank"});
    EXPECT_EQ(row("LB-0000002", "ESR"), "HAEM/009");
    EXPECT_EQ(row("LB-0000002", "NUL"), "null");
}

// A profile's member written otherwise than its test's code (letter case, trailing
// blanks) takes the department of that test's head, as the database matches the two
// codes, and that department's number, in a new booking numbered as it is written.
TEST_P(Engine, AMemberWrittenOtherwiseTakesItsTestsHeadDepartment) {
    lab.setSetting("lbdno", "Y");
    lab.conn->execute(
        "insert into collcentresett (dcode, ccentre, stno) values ('HAEM', '', '001'), "
        "('BIO', '', '001')");
    // Each spelling differs from the codes CBC, GLU and ESR in case, trailing blanks or both. The
    // third has two HAEM members, which must share one number.
    const std::array<QStringList, 3> spellings{
        {{"cbc", "GLU"}, {"CBC ", "glu"}, {"Cbc", "GLU  ", "esr"}}};
    int booked = 0;
    for (const QStringList& members : spellings) {
        // The counter names the profile and is also the expected number: both departments start at
        // 001 and each round makes one new booking, so PR2 must get HAEM/002 and BIO/002.
        const QString profile = QString("PR%1").arg(++booked);
        lab.addComposite(profile, "LINE", members);
        auto a = booking({profile});
        const QString labNo = update(a);
        for (const QString& member : members) {
            db::Recordset rs = lab.conn->query(
                "select dcode, dno from labtest where labno = ? and tcode = ?", {labNo, member});
            // CBC and ESR belong to HAEM, so whatever is not GLU is expected there.
            const bool haem = member.trimmed().toUpper() != "GLU";
            EXPECT_EQ(core::ToStr(rs.value(0)).trimmed() + "/" + core::ToStr(rs.value(1)).trimmed(),
                      QString(haem ? "HAEM/%1" : "BIO/%1").arg(booked, 3, 10, QChar('0')))
                << member.toStdString();
        }
    }
}

TEST_P(Engine, AReSaveKeepsResultsReportFlagsNumbersAndVoucherCodes) {
    auto a = booking({"CBC", "LFT"});
    update(a);
    // Stands for the work done on the test since the booking: a result, the report flags and a
    // department number. A save that deleted and inserted the rows anew would lose them.
    lab.conn->execute(
        "update labtest set tval = '12.5', isperf = 'Y', ischk = 'Y', isprnt = 'Y', "
        "isdlv = 'Y', dno = '041' where tcode = 'CBC'");
    const QString lr = lab.text("select vcode from accounts where tc = 'LR'");
    // A changed amount shows that the vouchers are written again, although their code has to stay
    // the same.
    a.netAmount = 400;
    update(a);
    EXPECT_FALSE(a.created);
    EXPECT_EQ(testRows("LB-0000001"), 3);
    db::Recordset rs = lab.conn->query(
        "select tval, isperf, ischk, isprnt, isdlv, dno, ismodified from labtest where tcode = "
        "'CBC'");
    EXPECT_EQ(core::ToStr(rs.value(0)), "12.5");
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(core::ToStr(rs.value(f)), "Y") << f;
    EXPECT_EQ(core::ToStr(rs.value(5)).trimmed(), "041");
    EXPECT_EQ(core::ToStr(rs.value(6)), "1");
    // Still one debit and one credit: the old LR rows are replaced, not joined by a second pair.
    EXPECT_EQ(lab.number("select count(*) from accounts where tc = 'LR'"), 2);
    EXPECT_EQ(lab.text("select vcode from accounts where tc = 'LR'"), lr);
    EXPECT_EQ(lab.number("select amt from accounts where tc = 'LR' and acode = 'SALE'"), 400);
}

TEST_P(Engine, ATestBookedTwiceIsMarkedAndAnItemTakenOffLosesItsRows) {
    auto a = booking({"ALT", "LFT", "ESR"});
    update(a);
    // ALT is booked by itself first and comes again as a member of LFT. The first row stays
    // visible and the later one gets the mark.
    EXPECT_EQ(
        lab.number("select hideinduplicate from labtest where tcode = 'ALT' and bcode = 'ALT'"), 0);
    EXPECT_EQ(
        lab.number("select hideinduplicate from labtest where tcode = 'ALT' and bcode = 'LFT'"), 1);
    // The edit drops LFT and ESR and adds CBC. Both LFT rows go, the marked ALT among them, while
    // the ALT booked by itself stays.
    auto b = booking({"ALT", "CBC"}, "LB-0000001");
    update(b);
    db::Recordset rs = lab.conn->query("select tcode, bcode from labtest order by booksno");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(core::ToStr(rs.value(0)).trimmed(), "ALT");
    EXPECT_EQ(core::ToStr(rs.value(1)).trimmed(), "ALT");
    rs.moveNext();
    EXPECT_EQ(core::ToStr(rs.value(0)).trimmed(), "CBC");
}

TEST_P(Engine, TheHeaderFollowsItsRules) {
    auto a = booking({"CBC"});
    // The blanks around FREE show that the panel is trimmed before it is recognised; it then
    // becomes the payment mode and the panel is emptied.
    a.panel = " FREE ";
    // The smallest balance is enough to turn PD from P into D.
    a.balanceDue = 0.01;
    a.homeCollAmount = 35;
    a.withTime = false;
    update(a);
    EXPECT_EQ(a.panel, "");
    EXPECT_EQ(a.payMode, "FREE");
    EXPECT_EQ(labm("CASHVAL", "LB-0000001"), "FREE");
    EXPECT_EQ(labm("PD", "LB-0000001"), "D");
    EXPECT_EQ(core::ToDate(lab.conn->query("select tdate from labm").value(0)), day().datePart());
    // -1 keeps the stored home-collection amount; an edit of a row not yet
    // uploaded keeps its change flag, one already uploaded is marked changed.
    lab.conn->execute("update labm set ismodified = 7");
    // The flag now holds 7, neither the 0 of a new row nor the 1 of a changed one, so finding 7
    // again proves that the edit left it alone.
    auto b = booking({"CBC"}, "LB-0000001");
    b.homeCollAmount = -1;
    update(b);
    EXPECT_EQ(labm("hcollAMT", "LB-0000001"), "35");
    EXPECT_EQ(labm("ismodified", "LB-0000001"), "7");
    lab.conn->execute("update labm set isuploaded = 1");
    // Zero is an amount like any other and replaces the stored 35; -1 alone stands for no change
    // here.
    b.homeCollAmount = 0;
    update(b);
    EXPECT_EQ(labm("hcollAMT", "LB-0000001"), "0");
    EXPECT_EQ(labm("ismodified", "LB-0000001"), "1");
    EXPECT_EQ(labm("isuploaded", "LB-0000001"), "0");
}

TEST_P(Engine, AnAddNeverTakesOverAStoredBooking) {
    auto a = booking({"CBC"}, "LB-0000007");
    update(a);
    auto b = booking({"GLU"}, "LB-0000007");
    b.patientCode = "P0000002";
    // Without this flag a save under a stored lab number is an edit, and it would replace the
    // first patient's booking.
    b.mustBeNew = true;
    EXPECT_EQ(errorOf(b), saveerr::LabNoInUse);
    EXPECT_EQ(labm("pcode", "LB-0000007"), "P0000001");
    EXPECT_EQ(lab.text("select tcode from labtest"), "CBC");
}

TEST_P(Engine, ABookingWithoutTestsOrWithBadNumbersIsRefusedWhole) {
    lab.conn->execute(
        "insert into testlib (code, name, ismain) values ('EMPTY', 'no members', 'Y')");
    // EMPTY is a main test without members, so a booking that names one item still comes to no
    // test rows and is refused like an empty list.
    auto a = booking({"EMPTY"});
    EXPECT_EQ(errorOf(a), saveerr::NoTestsBooked);
    auto none = booking({});
    EXPECT_EQ(errorOf(none), saveerr::NoTestsBooked);
    auto bad = booking({"CBC"});
    // Puts the letter O in place of the zero in the rate, which then no longer reads as a number.
    bad.lines[0].replace("`150`", "`15O`");
    EXPECT_EQ(errorOf(bad), base::err::TypeMismatch);
    EXPECT_EQ(lab.rows("labm"), 0);
    EXPECT_EQ(lab.rows("accounts"), 0);
}

TEST_P(Engine, VouchersFollowThePostingFlagAndTheAmountPaid) {
    auto a = booking({"CBC"});
    a.postVouchers = false;
    update(a);
    EXPECT_EQ(lab.rows("accounts"), 0);
    // The edit of a booking saved without vouchers posts them now. With nothing paid there is no
    // LP voucher, but the bill still gets its two LR rows.
    auto b = booking({"CBC"}, "LB-0000001");
    b.amountPaid = 0;
    update(b);
    EXPECT_EQ(lab.number("select count(*) from accounts where tc = 'LP'"), 0);
    EXPECT_EQ(lab.number("select count(*) from accounts where tc = 'LR'"), 2);
}

TEST_P(Engine, AVoucherThatCannotBePostedFailsTheSave) {
    // Makes the database refuse the payment voucher's insert, while rows with another tc can still
    // be written.
    lab.failOn("accounts", "insert", "new.tc = 'LP'");
    auto a = booking({"CBC"});
    // Nothing is shown inside the transaction: the message travels with the error.
    try {
        // Caught here and not through errorOf, which gives the number but drops the description.
        update(a);
        ADD_FAILURE() << "the booking was saved without its LP voucher";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), saveerr::VouchersRefused);
        EXPECT_TRUE(e.description().startsWith("Error in voucher posting LP000001"))
            << e.description().toStdString();
    }
    // The booking itself is gone as well, because update() rolls back the header together with the
    // vouchers.
    EXPECT_EQ(lab.rows("labm"), 0);
    EXPECT_EQ(lab.rows("accounts"), 0);
}

// Both backends must give the same results, so SQL added to these tests has to run on each.
INSTANTIATE_TEST_SUITE_P(Databases, Engine,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
