/*
 * Feeds hand-made bookings and library entries to BuildReportRows and checks the rows, antibiotic
 * pairs and report state that come back. A test makes a fresh Case, adds its library tests, then
 * limits, bookings and culture lines, adjusts the settings, and only then calls run(). The result
 * holds the rows in the order they were written, while facts about the whole report, such as the
 * first department or the table column count, land in the Case's own state and are read after the
 * run. Placeholders, sort keys and the sensitivity legend are also checked by calling their
 * functions directly.
 */
#include <gtest/gtest.h>

#include "app/labreport/ReportRows.h"
#include "app/labreport/ReportRowsInput.h"

using namespace labreport;

namespace {

// A head, a test of it and its booking, as the row stage receives them.
struct Case {
    RowStageInput in;
    // run() passes this by reference and the tests read it afterwards. Each Case owns one, so a
    // loop that needs a clean state builds a new Case on every pass.
    LabReportState state;

    // Gives each test a working input, so it sets only what it is about. The captions are ordered
    // by class: S results print under index 2 and R results under index 3. Image checks touch no
    // disk, because a path counts as usable only when it trims to present.png.
    Case() {
        in.labno = "LB1";
        in.settings.classCaptions[0] = "Highly Sensitive";
        in.settings.classCaptions[1] = "Moderately Sensitive";
        in.settings.classCaptions[2] = "Slightly Sensitive";
        in.settings.classCaptions[3] = "Resistant";
        in.normalRange = ReportNormalRange;
        in.isAbnormal = results::IsAbnormal;
        in.imageUsable = [](const QString& p) { return p.trimmed() == "present.png"; };
    }

