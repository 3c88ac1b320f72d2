// The price list: the library's tests grouped by head, for a department and a
// range of heads when given.
#include <QRadioButton>

#include "ReportsFixture.h"
#include "app/reports/frmprintratelist.h"
#include "platform/ui/Twips.h"

using namespace reportstest;
using reports::frmprintratelist;
using testsupport::whenShown;

namespace {

// Opens the price list screen, sets its filters through the widgets and checks the print jobs that
// the preview hands over. SetUp gives departments, heads and one panel rate values that make a
// wrong sort order or a wrong source of prices visible. choose fills a code box and, when a
// handler is given, answers the list that opens on leaving it. Each preview adds to `jobs`, so the
// tests either count on from the earlier jobs or clear them first.
class PriceList : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"dept", "PanelRate"});
        lab.conn->execute("insert into dept (code, name) values ('BIO', 'Biochemistry')");
        lab.conn->execute("insert into dept (code, name) values ('HAEM', 'Haematology')");
        // The head names sort opposite to their codes: HH is "Blood" and BH is "Chemistry". A list
        // ordered by head name therefore starts with HH's tests, one ordered by head code with
        // BH's.
        lab.conn->execute("update testlibhead set name = 'Blood' where code = 'HH'");
        lab.conn->execute("update testlibhead set name = 'Chemistry' where code = 'BH'");
        lab.conn->execute("update testlib set lbound = '70', ubound = '110' where code = 'GLU'");
        lab.conn->execute("insert into panel (code, name) values ('P1', 'Star Health')");
        // 999 stands out on purpose: GLU must be printed at the library's 80, whatever a panel
        // pays.
        lab.conn->execute("insert into panelrate (panel, tcode, rate) values ('P1', 'GLU', 999)");
    }
    frmprintratelist* screen() {
        auto* s = open<frmprintratelist>("mnuprintratelist");
        EXPECT_TRUE(s);
        return s;
    }
    // Tab out of a code box whose list, if it opens, gets `inList`.
    void choose(QLineEdit* box, const QString& typed, std::function<void(QWidget*)> inList) {
        // The handler is registered before the box is left, since leaving is what opens the list.
        // Passing {} gives an empty function, and then no list is expected.
        if (inList) whenShown("lISTfORM", inList);
        type(box, typed);
        leave(box);
    }
};

}  // namespace

TEST_P(PriceList, ListsEveryTestWithAHeadByHeadNameAndCodeAtTheLibraryRate) {
    auto* s = screen();
    EXPECT_EQ(s->windowTitle(), "Print Rate List");
    EXPECT_TRUE(s->zvDate1->isHidden());
    EXPECT_TRUE(s->Option1->isChecked());
    // The five boxes start with widths already filled in, so all five columns are printed without
    // any input.
    for (auto [box, width] : {std::pair{s->tcode, "10"},
                              {s->tname, "20"},
                              {s->trate, "6"},
                              {s->tlbound, "10"},
                              {s->tubound, "10"}})
        EXPECT_EQ(box->text(), width);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    const Job& j = jobs[0];
    EXPECT_EQ(j.title, "Price List ");
    EXPECT_EQ(j.captions, (QStringList{"Code", "Name", "Rate", "Lower Bound", "Upper Bound"}));
    // The group field puts the tests under their heads: CBC and ESR under "Blood", then ALT, AST
    // and GLU under "Chemistry", in code order within each.
    EXPECT_EQ(j.group, "TNAME");
    // The profile has no head and is left out; GLU at its library rate, not the panel's.
    EXPECT_EQ(j.column("Code"), (QStringList{"CBC", "ESR", "ALT", "AST", "GLU"}));
    EXPECT_EQ(j.column("Rate"), (QStringList{"150", "50", "90", "90", "80"}));
    EXPECT_EQ(j.rows[4], (QStringList{"GLU", "Test GLU", "80", "70", "110"}));

    // A second choice brings the same window forward.
    frame->runMenu("mnuprintratelist");
    EXPECT_EQ(frame->findChildren<frmprintratelist*>().size(), 1);
}

TEST_P(PriceList, MainOnlyLeavesOutTheOtherTestsAndAllKeepsThem) {
    lab.addTest("SUB", "BH", "BIO", 10);
    lab.conn->execute("update testlib set ismain = 'N' where code = 'SUB'");
    auto* s = screen();
    // Option2 comes first because Option1 is already checked when the screen opens; in this order
    // both steps are real changes.
    const struct {
        QRadioButton* option;
        QStringList codes;
    } cases[] = {{s->Option2, {"CBC", "ESR", "ALT", "AST", "GLU"}},
                 {s->Option1, {"CBC", "ESR", "ALT", "AST", "GLU", "SUB"}}};
    for (const auto& c : cases) {
        c.option->setChecked(true);
        // Cleared so that jobs[0] is the print made with the option of this round.
        jobs.clear();
        press(s, "cmdPreview");
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].column("Code"), c.codes) << c.option->text().toStdString();
    }
}

