// The HTML export: the writer's exact text, the renderer on a grouped report from
// both databases, the export dialog and the viewer.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "TabularFixture.h"
#include "app/core/ProgramValues.h"
#include "app/printing/tabular/frmhtmlfile.h"
#include "app/printing/tabular/htmlprint.h"
#include "platform/base/CodePage.h"
#include "support/WhenShown.h"

using namespace tabulartest;
using printing::AddReportColumn;
using printing::ColumnOptions;

namespace {

// A file that can't be opened gives the same empty result as an empty file. A check that some text
// is absent would then pass, so it needs a check for text that is present beside it.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The golden file of that name; CORV_WRITE_GOLDEN=1 writes it from what was made.
void expectGolden(const QString& made, const char* name) {
    const QString golden = QStringLiteral(CORV_TABULAR_GOLDEN "/") + QLatin1String(name);
    // QFile::copy refuses to overwrite, hence the removal first. In this mode the comparison below
    // sets the file against its own fresh copy.
    if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == QLatin1String("1")) {
        QFile::remove(golden);
        QFile::copy(made, golden);
    }
    QProcess cmp;
    // cmp exits with 0 only when both files are the same byte for byte; otherwise its output tells
    // where they first differ, and that goes into the failure message.
    cmp.start(QStringLiteral("cmp"), {golden, made});
    cmp.waitForFinished();
    EXPECT_EQ(cmp.exitCode(), 0) << name << ": " << cmp.readAllStandardOutput().toStdString();
}

// With --noout xmllint prints no document, only its complaints, which go to standard error. They
// are handed back through output, which must not be null, so the caller can show them on failure.
int xmllintHtml(const QString& path, QString* output) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    p.waitForFinished();
    *output = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// Answers the export dialog: the option, then Ok.
