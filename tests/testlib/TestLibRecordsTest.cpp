/*
 * Checks the test library's record functions against a real database filled through the fixture's
 * lib helper. Each test writes a few heads, tests and composites, calls one function, then reads
 * the tables back as space-separated text or as a count. The functions use the same database as
 * conn, so an effect shows in the rows rather than in a return value, apart from the yes or no of
 * the composite check.
 */
#include "LibraryFixture.h"
#include "app/testlib/TestLibRecords.h"

using namespace libtest;

class TestLibRecords : public LibraryTest {};

TEST_F(TestLibRecords, CompositeTestReadsTheThreeFlagsTrimmedAndUpperCased) {
    lib->test(QStringLiteral("T1"), QStringLiteral("Sugar"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    lib->composite(QStringLiteral("P1"), QStringLiteral("Lipid"), QStringLiteral("ISPF"), 400);
    lib->composite(QStringLiteral("G1"), QStringLiteral("LFT"), QStringLiteral("ISGRP"), 400);
    // The stored flag has spaces around it and is lower case. It has to be trimmed and upper-cased
    // before it is compared, or K1 would be taken for a plain test.
    conn->execute(QStringLiteral("insert into testlib (code, ispkg) values ('K1', ' y ')"));
    conn->execute(QStringLiteral("insert into testlib (code) values ('N1')"));

    EXPECT_FALSE(testlib::IsCompositeTest(QStringLiteral("NONE")));
    EXPECT_FALSE(testlib::IsCompositeTest(QStringLiteral("T1")));
    EXPECT_FALSE(testlib::IsCompositeTest(QStringLiteral("N1")));  // all three null
    EXPECT_TRUE(testlib::IsCompositeTest(QStringLiteral("P1")));
    EXPECT_TRUE(testlib::IsCompositeTest(QStringLiteral("G1")));
    EXPECT_TRUE(testlib::IsCompositeTest(QStringLiteral("K1")));
}

TEST_F(TestLibRecords, ShiftTestSnoMakesRoomAtThePositionOfOneHeadOnly) {
    // Two tests share serial 4, so the shift has to move both of them. The same serials are
    // written under H2, where nothing may move.
    const double numbers[] = {1, 2, 3, 4, 4};
    int n = 0;
    for (double sno : numbers) {
        const QString code = QStringLiteral("A%1").arg(++n);
        lib->test(code, code, QStringLiteral("H1"), QStringLiteral("D1"), sno);
        lib->test(QStringLiteral("B%1").arg(n), code, QStringLiteral("H2"), QStringLiteral("D1"),
                  sno);
    }

    // Every serial of H1 from 3 up grows by one: 1 2 3 4 4 becomes 1 2 4 5 5. That leaves 3 free
    // for the test about to be placed there.
    testlib::ShiftTestSno(3, QStringLiteral("H1"));

    EXPECT_EQ(
        lib->column(QStringLiteral("select sno from testlib where lcode = 'H1' order by code")),
        QStringLiteral("1 2 4 5 5"));
    EXPECT_EQ(
        lib->column(QStringLiteral("select sno from testlib where lcode = 'H2' order by code")),
        QStringLiteral("1 2 3 4 4"));
    // The three moved tests are marked as not uploaded. The helper puts the first selected column
    // in its text, so these three zeros are isUploaded; isModified is counted in the next check.
    EXPECT_EQ(lib->column(QStringLiteral("select isUploaded, isModified from testlib where lcode = "
                                         "'H1' and sno >= 4 order by code")),
              QStringLiteral("0 0 0"));
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where lcode = 'H1' and "
                                         "isModified = 1")),
              3);
    // Ten tests were written and three moved, so seven still carry the uploaded mark. Marking a
    // row that did not move would lower this count.
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where isUploaded = 1")), 7);

    testlib::ShiftTestSno(9, QStringLiteral("H1"));  // above the highest: nothing moves
    EXPECT_EQ(
        lib->column(QStringLiteral("select sno from testlib where lcode = 'H1' order by code")),
        QStringLiteral("1 2 4 5 5"));
}

TEST_F(TestLibRecords, DeleteTestHeadTakesItsTestsAndTheirDefinitionsButNoBookings) {
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    lib->head(QStringLiteral("H2"), QStringLiteral("Serology"), QStringLiteral("D1"), 2);
    lib->test(QStringLiteral("T1"), QStringLiteral("Sugar"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    lib->subTest(QStringLiteral("T1A"), QStringLiteral("Fasting"), QStringLiteral("T1"),
                 QStringLiteral("H1"), QStringLiteral("D1"), 2);
    lib->test(QStringLiteral("T2"), QStringLiteral("Widal"), QStringLiteral("H2"),
              QStringLiteral("D1"), 1);
    lib->composite(QStringLiteral("P1"), QStringLiteral("Profile"), QStringLiteral("ISPF"), 100);
    lib->member(QStringLiteral("P1"), QStringLiteral("T1"), 1);
    lib->member(QStringLiteral("P1"), QStringLiteral("T2"), 2);
    // The two tables name their test column differently: the first letter picks code for TESTLINT
    // and tcode for PanelRate.
    for (const char* table : {"TESTLINT", "PanelRate"})
        conn->execute(
            QStringLiteral("insert into %1 (%2) values ('T1')")
                .arg(QLatin1String(table), QLatin1String(table[0] == 'T' ? "code" : "tcode")));
    // This row hangs on the sub test T1A, so it goes away only if the delete reaches sub tests as
    // well as main tests.
    conn->execute(QStringLiteral("insert into labitemtest (tcode, icode) values ('T1A', 'I1')"));
    conn->execute(QStringLiteral("insert into LabTestLibApprovals (testlibhead) values ('H1')"));
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("T2"));

    testlib::DeleteTestHead(QStringLiteral("H1"));

    EXPECT_EQ(lib->column(QStringLiteral("select code from testlibhead")), QStringLiteral("H2"));
    EXPECT_EQ(lib->column(QStringLiteral("select code from testlib order by code")),
              QStringLiteral("P1 T2"));
    // Two member rows are left: T2 as a member of P1, and T2's row for itself. T1 has gone from P1
    // too, although P1 belongs to no deleted head.
    EXPECT_EQ(lib->column(QStringLiteral("select mcode from testlibtr order by mcode, scode")),
              QStringLiteral("P1 T2"));
    for (const char* table : {"TESTLINT", "PanelRate", "labitemtest", "LabTestLibApprovals"})
        EXPECT_EQ(lib->number(QStringLiteral("select count(*) from ") + QLatin1String(table)), 0)
            << table;
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from labtest")), 1);

    // T2 is still under H2 and still booked at this point, and the head goes all the same. A
    // caller that wants booked tests to stop a delete has to look for bookings before this call,
    // as the library screen does.
    testlib::DeleteTestHead(QStringLiteral("H2"));  // no tests left to hold it back
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlibhead")), 0);
}

TEST_F(TestLibRecords, AFailedDeleteLeavesTheHeadAndItsTestsInPlace) {
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
    lib->test(QStringLiteral("T1"), QStringLiteral("Sugar"), QStringLiteral("H1"),
              QStringLiteral("D1"), 1);
    // A table the delete needs is gone half-way through: nothing of it may stay done.
    conn->execute(QStringLiteral("drop table LabTestLibApprovals"));

    EXPECT_THROW(testlib::DeleteTestHead(QStringLiteral("H1")), base::Error);

    // The head, the test and the test's own member row are all there again, so the deletes share
    // one transaction, and the error still reaches the caller.
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlibhead")), 1);
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib")), 1);
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlibtr")), 1);
}
