// The RTF renderer and the report-designer hand-over, called as a caller will:
// the file is read back by unrtf and by LibreOffice (RTF to PDF to text).
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QStandardPaths>

#include "TabularFixture.h"
#include "app/core/ProgramValues.h"
#include "app/printing/tabular/printcrystallreport.h"
#include "app/printing/tabular/printrtf.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/ui/Grid.h"
#include "support/PdfTools.h"
#include "support/Unrtf.h"
#include "support/WhenShown.h"

using namespace tabulartest;
using printing::AddReportColumn;
using printing::ColumnOptions;

namespace {

// Latin-1 turns every byte into exactly one character, so the raw RTF can be compared as written.
// A file that can't be opened gives an empty text, and the checks on its content then fail.
QString readLatin1(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Must be called before showreport: it only arranges the click, which follows once the dialog
// appears. The name is kept as a bare pointer until then, so it has to be a string literal or live
// as long.
void pressInExportDialog(const char* button) {
    testsupport::whenShown(QStringLiteral("frmhtmlfile"), [button](QWidget* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    });
}

}  // namespace

class RtfReport : public TabularTest {
protected:
    // Held by the fixture because the render job keeps only a pointer to it and is used after
    // job() has returned.
    db::Recordset rs;
    void SetUp() override {
        TabularTest::SetUp();
        if (IsSkipped()) return;
        core::programValues().ReportHeaderLines = {
            QStringLiteral("City Pathology"), QStringLiteral("Main Road"), QString(), QString()};
        // The amounts give sums that are easy to tell apart: 100.5 + 20 = 120.50 for Mehta,
        // 1,000.00 for Rao, and 1,120.50 in all.
        booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100.5);
        // Backslash and braces are control characters in RTF. This name shows whether they are
        // escaped in the file and come back unchanged to the reader.
        booking(QStringLiteral("L2"), QStringLiteral("01/Mar/2026"),
                QStringLiteral("C:\\new {folder}"), 20);
        booking(QStringLiteral("L3"), QStringLiteral("02/Mar/2026"), QStringLiteral("Ravi"), 1000);
        // The first two bookings go to one consultant and the third to another, so grouping by
        // consname gives a group of two rows and one of a single row.
        conn->execute(QStringLiteral("update labm set consname = 'Mehta' where labno <> 'L3'"));
        conn->execute(QStringLiteral("update labm set consname = 'Rao' where labno = 'L3'"));
    }
    void TearDown() override {
        core::programValues() = core::ProgramValues{};
        TabularTest::TearDown();
    }
    // Opens the fixture's recordset anew on each call, so a test can render again after a run has
    // closed it. Jobs from earlier calls share that recordset and should not be used any more.
    printing::RenderJob job(int nameWidth = 20) {
        core::OpenRecordset(rs,
                            QStringLiteral("select labno, tdate, patname, amt, consname from labm "
                                           "order by labno"));
        printing::ReportColumns cols;
        ColumnOptions g;
        // The rows come sorted by lab number, which also keeps each consultant's rows together.
        g.group = QStringLiteral("consname");
        AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10, g);
        AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"), 10, g);
        AddReportColumn(cols, QStringLiteral("Patient"), QStringLiteral("patname"), nameWidth, g);
        ColumnOptions t = g;
        t.totals = true;
        AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, t);
        printing::RenderJob r;
        r.job.rs = &rs;
        r.job.titles[0] = QStringLiteral("Bookings {by} consultant");
        r.job.footers[0] = QStringLiteral("Verified by");
        r.Coll = cols;
        // Built from the finished columns. Amount is the only one with the totals option, so it is
        // the only sum the renderers are given.
        r.labelcoll = printing::BuildTotals(cols);
        return r;
    }
};

