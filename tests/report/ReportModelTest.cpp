// The document model and the units every builder hands to it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <cmath>

#include "ReportTesting.h"
#include "platform/base/Error.h"
#include "support/ErrorOf.h"

namespace {

// A value exactly between two whole numbers goes to the even one, so 2.5 becomes 2 and 3.5 becomes
// 4. What is not a number becomes 0.
TEST(ReportUnits, LengthsRoundToWholeTwipsHalfToEven) {
    const std::pair<double, int> cases[] = {{2.5, 2},       {3.5, 4},       {-2.5, -2}, {1.4999, 1},
                                            {2995.2, 2995}, {5641.6, 5642}, {NAN, 0}};
    for (const auto& [in, out] : cases) EXPECT_EQ(report::toTwips(in), out) << in;
    EXPECT_EQ(report::inchesToTwips(2.08), 2995);
    // A column cursor that keeps its fractions: test name, result and units widths.
    double cursor = 100;
    std::vector<int> lefts;
    for (double inches : {2.08, 1.0, 0.56, 2.0}) {
        lefts.push_back(report::toTwips(cursor));
        // The cursor itself is never rounded, only the copy stored as a left edge. It runs 100,
        // 3195.2, 4735.2, 5641.6, so the last column starts at 5642. Adding up rounded widths
        // would give 5641, and the error would grow with more columns.
        cursor += inches * 1440 + 100;
    }
    EXPECT_EQ(lefts, (std::vector<int>{100, 3195, 4735, 5642}));
}

// The number is red + 256 × green + 65536 × blue. For 13160660 that is 212 + 256 × 208 + 65536 ×
// 200. Both directions are checked, so a stored number survives a round trip.
TEST(ReportUnits, StoredColourNumbersHaveRedInTheLowestByte) {
    const std::pair<qint64, QColor> cases[] = {{0, QColor(0, 0, 0)},
                                               {255, QColor(255, 0, 0)},
                                               {192, QColor(192, 0, 0)},
                                               {65280, QColor(0, 255, 0)},
                                               {16711680, QColor(0, 0, 255)},
                                               {13160660, QColor(212, 208, 200)},
                                               {16777215, QColor(255, 255, 255)}};
    for (const auto& [number, colour] : cases) {
        EXPECT_EQ(report::colourFromRgbNumber(number), colour) << number;
        EXPECT_EQ(report::rgbNumberOf(colour), number) << number;
    }
}

// Six itself is still kept. NaN needs its own case because it compares false with everything, so a
// plain test for "below six" would let it through.
TEST(ReportUnits, FontSizesBelowSixOrNotNumbersPrintAtNine) {
    const std::pair<double, double> sizes[] = {{0, 9}, {5.9, 9},     {-4, 9}, {NAN, 9},
                                               {6, 6}, {10.5, 10.5}, {16, 16}};
    for (const auto& [in, out] : sizes) EXPECT_EQ(report::effectiveFontSize(in), out) << in;
    const std::pair<const char*, double> texts[] = {
        {"", 9}, {"x9", 9}, {" 12 ", 12}, {"4", 9}, {"10.5", 10.5}};
    // Texts take two steps, reading the number and then applying the limit. "4" is readable but
    // too small, "x9" is not readable, and both end at nine.
    for (const auto& [in, out] : texts)
        EXPECT_EQ(report::effectiveFontSize(report::fontSizeFromText(in)), out) << in;
}

TEST(ReportUnits, NaturalPictureSizeComesFromTheStoredResolution) {
    QImage at96(192, 96, QImage::Format_RGB32);  // no resolution stored: 96 dpi
    // QImage fills in a resolution of its own when it is created, so it is set to zero to stand
    // for a file that stores none. 192 pixels at 96 dpi are 2 inches, or 2880 twips.
    at96.setDotsPerMeterX(0);
    at96.setDotsPerMeterY(0);
    EXPECT_EQ(report::naturalSizeInTwips(at96), QSize(2880, 1440));
    QImage at300(600, 300, QImage::Format_RGB32);
    // 11811 dots per metre are a hair under 300 dpi, so the size comes to exactly 2880 only after
    // rounding.
    at300.setDotsPerMeterX(11811);  // 300 dpi
    at300.setDotsPerMeterY(11811);
    EXPECT_EQ(report::naturalSizeInTwips(at300), QSize(2880, 1440));
    EXPECT_EQ(report::himetricToTwips(5080), 2880);  // 2 inches in hundredths of a millimetre
}

TEST(ReportModel, AreasSectionsAndObjectsByNameAndNumber) {
    report::Report r;
    for (const char* name : {"RH", "PH", "D", "PF", "RF"})
        EXPECT_EQ(r.area(name).count(), 1) << name;
    // Group areas exist only once a group has been added; until then the name raises an error.
    EXPECT_EQ(testsupport::errorOf([&] { r.area("GH"); }), report::err::SubscriptOutOfRange);
    report::Group& g = r.addGroup("{ADO.HCODEPOS}");
    // Addresses are compared here: the lookup must return the group's own area, not a copy.
    // Without a number the name means the first group, and upper or lower case makes no
    // difference.
    EXPECT_EQ(&r.area("GH"), &g.header());
    EXPECT_EQ(&r.area("gf1"), &g.footer());
    EXPECT_EQ(g.header().count(), 1);
    report::Section& second = r.area("D").addSection();
    EXPECT_EQ(second.number(), 2);
    EXPECT_EQ(&r.area("D").section(2), &second);
    EXPECT_EQ(r.area("D").count(), 2);
    EXPECT_EQ(testsupport::errorOf([&] { r.area("D").section(3); }),
              report::err::SubscriptOutOfRange);
    // Sections count from 1, so 0 is as much out of range as a number past the end.
    EXPECT_EQ(testsupport::errorOf([&] { r.area("D").section(0); }),
              report::err::SubscriptOutOfRange);
    auto& f = second.addField("{ADO.TVAL}", 100, 0);
    f.setName("DETRESULT");
    // Object names are found in any case, from the report and from the section. An unknown name
    // gives null here, while an unknown area or section raises.
    EXPECT_EQ(r.findObject("detresult"), &f);
    EXPECT_EQ(second.find("DetResult"), &f);
    EXPECT_EQ(r.findObject("nothing"), nullptr);

    // A column name may occur twice, as in a joined query. Both stay in the list, and a lookup by
    // name answers with the first, position 1 and not 4.
    r.setData(report::RowSet({"HCODEPOS", "HCODE", "TVAL", "HCODEPOS"}));
    EXPECT_EQ(r.fieldNames(), (QStringList{"HCODEPOS", "HCODE", "TVAL", "HCODEPOS"}));
    EXPECT_EQ(r.fieldPosition("{ADO.TVAL}"), 3);
    // Braces, the prefix before the dot, outer blanks and case are all ignored in a lookup.
    EXPECT_EQ(r.fieldPosition(" {Ado.tval} "), 3);
    EXPECT_EQ(r.fieldPosition("hcodepos"), 1);
    // Positions start at 1, which leaves 0 free to mean "not found".
    EXPECT_EQ(r.fieldPosition("{ADO.NOPE}"), 0);
}

TEST(ReportModel, PicturesThatAreMissingOrUndecodableRaiseAndAddNothing) {
    QTemporaryDir dir;
    report::Report r;
    report::Section& s = r.details().section(1);
    EXPECT_EQ(testsupport::errorOf([&] { s.addPicture(dir.filePath("none.png"), 0, 0); }),
              report::err::FileNotFound);
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no picture");
    junk.close();
    // The file exists but holds no image, which raises a different error from a missing file.
    EXPECT_EQ(testsupport::errorOf([&] { s.addPicture(junk.fileName(), 0, 0); }),
              report::err::InvalidPicture);
    // Both failures must come before an object is created, or the section would keep an empty
    // picture.
    EXPECT_EQ(s.objectCount(), 0);
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(dir.filePath("logo.png")));
    auto& p = s.addPicture(dir.filePath("logo.png"), 0, 0);
    EXPECT_EQ(p.picture().size(), QSize(10, 10));
    EXPECT_EQ(testsupport::errorOf([&] { p.setPictureBytes("not a picture"); }),
              report::err::InvalidPicture);
}