TEST_P(PriceList, TheDepartmentBoxOpensItsListEvenEmptyAndNamesTheTitle) {
    auto* s = screen();
    // Esc in the list leaves the box empty and the list whole.
    QStringList listed;
    // The rows are read while the list is open, before Esc closes it.
    choose(s->tdept, "", [&listed](QWidget* list) {
        auto* grid = list->findChild<QTableView*>("DataGrid1");
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 0).data().toString().trimmed();
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    EXPECT_EQ(listed, (QStringList{"BIO", "HAEM"}));  // by name
    EXPECT_EQ(s->tdept->text(), "");
    EXPECT_EQ(s->deptname->text(), "");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    // With no department all five tests with a head are printed, as on a fresh screen.
    EXPECT_EQ(jobs[0].rows.size(), 5u);

    choose(s->tdept, "", [](QWidget* list) { testsupport::chooseInList(list, "HAEM"); });
    EXPECT_EQ(s->tdept->text(), "HAEM");
    EXPECT_EQ(s->deptname->text(), "Haematology");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    // The title has two spaces because " Of " and the department's name are added to "Price List
    // ", which already ends in one.
    EXPECT_EQ(jobs[1].title, "Price List  Of Haematology");
    EXPECT_EQ(jobs[1].column("Code"), (QStringList{"CBC", "ESR"}));
}

TEST_P(PriceList, TheHeadRangeListsTheDepartmentsHeadsAndTakesAnyTypedHead) {
    // A second head in BIO whose code holds a quote: it has to work in the list, in the range and
    // in the query.
    lab.addHead("O'NEIL", "BIO");
    lab.addTest("ONL", "O'NEIL", "BIO", 40);
    auto* s = screen();
    choose(s->tdept, "BIO", {});
    EXPECT_EQ(s->deptname->text(), "Biochemistry");
    QStringList listed;
    choose(s->Text1, "ZZ", [&listed](QWidget* list) {
        auto* grid = list->findChild<QTableView*>("DataGrid1");
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 0).data().toString().trimmed();
        testsupport::chooseInList(list, "O'NEIL");
    });
    // HH is missing from the list because the heads offered are those of the chosen department.
    EXPECT_EQ(listed, (QStringList{"BH", "O'NEIL"}));
    EXPECT_EQ(s->Text1->text(), "O'NEIL");
    // Both ends of the range belong to it, so from O'NEIL to O'NEIL selects exactly that head.
    choose(s->Text2, "O'NEIL", {});
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].column("Code"), QStringList{"ONL"});

    // A head of another department typed is taken as it is.
    choose(s->Text1, "HH", {});
    EXPECT_EQ(s->Text1->text(), "HH");
    choose(s->Text2, "HH", {});
    // Leaving the empty box opens the department list, and Esc keeps it empty. The range HH to HH
    // then decides alone and gives CBC and ESR.
    choose(s->tdept, "", [](QWidget* list) {
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].column("Code"), (QStringList{"CBC", "ESR"}));

    // From after To holds nothing.
    reports::reportServices() = reports::ReportServices{};
    choose(s->Text1, "O'NEIL", {});
    choose(s->Text2, "BH", {});
    prompts.expectMessage("Sorry No data found");
    press(s, "cmdPreview");
}

TEST_P(PriceList, F5PlacesTheWidthPanelOverTheScreenAndHidesItAgain) {
    auto* s = screen();
    EXPECT_TRUE(s->Frame1->isHidden());
    key(s->tdept, Qt::Key_F5);
    EXPECT_TRUE(s->Frame1->isVisible());
    // The expected place is given in the screen's own units and converted with controlPixels, so
    // it does not depend on a fixed pixel size.
    EXPECT_EQ(s->Frame1->pos(), QPoint(ui::controlPixels(1000), ui::controlPixels(1000)));
    key(s->tdept, Qt::Key_F5);
    EXPECT_TRUE(s->Frame1->isHidden());
}

// The suite runs on both databases, which must agree on the sort orders and range limits checked
// above.
INSTANTIATE_TEST_SUITE_P(Backends, PriceList,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
