// The Print Labels screen: opened from its menu entry, its options frame, the
// statement over the ticked lab numbers and the start cell it hands on.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "SampleDeskFixture.h"
#include "app/labels/frmlabel.h"
#include "support/ScriptedPrompter.h"
#include "zvTextBox.h"

using labeltest::SampleDeskTest;
using testsupport::LabBackend;

TEST(PrintLabelsScreen, StartCellsGoToTheNearestWholeNumberAHalfToTheEvenOne) {
    struct Case {
        const char* text;
        int cell;
    };
    const Case cases[] = {{"", 0}, {"2.6", 3}, {"2.5", 2}, {"3.5", 4}, {"4", 4}};
    for (const Case& c : cases) EXPECT_EQ(labels::frmlabel::startCell(c.text), c.cell) << c.text;
}

TEST(PrintLabelsScreen, TheStatementListsTheLabNumbersQuotedInLabNumberOrder) {
    EXPECT_EQ(labels::frmlabel::labelQuery({"LB0000001", "LB0000002"}),
              "Select * from VIEWLABPATIENTS where labno in ('LB0000001','LB0000002') order by "
              "labno");
    EXPECT_EQ(labels::frmlabel::labelQuery({"LB'1"}),
              "Select * from VIEWLABPATIENTS where labno in ('LB''1') order by labno");
}

TEST(PrintLabelsScreen, PrintBeforeAPickSaysSoAndF5ShowsTheOptions) {
    labels::frmlabel screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "Print Labels");
    EXPECT_EQ(screen.Command1->text(), "&Select LabNos.");
    EXPECT_EQ(screen.Command2->text(), "&Print");
    EXPECT_EQ(screen.Command3->text(), "E&xit");
    EXPECT_FALSE(screen.Frame1->isVisible());
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_TRUE(screen.Frame1->isVisible());
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_FALSE(screen.Frame1->isVisible());
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage("First Select The Lab Nos.");
    screen.Command2_Click();
    EXPECT_EQ(prompter.messages(), QStringList({"First Select The Lab Nos."}));
    EXPECT_TRUE(screen.isVisible());
}

class PrintLabelsFromMenu : public SampleDeskTest {
protected:
    void SetUp() override {
        SampleDeskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"tagmemo"});
    }
};

TEST_P(PrintLabelsFromMenu, TheMenuEntryShowsTheScreenModallyAndItRemembersItsBoxes) {
    main_ = std::make_unique<shell::MDIForm1>();
    main_->show();
    bool modal = false;
    testsupport::whenShown("frmlabel", [&](QWidget* w) {
        auto* s = static_cast<labels::frmlabel*>(w);
        modal = s->isModal();
        s->strow->setText("2");
        s->stcol->setText("3");
        s->Command3->click();
    });
    main_->runMenu("mnulabel");
    EXPECT_TRUE(modal);
    labels::frmlabel again;
    EXPECT_EQ(again.strow->text(), "2");
    EXPECT_EQ(again.stcol->text(), "3");
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintLabelsFromMenu,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