void exportAs(const char* option) {
    // This only registers the answer, so it must be called before the step that opens the dialog.
    // The lambda keeps the pointer and not the text: the option's string has to live until the
    // dialog shows, as a literal does.
    testsupport::whenShown(QStringLiteral("frmhtmlfile"), [option](QWidget* d) {
        QTest::mouseClick(d->findChild<QRadioButton*>(QLatin1String(option)), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
}

// The visibility test makes a viewer that was closed but not yet deleted count as gone. Returns
// null when there is none, which the tests use to prove that no viewer opened or that it has
// closed.
QWidget* viewerWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmViewHTML") && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

// Drives the writer directly, without a database, through paragraphs, a table row and the end of
// the document, then compares the file with the golden one. The odd arguments are the point: an
// empty paragraph, an empty cell, -1 for width and alignment, and a width that is not a whole
// number.
TEST(HtmlReportWriter, WritesEachConstructAsTheDocumentFormatGivesIt) {
    testsupport::TempProgramFolder folder;
    printing::InitPrinterControlCodes();
    printing::htmlprint w;
    const QString path = folder.file(QStringLiteral("writer.html"));
    w.begin(path);
    // A hex escape in C++ takes in every hex digit that follows. G and H are not hex digits, so
    // each string is the escape character plus one letter; a letter from A to F would be swallowed
    // into the number.
    const QString b = QStringLiteral("\x1bG"), e = QStringLiteral("\x1bH");
    w.parastart(2);
    w.printline(QStringLiteral("@#"));
    w.printline(QStringLiteral("City @#Laboratory"), 5);
    w.printline(b + QStringLiteral("<DOSFONT>Fixed") + e);
    w.endpara();
    w.parastart(-1);
    w.endpara();
    w.Tablestart();
    w.Tablerowstart();
    w.Tablecolprint(b + QStringLiteral("Name") + e, 25, 0, QStringLiteral("bgcolor=E9E9E9"), true,
                    QString(), -1, false);
    w.Tablecolprint(QString(), -1, -1, QString(), false, QString(), -1, false);
    w.Tablecolprint(QStringLiteral("12.50"), 120, 1, QString(), false, QString(), -1, false);
    w.Tablecolprint(QStringLiteral("x"), 100.0 / 3, 2, QString(), true, QStringLiteral("Arial"), 3,
                    true);
    w.Tablerowend();
    w.Tableend();
    w.endhtml();
    // The comparison reads the file from disk, so it comes after endhtml.
    expectGolden(path, "writer.html");
    // Angle brackets, ampersands and double quotes are escaped and the apostrophe stays, while the
    // <DOSFONT> marker passes through as it is: "<b>" becomes "&lt;b&gt;".
    EXPECT_EQ(printing::HtmlText(QStringLiteral("<b>O'Brien & \"Co\"<DOSFONT>")),
              QStringLiteral("&lt;b&gt;O'Brien &amp; &quot;Co&quot;<DOSFONT>"));
}

// Fixture for the exports of whole reports: it puts header lines into the global program values
// and three awkward bookings into labm, and defines the report that most of its tests print. The
// expected texts and the golden file depend on exactly this data.
class HtmlReport : public TabularTest {
protected:
    void SetUp() override {
        TabularTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // lines below would go on to use a database that may not be there.
        if (IsSkipped()) return;
        core::programValues().ReportHeaderLines = {QStringLiteral("City Pathology & Lab"),
                                                   QStringLiteral("Main Road"), QString(),
                                                   QStringLiteral("Phone 100")};
        core::programValues().ReportLeftMargin = 2;
        lab.setSetting(QStringLiteral("syreprundat"), QStringLiteral("N"));
        // Three bookings in two groups; the first group's consultant holds braces,
        // a quote and an ampersand, the names markup and two lines.
        booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"),
                QStringLiteral("Asha <b> & Co"), 100.5);
        booking(QStringLiteral("L2"), QStringLiteral("02/Mar/2026"), QStringLiteral("Bina"), 0);
        booking(QStringLiteral("L3"), QStringLiteral("03/Mar/2026"),
                QStringLiteral("Ravi\r\nKumar"), 12345678);
        // The doubled quote is SQL's way of writing one, so the name stored is O'Brien {refcon}.
        // Its braces resemble the placeholder syntax of the group caption and must still be
        // printed as plain text.
        conn->execute(
            QStringLiteral("update labm set consname = 'O''Brien {refcon}' where "
                           "labno in ('L1', 'L2')"));
        conn->execute(QStringLiteral("update labm set consname = 'Mehta' where labno = 'L3'"));
        // Gives one record a null date, which has to come out as an empty cell without shifting
        // the values after it.
        conn->execute(QStringLiteral("update labm set tdate = null where labno = 'L2'"));
    }
    void TearDown() override {
        if (QWidget* v = viewerWindow()) v->close();
        // The program values are global to the process, so they are put back to their defaults or
        // the next test would inherit these header lines and the margin.
        core::programValues() = core::ProgramValues{};
        TabularTest::TearDown();
    }
    // The report screen of the three bookings, grouped by consultant.
    void defineReport(TestReportScreen& screen) {
        // Sorting by labno also keeps each group together, as L1 and L2 share a consultant and L3
        // has the other.
        screen.select =
            QStringLiteral("select labno, tdate, patname, amt, consname from labm order by labno");
        // The lambda captures nothing, so the screen can call it after this function has returned.
        screen.defineColumns = [](printing::ReportColumns& cols) {
            ColumnOptions g;
            g.group = QStringLiteral("consname");
            // (SNO) is not a field of the query. The exported rows show a running number there: 1,
            // 2, 3.
            AddReportColumn(cols, QStringLiteral("S.No"), QStringLiteral("(SNO)"), 5, g);
            AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10, g);
            AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"), 11, g);
            AddReportColumn(cols, QStringLiteral("Name <&>"), QStringLiteral("patname"), 25, g);
            // Copied from g so that the amount column stays in the same group and only adds
            // totals.
            ColumnOptions t = g;
            t.totals = true;
            AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 14, t);
        };
        screen.job.titles[0] = QStringLiteral("Bookings & Dues");
        screen.job.titles[1] = QStringLiteral("March <2026>");
        screen.job.titles[2] = QStringLiteral("   ");
        screen.job.footers[0] = QStringLiteral("Verified by");
        // The placeholder is filled from the record's consname, giving "Dr. O'Brien {refcon}". The
        // braces that come in with the value are not expanded again.
        screen.job.GRPCAP = QStringLiteral("Dr. {[.consname]}");
        screen.job.reportID = QStringLiteral("R17");
    }
};

