/*
 * Drives the lab report from the outside: opening it, paging, printing, exporting and mailing,
 * with the refusals on the way. Each LabReportWindow test starts from the full booking in a fresh
 * database and queues the answers to coming prompts before the step that asks. Opening a preview
 * blocks until its window closes, so WhenPreviewOpens is armed first and acts from inside that
 * wait. Other tests create a PrintTest directly, set its lab number and call load(). Most results
 * are read back from the isprnt column, the written PDF or the recorded mails.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "LabReportFixture.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/OpenLabReport.h"
#include "app/labreport/PrintTest.h"
#include "app/labreport/ReportOpening.h"
#include "app/results/OpenPerformTest.h"
#include "app/shell/LabReportMenus.h"
#include "platform/base/ProgramFolder.h"
#include "platform/report/Preview.h"
#include "platform/ui/ProgramPrinter.h"
#include "results/ResultsFixture.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"

using namespace labreport;
using labreporttest::ReportDatabase;
using labreporttest::SetReportSetting;
using testsupport::ScriptedPrompter;

namespace {

// Records what the window hands the e-mail dialog, in place of the dialog.
struct TestMailDialog {
    // One entry per mail, in the order handed over.
    std::vector<EmailReport> sent;
    // The hook is shared by the whole process and the lambda holds `this`, so the object must stay
    // where it is while installed. Returning true tells the caller that the dialog ended well.
    TestMailDialog() {
        labReportServices().showEmailDialog = [this](const EmailReport& m, QWidget*) {
            sent.push_back(m);
            return true;
        };
    }
    // Clears the hook before `sent` goes away, so no later mail can reach a dead object.
    ~TestMailDialog() { labReportServices().showEmailDialog = nullptr; }
};

// Runs `act` on the lab report window once it is open and modal; the test closes
// it there (or the window closes itself).
void WhenPreviewOpens(std::function<void(PrintTest&)> act, int* opened = nullptr) {
    // Call this before the code that opens the window, since that call does not return until the
    // window closes. The timer ticks inside the window's own event loop. `opened`, and whatever
    // `act` captures by reference, must live until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, opened] {
        auto* w = qobject_cast<PrintTest*>(QApplication::activeModalWidget());
        // Another modal window, or one not shown yet, is left alone and looked at again at the
        // next tick.
        if (!w || !w->isVisible()) return;
        // Stopped before `act` runs: `act` may run an event loop of its own, and a further tick
        // there would call it a second time. deleteLater is used because the timer's own signal is
        // still being delivered.
        timer->stop();
        timer->deleteLater();
        if (opened) ++*opened;
        act(*w);
    });
    timer->start(5);
}

// The members are destroyed in reverse order, so `db`, which refers to `lab`, goes first even if
// TearDown did not run.
class LabReportWindow : public testing::Test {
protected:
    void SetUp() override {
        // A failure here ends SetUp, and googletest then skips the test body, so no test runs
        // without a database.
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<ReportDatabase>(lab);
        db->fullBooking();
        shell::RegisterLabReportMenuActions();
    }
    void TearDown() override {
        // Released before the lab database closes, because it holds a reference to it.
        db.reset();
        lab.close();
    }
    // Gives "N" until a print marks the test and "Y" after.
    QString printed(const QString& tcode, const QString& labno = "LB0000001") {
        return lab.text("select isprnt from labtest where labno = ? and tcode = ?", {labno, tcode});
    }
    // The answer of a user who prints to a file in the test's folder, so no printer is needed.
    ui::PrintChoice toFile(const QString& name) {
        ui::PrintChoice c;
        c.outputFile = lab.folder.file(name);
        return c;
    }

    ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
};

// The lambda does its work while OpenLabReport, further down, is still waiting. It must end by
// closing the window, or that call would not return.
TEST_F(LabReportWindow, PreviewShowsTheReportAndPrintsFromIt) {
    int opened = 0;
    WhenPreviewOpens(
        [&](PrintTest& w) {
            EXPECT_EQ(w.windowTitle(), "Test Report Of LB0000001");
            EXPECT_GE(w.viewer()->pageCount(), 2);
            EXPECT_EQ(w.focusWidget(), w.findChild<QPushButton*>("Cmdprint"));
            // The window's page buttons move the viewer.
            QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
            EXPECT_EQ(w.viewer()->currentPage(), w.viewer()->pageCount());
            QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
            EXPECT_EQ(w.viewer()->currentPage(), 1);
            // Queued before F2, because the key press asks for the print setup at once.
            prompts.expectPrintSetup(toFile("printed.pdf"));
            w.activateWindow();
            // Key presses go to the application's focus widget, which exists only while one of its
            // windows is active. Without this wait the widget could be null.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        },
        &opened);
    OpenLabReport("LB0000001", true);
    EXPECT_EQ(opened, 1);
    const QString all = testsupport::pdfPageTexts(lab.folder.file("printed.pdf")).join("\n");
    EXPECT_TRUE(all.contains("Haemoglobin"));
    EXPECT_TRUE(all.contains("Ampicillin"));
    // Exactly the tests printed; the sub heading with nothing under it did not print.
    EXPECT_EQ(printed("HB"), "Y");
    EXPECT_EQ(printed("URC"), "Y");
    EXPECT_EQ(printed("EMPTYSH"), "N");
}

// Two windows are nested here: Command5 in result entry saves and opens the report, and Command6
// closes that report so that result entry can finish. Both actions are armed before
// OpenPerformTest blocks.
TEST_F(LabReportWindow, ResultEntrysSaveAndPreviewOpensTheReport) {
    testsupport::CreateDeclaredTables(resultstest::ResultTableNames());
    int opened = 0;
    WhenPreviewOpens(
        [&](PrintTest& w) {
            EXPECT_EQ(w.windowTitle(), "Test Report Of LB0000001");
            EXPECT_GE(w.viewer()->pageCount(), 2);
            QTest::mouseClick(w.findChild<QPushButton*>("Command6"), Qt::LeftButton);
        },
        &opened);
    resultstest::onWindow("performtest", [](QWidget* w) { resultstest::click(w, "Command5"); });
    EXPECT_TRUE(results::OpenPerformTest("LB0000001", ""));
    EXPECT_EQ(opened, 1);
    // A preview marks nothing printed.
    EXPECT_EQ(printed("HB"), "N");
}

TEST_F(LabReportWindow, PrintModeMarksOnlyWhatPrintedAndOnlyWhenItPrinted) {
    // No value stands for a print dialog that was cancelled, so no test may be marked.
    prompts.expectPrintSetup(std::nullopt);
    OpenLabReport("LB0000001", false);
    EXPECT_EQ(printed("HB"), "N");

    prompts.expectPrintSetup(toFile("bio.pdf"));
    // BIO is the head of GLU and CREAT, so those two are marked and HB, under HAEM, stays at "N".
    OpenLabReport("LB0000001", false, {"BIO"}, false);
    EXPECT_EQ(printed("GLU"), "Y");
    EXPECT_EQ(printed("CREAT"), "Y");
    EXPECT_EQ(printed("HB"), "N");
    // A test added after the first print is marked at the next.
    db->test("UREA", "Urea", "BIO", 3, {}, "mg/dl", "15", "40");
    // The new row starts with isprnt "N" beside two rows already at "Y". Booking number 12 follows
    // the eleven of the full booking.
    db->result("LB0000001", "UREA", 12, "30");
    prompts.expectPrintSetup(toFile("bio2.pdf"));
    OpenLabReport("LB0000001", false, {"BIO"}, false);
    EXPECT_EQ(printed("UREA"), "Y");
    EXPECT_EQ(printed("HB"), "N");
}

// The print dialog proposes the report printer of Printer Configuration, not the
// printer the program printed on last (here a receipt's raw text queue); with no
// report printer configured it proposes the program's printer. The report's pages
// never go to a raw text queue.
TEST_F(LabReportWindow, PrintProposesTheReportPrinterAndRefusesARawTextQueue) {
    // The test needs a print server of its own, so that its queues and jobs do not mix with those
    // of the machine.
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addRawQueue("corvreceipts")) << cups.reason().toStdString();
    ASSERT_TRUE(cups.addPageQueue("corvreports")) << cups.reason().toStdString();
    testsupport::CreateDeclaredTables({"printset"});
    lab.conn->execute(
        "insert into printset (printer1, printer2) values ('corvreceipts', 'corvreports')");
    // Makes the receipt queue the program's current printer. It is the printer proposed in the two
    // cases where printer2 gives nothing usable.
    ui::ProgramPrinter::select("corvreceipts");
    struct Case {
        const char* printset;  // what printer2 holds
        const char* proposed;
    };
    // The first case names an installed queue, which is proposed. The empty name and the name of a
    // queue that is not installed both fall back to the program's printer.
    const Case cases[] = {
        {"corvreports", "corvreports"}, {"", "corvreceipts"}, {"not installed", "corvreceipts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printset);
        lab.conn->execute("update printset set printer2 = ?", {QString::fromLatin1(c.printset)});
        // The dialog is cancelled in each round: what counts is the printer it proposed, read from
        // the recorded prompt. The comma in the expected text ends the name, so a longer name
        // would not match.
        prompts.expectPrintSetup(std::nullopt);
        OpenLabReport("LB0000001", false);
        EXPECT_TRUE(prompts.asked().back().text.startsWith(
            QStringLiteral("printer %1, ").arg(QLatin1String(c.proposed))))
            << prompts.asked().back().text.toStdString();
    }
    // Here the user picks the raw queue by hand. The refusal must come after the dialog, leave the
    // tests unmarked and put no job in the queue.
    ui::PrintChoice raw;
    raw.printer = "corvreceipts";
    prompts.expectPrintSetup(raw).expectMessage(
        "Can't Print ReportA raw text printer cannot print this page; choose another printer");
    OpenLabReport("LB0000001", false);
    EXPECT_EQ(printed("HB"), "N");
    EXPECT_TRUE(cups.jobs("corvreceipts", 0, 0).empty());
    // The selected printer is state of the whole process, so it is released for the tests that
    // follow.
    ui::ProgramPrinter::followDefault();
}

// Three refusals in turn, each with its message queued before the call. The second uses a lab
// number of its own, whose one test is booked but not performed.
TEST_F(LabReportWindow, RefusesCancelledLabNumbersReportsWithoutResultsAndEmptySelections) {
    lab.conn->execute("update labm set cancellab = 1 where labno = 'LB0000001'");
    prompts.expectMessage("This (LB0000001) Lab no has been canceled, so it can't be Print ");
    // The lab number is passed with a trailing space, and the message shows it without one, so it
    // is trimmed before it is looked up and shown.
    OpenLabReport("LB0000001 ", true);
    lab.conn->execute("update labm set cancellab = 0");

    db->booking("LB0000002", "P1");
    db->result("LB0000002", "HB", 1, "", false);
    prompts.expectMessage("At least One Value should be filled in Report to get Print.");
    OpenLabReport("LB0000002", false);

    prompts.expectMessage(
        "Lab no LB0000001 has no performed test in the chosen department or tests.");
    // No booked test matches this code, so the selection is empty although the lab number has
    // results.
    OpenLabReport("LB0000001", false, {"NOSUCH"}, true);
    EXPECT_EQ(printed("HB"), "N");
}

// Approval is required and the report has none. Loading and viewing still work, while print,
// export and mail each give the same refusal, hence three queued messages.
TEST_F(LabReportWindow, TheUnapprovedReportIsShownButNotPrintedExportedOrMailed) {
    TestMailDialog mail;
    lab.setSetting("reqaproval", "Y");
    lab.setSetting("compapprove", "Y");
    lab.setSetting("apprepprit", "N");
    PrintTest w;
    w.labno = "LB0000001";
    ASSERT_TRUE(w.load());
    EXPECT_GE(w.viewer()->pageCount(), 1);
    for (int i = 0; i < 3; ++i)
        prompts.expectMessage(
            "This report is not approved yet, so it can't be printed, exported "
            "or mailed.");
    EXPECT_FALSE(w.print());
    EXPECT_FALSE(w.exportPdf());
    SetReportSetting("lbrqhd", "Y");  // no header question before the refusal
    lab.setSetting("apprepprit", "N");
    w.load();
    // Returns nothing to check, so the empty list of sent mails shows that it stopped.
    w.email();
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_EQ(printed("HB"), "N");
}

// The user's role is USER and the PR right is set to "N". No print setup is queued, because the
// refusal comes before the dialog.
TEST_F(LabReportWindow, APrintReportRightIsNeeded) {
    lab.conn->execute("insert into userrole (username, role) values ('tech', 'USER')");
    lab.conn->execute(
        "insert into userperm (username, actcode, allowview) values ('tech', 'PR', 'N')");
    core::app().currentUserName = "tech";
    core::app().currentUserRole = "USER";
    prompts.expectMessage("Sorry, You Don't Have The Power To Print Reports");
    OpenLabReport("LB0000001", false);
    EXPECT_EQ(printed("HB"), "N");
}

// The strings are UTF-8, as one patient name has an accented letter.
struct FileNameCase {
    const char* labno;
    const char* patient;
    const char* file;
};

TEST_F(LabReportWindow, PdfFileNamesStayInTheFolder) {
    // The lab number is put in capitals and loses its slash and space: "lb/12 3" gives LB123. In
    // the patient's name a space becomes an underscore, slashes, tabs and line breaks drop out,
    // and a run of dots shrinks to one, so "../../etc/x" gives ".etcx". An empty name adds no
    // underscore at the end.
    const FileNameCase cases[] = {
        {"lb/12 3", "Ram Kumar", "LabReport_LB123_Ram_Kumar.pdf"},
        {"LB0000009", "", "LabReport_LB0000009.pdf"},
        {"LB0000010", "../../etc/x", "LabReport_LB0000010_.etcx.pdf"},
        {"LB0000011", "A\tB\nC/D\\E", "LabReport_LB0000011_ABCDE.pdf"},
        {"LB0000012", "Priyá Nair", "LabReport_LB0000012_Priyá_Nair.pdf"},
    };
    for (const FileNameCase& c : cases) {
        const QString file = PdfFilePath(lab.folder.path(), c.labno, c.patient);
        EXPECT_EQ(QFileInfo(file).fileName(), QString::fromUtf8(c.file)) << c.labno;
        // The file must lie directly in the folder, whatever path characters the patient's name
        // held.
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(lab.folder.path()).absoluteFilePath());
    }
    // A long name in a script of three bytes a letter is cut to the 255 bytes a
    // name may take, between whole letters, and the file can be made.
    const QString name = QString(100, QChar(0x0905));
    const QString file = PdfFilePath(lab.folder.path(), "LB0000013", name);
    const QString made = QFileInfo(file).fileName();
    EXPECT_TRUE(made.startsWith("LabReport_LB0000013_" + QString(70, QChar(0x0905))));
    EXPECT_TRUE(made.endsWith(".pdf"));
    EXPECT_LE(made.toUtf8().size(), 255);
    // The prefix takes 20 bytes and ".pdf" 4, which leaves 231 of the 255, or 77 letters of three
    // bytes. One letter fewer would give 252, so this bound shows that no room is wasted.
    EXPECT_GT(made.toUtf8().size(), 252);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
}

TEST_F(LabReportWindow, ExportsThePdfAndOverwritesAnEarlierOne) {
    PrintTest w;
    w.labno = "LB0000001";
    ASSERT_TRUE(w.load());
    const QString file = lab.folder.file("LabReport_LB0000001_Ram_Kumar.pdf");
    // A file of the same name with other content. The PDF check after the export passes only if it
    // was replaced.
    lab.folder.write("LabReport_LB0000001_Ram_Kumar.pdf", "old");
    prompts.expectMessage("Report Exported to file " + file);
    ASSERT_TRUE(w.exportPdf());
    EXPECT_TRUE(testsupport::qpdfCheck(file));

    // A folder that is not there: said once, and the program folder serves.
    SetReportSetting("pdflocapat", lab.folder.file("missing"));
    // A second window exports after the folder setting has changed. The folder message comes
    // first, then the one naming the file in the program folder.
    PrintTest again;
    again.labno = "LB0000001";
    ASSERT_TRUE(again.load());
    prompts.expectMessage("Folder in which reports need to be exported " +
                          lab.folder.file("missing") + " doesnot exists. \n So exporting to Path " +
                          base::ProgramFolder::path());
    prompts.expectMessage(
        "Report Exported to file " +
        QDir(base::ProgramFolder::path()).filePath("LabReport_LB0000001_Ram_Kumar.pdf"));
    ASSERT_TRUE(again.exportPdf());
}

// The recipient comes from the patient's row, the copy from the consultant whose code the booking
// holds in refcon.
TEST_F(LabReportWindow, MailsThePdfToThePatientWithTheReferrerInCopy) {
    TestMailDialog mail;
    lab.conn->execute(
        "insert into consmast (code, name, email) values ('D1', 'Dr. Sen', 'sen@example.org')");
    lab.conn->execute("update labm set refcon = 'D1'");
    SetReportSetting("lbrqhd", "Y");
    PrintTest w;
    w.labno = "LB0000001";
    ASSERT_TRUE(w.load());
    w.email();
    ASSERT_EQ(mail.sent.size(), 1u);
    const EmailReport& m = mail.sent.back();
    EXPECT_EQ(m.strTo, "ram@example.org");
    EXPECT_EQ(m.strCC, "sen@example.org");
    EXPECT_EQ(m.strSubject, "Report ");
    EXPECT_EQ(m.strmsg,
              "Dear Ram Kumar\n Please find the Diagnostic Report for Tests dated "
              "17/Dec/2026 as in attachment. ");
    // The attachment must still be on disk after the mail was handed over, as it is opened here by
    // its name.
    EXPECT_TRUE(testsupport::qpdfCheck(m.sStrFileName));

    lab.setSetting("chktomailtx", "Y");
    lab.setSetting("txttomail", "Hello <<Patname>>, your report of <<Date>>.");
    // Mails again without another load(), so the text settings are read at the time of mailing.
    // The booking date appears as 17/12/2026 here and as 17/Dec/2026 in the standard text.
    w.email();
    EXPECT_EQ(mail.sent.back().strmsg, "Hello Ram Kumar, your report of 17/12/2026.");
}

// With lbrqhd at "N" the first window asks about the header. On Yes it mails nothing itself: the
// report opens a second time with forceheader set, and that window sends the one mail.
TEST_F(LabReportWindow, MailWithTheHeaderOpensTheReportAgainWithIt) {
    TestMailDialog mail;
    SetReportSetting("lbrqhd", "N");
    int opened = 0;
    WhenPreviewOpens(
        [&](PrintTest& w) {
            EXPECT_FALSE(w.lab()->state.request.forceheader);
            prompts.expectMessage("Do you want to print header on the Email Report", ui::Yes);
            // Armed before the click, because the click sets off the reopening and the test gets
            // no later chance.
            WhenPreviewOpens(
                [&](PrintTest& second) {
                    EXPECT_TRUE(second.lab()->state.request.forceheader);
                    second.email();  // asks nothing now
                    // Closes the second window, so that the outer OpenLabReport can return.
                    second.reject();
                },
                &opened);
            QTest::mouseClick(w.findChild<QPushButton*>("cmdEmail"), Qt::LeftButton);
        },
        &opened);
    OpenLabReport("LB0000001", true);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(mail.sent.size(), 1u);
}

// Two faults are set up before the load: a font size that is not a number, and a picture file
// overwritten with text while its path stays in the result. One message must name both.
TEST_F(LabReportWindow, ProblemsOfTheBuildAreShownOnceTogether) {
    SetReportSetting("lbszedt", "x10");
    lab.folder.write("smear.png", "not a picture");
    PrintTest w;
    w.labno = "LB0000001";
    prompts.expectMessageContaining("The detail font size \"x10\" is not a number");
    ASSERT_TRUE(w.load());
    const QString shown = prompts.messages().back();
    EXPECT_TRUE(shown.contains("smear.png")) << shown.toStdString();
    // The detail font serves many rows, yet its problem may appear just once in the text.
    EXPECT_EQ(shown.count("is not a number"), 1);
    // Paging and printing draw the same layout: nothing is shown again.
    w.viewer()->lastPage();
    prompts.expectPrintSetup(toFile("again.pdf"));
    EXPECT_TRUE(w.print());
    // Still the one message from load(), after paging to the end and printing to a file.
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(LabReportWindow, WithoutAMailDialogEmailIsNotAvailable) {
    // A program that registered no mail dialog (an earlier test of the binary may
    // have registered the shell's).
    labReportServices().showEmailDialog = nullptr;
    // Created after the hook was cleared, since the button's state is checked right after
    // construction, without a load().
    PrintTest w;
    EXPECT_FALSE(w.findChild<QPushButton*>("cmdEmail")->isEnabled());
    EXPECT_EQ(w.findChild<QPushButton*>("cmdEmail")->toolTip(), "Not available in this version");
}

}  // namespace
