// The report styles: the dialog's presets and custom choices as stored in testfrm,
// read back on both databases, and the stored style on the preview's pages.
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>

#include "../tabular/TabularFixture.h"
#include "app/core/ProgramValues.h"
#include "app/printing/preview/ReportStyle.h"
#include "app/printing/preview/frmcustrep.h"
#include "app/printing/preview/testform.h"
#include "controls/numericbox/zvTextBox.h"
#include "support/PdfTools.h"

using namespace tabulartest;
using printing::frmcustrep;

// Fixture for the report style tests, run once per database backend. Its helpers drive the dialog
// through child widgets found by object name and read testfrm back as one string, so a test can
// compare the whole stored style in a single expectation.
class ReportStyle : public TabularTest {
protected:
    // The tests create the dialog with new and no parent, and one of them leaves it open. Closing
    // it here, and letting the resulting events run, happens while the base fixture is still up.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmcustrep")) w->close();
        QApplication::processEvents();
        TabularTest::TearDown();
    }
    // Cells are joined with commas and rows with '|', so an empty table gives an empty string and
    // a second row would show up as a '|'. Comparing with the text of one row therefore also
    // proves that saving left exactly one row.
    QString stored() {
        db::Recordset rs = conn->query(
            QStringLiteral("select repstyl, vchk, hchk, diffl, hghlight, lbline, tbline, "
                           "rbline, bbline, ffont, lleft, rright, ttop, bbottom from testfrm"));
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << core::ToStr(rs.value(i));
            rows << cells.join(QLatin1Char(','));
        }
        return rows.join(QLatin1Char('|'));
    }
    // In Qt, setCurrentIndex does not emit activated, which is reserved for a choice made by the
    // user, so the helper emits it by hand. Of the indexes used here, 2 is stored as Tabular and 3
    // as Professional.
    void choose(frmcustrep& d, int style) {
        auto* combo = d.findChild<QComboBox*>(QStringLiteral("Combo1"));
        combo->setCurrentIndex(style);
        emit combo->activated(style);
    }
    // m must hold at least four entries, in the order in which the row lists lleft, rright, ttop
    // and bbottom: {"1", "2", "0.5", "0.25"} is read back as 1,2,0.5,0.25.
    void margins(frmcustrep& d, const QStringList& m) {
        const char* names[] = {"Text1", "Text2", "Text3", "Text4"};
        for (int i = 0; i < 4; ++i) d.findChild<zvTextBox*>(QLatin1String(names[i]))->setText(m[i]);
    }
};

TEST_P(ReportStyle, PresetsAndTheRestoredDefaultAreStoredAsOneRow) {
    auto* d = new frmcustrep;
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("customize your report"));
    auto* combo = d->findChild<QComboBox*>(QStringLiteral("Combo1"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Diffrentiator"));
    choose(*d, 3);
    // The live sample follows: rules, the header band, every border.
    EXPECT_TRUE(d->sampleLine(1)->isVisibleTo(d));
    // isVisibleTo leaves the state of the dialog itself out of the question, so the check rests on
    // the sample's own show and hide state.
    EXPECT_TRUE(d->sampleShape(1)->isVisibleTo(d));
    EXPECT_FALSE(d->sampleShape(3)->isVisibleTo(d));
    EXPECT_TRUE(d->borderShown(24));
    margins(*d, {"1", "2", "0.5", "0.25"});
    d->save();
    EXPECT_EQ(stored(), QStringLiteral("Professional,Y,Y,N,Y,Y,Y,Y,Y,Arial,1,2,0.5,0.25"));

    d = new frmcustrep;
    d->show();
    // The stored style shows on opening, under Custom.
    EXPECT_TRUE(d->findChild<QCheckBox*>(QStringLiteral("Chkhglight"))->isChecked());
    EXPECT_EQ(d->findChild<zvTextBox*>(QStringLiteral("Text3"))->text(), QStringLiteral("0.5"));
    // No margins are entered in this second dialog. The row saved below still ends in
    // 1,2,0.5,0.25, so they were loaded from the table and a preset leaves them alone.
    choose(*d, 2);
    d->save();
    EXPECT_EQ(stored(), QStringLiteral("Tabular,Y,Y,N,N,N,N,N,N,Arial,1,2,0.5,0.25"));

    d = new frmcustrep;
    d->show();
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    prompter.expectMessage(QStringLiteral("Are you sure you want to restore default settings"),
                           ui::Yes);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Cmdrestore")), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdok")), Qt::LeftButton);
    EXPECT_EQ(stored(), QStringLiteral("Custom,N,N,N,N,N,N,N,N,Arial,0,0,0,0"));
}

