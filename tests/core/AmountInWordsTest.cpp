// Amounts in words as receipts print them.
#include <gtest/gtest.h>

#include "LocalDatabase.h"
#include "app/core/AmountInWords.h"
#include "app/core/AppState.h"

namespace {

struct AmountCase {
    double amount;
    bool lakh;
    const char* expected;
};

class AmountWords : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountWords, SpellsTheAmount) {
    const AmountCase c = GetParam();
    QString cent = "Paise";
    EXPECT_EQ(core::AmountInWordsWith(c.amount, cent, false, c.lakh, "Paise"), QString(c.expected))
        << c.amount;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountWords,
    ::testing::Values(
        AmountCase{1234567.5, true,
                   "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven and Fifty Paise "},
        AmountCase{0, true, " Zero "}, AmountCase{-5, true, "Neg. Five"},
        AmountCase{100, true, "One Hundred "}, AmountCase{0.75, true, " and Seventy Five Paise "},
        AmountCase{14, true, "Fourteen"}, AmountCase{40, true, "Forty"},
        AmountCase{21, false, "Twenty One"},
        // Cents are rounded, not cut; what rounds to nothing is zero.
        AmountCase{10.999, true, "Eleven"}, AmountCase{10.125, true, "Ten and Thirteen Paise "},
        AmountCase{0.004, true, " Zero "}, AmountCase{-0.004, true, " Zero "},
        // Western grouping, every hundred with its number.
        AmountCase{115000, false, "One Hundred Fifteen Thousand "},
        AmountCase{105000, false, "One Hundred Five Thousand "},
        AmountCase{100000, false, "One Hundred  Thousand "},
        AmountCase{200000, false, "Two Hundred  Thousand "},
        AmountCase{1000000, false, "One Million "},
        AmountCase{12345678, true,
                   "One Crore Twenty Three Lakh Forty Five Thousand Six Hundred "
                   "Seventy Eight"},
        AmountCase{2500000000.0, true, "Two Arab Fifty Crore "},
        // Large amounts keep their leading digits.
        AmountCase{100000000000.0, true, "One Hundred  Arab "},
        AmountCase{100000000000.0, false, "One Hundred  Billion "},
        AmountCase{1234567890123.0, false,
                   "One Trillion Two Hundred Thirty Four Billion Five Hundred Sixty Seven Million "
                   "Eight Hundred Ninety Thousand One Hundred Twenty Three"}));

TEST(AmountInWords, CentWordComesFromTheCallerOrTheSetting) {
    QString own = "  Cents  ";
    EXPECT_EQ(core::AmountInWordsWith(1.5, own, true, true, "Paise"), "One and Fifty Cents ");
    EXPECT_EQ(own, "Cents");
    QString empty;
    EXPECT_EQ(core::AmountInWordsWith(2.25, empty, true, true, "Paise"),
              "Two and Twenty Five in Decimal ");
    EXPECT_EQ(empty, "in Decimal");
    QString callers = "Fils";
    EXPECT_EQ(core::AmountInWordsWith(3.1, callers, false, true, "  "), "Three and Ten Fils ");
    QString untouched = "Fils";
    core::AmountInWordsWith(3, untouched, false, true, "Paise");
    EXPECT_EQ(untouched, "Fils") << "no cents: the word stays as the caller had it";
}

TEST(AmountInWords, LookupStarListFindsTheWordAfterTheKey) {
    const QString list = "*1  One*10 Ten*30 Thirty*100Hundred*";
    EXPECT_EQ(core::LookupStarList(list, "*1"), "One");
    EXPECT_EQ(core::LookupStarList(list, "*30"), "Thirty");
    EXPECT_EQ(core::LookupStarList(list, "*100"), "Hundred");
}

TEST(AmountInWords, ReadsGroupingAndCentWordFromTheSettings) {
    testsupport::TempProgramFolder folder;
    OPEN_LOCAL_DATABASE_OR_SKIP(conn, folder);
    conn->execute(
        "create table systun (code varchar(12) not null primary key, value varchar(100))");
    conn->execute("insert into systun values ('sycurrcomm', 'N')");
    conn->execute("insert into systun values ('sycurrcent', 'Cents')");
    core::app().sharedConnection = conn;
    QString cent = "Paise";
    bool lakh = true;
    EXPECT_EQ(core::AmountInWords(100000.5, cent, lakh, false),
              "One Hundred  Thousand  and Fifty Cents ");
    EXPECT_FALSE(lakh);
    EXPECT_EQ(cent, "Cents");
    conn->execute("update systun set value = 'yes' where code = 'sycurrcomm'");
    EXPECT_EQ(core::AmountInWords(100000, cent, lakh, false), "One Lakh ");
    EXPECT_TRUE(lakh);
    core::app().sharedConnection.reset();
    // Without a settings table the defaults hold: Indian grouping, the caller's word.
    QString mine = "Paise";
    EXPECT_EQ(core::AmountInWords(0.5, mine, lakh, false), " and Fifty Paise ");
    EXPECT_TRUE(lakh);
}

}  // namespace
