// The label request: the dialog shows the caller's label and start cell over the
// remembered ones, and the engine prints a label a record on the program's printer.
#include <gtest/gtest.h>

#include <QTest>

#include <QLineEdit>
#include <QPushButton>

#include "app/labels/LabelSheet.h"
#include "app/labels/frmlabelget.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/LabDatabase.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"
#include "zvTextBox.h"

using testsupport::LabBackend;

namespace {
// The queue has a name of its own, apart from the one used by the label printing screen tests, so
// jobs counted here come from these tests.
const QString kRequestQueue = QStringLiteral("labelrequest");
}  // namespace

class LabelRequest : public testing::TestWithParam<LabBackend> {
protected:
    void SetUp() override {
        // CUPS is required first, so a machine without it skips the test before a database is
        // opened. TearDown still runs after a skip.
        REQUIRE_PRIVATE_CUPS();
        if (!db.open(GetParam())) GTEST_SKIP() << "MariaDB test server not running";
        testsupport::CreateDeclaredTables({"labelmast", "minilabel", "PrintLabel"});
        labels::EnsureAutoLabel();
        // Both records carry the same lab number and differ in name. Two jobs later on therefore
        // prove a label for each record and not one for each lab number.
        for (const char* name : {"FIRST PATIENT", "SECOND PATIENT"})
            db.conn->execute(
                "insert into printlabel (labno, name, gcode, ageSex, lgroup, type) values "
                "('LB0000012', ?, 'G1', '45/M', 'Blood', 'G')",
                {QString::fromLatin1(name)});
        ASSERT_TRUE(cups.addPageQueue(kRequestQueue));
        ui::ProgramPrinter::select(kRequestQueue);
    }
    void TearDown() override {
        ui::ProgramPrinter::followDefault();
        db.close();
    }
    testsupport::LabDatabase db;
    testsupport::PrivateCups& cups = testsupport::PrivateCups::instance();
    const QString query = QStringLiteral("select * from printlabel order by name");
};

TEST_P(LabelRequest, TheDialogShowsTheProposalAndEveryRecordPrintsOnce) {
    struct Case {
        int row, col;
        const char* shownRow;
        const char* shownCol;
    };
    // A start cell of 1 or more is shown as given. The second case passes 0 and -1, and both boxes
    // show 1, so the caller may hand on a blank or senseless cell.
    const Case cases[] = {{3, 2, "3", "2"}, {0, -1, "1", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownRow);
        cups.forgetJobs(kRequestQueue);
        testsupport::ScriptedPrompter prompter;
        QString seenRow, seenCol, seenLabel, title;
        // The handler copies what the dialog shows into locals of the test and the checks follow
        // after the call, when the dialog is gone. Capturing by reference works because
        // PrintLabelsForQuery runs within the same loop pass.
        testsupport::whenShown("frmlabelget", [&](QWidget* w) {
            auto* d = static_cast<labels::frmlabelget*>(w);
            title = d->windowTitle();
            seenLabel = d->Text1->text();
            seenRow = d->tstrow->text();
            seenCol = d->tstcol->text();
            // The box inside each zvTextBox may be at most 2 pixels lower than the plain line edit
            // beside it, so that its text is not cut off.
            for (zvTextBox* box : {d->tstrow, d->tstcol})
                EXPECT_GE(box->textBox()->height(), d->Text1->height() - 2);
            d->tstrow->setText("0");  // the engine then takes its own box
            d->Command1->click();
        });
        labels::PrintLabelsForQuery("lab2*1", query, c.row, c.col);
        EXPECT_EQ(title, "Label Printing");
        EXPECT_EQ(seenLabel, "lab2*1");
        EXPECT_EQ(seenRow, c.shownRow);
        EXPECT_EQ(seenCol, c.shownCol);
        EXPECT_EQ(cups.jobs(kRequestQueue, 2).size(), 2u);  // one label a page, a label a record
    }
}

TEST_P(LabelRequest, ClosingTheDialogGoesOnAndABlankLabelPrintsNothing) {
    cups.forgetJobs(kRequestQueue);
    testsupport::ScriptedPrompter prompter;
    // Closing the window without a button counts as agreement: the label and start cell proposed
    // still print, a job for each of the two records.
    testsupport::whenShown("frmlabelget", [](QWidget* w) { w->close(); });
    labels::PrintLabelsForQuery("lab2*1", query, 1, 1);
    EXPECT_EQ(cups.jobs(kRequestQueue, 2).size(), 2u);

    // No label proposed: the dialog asks for one, its blank box offers the list
    // of labels; Esc there leaves it blank and nothing prints.
    cups.forgetJobs(kRequestQueue);
    bool asked = false, listed = false;
    // Both handlers are armed before the call. The list opens from within the request dialog, when
    // that is closed with a blank label, so there is no later point at which to arm it.
    testsupport::whenShown("lISTfORM", [&](QWidget* w) {
        listed = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    testsupport::whenShown("frmlabelget", [&](QWidget* w) {
        asked = true;
        static_cast<labels::frmlabelget*>(w)->Text1->clear();
        w->close();
    });
    // A label of blanks is treated as no label, which is why the dialog has to ask.
    labels::PrintLabelsForQuery("  ", query, 1, 1);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(cups.jobs(kRequestQueue, 0, 500).empty());
}

TEST_P(LabelRequest, ABlankLabelIsChosenInTheDialogAndPrints) {
    cups.forgetJobs(kRequestQueue);
    testsupport::ScriptedPrompter prompter;
    // The caller's empty label is not final: the one typed in the dialog is used for the printing.
    testsupport::whenShown("frmlabelget", [](QWidget* w) {
        auto* d = static_cast<labels::frmlabelget*>(w);
        d->Text1->setText("lab2*1");
        d->Command1->click();
    });
    labels::PrintLabelsForQuery("", query, 1, 1);
    EXPECT_EQ(cups.jobs(kRequestQueue, 2).size(), 2u);
}

// The queue passed as last argument serves this one call. Both jobs arrive there, the program's
// own queue gets none, and ProgramPrinter still names it afterwards.
TEST_P(LabelRequest, APrinterOfItsOwnLeavesTheProgramsPrinterAsItWas) {
    const QString own = QStringLiteral("labelrequestown");
    ASSERT_TRUE(cups.addPageQueue(own));
    cups.forgetJobs(kRequestQueue);
    testsupport::ScriptedPrompter prompter;
    testsupport::whenShown(
        "frmlabelget", [](QWidget* w) { static_cast<labels::frmlabelget*>(w)->Command1->click(); });
    labels::PrintLabelsForQuery("lab2*1", query, 1, 1, nullptr, own);
    EXPECT_EQ(cups.jobs(own, 2).size(), 2u);
    EXPECT_TRUE(cups.jobs(kRequestQueue, 0, 0).empty());
    EXPECT_EQ(ui::ProgramPrinter::name(), kRequestQueue);
}

INSTANTIATE_TEST_SUITE_P(Backends, LabelRequest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
