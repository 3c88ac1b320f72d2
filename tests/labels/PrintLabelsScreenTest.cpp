// The Print Labels screen: opened from its menu entry, its options frame, the
// statement over the ticked lab numbers and the start cell it hands on.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QFile>
#include <QStandardPaths>

#include "SampleDeskFixture.h"
#include "app/core/schema/PatientView.h"
#include "app/labels/LabelSheet.h"
#include "app/labels/SampleLabelPrint.h"
#include "app/labels/frmlabel.h"
#include "app/labels/frmlabelget.h"
#include "app/masters/MULSEL.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"
#include "zvTextBox.h"

using labeltest::SampleDeskTest;
using testsupport::LabBackend;

namespace {

// Picks the listed Lab Nos. on the screen: every one, or the first.
void pickLabNos(labels::frmlabel& screen, bool every) {
    // The handler is armed before the click because the list opens during it. Without "every",
    // chkkey() ticks the row the list stands on when it opens, which is the first. accept() then
    // hands the ticks back to the screen.
    testsupport::whenShown("MULSEL", [every](QWidget* w) {
        auto* list = static_cast<masters::MULSEL*>(w);
        if (every)
            list->selectAll();
        else
            list->chkkey();
        list->accept();
    });
    screen.Command1->click();
}

// Answers the next label printer chooser with the queue.
void chooseLabelQueue(const QString& queue) {
    // The queue name is captured by value, since the handler runs after this function has
    // returned. findText gives -1 for a queue the chooser does not list, which would leave the box
    // with nothing selected, so the queue must be added before the chooser opens.
    testsupport::whenShown("frmSelectPrinter", [queue](QWidget* d) {
        auto* list = d->findChild<QComboBox*>("cboPrinter");
        list->setCurrentIndex(list->findText(queue));
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
}

}  // namespace

TEST(PrintLabelsScreen, StartCellsGoToTheNearestWholeNumberAHalfToTheEvenOne) {
    struct Case {
        const char* text;
        int cell;
    };
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where plain rounding up
    // would give 3 and 4. A blank box gives 0, which the label request dialog then shows as 1.
    const Case cases[] = {{"", 0}, {"2.6", 3}, {"2.5", 2}, {"3.5", 4}, {"4", 4}};
    for (const Case& c : cases) EXPECT_EQ(labels::frmlabel::startCell(c.text), c.cell) << c.text;
}

TEST(PrintLabelsScreen, TheStatementListsTheLabNumbersQuotedInLabNumberOrder) {
    EXPECT_EQ(labels::frmlabel::labelQuery({"LB0000001", "LB0000002"}),
              "Select * from VIEWLABPATIENTS where labno in ('LB0000001','LB0000002') order by "
              "labno");
    // The lab numbers go into the statement as text, so a quote in one is doubled and cannot end
    // its literal.
    EXPECT_EQ(labels::frmlabel::labelQuery({"LB'1"}),
              "Select * from VIEWLABPATIENTS where labno in ('LB''1') order by labno");
}

// Needs no database: the options frame is toggled by F5 on the screen itself, and Print checks for
// chosen lab numbers before it does anything else that would call for one.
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
        // A skip or fatal failure in the base SetUp returns from that function alone, not from
        // this one. Without the check the table would be created on a database that is not open.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"tagmemo"});
    }
};

TEST_P(PrintLabelsFromMenu, TheMenuEntryShowsTheScreenModallyAndItRemembersItsBoxes) {
    main_ = std::make_unique<shell::MDIForm1>();
    main_->show();
    bool modal = false;
    // The entry shows the screen modally, so the handler must be armed before runMenu and has to
    // close the screen itself, here through Exit, for the call to come back.
    testsupport::whenShown("frmlabel", [&](QWidget* w) {
        auto* s = static_cast<labels::frmlabel*>(w);
        modal = s->isModal();
        s->strow->setText("2");
        s->stcol->setText("3");
        s->Command3->click();
    });
    main_->runMenu("mnulabel");
    EXPECT_TRUE(modal);
    // A second screen, built after the first was closed, finds 2 and 3 in its boxes, so the values
    // are kept outside the screen object.
    labels::frmlabel again;
    EXPECT_EQ(again.strow->text(), "2");
    EXPECT_EQ(again.stcol->text(), "3");
}

