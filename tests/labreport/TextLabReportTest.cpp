// The text-mode lab report as its callers reach it: "Print Reports" with the
// printing type "Draft" and result entry's service, printed through the text page
// printer into its work file and compared byte for byte with golden files by cmp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "LabReportFixture.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/TextLabReport.h"
#include "app/labreport/testsupto.h"
#include "app/printing/GraphicReportPdf.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "app/printing/repwinView.h"
#include "app/results/ResultServices.h"
#include "app/shell/LabReportMenus.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/PageWindowDraft.h"
#include "support/PrivateCups.h"
#include "support/WhenShown.h"

using labreporttest::ReportDatabase;
using labreporttest::SetReportSetting;
using printing::printclass;
using testsupport::ScriptedPrompter;

namespace {

// QStringLiteral takes nothing but a string literal, so the macro must expand to a quoted path.
QString GoldenFolder() {
    return QStringLiteral(CORV_LABREPORT_GOLDEN);
}

// Makes printer bytes readable in a failure message. Bytes outside 32 to 126 become hex in angle
// brackets, and a line feed also breaks the line: an escape byte, G, CR and LF show as
// <1B>G<0D><0A>, then a new line.
std::string Shown(const QByteArray& bytes) {
    std::string out;
    for (char c : bytes) {
        // Plain char may be signed. Byte E9 would then reach the format as a negative int, print
        // as FFFFFFE9 and overrun what hex can hold; as unsigned char it is 233 and prints as
        // <E9>.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", u);
            out += hex;
            if (u == 10) out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

// Gives each test a new database with three bookings: LB-0000001 with five results for a man,
// LB-0000002 cancelled, and LB-0000003 with one result for a woman. Derived classes choose the
// database through backend(), and a test steers the print window's answer through options.
class TextLabReport : public testing::Test {
protected:
    // Called from SetUp and not from a constructor, so the override of a derived class is the one
    // that runs.
    virtual testsupport::LabBackend backend() const { return testsupport::LabBackend::LocalFile; }
    void SetUp() override {
        // A skip here leaves SetUp and the test body does not run, but TearDown still does, with
        // db empty. TearDown must therefore not dereference db.
        if (!lab.open(backend())) GTEST_SKIP() << "no MariaDB server";
        db = std::make_unique<ReportDatabase>(lab);
        testsupport::CreateDeclaredTables({QStringLiteral("DOSFORMAT")});
        lab.conn->execute(
            "insert into dosformat (doshead) values ('CITY PATHOLOGY LABORATORY\r\n"
            "12 Hill Road, Lakeside\r\n\r\nPhone 555 0100')");
        printing::InitPrinterControlCodes();
        lab.setSetting("lbprinttyp", "D");
        lab.setSetting("sypg12inch", "N");
        db->dept("LAB", "Dr. A. Rao\r\nPathologist");
        db->head("BIO", "BIOCHEMISTRY", 12);
        db->head("HAEM", "HAEMATOLOGY", 7);
        db->test("GLU", "Glucose Fasting", "BIO", 1, {}, "mg/dl", "70", "110");
        db->test("CREAT", "Creatinine", "BIO", 2, {}, "mg/dl", "0.6", "1.2");
        db->test("HB", "Haemoglobin", "HAEM", 1, {}, "g/dl", "13", "17");
        db->test("WIDAL", "Widal Test", "HAEM", 2, {}, {}, "1", "5");
        db->test("LONG", "Long Result", "HAEM", 3, {}, "U/l", "1", "5");
        db->patient("P1", "Ram Kumar", 25, "M");
        db->patient("P2", "Sita Devi", 40, "F");
        db->booking("LB-0000001", "P1", "Ram Kumar");
        // The values cover different cases of the range check: 145 is above 70-110, 0.9 lies
        // within 0.6-1.2, "Positive (++)" is not a number, and the thirteen digits of LONG test a
        // wide value in the result column.
        db->result("LB-0000001", "GLU", 1, "145");
        db->result("LB-0000001", "CREAT", 2, "0.9");
        db->result("LB-0000001", "HB", 3, "15.2");
        db->result("LB-0000001", "WIDAL", 4, "Positive (++)");
        db->result("LB-0000001", "LONG", 5, "1234567890123");
        // Braces and backquotes are ordinary text in a comment; the golden file holds how they
        // come out on the way to the printer.
        db->testColumn("LB-0000001", "HB", "comments", "approx {2 h} after food `x`");
        db->booking("LB-0000002", "P2");
        // The cancelled booking has a result of its own, so if it were not skipped there would be
        // a line to print and a test to mark.
        db->result("LB-0000002", "HB", 1, "9.1");
        lab.conn->execute("update labm set cancellab = 1 where labno = 'LB-0000002'");
        db->booking("LB-0000003", "P2");
        db->result("LB-0000003", "HB", 1, "14");
        // The lambda reads options at the moment of asking, so a test may change or empty it after
        // SetUp. It also holds this, which is why TearDown has to put the old asker back before
        // the fixture is gone.
        printing::textPrintOptionsAsker() = [this] { return options; };
        shell::RegisterLabReportMenuActions();
    }
    // db was built over lab, so it goes first and lab closes after it.
    void TearDown() override {
        printing::textPrintOptionsAsker() = keepAsker;
        db.reset();
        lab.close();
    }

    // Compares the work file of the last print with a golden file. With CORV_WRITE_GOLDEN set to 1
    // the golden file is first replaced by the output just made, so the comparison then proves
    // nothing and the new file has to be read by eye.
    void expectGolden(const char* name) {
        const QString golden = GoldenFolder() + QLatin1Char('/') + QLatin1String(name);
        const QString made = printclass::workFile();
        if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == QLatin1String("1")) {
            // QFile::copy does not overwrite an existing file, so the old golden file has to go
            // first.
            QFile::remove(golden);
            QFile::copy(made, golden);
        }
        QProcess cmp;
        cmp.start(QStringLiteral("cmp"), {golden, made});
        // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
        ASSERT_TRUE(cmp.waitForFinished());
        QFile f(made);
        // cmp exits with 0 for equal files, 1 for different ones and 2 for trouble such as a
        // missing file, so a print that made no file fails here too and is shown as <missing>.
        EXPECT_EQ(cmp.exitCode(), 0)
            << name << ": " << cmp.readAllStandardOutput().toStdString() << "\n"
            << (f.open(QIODevice::ReadOnly) ? Shown(f.readAll()) : std::string("<missing>"));
    }
    // "N" sorts before "Y", so the minimum is "Y" only when no test of the lab number is still at
    // "N". Four marked tests and one unmarked one give "N".
    QString printed(const QString& labno) {
        return lab.text("select min(isprnt) from labtest where labno = ?", {labno});
    }
    // Goes through the window as a user would: both ends of the range are typed and the button is
    // clicked. click() emits its signal at once, so messages the print will show must be expected
    // before this call.
    void printThroughScreen(const QString& from, const QString& to) {
        labreport::testsupto s;
        s.show();
        s.findChild<QLineEdit*>("Text1")->setText(from);
        s.findChild<QLineEdit*>("Text2")->setText(to);
        s.findChild<QPushButton*>("Command1")->click();
    }

    // Members are destroyed in reverse order, so the prompter declared here outlives the database
    // members below it.
    ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
    // Straight into the work file of the program folder.
    std::optional<printing::TextPrintOptions> options =
        printing::TextPrintOptions{QStringLiteral("report.txt")};
    // Initialised while the fixture is constructed, before SetUp installs its own asker, so this
    // copy is the one that was in force before the test.
    printing::TextPrintOptionsAsker keepAsker = printing::textPrintOptionsAsker();
};

// The upper end is typed in lower case and must still take in LB-0000003. The cancelled number in
// the middle costs one message and does not stop the numbers after it.
TEST_F(TextLabReport, ARangeFromPrintReportsIsTheGoldenFileAndSkipsTheCancelledLabNumber) {
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    printThroughScreen("LB-0000001", "lb-0000003");
    EXPECT_FALSE(prompts.pending());
    expectGolden("range.txt");
    EXPECT_EQ(printed("LB-0000001"), "Y");
    EXPECT_EQ(printed("LB-0000003"), "Y");
    EXPECT_EQ(printed("LB-0000002"), "N");
}

TEST_F(TextLabReport, ThePrintersQueueGetsTheGoldenBytesAndARefusedJobMarksNothing) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    const QString queue = QStringLiteral("corvtextreport");
    ASSERT_TRUE(cups.addRawQueue(queue)) << cups.reason().toStdString();
    ui::ProgramPrinter::select(queue);
    // The destructor undoes the printer selection on every way out, also when an ASSERT below
    // returns early. Otherwise the tests after this one would inherit the queue.
    struct Back {
        ~Back() { ui::ProgramPrinter::followDefault(); }
    } back;
    // Changes the answer the asker gives: this print is looked for in the queue, where the tests
    // with the default options read the work file.
    options->alternatefile = true;
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    printThroughScreen("LB-0000001", "LB-0000003");
    EXPECT_FALSE(prompts.pending());
    const auto jobs = cups.jobs(queue, 1);
    ASSERT_EQ(jobs.size(), 1u);
    QFile golden(GoldenFolder() + "/range.txt");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Both sides go through Shown so that a mismatch prints as readable text instead of control
    // bytes.
    EXPECT_EQ(Shown(jobs[0].bytes), Shown(golden.readAll()));
    EXPECT_EQ(printed("LB-0000001"), "Y");
    // The queue refuses the next job: what did not print stays unprinted.
    lab.conn->execute("update labtest set isprnt = 'N'");
    // The first print left its tests at "Y". They were just set back to "N", so an "N" at the end
    // means that the refused job marked nothing.
    ASSERT_TRUE(cups.rejectJobs(queue));
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    // The message carries the print system's own description with the queue's name in it, so this
    // text has to change together with the name in queue. It comes after the cancelled notice, in
    // the order expected here.
    prompts.expectMessage(
        "There is some error in Communicating with Printer. Please set the default printer to "
        "Print. Error Description Destination \"corvtextreport\" is not accepting jobs.");
    printThroughScreen("LB-0000001", "LB-0000003");
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(printed("LB-0000001"), "N");
    EXPECT_EQ(printed("LB-0000003"), "N");
}

// The Draft report prints on the report printer of Printer Configuration, from
// the print window and from the preview's Draft printing, not on the printer the
// program printed on last; with none set the window says where it goes instead.
TEST_F(TextLabReport, TheDraftReportPrintsOnTheReportPrinterOfPrinterConfiguration) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    const QString reports = QStringLiteral("corvlabreports"), other = QStringLiteral("corvdesk");
    for (const QString& q : {reports, other})
        ASSERT_TRUE(cups.addRawQueue(q)) << cups.reason().toStdString();
    testsupport::CreateDeclaredTables({"printset"});
    // The two printer columns hold different queues, and the program is then set to the one in
    // printer1. A job on the reports queue can therefore have come only from printer2.
    lab.conn->execute("insert into printset (printer1, printer2) values (?, ?)", {other, reports});
    ui::ProgramPrinter::select(other);
    struct Back {
        ~Back() { ui::ProgramPrinter::followDefault(); }
    } back;
    // Replaces the scripted answer of SetUp with the actual window, since its printer label and
    // notice are under test. TearDown restores the asker.
    printing::textPrintOptionsAsker() = &printing::fileName::ask;
    QString current, notice;
    // Arms the reply to the print window. It has to be called before the print, because the print
    // waits for the window to be answered; the second print through the window arms it again.
    const auto answer = [&] {
        testsupport::whenShown("fileName", [&](QWidget* d) {
            current = d->findChild<QLabel*>("Label8")->text();
            // The texts are copied while the window is open, as the labels may not be there
            // afterwards. A hidden notice is stored as an empty string, so "no notice" and "notice
            // not visible" compare alike.
            auto* n = d->findChild<QLabel*>("lblPrinterNotice");
            notice = n->isVisible() ? n->text() : QString();
            QTest::mouseClick(d->findChild<QPushButton*>("Command4"), Qt::LeftButton);
        });
    };
    answer();
    results::resultServices().printTextLabReport(false, "LB-0000003", "LB-0000003", {}, {}, false);
    EXPECT_EQ(current, "Current Printer :" + reports);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(cups.jobs(reports, 1).size(), 1u);
    EXPECT_EQ(printed("LB-0000003"), "Y");