    // Stores the entry under the upper-case code but leaves the code field as given. The defaults
    // put it under head serial 7, HAEMATOLOGY, which is where the expected key "  7HAEMATOLOGY"
    // comes from. The returned reference points into in.library, so finish changing an entry
    // through it before adding the next test.
    LibraryTest& test(const QString& code, const QString& type = {}, const QString& head = "HAEM",
                      double headSno = 7, const QString& headName = "HAEMATOLOGY") {
        LibraryTest t;
        t.code = code;
        t.name = "Test " + code;
        t.lcode = head;
        t.dcode = "LAB";
        t.ismain = "Y";
        t.testtype = type;
        t.headName = headName;
        t.headSno = headSno;
        t.printreq = "Y";
        t.unitreq = "Y";
        t.rangereq = "Y";
        t.signatory = "Dr. Rao";
        in.library.insert(code.toUpper(), t);
        return in.library[code.toUpper()];
    }
    // Call test() first: the index operator would otherwise create an entry holding nothing but
    // limits, and a later test() with the same code would replace that entry and lose them.
    void range(const QString& code, const QString& lower, const QString& upper) {
        in.library[code.toUpper()].fields.insert("LBOUND", lower);
        in.library[code.toUpper()].fields.insert("UBOUND", upper);
    }
    // Without a bcode the test counts as booked by its own code; a different bcode makes it part
    // of that profile. The returned reference is to the last element of in.performed, so use it
    // before booking again.
    BookedTest& book(const QString& code, const QString& value, double booksno = 1,
                     const QString& bcode = {}) {
        BookedTest b;
        // The same laboratory number as in.labno, so the booking belongs to the report being
        // built.
        b.labno = "LB1";
        b.tcode = code;
        b.bcode = bcode.isEmpty() ? code : bcode;
        b.tval = value;
        b.booksno = booksno;
        in.performed.push_back(b);
        return in.performed.back();
    }
    void culture(const QString& code, const QString& fld, const QString& val,
                 const QString& med = {}) {
        auto& lines = in.cultureLines[code.toUpper()];
        // The size is read before the line is added, so a test's lines are numbered 0, 1, 2 in the
        // order the calls were made.
        lines.push_back({fld, val, med, double(lines.size())});
    }
    RowStageResult run() { return BuildReportRows(in, state); }
};

// The reference points into r.rows, and callers pass a temporary result. They therefore copy the
// row, or read it within the same expression.
const LabReportRow& Only(const RowStageResult& r) {
    EXPECT_EQ(r.rows.size(), 1u);
    return r.rows.front();
}

struct ResultCase {
    const char* lower;
    const char* upper;
    const char* value;
    bool star;
    bool noBrackets;
    const char* tval;
    const char* abnormal;
    const char* range;
};

class NormalResults : public testing::TestWithParam<ResultCase> {};

// The star goes into the printed value only, and the brackets into the printed range only. The
// limits themselves must come through exactly as they were entered.
TEST_P(NormalResults, CarryTheirMarkAndRange) {
    const ResultCase& c = GetParam();
    Case t;
    t.test("K");
    t.range("K", c.lower, c.upper);
    t.book("K", c.value);
    t.in.settings.abnormalStar = c.star;
    t.in.settings.removeRangeBrackets = c.noBrackets;
    const LabReportRow row = Only(t.run());
    EXPECT_EQ(row.text(Col::TYP), "N");
    EXPECT_EQ(row.text(Col::tval), c.tval);
    EXPECT_EQ(row.text(Col::abnormal), c.abnormal);
    EXPECT_EQ(row.text(Col::NORANGE), c.range);
    EXPECT_EQ(row.text(Col::LBOUND), c.lower);
    EXPECT_EQ(row.text(Col::UBOUND), c.upper);
}

// With limits 3.5 and 5.5, the value 6.1 is above the upper one, so it is flagged Y and printed as
// *6.1; with the star switched off the flag stays and the value prints bare. The limits belong to
// the normal range, so 3.5 and 5.5 are both N. A range of 0 to 0 marks nothing, though it still
// prints as (0-0), and two empty limits give an empty range instead of a pair of brackets.
INSTANTIATE_TEST_SUITE_P(
    RowStage, NormalResults,
    testing::Values(ResultCase{"3.5", "5.5", "6.1", true, false, "*6.1", "Y", "(3.5-5.5)"},
                    ResultCase{"3.5", "5.5", "6.1", true, true, "*6.1", "Y", "3.5-5.5"},
                    ResultCase{"3.5", "5.5", "6.1", false, false, "6.1", "Y", "(3.5-5.5)"},
                    ResultCase{"3.5", "5.5", "4", true, false, "4", "N", "(3.5-5.5)"},
                    ResultCase{"3.5", "5.5", "5.5", true, false, "5.5", "N", "(3.5-5.5)"},
                    ResultCase{"3.5", "5.5", "3.5", true, false, "3.5", "N", "(3.5-5.5)"},
                    ResultCase{"0", "0", "7", true, false, "7", "N", "(0-0)"},
                    // One-sided ranges are compared on their one side.
                    ResultCase{"", "200", "250", true, false, "*250", "Y", "(200)"},
                    ResultCase{"", "200", "120", true, false, "120", "N", "(200)"},
                    ResultCase{"40", "", "12", false, false, "12", "Y", "(40)"},
                    // A word is never compared with numbers.
                    ResultCase{"1", "5", "Positive", true, false, "Positive", "N", "(1-5)"},
                    ResultCase{"1", "5", "", true, false, "", "N", "(1-5)"},
                    ResultCase{"", "", "9", true, false, "9", "N", ""}));

// The unit is trimmed before it is joined on, so " mg/dl " after 12 gives "12  mg/dl" with two
// spaces between them. The units column is still filled as well.
TEST(RowStage, MergedUnitsFollowTheResultButNotAnEmptyOne) {
    Case t;
    t.test("GLU").units = " mg/dl ";
    t.book("GLU", "12");
    t.in.settings.mergeUnit = true;
    const LabReportRow row = Only(t.run());
    EXPECT_EQ(row.text(Col::tval), "12  mg/dl");
    EXPECT_EQ(row.text(Col::units), "mg/dl");

    // An empty result must stay empty, or the report would print a unit with no figure before it.
    Case empty;
    empty.test("GLU").units = "mg/dl";
    empty.book("GLU", "");
    empty.in.settings.mergeUnit = true;
    EXPECT_EQ(Only(empty.run()).text(Col::tval), "");
}

TEST(RowStage, NamesOfSubTestsAndHiddenHeads) {
    struct C {
        const char* ismain;
        bool underlineSubHeads;
        const char* headreq;
        const char* tname;
        const char* hname;
        const char* hcodepos;
    };
    // A sub-test is set in by five spaces unless sub-heads are underlined, which takes the place
    // of the indent. An empty headreq counts as wanted. N blanks both the test name and the head
    // name, and the sort key shrinks to its padded serial "  7", so the row keeps its place among
    // the heads.
    for (const C& c : {C{"N", false, "Y", "     Test K", "HAEMATOLOGY", "  7HAEMATOLOGY"},
                       C{"N", true, "Y", "Test K", "HAEMATOLOGY", "  7HAEMATOLOGY"},
                       C{"Y", false, "", "Test K", "HAEMATOLOGY", "  7HAEMATOLOGY"},
                       C{"Y", false, "N", "", "", "  7"}}) {
        Case t;
        LibraryTest& l = t.test("K");
        l.ismain = c.ismain;
        l.headreq = c.headreq;
        t.book("K", "1");
        t.in.settings.subHeadUnderline = c.underlineSubHeads;
        const LabReportRow row = Only(t.run());
        EXPECT_EQ(row.text(Col::tname), c.tname) << c.ismain << c.headreq;
        EXPECT_EQ(row.text(Col::hNAME), c.hname);
        EXPECT_EQ(row.text(Col::hcodepos), c.hcodepos);
    }
}

// The middle letter of the expected NYN is unitreq, left at its default Y; the empty printreq and
// the N in rangereq both come out as N. The lower-case y in reqmethod is enough to print the
// method, with its caption in front.
TEST(RowStage, HeadFlagsMethodSignatoryAndDepartments) {
    Case t;
    LibraryTest& k = t.test("K");
    k.printreq = "";
    k.rangereq = "N";
    k.reqmethod = "y";
    k.method = "Spectrophotometry";
    k.signatory = "Checked by [XUSER] on [XRUNDATE]";
    // A test of type X carries its result as rich text: the row becomes type P and the text goes
    // to the comments column. Its department differs from the first one booked, which sets both
    // multi-department flags while firstDeptCode stays LAB.
    LibraryTest& x = t.test("XR", "X", "RAD", 30, "RADIOLOGY");
    x.dcode = "RAD";
    x.signatory = "{\\rtf1\\ansi {\\pard \\par}}";
    t.book("K", "1", 1);
    t.book("XR", "{\\rtf1 Normal chest}", 2);
    t.in.settings.methodLines = true;
    t.in.settings.methodCaption = "Method : ";
    t.in.settings.userName = "asha";
    t.in.settings.runDate = "17/12/2026";
    const RowStageResult r = t.run();
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].text(Col::HEADVAL), "NYN");
    EXPECT_EQ(r.rows[0].text(Col::METHOD), "Method : Spectrophotometry");
    EXPECT_EQ(r.rows[0].text(Col::SIGN), "Checked by asha on 17/12/2026");
    EXPECT_EQ(r.rows[1].text(Col::METHOD), "");
    EXPECT_EQ(r.rows[1].text(Col::TYP), "P");
    EXPECT_EQ(r.rows[1].text(Col::comments), "{\\rtf1 Normal chest}");
    EXPECT_EQ(r.rows[1].text(Col::IFCOMM), "Y");
    EXPECT_EQ(t.state.firstDeptCode, "LAB");
    EXPECT_TRUE(t.state.multiDept);
    EXPECT_TRUE(t.state.otherDeptFound);
    // The second department's signatory is blank as plain text.
    EXPECT_FALSE(t.state.allSignatoriesSet);
}

