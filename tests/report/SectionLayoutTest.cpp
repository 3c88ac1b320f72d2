// How sections take their height and when they are dropped, read from the layout.
#include <gtest/gtest.h>

#include "ReportTesting.h"
#include "platform/base/Error.h"
#include "support/ScriptedPrompter.h"

namespace {

using reporttest::findText;

// The height of one line in the default font, measured from a report of its own. Tests compare
// with this and not with a fixed number, since the height depends on the fonts in use.
int oneLine() {
    report::Report probe;
    probe.reportHeader().section(1).addText("x", 0, 0);
    return probe.reportHeader().section(1).contentHeight();
}

// One row; details section 1 is the section under test, section 2 a marker whose
// top shows how much room section 1 took.
struct Probe {
    // Must stay declared before `tested`, which is bound to a section of it during construction.
    report::Report r;
    report::Section& tested;
    Probe() : tested(r.details().section(1)) {
        // With no header content, the details start right at this margin, and roomTaken subtracts
        // the same 1000.
        r.setTopMargin(1000);
        r.setData(report::RowSet({"EMPTY", "FULL"}));
        report::RowSet rows({"EMPTY", "FULL"});
        rows.addRow({QString(), QString("value")});
        r.setData(rows);
        r.details().addSection().addText("after", 0, 0);
    }
    // Lays the report out and reads the marker's position, so the section must be filled first. A
    // section 900 high puts "after" at 1900, which gives 900; 0 means the section was dropped, and
    // -1 that the marker is not on the first page.
    int roomTaken() {
        const auto* after = findText(r.layout(), 0, "after");
        return after ? after->rect.top() - 1000 : -1;
    }
};

struct BlankCase {
    const char* what;
    std::function<void(report::Section&)> fill;
    bool dropped;
};

TEST(SectionLayout, SuppressIfBlankDropsOnlySectionsWhoseVisibleObjectsPrintNothing) {
    const BlankCase cases[] = {
        {"an empty field", [](report::Section& s) { s.addField("{ADO.EMPTY}"); }, true},
        {"an empty text and a hidden full field",
         [](report::Section& s) {
             // Text made only of spaces counts as blank, and the value of a hidden field does not
             // keep the section either.
             s.addText("  ");
             s.addField("{ADO.FULL}").setSuppress(true);
         },
         true},
        {"a field of a column the rows lack", [](report::Section& s) { s.addField("{ADO.NONE}"); },
         true},
        {"no objects at all", [](report::Section&) {}, true},
        {"only hidden objects, a picture among them",
         [](report::Section& s) {
             // The pixels are left unset, which does not matter because the picture is never
             // shown.
             QImage img(8, 8, QImage::Format_RGB32);
             s.addPicture(img).setSuppress(true);
             s.addField("{ADO.FULL}").setSuppress(true);
         },
         true},
        {"a full field", [](report::Section& s) { s.addField("{ADO.FULL}"); }, false},
        {"only a line", [](report::Section& s) { s.addLine(0, 100, 2000, 100); }, false},
        {"only a box", [](report::Section& s) { s.addBox(0, 0, 2000, 200); }, false},
        {"an empty field beside a line",
         [](report::Section& s) {
             // A line prints something even though it has no text, so it keeps the section despite
             // the empty field.
             s.addField("{ADO.EMPTY}");
             s.addLine(0, 0, 0, 300);
         },
         false},
    };
    for (const auto& c : cases) {
        // A fresh report for each case, so no objects carry over. The height of 300 tells the
        // outcomes apart: a kept section takes room, a dropped one takes exactly 0.
        Probe p;
        p.tested.setHeight(300);
        p.tested.setSuppressIfBlank(true);
        c.fill(p.tested);
        EXPECT_EQ(p.roomTaken() == 0, c.dropped) << c.what << ": room " << p.roomTaken();
    }
    // Without the switch an empty section keeps its height.
    Probe keep;
    // The same empty field as in the first case, but with suppression left off.
    keep.tested.setHeight(300);
    keep.tested.addField("{ADO.EMPTY}");
    EXPECT_EQ(keep.roomTaken(), 300);
}

TEST(SectionLayout, HeightIsAMinimumThatGrowsToTheVisibleObjects) {
    const int line = oneLine();
    {
        Probe p;  // height 0 grows to its one line
        p.tested.addField("{ADO.FULL}", 0, 0);
        EXPECT_EQ(p.roomTaken(), line);
    }
    {
        Probe p;  // a minimum: taller than the objects
        p.tested.setHeight(900);
        p.tested.addField("{ADO.FULL}", 0, 0);
        EXPECT_EQ(p.roomTaken(), 900);
    }
    {
        Probe p;  // an object below the nominal height makes the section taller
        p.tested.setHeight(200);
        p.tested.addField("{ADO.FULL}", 0, 400);
        EXPECT_EQ(p.roomTaken(), 400 + line);
    }
    {
        Probe p;  // hidden objects take no room
        p.tested.addField("{ADO.FULL}", 0, 0);
        // If it counted, the room would be 3000 plus a line and not one line.
        p.tested.addField("{ADO.FULL}", 0, 3000).setSuppress(true);
        EXPECT_EQ(p.roomTaken(), line);
    }
    {
        Probe p;  // several growing texts grow on their own; the tallest sets the height
        // A box of 1000 twips is 50 points wide, too narrow for these eight words on one line.
        // Where they break depends on the font, so the test asks for at least three lines and not
        // an exact height.
        auto& a = p.tested.addText("one two three four five six seven eight", 0, 0);
        a.setWidth(1000);
        a.setCanGrow(true);
        auto& b = p.tested.addText("short", 2000, 0);
        b.setWidth(1000);
        b.setCanGrow(true);
        const report::Layout& l = p.r.layout();
        const auto* tall = findText(l, 0, "one two three four five six seven eight");
        const auto* low = findText(l, 0, "short");
        ASSERT_TRUE(tall && low);
        EXPECT_GE(tall->rect.height(), 3 * line);
        EXPECT_EQ(low->rect.height(), line);
        // Both texts start at top 0 and the section has no height of its own, so its room is
        // exactly the taller text's height.
        EXPECT_EQ(p.roomTaken(), tall->rect.height());
    }
}

TEST(SectionLayout, ObjectsThatSetNothingPrintInTheDefaultFontOnOneLine) {
    report::Report r;
    report::Section& s = r.reportHeader().section(1);
    auto& plain = s.addText("default", 0, 0);
    auto& zero = s.addText("size zero", 0, 500);
    // A size of zero is not taken literally: the text still prints, a little smaller than the
    // default 10 points.
    zero.setFontSize(0);
    auto& fixed = s.addText("a text far wider than its box and never wrapped", 0, 1000);
    fixed.setWidth(1000);  // does not grow: one line, cut at the box
    // An object that sets no font reports an empty name, yet already has its size of 10.
    EXPECT_EQ(plain.font().name, "");
    EXPECT_EQ(plain.font().size, 10);
    const report::Layout& l = r.layout();
    const auto* a = findText(l, 0, "default");
    const auto* b = findText(l, 0, "size zero");
    const auto* c = findText(l, 0, "a text far wider than its box and never wrapped");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->rect.height(), oneLine());
    EXPECT_LT(b->rect.height(), a->rect.height());  // 9 points
    EXPECT_EQ(c->rect.height(), oneLine());
    EXPECT_EQ(c->rect.width(), 1000);
    EXPECT_GT(a->rect.width(), 0);  // no width of its own: as wide as its text
}

