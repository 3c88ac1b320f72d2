// The label designer as the Label Printing entry opens it: its working tables, New,
// Open and Save, the canvas with its ruler and items, the mouse, the align commands,
// the item dialogs, the wizard, Print, Preview and the automatic label.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "SampleDeskFixture.h"
#include "app/core/SqlDialect.h"
#include "app/labels/LabelWorkingCopy.h"
#include "app/labels/Labelsettingwizard2.h"
#include "app/labels/labelsettingwizard1.h"
#include "app/labels/newadd.h"
#include "app/labels/newfield.h"
#include "app/labels/newlab.h"
#include "app/labels/newlprn.h"
#include "app/labels/newmini.h"
#include "app/masters/lISTfORM.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "zvTextBox.h"

using labeltest::SampleDeskTest;
using testsupport::LabBackend;

// Each test body runs once per database backend. The helpers drive the real dialogs and then read
// the designer's working tables over the lab connection, so a check compares what the canvas shows
// with what is stored. Places and sizes are inches in the tables, twips (1440 to the inch) in the
// drawing code and pixels in the mouse events; the tests convert between the three by hand.
class LabelDesigner : public SampleDeskTest {
protected:
    void SetUp() override {
        SampleDeskTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested for here before the database is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"tagmemo"});
    }

    // The main window is made on the first call and reused afterwards, so a second call repeats
    // the menu command in the same window. The result is null when no designer is found under it.
    labels::newlab* openDesigner() {
        if (!main_) {
            main_ = std::make_unique<shell::MDIForm1>();
            main_->resize(1400, 1000);
            main_->show();
            QApplication::setActiveWindow(main_.get());
        }
        main_->runMenu("mnulabelprinting");
        auto* d = main_->findChild<labels::newlab*>();
        // Inside the MDI area the designer's parent is its subwindow, so the subwindow is what
        // takes the size.
        if (d && d->parentWidget()) d->parentWidget()->resize(1000, 800);
        return d;
    }
    // New, through the sheet dialog.
    void newLabel(labels::newlab* d, const QString& code, const char* width = "2",
                  const char* height = "1", const char* across = "1", const char* down = "1") {
        // The handler has to be registered before the click below, because it fills in and closes
        // the sheet dialog while that click is still running. The code is typed as given, blanks
        // included, so a test can see it trimmed; the name is built from the trimmed code.
        testsupport::whenShown("newadd", [=](QWidget* w) {
            auto* s = static_cast<labels::newadd*>(w);
            s->lmcode->setText(code);
            s->lmname->setText("Name of " + code.trimmed());
            s->lwidth->setText(width);
            s->lheight->setText(height);
            s->lnbacross->setText(across);
            s->lNbDown->setText(down);
            s->savecomm->click();
        });
        d->newcomm_Click();
    }
    // Open, picking the label from the list (nullptr: Esc).
    void openLabel(labels::newlab* d, const char* code) {
        testsupport::whenShown("lISTfORM", [=](QWidget* w) {
            auto* list = static_cast<masters::lISTfORM*>(w);
            EXPECT_EQ(list->windowTitle(), "Select Label ");
            if (!code) {
                QTest::keyClick(list->grid(), Qt::Key_Escape);
                return;
            }
            // Codes are compared trimmed. When none matches, the current row is left as the list
            // set it and OK takes that one, so the caller should check mastcode afterwards.
            for (int r = 0; r < list->grid()->model()->rowCount(); ++r)
                if (list->grid()->model()->index(r, 0).data().toString().trimmed() == code)
                    list->setCurrentRow(r);
            list->OK_Click();
        });
        d->opencomm_Click();
    }
    // Gives the first column of the first row, or -1 when there is no row, so a missing row is not
    // mistaken for a count or a size of 0. A place can be negative by itself: an item dropped
    // partly off the label has a left below 0.
    double number(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = lab.conn->query(sql, params);
        return rs.eof() ? -1 : core::ToDbl(rs.value(0));
    }
    QString text(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = lab.conn->query(sql, params);
        return rs.eof() ? QStringLiteral("<none>") : core::ToStr(rs.value(0)).trimmed();
    }
    // A column of a working item row.
    double itemValue(labels::newlab* d, const QString& code, const char* column) {
        // top and left can clash with SQL keywords, so they go through SqlColumnName; other column
        // names are used as they are. The name becomes part of the statement, and only the code is
        // bound as a parameter.
        const QString c = QLatin1String(column);
        return number("select " + (c == "top" || c == "left" ? core::SqlColumnName(c) : c) +
                          " from " + d->ttable + " where code = ?",
                      {code});
    }
    static QPoint px(int twipsX, int twipsY) {
        return {ui::twipsToPixels(twipsX), ui::twipsToPixels(twipsY)};
    }
    // The mouse on an item: a press at a point of it, a release at a point of the canvas.
    static void press(QLabel* item, QPoint inItem = {3, 2}) {
        QTest::mousePress(item, Qt::LeftButton, {}, inItem);
    }
    // The release goes to the item that took the press, as Qt does while a button is held. The
    // canvas point is therefore mapped into the item's own coordinates and may lie outside its
    // rectangle.
    static void release(labels::newlab* d, QLabel* item, QPoint onCanvas) {
        QTest::mouseRelease(item, Qt::LeftButton, {}, item->mapFrom(d->Frame2, onCanvas));
    }
    // Press and release meet at the same canvas point, so the item keeps its place: the drop point
    // less the grab point is the old corner. What remains of the click is the change of selection.
    static void click(labels::newlab* d, QLabel* item) {
        press(item);
        release(d, item, item->mapTo(d->Frame2, QPoint(3, 2)));
    }
    // The box frame is the visible mark of selection; the sel column of the working row is the
    // stored one.
    static bool bordered(QLabel* item) { return item->frameShape() == QFrame::Box; }
};

