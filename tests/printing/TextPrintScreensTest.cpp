// The print options dialog and the text preview, driven as a user drives them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/fileName.h"
#include "app/printing/frmDosEDit.h"
#include "app/printing/printclass.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/LabDatabase.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

using printing::fileName;
using printing::frmDosEDit;
using printing::printclass;

// A missing child is recorded as a failed check and null still comes back, because a fatal gtest
// assertion can only stand in a function that returns void.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A button pressed from the keyboard, as a user tabbing to it would: the key
// reaches the button itself wherever the layout has put it.
void press(QWidget* w, const char* name) {
    auto* b = child<QPushButton>(w, name);
    // isVisible is true only when the window around the button is shown too, so a test must call
    // show on a window it builds itself before pressing anything in it. The assertion leaves press
    // alone: the calling test runs on with the key not sent.
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

class TextPrintScreens : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        // Tests start with the 12-inch option off. The one about that option writes "Y" over this
        // before its dialog opens.
        lab.setSetting(QStringLiteral("sypg12inch"), QStringLiteral("N"));
        // The product code begins the title of a spooled job, which the test of saving and
        // printing expects as "LABM..Report".
        core::app().productCode = QStringLiteral("LABM");
        printing::InitPrinterControlCodes();
        savedOpener = printing::documentOpener();
        // The opener is shared by the whole program, so pages made by a test are recorded here and
        // no viewer is started. The lambda holds this fixture's address, which is why TearDown
        // must put the earlier opener back before the fixture goes.
        printing::documentOpener() = [this](const QString& path) {
            opened.append(path);
            return true;
        };
    }
    void TearDown() override {
        printing::documentOpener() = savedOpener;
        // Undoes any printer a test selected, since that choice also outlives the fixture.
        ui::ProgramPrinter::followDefault();
        lab.close();
    }
    // A report file of the given number of characters in lines of 99 and CR LF.
    QString reportOf(int characters, const QByteArray& start = {}) {
        // Each turn adds 101 bytes, so the loop may overshoot and the result is cut back to the
        // exact size. For 10000 that is 99 full lines (9999 bytes) and a single x, hence 99 line
        // ends. The start text counts towards the size.
        QByteArray bytes = start;
        while (bytes.size() < characters) bytes += QByteArray(99, 'x') + "\r\n";
        bytes.truncate(characters);
        lab.folder.write(QStringLiteral("report.txt"), bytes);
        return lab.folder.file(QStringLiteral("report.txt"));
    }

    testsupport::LabDatabase lab;
    // Answers are queued here before the step that raises the question, in the order the questions
    // are expected.
    testsupport::ScriptedPrompter prompts;
    printing::DocumentOpener savedOpener;
    // Paths handed to the document opener, in order.
    QStringList opened;
};

TEST_F(TextPrintScreens, OkAtOnceSendsAllPagesOnceThroughTheSpooler) {
    std::optional<printing::TextPrintOptions> got;
    // The handler has to be set before the dialog is asked for: ask returns only when the dialog
    // has been closed, and it is the handler that closes it.
    testsupport::whenShown("fileName", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Make sure Printer is Ready");
        auto* copies = child<QComboBox>(w, "Combo1");
        EXPECT_EQ(copies->count(), 9);
        EXPECT_EQ(copies->itemText(0), "1");
        EXPECT_EQ(copies->itemText(8), "9");
        // The page range stays hidden as long as all pages are to be printed.
        EXPECT_FALSE(child<QGroupBox>(w, "Frame2")->isVisible());
        press(w, "Command4");
    });
    got = fileName::ask();
    ASSERT_TRUE(got);
    // True means the printer's spooler, false a file or port named in filname.
    EXPECT_TRUE(got->alternatefile);
    EXPECT_TRUE(got->printAll);
    EXPECT_EQ(got->copies, 1);
    EXPECT_FALSE(got->confirmPage);
    EXPECT_FALSE(got->pageLength12);
}

