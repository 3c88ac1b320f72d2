// The bill heading designer as the main menu opens it, driven with double-clicks
// and mouse drags offscreen; the properties dialog through the prompter's font
// and colour dialogs; LabHead changed only by "&Save".
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/receipts/BillSetting.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "labreport/ReportSettingsInMemory.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "support/LabDatabase.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;

// The designer runs inside a real main window, over one stored item, l03. Tests reach it through
// open() and tell its working items, read by item(), from the saved rows, read by stored().
class BillSettingTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"LabHead", "userperm"});
        labreporttest::SetReportSetting("lbpgwd", "8");
        labreporttest::SetReportSetting("lbasregno", "LAB No.");
        labreporttest::SetReportSetting("lbassex", "Sex");
        labreporttest::SetReportSetting("lbasname", "");
        // The row gives a position in twips, bold as a lower-case 't' and the colour as decimal
        // text; 255 fills only the lowest byte, which is red.
        lab.conn->execute(
            "insert into labhead (code, lleft, ltop, lheight, lwidth, lfont, lfontsize, "
            "lfontbold, lcolor, lcaption) values ('l03', 600, 300, 255, 1815, 'Liberation Sans', "
            "9, 't', '255', 'Name')");
        shell::RegisterShellWindows();
        frame = std::make_unique<shell::MDIForm1>();
        frame->show();
    }
    // The main window goes, and the designer with it, before the database is taken down. The
    // cached report settings are dropped so that the next test does not read this one's.
    void TearDown() override {
        designer = nullptr;
        frame.reset();
        core::ReportSettingsCache().reset();
        LabDatabaseTest::TearDown();
    }
    // Opens the designer through its menu entry and returns null if no designer appeared, so
    // callers assert on the result. The events are processed so that grids and canvas have their
    // sizes before the mouse is used.
    receipts::BillSettingFrm* open() {
        EXPECT_TRUE(frame->menuAction("mnuSettingBills")->isEnabled());
        frame->runMenu("mnuSettingBills");
        designer = frame->findChild<receipts::BillSettingFrm*>();
        if (designer) {
            designer->show();
            QApplication::processEvents();
        }
        return designer;
    }
    // The events are processed after the row is made current, so that the cell's place is settled
    // before its centre is taken. The point is relative to the viewport, which is the widget that
    // receives the mouse.
    void doubleClick(ui::Grid* g, int row) {
        g->setCurrent(row, 0);
        QApplication::processEvents();
        const QPoint at = g->cellGeometry(row, 0, g->viewport()).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    // Drags a placed item by the point 5, 5 inside it to a point of the canvas.
    void drag(QLabel* l, const QPoint& to) {
        const QPoint grab(5, 5);
        QTest::mousePress(l, Qt::LeftButton, {}, grab);
        // Mouse positions are relative to the label, while the target is given on the canvas. It
        // is mapped again for the release, as the label may have moved in between.
        QTest::mouseMove(l, l->mapFrom(designer->Frame1, to));
        QTest::mouseRelease(l, Qt::LeftButton, {}, l->mapFrom(designer->Frame1, to));
    }
    // Gives null for a code that is not on the canvas. The tests use the result at once without a
    // check, so they ask only for placed codes, and ask again after each change.
    const receipts::HeadItem* item(const QString& code) {
        for (const auto& i : designer->items())
            if (i.code == code) return &i;
        return nullptr;
    }
    // A column name cannot be bound as a parameter, so it is put into the statement's text; the
    // code is bound.
    int stored(const char* column, const char* code) {
        return int(lab.number(
            QStringLiteral("select %1 from labhead where code = ?").arg(QLatin1String(column)),
            {QString::fromLatin1(code)}));
    }

    std::unique_ptr<shell::MDIForm1> frame;
    // Borrowed from the main window, which owns the designer; it is valid only while frame lives.
    receipts::BillSettingFrm* designer = nullptr;
};

