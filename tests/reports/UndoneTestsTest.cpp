// The undone tests: the booked tests of a period not performed, printed or
// checked, in the screen's own grid.
#include <QRadioButton>

#include "ReportsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/core/AppState.h"
#include "app/core/HoverColours.h"
#include "app/core/Logs.h"
#include "app/reports/frmdiffrep.h"
#include "app/results/ResultServices.h"
#include "platform/ui/Grid.h"
#include "results/ResultsFixture.h"

using namespace reportstest;
using reports::frmdiffrep;
using testsupport::whenShown;

namespace {

class UndoneTests : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.conn->execute("insert into patient (code, name) values ('P0000001', 'Asha Rao')");
    }
    // The application object outlives the test, so the link is dropped here, ahead of the base
    // clean-up, and the next test starts without a hospital database.
    void TearDown() override {
        core::app().hospitalConnection.reset();
        ReportScreens::TearDown();
    }
    // A column name cannot be bound, so it is put into the statement as text, while the value is
    // bound. A null pointer stores a database null, which is not the same as the empty string.
    void flag(const QString& labNo, const QString& code, const char* column, const char* value) {
        lab.conn->execute(
            QStringLiteral("update labtest set %1 = ? where labno = ? and tcode = ?")
                .arg(QLatin1String(column)),
            {value ? base::Value(QString::fromLatin1(value)) : base::Value(), labNo, code});
    }
    // Opens the screen from its menu entry with the period 5 to 6 December; the list is filled
    // once the caller clicks Command1.
    frmdiffrep* screen() {
        auto* s = open<frmdiffrep>("mnupertest");
        EXPECT_TRUE(s);
        s->zvDate1->setValue(at(5, 0));
        s->zvDate2->setValue(at(6, 0));
        return s;
    }
};

}  // namespace

TEST_P(UndoneTests, EachOptionListsTheTestsWhoseFlagIsExactlyN) {
    // The bookings sit on the edges of the period: the first instant of the 5th and the last
    // minute of the 6th are inside, although the end date is given as midnight of the 6th.
    const QString a = bookTests({"GLU", "CBC", "ESR"}, at(5, 0, 0, 0));
    const QString b = bookTests({"GLU"}, at(6, 23, 59, 30));
    bookTests({"GLU"}, at(7, 0, 0, 0));  // the next day: outside
    flag(a, "GLU", "isperf", "Y");
    flag(b, "GLU", "isperf", "Y");
    // An empty flag and a null one are both something other than N, so these two tests leave the
    // unprinted list. With GLU set to Y below, only the GLU of the second booking remains there.
    flag(a, "CBC", "isprnt", "");
    flag(a, "ESR", "isprnt", nullptr);
    flag(a, "GLU", "isprnt", "Y");
    flag(a, "GLU", "ischk", "Y");  // no routine on main sets it
    flag(b, "GLU", "ischk", "Y");
    auto* s = screen();
    EXPECT_EQ(s->windowTitle(), "Report for Undone Tests");
    EXPECT_EQ(s->typ, "R");
    EXPECT_TRUE(s->Option1->isChecked());
    EXPECT_EQ(s->fg1->textMatrix(0, 2), "Patient name");
    EXPECT_EQ(s->fg1->colWidth(3), 3710);
    // For each option: the letter it puts in typ, and the rows expected as date, lab number,
    // patient and test.
    const struct {
        QRadioButton* option;
        const char* typ;
        std::vector<QStringList> rows;
    } cases[] = {
        {s->Option1,
         "R",
         {{"05/12/2023", a, "Asha Rao", "Test CBC"}, {"05/12/2023", a, "Asha Rao", "Test ESR"}}},
        {s->Option2, "P", {{"06/12/2023", b, "Asha Rao", "Test GLU"}}},
        {s->Option3,
         "C",
         {{"05/12/2023", a, "Asha Rao", "Test CBC"}, {"05/12/2023", a, "Asha Rao", "Test ESR"}}},
    };
    for (const auto& c : cases) {
        // Choosing an option changes typ at once, but the list is read again by the click on
        // Command1.
        c.option->click();
        EXPECT_EQ(s->typ, c.typ);
        s->Command1->click();
        std::vector<QStringList> got = gridRows(s->fg1);
        // The order of tests within one booking is left open, so a pair of rows is sorted before
        // it is compared; a single row needs no sorting.
        if (got.size() == 2) std::sort(got.begin(), got.end());  // one booking's tests
        EXPECT_EQ(got, c.rows) << c.typ;
        EXPECT_EQ(s->totaltest->text(), QString::number(c.rows.size())) << c.typ;
    }
}