// The automatic label printed from this screen fills every field from the view,
// as a sample label does: read back from the queue's job by outside tools.
TEST_P(PrintLabelsFromMenu, TheAutomaticLabelPrintsEveryFieldOfTheBooking) {
    REQUIRE_PRIVATE_CUPS();
    // The tools are looked for before any queue or booking is made, so a machine that lacks one
    // skips the test rather than failing halfway.
    for (const char* tool : {"zbarimg", "pdftoppm", "pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is needed";
    testsupport::PrivateCups& cups = testsupport::PrivateCups::instance();
    const QString queue = QStringLiteral("corvprintlabels");
    ASSERT_TRUE(cups.addPageQueue(queue)) << cups.reason().toStdString();
    rawprint::reconnect();
    booking("LB0000012", "Anand Krishnamurthy Venkataraman",
            base::DateTime::fromParts(2024, 3, 5, 10, 30));
    exec("update labm set testnames = 'Haemoglobin, Sugar' where labno = 'LB0000012'");
    exec(
        "insert into patient (code, name, age, sex) values ('P0012', "
        "'Anand Krishnamurthy Venkataraman', 45, 'M')");
    // The statement of the screen reads from the patient view, not from the tables, so the view
    // has to exist before the lab numbers are picked and printed.
    core::CreatePatientView();
    labels::EnsureAutoLabel();

    labels::frmlabel screen;
    screen.show();
    screen.deflab->setText("lab2*1");
    pickLabNos(screen, false);
    // The labels go to the label printer asked for, not to the program's printer.
    chooseLabelQueue(queue);
    testsupport::whenShown(
        "frmlabelget", [](QWidget* w) { static_cast<labels::frmlabelget*>(w)->Command1->click(); });
    screen.Command2->click();
    // The choice of a label printer leaves the program's printer at its default. The queue name is
    // kept in a file of the lab's folder, from which the next chooser can propose it.
    EXPECT_TRUE(ui::ProgramPrinter::followsDefault());
    EXPECT_EQ(lab.folder.read("labelprinlab.txt"), queue);

    const auto jobs = cups.jobs(queue, 1);
    // An assertion that stops the test, because the job's bytes are read by index further down.
    ASSERT_EQ(jobs.size(), 1u);
    const QString pdf = lab.folder.file("booking.pdf");
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(jobs[0].bytes);
    out.close();
    const QString png = lab.folder.file("booking.png");
    testsupport::pdfPageImage(pdf, 1, 203).save(png);
    // The barcode is read from the rendered page, which proves that it can be scanned and not
    // merely that its text was printed.
    EXPECT_EQ(testsupport::runTool("zbarimg", {"-q", png}).out.trimmed(), "CODE-39:LB0000012");
    const QString text = testsupport::pdfPageTexts(pdf).value(0);
    // Name, age/sex, lab number, tests, type, pay mode and date, each cut to its
    // item's number of characters.
    for (const char* expected : {"Anand Krishnamurthy Venkataram", "45/M", "LB0000012",
                                 "Haemoglobi", "OPD", "CASH", "05/03/2024"})
        EXPECT_TRUE(text.contains(QLatin1String(expected)))
            << expected << " in " << text.toStdString();
}

// A cancelled booking is not offered, and one cancelled after it was picked
// prints no label: the screen says so and prints the others.
TEST_P(PrintLabelsFromMenu, CancelledBookingsAreNotOfferedNorPrinted) {
    REQUIRE_PRIVATE_CUPS();
    testsupport::PrivateCups& cups = testsupport::PrivateCups::instance();
    const QString queue = QStringLiteral("corvprintlabels");
    ASSERT_TRUE(cups.addPageQueue(queue)) << cups.reason().toStdString();
    rawprint::reconnect();
    for (const char* labno : {"LB0000001", "LB0000002", "LB0000003"}) {
        booking(labno, "Patient", base::DateTime::fromParts(2024, 3, 5, 10, 30));
        // The three bookings are given one patient code, so the single patient row inserted below
        // serves them all.
        exec("update labm set pcode = 'P0001' where labno = ?", {QString::fromLatin1(labno)});
    }
    exec("insert into patient (code, name, age, sex) values ('P0001', 'Patient', 45, 'M')");
    exec("update labm set CancelLab = 1 where labno = 'LB0000003'");
    core::CreatePatientView();
    labels::EnsureAutoLabel();
    // The queue is stored as the remembered label printer beforehand. The chooser then comes up
    // with it, and its handler further down needs to press the button and nothing more.
    labels::WriteLabelPrinterName(queue);

    labels::frmlabel screen;
    screen.show();
    screen.deflab->setText("lab2*1");
    pickLabNos(screen, true);
    QStringList offered = screen.chosen();
    // Sorted because the order in which the list returns its ticks is not what is tested here.
    offered.sort();
    EXPECT_EQ(offered, QStringList({"LB0000001", "LB0000002"}));

    // This comes between picking and printing: LB0000002 is already among the chosen numbers, so
    // leaving it out depends on a second look at the bookings when Print is pressed. Of the three,
    // LB0000003 was not offered, LB0000002 is named in the message and LB0000001 makes up the one
    // job.
    exec("update labm set CancelLab = 1 where labno = 'LB0000002'");
    prompts.expectMessage("The labels of canceled Lab Nos. are not printed: LB0000002");
    testsupport::whenShown("frmSelectPrinter",
                           [](QWidget* d) { d->findChild<QPushButton*>("Command1")->click(); });
    testsupport::whenShown(
        "frmlabelget", [](QWidget* w) { static_cast<labels::frmlabelget*>(w)->Command1->click(); });
    screen.Command2->click();
    const auto jobs = cups.jobs(queue, 1);
    ASSERT_EQ(jobs.size(), 1u);
    const QString pdf = lab.folder.file("one.pdf");
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(jobs[0].bytes);
    out.close();
    EXPECT_TRUE(testsupport::pdfPageTexts(pdf).value(0).contains("LB0000001"));
}

// A raw text queue chosen for the labels is refused before anything is sent, and
// the screen stays with its Lab Nos. for another printer.
TEST_P(PrintLabelsFromMenu, ARawTextQueueIsRefusedAndTheScreenStaysForAnother) {
    REQUIRE_PRIVATE_CUPS();
    testsupport::PrivateCups& cups = testsupport::PrivateCups::instance();
    const QString raw = QStringLiteral("corvlabelsraw");
    const QString page = QStringLiteral("corvprintlabels");
    ASSERT_TRUE(cups.addRawQueue(raw)) << cups.reason().toStdString();
    ASSERT_TRUE(cups.addPageQueue(page)) << cups.reason().toStdString();
    rawprint::reconnect();
    booking("LB0000001", "Patient", base::DateTime::fromParts(2024, 3, 5, 10, 30));
    exec("update labm set pcode = 'P0001' where labno = 'LB0000001'");
    exec("insert into patient (code, name, age, sex) values ('P0001', 'Patient', 45, 'M')");
    core::CreatePatientView();
    labels::EnsureAutoLabel();

    labels::frmlabel screen;
    screen.show();
    screen.deflab->setText("lab2*1");
    pickLabNos(screen, true);
    // No handler is armed for the label request dialog: the raw queue is refused ahead of it, so
    // that dialog does not open in this first attempt.
    chooseLabelQueue(raw);
    prompts.expectMessage("A raw text printer cannot print this page; choose another printer");
    screen.Command2->click();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.chosen(), QStringList{"LB0000001"});
    EXPECT_TRUE(cups.jobs(raw, 0, 0).empty());

    // The second attempt picks nothing again. It prints the lab number the screen kept after the
    // refusal, which is why the refusal must not clear the selection.
    chooseLabelQueue(page);
    testsupport::whenShown(
        "frmlabelget", [](QWidget* w) { static_cast<labels::frmlabelget*>(w)->Command1->click(); });
    screen.Command2->click();
    EXPECT_EQ(cups.jobs(page, 1).size(), 1u);
    EXPECT_TRUE(cups.jobs(raw, 0, 0).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintLabelsFromMenu,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