TEST(ReportModel, LinesMustNotEndBeforeTheirSection) {
    report::Report r;
    report::Section& d2 = r.details().addSection();
    // A line may end in a later section of its own area or in a later area, but not in one that
    // prints before its start, whether in the same area or another.
    EXPECT_NO_THROW(r.details().section(1).addLine(0, 0, 0, 20, &d2));
    EXPECT_NO_THROW(
        r.reportHeader().section(1).addBox(0, 0, 100, 20, &r.reportFooter().section(1)));
    EXPECT_THROW(d2.addLine(0, 0, 0, 20, &r.details().section(1)), base::Error);
    EXPECT_THROW(r.reportFooter().section(1).addBox(0, 0, 10, 10, &r.pageHeader().section(1)),
                 base::Error);
}

TEST(ReportModel, SectionContentHeightMeasuresBeforeLayout) {
    report::Report r;
    report::Section& s = r.pageHeader().section(1);
    EXPECT_EQ(s.contentHeight(), 0);
    // The height of one line is measured in a separate report, so the section under test stays
    // empty and the expected values below do not depend on an assumed font height.
    const int line = [] {
        report::Report probe;
        probe.reportHeader().section(1).addText("x", 0, 0);
        return probe.reportHeader().section(1).contentHeight();
    }();
    EXPECT_GT(line, 200);  // one line of Liberation Sans 10 pt is about 224 twips
    EXPECT_LT(line, 260);
    s.addText("Name", 0, 100);
    // The content height is the bottom edge of the lowest object: its top of 100 plus one line.
    EXPECT_EQ(s.contentHeight(), 100 + line);
    auto& wrap = s.addText("one two three four five six seven eight nine ten", 0, 500);
    wrap.setWidth(1440);
    wrap.setCanGrow(true);
    // Ten words in a width of one inch need at least three lines, and an object that can grow
    // counts with its wrapped height.
    EXPECT_GE(s.contentHeight(), 500 + 3 * line);
    // A suppressed object takes no room; if it counted, the height would pass 9000.
    s.addText("hidden", 0, 9000).setSuppress(true);
    EXPECT_LT(s.contentHeight(), 9000);
    // The section's own height is a lower limit for the result, however little it contains.
    s.setHeight(20000);
    EXPECT_EQ(s.contentHeight(), 20000);
}

