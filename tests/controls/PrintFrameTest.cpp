// The output frame on a small report screen: each button calls the screen back with
// its kind, Exit only raises funcExit, and a failing report is shown, not fatal.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "controls/printframe/PrintFrame.h"
#include "platform/base/Error.h"
#include "support/ScriptedPrompter.h"

namespace {

// Stands in for a report screen: it notes the kind passed with each call and what the frame held
// in outputtype at that moment, and it can be told to fail.
struct ReportScreen : QWidget, IReportHost {
    // Owned by the screen as its Qt parent, so it is not deleted here.
    PrintFrame* frame;
    std::vector<int> kinds;
    std::vector<int> frameKindAtCall;
    bool fail = false;
    ReportScreen() {
        frame = new PrintFrame(this);
        frame->setObjectName("PrintFrame1");
        frame->callform = this;
        show();
    }
    void printReport(int kind) override {
        kinds.push_back(kind);
        frameKindAtCall.push_back(frame->outputtype);
        // Thrown after the call has been noted, so a failing report still counts in kinds.
        if (fail) throw base::Error(1122, "Error has ocurred in execution query ");
    }
    void click(const char* name) {
        QTest::mouseClick(frame->findChild<QPushButton*>(name), Qt::LeftButton);
    }
};

TEST(PrintFrame, EachOutputButtonPassesItsKind) {
    ReportScreen s;
    QSignalSpy exits(s.frame, &PrintFrame::funcExit);
    // cmdHTML is clicked twice to show that choosing the same kind again calls the screen again.
    for (const char* b : {"cmdPrint", "cmdDosPrint", "cmdPreview", "cmdFile", "cmdHTML", "cmdHTML"})
        s.click(b);
    EXPECT_EQ(s.kinds,
              (std::vector<int>{qorPrint, qorDraftPrint, qorPreview, qorFile, qorHtmL, qorHtmL}));
    // The frame sets outputtype before it calls the screen, so a report may read the kind from
    // either.
    EXPECT_EQ(s.frameKindAtCall, s.kinds);
    EXPECT_EQ(exits.count(), 0);
}

TEST(PrintFrame, ExitRaisesFuncExitOnlyAndKeepsTheKind) {
    ReportScreen s;
    QSignalSpy exits(s.frame, &PrintFrame::funcExit);
    s.click("cmdExit");
    EXPECT_EQ(exits.count(), 1);
    EXPECT_TRUE(s.kinds.empty());
    // Before an output button is clicked the kind is 0, and Exit leaves it so.
    EXPECT_EQ(s.frame->outputtype, 0);
    s.click("cmdPreview");
    s.click("cmdExit");
    EXPECT_EQ(s.frame->outputtype, qorPreview);
    EXPECT_EQ(s.kinds.size(), 1u);
}

TEST(PrintFrame, CaptionsTipsAndOrderAreTheSystems) {
    ReportScreen s;
    const std::pair<const char*, const char*> expected[] = {
        {"cmdPrint", "&Print"},     {"cmdDosPrint", "&Draft Print"},
        {"cmdPreview", "Pre&view"}, {"cmdFile", "D&raft Preview"},
        {"cmdHTML", "&HTML"},       {"cmdExit", "E&xit"}};
    int lastX = -1;
    for (const auto& [name, caption] : expected) {
        auto* b = s.frame->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), caption);
        // Each button must begin to the right of the one before it, which fixes their order from
        // left to right.
        EXPECT_GT(b->x(), lastX);
        lastX = b->x();
    }
    EXPECT_EQ(s.frame->findChild<QPushButton*>("cmdDosPrint")->toolTip(),
              "Print in Draft Mode (for Dot Matrix Printer Only)");
    EXPECT_EQ(s.frame->findChild<QLabel*>("Label1")->text(), "Output Mode");
}

TEST(PrintFrame, AFailingReportOrAMissingHostIsShownAndTheFrameStaysUsable) {
    ReportScreen s;
    s.fail = true;
    testsupport::ScriptedPrompter prompts;
    // The box puts a fixed opening before the error's own description; the number 1122 is not
    // shown.
    prompts.expectMessage("Sorry there is some error Error has ocurred in execution query ");
    s.click("cmdPrint");
    s.fail = false;
    // The error did not get past the click, and the same button works again.
    s.click("cmdPrint");
    EXPECT_EQ(s.kinds.size(), 2u);
    // Without a host a click ends in a message box, one for each click, hence the two equal
    // messages expected below.
    s.frame->callform = nullptr;
    prompts.expectMessage(
        "Sorry there is some error Object variable or With block variable not set");
    prompts.expectMessage(
        "Sorry there is some error Object variable or With block variable not set");
    s.click("cmdHTML");
    s.click("cmdHTML");
    // The kind is set even though there was no screen to call.
    EXPECT_EQ(s.frame->outputtype, qorHtmL);
}

}  // namespace
