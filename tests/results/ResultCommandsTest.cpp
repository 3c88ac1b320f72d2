// The history of typed values, time texts, and the commands of result entry that
// reach other screens: selective printing, approval, the calculator, images.
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "ResultsFixture.h"
#include "app/printing/WordCaptions.h"
#include "app/printing/WordDocuments.h"
#include "app/results/OpenPerformTest.h"
#include "app/results/ResultEntryTexts.h"
#include "app/results/ResultImages.h"
#include "app/results/ValueHistory.h"
#include "app/results/performtest.h"
#include "app/shell/LabReportMenus.h"
#include "masters/PickListTesting.h"
#include "platform/base/ProgramFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

using namespace resultstest;
using results::performtest;
using testsupport::ScriptedPrompter;

namespace {}  // namespace

// The last two digits are the seconds and whatever stands before them the minutes, so "530" gives
// 5 and 30, "12345" gives 123 and 45, and "45" leaves the minutes blank. Text that is not all
// digits comes back as it was. That covers a text already converted, so converting a second time
// changes nothing.
TEST(TimeResult, DigitsFillMinutesAndSecondsFromTheRight) {
    const std::pair<const char*, const char*> cases[] = {
        {"1230", "12Min:30Sec"}, {"530", "5Min:30Sec"},          {"1205", "12Min:05Sec"},
        {"45", "Min:45Sec"},     {"12345", "123Min:45Sec"},      {"", ""},
        {"slow", "slow"},        {"12Min:30Sec", "12Min:30Sec"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(results::TimeResultText(typed), shown) << typed;
}

// Each test starts from one lab number, L1, with four tests under two heads. The page numbers its
// fields from 1 by head and then by test, not in the order booked: HB is 1, DIFF 2, GLU 3 and XR
// 4. The field numbers used below rest on this order.
class ResultCommands : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here. Otherwise the rows below would be written without a usable
        // database.
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        head("H2", "Biochemistry", 2);
        test("HB", "Haemoglobin", "H1", 1);
        test("GLU", "Glucose", "H2", 1);
        test("DIFF", "Differential", "H1", 2, {{"TestType", "Sub Heading"}});
        test("XR", "Chest X-Ray", "H2", 2, {{"TestType", "IMAGE"}});
        patient("P1", 30, "M");
        booking("L1", "P1", {"HB", "GLU", "DIFF", "XR"});
    }
    ScriptedPrompter prompts;
};

// Twenty-one values go in, so 1 falls out and 2 to 21 remain. Remembering 5 again neither adds it
// nor moves it to the front, which is why 21 is still first.
TEST_P(ResultCommands, TheHistoryKeepsTwentyValuesPerTestAndDropsTheOldest) {
    for (int i = 1; i <= 21; ++i) results::RememberValue("HB", QString::number(i));
    results::RememberValue("HB", "5");  // already there: nothing added
    // The apostrophe must be stored and compared as it stands: the second call has to find the
    // first one's value and add nothing.
    results::RememberValue("GLU", "O'Brien's sample");
    results::RememberValue("GLU", "O'Brien's sample");
    const QStringList hb = results::PreviousValues("HB");
    ASSERT_EQ(hb.size(), 20);
    EXPECT_EQ(hb.first(), "21");  // newest first
    EXPECT_EQ(hb.last(), "2");    // 1 was the oldest
    EXPECT_EQ(results::PreviousValues("GLU"), (QStringList{"O'Brien's sample"}));
}

