// The label grid of a booking and its sample labels, printed on a print queue whose
// name stands in labelprinlab.txt and read back from the jobs by outside tools.
#include <QComboBox>
#include <QFile>
#include <QTest>

#include "SampleDeskFixture.h"
#include "app/labels/LabelSheet.h"
#include "app/labels/SampleLabelPrint.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"

using labeltest::SampleDeskTest;
using testsupport::LabBackend;

namespace {

const QString kQueue = QStringLiteral("corvsamplelabels");

}  // namespace

// The booking has four tests but yields three labels: T1 and T2 share Blood Tube, T3 is in Urine
// Cup, and T4, in no group, stands for itself. An empty row closes the grid, so the expected
// columns below have four entries.
class SampleLabels : public SampleDeskTest {
protected:
    void SetUp() override {
        SampleDeskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        labels::EnsureAutoLabel();
        head("H1", "Haematology");
        // The digit of the code becomes the serial number: '3' - '0' gives 3 for T3.
        for (const char* t : {"T1", "T2", "T3", "T4"}) test(t, "H1", t[1] - '0');
        group("GPT0000001", "Blood Tube", {"T1", "T2"});
        group("GPT0000002", "Urine Cup", {"T3"});
        // The name has 32 characters on purpose, two more than the label prints.
        booking("LB0000012", "Anand Krishnamurthy Venkataraman",
                base::DateTime::fromParts(2024, 3, 5, 10, 30));
        booked("LB0000012", {"T1", "T2", "T3", "T4"});
    }
    void TearDown() override {
        // The chosen program printer is shared by the whole process, so a test that selected one
        // must not leave it to the next.
        ui::ProgramPrinter::followDefault();
        SampleDeskTest::TearDown();
    }
    labels::frmlabelprint* chosen() {
        auto* s = openScreen();
        // The booking is dated 5 March 2024, so the search must not depend on the dates the screen
        // starts with.
        s->alldates->click();
        QTest::mouseClick(s->cmdShow, Qt::LeftButton);
        choose(s, "LB0000012");
        return s;
    }
    // Blank rows are kept, unlike in listed(), so a test can also check that the closing row stays
    // empty.
    static QStringList column(ui::Grid* g, int c) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
        return out;
    }
    static int rowNamed(ui::Grid* g, const QString& name) {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 2) == name) return r;
        return -1;
    }
    testsupport::PrivateCups& cups = testsupport::PrivateCups::instance();
};

TEST_P(SampleLabels, GroupsOfTheBookingThenTestsInNoGroupWithThePrintedOnesMarked) {
    // The stored group name differs from Urine Cup, so the printed mark can appear only if the row
    // is matched by code and type.
    exec(
        "insert into printlabel (labno, gcode, type, lgroup) values ('LB0000012', "
        "'GPT0000002', 'G', 'renamed since')");
    auto* s = chosen();
    EXPECT_EQ(column(s->fgGroup, 3), QStringList({"G", "G", "T", ""}));
    QStringList names = column(s->fgGroup, 2);
    EXPECT_TRUE(names.contains("Blood Tube"));
    EXPECT_TRUE(names.contains("Urine Cup"));
    // Index 2 is grid row 3. The order of the two groups before it is left open, so they are
    // looked up by name.
    EXPECT_EQ(names[2], "Test T4");
    EXPECT_FALSE(names.contains("Test T1"));
    const int urine = rowNamed(s->fgGroup, "Urine Cup");
    EXPECT_EQ(s->fgGroup->textMatrix(urine, 5), "1");  // by code and type, not by name
    EXPECT_EQ(s->fgGroup->cellBackColor(urine, 2), QColor(255, 255, 192));
    EXPECT_EQ(s->fgGroup->textMatrix(rowNamed(s->fgGroup, "Blood Tube"), 5), "");

    // Nothing chosen.
    prompts.expectMessage("No Record is selected for Printing");
    key(s->fgGroup, Qt::Key_F2);
    EXPECT_EQ(prompts.messages(), QStringList({"No Record is selected for Printing"}));
    // A click marks and unmarks; the empty row is never marked; Select All only adds.
    clickCell(s->fgGroup, 1, 1);
    // In Webdings the letter "a" is drawn as a tick, so the font is checked together with the
    // text.
    EXPECT_EQ(s->fgGroup->textMatrix(1, 1), "a");
    EXPECT_EQ(s->fgGroup->cellFont(1, 1).family(), "Webdings");
    clickCell(s->fgGroup, 1, 1);
    EXPECT_EQ(s->fgGroup->textMatrix(1, 1), "");
    clickCell(s->fgGroup, 2, 1);
    clickCell(s->fgGroup, 4, 1);
    EXPECT_EQ(s->fgGroup->textMatrix(4, 1), "");
    // Row 2 is already ticked here; if F3 toggled instead of adding, it would come out blank.
    key(s->fgGroup, Qt::Key_F3);
    EXPECT_EQ(column(s->fgGroup, 1), QStringList({"a", "a", "a", ""}));
    key(s->fgGroup, Qt::Key_F4);
    EXPECT_EQ(column(s->fgGroup, 1), QStringList({"", "", "", ""}));
    EXPECT_EQ(QApplication::focusWidget(), s->cmdselectAll);
}

