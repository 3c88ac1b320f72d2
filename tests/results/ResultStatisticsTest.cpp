// The result statistics: normal, abnormal and undefined results per test, by age
// band, and the lists of normal and abnormal results.
#include "ResultsFixture.h"
#include "app/results/frmtestform.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/Grid.h"

using namespace resultstest;
using results::ResultClass;

// Both bounds belong to the range, so 10 and 12 are normal for 10-12. An empty or blank value is
// undefined whatever the range: "  " with 0-0 is Undefined, while "5" with 0-0 is NotCounted,
// because two zero bounds count as no range.
TEST(ResultClass, FollowsTheRangeOfThePatient) {
    struct Case {
        const char* value;
        const char* lower;
        const char* upper;
        ResultClass expected;
    };
    const Case cases[] = {
        {"", "10", "12", ResultClass::Undefined},
        {"  ", "0", "0", ResultClass::Undefined},
        {"11", "10", "12", ResultClass::Normal},
        {"10", "10", "12", ResultClass::Normal},
        {"12", "10", "12", ResultClass::Normal},
        {"12.1", "10", "12", ResultClass::Abnormal},
        {"9.99", "10", "12", ResultClass::Abnormal},
        {"nil", "NIL", "", ResultClass::Normal},        // the text of a bound
        {"Reactive", "", "", ResultClass::NotCounted},  // no range
        {"5", "0", "0", ResultClass::NotCounted},
        {"Positive", "1", "5", ResultClass::Abnormal},  // a word counts as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(results::ClassOfResult(c.value, c.lower, c.upper), c.expected)
            << c.value << " " << c.lower << "-" << c.upper;
}

TEST(AgeBand, AnAgeOnAnEdgeIsInTheLowerBand) {
    // The band number is also the row of the age grid that the screen tests read: 5 gives band 1,
    // the "0-5" row, and 61 gives band 5, "60 and above". Band 0 takes a negative or null age, and
    // row 0 of that grid is its header.
    const std::pair<base::Value, int> cases[] = {
        {base::Value(0), 1},  {base::Value(5), 1},  {base::Value(6), 2},
        {base::Value(18), 2}, {base::Value(40), 3}, {base::Value(60), 4},
        {base::Value(61), 5}, {base::Value(-1), 0}, {base::Value::null(), 0},
    };
    for (const auto& [age, band] : cases) EXPECT_EQ(results::AgeBandOf(age), band);
}

namespace {

class ResultStatistics : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked again here before anything is inserted.
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        test("HB", "Haemoglobin", "H1", 1, {{"lbound", "10"}, {"ubound", "12"}});
        // No bounds are given, so this test has no range; the pair replaces the "Normal" TestType
        // that test() fills in.
        test("VD", "VDRL", "H1", 2, {{"TestType", "Serology"}});
        // Ages 5, 30 and 70 fall in bands 1, 3 and 5, so the three HB results land in separate
        // rows of the age grid.
        patient("P1", 5, "M");
        patient("P2", 30, "F");
        patient("P3", 70, "M");
        booking("L1", "P1", {"HB", "VD"});
        booking("L2", "P2", {"HB", "VD"});
        // HB of L3 gets no value below and is the undefined one. VD is not booked here, so its
        // single undefined result comes from L2.
        booking("L3", "P3", {"HB"});
        exec("update labtest set tval = '11' where labno = 'L1' and tcode = 'HB'");
        exec("update labtest set tval = '14' where labno = 'L2' and tcode = 'HB'");
        exec("update labtest set tval = 'Reactive' where labno = 'L1' and tcode = 'VD'");
        // Booked in the evening of the last day: counted, as the lists count it.
        exec("update labm set tdate = ? where labno = 'L3'",
             {base::DateTime::fromParts(2024, 3, 5, 18, 30, 0)});
    }
    // The caller does not delete the window: TearDown closes visible top-level windows, and
    // WA_DeleteOnClose frees it then. Both dates are the day booking() writes.
    results::frmtestform* screen() {
        auto* w = new results::frmtestform;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->zvDate1->setValue(base::DateTime::fromParts(2024, 3, 5));
        w->zvDate2->setValue(base::DateTime::fromParts(2024, 3, 5));
        return w;
    }
    static QStringList row(ui::Grid* g, int r) {
        // Goes over all columns, zero-width ones too, so comparing a row also checks the number of
        // columns.
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c) cells << g->textMatrix(r, c);
        return cells;
    }
};

