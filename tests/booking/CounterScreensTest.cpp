/*
 * Checks how counters are changed by hand, comparing what the windows show with what the database
 * holds afterwards. Counters supplies the helpers and tests the store function itself;
 * CounterScreens inherits them and drives the windows by finding child widgets by object name,
 * filling boxes and clicking buttons. The answer to a message is scripted before the click that
 * raises it. A window opened by a menu or button is handled in a callback registered before the
 * opening, with a flag proving that the callback ran.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RegisterFixture.h"
#include "app/booking/CounterValues.h"
#include "app/booking/frmchangeCounter.h"
#include "app/booking/frmlabcounter.h"
#include "app/core/Counters.h"
#include "app/core/settings/frmLabtunset.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/ui/Grid.h"
#include "support/WhenShown.h"

using namespace booking;
using namespace bookingtest;

namespace {

class Counters : public RegisterTest {
protected:
    void SetUp() override {
        // A skip or fatal failure inside the base SetUp returns from that function alone, so the
        // state is checked here before going on.
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
    }
    // findChild matches both the type and the object name. A miss is reported with the name but
    // does not stop the test, and the null pointer is still returned.
    template <typename T>
    static T* c(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QString counter(const char* code) {
        db::Recordset rs =
            lab.conn->query("select cvalue from ccounter where code = ?", {QString(code)});
        return rs.eof() ? QString("<none>") : core::ToStr(rs.value(0));
    }
    // Starts at row 1 because row 0 holds the headings.
    static QStringList column(ui::Grid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
        return out;
    }
};

}  // namespace

TEST_P(Counters, AValueIsStoredAsTypedAndOneTooLongIsRefused) {
    // Ten characters with both blanks, so it just fits; the quote must survive the trip into SQL.
    // The next value has eleven and throws, leaving this one in place.
    EXPECT_EQ(StoreCounterValue("LAB", " L'B00050 "), 1);
    EXPECT_EQ(counter("LAB").trimmed(), "L'B00050");
    EXPECT_THROW(StoreCounterValue("LAB", "LB000000500"), base::Error);
    EXPECT_EQ(counter("LAB").trimmed(), "L'B00050");
    // The result counts the rows changed: a code without a row gives 0 and no exception.
    EXPECT_EQ(StoreCounterValue("XYZ", "1"), 0);
    // The next booking draws the number after the one stored.
    EXPECT_EQ(StoreCounterValue("LAB", "LB0000050"), 1);
    QString previous;
    // The prefix and the zero padding are kept while the number goes up by one.
    EXPECT_EQ(core::NextCounterValue("LAB", previous), "LB0000051");
}

INSTANTIATE_TEST_SUITE_P(Databases, Counters,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

namespace {
// A fixture name of its own lets the window tests be instantiated for other databases than the
// Counters tests.
class CounterScreens : public Counters {};
}  // namespace

TEST_P(CounterScreens, ResetCountersShowsTheThreeCountersAndChangesOne) {
    // Stored in another order, with a code the screen does not show and RCP missing.
    lab.conn->execute("delete from ccounter");
    for (const char* row : {"('LAB', 'LB0000007')", "('XYZ', '1')", "('PAT', NULL)"})
        lab.conn->execute(QString("insert into ccounter (code, cvalue) values %1").arg(row));
    shell::MDIForm1 main;
    bool ran = false;
    // Registered before the menu runs, as the window is worked from inside this callback. It ends
    // by clicking cmdexit to close the window.
    testsupport::whenShown("frmrstcntr", [&](QWidget* w) {
        ran = true;
        EXPECT_EQ(w->windowTitle(), "Reset Counters");
        auto* grid = c<ui::Grid>(w, "fg1");
        // The order is the screen's own, not that of the table: XYZ is left out, and RCP gets a
        // line with blank cells although it has no row.
        EXPECT_EQ(column(grid, 0), (QStringList{"PAT", "RCP", "LAB"}));
        EXPECT_EQ(column(grid, 1), (QStringList{"Patient Code", "", "Lab No"}));
        EXPECT_EQ(column(grid, 2), (QStringList{"", "", "LB0000007"}));
        EXPECT_EQ(grid->colWidth(0), 0);
        EXPECT_FALSE(c<QGroupBox>(w, "fraSelect")->isVisible());
        c<QPushButton>(w, "cmdChange")->click();
        EXPECT_TRUE(c<QGroupBox>(w, "fraSelect")->isVisible());
        EXPECT_EQ(c<QLabel>(w, "lblCaption")->text(), "Patient Code");
        c<QRadioButton>(w, "Optlabno")->click();
        EXPECT_EQ(c<QLabel>(w, "lblCaption")->text(), "Lab No");
        auto* box = c<QLineEdit>(w, "txtnewCounter");
        box->setText("LB0000099");
        // Answering No empties the box and leaves the stored value alone.
        prompts.expectMessage("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER", ui::No);
        c<QPushButton>(w, "cmdok")->click();
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(counter("LAB"), "LB0000007");
        // Unlike the department screen, this one keeps the leading blank: it is expected in the
        // grid and in the table.
        box->setText(" LB'00050");
        prompts.expectMessage("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER", ui::Yes);
        c<QPushButton>(w, "cmdok")->click();
        EXPECT_FALSE(c<QGroupBox>(w, "fraValue")->isVisible());
        EXPECT_TRUE(c<QGroupBox>(w, "fraSelect")->isVisible());
        EXPECT_EQ(grid->textMatrix(3, 2), " LB'00050");
        c<QRadioButton>(w, "optpatient")->click();
        box->setText("P000000001");
        // This is the same box as above, so the ten characters just set are replaced by eleven.
        // The length is refused after the Yes, hence two messages in a row.
        c<QLineEdit>(w, "txtnewCounter")->setText("P0000000012");
        prompts.expectMessage("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER", ui::Yes)
            .expectMessage("A counter holds at most 10 characters. The counter is not changed.");
        c<QPushButton>(w, "cmdok")->click();
        c<QPushButton>(w, "cmdexit")->click();
    });
    prompts.expectMessage(
        "This Is a Very Command and can affect Proper Functioning of "
        "software,Have You Consulted Your Vendor",
        ui::Yes);
    main.runMenu("mnuresetcounters");
    EXPECT_TRUE(ran);
    EXPECT_EQ(counter("LAB"), " LB'00050");
    // Still the NULL inserted at the start, since the eleven-character value was refused.
    EXPECT_EQ(counter("PAT"), "");
    EXPECT_EQ(counter("XYZ"), "1");
}

TEST_P(CounterScreens, TheTuningWindowsSetCounterOpensTheSameScreen) {
    // The tuning window reads tables of every subsystem, and its settings' notices pass.
    prompts.allowAnyMessage();
    for (const core::TableDeclaration& t : core::PermanentTables())
        core::EnsureTable(t.fields, t.name);
    core::frmLabtunset tunings;
    auto* setCounter = c<QPushButton>(&tunings, "cmdSetCounter");
    // Clicking a disabled button does nothing in Qt, so the test stops here instead of failing
    // later for want of a window.
    ASSERT_TRUE(setCounter->isEnabled());
    bool ran = false;
    testsupport::whenShown("frmrstcntr", [&](QWidget* w) {
        ran = true;
        c<QPushButton>(w, "cmdexit")->click();
    });
    prompts.expectMessage(
        "This Is a Very Command and can affect Proper Functioning of "
        "software,Have You Consulted Your Vendor",
        ui::Yes);
    setCounter->click();
    EXPECT_TRUE(ran);
}

TEST_P(CounterScreens, DepartmentCountersAreChangedOneAtATime) {
    {
        // With no department counters stored, even the heading cell stays empty.
        frmlabcounter empty;
        EXPECT_EQ(c<ui::Grid>(&empty, "fg1")->textMatrix(0, 0), "");
    }
    lab.conn->execute("insert into Corvantis_labcounter (dcode, cval) values ('HAEM', 'H000010')");
    lab.conn->execute("insert into Corvantis_labcounter (dcode, cval) values ('BIO', NULL)");
    // Takes the number that BIO's counter is set to further down, which brings up the "already
    // Generated" message.
    addBooking("B000020", now, "P1", {});
    // The constructor fills the grid, so the rows must be in the table before this line.
    frmlabcounter w;
    auto* grid = c<ui::Grid>(&w, "fg1");
    EXPECT_EQ(grid->textMatrix(0, 0), "Department");
    EXPECT_EQ(grid->textMatrix(0, 1), "Counter Value");
    EXPECT_EQ(column(grid, 0), (QStringList{"HAEM", "BIO"}));
    EXPECT_EQ(column(grid, 1), (QStringList{"H000010", ""}));
    // The two columns share the grid's width, laid out before the screen shows.
    EXPECT_EQ(grid->columnWidth(0), grid->columnWidth(1));
    EXPECT_GE(grid->columnWidth(0) + grid->columnWidth(1), grid->width() * 8 / 10);
    auto* box = c<QLineEdit>(&w, "txtnewcouter");
    EXPECT_EQ(box->maxLength(), 10);
    w.show();
    // Emitting the signal does not move the current cell, so the cell is selected first, as a real
    // double click would do.
    grid->setCurrent(1, 0);
    emit grid->cellDoubleClicked(1, 0);
    EXPECT_TRUE(c<QWidget>(&w, "Picture3")->isVisible());
    EXPECT_FALSE(c<QPushButton>(&w, "cmdexit")->isVisible());
    EXPECT_EQ(c<QLabel>(&w, "lbldcode")->text(), "HAEM");
    // Blanks alone count as nothing entered: the message comes without the question about changing
    // the counter.
    box->setText("   ");
    prompts.expectMessage("Please Enter Some Changed Nos");
    c<QPushButton>(&w, "cmdok")->click();
    box->setText("H000050");
    c<QPushButton>(&w, "cmdcancel")->click();
    EXPECT_FALSE(c<QWidget>(&w, "Picture3")->isVisible());
    grid->setCurrent(2, 0);
    emit grid->cellDoubleClicked(2, 0);
    EXPECT_EQ(box->text(), "H000050");  // kept for the next department
    EXPECT_EQ(c<QLabel>(&w, "lbldcode")->text(), "BIO");
    // The leading blank is dropped before storing. The message about the used number is a notice
    // here: the value is stored all the same.
    box->setText(" B000020");
    prompts.expectMessage("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER", ui::Yes)
        .expectMessage("This No already Generated");
    c<QPushButton>(&w, "cmdok")->click();
    EXPECT_EQ(grid->textMatrix(2, 1), "B000020");
    EXPECT_EQ(lab.text("select cval from Corvantis_labcounter where dcode = 'BIO'"), "B000020");
    EXPECT_EQ(lab.text("select cval from Corvantis_labcounter where dcode = 'HAEM'"), "H000010");
    EXPECT_TRUE(c<QPushButton>(&w, "cmdexit")->isVisible());
    EXPECT_EQ(c<QLabel>(&w, "lbldcode")->text(), "");
}

TEST_P(CounterScreens, TheChangeCounterDialogProposesTheHighestPatientCode) {
    addPatient("P0000041", "A", 1, "M");
    addPatient("P0000042", "B", 1, "M");
    frmchangeCounter w;
    w.countercode = "PAT";
    // countercode must be set before Form_Load, which chooses the caption and the previous value
    // by it.
    w.Form_Load();
    EXPECT_EQ(c<QLabel>(&w, "lblCounterFor")->text(), "Patient Code");
    EXPECT_EQ(c<QLabel>(&w, "lblPrevValue")->text(), "P0000000");
    // Reset merely puts the highest patient code, P0000042 of 41 and 42, in the box; the counter
    // stays at P0000000 until cmdsave.
    c<QPushButton>(&w, "cmdReset")->click();
    EXPECT_EQ(c<QLineEdit>(&w, "txtnewval")->text(), "P0000042");
    EXPECT_EQ(counter("PAT"), "P0000000");
    c<QPushButton>(&w, "cmdsave")->click();
    EXPECT_EQ(counter("PAT"), "P0000042");

    frmchangeCounter receipt;
    receipt.countercode = "RCP";
    receipt.Form_Load();
    // A code other than PAT may have no description: RCP is shown as the code itself, and Reset
    // leaves the typed value untouched.
    EXPECT_EQ(c<QLabel>(&receipt, "lblCounterFor")->text(), "RCP");
    c<QLineEdit>(&receipt, "txtnewval")->setText("R1");
    c<QPushButton>(&receipt, "cmdReset")->click();
    EXPECT_EQ(c<QLineEdit>(&receipt, "txtnewval")->text(), "R1");
}

INSTANTIATE_TEST_SUITE_P(LocalFile, CounterScreens, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);