TEST_P(UndoneTests, NamesComeFromTheMastersOrTheHospitalLinkElseTheCode) {
    const QString a = bookTests({"GLU"}, at(6, 9));
    const QString b = bookTests({"CBC"}, at(5, 9));
    const QString c = bookTests({"ESR"}, at(5, 10));
    // With no patient of that code on file, the name column falls back to the code, P9.
    lab.conn->execute("update labm set pcode = 'P9' where labno = ?", {b});  // not in patient
    // The same fallback for a test: without its library entry, CBC is listed under its code.
    lab.conn->execute("delete from testlib where code = 'CBC'");
    // HP1 is a patient of the hospital database, which is not linked yet, so the first list shows
    // the bare code.
    lab.conn->execute("update labm set patno = 'H-1', pcode = 'HP1' where labno = ?", {c});
    booking::CancelLabBooking(a, "duplicate", lab.conn.get());
    auto* s = screen();
    s->Command1->click();
    // By day, then lab number; the cancelled booking is listed.
    EXPECT_EQ(gridRows(s->fg1),
              (std::vector<QStringList>{{"05/12/2023", b, "P9", "CBC"},
                                        {"05/12/2023", c, "HP1", "Test ESR"},
                                        {"06/12/2023", a, "Asha Rao", "Test GLU"}}));

    db::ConnectionPtr hospital = lab.folder.openLocalDatabase("Hospital.mdb");
    hospital->execute("create table patient (code varchar(20), name varchar(50))");
    hospital->execute("insert into patient values ('HP1', 'Ram Kumar')");
    core::app().hospitalConnection = hospital;
    // The screen that is already open picks up the new link on its next refresh. Row 0 is the
    // heading, so row 2 is the second booking listed, where HP1 becomes Ram Kumar.
    s->Command1->click();
    EXPECT_EQ(s->fg1->textMatrix(2, 2), "Ram Kumar");
}

TEST_P(UndoneTests, ADoubleClickOpensResultEntryOnlyForTheUnperformedList) {
    // The double-click opens result entry, so the tables of that screen are created beforehand.
    testsupport::CreateDeclaredTables(resultstest::ResultTableNames());
    const QString a = bookTests({"GLU"}, at(5, 9));
    const QString b = bookTests({"CBC"}, at(5, 10));
    booking::CancelLabBooking(b, "duplicate", lab.conn.get());
    auto* s = screen();
    s->Command1->click();
    // The heading and two bookings; the steps below address rows 1 and 2, so the test stops here
    // if they are absent.
    ASSERT_EQ(s->fg1->rows(), 3);
    QString opened;
    // Set up before the double-click, so that the window is caught when it appears; its title is
    // kept and it is closed again.
    whenShown("performtest", [&opened](QWidget* w) {
        opened = w->windowTitle();
        w->close();
    });
    // Emitting the signal by hand does not move the current cell as a real click would, so both
    // are done.
    s->fg1->setCurrent(1, 0);
    emit s->fg1->cellDoubleClicked(1, 0);
    EXPECT_EQ(opened, "Performing Tests Of " + a + "( ASHA RAO )");
    prompts.expectMessage("This (" + b + ") Lab no has been canceled, so it can't be Edit ");
    s->fg1->setCurrent(2, 0);
    emit s->fg1->cellDoubleClicked(2, 0);
    // Chosen, not refreshed: the unprinted option makes the double-click do nothing.
    s->Option2->click();
    s->fg1->setCurrent(1, 0);
    emit s->fg1->cellDoubleClicked(1, 0);
    // The one message is that of the cancelled booking; the last double-click added none.
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_P(UndoneTests, AFailingStatementIsShownAndTheScreenStaysUsable) {
    bookTests({"GLU"}, at(5, 9));
    auto* s = screen();
    // With the table renamed the refresh fails; once the name is back, the same screen must list
    // the test again.
    renameTable("labtest", "labtest_away");
    prompts.expectMessage(core::FailureMessage("The database reported an error."));
    s->Command1->click();
    renameTable("labtest_away", "labtest");
    s->Command1->click();
    EXPECT_EQ(s->totaltest->text(), "1");
    // Two windows, each with its own rows.
    auto* second = new frmdiffrep;
    // This window is made without the menu and deletes itself on closing, so the pointer is not
    // used after close().
    second->setAttribute(Qt::WA_DeleteOnClose);
    second->zvDate1->setValue(at(1, 0));
    second->zvDate2->setValue(at(1, 0));
    second->Command1->click();
    EXPECT_EQ(second->totaltest->text(), "0");
    // The heading and one test: the empty list of the second window left the first as it was.
    EXPECT_EQ(s->fg1->rows(), 2);
    second->close();
}

TEST_P(UndoneTests, TheRefreshButtonLightsWithTheFocusAndEscCloses) {
    auto* s = screen();
    // Qt gives a widget the focus only within the active window; without this, setFocus would not
    // bring the change of colour.
    QApplication::setActiveWindow(s->window());
    s->Command1->setFocus();
    EXPECT_EQ(s->Command1->styleSheet(), core::HoverColours::litStyle());
    s->Option2->setFocus();
    EXPECT_EQ(s->Command1->styleSheet(), core::HoverColours::greyStyle());
    // The key goes to an option button, so Esc has to work while a control inside the screen has
    // the focus.
    key(s->Option2, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(frame->findChild<frmdiffrep*>());
}

// Each test above runs once on the local file and once on MariaDB.
INSTANTIATE_TEST_SUITE_P(Backends, UndoneTests,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