TEST_F(TextPrintScreens, DraftPrintingOffersOnlyWhereTheTextGoes) {
    testsupport::whenShown("fileName", [](QWidget* w) {
        // The controls for pages and copies are hidden here, so the result must carry their plain
        // values, all pages and one copy, as checked below.
        EXPECT_FALSE(child<QGroupBox>(w, "Frame1")->isVisible());
        EXPECT_FALSE(child<QComboBox>(w, "Combo1")->isVisible());
        EXPECT_TRUE(child<QPushButton>(w, "cmdSetPrinter")->isVisible());
        // Command2 turns the dialog to its file mode, where Text1 takes the name and Command3
        // accepts it.
        press(w, "Command2");
        QTest::keyClicks(child<QLineEdit>(w, "Text1"), "draft.txt");
        press(w, "Command3");
    });
    const auto got = fileName::askForDraft();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->filname, "draft.txt");
    EXPECT_FALSE(got->alternatefile);
    EXPECT_TRUE(got->printAll);
    EXPECT_EQ(got->copies, 1);
    // A handler serves one dialog, so the second question needs its own. Cancelling gives an empty
    // optional, not options with an empty name.
    testsupport::whenShown("fileName", [](QWidget* w) { press(w, "Command5"); });
    EXPECT_FALSE(fileName::askForDraft());
}

TEST_F(TextPrintScreens, CancelAndTheWindowFrameAbandonThePrint) {
    testsupport::whenShown("fileName", [](QWidget* w) { press(w, "Command5"); });
    EXPECT_FALSE(fileName::ask());
    // Closing the window must count as Cancel, or a print would start that nobody confirmed.
    testsupport::whenShown("fileName", [](QWidget* w) { w->close(); });
    EXPECT_FALSE(fileName::ask());
    // Through the printer: nothing is written and the caller hears nothing printed.
    testsupport::whenShown("fileName", [](QWidget* w) { press(w, "Command5"); });
    printclass p;
    // startReport asks through the dialog itself here, as no other asker is installed. After the
    // refusal endrepo must also answer false, since callers read its result to learn whether
    // something was printed.
    EXPECT_FALSE(p.startReport());
    EXPECT_FALSE(p.endrepo());
}

TEST_F(TextPrintScreens, PageRangeCopiesAndFileModeAreWhatTheCallerReads) {
    testsupport::whenShown("fileName", [](QWidget* w) {
        auto* all = child<QCheckBox>(w, "chkprinall");
        // The box starts ticked, so one Space unticks it and brings up the page range.
        all->setFocus();
        QTest::keyClick(all, Qt::Key_Space);
        EXPECT_TRUE(child<QGroupBox>(w, "Frame2")->isVisible());
        for (const char* box : {"tpagefrom", "tpageto"}) {
            // The named widget is a compound control, and the keys must go to the line edit inside
            // it.
            QLineEdit* edit = child<QWidget>(w, box)->findChild<QLineEdit*>();
            edit->setFocus();
            // Both names have 'p' at index 1, so index 5 decides: "tpagefrom" has 'f' there and
            // gets "2", "tpageto" has 't' and gets "3".
            QTest::keyClicks(edit, box[1] == 'p' && box[5] == 'f' ? "2" : "3");
        }
        // Index 2 is the third entry, "3", so the caller reads three copies and not two.
        child<QComboBox>(w, "Combo1")->setCurrentIndex(2);
        auto* confirm = child<QCheckBox>(w, "chkconfirmpage");
        confirm->setFocus();
        QTest::keyClick(confirm, Qt::Key_Space);
        press(w, "Command2");
        // Command4 sends to the spooler, so it must be gone once a file was chosen. Command3 takes
        // its place.
        EXPECT_FALSE(child<QPushButton>(w, "Command4")->isVisible());
        auto* name = child<QLineEdit>(w, "Text1");
        EXPECT_TRUE(name->isVisible());
        QTest::keyClicks(name, "out.txt");
        press(w, "Command3");
    });
    const auto got = fileName::ask();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->alternatefile);
    EXPECT_EQ(got->filname, "out.txt");
    EXPECT_FALSE(got->printAll);
    EXPECT_EQ(got->pageFrom, 2);
    EXPECT_EQ(got->pageTo, 3);
    EXPECT_EQ(got->copies, 3);
    EXPECT_TRUE(got->confirmPage);
}