TEST_P(LabelDesigner, TheMenuOpensOneDesignerForManagersAndRefusesOtherRoles) {
    labels::newlab* d = openDesigner();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Labels");
    EXPECT_FALSE(d->isModal());
    // Running the menu command again must not add a second designer while one is open.
    openDesigner();
    EXPECT_EQ(main_->findChildren<labels::newlab*>().size(), 1);
    struct Caption {
        QPushButton* button;
        const char* text;
    };
    const Caption captions[] = {{d->newcomm, "New "},
                                {d->opencomm, "Open"},
                                {d->datacomm, "Data"},
                                {d->settcomm, "Settings"},
                                {d->textcomm, "Text"},
                                {d->fieldcomm, "Field"},
                                {d->cmdautolabel, "Create Auto Label 2*1"},
                                {d->algleftcomm, "Align Left"},
                                {d->altopcomm, "Align Top"},
                                {d->msizecomm, "Make Same Size"},
                                {d->delcomm, "Delete"},
                                {d->savecomm, "Save"},
                                {d->prncomm, "Print"},
                                {d->prvcomm, "Preview"},
                                {d->exitcomm, "Exit"},
                                {d->wizcomm, "&Wizard"}};
    for (const Caption& c : captions) EXPECT_EQ(c.button->text(), c.text);
    // isVisibleTo asks whether the control would show if the designer did, so the result does not
    // depend on the window really being on screen.
    EXPECT_FALSE(d->prvcomm->isVisibleTo(d));
    EXPECT_FALSE(d->wizcomm->isVisibleTo(d));
    EXPECT_FALSE(d->Frame2->isVisibleTo(d));
    // The answer is queued before the windows close, because closing asks at once. The first
    // designer must be gone before the refused command runs, or the last check would find it.
    prompts.expectMessage("Do U Want To Save Label", ui::No);
    main_->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();

    // The role is changed while the main window stays open, so this shows that the menu command
    // looks at the role each time it runs.
    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    main_->runMenu("mnulabelprinting");
    EXPECT_TRUE(main_->findChildren<labels::newlab*>().isEmpty());
}

TEST_P(LabelDesigner, EveryDesignerHasWorkingTablesOfItsOwnAndEveryWayOutDropsThem) {
    // Both designers live at once on one connection, which is why their table names have to
    // differ. The tables are already there before either window is shown.
    auto first = std::make_unique<labels::newlab>();
    auto second = std::make_unique<labels::newlab>();
    for (labels::newlab* d : {first.get(), second.get()}) {
        EXPECT_TRUE(d->ttable1.startsWith("xttmpmastab", Qt::CaseInsensitive));
        EXPECT_TRUE(d->ttable.startsWith("xttmplab", Qt::CaseInsensitive));
        EXPECT_TRUE(lab.conn->tableExists(d->ttable));
        EXPECT_TRUE(lab.conn->tableExists(d->ttable1));
    }
    EXPECT_NE(first->ttable, second->ttable);
    EXPECT_NE(first->ttable1, second->ttable1);
    // The names are copied before the window closes, so the checks after it do not rely on what
    // the designer still holds.
    const QString items = first->ttable;
    const QString sheet = first->ttable1;
    first->show();
    prompts.expectMessage("Do U Want To Save Label", ui::No);
    QTest::keyClick(first.get(), Qt::Key_Escape);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(lab.conn->tableExists(items));
    EXPECT_FALSE(lab.conn->tableExists(sheet));
    // The mask keeps the three low bits, which hold the set of buttons, and drops any icon or
    // default button added to the style.
    EXPECT_EQ(prompts.asked().back().style & 7, ui::YesNo);

    // The second designer leaves by its Exit button, the first by Esc; each way asks the same
    // question and drops the tables.
    const QString items2 = second->ttable;
    second->show();
    prompts.expectMessage("Do U Want To Save Label", ui::No);
    second->exitcomm->click();
    EXPECT_FALSE(lab.conn->tableExists(items2));
}