// Inside rich text the user's name is escaped, so a{b}\c becomes a\{b\}\\c. Unescaped, its braces
// would open and close RTF groups and its backslash would start a control word. The placeholders
// are matched with their exact case, so [xuser] stays as it is.
TEST(RowStage, PlaceholdersInRichTextKeepItWhole) {
    EXPECT_EQ(ReplaceReportPlaceholders("{\\rtf1 [XUSER]}", "a{b}\\c", "1/1/2026"),
              "{\\rtf1 a\\{b\\}\\\\c}");
    EXPECT_EQ(ReplaceReportPlaceholders("no placeholders", "u", "d"), "no placeholders");
    EXPECT_EQ(ReplaceReportPlaceholders("[xuser] [XUSER]", "u", "d"), "[xuser] u");
}

// The serial is padded on the left to three characters, so 7 sorts before 12 when compared as
// text. The keys from 1000 upwards are wider than the padding and must still sort after 999.
TEST(RowStage, HeadKeysSortByTheirSerialAtAnyWidth) {
    EXPECT_EQ(SerialSortText(7, 3), "  7");
    EXPECT_EQ(SerialSortText(12, 3), " 12");
    const QString keys[] = {SerialSortText(7, 3),    SerialSortText(12, 3),
                            SerialSortText(999, 3),  SerialSortText(1000, 3),
                            SerialSortText(1001, 3), SerialSortText(25000, 3)};
    // The Z after the smaller serial and the A after the larger one would reverse the order if the
    // name decided, so each of the five neighbouring pairs proves that the serial is compared
    // first.
    for (int i = 0; i + 1 < 6; ++i)
        EXPECT_LT(CompareAsDatabase(keys[i] + "Z", keys[i + 1] + "A"), 0) << keys[i].toStdString();
}