TEST_P(ReportStyle, OnlyAnExactYCountsAndAStoredRowHidesTheDesignedFrame) {
    // The raw insert below needs the table, and no dialog has been opened or style saved yet in
    // this test.
    printing::EnsureReportStyleTable();
    // The insert mixes 'y' and 'Y' on purpose and leaves out three of the four border columns.
    conn->execute(QStringLiteral(
        "insert into testfrm (repstyl, vchk, hchk, diffl, hghlight, lbline, ffont) values "
        "('Custom', 'y', 'Y', 'N', 'n', 'Y', '')"));
    const printing::StoredReportStyle s = printing::LoadReportStyle();
    EXPECT_TRUE(s.stored);
    EXPECT_FALSE(s.switches.repsetVerticalline);
    EXPECT_TRUE(s.switches.repsethorizontalline);
    EXPECT_TRUE(s.switches.repsetleftline);
    EXPECT_EQ(s.repsetfont, QString());
    auto* d = new frmcustrep;
    d->show();
    EXPECT_FALSE(d->findChild<QCheckBox*>(QStringLiteral("chkvline"))->isChecked());
    EXPECT_TRUE(d->findChild<QCheckBox*>(QStringLiteral("chkhline"))->isChecked());
    // Only lbline holds 'Y' among the borders, so border 12 shows while 14 is hidden.
    EXPECT_TRUE(d->borderShown(12));
    EXPECT_FALSE(d->borderShown(14));
}

TEST_P(ReportStyle, TheChosenStyleShowsOnThePagesAndOnPaper) {
    for (int i = 1; i <= 4; ++i)
        booking(QStringLiteral("L%1").arg(i), QStringLiteral("01/Mar/2026"),
                QStringLiteral("Patient %1").arg(i), 10 * i);
    printing::ReportStyleRow row;
    row.repstyl = QStringLiteral("Custom");
    row.ffont = QStringLiteral("Arial");
    row.hghlight = row.diffl = row.hchk = row.vchk = true;
    row.lbline = row.rbline = row.tbline = row.bbline = true;
    // The style must be in the table before the report runs, since nothing else hands it to the
    // preview.
    printing::SaveReportStyle(row);
    printing::ReportColumns cols;
    printing::AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 20);
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select * from labm order by labno"));
    printing::ReportJob job;
    // The job keeps a pointer, so the recordset has to outlive the run.
    job.rs = &rs;
    printing::RunTabularReport(qorPreview, cols, job);
    ASSERT_EQ(PreviewWindows().size(), 1u);
    auto* w = static_cast<printing::testform*>(PreviewWindows().front());
    int bands = 0, greyRules = 0, frames = 0;
    QRect band;
    for (const QJsonValue& v : w->dumpPage(1)) {
        const QJsonObject o = v.toObject();
        const QString name = o["name"].toString();
        if (name.startsWith(QLatin1String("Shape1"))) {
            ++bands;
            // The colour is packed as red + green * 256 + blue * 65536, here 14737632 for a grey
            // of 224.
            EXPECT_EQ(o["fill"].toDouble(), 224 + 224 * 256 + 224 * 65536.0);
            // Only the first band is kept, to be looked up again on the printed page.
            if (band.isNull())
                band = QRect(o["left"].toInt(), o["top"].toInt(), o["width"].toInt(),
                             o["height"].toInt());
        }
        if (name.startsWith(QLatin1String("Line0"))) ++greyRules;
        if (name == QLatin1String("Linetop") || name == QLatin1String("Lineleft") ||
            name == QLatin1String("Lineright") || name == QLatin1String("Linebottom"))
            ++frames;
    }
    // The header band and the shading of rows 2 and 4 (no total, so no band for it); the
    // caption rules, one under every row, the closing and the final rule; the four
    // borders.
    EXPECT_EQ(bands, 3);
    EXPECT_EQ(greyRules, 2 + 4 + 2);
    EXPECT_EQ(frames, 4);
    // On paper the header band is the same grey.
    const QString pdf = lab.folder.file(QStringLiteral("style.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Full page mode puts the origin at the paper's edge instead of the printable area, so preview
    // positions carry over without an offset.
    printer.setFullPage(true);
    ASSERT_TRUE(w->printOn(printer, {1}).done());
    // Page positions are in twentieths of a point. At 72 dots per inch one pixel is one point,
    // which is why dividing by 20 below gives pixels: 1440 units become 72 pixels.
    const QImage img = testsupport::pdfPageImage(pdf, 1, 72);
    ASSERT_FALSE(img.isNull());
    // A point inside the band, right of the last caption's text.
    const QPoint p(int((band.right() - 150) / 20.0), int((band.top() + band.height() / 2) / 20.0));
    EXPECT_EQ(QColor(img.pixel(p)), QColor(224, 224, 224));
}

// Each TEST_P above runs once per backend, with the backend's name as part of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ReportStyle,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