TEST_P(LabelDesigner, NewDrawsTheLabelAtItsSizeWithItsRuler) {
    labels::newlab* d = openDesigner();
    // Exit in the sheet dialog: no label, and the canvas stays hidden.
    testsupport::whenShown("newadd",
                           [](QWidget* w) { static_cast<labels::newadd*>(w)->exitcomm->click(); });
    d->newcomm_Click();
    EXPECT_EQ(d->mastcode, "");
    EXPECT_FALSE(d->Frame2->isVisibleTo(d));

    // Only the outer blanks go: "  L 1 " becomes "L 1", with the inner one kept.
    newLabel(d, "  L 1 ");
    EXPECT_EQ(d->mastcode, "L 1");
    EXPECT_EQ(text("select code from " + d->ttable1), "L 1");
    EXPECT_TRUE(d->wizcomm->isVisibleTo(d));
    // The sheet is 2 by 1 inches, so the canvas is 2880 by 1440 twips, or 192 by 96 pixels at 15
    // twips each. Its top at 3361 is one twip below the end of the longest ruler mark, 2880 + 480
    // = 3360.
    EXPECT_EQ(d->Frame2->geometry(),
              QRect(0, ui::twipsToPixels(3361), ui::twipsToPixels(2880), ui::twipsToPixels(1440)));
    std::vector<std::pair<int, int>> top;    // x, length
    std::vector<std::pair<int, int>> right;  // y, length
    // 2880 plays two parts here: it is the height where the top marks start, and also the label's
    // right edge, where the side marks start. Telling vertical lines from horizontal ones keeps
    // the two rulers apart. With another label width the second filter would need another x.
    for (const QLine& l : d->rulerLines()) {
        if (l.y1() == 2880 && l.x1() == l.x2()) top.emplace_back(l.x1(), l.y2() - l.y1());
        if (l.y1() == l.y2() && l.x1() == 2880 && l.y1() >= 3360)
            right.emplace_back(l.y1() - 3360, l.x2() - l.x1());
    }
    // One mark per tenth of an inch (144 twips), both ends included: 2880 / 144 + 1 = 21 across
    // and 1440 / 144 + 1 = 11 down.
    ASSERT_EQ(top.size(), 21u);
    ASSERT_EQ(right.size(), 11u);
    for (int i = 0; i <= 20; ++i) {
        const int x = i * 144;
        // Whole inches get the long mark, half inches the middle one, other tenths the short one.
        // Mark 10 is at 1440 and is 480 long, mark 5 at 720 is 240, mark 3 at 432 is 120. The inch
        // is tested first because 1440 also divides by 720.
        const int length = x % 1440 == 0 ? 480 : x % 720 == 0 ? 240 : 120;
        EXPECT_EQ(top[i], std::make_pair(x, length)) << i;
    }
    EXPECT_EQ(right[0].second, 480);
    EXPECT_EQ(right[5], std::make_pair(720, 240));
    EXPECT_EQ(right[10], std::make_pair(1440, 480));
    EXPECT_EQ(right[1].second, 120);
    EXPECT_EQ(d->lcount, int(d->rulerLines().size()));
}