TEST_P(BillSettingTest, ListsCanvasAndTheStoredLayout) {
    ASSERT_TRUE(open());
    EXPECT_EQ(designer->windowTitle(), "Setting For The Print");
    // The page width setting of 8 inches at 1440 twips an inch gives 11520.
    EXPECT_EQ(designer->canvasWidthTwips(), 11520);
    EXPECT_EQ(designer->Frame1->width(), ui::twipsToPixels(11520));
    // Row 0 is the grid's heading, so 13 rows hold the 12 items 01 to 12, and an item's row equals
    // its number.
    EXPECT_EQ(designer->fg1->rows(), 13);
    EXPECT_EQ(designer->fg2->rows(), 13);
    EXPECT_EQ(designer->fg1->textMatrix(1, 1), "LAB No.");
    EXPECT_EQ(designer->fg1->textMatrix(3, 1), "");  // an empty caption setting
    EXPECT_EQ(designer->fg1->textMatrix(4, 1), "Age/Sex");
    EXPECT_EQ(designer->fg1->textMatrix(8, 1), "Mrd No.");
    EXPECT_EQ(designer->fg2->textMatrix(5, 1), "Dr. Varkesh");
    EXPECT_EQ(designer->fg2->textMatrix(12, 0), "r12");
    // The stored item, "t" read as bold, its colour red.
    QLabel* name = designer->label("l03");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(name->x(), ui::twipsToPixels(600));
    // Colour numbers: RGB and a system colour with the top bit set.
    EXPECT_EQ(receipts::HeadColour("65280"), QColor(0, 255, 0));
    // The number is stored signed, so the system colour 0x80000008 is written as -2147483640. The
    // low part, 8 here and 13 below, selects the system colour.
    EXPECT_EQ(receipts::HeadColour(QString::number(qint32(0x80000008))),
              QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(receipts::HeadColour(QString::number(qint32(0x8000000D))),
              QApplication::palette().color(QPalette::Highlight));
    // A text that is no number falls back to black.
    EXPECT_EQ(receipts::HeadColour("red"), QColor(0, 0, 0));
    // Red is in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_EQ(receipts::HeadColourText(QColor(1, 2, 3)), "197121");
    // Sizes are stored whole, and a half goes to the even number: 8.5 gives 8, where rounding
    // halves up would give 9.
    EXPECT_EQ(receipts::StoredFontSize(9.75), 10);
    EXPECT_EQ(receipts::StoredFontSize(8.5), 8);
}

TEST_P(BillSettingTest, PlacedByDoubleClickDraggedAndSavedInTwips) {
    ASSERT_TRUE(open());
    doubleClick(designer->fg1, 1);
    doubleClick(designer->fg2, 1);
    ASSERT_NE(designer->label("l01"), nullptr);
    ASSERT_NE(designer->label("r01"), nullptr);
    EXPECT_EQ(designer->label("r01")->text(), "LB-0000001");
    // Already on the canvas: refused.
    doubleClick(designer->fg1, 3);
    // Row 3 is l03, which came from the table, and row 1 is l01, placed just above. Both refusals
    // leave the count at three: l03, l01 and r01.
    doubleClick(designer->fg1, 1);
    EXPECT_EQ(designer->items().size(), size_t(3));
    // Dragged: the left is the drop less the grab point, in twips.
    QLabel* value = designer->label("r01");
    // The label was grabbed 5 pixels in from its corner, so a drop at 300, 120 puts the corner at
    // 295, 115.
    drag(value, QPoint(300, 120));
    EXPECT_EQ(item("r01")->left, int(ui::pixelsToTwips(295)));
    EXPECT_EQ(item("r01")->top, int(ui::pixelsToTwips(115)));
    EXPECT_EQ(value->pos(), QPoint(295, 115));
    // A drop on a placed item or off the canvas moves nothing.
    drag(value, designer->label("l03")->geometry().center());
    // The drop point was the centre of l03. Its geometry is already in canvas coordinates, so it
    // needs no mapping.
    EXPECT_EQ(value->pos(), QPoint(295, 115));
    drag(value, QPoint(designer->Frame1->width() + 30, 20));
    EXPECT_EQ(value->pos(), QPoint(295, 115));
    // Kept inside the canvas near its right edge.
    drag(value, QPoint(designer->Frame1->width() - 3, 60));
    // A drop 3 pixels from the edge would leave most of the item outside, so its left is held at
    // the canvas width less its own: 11520 - 1815 = 9705 twips.
    EXPECT_EQ(item("r01")->left, designer->canvasWidthTwips() - item("r01")->width);
    // Nothing is stored until Save.
    EXPECT_EQ(lab.number("select count(*) from labhead"), 1);
    QTest::mouseClick(designer->cmdSave, Qt::LeftButton);
    // Saving keeps l03 as one row and adds l01 and r01; it does not store l03 a second time.
    EXPECT_EQ(lab.number("select count(*) from labhead"), 3);
    EXPECT_EQ(stored("lleft", "r01"), 11520 - 1815);
    // The vertical place follows the drop unchanged, 60 less the 5 pixels of the grab, as only the
    // right edge was reached.
    EXPECT_EQ(stored("ltop", "r01"), int(ui::pixelsToTwips(55)));
    EXPECT_EQ(lab.text("select lfontbold from labhead where code = 'l01'"), "F");
    EXPECT_EQ(stored("lfontsize", "l01"), 10);  // the template's 9.75
}

TEST_P(BillSettingTest, PropertiesThroughTheDialogsAndDeleteUndoneByExit) {
    ASSERT_TRUE(open());
    bool shown = false;
    // Set before the double-click on the label further down, which opens the dialog. The steps
    // inside run while the dialog is up and end with Apply.
    testsupport::whenShown("BillPropFrm", [&](QWidget* w) {
        auto* d = qobject_cast<receipts::BillPropFrm*>(w);
        shown = true;
        EXPECT_EQ(d->windowTitle(), "BillSetting");
        EXPECT_EQ(d->Frame1->title(), "Setting for l03");
        EXPECT_EQ(d->txtFb->text(), "True");
        QFont f("DejaVu Serif");
        f.setPointSizeF(9.75);
        f.setBold(false);
        // The prompter answers the font dialog with this font, so it is queued before the
        // double-click that asks for it.
        prompts.expectFont(f);
        QTest::mouseDClick(d->txtfn, Qt::LeftButton);
        EXPECT_EQ(d->txtfn->text(), "DejaVu Serif");
        // The dialog shows the size with its fraction; rounding to a whole size belongs to the
        // stored value.
        EXPECT_EQ(d->txtfs->text(), "9.75");
        EXPECT_EQ(d->txtFb->text(), "False");
        // An empty answer stands for a cancelled font dialog, which must leave the fields as they
        // were.
        prompts.expectFont(std::nullopt);
        QTest::mouseDClick(d->txtfn, Qt::LeftButton);
        EXPECT_EQ(d->txtfn->text(), "DejaVu Serif");
        prompts.expectColour(QColor(0, 0, 255));
        QTest::mouseDClick(d->txtcolor, Qt::LeftButton);
        // Blue is in the highest of the three bytes: 255 * 65536 = 16711680.
        EXPECT_EQ(d->txtcolor->text(), "16711680");
        d->txtcap->setText("Patient");
        // A text that is no number is taken as 0 on Apply, which the item's top shows below, while
        // the other fields are still applied.
        d->txttop->setText("abc");
        d->txtleft->setText("1000");
        QTest::mouseClick(d->cmdApply, Qt::LeftButton);
    });
    QLabel* name = designer->label("l03");
    QTest::mouseDClick(name, Qt::LeftButton, {}, QPoint(4, 4));
    // The checks that follow read what Apply did, so the test stops if the dialog never came up.
    ASSERT_TRUE(shown);
    EXPECT_EQ(name->text(), "Patient");
    EXPECT_EQ(item("l03")->top, 0);
    EXPECT_EQ(item("l03")->left, 1000);
    EXPECT_FALSE(name->font().bold());
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Delete through the item's menu, then Exit: LabHead is as it was.
    QTest::mouseClick(name, Qt::RightButton, {}, QPoint(4, 4));
    QAction* del = designer->Context->findChild<QAction*>("mnuDelete");
    ASSERT_NE(del, nullptr);
    // An open popup menu takes the mouse input, so it is hidden first and its action is then
    // triggered directly.
    designer->Context->hide();
    del->trigger();
    EXPECT_EQ(designer->label("l03"), nullptr);
    EXPECT_TRUE(designer->items().empty());
    QTest::mouseClick(designer->cmdExit, Qt::LeftButton);
    // Neither the caption applied in the dialog nor the deletion reached the table: the row is
    // still there under its first caption, Name.
    EXPECT_EQ(lab.number("select count(*) from labhead"), 1);
    EXPECT_EQ(lab.text("select lcaption from labhead where code = 'l03'"), "Name");
}

// Both designers load l03 from the same table but keep their changes to themselves until save.
// Placing in one and removing in the other must not show across.
TEST_P(BillSettingTest, TwoDesignersKeepTheirWorkingRowsApart) {
    receipts::BillSettingFrm a, b;
    ASSERT_TRUE(a.place(a.fg1, 2));
    EXPECT_EQ(a.items().size(), size_t(2));
    EXPECT_EQ(b.items().size(), size_t(1));
    // This removal stays in b, which is never saved, so a's save still writes l03 together with
    // the new item.
    b.remove("l03");
    EXPECT_EQ(a.items().size(), size_t(2));
    a.save();
    EXPECT_EQ(lab.number("select count(*) from labhead"), 2);
}

INSTANTIATE_TEST_SUITE_P(Databases, BillSettingTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
