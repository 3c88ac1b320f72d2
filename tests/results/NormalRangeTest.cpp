// The normal range of a test for a patient, and the one abnormal rule shared by
// result entry and the report rows.
#include <gtest/gtest.h>

#include "app/results/NormalRange.h"
#include "support/LabDatabase.h"

using results::GetNormalRange;
using results::IsAbnormal;
using results::PatientAge;
using results::SelectNormalRange;
using testlib::AgeBand;
using testlib::BoundPair;
using testlib::NormalRangeBands;

namespace {

// Bands whose bounds name themselves ("C-m-lo"), so a result says which was taken.
NormalRangeBands namedBands(std::array<double, 5> years, double mon1, double mon2) {
    // The five ages are the upper limits of the year bands, and mon1 and mon2 those of the two
    // infant bands in months. An argument of 0 stands for an empty limit.
    NormalRangeBands b;
    b.defaults = {"def-lo", "def-hi"};
    // C, A, O, E, F is the order in which the bands are tried, and the index follows it: years[0]
    // is band C, not band A.
    const char* letters[] = {"C", "A", "O", "E", "F"};
    auto band = [](const QString& n, double age) {
        return AgeBand{age, {n + "-m-lo", n + "-m-hi"}, {n + "-f-lo", n + "-f-hi"}};
    };
    for (int i = 0; i < 5; ++i) b.years[size_t(i)] = band(letters[i], years[size_t(i)]);
    b.infants[0] = band("I1", mon1);
    b.infants[1] = band("I2", mon2);
    return b;
}

// Joins the pair into one text for comparing. A missing bound leaves its side empty, so "/200"
// means no lower bound and "/" means no range at all.
QString chosen(const BoundPair& p) {
    return p.lower + "/" + p.upper;
}

}  // namespace