// New, items, the mouse, the align commands, Save, Print, Open and the automatic
// label, in one body on each database.
TEST_P(LabelDesigner, ALabelIsDesignedSavedPrintedAndOpenedAgain) {
    labels::newlab* d = openDesigner();
    newLabel(d, "L1", "2.5", "1", "3", "8");
    // Item codes come from the clock: 14:25:03 gives mcd142503. Holding the time still makes the
    // three new items want the same code, which the designer must resolve. It has to be set before
    // the first item is made.
    d->clock = [] { return QTime(14, 25, 3); };
    // The click sets the point where new items go. Nothing moves it between the three buttons, so
    // the items start stacked on one spot, at pixel (20, 10).
    QTest::mouseClick(d->Frame2, Qt::LeftButton, {}, px(300, 150));
    EXPECT_DOUBLE_EQ(d->lcurrentx, 300);
    EXPECT_EQ(d->lcurrenty, 150);
    d->textcomm->click();
    d->textcomm->click();
    d->fieldcomm->click();
    const QList<QLabel*> made = d->itemControls();
    ASSERT_EQ(made.size(), 3);
    QLabel* a = made[0];
    QLabel* b = made[1];
    QLabel* f = made[2];
    // a was made first, so the first working row is taken as its row.
    const QString ca = d->workingCopy().items("L1")[0].code;
    // Three items in one second: three codes.
    QStringList codes;
    for (const labels::LabelItem& i : d->workingCopy().items("L1")) codes << i.code;
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), 3);
    EXPECT_TRUE(codes.contains("mcd142503"));
    EXPECT_EQ(a->text(), "Click To Enter Text");
    EXPECT_EQ(f->text(), "Field Value");
    EXPECT_EQ(a->geometry(),
              QRect(px(300, 150), QSize(ui::twipsToPixels(1365), ui::twipsToPixels(195))));
    // After an item is added smcode holds its code, here that of the field, the last one made.
    const QString cf = d->smcode;
    EXPECT_NEAR(itemValue(d, cf, "width"), 780 / 1440.0, 1e-9);
    EXPECT_NEAR(itemValue(d, cf, "height"), 195 / 1440.0, 1e-9);
    EXPECT_NEAR(itemValue(d, cf, "left"), 300 / 1440.0, 1e-9);
    // "Field Value" is only shown on the canvas; the caption column of a new field stays empty.
    EXPECT_EQ(text("select scaption from " + d->ttable + " where code = ?", {cf}), "");

    // Pressing selects and shows a border; pressing again unselects.
    click(d, a);
    EXPECT_TRUE(bordered(a));
    EXPECT_EQ(text("select sel from " + d->ttable + " where code = ?", {ca}), "T");
    click(d, a);
    EXPECT_FALSE(bordered(a));
    EXPECT_EQ(text("select sel from " + d->ttable + " where code = ?", {ca}), "F");

    // A drop on the empty canvas stores (y - dragy) / 1440, (x - dragx) / 1440.
    press(b, QPoint(4, 2));
    release(d, b, QPoint(150, 40));
    const QString cb = d->smcode;
    EXPECT_NEAR(itemValue(d, cb, "left"), (150 * 15 - 4 * 15) / 1440.0, 1e-9);
    EXPECT_NEAR(itemValue(d, cb, "top"), (40 * 15 - 2 * 15) / 1440.0, 1e-9);
    EXPECT_EQ(b->pos(), QPoint(146, 38));
    // Dropped on another item it stays.
    press(b);
    release(d, b, f->geometry().center());
    EXPECT_EQ(b->pos(), QPoint(146, 38));
    EXPECT_TRUE(bordered(b) == false);  // b: two presses
    // Partly off the label: a negative place is stored as it is.
    press(b, QPoint(40, 2));
    release(d, b, QPoint(10, 40));
    EXPECT_NEAR(itemValue(d, cb, "left"), (10 * 15 - 40 * 15) / 1440.0, 1e-9);
    EXPECT_LT(b->x(), 0);
    click(d, b);  // unselected again: three presses

    // a, f and b selected, b the reference.
    click(d, a);
    click(d, f);
    click(d, b);
    // The checks that follow compare with b, so they mean nothing if another item is the
    // reference.
    ASSERT_EQ(d->smcode, cb);
    d->algleftcomm->click();
    for (const QString& c : {ca, cf})
        EXPECT_NEAR(itemValue(d, c, "left"), itemValue(d, cb, "left"), 1e-9);
    EXPECT_EQ(a->x(), b->x());
    d->altopcomm->click();
    EXPECT_NEAR(itemValue(d, ca, "top"), itemValue(d, cb, "top"), 1e-9);
    const double fLeft = itemValue(d, cf, "left");
    d->msizecomm->click();
    // The field was 780 twips wide and takes the 1365 of the text item b.
    EXPECT_NEAR(itemValue(d, cf, "width"), 1365 / 1440.0, 1e-9);
    EXPECT_NEAR(itemValue(d, cf, "left"), fLeft, 1e-9);  // sizes only
    // With the reference unselected the commands change nothing.
    click(d, b);
    const double aTop = itemValue(d, ca, "top");
    d->altopcomm->click();
    d->msizecomm->click();
    EXPECT_NEAR(itemValue(d, ca, "top"), aTop, 1e-9);
    EXPECT_NEAR(itemValue(d, ca, "width"), 1365 / 1440.0, 1e-9);
    // Delete: only a selected item, its row and its control together.
    d->delcomm->click();
    EXPECT_TRUE(d->workingCopy().hasItem(cb, "L1"));
    EXPECT_TRUE(b->isVisibleTo(d->Frame2));
    click(d, b);
    // a and f are still selected at this point, yet the save below stores two rows: Delete takes
    // the item pressed last, not the whole selection.
    d->delcomm->click();
    EXPECT_FALSE(d->workingCopy().hasItem(cb, "L1"));
    EXPECT_FALSE(b->isVisibleTo(d->Frame2));

    prompts.expectMessage("Saved");
    d->savecomm->click();
    EXPECT_EQ(number("select count(*) from minilabel where mcode = 'L1'"), 2);
    EXPECT_EQ(number("select count(*) from labelmast where code = 'L1'"), 1);
    EXPECT_EQ(number("select horzlnum from labelmast where code = 'L1'"), 3);
    // Text and field items made in the designer are stored with a null narrow bar width, not 0.
    EXPECT_EQ(number("select count(*) from minilabel where nbarwidth is not null"), 0);
    EXPECT_EQ(d->itemControls().size(), 2);  // the working copy stays

    // Print saves, then shows the printing screen with nothing preset.
    prompts.expectMessage("Saved");
    d->prncomm->click();
    labels::newlprn* printing = nullptr;
    // The printing screen is still up after the click returns, so it is looked for among the top
    // level windows. The cast relies on the object name alone, which is why the name is tested
    // first.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "newlprn" && w->isVisible())
            printing = static_cast<labels::newlprn*>(w);
    ASSERT_TRUE(printing);
    EXPECT_EQ(printing->labsel->text(), "");
    printing->close();

    // Open again: the earlier controls go, the stored items come back.
    openLabel(d, "L1");
    EXPECT_EQ(d->mastcode, "L1");
    EXPECT_EQ(d->itemControls().size(), 2);
    EXPECT_EQ(number("select count(*) from " + d->ttable), 2);
    // 2.5 has an exact binary form, so plain equality holds here; the places above need a
    // tolerance.
    EXPECT_EQ(number("select width from " + d->ttable1), 2.5);

    // The automatic label: written when missing, replaced whole on Yes.
    exec("delete from minilabel where mcode = 'lab2*1'");
    exec("delete from labelmast where code = 'lab2*1'");
    prompts.expectMessage("Data Saved Successfully");
    d->cmdautolabel->click();
    // 99 marks the rows now stored. After No the eight marked rows must still be there; after Yes
    // none may be left, and the count must be 8 again, not 16.
    exec("update minilabel set nochar = 99 where mcode = 'lab2*1'");
    const QString question = "Auto Label is already exists \r\n Do you want to override?";
    prompts.expectMessage(question, ui::No);
    d->cmdautolabel->click();
    EXPECT_EQ(prompts.asked().back().style, ui::YesNo + ui::Question);
    EXPECT_EQ(number("select count(*) from minilabel where nochar = 99"), 8);
    prompts.expectMessage(question, ui::Yes);
    d->cmdautolabel->click();
    EXPECT_EQ(number("select count(*) from labelmast where code = 'lab2*1'"), 1);
    EXPECT_EQ(number("select count(*) from minilabel where mcode = 'lab2*1'"), 8);
    EXPECT_EQ(number("select count(*) from minilabel where nochar = 99"), 0);
    EXPECT_EQ(d->mastcode, "L1");  // the working copy is left alone

    // Its items are stored without codes: opened, each gets one of its own.
    openLabel(d, "lab2*1");
    // The set drops empty and repeated codes, so a size of 8 means that each item got a code and
    // no two share one. Working rows are looked up by code, so a shared one would mix two items
    // up.
    QSet<QString> autoCodes;
    for (const labels::LabelItem& i : d->workingCopy().items("lab2*1"))
        if (!i.code.isEmpty()) autoCodes.insert(i.code);
    EXPECT_EQ(autoCodes.size(), 8);
}

