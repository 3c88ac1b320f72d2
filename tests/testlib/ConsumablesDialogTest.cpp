// The consumables dialog of the three test editors.
#include <QTableView>

#include "EditorFixture.h"
#include "app/testlib/frmlabitemtest.h"
#include "platform/ui/Grid.h"

using namespace editortest;
using testlib::clslabitemtest;
using testlib::frmlabitemtest;

namespace {

class ConsumablesDialog : public LocalEditor {
protected:
    // The records go into Coll before show(), because showing the dialog is what loads them into
    // the grid. Waiting for the active window lets the focus changes and key presses of the tests
    // reach it.
    std::unique_ptr<frmlabitemtest> open(std::vector<clslabitemtest> items) {
        auto d = std::make_unique<frmlabitemtest>();
        d->Coll = std::move(items);
        d->show();
        QApplication::setActiveWindow(d.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }
    // Between them the records cover a whole amount, a fraction and an empty unit.
    const std::vector<clslabitemtest> three{
        {"I01", "Vacutainer", 1, "pc"}, {"I02", "Needle", 2.5, "ml"}, {"I03", "Slide", 4, ""}};
};

TEST_F(ConsumablesDialog, TheListComesBackAsHandedInWithoutNames) {
    auto d = open(three);
    EXPECT_TRUE(d->Coll.empty()) << "the load takes the records over";
    // One heading row, three records and a blank row for the next entry: 1 + 3 + 1 = 5. Without
    // records the same sum gives the 2 expected below.
    EXPECT_EQ(d->fgitem->rows(), 5);
    EXPECT_EQ(d->fgitem->textMatrix(2, 2), "2.5");
    QTest::mouseClick(d->cmdok, Qt::LeftButton);
    EXPECT_FALSE(d->quit);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Coll, (std::vector<clslabitemtest>{
                           {"I01", "", 1, "pc"}, {"I02", "", 2.5, "ml"}, {"I03", "", 4, ""}}));

    auto empty = open({});
    EXPECT_EQ(empty->fgitem->rows(), 2);
    QTest::mouseClick(empty->cmdok, Qt::LeftButton);
    EXPECT_TRUE(empty->Coll.empty());
}

TEST_F(ConsumablesDialog, F6RemovesTheRowAndTheLastRowStays) {
    auto d = open(three);
    d->fgitem->setFocus();
    // Row 0 is the heading, so row 2 holds I02; once it is gone, I03 moves up into row 2.
    d->fgitem->setCurrent(2, 0);
    QTest::keyClick(d->fgitem, Qt::Key_F6);
    EXPECT_EQ(d->fgitem->rows(), 4);
    EXPECT_EQ(d->fgitem->textMatrix(2, 0), "I03");
    auto one = open({{"I01", "Vacutainer", 1, ""}});
    one->fgitem->setFocus();
    one->fgitem->setCurrent(1, 0);
    QTest::keyClick(one->fgitem, Qt::Key_F6);
    // The first F6 takes out the only record; the second meets just the blank row, which has to
    // stay.
    QTest::keyClick(one->fgitem, Qt::Key_F6);
    EXPECT_GE(one->fgitem->rows(), 2);
    QTest::mouseClick(one->cmdok, Qt::LeftButton);
    EXPECT_TRUE(one->Coll.empty());
}

TEST_F(ConsumablesDialog, AnUnknownItemOpensTheItemListAndEscLeavesTheRowOut) {
    auto d = open({});
    QStringList listed;
    // Set up before the key press, since the list opens and closes within the Return below; listed
    // is captured by reference and is already filled when it is compared.
    whenActive("lISTfORM", [&listed](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 1).data().toString();
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    d->fgitem->setFocus();
    d->fgitem->setCurrent(1, 0);
    QTest::keyClicks(d->fgitem, "X");
    QTest::keyClick(d->Text1, Qt::Key_Return);
    EXPECT_EQ(listed, (QStringList{"Needle", "Slide", "Vacutainer"})) << "ordered by name";
    EXPECT_EQ(d->fgitem->textMatrix(1, 0), "");
    EXPECT_EQ(d->fgitem->textMatrix(1, 1), "");
    // After Esc the row has no code, so OK hands back no record for it.
    QTest::mouseClick(d->cmdok, Qt::LeftButton);
    EXPECT_TRUE(d->Coll.empty());
}

TEST_F(ConsumablesDialog, CancelAndTheWindowsBoxHandNothingBack) {
    for (bool byFrame : {false, true}) {
        auto d = open(three);
        if (byFrame)
            d->close();
        else
            QTest::mouseClick(d->cmdcancel, Qt::LeftButton);
        EXPECT_TRUE(d->quit);
    }
}

}  // namespace