    // The first argument true asks for a preview instead of a print. The page window it opens is
    // then printed through its Draft printing, which has to find the same report printer.
    results::resultServices().printTextLabReport(true, "LB-0000003", "LB-0000003", {}, {}, false);
    ASSERT_TRUE(testsupport::DraftPrintOpenPageWindow());
    EXPECT_EQ(cups.jobs(reports, 2).size(), 2u);
    // Neither the direct print nor the one from the preview reached the printer the program was
    // set to.
    EXPECT_EQ(cups.jobs(other, 0, 500).size(), 0u);
    // Printing on the report printer must leave the program's own selection as it was.
    EXPECT_EQ(ui::ProgramPrinter::effectiveName(), other);

    // With printer2 empty the print falls back on the program's printer. The user has to learn
    // this from the notice, as the report now comes out somewhere else.
    lab.conn->execute("update printset set printer2 = ''");
    answer();
    results::resultServices().printTextLabReport(false, "LB-0000003", "LB-0000003", {}, {}, false);
    EXPECT_EQ(current, "Current Printer :" + other);
    EXPECT_EQ(notice,
              "No report printer is set in Utilities > Miscellaneous > Printer Configuration; "
              "this print goes to " +
                  other + ".");
    EXPECT_EQ(cups.jobs(other, 1).size(), 1u);
}