TEST_P(LabelDesigner, OpenShowsABarcodeAsItsPlaceholderAndKeepsItemsOfOtherTypes) {
    labels::newlab* d = openDesigner();
    // With no label stored, Open gives this message and shows no list, so openLabel, which waits
    // for the list, is not used here.
    prompts.expectMessage("No Labels are saved. Please add a new label");
    d->opencomm_Click();
    EXPECT_EQ(d->mastcode, "");

    exec(
        "insert into labelmast (code, name, width, height, tablename) values ('B1', 'Bars', 2, "
        "1, 'labm')");
    // The rows go straight into the stored table so that they can include what the designer does
    // not make itself: two barcodes on one label and an item of the unknown type X.
    const QString cols = "(code, mcode, tag, scaption, type, " + core::SqlColumnName("top") + ", " +
                         core::SqlColumnName("left") + ", width, height, nochar)";
    exec("insert into minilabel " + cols +
         " values ('C1', 'B1', 'labno', '', 'I', 0.2, 0.1, 1.5, "
         "0.3, 10)");
    exec("insert into minilabel " + cols +
         " values ('C2', 'B1', 'labno', '', 'I', 0.5, 0.1, 1.5, "
         "0.3, 10)");
    exec("insert into minilabel " + cols + " values ('C3', 'B1', 'x', 'x', 'X', 0, 0, 1, 1, 1)");
    exec("insert into minilabel " + cols +
         " values ('C4', 'B1', 'patname', '', 'L', 0.1, 0.2, "
         "1, 0.13, 20)");
    exec("insert into minilabel " + cols +
         " values ('C5', 'B1', '', 'Lab', 'L', 0.8, 0.2, "
         "1, 0.13, 20)");
    openLabel(d, "B1");
    EXPECT_EQ(d->gridtable, "labm");
    EXPECT_TRUE(d->talbar->isVisibleTo(d->Frame2));
    EXPECT_EQ(d->talbar->text(), "Barcode");
    QStringList captions;
    for (QLabel* l : d->itemControls()) captions << l->text();
    captions.sort();
    // Five stored items give three controls: both barcodes share talbar, and the X item has none.
    // A field shows its tag after an ampersand, a plain text its caption. The list is sorted so
    // that the order of the controls does not matter.
    EXPECT_EQ(captions, QStringList({"&patname", "Barcode", "Lab"}));
    // C2 at 0.5 inch gives 720 twips, or 48 pixels; C1 at 0.2 inch would give 19.
    EXPECT_EQ(d->talbar->y(), ui::twipsToPixels(0.5 * 1440));  // the one read last
    prompts.expectMessage("Saved");
    d->savecomm_Click();
    // Save writes the working rows, not the controls, so the second barcode and the X item survive
    // although the canvas has no control of their own for them.
    EXPECT_EQ(number("select count(*) from minilabel where mcode = 'B1'"), 5);
    EXPECT_EQ(text("select tablename from labelmast where code = 'B1'"), "labm");
    // A stored item without a narrow bar width comes back with 0.
    EXPECT_EQ(number("select nbarwidth from minilabel where code = 'C1'"), 0);

    // Esc in the list: an empty working copy, no label, the canvas as it was.
    openLabel(d, nullptr);
    EXPECT_EQ(d->mastcode, "");
    EXPECT_EQ(number("select count(*) from " + d->ttable), 0);
    EXPECT_EQ(d->itemControls().size(), 3);
    // The three old controls are still on the canvas, but without a label code Save must refuse
    // and return false. Writing the empty working copy would wipe the stored items of B1.
    prompts.expectMessage("There is no label to save. Please add a new label or open one");
    EXPECT_FALSE(d->savecomm_Click());
    EXPECT_EQ(number("select count(*) from minilabel where mcode = 'B1'"), 5);
}