// A definetab holds twelve fields split by backticks: six row captions, then six column captions.
// The printed grid has its column captions in row 1, so row caption n and its values stand in grid
// row n + 1.
TEST(RowStage, TableTestsCarryTheirGridAndTheFirstFixesTheColumnCount) {
    Case t;
    LibraryTest& l = t.test("DLC", "TABLE");
    // Row captions 1 and 3, column captions 1 to 3.
    l.definetab = "Neutrophils``Lymphocytes````Pct`Count`Ref```";
    l.tablefont = "Courier New";
    l.tablefontsize = 10.5;
    l.tablecaptionwidth = 1.5;
    QStringList values;
    // Thirty-six values fill six rows of six. Value c of source row r is number (r - 1) * 6 + c,
    // so the third row, Lymphocytes, starts at v13 and ends at v18, and prints in grid row 4.
    for (int i = 1; i <= 36; ++i) values << QString("v%1").arg(i);
    t.book("DLC", values.join("`"));
    LibraryTest& second = t.test("CBC", "TABLE");
    second.definetab = "A`B`C`D`E`F`1`2`3`4`5`6";
    second.tablefont = "Arial";
    second.tablefontsize = 9;
    t.book("CBC", "x", 2);
    const RowStageResult r = t.run();
    ASSERT_EQ(r.rows.size(), 2u);
    const LabReportRow& row = r.rows[0];
    EXPECT_EQ(row.text(Col::TYP), "T");
    // The corner cell above the row captions is present but empty. So are the column captions
    // without words, such as the fourth.
    EXPECT_TRUE(row.has(Col::Row1));
    EXPECT_EQ(row.text(Col::Row1), "");
    EXPECT_EQ(row.text(RowValueCol(1, 1)), "Pct");
    EXPECT_EQ(row.text(RowValueCol(1, 3)), "Ref");
    EXPECT_TRUE(row.has(RowValueCol(1, 4)));
    EXPECT_EQ(row.text(RowValueCol(1, 4)), "");
    EXPECT_EQ(row.text(RowCaptionCol(2)), "Neutrophils");
    EXPECT_EQ(row.text(RowValueCol(2, 1)), "v1");
    EXPECT_EQ(row.text(RowValueCol(2, 6)), "v6");
    // Row caption 2 is empty, so its grid row is not written at all, neither caption nor values,
    // even though v7 to v12 were entered for it.
    EXPECT_FALSE(row.has(RowCaptionCol(3)));
    EXPECT_FALSE(row.has(RowValueCol(3, 1)));
    EXPECT_EQ(row.text(RowCaptionCol(4)), "Lymphocytes");
    EXPECT_EQ(row.text(RowValueCol(4, 1)), "v13");
    EXPECT_EQ(row.text(RowValueCol(4, 6)), "v18");
    // Ref, the third column caption, is the last one with words, which gives three columns; the
    // second test fills all six.
    EXPECT_EQ(row.number(Col::TABCOLS), 3);
    EXPECT_EQ(row.number(Col::TABCAPWD), 1.5);
    EXPECT_EQ(r.rows[1].number(Col::TABCOLS), 6);
    // The report's column count is the first table test's; the font the last one's.
    EXPECT_EQ(t.state.tableColCount, 3);
    EXPECT_TRUE(t.state.hasTableTest);
    EXPECT_EQ(t.state.tableFontSet.FONTNAME, "Arial");
    EXPECT_EQ(t.state.tableFontSet.fontsize, 9);
}

