// The preview window on the offscreen platform, driven as a user drives it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ReportTesting.h"
#include "platform/report/Preview.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/PdfTools.h"
#include "support/ScriptedPrompter.h"

namespace {

// The search goes by object name through the whole widget tree below the parent, so the names the
// viewer gives its controls are part of what these tests rely on. A miss is reported under the
// name that was asked for.
template <class W>
W* child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

QString pageLabel(report::ReportViewer& v) {
    return child<QLabel>(v, "lblPage")->text();
}

// The steps build on one another: each expects the page and the zoom the step before it left
// behind. Forty rows make three pages, enough for a first, a middle and a last one.
TEST(Preview, OpensAtFullSizeAndMovesThroughThePagesByButtonsAndKeys) {
    auto r = reporttest::demoReport(40);
    report::ReportViewer viewer;
    viewer.resize(900, 700);
    viewer.setReport(r.get());
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.zoom(), 100);
    EXPECT_EQ(child<QComboBox>(viewer, "cboZoom")->currentText(), "100%");
    EXPECT_EQ(pageLabel(viewer), "Page 1 of 3");
    // On page 1 there is nothing to go back to, so the button is disabled; the Next button gets
    // the same check on page 3.
    EXPECT_FALSE(child<QPushButton>(viewer, "cmdPreviousPage")->isEnabled());
    // 100 %: an A4 page is 794 by 1123 pixels, one inch 96.
    EXPECT_EQ(viewer.pageArea().size(), QSize(794, 1123));

    QTest::mouseClick(child<QPushButton>(viewer, "cmdNextPage"), Qt::LeftButton);
    EXPECT_EQ(pageLabel(viewer), "Page 2 of 3");
    QTest::mouseClick(child<QPushButton>(viewer, "cmdLastPage"), Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), 3);
    EXPECT_FALSE(child<QPushButton>(viewer, "cmdNextPage")->isEnabled());
    QTest::mouseClick(child<QPushButton>(viewer, "cmdPreviousPage"), Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), 2);
    QTest::mouseClick(child<QPushButton>(viewer, "cmdFirstPage"), Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), 1);

    // From here the keys go to the viewer itself, no longer to the button clicked last.
    viewer.setFocus();
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.currentPage(), 2);
    QTest::keyClick(&viewer, Qt::Key_End);
    EXPECT_EQ(viewer.currentPage(), 3);
    QTest::keyClick(&viewer, Qt::Key_PageDown);  // past the last page stays there
    EXPECT_EQ(viewer.currentPage(), 3);
    QTest::keyClick(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer.currentPage(), 2);
    QTest::keyClick(&viewer, Qt::Key_Home);
    EXPECT_EQ(viewer.currentPage(), 1);

    // Zoom: from the list, typed, by keys; nonsense typed keeps the zoom.
    QComboBox* zoom = child<QComboBox>(viewer, "cboZoom");
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user. The test therefore emits it by hand, as picking the entry in the list would.
    zoom->setCurrentIndex(zoom->findText("50%"));
    emit zoom->activated(zoom->currentIndex());
    EXPECT_EQ(viewer.zoom(), 50);
    // Half of the 794 pixels the page has at 100 %.
    EXPECT_EQ(viewer.pageArea().width(), 397);
    // A number without the percent sign is accepted, and Return puts it into force.
    zoom->lineEdit()->setText("70");
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(viewer.zoom(), 70);
    zoom->lineEdit()->setText("big");
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(viewer.zoom(), 70);
    // The box goes back to the zoom in force, so the rejected word does not stay on display.
    EXPECT_EQ(zoom->currentText(), "70%");
    viewer.setFocus();
    QTest::keyClick(&viewer, Qt::Key_Plus, Qt::ControlModifier);
    // One press adds 25 points to the zoom, here from the typed 70 to 95; it does not jump to an
    // entry of the list.
    EXPECT_EQ(viewer.zoom(), 95);
    zoom->setCurrentIndex(zoom->findText("Whole Page"));
    emit zoom->activated(zoom->currentIndex());
    // The factor depends on the room left in the window, so only the upper limit is checked: the
    // page may not be higher than the 700 pixels of the viewer.
    EXPECT_LE(viewer.pageArea().height(), 700);
}

// The rows of a page image that hold dark pixels, as runs: where text lines are.
std::vector<std::pair<int, int>> inkRows(const QImage& img) {
    std::vector<std::pair<int, int>> runs;
    // A start of -1 means that no run is open.
    int start = -1;
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        // Only clearly dark pixels count, so the pale edges of smoothed letters do not stretch a
        // run. The scan of a row ends at its first dark pixel.
        for (int x = 0; x < img.width() && !ink; ++x) ink = qGray(img.pixel(x, y)) < 100;
        if (ink && start < 0) start = y;
        if (!ink && start >= 0) {
            // The run ends on the row before the blank one: ink in rows 10 to 14 is noted at y =
            // 15 as the pair 10, 14.
            runs.emplace_back(start, y - 1);
            start = -1;
        }
    }
    return runs;
}