TEST_P(LabelDesigner, AFailingSaveLeavesTheStoredLabelAsItWas) {
    labels::newlab* d = openDesigner();
    newLabel(d, "S1");
    d->textcomm_Click();
    prompts.expectMessage("Saved");
    d->savecomm_Click();
    // A second sheet row of the same code cannot be stored beside the first.
    exec("create unique index ix_lm_code_test on labelmast (code)");
    exec("insert into " + d->ttable1 + " (code) values ('S1')");
    // A second text item makes the working copy differ from the stored label, so a save that got
    // only half way would show in the item count.
    d->textcomm_Click();
    // The error text comes from the database and differs between backends, so no fixed message is
    // expected.
    prompts.allowAnyMessage();
    // guarded catches the error and returns false. The stored items must then number one: two
    // would mean that the new items stayed, none that the old ones were deleted and not brought
    // back.
    EXPECT_FALSE(ui::guarded("test", [&] { d->savecomm_Click(); }));
    EXPECT_EQ(number("select count(*) from minilabel where mcode = 'S1'"), 1);
    EXPECT_EQ(number("select count(*) from labelmast where code = 'S1'"), 1);
    // MariaDB wants the table named when an index is dropped; the local file database does not.
    exec("drop index ix_lm_code_test" + QString(lab.maria ? " on labelmast" : ""));
}