// Four bookings give three rows, because NOLIB has no library entry and is skipped. A sub heading
// drops the value and comments booked with it.
TEST(RowStage, KindsOfRows) {
    Case t;
    t.test("SH", "SUB HEADING");
    t.test("IMG", "IMAGE");
    t.test("GONE", "IMAGE");
    t.book("SH", "ignored", 1).comments = "c";
    t.book("IMG", "", 2).imageaddress = "present.png";
    t.book("GONE", "", 3).imageaddress = "missing.png";
    t.book("NOLIB", "5", 4);
    const RowStageResult r = t.run();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].text(Col::TYP), "S");
    EXPECT_EQ(r.rows[0].text(Col::comments), "");
    EXPECT_EQ(r.rows[0].text(Col::tval), "");
    EXPECT_EQ(r.rows[1].text(Col::ImageAddress), "present.png");
    // An image that cannot be used keeps its row but loses its address. It does not clear
    // reportImage either, which still names the usable image booked before it.
    EXPECT_EQ(r.rows[2].text(Col::ImageAddress), "");
    EXPECT_EQ(t.state.reportImage, "present.png");
    // Rows are numbered from 2 in the order they were written.
    EXPECT_EQ(r.rows[0].number(Col::codepk), 2);
    EXPECT_EQ(r.rows[2].number(Col::codepk), 4);
}

// The group changes twice, to CBC and then to none, so two group rows join the three test rows. HB
// has one library entry but two bookings, and each booking prints its own result.
TEST(RowStage, GroupRowsComeRightBeforeTheirFirstTestAndTestsBookedTwiceTwice) {
    Case t;
    t.test("HB");
    t.test("PCV");
    t.in.codeNames.insert("CBC", "Complete Blood Count");
    t.book("HB", "12", 1).gcode = "CBC";
    t.book("PCV", "40", 2).gcode = "CBC";
    t.book("HB", "13", 3).gcode = "";
    const RowStageResult r = t.run();
    // A change to no group is a change of group too.
    ASSERT_EQ(r.rows.size(), 5u);
    EXPECT_TRUE(r.rows[0].isGroupRow());
    EXPECT_EQ(r.rows[0].text(Col::grpname), "Complete Blood Count");
    // Sharing the sort key of the first test beneath it keeps the group row in that test's head
    // when the rows are sorted for printing.
    EXPECT_EQ(r.rows[0].text(Col::hcodepos), r.rows[1].text(Col::hcodepos));
    EXPECT_EQ(r.rows[1].text(Col::tval), "12");
    EXPECT_TRUE(r.rows[3].isGroupRow());
    EXPECT_EQ(r.rows[4].text(Col::tval), "13");
    // The sort works in place, so it gets a copy and r.rows keeps the order of writing.
    LabReportRows sorted = r.rows;
    SortForPrinting(sorted);
    EXPECT_TRUE(sorted[0].isGroupRow());
}

// With profile heads on, both tests print under their own head, serial 7. With them off, the head
// is the profile's name and the serial is its first booking number, so the key becomes "
// 4Complete Blood Count".
TEST(RowStage, ProfileTestsPrintUnderTheProfileWhenHeadsAreNotAsked) {
    for (const bool heads : {true, false}) {
        Case t;
        t.test("HB").sno = 5;
        t.test("PCV").sno = 2;
        t.in.codeNames.insert("CBC", "Complete Blood Count");
        t.in.compositeCodes.insert("CBC");
        t.in.firstBookno.insert("CBC", 4);
        t.book("HB", "12", 4, "CBC");
        t.book("PCV", "40", 5, "CBC");
        t.in.settings.profileHeads = heads;
        const RowStageResult r = t.run();
        ASSERT_EQ(r.rows.size(), 2u);
        for (const LabReportRow& row : r.rows) {
            EXPECT_EQ(row.text(Col::hNAME), heads ? "HAEMATOLOGY" : "Complete Blood Count");
            EXPECT_EQ(row.text(Col::hcodepos),
                      heads ? "  7HAEMATOLOGY" : "  4Complete Blood Count");
        }
        // Moving a test under its profile leaves its own serial alone: PCV keeps 2 from the
        // library.
        EXPECT_EQ(r.rows[1].number(Col::sno), 2);
    }
}