TEST_F(TextPrintScreens, AFileThatIsThereIsReplacedOnlyWhenTheUserSaysSo) {
    lab.folder.write(QStringLiteral("results.txt"), QByteArray("kept"));
    // The work file exists as well, so the loop below shows that it is exempt from the question by
    // its name, not by being absent.
    lab.folder.write(QStringLiteral("report.txt"), QByteArray("work"));
    const QString asked = "The file " + lab.folder.file("results.txt") +
                          " already exists. Do you want to replace it?";
    // No: the dialog stays in its file mode with the name, and nothing is chosen
    // until another name or a Yes.
    prompts.expectMessage(asked, ui::No).expectMessage(asked, ui::Yes);
    testsupport::whenShown("fileName", [](QWidget* w) {
        press(w, "Command2");
        auto* name = child<QLineEdit>(w, "Text1");
        QTest::keyClicks(name, "results.txt");
        // This press gets the No: the dialog must stay open with the focus back in the name, ready
        // for another one. The second press gets the Yes and closes it.
        press(w, "Command3");
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(name->hasFocus());
        press(w, "Command3");
    });
    auto got = fileName::ask();
    ASSERT_TRUE(got);
    // The caller gets the name as typed, although the question showed the full path.
    EXPECT_EQ(got->filname, "results.txt");
    // The work file and a name not there yet are written without a question.
    for (const char* typed : {"report.txt", "new.txt"}) {
        testsupport::whenShown("fileName", [typed](QWidget* w) {
            press(w, "Command2");
            QTest::keyClicks(child<QLineEdit>(w, "Text1"), typed);
            press(w, "Command3");
        });
        got = fileName::ask();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->filname, typed);
    }
}

TEST_F(TextPrintScreens, ConfirmAfterEachPageAsksForTheNextSheet) {
    // Fixed options stand in for the dialog, so startReport does not wait for a user.
    printing::textPrintOptionsAsker() = [] {
        printing::TextPrintOptions o;
        o.filname = QStringLiteral("out.txt");
        o.confirmPage = true;
        return std::optional<printing::TextPrintOptions>(o);
    };
    // The 150 lines below are expected to run over two page ends, each asking for a new sheet. A
    // different page length or printed headers could change that number.
    prompts.expectMessage("Please insert next Page").expectMessage("Please insert next Page");
    printclass p;
    p.PRINHEADER = false;
    ASSERT_TRUE(p.startReport());
    for (int i = 0; i < 150; ++i) p.printline(QStringLiteral("x"));
    EXPECT_TRUE(p.endrepo());
    // TearDown restores the opener and the printer but not the asker, so the dialog is put back
    // here for the tests that follow.
    printing::textPrintOptionsAsker() = &fileName::ask;
}

TEST_F(TextPrintScreens, TwelveInchOptionIsKeptInItsSetting) {
    lab.setSetting(QStringLiteral("sypg12inch"), QStringLiteral("Y"));
    testsupport::whenShown("fileName", [](QWidget* w) {
        auto* box = child<QCheckBox>(w, "chkenablepagelen");
        // The box takes its state from the setting, "Y" here, so the one Space below turns the
        // option off.
        EXPECT_TRUE(box->isChecked());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        press(w, "Command2");
        QTest::keyClicks(child<QLineEdit>(w, "Text1"), "out.txt");
        press(w, "Command3");
    });
    printclass p;
    ASSERT_TRUE(p.startReport(false));
    // The report must follow the box as the user left it, not the setting as it was when the
    // dialog opened.
    EXPECT_FALSE(p.ISPRINTERPAGELEN);
    EXPECT_TRUE(p.endrepo());
    // The new value is looked up through GetSetting and in the systun row itself, so a change that
    // reached just one of them fails.
    EXPECT_EQ(core::GetSetting(QStringLiteral("sypg12inch")), "N");
    EXPECT_EQ(lab.text("select value from systun where code = 'sypg12inch'"), "N");
}

TEST_F(TextPrintScreens, SetPrinterMakesTheChosenQueueTheProgramsPrinter) {
    prompts.expectPrinter(QStringLiteral("corvlabel"));
    testsupport::whenShown("fileName", [](QWidget* w) {
        press(w, "cmdSetPrinter");
        EXPECT_EQ(child<QLabel>(w, "Label8")->text(), "Current Printer :corvlabel");
        // Closing abandons the print but not the choice of printer: ask answers false while the
        // program's printer stays "corvlabel".
        w->close();
    });
    EXPECT_FALSE(fileName::ask());
    EXPECT_EQ(ui::ProgramPrinter::effectiveName(), "corvlabel");
}