TEST_F(TextLabReport, ALabNumberPrintedInARangeGivesTheLinesItGivesAlone) {
    // Only the third: its page begins with its own header and signatory.
    results::resultServices().printTextLabReport(false, "LB-0000003", "LB-0000003", {}, {}, false);
    // Both prints use the same work file, so the first one's bytes are read before the second
    // print replaces them.
    QFile alone(printclass::workFile());
    ASSERT_TRUE(alone.open(QIODevice::ReadOnly));
    const QByteArray aloneBytes = alone.readAll();
    alone.close();
    // The range includes the cancelled LB-0000002, whose message is not the subject here.
    prompts.allowAnyMessage();
    results::resultServices().printTextLabReport(false, "LB-0000001", "LB-0000003", {}, {}, false);
    QFile range(printclass::workFile());
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    const QByteArray rangeBytes = range.readAll();
    // The searched text is three bytes long, so ff + 3 is the first byte of the last page. The
    // last page must hold no such sequence itself, or the search would find that one and the
    // comparison would start too late.
    const qsizetype ff = rangeBytes.lastIndexOf("\f\r\n");
    // lastIndexOf gives -1 when there is no page break, and ff + 3 would then point into the first
    // page.
    ASSERT_GT(ff, 0);
    // The range's last lab number: everything after its page's form feed.
    EXPECT_EQ(Shown(rangeBytes.mid(ff + 3)), Shown(aloneBytes));
}

TEST_F(TextLabReport, BlankEndsAndNoMatchingLabNumbersPrintNothing) {
    prompts.expectMessage("SOME FIELDS ARE BLANK");
    // An end of blanks counts as empty, just like the empty string in the next case.
    results::resultServices().printTextLabReport(false, "LB-0000001", " ", {}, {}, false);
    EXPECT_FALSE(prompts.pending());
    prompts.expectMessage("SOME FIELDS ARE BLANK");
    // A patient list does not make up for a blank end: the ends are checked even when the list
    // would choose the lab numbers.
    labreport::labReportServices().printTextLabReport(false, "", "LB-0000003", {"M1"});
    EXPECT_FALSE(prompts.pending());
    // An earlier print may have left a work file behind. Without this line the last check could
    // fail although nothing was printed here.
    QFile::remove(printclass::workFile());
    // Only a cancelled lab number, or none: no output and no other message.
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    labreport::PrintTextLabReport(false, "LB-0000002", "LB-0000002", {}, {}, false);
    // No booking lies in this range. That is not an error to report: the prompter expects no
    // message for it.
    labreport::PrintTextLabReport(false, "LB-0000009", "LB-0000010", {}, {}, false);
    EXPECT_FALSE(prompts.pending());
    EXPECT_FALSE(QFile::exists(printclass::workFile()));
}

