// The one reading of a saved test definition that booking, result entry and the
// reports share.
#include "EditorFixture.h"
#include "app/testlib/TestDefinition.h"

using namespace editortest;
using testlib::ReadTestDefinition;
using testlib::WeekdayScheduleText;
using testlib::WeekdaysOf;

// A schedule is read by position, one character for each weekday, and a position counts as chosen
// when it holds "1". "1x1 Y11" therefore reads as 1010011. Short text is filled up with unchosen
// days, and characters past the seventh are ignored.
TEST(WeekdaySchedule, OnlyAOneChoosesADay) {
    const std::pair<const char*, const char*> cases[] = {
        {"1010001", "1010001"}, {"0000000", "0000000"}, {"", "0000000"},
        {"11", "1100000"},      {"1x1 Y11", "1010011"}, {"111111111", "1111111"},
    };
    for (const auto& [stored, read] : cases)
        EXPECT_EQ(WeekdayScheduleText(WeekdaysOf(QString::fromUtf8(stored))),
                  QString::fromUtf8(read))
            << stored;
}

using TestDefinitionReader = BothDatabases;

TEST_P(TestDefinitionReader, ReadsACultureTestWithItsAntibioticsAndAMainTestWithItsMembers) {
    conn().execute(
        "insert into testlib (code, name, lcode, DCODE, GRP, ISMAIN, TestType, spec1, spec3, "
        "AgeC, lboundfC) values ('CUL', 'Urine culture', 'MICRO', 'PATH', 'CUL', 'y', "
        "'CULTURE', 'Urine', 'Pus', 14, '3')");
    // The codes go in out of order so that the result shows the antibiotics keep the order of
    // these rows, not that of code or name. GONE has no row in the master and is still listed,
    // with its code standing as its name.
    for (const char* ab : {"M0000002", "GONE", "M0000001"})
        conn().execute("insert into CultureTest (tcode, abcode) values ('CUL', ?)", {ab});
    // A code the master holds twice lists the antibiotic once.
    conn().execute("insert into AntiBiotics (code, name) values ('M0000001', 'Amikacin')");

    const auto d = ReadTestDefinition("CUL");
    ASSERT_TRUE(d.found);
    EXPECT_TRUE(d.isMain);
    EXPECT_TRUE(d.isCulture());
    EXPECT_EQ(d.specimens[0], "Urine");
    EXPECT_EQ(d.specimens[1], "");
    EXPECT_EQ(d.specimens[2], "Pus");
    ASSERT_EQ(d.antibiotics.size(), 3u);
    EXPECT_EQ(d.antibiotics[0].name, "Ampicillin");
    EXPECT_EQ(d.antibiotics[1].name.trimmed(), "GONE");
    EXPECT_EQ(d.antibiotics[2].name, "Amikacin");
    // AgeC and lboundfC both land in band C. Band A was given no values here, and its male range
    // reads as blank.
    EXPECT_EQ(d.ranges.years[testlib::NormalRangeBands::C].upperAge, 14);
    EXPECT_EQ(d.ranges.years[testlib::NormalRangeBands::C].female.lower, "3");
    EXPECT_TRUE(d.ranges.years[testlib::NormalRangeBands::A].male.isBlank());

    // DLC's members in serial order: itself, then its sub test.
    EXPECT_EQ(ReadTestDefinition("DLC").members, (QStringList{"DLC", "NEUT"}));
    // An unknown code is reported through found, not by an exception, so callers have to test it
    // first.
    EXPECT_FALSE(ReadTestDefinition("NONE").found);
    EXPECT_TRUE(ReadTestDefinition("PRF1").isComposite());
}

INSTANTIATE_TEST_SUITE_P(Backends, TestDefinitionReader,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);