// The first band in the fixed order whose upper age is not below the patient's is taken, then the
// sex picks the pair in it. Whatever finds no band, or has no usable sex, ends at the defaults.
TEST(NormalRangeSelection, PicksTheBandBySexAndAge) {
    struct Case {
        const char* what;
        std::array<double, 5> years;
        double mon1, mon2;
        // Filled in the order years, months, days, sex: {0, 6, 0, "F"} is a girl of six months.
        PatientAge patient;
        const char* expected;
    };
    // Without years, the months decide. Fourteen months are past agemon2 of 12; ageC 1 covers 12
    // months and fails too, so the defaults stand, while ageC 2 covers 24 and band C is taken.
    const Case cases[] = {
        {"no age recorded gives the default pair",
         {60, 18, 0, 0, 0},
         1,
         12,
         {0, 0, 0, "M"},
         "def-lo/def-hi"},
        {"years equal to ageC take band C",
         {12, 40, 60, 80, 120},
         1,
         12,
         {12, 0, 0, "M"},
         "C-m-lo/C-m-hi"},
        {"one year more takes band A",
         {12, 40, 60, 80, 120},
         1,
         12,
         {13, 0, 0, "M"},
         "A-m-lo/A-m-hi"},
        {"the order is fixed: C 60 before A 18",
         {60, 18, 0, 0, 0},
         1,
         12,
         {35, 0, 0, "F"},
         "C-f-lo/C-f-hi"},
        {"bands F and E are reached in order",
         {10, 20, 30, 40, 120},
         1,
         12,
         {90, 0, 0, "F"},
         "F-f-lo/F-f-hi"},
        {"an empty upper age never applies above 0 years",
         {0, 0, 0, 0, 0},
         1,
         12,
         {5, 0, 0, "M"},
         "def-lo/def-hi"},
        {"an older patient than every band gets the defaults",
         {10, 20, 0, 0, 0},
         1,
         12,
         {30, 0, 0, "M"},
         "def-lo/def-hi"},
        {"a sex in small letters with blanks is recognised",
         {60, 0, 0, 0, 0},
         1,
         12,
         {5, 0, 0, " f "},
         "C-f-lo/C-f-hi"},
        {"a blank sex gets the default pair",
         {60, 0, 0, 0, 0},
         1,
         12,
         {5, 0, 0, ""},
         "def-lo/def-hi"},
        {"any other sex gets the default pair",
         {60, 0, 0, 0, 0},
         1,
         12,
         {5, 0, 0, "X"},
         "def-lo/def-hi"},
        {"a new-born with days only and agemon1 empty takes infant band 1",
         {1, 0, 0, 0, 0},
         0,
         0,
         {0, 0, 9, "M"},
         "I1-m-lo/I1-m-hi"},
        {"months within agemon2 take infant band 2",
         {1, 0, 0, 0, 0},
         1,
         12,
         {0, 6, 0, "F"},
         "I2-f-lo/I2-f-hi"},
        {"months 14 with ageC 1 (12 months) get the default pair",
         {1, 0, 0, 0, 0},
         1,
         12,
         {0, 14, 0, "M"},
         "def-lo/def-hi"},
        {"months 14 with ageC 2 get band C",
         {2, 0, 0, 0, 0},
         1,
         12,
         {0, 14, 0, "M"},
         "C-m-lo/C-m-hi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosen(SelectNormalRange(namedBands(c.years, c.mon1, c.mon2), c.patient)),
                  c.expected)
            << c.what;
}

// A band is chosen by age first and its bounds are looked at afterwards. With both bounds blank
// the defaults replace the pair; the search does not go on to another band.
TEST(NormalRangeSelection, ABandWithoutBoundsFallsBackAndOneBoundStands) {
    NormalRangeBands b = namedBands({60, 0, 0, 0, 0}, 0, 0);
    // A single blank counts as no bound, the same as an empty text.
    b.years[0].male = {" ", ""};
    b.infants[0].male = {};
    EXPECT_EQ(chosen(SelectNormalRange(b, {30, 0, 0, "M"})), "def-lo/def-hi");
    EXPECT_EQ(chosen(SelectNormalRange(b, {0, 0, 3, "M"})), "def-lo/def-hi");
    // One bound is enough to keep the band's pair. The missing lower bound stays empty and is not
    // filled with def-lo.
    b.years[0].male = {"", "200"};
    EXPECT_EQ(chosen(SelectNormalRange(b, {30, 0, 0, "m"})), "/200");
    // Years 5 with a female sex read only the female columns.
    EXPECT_EQ(chosen(SelectNormalRange(b, {5, 0, 0, "F"})), "C-f-lo/C-f-hi");
}

// No additions to LabDatabaseTest; the name of its own lets this suite be instantiated separately
// from the plain tests around it.
class NormalRangeOfATest : public testsupport::LabDatabaseTest {};

// One library row is read in three ways, by code, from an open recordset and from a map of
// columns, and they must agree on the range for the same patient.
TEST_P(NormalRangeOfATest, ReadsTheLibraryRowByCodeByRecordsetAndByColumns) {
    // Only band C and the male side of infant band 1 are filled. The columns of the other bands
    // stay without a value and must be read as empty.
    lab.conn->execute(
        "insert into testlib (code, name, lbound, ubound, AgeC, lboundmC, UboundmC, lboundfC, "
        "UboundfC, agemon1, lbagemon1Male, Ubagemon1Male) values ('HB', 'Haemoglobin', '11', "
        "'16', 14, '10', '15', '9.5', '14.5', 12, '14', '20')");
    // Boy and girl of 8 lie within ageC 14 and differ by sex; the baby of 3 months lies within
    // agemon1 12; the adult of 30 is past band C and gets 11/16.
    const PatientAge boy{8, 0, 0, "M"}, girl{8, 0, 0, "F"}, baby{0, 3, 0, "M"},
        adult{30, 0, 0, "M"};
    EXPECT_EQ(chosen(GetNormalRange("HB", boy)), "10/15");
    EXPECT_EQ(chosen(GetNormalRange("hb", girl)), "9.5/14.5");
    EXPECT_EQ(chosen(GetNormalRange("HB", baby)), "14/20");
    EXPECT_EQ(chosen(GetNormalRange("HB", adult)), "11/16");
    // An unknown code gives an empty pair, not an error.
    EXPECT_EQ(chosen(GetNormalRange("NONE", adult)), "/");

    db::Recordset row = lab.conn->query("select * from testlib where code = 'HB'");
    EXPECT_EQ(chosen(GetNormalRange(row, girl)), "9.5/14.5");
    // The recordset belongs to the caller: reading the range must leave it on its row, so that the
    // columns can still be copied below.
    EXPECT_FALSE(row.eof());
    // The keys are put in capitals because the table's column names mix cases, as in UboundmC; the
    // lookup then does not depend on how the database reports them.
    QHash<QString, base::Value> columns;
    for (int i = 0; i < row.fieldCount(); ++i)
        columns.insert(row.field(i).name.toUpper(), row.value(i));
    EXPECT_EQ(chosen(GetNormalRange(columns, baby)), "14/20");
}

INSTANTIATE_TEST_SUITE_P(Backends, NormalRangeOfATest,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

// The bounds themselves are normal: 11 in 4.5..11 passes and 11.1 does not. Words, blanks and "<5"
// are never marked.
TEST(AbnormalRule, MarksOnlyNumbersOutsideTheBoundsThatExist) {
    struct Case {
        const char *value, *lower, *upper;
        bool abnormal;
    };
    // A pair of zeros means no range, so 500 passes. A single zero is a real bound: -1 in 0..10 is
    // marked, and so is 7 in 5..0. An empty bound is skipped, which leaves 250 against 200 to the
    // upper one.
    const Case cases[] = {
        {"11", "4.5", "11", false},  {"11.1", "4.5", "11", true},      {"3", "4.5", "11", true},
        {"4.5", "4.5", "11", false}, {"", "4.5", "11", false},         {"  ", "10", "20", false},
        {"500", "0", "0", false},    {"-1", "0", "10", true},          {"7", "5", "0", true},
        {"250", "", "200", true},    {"150", "", "200", false},        {"2", "5", "", true},
        {"6", "5", " ", false},      {"Positive", "1", "5", false},    {"<5", "1", "5", false},
        {"15", "10", "20", false},   {"1,500", "1000", "2000", false}, {"9", "Nil", "20", false},
        {"25", "10", "20", true},    {"5", "10", "20", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAbnormal(c.value, c.lower, c.upper), c.abnormal)
            << c.value << " in " << c.lower << ".." << c.upper;
}

// Where the one rule decides otherwise than the three rules it replaces (page
// build, typing, the choice box, the report rows), case by case.
TEST(AbnormalRule, CasesTheOneRuleDecidesDifferently) {
    struct Case {
        const char* where;
        const char *value, *lower, *upper;
        // "before" is written down by hand, as no code computes it any more; "now" is what
        // IsAbnormal must return.
        bool before, now;
    };
    const Case cases[] = {
        // The page build marked a blank value when its lower bound was above 0.
        {"page build", "", "10", "20", true, false},
        // The page build and typing took a word as 0.
        {"typing", "Positive", "1", "5", true, false},
        // The choice box marked every other number when both bounds were 0.
        {"choice box", "7", "0", "0", true, false},
        // The report rows compared only when both bounds were there.
        {"report rows", "250", "", "200", false, true},
        {"report rows", "2", "5", "", false, true},
    };
    for (const Case& c : cases) {
        // Guards the table itself: a row whose two answers are equal would not show a difference
        // and does not belong here.
        EXPECT_NE(c.before, c.now) << c.where;
        EXPECT_EQ(IsAbnormal(c.value, c.lower, c.upper), c.now)
            << c.where << ": " << c.value << " in " << c.lower << ".." << c.upper;
    }
}