TEST_P(LabelDesigner, ADoubleClickEditsTheItemInItsDialogAndTheCanvasFollows) {
    labels::newlab* d = openDesigner();
    newLabel(d, "E1");
    d->textcomm_Click();
    QLabel* t = d->itemControls().back();
    const QString ct = d->smcode;
    testsupport::whenShown("newmini", [&](QWidget* w) {
        auto* m = static_cast<labels::newmini*>(w);
        // The dialog is given the label's size in twips, 2 by 1 inches here.
        EXPECT_EQ(m->MAINLABWID, 2880);
        EXPECT_EQ(m->MAINLABHT, 1440);
        m->lcaption->setText("Patient");
        // The dialog takes inches: 0.5 becomes 720 twips, or 48 pixels, on the canvas. The values
        // reach the item only because the dialog is left through exitcomm_Click.
        m->lleft->setText("0.5");
        m->exitcomm_Click();
    });
    QTest::mouseDClick(t, Qt::LeftButton, {}, QPoint(3, 2));
    EXPECT_EQ(t->text(), "Patient");
    EXPECT_EQ(t->x(), ui::twipsToPixels(720));
    EXPECT_FALSE(bordered(t));
    EXPECT_EQ(text("select scaption from " + d->ttable + " where code = ?", {ct}), "Patient");

    d->fieldcomm_Click();
    QLabel* f = d->itemControls().back();
    testsupport::whenShown("newfield", [&](QWidget* w) {
        auto* m = static_cast<labels::newfield*>(w);
        m->lcaption->setText("labno");
        m->exitcomm_Click();
    });
    QTest::mouseDClick(f, Qt::LeftButton, {}, QPoint(3, 2));
    // The dialog takes the bare field name; the ampersand is added for display only.
    EXPECT_EQ(f->text(), "&labno");
    // Closed by its frame the dialog hands back nothing.
    testsupport::whenShown("newfield", [&](QWidget* w) {
        static_cast<labels::newfield*>(w)->lcaption->setText("other");
        w->close();
    });
    QTest::mouseDClick(f, Qt::LeftButton, {}, QPoint(3, 2));
    EXPECT_EQ(f->text(), "&labno");
}