// The same lines are run through both layouts. Dates that are empty, unreadable or the zero date
// 30/Dec/1899 give no row, so of the four date lines only 01/Jan/1901 prints. The sort key adds
// the test's serial and code to the head, which keeps the rows of one culture together.
TEST(RowStage, CultureLinesByLayoutAndDate) {
    for (const bool sameColumn : {true, false}) {
        Case t;
        t.test("CS", "CULTURE").sno = 3;
        t.book("CS", "");
        t.culture("CS", "SPEC", "Urine");
        t.culture("CS", "SD", "30/Dec/1899");
        t.culture("CS", "RD", "01/Jan/1901");
        t.culture("CS", "SD", "");
        t.culture("CS", "RD", "not a date");
        t.culture("CS", "ORG", "E. coli");
        t.culture("CS", "CC", "10^5");
        t.culture("CS", "ST", "No growth after 48 hours");
        t.culture("CS", "AD", "Repeat sample advised");
        t.culture("CS", "GS", "Gram negative bacilli");
        t.in.settings.sensitivitySameColumn = sameColumn;
        const RowStageResult r = t.run();
        QStringList names, values;
        for (const LabReportRow& row : r.rows) {
            EXPECT_EQ(row.text(Col::TYP), "R");
            EXPECT_EQ(row.text(Col::hcodepos), "  7HAEMATOLOGY 3CS");
            names << row.text(Col::tname);
            // A finding stands either in the value column or in the longer text column, so
            // whichever is filled is taken.
            values << (row.text(Col::tval).isEmpty() ? row.text(Col::INTP) : row.text(Col::tval));
        }
        if (sameColumn) {
            // The Gram's stain prints here only: without the separate table it has
            // no findings block to print in.
            EXPECT_EQ(names, QStringList({"Specimen", "Reporting Date", "Organism Isolated",
                                          "Colony Count", "", "", "GRAM'S STAIN"}));
            EXPECT_EQ(values.at(1), "01/Jan/1901");
            // The stain is last here because r.rows is in order of writing; the sort number 1000
            // of the comments matters only once the rows are sorted.
            EXPECT_EQ(values.back(), "Gram negative bacilli");
        } else {
            EXPECT_EQ(names, QStringList({"", ""}));
        }
        // The comments carry 1000, which prints them last.
        QStringList comments;
        for (const LabReportRow& row : r.rows)
            if (row.number(Col::cultsno) == 1000) comments << row.text(Col::INTP);
        EXPECT_EQ(comments, QStringList{"Repeat sample advised"});
        EXPECT_EQ(t.state.cultureTests, QStringList{"CS"});
    }
}

// Seven antibiotics count as sensitive, A1 to A6 with S and A7 with a plus sign, and fill rows of
// three, three and one under a single class heading. A minus sign or an empty result leaves the
// antibiotic out, so A8 and A9 do not print.
TEST(RowStage, AntibioticsInRowsOfThreeUnderTheirClass) {
    Case t;
    t.test("CS", "CULTURE");
    t.book("CS", "");
    for (int i = 1; i <= 6; ++i) t.culture("CS", "MED", "S", QString("A%1").arg(i));
    t.culture("CS", "MED", "+", "A7");
    t.culture("CS", "MED", "-", "A8");
    t.culture("CS", "MED", "R", "GONE");
    t.culture("CS", "MED", "", "A9");
    for (int i = 1; i <= 9; ++i)
        t.in.antibiotics.insert(QString("A%1").arg(i), {QString("Drug %1").arg(i), "G"});
    const RowStageResult r = t.run();
    QStringList lines;
    for (const LabReportRow& row : r.rows)
        lines << QStringList{row.text(Col::senst), row.text(Col::med1), row.text(Col::med2),
                             row.text(Col::med3)}
                     .join("|");
    EXPECT_EQ(lines, QStringList({"Slightly Sensitive|||", "|Drug 1|Drug 2|Drug 3",
                                  "|Drug 4|Drug 5|Drug 6", "|Drug 7||",
                                  // An antibiotic gone from the master prints by its code.
                                  "Resistant|||", "|GONE||"}));
    EXPECT_TRUE(r.antibioticPairs.empty());
}