// Both backends are compared with the same golden file, so any difference in how they deliver
// dates, nulls or amounts fails the test.
TEST_P(HtmlReport, AGroupedReportGivesTheSameDocumentFromEitherDatabase) {
    TestReportScreen screen;
    defineReport(screen);
    exportAs("opthtml");
    screen.click("cmdHTML");
    const QString made = lab.folder.file(QStringLiteral("report.html"));
    expectGolden(made, "grouped.html");
    QString lint;
    EXPECT_EQ(xmllintHtml(made, &lint), 0) << lint.toStdString();

    QWidget* viewer = viewerWindow();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("View Report"));
    EXPECT_EQ(viewer->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Bookings & Dues"));
    const QString shown =
        viewer->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"))->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Asha <b> & Co"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Dr. O'Brien {refcon}")));
    // The heading, group and total rows show their light shade, as a browser shows
    // the file, never as black bars.
    int shaded = 0;
    const QTextDocument* doc =
        viewer->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"))->document();
    // Walks the text blocks and asks for the table around each one. Blocks outside a table and
    // cells without a background are passed over; every cell that has one must be the light grey.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextCursor at(b);
        const QTextTable* table = at.currentTable();
        if (!table) continue;
        const QBrush shade = table->cellAt(at).format().background();
        if (shade.style() == Qt::NoBrush) continue;
        EXPECT_EQ(shade.color(), QColor(0xE9, 0xE9, 0xE9));
        ++shaded;
    }
    // Without this the loop would also pass if no cell were shaded at all.
    EXPECT_GT(shaded, 0);
    QTest::keyClick(viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewerWindow());
}