TEST_P(ResultStatistics, CountsEachTestAndBreaksOneDownByAge) {
    results::frmtestform* w = screen();
    click(w, "Command3");
    ui::Grid* mg = w->mg;
    EXPECT_EQ(row(mg, 0),
              (QStringList{"TEST NAME", "NORMAL", "ABNORMAL", "UNDEFINED", "Test Code"}));
    // The header and one row for each of the two tests; an ASSERT, as the rows are read next.
    ASSERT_EQ(mg->rows(), 3);
    EXPECT_EQ(row(mg, 1), (QStringList{"Haemoglobin", "1", "1", "1", "HB"}));
    // VDRL has no range: its empty result is undefined, "Reactive" not counted.
    EXPECT_EQ(row(mg, 2), (QStringList{"VDRL", "0", "0", "1", "VD"}));
    EXPECT_EQ(mg->colWidth(4), 0);

    // mg_DblClick takes no row, so the current cell is set first; row 1 is Haemoglobin.
    mg->setCurrent(1, 0);
    w->mg_DblClick();
    ui::Grid* mg2 = w->mg2;
    EXPECT_EQ(row(mg2, 0), (QStringList{"", "Normal", "Abnormal", "Undefined"}));
    EXPECT_EQ(row(mg2, 1), (QStringList{"0-5", "1", "0", "0"}));
    EXPECT_EQ(row(mg2, 3), (QStringList{"18-40", "0", "1", "0"}));
    EXPECT_EQ(row(mg2, 5), (QStringList{"60 and above", "0", "0", "1"}));

    // A range without bookings: the header, one empty row; zeros by age.
    w->zvDate1->setValue(base::DateTime::fromParts(2024, 4, 1));
    w->zvDate2->setValue(base::DateTime::fromParts(2024, 4, 1));
    click(w, "Command3");
    EXPECT_EQ(mg->rows(), 2);
    EXPECT_EQ(row(mg, 1), (QStringList{"", "", "", "", ""}));
    // Called directly with the code, since the grid's only data row is now empty.
    w->ShowAgeBandCounts("HB");
    EXPECT_EQ(row(mg2, 2), (QStringList{"5-18", "0", "0", "0"}));
}

TEST_P(ResultStatistics, ListsNormalAndAbnormalResultsWithTheirCount) {
    results::frmtestform* w = screen();
    // Only the 11 of L1 is normal; "Reactive" has no range and is left out. The message is
    // announced before the click that brings it up.
    prompts.expectMessage("NO. of normal patients=1");
    click(w, "Command2");
    EXPECT_EQ(prompts.messages().last(), "NO. of normal patients=1");
    ui::Grid* mg = w->mg;
    // The same grid now has other columns: the test code is in column 0, where the counts had it
    // in column 4.
    EXPECT_EQ(row(mg, 0), (QStringList{"Test Code", "Test Name", "Test Value", "Test Date",
                                       "Test Condition", "Patient Name"}));
    // The name comes from the patient's row, not from the "Asha Rao" that booking() stores in
    // labm.
    EXPECT_EQ(row(mg, 1),
              (QStringList{"HB", "Haemoglobin", "11", "05/03/2024", "Normal", "Patient P1"}));

    prompts.expectMessage("NO. of abnormal patients=1");
    click(w, "Command1");
    EXPECT_EQ(prompts.messages().last(), "NO. of abnormal patients=1");
    EXPECT_EQ(mg->textMatrix(1, 2), "14");
    // A double click on a listed row breaks down that row's test.
    mg->setCurrent(1, 3);
    w->mg_DblClick();
    // Row 3 is 18-40 and column 2 is Abnormal: the 14 of P2, aged 30.
    EXPECT_EQ(w->mg2->textMatrix(3, 2), "1");
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ResultStatistics, bothDatabases(),
                         testsupport::labBackendName);

}  // namespace
