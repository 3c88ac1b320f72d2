/*
 * Drives the register search window frmSrchpat through its own widgets, on a database with four
 * bookings, and checks what it shows, opens, asks and writes. RegisterScreen seeds the bookings
 * before a test and closes the windows after it. The row helpers read the member grid, so they can
 * be used only once openRegister, or the test itself, has set it. Message boxes are announced to
 * prompts, with their answers, before the key that raises them. Most tests compare the grid with
 * the tables, since a key may change both.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "RegisterFixture.h"
#include "app/booking/BookingServices.h"
#include "app/booking/RegisterServices.h"
#include "app/booking/SearchScreenParts.h"
#include "app/booking/frmSrchpat.h"
#include "app/booking/frmnewSrchpat.h"
#include "app/labreport/testsupto.h"
#include "app/results/frmtestsupto.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "support/WhenShown.h"

using namespace booking;
using namespace bookingtest;

namespace {

class RegisterScreen : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so the
        // seeding has to be stopped here as well.
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        addPatient("P1", "Kevin O'Brien", 15, "M");
        addPatient("P2", "Asha Rao", 30, "F");
        // Times are fractions of a day from midnight: 10.0 / 24 is 10:00, so newest first gives
        // L03, L02, L01. L04 lies three days back, outside today's list. L01 has a value on both
        // its tests, L02 on one of two and L03 on none, which gives the row colours something to
        // tell apart.
        const base::DateTime today = now.datePart();
        addBooking("L01", today.addDays(10.0 / 24), "P1",
                   {{"CBC", "Y", "N", "12"}, {"GLU", "Y", "N", "90"}});
        addBooking("L02", today.addDays(11.0 / 24), "P2",
                   {{"CBC", "Y", "N", "12"}, {"GLU", "N", "N", ""}});
        addBooking("L03", today.addDays(12.0 / 24), "P2", {{"CBC", "N", "N", ""}});
        addBooking("L04", today.addDays(-3), "P2", {{"CBC", "Y", "Y", "1"}});
    }
    void TearDown() override {
        // Reaches only free-standing windows, since one inside the main window is not top level.
        // The list is a copy, so closing windows does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSrchpat" || w->objectName() == "frmnewSrchpat") w->close();
        // Deleting a null instance does nothing, so tests that opened neither window pass here
        // too. The base tear-down comes last because a closing register still writes its column
        // widths to the database.
        delete frmSrchpat::instance();
        delete frmnewSrchpat::instance();
        RegisterTest::TearDown();
    }
    template <typename T>
    static T* c(QWidget* w, const char* name) {
        // Looks through all descendants by type and object name. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value; a miss is recorded and null goes back
        // to the caller.
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Also sets grid, so the row helpers work straight after this call.
    frmSrchpat* openRegister() {
        frmSrchpat* w = frmSrchpat::openShared();
        grid = c<ui::Grid>(w, "Display");
        // Keys reach a screen's preview only in the active window.
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Starts below the headings and runs through the empty last row, which is why the expected
    // lists end in "".
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r) out << grid->textMatrix(r, col).trimmed();
        return out;
    }
    // Gives -1 when the lab number is not listed. A new search can move the rows, so a row number
    // is good only until then.
    int rowOf(const QString& labno) const {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 1).trimmed() == labno) return r;
        return -1;
    }
    // The key acts on the grid's current row, so focus and current cell are set before it is sent.
    void key(QWidget* w, int row, Qt::Key k) {
        grid->setFocus();
        grid->setCurrent(row, 1);
        QTest::keyClick(grid, k);
        (void)w;
    }
    // Both tunings are needed: with compapprove alone, F8 is still refused with the message about
    // the tuning. Each user becomes one row of the approval list.
    void approvalOn(const QStringList& users = {"tester"}) {
        lab.setSetting("reqaproval", "Y");
        lab.setSetting("compapprove", "Y");
        for (const QString& u : users)
            lab.conn->execute("insert into Lab_Approval_SelectedUsers (ApprovalUser) values (?)",
                              {u});
    }
    // Belongs to the open window and is valid only as long as that window; null until a test opens
    // one.
    ui::Grid* grid = nullptr;
};

}  // namespace

TEST_P(RegisterScreen, TheMenuPrintReportsAndPerformTestOpenOneSharedWindow) {
    shell::MDIForm1 main;
    ASSERT_TRUE(main.menuAction("mnutest")->isEnabled());
    main.runMenu("mnutest");
    frmSrchpat* w = frmSrchpat::instance();
    ASSERT_TRUE(w);
    // The menu opened the window, not openRegister, so grid has to be set by hand before column
    // can be used.
    grid = c<ui::Grid>(w, "Display");
    EXPECT_EQ(w->windowTitle(), "Search ");
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    // Today's, newest first, all views.
    EXPECT_EQ(column(1), (QStringList{"L03", "L02", "L01", ""}));
    EXPECT_TRUE(c<QRadioButton>(w, "OptToday")->isChecked());
    EXPECT_TRUE(c<QRadioButton>(w, "OptAll")->isChecked());
    EXPECT_EQ(c<QLabel>(w, "result")->text(), "Total Match = 3");

    // The other openings bring the same window forward without searching again.
    addBooking("L05", now, "P1", {});
    // L05 is already stored, so a fresh search would count 4. The unchanged 3 after the click
    // shows that none was made.
    labreport::testsupto reports;
    auto* searchbut = c<QPushButton>(&reports, "searchbut");
    ASSERT_TRUE(searchbut->isEnabled());
    searchbut->click();
    EXPECT_EQ(frmSrchpat::instance(), w);
    EXPECT_EQ(c<QLabel>(w, "result")->text(), "Total Match = 3");

    // With N, Command3 leads to this same register, so the main window must still hold a single
    // subwindow afterwards.
    lab.setSetting("lbdno", "N");
    results::frmtestsupto perform;
    auto* command3 = c<QPushButton>(&perform, "Command3");
    ASSERT_TRUE(command3->isEnabled());
    perform.show();
    command3->click();
    EXPECT_FALSE(perform.isVisible());
    EXPECT_EQ(frmSrchpat::instance(), w);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);

    // With department numbers (the default) Perform Test opens the department-wise search.
    lab.setSetting("lbdno", "");
    // Row and cached entry both go, so that the next reading finds no value at all and takes the
    // default. An entry left in the cache could still answer for the deleted row.
    lab.conn->execute("delete from systun where code = 'lbdno'");
    core::SettingsCachePtr()->remove("lbdno");
    perform.show();
    command3->click();
    ASSERT_TRUE(frmnewSrchpat::instance());
    EXPECT_EQ(frmnewSrchpat::instance()->windowTitle(), "Search ");

    // Perform Test opened from the menu leaves no empty frame behind in the main window.
    main.runMenu("mnuperftest");
    // QMdiArea wraps a form in a QMdiSubWindow, so the form is found through sub->widget(), and
    // its parentWidget() is the frame that must vanish with it. The two forms above had no such
    // frame.
    results::frmtestsupto* inside = nullptr;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (auto* f = qobject_cast<results::frmtestsupto*>(sub->widget())) inside = f;
    ASSERT_TRUE(inside);
    c<QPushButton>(inside, "Command3")->click();
    EXPECT_TRUE(inside->isHidden());
    EXPECT_FALSE(inside->parentWidget()->isVisible());
}

TEST_P(RegisterScreen, RowsArePaintedByTheirStateAndTheColumnsFollowTheSettings) {
    frmSrchpat* w = openRegister();
    // The tenth heading is blank as long as compapprove is off; the search further down, made with
    // it on, names the column.
    const QStringList headings{"Date",     "Lab No",   "Patient Name", "Amount",    "Age",
                               "Refer By", "TestName", "Address",      "Mobile No", ""};
    for (int col = 0; col < 10; ++col) EXPECT_EQ(grid->textMatrix(0, col), headings[col]) << col;
    // Widths are in twips. Columns 0, 7 and 8 are left out of the comparison: the date column is
    // measured against its text below, and the other two follow the user.
    const double widths[10] = {0, 1200, 2800, 1000, 600, 2000, 3800, 0, 0, 0};
    for (int col : {1, 2, 3, 4, 5, 6, 9}) EXPECT_EQ(grid->colWidth(col), widths[col]) << col;
    // L01, with both tests done, is one green; L02, with one of two, is another across all ten
    // columns. L03 has nothing done and keeps no colour, which reads back as an invalid QColor.
    EXPECT_EQ(grid->cellBackColor(rowOf("L01"), 0), QColor(204, 255, 204));
    for (int col = 0; col < 10; ++col)
        EXPECT_EQ(grid->cellBackColor(rowOf("L02"), col), QColor(204, 255, 153)) << col;
    EXPECT_FALSE(grid->cellBackColor(rowOf("L03"), 0).isValid());
    // Column 2 shows the name kept with the booking, not the Kevin O'Brien of the patient's own
    // record.
    EXPECT_EQ(grid->textMatrix(rowOf("L01"), 2), "Booked L01");
    EXPECT_EQ(grid->textMatrix(rowOf("L01"), 4), "15");
    EXPECT_EQ(grid->textMatrix(rowOf("L01"), 3), "250");
    // A fresh register shows a booking's date with its time whole.
    const QString date = grid->textMatrix(rowOf("L01"), 0);
    // Font metrics measure in pixels, so the width is converted from twips before the two are
    // compared.
    EXPECT_GT(ui::twipsToPixels(grid->colWidth(0)), grid->fontMetrics().horizontalAdvance(date));

    // A width the user gives columns 1 to 6 returns at the next search; 0, 7 and 8 keep theirs.
    grid->setColWidth(2, 900);
    grid->setColWidth(7, 2100);
    lab.setSetting("compapprove", "Y");
    // The search sets the widths again and reads compapprove afresh, so the last column gains its
    // heading without the window being reopened.
    c<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(grid->colWidth(2), 2800);
    EXPECT_EQ(grid->colWidth(7), 2100);
    EXPECT_EQ(grid->textMatrix(0, 9), "Approved By");
    EXPECT_EQ(grid->colWidth(9), 1400);
    // F5 sets the last column to 1200, not to the 1400 that a search gives it.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_EQ(grid->colWidth(9), 1200);

    // Nothing found: the headings, one empty row and no match.
    c<QLineEdit>(w, "pname")->setText("Nobody");
    c<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(0, 1), "Lab No");
    EXPECT_EQ(c<QLabel>(w, "result")->text(), "Total Match = 0");

    // The widths go under the shared tag when the window closes.
    w->close();
    // The 2100 set by hand on column 7 has outlasted two searches and F5, and is stored under a
    // tag name ending in that column's number.
    EXPECT_EQ(lab.number("select tagval from tagmemo where tagname = 'GRSEARCHPAT`7'"), 2100);
}

// A small laboratory monitor is 1024 x 768: the register stands inside the main
// window, its lab numbers and its key legend whole.
TEST_P(RegisterScreen, FitsASmallMonitorWithItsLabNumbersWhole) {
    // Stored before the window opens, because opening makes the search. Its ten characters put the
    // column to a test that L01 would not.
    addBooking("LB00000123", now, "P1", {{"CBC", "N", "N", ""}});
    shell::MDIForm1 main;
    main.resize(1024, 768);
    main.show();
    main.runMenu("mnutest");
    frmSrchpat* w = frmSrchpat::instance();
    ASSERT_TRUE(w);
    grid = c<ui::Grid>(w, "Display");
    QMdiSubWindow* sub = main.mdiArea()->subWindowList().first();
    // The viewport is the area in which a subwindow can be seen, so positions are mapped into it
    // before the rectangles are compared.
    QWidget* frame = main.mdiArea()->viewport();
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "as opened");
        if (maximised) sub->showMaximized();
        // Lets the pending resize and layout happen before any size is read; otherwise the second
        // pass could measure the old geometry.
        QApplication::processEvents();
        EXPECT_TRUE(frame->rect().contains(QRect(w->mapTo(frame, QPoint(0, 0)), w->size())));
        // As the cell draws it: the text between the style's margins.
        const int margins =
            2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        EXPECT_GE(ui::twipsToPixels(grid->colWidth(1)),
                  grid->fontMetrics().horizontalAdvance("LB00000123") + margins);
        for (QLabel* l : w->findChildren<QLabel*>()) {
            // Hidden and blank labels have no text that could be cut off.
            if (!l->isVisibleTo(w) || l->text().isEmpty()) continue;
            SCOPED_TRACE(l->objectName().toStdString());
            EXPECT_TRUE(w->rect().contains(QRect(l->mapTo(w, QPoint(0, 0)), l->size())));
            // A wrapped label loses text at the bottom, so its height is checked for the width it
            // has; a single line loses text at the side.
            if (l->wordWrap())
                EXPECT_GE(l->height(), l->heightForWidth(l->width()));
            else
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        }
    }
}

TEST_P(RegisterScreen, CriteriaOnTheScreen) {
    frmSrchpat* w = openRegister();
    // The patients are 15 and 30 years old, so finding all four bookings shows that both ends of
    // the range count. L04 needs the wider date choice of the next line.
    c<QComboBox>(w, "page")->setCurrentText("15-30");
    c<QRadioButton>(w, "OptWithinA")->click();
    c<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(column(1), (QStringList{"L03", "L02", "L01", "L04", ""}));
    c<QRadioButton>(w, "OptSpecifyDate")->click();
    EXPECT_TRUE(c<QWidget>(w, "zvDate1")->isVisible());
    c<QRadioButton>(w, "month")->click();
    EXPECT_FALSE(c<QWidget>(w, "zvDate1")->isVisible());
    // An apostrophe ends a text literal in SQL, so the search works only if the name does not
    // reach the statement as raw text. Part of the name is enough to find L01.
    c<QLineEdit>(w, "pname")->setText("O'Bri");
    c<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(column(1), (QStringList{"L01", ""}));

    // F3 in the test box: the list of test names; Esc empties the box.
    lab.conn->execute("update testlib set name = 'Glucose' where code = 'GLU'");
    auto* box = c<QLineEdit>(w, "testname");
    box->setText("something");
    box->setFocus();
    QString caption;
    // Set up before F3 is pressed, because the checks right after keyClick already read what the
    // list did.
    testsupport::whenShown("lISTfORM", [&](QWidget* list) {
        caption = list->windowTitle();
        testsupport::chooseInList(list, "Glucose");
    });
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(caption, "Search form");
    EXPECT_EQ(box->text(), "Glucose");
    // Shows that the list really opened this second time; the empty box alone would not prove it.
    bool listed = false;
    testsupport::whenShown("lISTfORM", [&](QWidget* list) {
        listed = true;
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    // The list took the activation with it, so the register must be active again before the box
    // can have the focus and receive F3.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_TRUE(listed);
    EXPECT_EQ(box->text(), "");
}

TEST_P(RegisterScreen, TheTimerSearchesOnlyWhileTheBoxIsTicked) {
    frmSrchpat* w = openRegister();
    EXPECT_EQ(w->timer()->interval(), 60000);
    EXPECT_TRUE(w->timer()->isActive());
    addBooking("L05", now, "P1", {});
    // Fires the timer's signal at once instead of waiting its 60000 ms, and the direct connection
    // finishes the work before the next line. With L05 stored, the count stays at 3 until the box
    // is ticked and then becomes 4.
    QMetaObject::invokeMethod(w->timer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(c<QLabel>(w, "result")->text(), "Total Match = 3");
    c<QCheckBox>(w, "chkautorefresh")->setChecked(true);
    QMetaObject::invokeMethod(w->timer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(c<QLabel>(w, "result")->text(), "Total Match = 4");
}

TEST_P(RegisterScreen, ButtonsPanelsAndLegend) {
    frmSrchpat* w = openRegister();
    auto* refresh = c<QPushButton>(w, "Command1");
    auto* back = c<QPushButton>(w, "backbut");
    EXPECT_EQ(searchparts::buttonColour(refresh), QColor(192, 192, 192));
    // The colour follows the keyboard focus: the focused button turns orange and the one that
    // loses it goes back to grey. Events are processed first so that the change has arrived.
    refresh->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(searchparts::buttonColour(refresh), QColor(249, 187, 119));
    EXPECT_EQ(searchparts::buttonColour(back), QColor(192, 192, 192));
    back->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(searchparts::buttonColour(refresh), QColor(192, 192, 192));
    EXPECT_EQ(searchparts::buttonColour(back), QColor(249, 187, 119));

    auto* panel = c<QWidget>(w, "frmPerform");
    EXPECT_FALSE(panel->isVisible());
    c<QToolButton>(w, "Image6")->click();
    EXPECT_TRUE(panel->isVisible());
    c<QToolButton>(w, "Image6")->click();
    EXPECT_FALSE(panel->isVisible());
    // Image6 both opens and closes the panel, so it is opened once more here to give Image8
    // something to close.
    c<QToolButton>(w, "Image6")->click();
    EXPECT_TRUE(panel->isVisible());
    c<QToolButton>(w, "Image8")->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(c<QLabel>(w, "lblF5For")->text().startsWith("F5 : For Default Width  F8 :"));
}

TEST_P(RegisterScreen, DoubleClickAndReportKeys) {
    std::vector<std::pair<QString, QString>> opened;
    // The services are shared by the whole program, and the replacements below hold references to
    // this test's local lists. They are put back before the first ASSERT that could leave the test
    // early.
    auto savedPerform = bookingServices().openPerformTest;
    auto savedReport = registerServices().openLabReport;
    bookingServices().openPerformTest = [&](const QString& l, const QString& d) {
        opened.push_back({l, d});
    };
    std::vector<std::pair<QString, bool>> reports;
    registerServices().openLabReport = [&](const QString& l, bool p) { reports.push_back({l, p}); };
    frmSrchpat* w = openRegister();
    grid->setCurrent(rowOf("L02"), 3);
    // The signal is sent by hand after the current cell is set, as a real double click would leave
    // it.
    emit grid->cellDoubleClicked(rowOf("L02"), 3);
    prompts.expectMessage("Please Double Click on any Record to see its Details.");
    grid->setCurrent(grid->rows() - 1, 1);
    emit grid->cellDoubleClicked(grid->rows() - 1, 1);
    // F11 and F12 open the same report and differ only in the flag passed on: true for F11, false
    // for F12.
    key(w, rowOf("L01"), Qt::Key_F11);
    key(w, rowOf("L03"), Qt::Key_F12);
    prompts.expectMessage("Please Press the Desired key on any Record to Perform any Action.");
    key(w, grid->rows() - 1, Qt::Key_F12);
    bookingServices().openPerformTest = savedPerform;
    registerServices().openLabReport = savedReport;
    // The exact counts show that the double click and the F12 on the empty row opened nothing
    // besides their messages.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::pair<QString, QString>{"L02", ""}));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], (std::pair<QString, bool>{"L01", true}));
    EXPECT_EQ(reports[1], (std::pair<QString, bool>{"L03", false}));
}

TEST_P(RegisterScreen, ApprovalKeysRefuseInTheirOrder) {
    // One step of the refusal chain: a change to the data, the key, the row it is pressed on and
    // the message it must bring.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Qt::Key key;
        const char* labno;  // "" the empty last row
        const char* message;
    };
    const QString none;
    // The steps build on each other, as each change stays in the database for the next, so their
    // order matters. They also fix which check comes first: on an empty row with no users listed,
    // F9 complains of the row but F8 of the users, and F9 looks for results before it looks at the
    // users.
    const std::vector<Case> cases{
        {"F9 tunings off", [] {}, Qt::Key_F9, "L01",
         "If you want to Approve the Record from here, you have to use the Tuning 'Require "
         "Approval Based on Complete Report'."},
        {"F8 only compapprove", [&] { lab.setSetting("compapprove", "Y"); }, Qt::Key_F8, "L01",
         "If you want to UnApprove the record from here, you have to use the Tuning 'Require "
         "Approval Based on Complete Report'."},
        {"F9 empty row", [&] { lab.setSetting("reqaproval", "Y"); }, Qt::Key_F9, "",
         "Please Press the Desired key on any Record to Perform any Action."},
        {"F8 empty row, no users", [] {}, Qt::Key_F8, "",
         "There are no user selected for UnApproval. Goto Masters->Security Settings->Approval "
         "Based on Complete Report To add Users."},
        {"F9 no result text though performed",
         [&] { lab.conn->execute("update labtest set tval = '  ' where labno = 'L02'"); },
         Qt::Key_F9, "L02",
         "There are no tests perfomed in Lab No : L02.\nPlease Perform before Approval."},
        {"F9 no users", [] {}, Qt::Key_F9, "L01",
         "There are no user selected for Approval. Goto Masters->Security Settings->Approval "
         "Based on Complete Report To add Users."},
        {"F9 not listed",
         [&] {
             // The list now has a user, but not the current one, which changes the answer from no
             // users to not being listed.
             lab.conn->execute(
                 "insert into Lab_Approval_SelectedUsers (ApprovalUser) values ('ASHA')");
         },
         Qt::Key_F9, "L01",
         "You are not in the list of Approval Users. You cannot Approve this Report."},
        {"F8 not listed", [] {}, Qt::Key_F8, "L01",
         "You are not in the list of Approval Users. You cannot UnApprove this Report."},
        {"F8 already unapproved",
         [&] {
             // The entry has blanks around the name and still counts: F8 gets past the list and
             // reaches the state of the report.
             lab.conn->execute(
                 "insert into Lab_Approval_SelectedUsers (ApprovalUser) values (' TESTER ')");
         },
         Qt::Key_F8, "L01", "This report is Already Unapproved."},
        {"F9 already approved",
         [&] { lab.conn->execute("update labm set approvedby = 'ASHA' where labno = 'L01'"); },
         Qt::Key_F9, "L01", "This report is Already Approved."},
    };
    frmSrchpat* w = openRegister();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The changes are made with the window already open, so the keys must read tunings, users
        // and results at each press.
        k.arrange();
        prompts.expectMessage(k.message);
        key(w, *k.labno ? rowOf(k.labno) : grid->rows() - 1, k.key);
        // Nothing may be left waiting, which ties each message to its own step.
        EXPECT_FALSE(prompts.pending());
    }
    // A refused key must leave no approval record behind.
    EXPECT_EQ(lab.rows("Lab_Approval_Selection_Details"), 0);
}

TEST_P(RegisterScreen, F9ApprovesAndF8WithdrawsThroughTheApprovalRecords) {
    approvalOn({"ASHA", "tester"});
    core::app().currentUserName = "tester";
    // An earlier record for L01 by another user. The approval has to take it over, so the table
    // still holds one row afterwards, now with tester and Y.
    lab.conn->execute(
        "insert into Lab_Approval_Selection_Details (labno, ApprovalUser, Status) values ('L01', "
        "'ASHA', 'N')");
    // Marks every test as uploaded, so that the count after the approval can show this flag left
    // as it was.
    lab.conn->execute("update labtest set isUploaded = 1");
    frmSrchpat* w = openRegister();
    const int row = rowOf("L01");
    // Answering No comes first and must leave the booking without an approver.
    prompts.expectMessage("Are you sure you want to Approve? Labno : L01 Patient Name : Booked L01",
                          ui::No);
    key(w, row, Qt::Key_F9);
    EXPECT_EQ(lab.text("select approvedby from labm where labno = 'L01'"), "");
    prompts
        .expectMessage("Are you sure you want to Approve? Labno : L01 Patient Name : Booked L01",
                       ui::Yes)
        .expectMessage("Approval Saved");
    key(w, row, Qt::Key_F9);
    // The row is brought up to date in place, with no new search, so the same row number serves
    // for F8 as well.
    EXPECT_EQ(grid->textMatrix(row, 9), "tester");
    EXPECT_EQ(grid->cellBackColor(row, 5), QColor(153, 204, 255));
    EXPECT_EQ(lab.rows("Lab_Approval_Selection_Details"), 1);
    EXPECT_EQ(lab.text("select ApprovalUser from Lab_Approval_Selection_Details"), "tester");
    EXPECT_EQ(lab.text("select Status from Lab_Approval_Selection_Details"), "Y");
    EXPECT_EQ(lab.text("select approvedby from labm where labno = 'L01'"), "tester");
    EXPECT_EQ(lab.number("select isUploaded from labm where labno = 'L01'"), 0);
    // The two are L01's tests, CBC and GLU: the approver is written to each test as well as to the
    // booking.
    EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'L01' and approvedby = "
                         "'tester' and isUploaded = 1"),
              2);

    prompts
        .expectMessage("Are you sure you want to UnApprove? Labno : L01 Patient Name : Booked L01",
                       ui::Yes)
        .expectMessage("UnApproval Saved");
    key(w, row, Qt::Key_F8);
    // Withdrawing keeps the record and turns its status to N, and the row returns to the colour of
    // a booking with all tests done.
    EXPECT_EQ(grid->textMatrix(row, 9), "");
    EXPECT_EQ(grid->cellBackColor(row, 5), QColor(204, 255, 204));
    EXPECT_EQ(lab.text("select Status from Lab_Approval_Selection_Details"), "N");
    EXPECT_EQ(lab.text("select approvedby from labm where labno = 'L01'"), "");
    EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'L01' and approvedby = "
                         "'tester'"),
              0);

    // Another approver withdraws an approval here; a refused write repaints nothing.
    lab.conn->execute("update labm set approvedby = 'ASHA' where labno = 'L02'");
    // Written after the window's search, so the grid knows nothing of this approval and the key
    // has to find it in the tables.
    lab.conn->execute(
        "insert into Lab_Approval_Selection_Details (labno, ApprovalUser, Status) values ('L02', "
        "'ASHA', 'Y')");
    // Only the update of labtest is made to fail, yet the status and the booking's approver must
    // keep their values too: the withdrawal takes effect in all three tables or in none.
    lab.failOn("labtest", "update");
    const int second = rowOf("L02");
    prompts
        .expectMessage("Are you sure you want to UnApprove? Labno : L02 Patient Name : Booked L02",
                       ui::Yes)
        .expectMessageContaining("The database did not take the change to ");
    key(w, second, Qt::Key_F8);
    EXPECT_EQ(lab.text("select Status from Lab_Approval_Selection_Details where labno = 'L02'"),
              "Y");
    EXPECT_EQ(lab.text("select approvedby from labm where labno = 'L02'"), "ASHA");
    // Still the colour from the search, when L02 had one of two tests done and no approver.
    EXPECT_EQ(grid->cellBackColor(second, 5), QColor(204, 255, 153));
}

// A TEST_P suite runs only for the values given to it here, in this case the local file database.
INSTANTIATE_TEST_SUITE_P(LocalFile, RegisterScreen, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);