// Three attempts are made in one window: heads through Command7, tests through Command6, and heads
// again with nothing chosen. Only the first two may reach the report, in that order, so
// requests[0] holds heads and requests[1] holds tests.
TEST_P(ResultCommands, SelectivePrintingHandsTheChosenHeadsOrTestsToTheReport) {
    // The handler is set before OpenPerformTest is called further down, because that call returns
    // only when the window has been closed.
    onWindow("performtest", [&](QWidget* w) {
        // Heads: every head of the lab number chosen.
        onWindow("MULSEL", [](QWidget* list) {
            EXPECT_EQ(list->windowTitle(), "Select Head Names for Printing");
            // A single click on Command2 is enough to bring every row of the list into the
            // request.
            click(list, "Command2");
            list->close();
        });
        click(w, "Command7");
        EXPECT_TRUE(w->isVisible());  // the report window leaves result entry open
        // Tests, when asked for and answered Yes.
        lab.setSetting("lbrqseltst", "Y");
        // With the setting on Y the question comes before the list. Yes leads to the list of
        // tests, No to the list of heads, so the answer must be in place before the click.
        prompts.expectMessage("Req. Selective Test Printing", ui::Yes);
        onWindow("MULSEL", [](QWidget* list) {
            EXPECT_EQ(list->windowTitle(), "Select Test Names for Printing");
            click(list, "Command2");
            list->close();
        });
        click(w, "Command6");
        // Nothing chosen.
        prompts.expectMessage("Req. Selective Test Printing", ui::No);
        // Escape leaves the list without a choice. The page then shows its message and sends no
        // request.
        onWindow("MULSEL", [](QWidget* list) { QTest::keyClick(list, Qt::Key_Escape); });
        prompts.expectMessage("FIRST SELECT SOME TEST HEADS");
        click(w, "Command7");
        click(w, "Command4");
    });
    EXPECT_FALSE(results::OpenPerformTest("L1", ""));
    // Two requests after three attempts show that the empty choice sent nothing.
    ASSERT_EQ(report.requests.size(), 2u);
    QStringList heads = report.requests[0].codes;
    // The codes are sorted before comparing, so the test does not depend on the order in which the
    // list hands them over.
    heads.sort();
    EXPECT_EQ(heads, (QStringList{"H1", "H2"}));
    EXPECT_FALSE(report.requests[0].selectiveTests);
    // The two buttons differ here too: Command7 asks for the report without preview, Command6 with
    // it.
    EXPECT_FALSE(report.requests[0].preview);
    QStringList tests = report.requests[1].codes;
    tests.sort();
    EXPECT_EQ(tests, (QStringList{"DIFF", "GLU", "HB", "XR"}));
    EXPECT_TRUE(report.requests[1].selectiveTests);
    EXPECT_TRUE(report.requests[1].preview);
}