TEST_F(TextLabReport, PatientListsAndSelectionsReachSqlAsBoundValues) {
    // P2 has both LB-0000002 and LB-0000003, so the list M2 also reaches the cancelled booking and
    // its message must be expected.
    lab.conn->execute("update labm set patno = 'M2' where pcode = 'P2'");
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    // The ends "x" match no lab number but are not blank, so the call gets past the blank check
    // and the list decides. Pasted into the statement, the second entry would make the condition
    // true for all rows; as a bound value it is just a patient number nobody has.
    labreport::labReportServices().printTextLabReport(false, "x", "x", {"M2", "x' or '1'='1"});
    EXPECT_EQ(printed("LB-0000003"), "Y");
    // LB-0000001 would be marked "Y" if the quoted entry had widened the selection.
    EXPECT_EQ(printed("LB-0000001"), "N");
    // A code holding a quote selects nothing and breaks nothing.
    results::resultServices().printTextLabReport(false, "LB-0000001", "LB-0000001", {},
                                                 {"GLU') or ('1'='1"}, true);
    QFile f(printclass::workFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Glucose"));
}

TEST_F(TextLabReport, APreviewOrAnAbandonedPrintMarksNothing) {
    // An empty optional is the answer of a print window that was closed without printing, so the
    // report must stop before it marks its tests.
    options.reset();
    labreport::PrintTextLabReport(false, "LB-0000001", "LB-0000001", {}, {}, false);
    EXPECT_EQ(printed("LB-0000001"), "N");
    // GLU was given number 1 in the booking and CREAT number 2, so the first code does not follow
    // the booking numbers.
    EXPECT_EQ(labreport::FirstTestCodeInList("LB-0000001"), "CREAT");
}

TEST_F(TextLabReport, TheMarkIsThePatientsOwnRange) {
    // The limits belong to the range: 12 in 10-12 is normal and 12.5 is not. A result that is no
    // number is never marked here, and the bounds 0 and 0 count as no range, so 5 stays unmarked
    // although it is above 0.
    struct Case {
        const char* value;
        const char* lower;
        const char* upper;
        bool abnormal;
    } cases[] = {{"145", "70", "110", true},
                 {"12", "10", "12", false},
                 {"12.5", "10", "12", true},
                 {"Positive", "1", "5", false},
                 {"5", "0", "0", false}};
    for (const Case& c : cases) {
        lab.conn->execute("update testlib set lbound = ?, ubound = ? where code = 'GLU'",
                          {QString(c.lower), QString(c.upper)});
        // No lab number is needed in the condition, because GLU is booked on LB-0000001 alone.
        lab.conn->execute("update labtest set tval = ? where tcode = 'GLU'", {QString(c.value)});
        // The bounds change from case to case, so the rows have to reflect the library as it is
        // now. With the first case's 70-110 still in memory, the 12 of the second case would come
        // out abnormal.
        const auto rows = labreport::TextReportRows("LB-0000001", {"GLU"}, true);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].abnormal, c.abnormal) << c.value;
    }
}

TEST_F(TextLabReport, ARunReadsEachLibraryTestOnceAndPrintsEachPatientsOwnBand) {
    // An adult band by sex: the man on the first lab number, the woman on the third.
    lab.conn->execute(
        "update testlib set agea = 60, lboundma = '12', uboundma = '18', lboundfa = '11', "
        "uboundfa = '15' where code = 'HB'");
    int libraryReads = 0;
    // The observer sees the statements sent on this connection and counts by their exact
    // beginning. A report that words its library query differently gives a count of 0, not an
    // error that names the cause.
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        if (sql.startsWith(QLatin1String("select * from testlib where code"))) ++libraryReads;
    });
    prompts.allowAnyMessage();
    labreport::PrintTextLabReport(false, "LB-0000001", "LB-0000003", {}, {}, false);
    // The observer holds a reference to the local libraryReads, so it is removed before the test
    // ends.
    lab.conn->setStatementObserver({});
    // Five tests on the first lab number, the one test of the third read again from memory.
    EXPECT_EQ(libraryReads, 5);
    QFile f(printclass::workFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Both patients are below the age of 60 set above, so sex decides: P1, a man of 25, gets 12-18
    // and P2, a woman of 40, gets 11-15. The library's general range 13-17 must not be used for
    // either.
    EXPECT_TRUE(text.contains("(12-18)"));
    EXPECT_TRUE(text.contains("(11-15)"));
}

}  // namespace

namespace {

// Fills with blanks up to width and, because of the last argument, also cuts what is longer.
// Pad("Sex", 15) is the word and twelve blanks; a text of 30 characters at width 29 loses its last
// one.
QString Pad(const QString& text, int width) {
    return text.leftJustified(width, ' ', true);
}

// Where each lab number's patient block begins in the printed lines, in order.
QStringList PrintedLabNumbers(const QByteArray& printed) {
    // Latin-1 turns each byte into one character, so printer control bytes can't upset the search.
    const QString text = QString::fromLatin1(printed);
    QStringList found;
    static const QRegularExpression labno(QStringLiteral("LB-000000\\d"));
    for (auto it = labno.globalMatch(text); it.hasNext();) {
        // A number repeated directly after itself is taken once, but one that comes back later is
        // listed again. Matches 1, 1, 3 give 1, 3, while 1, 3, 1 stays three entries, so mixed-up
        // reports show in the result.
        const QString n = it.next().captured();
        if (found.isEmpty() || found.last() != n) found << n;
    }
    return found;
}

}  // namespace