// Screen and PDF are drawn by different routes, so the images are not compared pixel by pixel.
// What must agree is the number of text lines and the rows in which each begins and ends.
TEST(Preview, APreviewedPageShowsItsLinesWhereThePdfShowsThem) {
    auto r = reporttest::demoReport(40);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("demo.pdf");
    ASSERT_TRUE(report::exportPdf(*r, pdf).done());
    report::ReportViewer viewer;
    // High enough for the whole page of 1123 pixels, so no part of it has to be scrolled into view
    // before the grab.
    viewer.resize(900, 1300);
    viewer.setReport(r.get());
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    for (int page : {1, 2}) {
        viewer.showPage(page);
        QWidget* canvas = child<QWidget>(viewer, "pageCanvas");
        // Only the page's rectangle is taken, without the canvas around it, so row 0 is the top
        // edge of the paper as it is in the PDF image.
        const QImage shown = canvas->grab(viewer.pageArea()).toImage();
        // 96 dpi matches the viewer's 100 %, where an inch is 96 pixels; at another resolution the
        // rows could not be compared directly.
        const QImage printed = testsupport::pdfPageImage(pdf, page, 96);
        ASSERT_FALSE(printed.isNull());
        const auto a = inkRows(shown), b = inkRows(printed);
        // Two blank images would agree as well, so a fair number of lines is required first.
        ASSERT_GT(a.size(), 20u);
        // The loop below uses one index for both lists, so a difference in length has to end the
        // test here.
        ASSERT_EQ(a.size(), b.size()) << page;
        for (size_t i = 0; i < a.size(); ++i) {
            // Two pixels at 96 dpi are 30 twips, room for differences in rounding and smoothing
            // but far less than a line of text.
            EXPECT_NEAR(a[i].first, b[i].first, 2) << page << " line " << i;
            EXPECT_NEAR(a[i].second, b[i].second, 2) << page << " line " << i;
        }
    }
}

// Each answer is queued before the key or click that needs it, because the dialog is asked for
// while that event is still being handled.
TEST(Preview, TheWindowPrintsAndExportsThroughThePrompterAndClosesOnEsc) {
    testsupport::ScriptedPrompter prompter;
    QTemporaryDir dir;
    auto r = reporttest::demoReport(3);
    report::PreviewWindow window(r.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.viewer()->zoom(), 100);
    EXPECT_EQ(window.viewer()->objectName(), "CRViewer1");

    // Print: the dialog cancelled prints nothing; a printer that is not there is
    // reported once, and nothing counts as printed.
    prompter.expectPrintSetup(std::nullopt);
    QTest::keyClick(&window, Qt::Key_F2);
    ui::PrintChoice missing;
    missing.printer = "No Such Queue";
    prompter.expectPrintSetup(missing);
    prompter.expectMessage("The printer \"No Such Queue\" is not installed");
    QTest::mouseClick(child<QPushButton>(window, "cmdPrint"), Qt::LeftButton);
    // Neither the cancelled dialog nor the missing printer may set this flag.
    EXPECT_FALSE(window.printed());
    // The first question shows what the dialog was offered: the printer in effect and the page
    // count, a single page for three rows.
    EXPECT_EQ(prompter.asked()[0].text,
              QString("printer %1, 1 pages").arg(ui::ProgramPrinter::effectiveName()));

    const QString path = dir.filePath("Receipt.pdf");
    prompter.expectFile(testsupport::ScriptedPrompter::Kind::SaveFile, path);
    QTest::mouseClick(child<QPushButton>(window, "cmdExportPdf"), Qt::LeftButton);
    EXPECT_EQ(testsupport::pdfInfo(path).pages, 1);
    // The folder "none" does not exist, so the file dialog is answered but the writing fails, and
    // the user must be told.
    prompter.expectFile(testsupport::ScriptedPrompter::Kind::SaveFile, dir.filePath("none/x.pdf"));
    prompter.expectMessageContaining("Cannot write the PDF file");
    QTest::mouseClick(child<QPushButton>(window, "cmdExportPdf"), Qt::LeftButton);

    // Enter in the zoom box zooms; it does not press Print.
    QLineEdit* zoomEdit = child<QComboBox>(*window.viewer(), "cboZoom")->lineEdit();
    zoomEdit->setText("150");
    QTest::keyClick(zoomEdit, Qt::Key_Return);
    EXPECT_EQ(window.viewer()->zoom(), 150);
    QTest::keyClick(&window, Qt::Key_PageDown);  // one page: stays
    EXPECT_EQ(window.viewer()->currentPage(), 1);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