TEST_P(SampleLabels, PrintingWritesTheNewRowsAndEveryLabelReachesTheQueue) {
    REQUIRE_PRIVATE_CUPS();
    ASSERT_TRUE(cups.addPageQueue(kQueue)) << cups.reason().toStdString();
    rawprint::reconnect();
    ui::ProgramPrinter::followDefault();
    // One group printed before, with the name it had then.
    exec(
        "insert into printlabel (labno, name, gcode, type, lgroup, ageSex, ltype, paymentType, "
        "isPrinted, labdate) values ('LB0000012', 'OLD NAME', 'GPT0000002', 'G', 'Urine Cup', "
        "'45/M', 'OPD', 'CASH', '1', ?)",
        {base::DateTime::fromParts(2024, 3, 5)});
    auto* s = chosen();
    const QString file = lab.folder.file("labelprinlab.txt");
    // With no stored printer name the first print has to ask, which is what brings up the chooser
    // answered below.
    ASSERT_FALSE(QFile::exists(file));
    // Set up before F2, because the chooser opens and is answered while that key press is still
    // being handled.
    testsupport::whenShown("frmSelectPrinter", [](QWidget* d) {
        auto* list = d->findChild<QComboBox*>("cboPrinter");
        list->setCurrentIndex(list->findText(kQueue));
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    key(s->fgGroup, Qt::Key_F3);
    key(s->fgGroup, Qt::Key_F2);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kQueue.toLatin1());  // the name alone, no line end
    // Choosing the label printer must leave the program's own printer on the default.
    EXPECT_TRUE(ui::ProgramPrinter::followsDefault());

    // One row from before plus two new ones, for Blood Tube and T4. Urine Cup is printed again but
    // gets no second row, and its old name is not overwritten.
    EXPECT_EQ(lab.rows("printlabel"), 3);
    EXPECT_EQ(lab.text("select name from printlabel where gcode = 'GPT0000002'"), "OLD NAME");
    EXPECT_EQ(lab.text("select ageSex from printlabel where gcode = 'GPT0000001'"), "45/M");
    EXPECT_EQ(lab.text("select ltype from printlabel where gcode = 'T4'"), "OPD");
    EXPECT_EQ(lab.text("select type from printlabel where gcode = 'T4'"), "T");
    EXPECT_EQ(lab.text("select paymentType from printlabel where gcode = 'T4'"), "CASH");
    EXPECT_EQ(lab.text("select isPrinted from printlabel where gcode = 'T4'"), "1");
    const base::DateTime labdate =
        core::ToDate(lab.conn->query("select labdate from printlabel where gcode = 'T4'").value(0));
    // The label date is the booking's day, not the day of printing.
    EXPECT_EQ(labdate.date(), QDate(2024, 3, 5));
    EXPECT_EQ(s->Display->cellBackColor(1, 0), QColor(255, 255, 192));
    EXPECT_FALSE(s->cmdprntselected->isEnabled());
    EXPECT_EQ(column(s->fgGroup, 5), QStringList({"1", "1", "1", ""}));

    const auto jobs = cups.jobs(kQueue, 3);
    // Fatal, so the loop and the joined texts below work on exactly one job for each ticked row.
    ASSERT_EQ(jobs.size(), 3u);
    QStringList texts;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const QString pdf = lab.folder.file(QStringLiteral("label%1.pdf").arg(i));
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jobs[i].bytes);
        out.close();
        EXPECT_TRUE(testsupport::qpdfCheck(pdf));
        const testsupport::PdfInfo info = testsupport::pdfInfo(pdf);
        // PDF sizes are in points, 72 to the inch, so the label is 2 by 1 inches.
        EXPECT_NEAR(info.width, 144, 0.5);
        EXPECT_NEAR(info.height, 72, 0.5);
        const QString png = lab.folder.file(QStringLiteral("label%1.png").arg(i));
        testsupport::pdfPageImage(pdf, 1, 203).save(png);
        // Reading the bar code back from the rendered page proves that it can be scanned, which
        // the page text alone would not show.
        EXPECT_EQ(testsupport::runTool("zbarimg", {"-q", png}).out.trimmed(), "CODE-39:LB0000012");
        texts << testsupport::pdfPageTexts(pdf).value(0);
    }
    // The three texts are searched as one, so the check does not depend on the order of the jobs.
    // OLD NAME exists only in the stored row, so finding it shows that a reprint uses that row and
    // not the booking.
    const QString all = texts.join('\n');
    for (const char* expected :
         {"Anand Krishnamurthy Venkataram", "45/M", "LB0000012", "Blood Tube", "Urine Cup",
          "Test T4", "OPD", "CASH", "05/03/2024", "OLD NAME"})
        EXPECT_TRUE(all.contains(expected)) << expected;
    // The check above would also pass with the full name; this one, a letter longer, proves the
    // cut after 30 characters.
    EXPECT_FALSE(all.contains("Anand Krishnamurthy Venkatarama"));

    // A later print does not ask for the printer again, nor, the queue printing
    // the labels, whether to go on between them.
    key(s->fgGroup, Qt::Key_F2);
    // The ticks outlast a print, so F2 alone sends the same three labels again: 3 + 3 = 6.
    EXPECT_EQ(cups.jobs(kQueue, 6).size(), 6u);
}