namespace {

// The comparisons of lab numbers, which the two databases make themselves.
class TextLabReportBothDatabases : public TextLabReport,
                                   public testing::WithParamInterface<testsupport::LabBackend> {
protected:
    // The parameter is already set when SetUp asks for the backend, so the whole database is built
    // on the chosen server or file.
    testsupport::LabBackend backend() const override { return GetParam(); }
    QStringList printedLabNumbers() {
        QFile f(printclass::workFile());
        // ASSERT can't be used in a function that returns a value. A missing file is recorded as a
        // failure here and the list comes back empty.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return PrintedLabNumbers(f.readAll());
    }
};

TEST_P(TextLabReportBothDatabases, LabNumbersCompareWithoutCaseAndPatientsPrintHighestFirst) {
    // A second booking for P1 gives the patient list below two lab numbers to put in order.
    db->booking("LB-0000005", "P1");
    db->result("LB-0000005", "HB", 1, "13.5");
    prompts.allowAnyMessage();  // the cancelled LB-0000002 is told and skipped
    QFile::remove(printclass::workFile());
    labreport::PrintTextLabReport(false, "LB-0000001", "lb-0000009", {}, {}, false);
    EXPECT_EQ(printedLabNumbers(), (QStringList{"LB-0000001", "LB-0000003", "LB-0000005"}));
    // Removed so that the next list can't be read from the output of the range print.
    QFile::remove(printclass::workFile());
    lab.conn->execute("update labm set patno = 'M1' where pcode = 'P1'");
    labreport::PrintTextLabReport(false, "x", "x", {"M1"}, {}, false);
    // A range prints upwards, but a patient's bookings print with the highest lab number first.
    EXPECT_EQ(printedLabNumbers(), (QStringList{"LB-0000005", "LB-0000001"}));
}

// From the preview the report is marked printed once its pages leave the window:
// written to a PDF file, or mailed once the mail left.
TEST_P(TextLabReportBothDatabases, ThePreviewMarksThePrintedTestsOnceThePagesLeaveIt) {
    prompts.allowAnyMessage();
    bool sends = false;
    // Takes the place of the mailing, and sends decides whether the mail counts as sent. The
    // lambda refers to a local variable, so the mailer has to be emptied before the test ends.
    printing::reportMailer() = [&](const QString&) { return sends; };
    results::resultServices().printTextLabReport(true, "LB-0000001", "LB-0000001", {}, {}, false);
    printing::repwinView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<printing::repwinView*>(w)) view = v;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(printed("LB-0000001"), "N");
    // With true the pages go to the mailer, with false into a PDF file. The same view is used for
    // all three attempts, so an unsent mail must not spoil the later ones.
    view->convertToPDF(true);
    EXPECT_EQ(printed("LB-0000001"), "N") << "a mail closed unsent sent nothing";
    sends = true;
    view->convertToPDF(true);
    EXPECT_EQ(printed("LB-0000001"), "Y");
    // Clears both the mark and its time, so what is found next can come only from writing the PDF
    // file.
    lab.conn->execute("update labtest set isprnt = 'N', PrintedOn = null");
    EXPECT_FALSE(view->convertToPDF(false).isEmpty());
    EXPECT_EQ(printed("LB-0000001"), "Y");
    // Zero rows without a time means that all five tests were stamped, not just the first.
    EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'LB-0000001' and PrintedOn "
                         "is null"),
              0);
    // The view is a top-level window that outlives the print call. Left open, it would be found by
    // tests that search or count such windows.
    delete view;
    printing::reportMailer() = nullptr;
}