TEST_P(HtmlReport, TheSpreadsheetKindDropsSeparatorsWhenAskedAndEveryValueKeepsItsColumn) {
    lab.setSetting(QStringLiteral("syhdcommxl"), QStringLiteral("Y"));
    TestReportScreen screen;
    defineReport(screen);
    // Without a group caption the sheet is checked as plain records and a grand total.
    screen.job.GRPCAP.clear();
    exportAs("optexcel");
    screen.click("cmdHTML");
    const QString made = lab.folder.file(QStringLiteral("report.xls"));
    const QString text = base::CodePage::decode(readFile(made), 1252);
    // The figure must fill its cell without separators. Finding it also shows that the file was
    // read, which gives the next check its meaning.
    EXPECT_TRUE(text.contains(QStringLiteral(">12345678.00<"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1,23,45,678")));
    // The checks on the file's text have already run by now, so a machine without LibreOffice
    // loses only the conversion part, though the test is reported as skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "no LibreOffice to read the spreadsheet";
    ASSERT_TRUE(OfficeConvert(made, QStringLiteral("csv"), lab.folder.path()));
    // The lines are compared whole, so a value in the wrong column fails. L2 has an empty cell for
    // its null date and another for its zero amount, and the total is 100.5 + 0 + 12345678 =
    // 12345778.5.
    const QStringList rows = base::CodePage::decode(readFile(lab.folder.file("report.csv")), 1252)
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One row per record, each value in its column (LibreOffice breaks a cell at
    // its <BR> onto a row of its own, as it ignores the office's same-cell style).
    for (const char* record : {"1,L1,01/Mar/2026,Asha <b> & Co,100.5", "2,L2,,Bina,",
                               "3,L3,03/Mar/2026,Ravi,12345678", "Grand total (3),,,,12345778.5"})
        EXPECT_EQ(rows.count(QLatin1String(record)), 1)
            << record << "\n"
            << rows.join(QLatin1Char('\n')).toStdString();
}

TEST_P(HtmlReport, AnAmountOfADecimalColumnKeepsItsDecimals) {
    conn->execute(QStringLiteral("create table rptdec (code varchar(5), fee decimal(12,2))"));
    conn->execute(QStringLiteral("insert into rptdec values ('A', 1234.5)"));
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select code, fee, fee * 2 as twice from rptdec"));
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Code"), QStringLiteral("code"), 5);
    AddReportColumn(cols, QStringLiteral("Fee"), QStringLiteral("fee"), 12);
    AddReportColumn(cols, QStringLiteral("Twice"), QStringLiteral("twice"), 12);
    printing::ReportJob job;
    job.rs = &rs;
    exportAs("opthtml");
    printing::RunTabularReport(qorHtmL, cols, job);
    const QString text = QString::fromLatin1(readFile(lab.folder.file("report.html")));
    // The > and < around the figure tie it to the whole content of a cell, so extra digits or
    // signs would fail.
    EXPECT_TRUE(text.contains(QStringLiteral(">1,234.50<"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(">2,469.00<")));
}

// Leaves the dialog in two ways, by closing its window and by its exit button. Neither may open
// the viewer, and after the first no report file may exist under either spelling, which matters
// where file names are case sensitive.
TEST_P(HtmlReport, ClosingTheDialogByItsFrameWritesNothing) {
    TestReportScreen screen;
    defineReport(screen);
    testsupport::whenShown(QStringLiteral("frmhtmlfile"), [](QWidget* d) { d->close(); });
    screen.click("cmdHTML");
    EXPECT_FALSE(QFile::exists(lab.folder.file(QStringLiteral("report.html"))));
    EXPECT_FALSE(QFile::exists(lab.folder.file(QStringLiteral("Report.html"))));
    EXPECT_FALSE(viewerWindow());
    testsupport::whenShown(QStringLiteral("frmhtmlfile"), [](QWidget* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdexit")), Qt::LeftButton);
    });
    screen.click("cmdHTML");
    EXPECT_FALSE(viewerWindow());
}

TEST(HtmlExportDialog, ProposesAFileForEachChoiceAndRefusesABlankName) {
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompter;
    printing::frmhtmlfile d;
    d.setFileName(folder.file(QStringLiteral("Report.html")));
    d.show();
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Export Report"));
    EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("opthtml"))->isChecked());
    struct Case {
        const char* option;
        const char* file;
        int choice;
    };
    // opthtml comes last because the dialog opens with it chosen: clicking it first would change
    // nothing. It also leaves HTML selected for the steps below, where the proposed name is
    // report.html.
    for (const Case& c : {Case{"optexcel", "report.xls", 2}, Case{"optWord", "report.doc", 1},
                          Case{"optpdf", "report.pdf", 3}, Case{"OPtmail", "report.pdf", 4},
                          Case{"opthtml", "report.html", 0}}) {
        QTest::mouseClick(d.findChild<QRadioButton*>(QLatin1String(c.option)), Qt::LeftButton);
        EXPECT_EQ(box->text(), folder.file(QLatin1String(c.file))) << c.option;
    }
    // The empty name stands for a file dialog that was cancelled. The message follows, and the
    // name in the box stays as it was.
    prompter.expectFile(testsupport::ScriptedPrompter::Kind::SaveFile, QString());
    prompter.expectMessage(QStringLiteral("Cancelled"));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CmdSelect")), Qt::LeftButton);
    EXPECT_EQ(box->text(), folder.file(QStringLiteral("report.html")));
    // A name picked in the file dialog is taken as it is, even with an ending that doesn't match
    // the chosen option.
    prompter.expectFile(testsupport::ScriptedPrompter::Kind::SaveFile,
                        folder.file(QStringLiteral("mine.xls")));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CmdSelect")), Qt::LeftButton);
    EXPECT_EQ(box->text(), folder.file(QStringLiteral("mine.xls")));

    // Spaces alone count as no name. The dialog stays open and the box goes back to the proposal
    // for the current option, not to the mine.xls picked before.
    box->setText(QStringLiteral("   "));
    prompter.expectMessage(QStringLiteral("Please specify file name"));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(box->text(), folder.file(QStringLiteral("report.html")));
    box->setText(folder.file(QStringLiteral("typed.xls")));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.m_repExp, 0);  // HTML chosen, whatever the name ends in
    EXPECT_EQ(d.filenam, folder.file(QStringLiteral("typed.xls")));
}

// Runs each HtmlReport test on both backends; the writer and dialog tests are plain TESTs and run
// once.
INSTANTIATE_TEST_SUITE_P(Backends, HtmlReport,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