// F9 passes its conditions one after the other: a value must be stored, nothing typed may be
// waiting to be saved, and an approver must be registered. Each step below meets one more
// condition, so each press stops at the next message until the last one opens both screens.
TEST_P(ResultCommands, F9OpensTheApprovalScreensOnlyForAReportWithValuesAndApprovers) {
    lab.setSetting("reqaproval", "Y");
    lab.setSetting("compapprove", "Y");
    lab.setSetting("theadapprove", "Y");
    QStringList opened;
    // Both openers only note which lab number they were called for, so the order of the calls can
    // be checked at the end.
    results::resultServices().openCompleteApproval = [&](const QString& l, const QByteArray&) {
        opened << "complete " + l;
    };
    results::resultServices().openHeadApproval = [&](const QString& l, const core::ResultPage&) {
        opened << "head " + l;
    };
    // Opens the page afresh, presses F9 once and leaves by Command4. A message the press should
    // raise must be announced before the call. The key goes to the widget that has the focus, as a
    // user's key would, and not to the window itself.
    auto pressF9 = [&] {
        onWindow("performtest", [](QWidget* w) {
            EXPECT_TRUE(w->findChild<QLabel*>("Label7")->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
            click(w, "Command4");
        });
        results::OpenPerformTest("L1", "");
    };
    prompts.expectMessage("At least One Value should be filled to get Approval.");
    pressF9();
    // A value typed on the page and not saved yet is not approved: the page says so.
    onWindow("performtest", [&](QWidget* w) {
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "12.5");
        prompts.expectMessage(
            "The results typed on this page are not saved yet. Save them first, then press F9 "
            "to approve.");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    // Neither refusal so far, for no value and for an unsaved one, may have opened a screen.
    EXPECT_TRUE(opened.isEmpty());
    // Puts the value straight into the table, so the next press gets past the check for values and
    // stops at the missing approvers.
    exec("update labtest set tval = '13' where tcode = 'HB'");
    prompts.expectMessage(
        "There are no user selected for Approval. Goto Masters->Security Settings->Approval Based "
        "on Complete Report To add Users.");
    pressF9();
    EXPECT_TRUE(opened.isEmpty());
    insert("Lab_Approval_SelectedUsers", {{"ApprovalUser", "chief"}});
    pressF9();
    // One press opens both screens, the complete report first and the heads after it, since both
    // settings are Y.
    EXPECT_EQ(opened, (QStringList{"complete L1", "head L1"}));
}

// A setting that holds something other than a full path is answered with the same message as a
// setting that is not set, and no program is started.
TEST_P(ResultCommands, F5StartsOnlyTheCalculatorTheSettingNamesByItsPath) {
    lab.setSetting("lbcalcprog", "gnome-calculator");  // a bare name is looked up nowhere
    onWindow("performtest", [&](QWidget* w) {
        prompts.expectMessage(
            "The calculator program is not set. Put its full path in the setting \"Calculator "
            "Program for F5 (full path)\".");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        click(w, "Command4");
    });
    results::OpenPerformTest("L1", "");
}

// A sub heading has no value of its own, so this mark alone says whether it was performed. It
// starts as performed, which is why the first question offers to unperform it. Yes turns the mark
// to N, and No to the opposite question leaves it at N.
TEST_P(ResultCommands, ASubHeadingIsMarkedPerformedOrNotOnADoubleClick) {
    onWindow("performtest", [&](QWidget* w) {
        auto* name = fieldControl<QLabel>(w, "tname", 2);
        ASSERT_NE(name, nullptr);
        prompts.expectMessage("Do you want to unperform this test?", ui::Yes);
        QTest::mouseDClick(name, Qt::LeftButton);
        // Until Command1 saves the page, the mark changes only in the field held by the window.
        EXPECT_EQ(qobject_cast<performtest*>(w)->field(2)->ISPERF, "N");
        prompts.expectMessage("Do you want to perform this test?", ui::No);
        QTest::mouseDClick(name, Qt::LeftButton);
        EXPECT_EQ(qobject_cast<performtest*>(w)->field(2)->ISPERF, "N");
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(stored("L1", "DIFF", "isperf"), "N");
}

// The rule is checked twice: on the path alone, and on the page, where the preview frame must stay
// hidden for an image stored elsewhere.
TEST_P(ResultCommands, AnImageIsPreviewedOnlyFromTheFolderOfResultImages) {
    testsupport::TempProgramFolder elsewhere;
    const QString outside = elsewhere.file("outside.png");
    QImage(16, 16, QImage::Format_RGB32).save(outside);
    EXPECT_FALSE(results::IsResultImagePath(outside));
    ASSERT_TRUE(QDir().mkpath(results::ResultImageFolder()));
    const QString inside = results::ResultImageFolder() + "/L1_XR.png";
    QImage(16, 16, QImage::Format_RGB32).save(inside);
    EXPECT_TRUE(results::IsResultImagePath(inside));
    // This path begins with the text of the image folder but leads out of it through "..", so
    // comparing the beginnings of the paths would not be enough.
    EXPECT_FALSE(results::IsResultImagePath(results::ResultImageFolder() + "/../outside.png"));

    // Both images are written to disk beforehand, so only the folder decides whether the frame
    // appears. The address goes straight into the table, past whatever the page does when an image
    // is chosen.
    for (const auto& [path, shows] : {std::pair{outside, false}, std::pair{inside, true}}) {
        exec("update labtest set imageaddress = ? where tcode = 'XR'", {path});
        onWindow("performtest", [&](QWidget* w) {
            QTest::mouseClick(fieldControl<QPushButton>(w, "IMGPREV", 4), Qt::LeftButton);
            EXPECT_EQ(w->findChild<QFrame*>("iMAGRFRAME")->isVisible(), shows)
                << path.toStdString();
            click(w, "Command4");
        });
        results::OpenPerformTest("L1", "");
    }
}

// Opening the page writes two temporary files for a Word test, the result's document and the first
// format. Both must exist while the page is open and be gone after Exit, with the stored document
// unchanged.
TEST_P(ResultCommands, ExitRemovesThePagesTemporaryDocumentsAndSavesNothing) {
    test("RPT", "Biopsy Report", "H1", 3, {{"TestType", "PARAGRAPH"}, {"isWord", 1}});
    exec("update testlib set wordFile1 = ? where code = 'RPT'", {QByteArray("template")});
    booking("L2", "P1", {"RPT"});
    exec("update labtest set PWordFile = ? where labno = 'L2'", {QByteArray("document")});
    QStringList files;
    onWindow("performtest", [&](QWidget* w) {
        // The field belongs to the window, so the file names are copied out while the window is
        // still open.
        const results::TESTCAPS* f = qobject_cast<performtest*>(w)->field(1);
        files << f->wordfilename << f->file[0];
        for (const QString& file : files) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        click(w, "Command4");
    });
    EXPECT_FALSE(results::OpenPerformTest("L2", ""));  // Exit stops a range
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    db::Recordset rs = lab.conn->query("select PWordFile from labtest where labno = 'L2'");
    EXPECT_EQ(rs.value(0).asBytes(), QByteArray("document"));  // nothing saved
}

// Follows one document all the way: the first format is copied for the result, filled with the
// patient's details, handed to the opener, saved with the page and read back from the table.
TEST_P(ResultCommands, AWordReportOpensWithThePatientsDetailsAndIsSavedWithTheResults) {
    // As start-up wires it: a booked test's document gets its patient's details.
    shell::RegisterLabReportMenuActions();
    // The opener is shared by the whole program and the one set here writes to a local list. It
    // must be put back before the test ends, or a later call would use a list that no longer
    // exists.
    const printing::DocumentOpener keep = printing::documentOpener();
    QStringList handed;
    printing::documentOpener() = [&handed](const QString& path) {
        handed << path;
        return true;
    };
    test("RPT", "Biopsy Report", "H1", 3, {{"TestType", "PARAGRAPH"}, {"isWord", 1}});
    exec("update testlib set wordFile1 = ? where code = 'RPT'", {printing::StartingDocument()});
    booking("L2", "P1", {"RPT"});
    QString caption;
    QStringList files;
    onWindow("performtest", [&](QWidget* w) {
        // Set before the click on the edit button, since the dialog comes up during that click.
        // The caption is read here because the dialog is gone afterwards.
        picktest::whenShown("frmLinkWord", [&](QWidget* d) {
            caption = d->findChild<QLabel*>("lbcap")->text();
            EXPECT_TRUE(d->findChild<QPushButton*>("cmdBlank")->isVisible());
            click(d, "cmdFormat1");
            click(d, "cmdexit");
        });
        QTest::mouseClick(fieldControl<QPushButton>(w, "edt", 1), Qt::LeftButton);
        const results::TESTCAPS* f = qobject_cast<performtest*>(w)->field(1);
        files << f->wordfilename << f->file[0];
        EXPECT_EQ(f->ISPERF, "Y");
        click(w, "Command1");  // Save & Next
    });
    results::OpenPerformTest("L2", "");
    printing::documentOpener() = keep;
    EXPECT_EQ(caption, "Perfoming Biopsy Report for  L2");
    ASSERT_EQ(handed.size(), 1);
    // The format's copy, filled with the booking's patient, stored with the result;
    // no temporary document stays behind.
    const QByteArray document =
        lab.conn->query("select PWordFile from labtest where labno = 'L2'").value(0).asBytes();
    EXPECT_EQ(printing::DocumentKindOf(document), printing::DocumentKind::OfficeOpenXml);
    const QString back = lab.folder.file("back.docx");
    {
        // The inner block closes the file before unzip reads it, so everything written has reached
        // the disk.
        QFile out(back);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(document);
    }
    QProcess unzip;
    // A document of this kind is a zip package with its text in word/document.xml, and -p sends
    // that part to standard output. The test needs the unzip program on the machine.
    unzip.start("unzip", {"-p", back, "word/document.xml"});
    unzip.waitForFinished(30000);
    const QByteArray xml = unzip.readAllStandardOutput();
    EXPECT_TRUE(xml.contains("Patient P1")) << xml.left(400).toStdString();
    // The placeholder must have been replaced by the patient's name, not left standing beside it.
    EXPECT_FALSE(xml.contains("XCAPNAME"));
    for (const QString& file : files) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(stored("L2", "RPT", "isperf"), "Y");
}

INSTANTIATE_TEST_SUITE_P(Backends, ResultCommands, bothDatabases(), testsupport::labBackendName);