// Runs the suite once on the local file and once on MariaDB. Without a server the second half is
// skipped in SetUp.
INSTANTIATE_TEST_SUITE_P(Backends, TextLabReportBothDatabases,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

// Two workstations on one server: the second prints while the first is between
// its lab numbers.
class TextLabReportOnTheServer : public TextLabReport {
protected:
    // The test opens a second connection through lab.maria, so it needs the server and not the
    // local file.
    testsupport::LabBackend backend() const override { return testsupport::LabBackend::MariaDb; }
};

TEST_F(TextLabReportOnTheServer, TwoWorkstationsPrintingAtOnceEachPrintOnlyTheirOwn) {
    db->booking("LB-0000005", "P2");
    db->result("LB-0000005", "GLU", 1, "99");
    db->result("LB-0000005", "HB", 2, "11");
    // Both pointers are kept here because the shared connection is exchanged below; neither
    // connection may close while the other one is in use.
    const db::ConnectionPtr first = lab.conn, second = lab.maria->openAnother();
    QStringList written;
    // Records what a statement does beyond reading. The first word is taken in lower case without
    // leading parentheses, so "(select a) union (select b)" counts as a select and is left out.
    auto watch = [&](const QString& sql, const db::Params&) {
        // Reads sent together are a union of selects, each in its parentheses.
        QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
        while (verb.startsWith(QLatin1Char('('))) verb.remove(0, 1);
        if (verb != QLatin1String("select")) written << sql;
    };
    second->setStatementObserver(watch);
    prompts.allowAnyMessage();  // the cancelled LB-0000002 is told and skipped
    // One of the two prints into the work file, the other previews (one process
    // has one text printer); then the other way round.
    for (bool firstPrints : {true, false}) {
        SCOPED_TRACE(firstPrints);
        QFile::remove(printclass::workFile());
        bool interleaved = false;
        // The observer runs inside the first print, which is how one thread gets two overlapping
        // prints: the other print starts and ends before the first one's statement goes on.
        first->setStatementObserver([&](const QString& sql, const db::Params& params) {
            watch(sql, params);
            // As the first reads the tests of its second lab number, the other
            // workstation prints a lab number of its own, from start to end.
            if (interleaved || !sql.startsWith(QLatin1String("select pcode, tcode")) ||
                params.empty() || params[0].asText() != QLatin1String("LB-0000003"))
                return;
            // Set before the nested print, so the interruption happens once per pass even if the
            // same read comes again.
            interleaved = true;
            // The report takes its connection from this shared place, so exchanging it makes the
            // nested print act as the second workstation. It must be changed back before
            // returning, or the rest of the first print would run on the wrong connection.
            core::app().sharedConnection = second;
            // The first argument asks for a preview. When the first workstation prints, this one
            // previews, and the call below passes the opposite value, so just one of the two
            // writes the work file.
            labreport::PrintTextLabReport(firstPrints, "LB-0000005", "LB-0000005", {}, {}, false);
            core::app().sharedConnection = first;
        });
        labreport::PrintTextLabReport(!firstPrints, "LB-0000001", "LB-0000003", {}, {}, false);
        first->setStatementObserver({});
        // If the report's query were worded differently, the observer would never start the second
        // print. The checks below would then say nothing about two prints at once, so the test
        // stops here.
        ASSERT_TRUE(interleaved);
        // The printed run's lab numbers and values, nothing of the other's.
        QFile f(printclass::workFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        const QStringList labnos =
            firstPrints ? QStringList{"LB-0000001", "LB-0000003"} : QStringList{"LB-0000005"};
        EXPECT_EQ(PrintedLabNumbers(text), labnos);
        // 99 is the glucose value of LB-0000005 and 145 that of LB-0000001, so each value must be
        // there only when its own workstation printed. The blanks keep 99 from matching inside a
        // longer number.
        EXPECT_EQ(text.contains(" 99 "), !firstPrints);
        EXPECT_EQ(text.contains("145"), firstPrints);
        std::vector<printing::repwinView*> views;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<printing::repwinView*>(w)) views.push_back(v);
        ASSERT_EQ(views.size(), 1u);
        // The view belongs to the workstation that did not print. If the first printed, it shows
        // LB-0000005 on one page; otherwise it shows LB-0000001 and LB-0000003 on a page each.
        EXPECT_EQ(views[0]->pageCount(), firstPrints ? 1 : 2);
        // The next pass again expects exactly one view.
        delete views[0];
    }
    // Removes the reference to written before the list goes away; the first connection's observer
    // was already removed in the loop.
    second->setStatementObserver({});
    // Neither wrote anything the other could read but the printed marks.
    for (const QString& sql : written)
        EXPECT_TRUE(sql.startsWith(QLatin1String("update labtest set isprnt")))
            << sql.toStdString();
}

// Tests the patient block without printing a report: the booking is filled in by hand and only the
// patient row comes from the database.
class TextPatientBlock : public TextLabReport {
protected:
    labreport::TextBooking booking(const QString& pcode) {
        labreport::TextBooking b;
        b.pcode = pcode;
        b.labno = QStringLiteral("LB-0000001");
        // No time of day is given, so the date item shows the day alone.
        b.tdate = base::DateTime::fromParts(2026, 12, 17);
        return b;
    }
};

TEST_F(TextPatientBlock, ItemsFollowTheirSwitchesAndWidths) {
    lab.conn->execute(
        "insert into patient (code, name, age, mons, days, sex) values "
        "('P3', 'Baby Rani', 0, 3, 0, 'F'), ('P4', 'No Age', 0, 0, 0, 'M')");
    // The right half of a line: a caption and a value of 15 characters each, 30 in all. With the
    // 45 of the left half, a line is 75 characters wide.
    const QString dateItem = Pad("Date", 15) + Pad("17/12/2026", 15);
    auto lines = labreport::PrintTextPatientHeader(booking("P3"));
    EXPECT_EQ(lines[0], "");
    // The left half is 15 for the caption, 29 for the value and one blank, 45 together. The blank
    // keeps a full-width value from touching the date caption.
    EXPECT_EQ(lines[1], Pad("LAB No.", 15) + Pad("LB-0000001", 29) + " " + dateItem);
    // With no years the age is given in months, here 3.
    EXPECT_TRUE(lines[2].endsWith(Pad("Age/Sex", 15) + Pad(" 3Mn /F", 15)))
        << lines[2].toStdString();
    // Sex without an age: the sex caption over two blanks and the sex.
    lines = labreport::PrintTextPatientHeader(booking("P4"));
    EXPECT_TRUE(lines[2].endsWith(Pad("Sex", 15) + Pad("  M", 15)));
    // A lower-case "y" hides the name but shows the panel; a long lab number is cut.
    SetReportSetting("lbrqname", "y");
    SetReportSetting("lbrqPANEL", "y");
    SetReportSetting("lbrqregno", "N");
    auto b = booking("P4");
    b.panel = QStringLiteral("CGHS");
    b.performby = QStringLiteral("NOSUCH");
    lines = labreport::PrintTextPatientHeader(b);
    // A hidden lab number leaves 45 blanks, so the date stays in its column and does not move to
    // the left.
    EXPECT_EQ(lines[1], QString(45, ' ') + dateItem);
    EXPECT_TRUE(lines[2].startsWith(QString(44, ' ') + " " + Pad("Sex", 15)));
    EXPECT_EQ(lines[6], QString(45, ' ') + Pad("PANEL", 15) + Pad("CGHS", 15));
    // A performer's code without a matching name is printed as it is instead of leaving the item
    // empty.
    EXPECT_EQ(lines[7], Pad("Performed By", 15) + Pad("NOSUCH", 15) + QString(15, ' '));
    SetReportSetting("lbrqregno", "Y");
    b.labno = QString(30, 'L');
    lines = labreport::PrintTextPatientHeader(b);
    // Thirty letters are cut to the 29 of the value's width, and the separating blank after them
    // remains.
    EXPECT_TRUE(lines[1].startsWith(Pad("LAB No.", 15) + QString(29, 'L') + " "));
    // No patient row: an empty block.
    for (const QString& l : labreport::PrintTextPatientHeader(booking("NONE"))) EXPECT_EQ(l, "");
    // A booking time that does not fit the date's width leaves the day alone, never
    // a time cut short.
    b = booking("P3");
    // Day and time together, as in dd/mm/yyyy hh:mm, need at least 16 characters and the value has
    // 15, so the time is left out as a whole.
    b.tdate = base::DateTime::fromParts(2026, 12, 17, 15, 45);
    lines = labreport::PrintTextPatientHeader(b);
    EXPECT_TRUE(lines[1].endsWith(dateItem)) << lines[1].toStdString();
}

TEST_F(TextLabReport, SettingsChangeTheBodyLines) {
    // Prints LB-0000001 anew on each call and returns the work file as text, so a setting changed
    // between two calls must show in the next one.
    auto body = [this] {
        results::resultServices().printTextLabReport(false, "LB-0000001", "LB-0000001", {}, {},
                                                     false);
        QFile f(printclass::workFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    };
    SetReportSetting("lbabast", "Y");
    SetReportSetting("lbrqhdsppg", "Y");
    QString text = body();
    EXPECT_TRUE(text.contains("145*")) << text.toStdString();
    // A form feed after the first group only.
    EXPECT_EQ(text.count("\f"), 2);
    SetReportSetting("lbrqbrd", "N");
    SetReportSetting("lbrqresult", "N");
    SetReportSetting("lbrqhdsppg", "N");
    text = body();
    // The 75 dashes directly above the indented laboratory name are the border that the first
    // switch turns off.
    EXPECT_FALSE(text.contains(QString(75, '-') + "\r\n          CITY"));
    EXPECT_FALSE(text.contains("145"));
    // Without results the caption line loses its result column as well, not just the values below
    // it.
    EXPECT_FALSE(text.contains("Test Name             Result"));
    // A head that prints no block: no head line, and the caption line goes under
    // the next head that has one.
    lab.conn->execute(
        "update testlibhead set printreq = '', unitreq = '', rangereq = '' "
        "where code = 'BIO'");
    // Results are switched on again because the caption line searched for below depends on them.
    SetReportSetting("lbrqresult", "Y");
    text = body();
    EXPECT_FALSE(text.contains("BIOCHEMISTRY"));
    // The tests of the silent head still print. Glucose comes without a head line above it, and
    // the captions appear under HAEMATOLOGY.
    EXPECT_LT(text.indexOf("Glucose"), text.indexOf("HAEMATOLOGY"));
    EXPECT_LT(text.indexOf("HAEMATOLOGY"), text.indexOf("Test Name"));
}

}  // namespace

namespace {

TEST_F(TextLabReport, APreviewShowsOneWindowOfEveryLabNumberAndMarksNothing) {
    prompts.allowAnyMessage();
    results::resultServices().printTextLabReport(true, "LB-0000001", "LB-0000003", {}, {}, true);
    std::vector<printing::repwinView*> views;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<printing::repwinView*>(w)) views.push_back(v);
    ASSERT_EQ(views.size(), 1u);
    // Each lab number begins a page of its own.
    EXPECT_EQ(views[0]->pageCount(), 2);
    for (auto* v : views) delete v;
    EXPECT_EQ(printed("LB-0000001"), "N");
    EXPECT_EQ(printed("LB-0000003"), "N");
}

}  // namespace