TEST_P(RtfReport, ATableWhoseColumnsLineUpForEveryReader) {
    // Arranged first, because the dialog comes up inside showreport.
    pressInExportDialog("Command1");
    printing::printrtf(job()).showreport();
    const QString path = lab.folder.file(QStringLiteral("Report.rtf"));
    const QString rtfText = readLatin1(path);
    EXPECT_TRUE(
        rtfText.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangf"
                                          "e1033{\\fonttbl{\\f0\\froman\\fprq2"
                                          "\\fcharset0 Arial;}}\\viewkind4\\uc1\r\n")));
    // In the file each backslash and each brace of the name must carry a backslash in front.
    // Unescaped, they would be read as a control word and a group.
    EXPECT_TRUE(rtfText.contains(QStringLiteral("C:\\\\new \\{folder\\}")));
    // Rendering has closed the fixture's recordset, so another report needs a fresh call of job().
    EXPECT_FALSE(rs.isOpen());

    // Reading the file back proves more than the raw text: the name and title have their plain
    // braces again, the date has a two-digit year, and the sums per consultant and overall are
    // there.
    const QString text = testsupport::UnrtfText(rtfText);
    for (const char* s :
         {"City Pathology", "Bookings {by} consultant", "Lab No", "Mehta", "01/Mar/26",
          "C:\\new {folder}", "120.50", "Rao", "1,000.00", "1,120.50", "Verified by"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();

    // Placed after the checks on the raw file and on unrtf, so those still count on a machine
    // without LibreOffice. Only the layout part is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "no LibreOffice to lay the table out";
    ASSERT_TRUE(OfficeConvert(path, QStringLiteral("pdf"), lab.folder.path()));
    const auto words = testsupport::pdfWords(lab.folder.file(QStringLiteral("Report.pdf")));
    // The same column starts at the same place in every row.
    const double l1 = testsupport::expectWord(words, QStringLiteral("L1")).xMin;
    EXPECT_NEAR(testsupport::expectWord(words, QStringLiteral("L3")).xMin, l1, 0.5);
    const double asha = testsupport::expectWord(words, QStringLiteral("Asha")).xMin;
    EXPECT_NEAR(testsupport::expectWord(words, QStringLiteral("Ravi")).xMin, asha, 0.5);
    EXPECT_NEAR(testsupport::expectWord(words, QStringLiteral("Patient")).xMin, asha, 0.5);
    // The amounts stand flush right, so their right edges are compared. The left edges differ with
    // the number of digits.
    const double amountRight = testsupport::expectWord(words, QStringLiteral("100.50")).xMax;
    EXPECT_NEAR(testsupport::expectWord(words, QStringLiteral("1,000.00")).xMax, amountRight, 0.5);
    // Equal places alone would also hold if all the columns fell on top of each other. The gap of
    // more than 50 points rules that out.
    EXPECT_GT(asha, l1 + 50);
}

TEST_P(RtfReport, ExitWritesNothingAndAWideColumnIsNoOverflow) {
    // Leaving the dialog through this button must create no file. The check has to come before the
    // second run, which does write one.
    pressInExportDialog("cmdexit");
    printing::printrtf(job()).showreport();
    EXPECT_FALSE(QFile::exists(lab.folder.file(QStringLiteral("Report.rtf"))));

    pressInExportDialog("Command1");
    // The cell edges fit 125 per unit of width: the columns before the amount add up to 10 + 10 +
    // 300 = 320, giving 40000, and the amount's 12 add 1500. Both edges lie beyond 32767, so a
    // 16-bit value would not hold them.
    printing::printrtf(job(300)).showreport();
    const QString rtfText = readLatin1(lab.folder.file(QStringLiteral("Report.rtf")));
    EXPECT_TRUE(rtfText.contains(QStringLiteral("\\cellx40000\\cellx41500")))
        << rtfText.toStdString();
}

// The texts of a layout page, in drawing order.
QStringList layoutTexts(const report::Layout& layout, int page = 0) {
    QStringList out;
    for (const QJsonValue& v : layout.dumpPage(page)) {
        const QJsonObject o = v.toObject();
        // Items without text are passed over. Trimming comes after that test, so a text of blanks
        // only stays in the list as an empty entry.
        if (!o["text"].toString().isEmpty()) out << o["text"].toString().trimmed();
    }
    return out;
}

QWidget* layoutWindow() {
    // Only a visible window counts, so one that has been closed but still exists is not taken for
    // a new one. The result is null when there is none.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmCrystalReport") && w->isVisible()) return w;
    return nullptr;
}

TEST_P(RtfReport, TheLayoutWindowShowsTheWholeJobGroupedWithItsTotals) {
    EXPECT_EQ(printing::printcrystallreport(job()).showreport(), 0);
    QWidget* w = layoutWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Bookings {by} consultant"));
    // The layout window takes the place of the grid preview, and the two must not both open.
    EXPECT_TRUE(PreviewWindows().empty());
    w->close();
    QApplication::processEvents();

    // A new job for a second look at the same report, built directly this time so that its page
    // can be read item by item.
    printing::RenderJob r = job();
    // Starts with the opposite of the expected answer, so the check fails if the builder leaves it
    // untouched. The widths here add up to 52 and fit upright.
    bool landscape = true;
    auto rep = printing::BuildLayoutReport(r, &landscape);
    EXPECT_FALSE(landscape);
    const QStringList texts = layoutTexts(rep->layout());
    // Heading, captions, per consultant its rows and total, the grand total, the footer.
    const QStringList want{QStringLiteral("Bookings {by} consultant"),
                           QStringLiteral("Lab No"),
                           QStringLiteral("Date"),
                           QStringLiteral("Patient"),
                           QStringLiteral("Amount"),
                           QStringLiteral("Mehta"),
                           QStringLiteral("L1"),
                           QStringLiteral("Asha"),
                           QStringLiteral("L2"),
                           QStringLiteral("C:\\new {folder}"),
                           QStringLiteral("120.50"),
                           QStringLiteral("GROUP TOTAL"),
                           QStringLiteral("Rao"),
                           QStringLiteral("L3"),
                           QStringLiteral("Ravi"),
                           QStringLiteral("1,000.00"),
                           QStringLiteral("1,000.00"),
                           QStringLiteral("GROUP TOTAL"),
                           QStringLiteral("1,120.50"),
                           QStringLiteral("GRAND TOTAL"),
                           QStringLiteral("Verified by")};
    int at = 0;
    for (const QString& t : want) {
        // This searches a list, so a whole entry must match and not part of one. Going on from the
        // next entry makes the two "1,000.00" count as two items, Rao's row and Rao's group total.
        const int found = texts.indexOf(t, at);
        EXPECT_GE(found, 0) << t.toStdString() << " in "
                            << texts.join(QLatin1Char('|')).toStdString();
        if (found >= 0) at = found + 1;
    }
    // The heading stands larger than the rows.
    for (const QJsonValue& v : rep->layout().dumpPage(0)) {
        const QJsonObject o = v.toObject();
        // This loop checks nothing if the heading is absent, but the ordered search above has
        // already required it.
        if (o["text"].toString() == QLatin1String("Bookings {by} consultant")) {
            EXPECT_GT(o["size"].toDouble(), 10.5);
        }
    }
}

TEST_P(RtfReport, TheLayoutNumbersItsRowsAndGroupsADateFieldPerDay) {
    // Opens the recordset with its own select instead of calling job(), because these columns
    // group by date and need no consultant.
    core::OpenRecordset(rs, QStringLiteral("select labno, tdate, amt from labm order by labno"));
    printing::ReportColumns cols;
    ColumnOptions g;
    g.group = QStringLiteral("tdate");
    // Lower case and with blanks around it, the name must still be taken as the row number and not
    // as a field.
    AddReportColumn(cols, QStringLiteral("No"), QStringLiteral(" (sno) "), 4, g);
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10, g);
    ColumnOptions t = g;
    t.totals = true;
    AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, t);
    printing::RenderJob r;
    r.job.rs = &rs;
    r.job.titles[0] = QStringLiteral("By day");
    r.Coll = cols;
    r.labelcoll = printing::BuildTotals(cols);
    // The rows are numbered through the whole report: the only row of the second day is 3, not 1.
    // Each day has a heading of its own, and the first day's sum is again 120.50.
    auto rep = printing::BuildLayoutReport(r);
    const QStringList texts = layoutTexts(rep->layout());
    // The sums stand before their caption in drawing order.
    const QStringList want{
        QStringLiteral("01/03/2026"),  QStringLiteral("1"),          QStringLiteral("L1"),
        QStringLiteral("2"),           QStringLiteral("L2"),         QStringLiteral("120.50"),
        QStringLiteral("GROUP TOTAL"), QStringLiteral("02/03/2026"), QStringLiteral("3"),
        QStringLiteral("L3"),          QStringLiteral("1,000.00"),   QStringLiteral("1,000.00"),
        QStringLiteral("GROUP TOTAL")};
    int at = 0;
    for (const QString& w : want) {
        const int found = texts.indexOf(w, at);
        EXPECT_GE(found, 0) << w.toStdString() << " in "
                            << texts.join(QLatin1Char('|')).toStdString();
        // Without this step the second "1,000.00" and the second "GROUP TOTAL" would match the
        // entries already found.
        if (found >= 0) at = found + 1;
    }
}

TEST_P(RtfReport, ALayoutWiderThanThePageTurnsItToLandscape) {
    // The name column alone is now 200 wide and the four together 232, against 52 with the
    // default.
    printing::RenderJob r = job(200);
    // Starts as false, so only the builder can make the next check pass.
    bool landscape = false;
    auto rep = printing::BuildLayoutReport(r, &landscape);
    EXPECT_TRUE(landscape);
    // The answer given to the caller and the orientation set in the report itself must agree.
    EXPECT_EQ(rep->orientation(), QPageLayout::Landscape);
}

// Runs each test on both databases, so amounts, dates and sort order must come out the same from
// either.
INSTANTIATE_TEST_SUITE_P(Backends, RtfReport,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