TEST_F(TextPrintScreens, ShortReportIsShownWholeWithoutStepping) {
    frmDosEDit w;
    w.FLNAME = reportOf(10000);
    w.load();
    EXPECT_EQ(w.windowTitle(), "Draft Preview...");
    // CR LF shows as one line end.
    EXPECT_EQ(w.shownText().size(), 10000 - lab.folder.read("report.txt").count("\r\n"));
    // With the whole text in one window there is nowhere to step, so both buttons are off.
    EXPECT_FALSE(child<QPushButton>(&w, "cmdback")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&w, "cmdnext")->isEnabled());
}

TEST_F(TextPrintScreens, LongReportStepsByOverlappingWindows) {
    frmDosEDit w;
    w.FLNAME = reportOf(70000, "START");
    w.load();
    w.show();
    auto* next = child<QPushButton>(&w, "cmdnext");
    EXPECT_TRUE(next->isEnabled());
    // Positions count characters from 1. A step forward adds 31000, giving 31001 and then 62001.
    EXPECT_EQ(w.position(), 1);
    EXPECT_TRUE(w.shownText().startsWith("START"));
    press(&w, "cmdnext");
    EXPECT_EQ(w.position(), 31001);
    press(&w, "cmdnext");
    EXPECT_EQ(w.position(), 62001);
    // A third step would reach 93001, past the end, so the position stops at the length, 70000,
    // and the text shown stays the same.
    const QString last = w.shownText();
    press(&w, "cmdnext");
    EXPECT_EQ(w.position(), 70000);
    EXPECT_EQ(w.shownText(), last);
    // Steps back are 32000 long, not 31000, and start from the clamped 70000, so going back does
    // not retrace the positions passed on the way forward.
    w.cmdback_Click();
    w.cmdback_Click();  // 70000 - 32000 = 38000, then 6000
    EXPECT_EQ(w.position(), 6000);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TextPrintScreens, CodesAreTakenOutAndPageBreaksMarked) {
    const QString E(QChar(27));
    frmDosEDit w;
    // Each entry is one line. ESC G and ESC H are removed, ESC E is left standing, and an entry
    // holding just a form feed becomes the page break mark. Lines from Coll follow an empty first
    // line, hence the leading "\n" in the expected text.
    w.Coll = QStringList{E + "GBold" + E + "H and " + E + "Eemph", QString(QChar(12)), "after"};
    w.load();
    EXPECT_EQ(w.shownText(), "\nBold and " + E + "Eemph\n<---- PAGE BREAK ---->\nafter");
    // The underline pair and the single bytes 14, 15 and 18 vanish too, leaving the one letter
    // between them.
    EXPECT_EQ(frmDosEDit::replacePrinChar(E + "-1u" + E + "-0" + QChar(14) + QChar(15) + QChar(18)),
              "u");
}

TEST_F(TextPrintScreens, PageLengthCommandIsNotShownButStaysInTheBytes) {
    // The first line of a report after setpagelen 66: ESC C and the byte 66 ("B").
    const QByteArray bytes(
        "\x1b"
        "CB\x1bGRECEIPT\x1bH\r\nAmount\r\n\x0c");
    lab.folder.write(QStringLiteral("report.txt"), bytes);
    frmDosEDit w;
    w.FLNAME = lab.folder.file(QStringLiteral("report.txt"));
    w.load();
    // The byte after ESC C is part of the command and must go with it, or a stray "B" would stand
    // before RECEIPT. A report read from a file has no empty first line.
    EXPECT_EQ(w.shownText(), "RECEIPT\nAmount\n<---- PAGE BREAK ---->");
    prompts.expectMessage("File saved Path Is : " + lab.folder.file("copyReport.txt"));
    // Called directly, because the window is not shown here and press would refuse a button that
    // is not visible.
    w.Command2_Click();
    // The copy is made from the file's bytes and not from the cleaned text on screen, so the
    // length command survives.
    EXPECT_EQ(lab.folder.read("copyReport.txt"), bytes);

    frmDosEDit fromWindow;
    // The literal is split after the escape because C and B are hex digits, and "\x1bCB" would be
    // read as one overlong character.
    fromWindow.Coll = QStringList{QStringLiteral("\x1b"
                                                 "CBFirst"),
                                  QStringLiteral("Second")};
    fromWindow.load();
    EXPECT_EQ(fromWindow.shownText(), "\nFirst\nSecond");
}