TEST_P(SampleLabels, AClosedChooserOrARefusedJobWritesNothingAndPaintsNothing) {
    REQUIRE_PRIVATE_CUPS();
    ASSERT_TRUE(cups.addPageQueue(kQueue)) << cups.reason().toStdString();
    rawprint::reconnect();
    auto* s = chosen();
    // Closes the chooser without a choice, which must count as giving up the whole print.
    testsupport::whenShown("frmSelectPrinter", [](QWidget* d) { d->close(); });
    key(s->fgGroup, Qt::Key_F3);
    key(s->fgGroup, Qt::Key_F2);
    EXPECT_FALSE(QFile::exists(lab.folder.file("labelprinlab.txt")));
    EXPECT_EQ(lab.rows("printlabel"), 0);
    EXPECT_TRUE(s->cmdprntselected->isEnabled());
    EXPECT_EQ(column(s->fgGroup, 5), QStringList({"", "", "", ""}));

    // The printer refuses the job.
    const QString refusing = QStringLiteral("corvrefusing");
    ASSERT_TRUE(cups.addPageQueue(refusing));
    ASSERT_TRUE(cups.rejectJobs(refusing));
    ui::ProgramPrinter::select(refusing);
    // With a name stored, F2 goes straight to the refusing queue instead of opening the chooser.
    labels::WriteLabelPrinterName(refusing);
    prompts.expectMessage(
        "Error in communicating with Printer. Destination \"corvrefusing\" is not accepting jobs.");
    key(s->fgGroup, Qt::Key_F2);
    // The rows may be kept only once the job is accepted; otherwise the grid would show labels as
    // printed that never came out.
    EXPECT_EQ(lab.rows("printlabel"), 0);
    EXPECT_EQ(column(s->fgGroup, 5), QStringList({"", "", "", ""}));
    EXPECT_NE(s->Display->cellBackColor(1, 0), QColor(255, 255, 192));
    EXPECT_EQ(ui::ProgramPrinter::name(), refusing);
    // Puts in a row to print from, so that the direct call gets as far as the queue and reports
    // the refusal by returning false.
    exec("insert into printlabel (labno, gcode, type) values ('LB0000012', 'GPT0000001', 'G')");
    prompts.expectMessage(
        "Error in communicating with Printer. Destination \"corvrefusing\" is not accepting jobs.");
    EXPECT_FALSE(labels::printLabelforLab1("LB0000012", {"GPT0000001"}, 1, 1, 1, false));
}

// A booking cancelled at another desk after it was listed prints no label and
// writes no row, and the next search no longer lists it.
TEST_P(SampleLabels, ABookingCancelledMeanwhilePrintsNothingAndIsNoLongerListed) {
    REQUIRE_PRIVATE_CUPS();
    ASSERT_TRUE(cups.addPageQueue(kQueue)) << cups.reason().toStdString();
    rawprint::reconnect();
    labels::WriteLabelPrinterName(kQueue);
    auto* s = chosen();
    // Changed behind the screen, which still lists the booking, so the print itself has to look at
    // the cancel flag again.
    exec("update labm set CancelLab = 1 where labno = 'LB0000012'");
    key(s->fgGroup, Qt::Key_F3);
    prompts.expectMessage("This Lab no has been canceled, so its labels are not printed");
    key(s->fgGroup, Qt::Key_F2);
    EXPECT_EQ(lab.rows("printlabel"), 0);
    EXPECT_EQ(column(s->fgGroup, 5), QStringList({"", "", "", ""}));
    EXPECT_TRUE(cups.jobs(kQueue, 0, 0).empty());
    QTest::mouseClick(s->cmdShow, Qt::LeftButton);
    EXPECT_TRUE(listed(s).isEmpty());
}

TEST_P(SampleLabels, TwoGroupsOfOneNameEachGetTheirLabel) {
    group("GPT0000003", "Blood Tube", {"T4"});
    // Only the first of the two groups has a printed row. Matching by name would mark both, giving
    // 2 printed and 0 open instead of 1 and 1.
    exec(
        "insert into printlabel (labno, gcode, type, lgroup) values ('LB0000012', "
        "'GPT0000001', 'G', 'Blood Tube')");
    auto* s = chosen();
    int printed = 0, open = 0;
    // Stops one row early to leave out the empty closing row.
    for (int r = 1; r < s->fgGroup->rows() - 1; ++r)
        if (s->fgGroup->textMatrix(r, 2) == "Blood Tube")
            (s->fgGroup->textMatrix(r, 5) == "1" ? printed : open)++;
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(open, 1);
}

// Runs each test above twice, on the local file and on MariaDB, so the SQL used here has to be
// valid on both.
INSTANTIATE_TEST_SUITE_P(Backends, SampleLabels,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