TEST(SectionLayout, FieldsTheRowsLackPrintEmptyAndWarnOnceWithoutAPrompt) {
    testsupport::ScriptedPrompter prompter;  // any box shown fails the test
    report::Report r;
    report::RowSet rows({"TVAL"});
    for (int i = 0; i < 5; ++i) rows.addRow({QString::number(i)});
    r.setData(rows);
    r.details().section(1).addField("{ADO.TVAL}", 0, 0);
    r.details().section(1).addField("{ADO.MISSING}", 2000, 0);
    // Objects are counted from 1 here, so text(1) is the TVAL field. The handler throws for the
    // fourth row only, whose value is "3".
    r.details().section(1).setFormatHandler([](report::SectionInstance& i) {
        if (i.text(1) == "3") throw base::Error(13, "Type mismatch");
    });
    // Laying out comes first, as the warnings asked for next arise while rows are placed and
    // formatted.
    EXPECT_EQ(r.layout().pageCount(), 1);
    // The missing field is met in all five rows but listed once. It stands first because the first
    // row already meets it, while the handler throws only at the fourth.
    EXPECT_EQ(r.warnings(), (QStringList{"Field {ADO.MISSING} not found",
                                         "Formatting section D1: Type mismatch"}));
    // The row after the one that threw is still printed, so an error in a handler does not end the
    // report.
    EXPECT_TRUE(findText(r.layout(), 0, "4"));
}

}  // namespace
