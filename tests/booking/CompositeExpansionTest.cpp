#include "BookingLibrary.h"
#include "app/booking/CompositeExpansion.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"

using namespace booking;
using namespace bookingtest;

namespace {

class Expansion : public BookingTest {
protected:
    // The tests a code expands into, as "code@booksno" with the booked code after a slash.
    QStringList expand(const QString& code, int& counter) {
        BookedItem item;
        item.bookedCode = code;
        item.department = "BIO";
        item.rate = 120;
        std::vector<clstestbook> result, repeat;
        expandProfileTests(code, result, item, counter, repeat);
        QStringList out;
        for (const clstestbook& r : result) {
            EXPECT_EQ(r.STCODE, code);
            EXPECT_EQ(r.rate, 120);
            EXPECT_EQ(r.DEPCODE, "BIO");
            out << r.scode.trimmed() + QLatin1Char('@') + QString::number(r.booksno);
        }
        return out;
    }
};

}  // namespace

TEST_P(Expansion, ItemsExpandIntoTheirTestsInOrder) {
    // A profile of sub tests (no items of their own): one record per member row.
    for (const char* t : {"S1", "S2", "S3"})
        lab.conn->execute("insert into testlib (code, name, ismain) values (?, ?, 'N')",
                          {QString(t), QString(t)});
    lab.addComposite("P3", "BIO", {"S1", "S2", "S3"});
    int counter = 4;
    EXPECT_EQ(expand("P3", counter), (QStringList{"S1@5", "S2@6", "S3@7"}));
    EXPECT_EQ(expand("CBC", counter), QStringList{"CBC@8"});
    // A member that is a bookable test is expanded in turn: its own membership
    // row counts (and is dropped as a repeat), so the numbers leave gaps.
    counter = 0;
    EXPECT_EQ(expand("LFT", counter), (QStringList{"ALT@1", "AST@3"}));
    // A member listed twice (once in other case and blanks) is taken once and
    // still counts; a package holds a profile, expanded after its own row.
    lab.addComposite("P2", "BIO", {"S1", " s1 ", "S2"});
    counter = 0;
    EXPECT_EQ(expand("P2", counter), (QStringList{"S1@1", "S2@3"}));
    lab.addComposite("K", "BIO", {"P3", "S1", "CBC"}, "ispkg");
    counter = 0;
    EXPECT_EQ(expand("K", counter), (QStringList{"P3@1", "S1@2", "S2@3", "S3@4", "CBC@6"}));
    counter = 0;
    EXPECT_EQ(expand("NOSUCH", counter), QStringList{});
    EXPECT_EQ(counter, 0);
}

TEST_P(Expansion, AProfileThatContainsItselfIsRefusedByName) {
    lab.addComposite("G1", "BIO", {"GLU", "P1"}, "isgrp");
    lab.addComposite("P1", "BIO", {"ESR", "G1"});
    int counter = 0;
    try {
        expand("P1", counter);
        ADD_FAILURE() << "the cycle was followed";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), base::err::InvalidCall);
        EXPECT_EQ(e.description(), CompositeCycleMessage({"P1", "G1", "P1"}));
        EXPECT_TRUE(e.description().contains("P1 contains itself through P1 > G1 > P1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, Expansion,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

namespace {

// One code's members as the expansion reads them alone.
MemberRows membersAlone(db::Connection& conn, const QString& code) {
    MemberRows rows;
    db::Recordset rs = conn.query(
        "select t.scode, l.ismain from testlibtr t left join testlib l on l.code = t.scode "
        "where t.mcode = ? order by t.sno",
        {code});
    for (; !rs.eof(); rs.moveNext())
        rows.emplace_back(core::ToStr(rs.value(0)), core::ToStr(rs.value(1)));
    return rows;
}

}  // namespace

TEST_P(Expansion, ABookingsItemsReadTogetherAsEachReadsAlone) {
    for (const char* t : {"S1", "S2", "S3"})
        lab.conn->execute("insert into testlib (code, name, ismain) values (?, ?, 'N')",
                          {QString(t), QString("Sub ") + t});
    lab.addComposite("P3", "BIO", {"S3", "S1", "S2"});
    lab.addComposite("K", "BIO", {"P3", "CBC"}, "ispkg");
    // A code typed in another case is the same test; one the library lacks has
    // no members and its own code for a name.
    const QStringList codes{"p3", "CBC", "NOSUCH", "K", "LFT"};
    const auto together = ReadMemberRows(codes, *lab.conn);
    const auto names = ReadTestNames(codes, *lab.conn);
    ASSERT_TRUE(together && names);
    for (int i = 0; i < codes.size(); ++i) {
        EXPECT_EQ((*together)[size_t(i)], membersAlone(*lab.conn, codes[i]))
            << codes[i].toStdString();
        EXPECT_EQ((*names)[i],
                  core::LookupByCode(codes[i], QStringLiteral("testlib"), lab.conn.get()))
            << codes[i].toStdString();
    }
    EXPECT_EQ((*together)[0].size(), 3u);
    EXPECT_EQ((*names)[2], "NOSUCH");
    // Codes that only the database can tell apart are left to be read one by one.
    for (const QStringList& alike : {QStringList{"P3", "p3"}, QStringList{"P3", "P3 "},
                                     QStringList{"P3", QString("S\u00e9")}}) {
        EXPECT_FALSE(ReadMemberRows(alike, *lab.conn)) << alike.join('|').toStdString();
        EXPECT_FALSE(ReadTestNames(alike, *lab.conn)) << alike.join('|').toStdString();
    }
    // A member row whose code matches no code as written (trailing blanks, which
    // one database ignores) sends the reading back to one code at a time.
    lab.conn->execute("insert into testlibtr (mcode, scode, sno) values ('S1 ', 'S2', 1)");
    const auto blanks = ReadMemberRows({"S1"}, *lab.conn);
    if (blanks) {
        EXPECT_EQ((*blanks)[0], membersAlone(*lab.conn, "S1"));
    }
}