// Antibiotics are gathered by group before they are paired, so the B1 entered between A1 and A2
// does not split the As: five of them give two full pairs and one half-filled. Pairs never cross
// from one test to another. A group without a name, such as B or X, prints by its code. A minus
// sign prints in this layout, while the empty result of A1 in CS2 is left out.
TEST(RowStage, SeparateTablePairsAntibioticsWithinTheirGroupPerTest) {
    Case t;
    t.in.settings.sensitivitySameColumn = false;
    t.test("CS", "CULTURE");
    t.test("CS2", "CULTURE");
    t.book("CS", "", 1);
    t.book("CS2", "", 2);
    // Groups A and B interleaved: five of A, one of B.
    const char* meds[] = {"A1", "B1", "A2", "A3", "A4", "A5"};
    for (const char* m : meds) {
        t.culture("CS", "MED", "S", m);
        t.in.antibiotics.insert(m, {QString("Drug ") + m, QString(m).left(1)});
    }
    t.culture("CS", "MED", "-", "X1");
    t.in.antibiotics.insert("X1", {"Drug X1", "X"});
    t.in.medicineGroups.insert("A", "Penicillins");
    t.culture("CS2", "MED", "", "A1");
    t.culture("CS2", "MED", "H", "B1");
    const RowStageResult r = t.run();
    QStringList pairs;
    for (const AntibioticPair& p : r.antibioticPairs)
        pairs << QStringList{p.testcode, p.GRPName, p.MedName1, p.Result1, p.MedName2, p.Result2}
                     .join("|");
    EXPECT_EQ(pairs,
              QStringList({"CS|Penicillins|Drug A1|S|Drug A2|S",
                           "CS|Penicillins|Drug A3|S|Drug A4|S", "CS|Penicillins|Drug A5|S||",
                           "CS|B|Drug B1|S||", "CS|X|Drug X1|-||", "CS2|B|Drug B1|H||"}));
    // One marker row per test that has antibiotic lines, even all empty ones.
    int markers = 0;
    for (const LabReportRow& row : r.rows)
        if (row.text(Col::med1) == "XXXXXXX") ++markers;
    EXPECT_EQ(markers, 2);
    EXPECT_EQ(t.state.cultureTests, QStringList({"CS", "CS2"}));
}

// An ordinary test with an empty result still gets its row, but a culture is built from its lines
// alone, so without them not even a heading is written.
TEST(RowStage, ACultureTestWithoutLinesWritesNothing) {
    Case t;
    t.test("CS", "CULTURE");
    t.book("CS", "");
    EXPECT_TRUE(t.run().rows.empty());
}

TEST(RowStage, AClassTakesAnyNumberOfAntibiotics) {
    Case t;
    t.test("CS", "CULTURE");
    t.book("CS", "");
    for (int i = 1; i <= 61; ++i) t.culture("CS", "MED", "S", QString("M%1").arg(i));
    const RowStageResult r = t.run();
    // One class heading, then 61 antibiotics in threes: twenty full rows and one holding the last.
    // None of them is in the antibiotic list, so M61 prints by its code.
    ASSERT_EQ(r.rows.size(), 1u + 21u);
    EXPECT_EQ(r.rows.back().text(Col::med1), "M61");
}

}  // namespace

// The line under the antibiotic table names each bare letter the table holds, once,
// in the class order and the laboratory's words; a written-out result needs none.
TEST(RowStage, TheSensitivityLegendNamesTheLettersTheTableHolds) {
    // Letters are trimmed and matched in either case, so "s " counts as S. The order comes from
    // the classes and not from the results: R, M, H is listed as H, M, R. A plus sign shares the
    // words of S but is listed separately, while a minus sign names nothing.
    const SensitivityCaptions words{"Highly Sensitive", "Moderately Sensitive", "Sensitive",
                                    "Resistant"};
    struct Legend {
        QStringList results;
        QString line;
    };
    const Legend cases[] = {
        {{"S", "R", "s ", "", "R"}, "S: Sensitive   R: Resistant"},
        {{"R", "M", "H"}, "H: Highly Sensitive   M: Moderately Sensitive   R: Resistant"},
        {{"+", "S"}, "+: Sensitive   S: Sensitive"},
        {{"Resistant", "Sensitive", "-", ""}, ""},
        {{}, ""},
    };
    for (const Legend& c : cases)
        EXPECT_EQ(SensitivityLegend(c.results, words), c.line) << c.results.join(',').toStdString();
    // A class whose caption is only spaces is left out of the line, so R disappears instead of
    // printing a letter with nothing after it.
    SensitivityCaptions blank = words;
    blank[3] = "  ";
    EXPECT_EQ(SensitivityLegend({"S", "R"}, blank), "S: Sensitive") << "a class without words";
}