TEST_F(TextPrintScreens, SavedCopyAndPrintKeepTheBytes) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addRawQueue(QStringLiteral("corvpreview")));
    // The printer has to be chosen before the window loads, since its label names the printer in
    // use.
    ui::ProgramPrinter::select(QStringLiteral("corvpreview"));
    // Bold codes and form feeds, one inside the text and one at its end, would show any cleaning
    // or line end conversion on the way to the copy or the queue.
    const QByteArray bytes("\x1bGTitle\x1bH\r\n\x0c\r\nLine\r\n\x0c");
    lab.folder.write(QStringLiteral("report.txt"), bytes);
    frmDosEDit w;
    w.FLNAME = lab.folder.file(QStringLiteral("report.txt"));
    w.load();
    w.show();
    EXPECT_EQ(child<QLabel>(&w, "lblPrinter")->text(), "Printer : corvpreview");
    prompts.expectMessage("File saved Path Is : " + lab.folder.file("copyReport.txt"));
    press(&w, "Command2");
    QFile copy(lab.folder.file(QStringLiteral("copyReport.txt")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    press(&w, "cmdPrint");
    const auto jobs = cups.jobs(QStringLiteral("corvpreview"), 1);
    // Fatal, because the lines below index the first job.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].bytes, bytes);
    EXPECT_EQ(jobs[0].title, "LABM..Report");
}

TEST_F(TextPrintScreens, CopyOfTheWindowsLinesBeginsWithAnEmptyLine) {
    frmDosEDit w;
    w.Coll = QStringList{"one", "two"};
    w.load();
    prompts.expectMessageContaining("File saved Path Is : ");
    w.Command2_Click();
    // Lines from Coll are written with CR LF before each one, so the copy starts with an empty
    // line and has no line end after the last.
    EXPECT_EQ(lab.folder.read(QStringLiteral("copyReport.txt")), "\r\none\r\ntwo");
}

TEST_F(TextPrintScreens, HtmlPageEscapesTheTextAndMarksBold) {
    const QString E(QChar(27));
    frmDosEDit w;
    // One line holds all that needs care: a bold pair that must become STRONG, spaces that must
    // not collapse, and "<" and "&" that would otherwise be read as markup.
    w.Coll = QStringList{E + "GPatient" + E + "H A<B & C", QString(QChar(12)), "next",
                         QStringLiteral(u"ANNA-MARIA \u017b\u00d3\u0141W")};
    w.load();
    w.show();
    const QString path = lab.folder.file(QStringLiteral("Report.html"));
    prompts.expectMessage("File saved Path Is : " + path);
    press(&w, "cmdHTML");
    // The finished page is handed to the opener once, under the path the message named.
    EXPECT_EQ(opened, QStringList{path});
    const QString page = lab.folder.read(QStringLiteral("Report.html"));
    EXPECT_TRUE(page.startsWith("<HTML><BODY><FONT face='Courier New'>"));
    EXPECT_TRUE(page.contains("<STRONG>Patient</STRONG>&nbsp;A&lt;B&nbsp;&amp;&nbsp;C\r\n<br>"));
    // A form feed has no place in the page, so the break between "C" and "next" must not leave its
    // byte behind.
    EXPECT_FALSE(page.contains(QChar(12)));
    // The page window's lines keep every letter, each outside ASCII a reference.
    EXPECT_TRUE(page.contains("ANNA-MARIA&nbsp;&#379;&#211;&#321;W")) << page.toStdString();
    QProcess lint;
    // An outside parser reads the page as a whole, which catches unbalanced tags that the searches
    // above would pass.
    lint.start("xmllint", {"--html", "--noout", path});
    ASSERT_TRUE(lint.waitForFinished(20000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST_F(TextPrintScreens, PreviewOfATextReportShowsTheWorkFile) {
    // Set before the report starts, as the preview opens and closes within the calls below. The
    // window must already hold the printed line when it appears.
    testsupport::whenShown("frmDosEDit", [](QWidget* w) {
        EXPECT_TRUE(child<QPlainTextEdit>(w, "Text1")->toPlainText().contains("PREVIEWED"));
        press(w, "Command1");
    });
    printclass p;
    // Without the header the printed line is the very first thing in the work file, which the last
    // check relies on.
    p.PRINHEADER = false;
    ASSERT_TRUE(p.startReport(true, true));
    p.printline(QStringLiteral("PREVIEWED"));
    EXPECT_TRUE(p.endrepo());
    EXPECT_TRUE(lab.folder.read(QStringLiteral("report.txt")).startsWith("PREVIEWED\r\n"));
}

}  // namespace