namespace {

TEST_F(TextLabReport, ASignatoryOfNineLinesPrintsAllNine) {
    QStringList signatory;
    for (int n = 1; n <= 9; ++n) signatory << QStringLiteral("Sign line %1").arg(n);
    lab.conn->execute("update dept set signatory = ? where code = 'LAB'", {signatory.join("\r\n")});
    // LB-0000003 has a single test of the department LAB, so this signatory is the one that
    // prints.
    results::resultServices().printTextLabReport(false, "LB-0000003", "LB-0000003", {}, {}, false);
    QFile f(printclass::workFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Each line is switched on and off by its own pair of escape codes and indented by itself. In
    // the literal, \x1b ends before G and H because neither is a hex digit; a letter from A to F
    // there would be read into the code.
    EXPECT_TRUE(text.contains("\x1bGSign line 8\x1bH\r\n          \x1bGSign line 9\x1bH\r\n"));
}

TEST_F(TextLabReport, TheEndOfReportIsTheFirstBookedTestsDepartmentsUnderASelection) {
    // The second department has its own signatory and closing line, so the text shows which
    // department supplied which part.
    db->dept("SERO", "Dr. S. Iyer");
    lab.conn->execute("update dept set eor = 'Serology ends here' where code = 'SERO'");
    db->head("SER", "SEROLOGY", 9, "SERO");
    db->test("ASO", "ASO Titre", "SER", 1, {}, "IU/ml", "0", "200", "SERO");
    db->booking("LB-0000004", "P1", "Ram Kumar");
    db->result("LB-0000004", "ASO", 1, "150");
    // ASO is booked first and HB second. The selection below takes HB alone, so the first booked
    // test and the first printed test belong to different departments.
    db->result("LB-0000004", "HB", 2, "14.1");
    lab.conn->execute(
        "update labtest set dcode = 'SERO' where labno = 'LB-0000004' and tcode = 'ASO'");
    lab.conn->execute(
        "update labtest set dcode = 'LAB' where labno = 'LB-0000004' and tcode = 'HB'");
    // Haemoglobin alone: signed for its department, closed by the first booked test's.
    results::resultServices().printTextLabReport(false, "LB-0000004", "LB-0000004", {}, {"HB"},
                                                 true);
    QFile f(printclass::workFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("Serology ends here")) << Shown(text);
    // The department's own closing line replaces the general one; both together would be wrong.
    EXPECT_FALSE(text.contains("End of report")) << Shown(text);
    EXPECT_TRUE(text.contains("\x1bGDr. A. Rao\x1bH")) << Shown(text);
    EXPECT_FALSE(text.contains("Iyer")) << Shown(text);
}

// A lab number of two departments is signed by both, in the order their tests
// print, on the page footer side by side or under the report; printed before its
// approval it says so on its page.
TEST_F(TextLabReport, TwoDepartmentsSignAndAnUnapprovedReportIsMarked) {
    db->dept("SERO", "Dr. S. Iyer\r\nMicrobiologist");
    db->head("SER", "SEROLOGY", 9, "SERO");
    db->test("ASO", "ASO Titre", "SER", 1, {}, "IU/ml", "0", "200", "SERO");
    db->booking("LB-0000004", "P1", "Ram Kumar");
    db->result("LB-0000004", "ASO", 1, "150");
    db->result("LB-0000004", "HB", 2, "14.1");
    // With these three settings an unapproved report may leave but carries the mark. The test of
    // reports kept back differs in having apprepprit at "N".
    lab.setSetting("reqaproval", "Y");
    lab.setSetting("compapprove", "Y");
    lab.setSetting("apprepprit", "Y");
    // Prints the same booking first with the signatures under the report and then with them on the
    // page footer.
    for (const char* footer : {"N", "Y"}) {
        SCOPED_TRACE(footer);
        SetReportSetting("lbaspf", footer);
        results::resultServices().printTextLabReport(false, "LB-0000004", "LB-0000004", {}, {},
                                                     false);
        QFile f(printclass::workFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_TRUE(text.contains("UNAPPROVED REPORT")) << Shown(text);
        // indexOf gives -1 for a missing name, so both positions are checked before they are
        // compared.
        const qsizetype rao = text.indexOf("Dr. A. Rao"), iyer = text.indexOf("Dr. S. Iyer");
        EXPECT_GE(rao, 0) << Shown(text);
        EXPECT_GE(iyer, 0) << Shown(text);
        // On the footer the first name is filled to 37 characters, ten letters and 27 blanks, so
        // the second signatory starts in a fixed column on the same line.
        if (QLatin1String(footer) == QLatin1String("Y"))
            EXPECT_TRUE(text.contains(QByteArray("Dr. A. Rao").leftJustified(37) + "Dr. S. Iyer"))
                << Shown(text);
        else
            EXPECT_LT(rao, iyer) << "haematology's tests print first";
    }
    // Approved, the mark is gone.
    lab.conn->execute("insert into Lab_Approval_SelectedUsers (ApprovalUser) values ('chief')");
    // The user is entered as "chief" and the approval as "CHIEF", so the two have to match without
    // regard to case.
    lab.conn->execute(
        "insert into Lab_Approval_Selection_Details (Labno, ApprovalUser, Status) values "
        "('LB-0000004', 'CHIEF', 'Y')");
    results::resultServices().printTextLabReport(false, "LB-0000004", "LB-0000004", {}, {}, false);
    QFile f(printclass::workFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("UNAPPROVED REPORT"));
}

}  // namespace

namespace {

// The laboratory keeps unapproved reports back: the text report prints only the
// approved one, and its preview of an unapproved one lets nothing out.
TEST_F(TextLabReport, AnUnapprovedReportIsShownButLeavesByNoWayWhileTheLaboratoryKeepsItBack) {
    lab.setSetting("reqaproval", "Y");
    lab.setSetting("compapprove", "Y");
    lab.setSetting("theadapprove", "N");
    // This setting turns the mark on an unapproved report into a refusal.
    lab.setSetting("apprepprit", "N");
    lab.conn->execute("insert into Lab_Approval_SelectedUsers (ApprovalUser) values ('chief')");
    lab.conn->execute(
        "insert into Lab_Approval_Selection_Details (Labno, ApprovalUser, Status) values "
        "('LB-0000003', 'CHIEF', 'Y')");
    const QString refused =
        "This report is not approved yet, so it can't be printed, exported or mailed.";

    // The messages are expected in lab number order: the unapproved LB-0000001, then the cancelled
    // LB-0000002. The approved LB-0000003 needs none.
    prompts.expectMessage("Lab No LB-0000001: " + refused);
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    printThroughScreen("LB-0000001", "LB-0000003");
    EXPECT_FALSE(prompts.pending());
    QFile f(printclass::workFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("LB-0000003"));
    EXPECT_FALSE(text.contains("LB-0000001"));
    EXPECT_EQ(printed("LB-0000001"), "N");
    // One refused number does not hold back the approved one in the same range, and only what
    // printed is marked.
    EXPECT_EQ(printed("LB-0000003"), "Y");

    results::resultServices().printTextLabReport(true, "LB-0000001", "LB-0000001", {}, {}, false);
    printing::repwinView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<printing::repwinView*>(w)) view = v;
    ASSERT_NE(view, nullptr) << "the report is still shown";
    const QString pdf = base::ProgramFolder::file("Report.pdf");
    // A PDF left by an earlier test would make the last check fail although nothing was written
    // here.
    QFile::remove(pdf);
    // Tries the ways out of the preview one by one. A button may be missing or disabled, which
    // also keeps the report in; an enabled one has to answer its click with the refusal.
    for (const char* button : {"Command1", "prntall", "cmdPDF", "cmdEmail", "cmdDraft"}) {
        auto* b = view->findChild<QPushButton*>(button);
        if (!b || !b->isEnabled()) continue;
        prompts.expectMessage(refused);
        b->click();
        EXPECT_FALSE(prompts.pending()) << button;
    }
    // Checked after the whole loop, so it covers the buttons together: none of them may have
    // written the file before or after refusing.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    delete view;
}

}  // namespace

namespace {

// A culture prints what it found under its name, its antibiotics with their
// results, not the name alone.
TEST_F(TextLabReport, ACulturePrintsItsFindingsAndAntibiotics) {
    db->head("MICRO", "MICROBIOLOGY", 20);
    db->test("URC", "Urine Culture", "MICRO", 1, "CULTURE");
    db->antibiotic("CIP", "Ciprofloxacin", "G1");
    db->booking("LB-0000004", "P1");
    // The value is empty because a culture keeps its findings in the lines added below, and an
    // empty value must not make the report drop the test.
    db->result("LB-0000004", "URC", 1, "");
    db->cultureLine("LB-0000004", "URC", 0, "SPEC", "Urine");
    db->cultureLine("LB-0000004", "URC", 3, "ORG", "Escherichia coli");
    // A line without a finding, so its caption "Colony Count" must not print either.
    db->cultureLine("LB-0000004", "URC", 4, "CC", "");
    db->cultureLine("LB-0000004", "URC", 7, "MED", "Sensitive", "CIP");
    // AMX was not entered as an antibiotic, so there is no name for it and its code prints in the
    // name's column; CIP prints as Ciprofloxacin.
    db->cultureLine("LB-0000004", "URC", 7, "MED", "Resistant", "AMX");
    results::resultServices().printTextLabReport(false, "LB-0000004", "LB-0000004", {}, {}, false);
    QFile f(printclass::workFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    for (const char* line :
         {"Specimen            : Urine", "Organism Isolated   : Escherichia coli",
          "Antibiotic Sensitivity", "Ciprofloxacin                  Sensitive",
          "AMX                            Resistant"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Colony Count")) << "nothing found, nothing printed";
}

}  // namespace