TEST(ReportModel, ObjectGrownHeightIsItsWrappedTextAtItsWidth) {
    report::Report r;
    report::Section& s = r.pageHeader().section(1);
    auto& fixed = s.addText("one two three four five six seven eight nine ten", 0, 0);
    fixed.setWidth(1440);
    fixed.setHeight(350);
    EXPECT_EQ(fixed.grownHeight(), 350);  // does not grow: its own height
    auto& grows = s.addText(fixed.text(), 0, 0);
    grows.setWidth(1440);
    grows.setHeight(350);
    grows.setCanGrow(true);
    // A line is more than 200 twips high, so this asks for a text of several lines that outgrows
    // the set 350.
    EXPECT_GT(grows.grownHeight(), 3 * 200);
    grows.setWidth(20000);
    // At this width the text fits one line of some 224 twips, less than the 350 set.
    EXPECT_EQ(grows.grownHeight(), 350);  // one line: never below its height
    grows.setText("first\r\nsecond");
    EXPECT_GT(grows.grownHeight(), 350);  // a line break grows it too
    // A box is given by its corners, so top 100 and bottom 700 make a height of 600.
    auto& box = s.addBox(0, 100, 500, 700);
    EXPECT_EQ(box.grownHeight(), 600);
    // The lowest bottom edge wins: the box ends at 700, the growing text starts at 0 and ends at
    // its grown height, and the fixed text ends at 350 and plays no part.
    EXPECT_EQ(s.contentHeight(), qMax(100 + 600, grows.grownHeight()));
}

}  // namespace