TEST_P(LabelDesigner, TheWizardPlacesOneFieldItemPerChosenName) {
    labels::newlab* d = openDesigner();
    newLabel(d, "W1");
    // This row takes the first wizard code beforehand. It has no tag, which later separates it
    // from the items the wizard places.
    exec("insert into " + d->ttable + " (code, mcode, type) values ('MCD00001', 'W1', 'L')");
    testsupport::whenShown("labelsettingwizard1", [&](QWidget* w) {
        auto* s = static_cast<labels::labelsettingwizard1*>(w);
        // Choosing Option2 and then Option1 shows that going back sets tabname again and does not
        // keep the other source.
        s->Option2->click();
        s->Option1->click();
        EXPECT_EQ(s->tabname, "PATIENT");
        // The handler for the second page is registered inside the first, before Command1 opens
        // that page.
        testsupport::whenShown("Labelsettingwizard2", [&](QWidget* w2) {
            auto* s2 = static_cast<labels::Labelsettingwizard2*>(w2);
            int name = -1;
            for (int r = 0; r < s2->fg1->rows(); ++r)
                if (s2->fg1->textMatrix(r, 0).compare("name", Qt::CaseInsensitive) == 0) name = r;
            // A failed ASSERT here leaves only this handler, not the test.
            ASSERT_GE(name, 0);
            s2->fg1->setFocus();
            s2->fg1->setCurrentCell(name, 0);
            EXPECT_TRUE(s2->fg3->isVisibleTo(s2));
            QTest::keyClick(s2->fg1, Qt::Key_Return);
            QTest::keyClick(s2->fg1, Qt::Key_Return);
            s2->fg1->setCurrentCell(0, 0);
            s2->pickCurrent();
            s2->fg2->setFocus();
            // F6 acts on the third row of the chosen names, index 2, and that entry comes back
            // empty.
            s2->fg2->setCurrentCell(2, 0);
            QTest::keyClick(s2->fg2, Qt::Key_F6);
            s2->Command3->click();
        });
        s->Command1->click();
    });
    d->wizcomm->click();
    EXPECT_EQ(d->gridtable, "PATIENT");
    // Three entries but two placed items: an empty name in wizfields gets no item.
    EXPECT_EQ(d->wizfields.size(), 3);
    EXPECT_EQ(d->wizfields[2], "");
    EXPECT_TRUE(d->fldgrid->isVisibleTo(d));
    std::vector<labels::LabelItem> placed;
    for (const labels::LabelItem& i : d->workingCopy().items("W1"))
        if (!i.tag.isEmpty()) placed.push_back(i);
    ASSERT_EQ(placed.size(), 2u);
    // Items are ordered by their place, so the checks do not depend on the order in which the rows
    // are read.
    std::sort(placed.begin(), placed.end(),
              [](const auto& x, const auto& y) { return x.top < y.top; });
    // MCD00001 is the label's already: the new codes skip it.
    EXPECT_EQ(placed[0].code, "MCD00002");
    EXPECT_EQ(placed[1].code, "MCD00003");
    // The first item sits at 400 twips and the next 300 lower, both measured from the top of the
    // label.
    EXPECT_NEAR(placed[0].top, 400 / 1440.0, 1e-9);
    EXPECT_NEAR(placed[1].top, 700 / 1440.0, 1e-9);
    EXPECT_NEAR(placed[0].left, 200 / 1440.0, 1e-9);
    EXPECT_EQ(placed[0].tag.trimmed().toLower(), "name");
    EXPECT_EQ(placed[0].nochar, 30);

    // Cancel asks with No first; the designer places nothing.
    testsupport::whenShown("labelsettingwizard1", [&](QWidget* w) {
        prompts.expectMessage("Are You Sure You Want to exit the Wizard", ui::Yes);
        static_cast<labels::labelsettingwizard1*>(w)->Command2->click();
    });
    d->wizcomm->click();
    EXPECT_EQ(prompts.asked().back().style, ui::YesNo + ui::DefaultButton2);
    // The names from the earlier run must be cleared too, or a cancelled wizard would still have
    // something to place.
    EXPECT_TRUE(d->wizfields.isEmpty());

    // A source that cannot be read is logged and shown.
    exec("drop table if exists CONSMAST");
    bool detailsShown = false;
    testsupport::whenShown("labelsettingwizard1", [&](QWidget* w) {
        auto* s = static_cast<labels::labelsettingwizard1*>(w);
        s->Option2->click();
        testsupport::whenShown("frmDetailError", [&](QWidget* e) {
            detailsShown = true;
            e->close();
        });
        s->Command1->click();
    });
    d->wizcomm->click();
    EXPECT_TRUE(detailsShown);
    QFile log(core::app().errorLogFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("While Pressing wizcomm"));
}

TEST_P(LabelDesigner, PreviewHandsTheStoredLabelAndItsQueryToThePreview) {
    labels::newlab* d = openDesigner();
    newLabel(d, "P1", "2", "1", "2", "2");
    d->textcomm_Click();
    // The query is put into the working sheet row by hand. It reaches the preview only because
    // Preview saves first and then reads the stored label.
    exec("update " + d->ttable1 + " set lquery = 'select labno from labm' where code = 'P1'");
    booking("LB0000001", "One", today());
    labels::LabelJob shown;
    int previews = 0;
    // labelPreview returns a reference to one shared handler. The copy kept here puts the old one
    // back before the first ASSERT; otherwise a failed check would leave a handler that points at
    // dead local variables.
    auto saved = labels::labelPreview();
    labels::labelPreview() = [&](const labels::LabelJob& job) {
        shown = job;
        ++previews;
    };
    prompts.expectMessage("Saved");
    // The button is hidden in the designer, so its handler is called directly.
    d->prvcomm_Click();
    labels::labelPreview() = saved;
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(shown.sheet.code, "P1");
    EXPECT_EQ(shown.sheet.horzlnum, 2);
    EXPECT_EQ(shown.items.size(), 1u);
    ASSERT_TRUE(shown.records && shown.records->isOpen());
    // One booking was made, so the label's query must give one record, still readable after the
    // preview call has returned.
    EXPECT_EQ(shown.records->recordCount(), 1);
}

// The suffix from labBackendName tells in the test's name which database a failure belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, LabelDesigner,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
