// The estimate: tests typed or picked, priced for a panel, with a header and a
// footer, written to the estimate's two tables and shown as the estimate.
#include <QDialogButtonBox>
#include <QPointer>
#include <QTextCursor>

#include "ReportsFixture.h"
#include "app/booking/frmseltest.h"
#include "app/core/TableDeclarations.h"
#include "app/reports/frmestimate.h"
#include "platform/rtf/RichTextBox.h"
#include "support/RichTextEditorAnswers.h"

using namespace reportstest;
using reports::frmestimate;
using testsupport::whenShown;

namespace {

// Drives the estimate screen through its own widgets and compares the grid, the test picker and
// the two database tables with what was entered. SetUp seeds one panel with a negative, a zero and
// an ordinary rate, and the tests read the resulting prices from the grid. Rows are filled through
// typeCode, which works the cell editor as a user would, and printed data is read back with
// tableRows. A handler for a window that will open is registered with whenShown before the key or
// click that opens it, and settle runs before the outcome is checked.
class Estimate : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be asked
        // for here before the seeding uses the database.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"PanelRate", "printset"});
        lab.conn->execute("insert into panel (code, name) values ('P1', 'Star Health')");
        // GLU's -1 makes the screen fall back to the library rate of 80, CBC's 0 is taken as a
        // real price of 0, and ESR's 450 replaces the library rate. AST gets no row at all, which
        // also leads to the library rate.
        for (const auto& [code, rate] :
             std::vector<std::pair<const char*, double>>{{"GLU", -1}, {"CBC", 0}, {"ESR", 450}})
            lab.conn->execute("insert into panelrate (panel, tcode, rate) values ('P1', ?, ?)",
                              {QString::fromLatin1(code), rate});
        lab.conn->execute("update testlib set precautions = 'Fasting 10 hours' where code = 'GLU'");
        lab.conn->execute("update testlib set rate = 12.5 where code = 'AST'");
    }
    frmestimate* screen() {
        auto* s = open<frmestimate>("mnuestrep");
        EXPECT_TRUE(s);
        return s;
    }
    // A key on the row's code cell opens the editor; the code is typed and Enter
    // takes it.
    static void typeCode(frmestimate* s, int row, const QString& code) {
        // Qt gives keyboard focus only inside the active window, so the window is activated before
        // the grid is focused.
        QApplication::setActiveWindow(s->window());
        s->fg1->setCurrent(row, frmestimate::ColCode);
        s->fg1->setFocus();
        const QString before = s->fg1->textMatrix(row, 0).trimmed();
        QTest::keyClick(s->fg1, Qt::Key_Z);
        // An ASSERT leaves only this helper, which is why it returns void; the calling test runs
        // on after it.
        ASSERT_TRUE(s->txt->isVisible());
        EXPECT_EQ(s->txt->text(), before);  // the typed key is not entered
        s->txt->selectAll();
        // Backspace removes the selected old code, so an empty `code` hands Enter an empty editor.
        // The picker test uses this to open the picker.
        QTest::keyClick(s->txt, Qt::Key_Backspace);
        QTest::keyClicks(s->txt, code);
        QTest::keyClick(s->txt, Qt::Key_Return);
    }
    // Each field is turned into text, so a numeric cost of 450 compares as "450". The rows come in
    // the order of the query, so a query returning several rows needs its own "order by".
    std::vector<QStringList> tableRows(const char* sql) {
        std::vector<QStringList> out;
        for (db::Recordset rs = lab.conn->query(QString::fromLatin1(sql)); !rs.eof();
             rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << core::ToStr(rs.value(i));
            out.push_back(cells);
        }
        return out;
    }
    static const QStringList& emptyRow() {
        static const QStringList e{"", "", "", ""};
        return e;
    }
};

}  // namespace

TEST_P(Estimate, TypedMainTestsFillTheirRowsAtThePanelsRate) {
    // The apostrophe checks that a code holding a quote passes through the screen's look-ups.
    lab.addTest("O'NEIL", "BH", "BIO", 30);
    // ALT stops being a main test here, so that typing it at the end of this test leads to the
    // picker.
    lab.conn->execute("update testlib set ismain = 'N' where code = 'ALT'");
    auto* s = screen();
    EXPECT_EQ(s->windowTitle(), "Estimate Report");
    // Both tables are checked before anything is printed: they must exist as soon as the screen is
    // open.
    EXPECT_TRUE(core::TableExists("tmpestimate"));
    EXPECT_TRUE(core::TableExists("ESTIMATEHDFT"));
    EXPECT_EQ(s->headerText, "");
    // gridRows leaves out the header, so grid row 1 is its element 0. A fresh grid holds one blank
    // row ready for typing.
    EXPECT_EQ(gridRows(s->fg1), std::vector<QStringList>{emptyRow()});
    const int widths[] = {1500, 3000, 1500, 4000};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(s->fg1->colWidth(c), widths[c]);
    EXPECT_EQ(s->fg1->textMatrix(0, 3), "Precaution");
    EXPECT_EQ(s->Command1->toolTip(), "Print");

    // The rate text carries a leading space, and a code typed as "cbc" is shown in the library's
    // spelling "CBC".
    const struct {
        const char* panel;
        const char* code;
        QStringList row;
    } cases[] = {
        {"", "GLU", {"GLU", "Test GLU", " 80", "Fasting 10 hours"}},    // no panel
        {"P1", "GLU", {"GLU", "Test GLU", " 80", "Fasting 10 hours"}},  // -1
        {"P1", "cbc", {"CBC", "Test CBC", " 0", ""}},                   // 0
        {"P1", "ESR", {"ESR", "Test ESR", " 450", ""}},
        {"P1", "AST", {"AST", "Test AST", " 12.5", ""}},  // no panel row
        {"P1", "O'NEIL", {"O'NEIL", "Test O'NEIL", " 30", ""}},
    };
    int row = 1;
    for (const auto& c : cases) {
        // The panel is set before the code is typed, since the row is priced by the time Enter has
        // been handled.
        s->tpanel->setText(QString::fromLatin1(c.panel));
        typeCode(s, row, QString::fromLatin1(c.code));
        // The count is the header, the rows filled so far and one new blank row: after the first
        // code 1 + 1 + 1 = 3, which is row + 2.
        EXPECT_EQ(s->fg1->rows(), row + 2) << c.code;
        EXPECT_EQ(gridRows(s->fg1)[size_t(row - 1)], c.row) << c.code;
        EXPECT_EQ(gridRows(s->fg1).back(), emptyRow());
        ++row;
    }
    // Retyping the code of a row adds a row at the end too.
    typeCode(s, 1, "GLU");
    // After six cases the grid has 8 rows and `row` is 7. Retyping row 1 adds one more, giving 9.
    EXPECT_EQ(s->fg1->rows(), row + 2);
    // Only the code takes the editor.
    s->fg1->setCurrent(1, frmestimate::ColName);
    QTest::keyClick(s->fg1, Qt::Key_Z);
    EXPECT_FALSE(s->txt->isVisible());
    // A code that is no main test opens the picker; after Esc its list is the grid.
    const auto codes = [s] {
        QStringList out;
        for (int r = 1; r < s->fg1->rows(); ++r)
            if (!s->fg1->textMatrix(r, 0).isEmpty()) out << s->fg1->textMatrix(r, 0);
        return out;
    };
    const QStringList before = codes();
    bool picked = false;
    // `picked` proves that the picker really opened; an unchanged list of codes alone would not
    // show it. The key goes to the window itself when no widget in it has the focus.
    whenShown("frmseltest", [&picked](QWidget* w) {
        picked = true;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                        Qt::Key_Escape);
    });
    typeCode(s, s->fg1->rows() - 1, "ALT");
    settle();
    EXPECT_TRUE(picked);
    EXPECT_EQ(codes(), before);
    EXPECT_EQ(gridRows(s->fg1).back(), emptyRow());
}

TEST_P(Estimate, ThePickerGetsTheGridsTestsAndItsListBecomesTheGrid) {
    auto* s = screen();
    s->tpanel->setText("P1");
    typeCode(s, 1, "GLU");
    typeCode(s, 2, "CBC");
    typeCode(s, 3, "AST");
    // The AST row is already in the grid. When the picker's list is written back its details are
    // no longer found, so only the code is left in the row.
    lab.conn->execute("delete from testlib where code = 'AST'");  // the library lost it
    // Round one starts from GLU, CBC, AST, removes CBC and adds ESR and CBC, which gives GLU, AST,
    // ESR, CBC. Round two removes GLU and adds CBC once more, and the duplicate stays. Esc and F9
    // both hand the list over.
    const struct {
        Qt::Key leave;
        std::vector<QStringList> rows;
    } cases[] = {
        {Qt::Key_Escape,
         {{"GLU", "Test GLU", " 80", "Fasting 10 hours"},
          {"AST", "", "", ""},
          {"ESR", "Test ESR", " 450", ""},
          {"CBC", "Test CBC", " 0", ""},
          emptyRow()}},
        {Qt::Key_F9,
         {{"AST", "", "", ""},
          {"ESR", "Test ESR", " 450", ""},
          {"CBC", "Test CBC", " 0", ""},
          {"CBC", "Test CBC", " 0", ""},
          emptyRow()}},
    };
    // The second entry equals the codes of the first round's result, so the second round also
    // checks that the picker is seeded from the grid as it now stands.
    const QStringList seeded[] = {{"GLU", "CBC", "AST"}, {"GLU", "AST", "ESR", "CBC"}};
    // The picker names a test the library lost by its code.
    const QString names[] = {"Test GLU , Test CBC , AST", "Test GLU , AST , Test ESR , Test CBC"};
    for (int i = 0; i < 2; ++i) {
        whenShown("frmseltest", [&, i](QWidget* w) {
            auto* p = static_cast<booking::frmseltest*>(w);
            EXPECT_EQ(p->chosenCodes(), seeded[i]);
            EXPECT_EQ(p->selectedNames(), names[i]);
            // One removed, others added.
            p->del_grid(i == 0 ? "CBC" : "GLU");
            p->preselect(i == 0 ? "ESR" : "CBC");
            if (i == 0) p->preselect("CBC");
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                            cases[i].leave);
        });
        // An empty editor opens the picker: on the third row, then on the last.
        typeCode(s, i == 0 ? 3 : s->fg1->rows() - 1, "");
        settle();
        EXPECT_EQ(gridRows(s->fg1), cases[i].rows) << i;
        EXPECT_FALSE(s->txt->isVisible());
    }
}

// Esc in the cell editor drops the code being typed, no picker opens and the rows
// stay; Esc on the grid closes the window.
TEST_P(Estimate, EscDropsTheCodeBeingTypedThenClosesTheWindow) {
    auto* s = screen();
    typeCode(s, 1, "GLU");
    const std::vector<QStringList> rows = gridRows(s->fg1);
    QApplication::setActiveWindow(s->window());
    s->fg1->setCurrent(2, frmestimate::ColCode);
    s->fg1->setFocus();
    QTest::keyClick(s->fg1, Qt::Key_Z);
    ASSERT_TRUE(s->txt->isVisible());
    // "ES" is only the beginning of a code; had it been taken, it would have opened the picker or
    // changed the rows.
    QTest::keyClicks(s->txt, "ES");
    QTest::keyClick(s->txt, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(s->txt->isVisible());
    EXPECT_EQ(gridRows(s->fg1), rows);
    // The focus must be back on the grid, because the next Esc is meant for the grid and closes
    // the window.
    EXPECT_EQ(QApplication::focusWidget(), s->fg1);
    EXPECT_TRUE(s->isVisible());

    // The window may be deleted on closing, which turns the QPointer null. Either a deleted or a
    // hidden window counts as closed.
    QPointer<frmestimate> alive(s);
    QTest::keyClick(s->fg1, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST_P(Estimate, F8EmptiesTheRowInPlaceOnlyAfterYes) {
    auto* s = screen();
    typeCode(s, 1, "GLU");
    typeCode(s, 2, "CBC");
    const auto f8 = [s](int row) {
        QApplication::setActiveWindow(s->window());
        // The rate column takes no editor, yet F8 works from it and leaves it current.
        s->fg1->setCurrent(row, frmestimate::ColRate);
        s->fg1->setFocus();
        QTest::keyClick(s->fg1, Qt::Key_F8);
    };
    prompts.expectMessage("Are You Sure You want to delete This Entry", ui::No);
    f8(1);
    EXPECT_EQ(s->fg1->textMatrix(1, 0), "GLU");
    prompts.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
    f8(1);
    // The emptied row stays where it was, so CBC remains in row 2. Its rate is the library's 150
    // because no panel was entered.
    EXPECT_EQ(gridRows(s->fg1),
              (std::vector<QStringList>{emptyRow(), {"CBC", "Test CBC", " 150", ""}, emptyRow()}));
    EXPECT_EQ(s->fg1->col(), frmestimate::ColRate);
}

TEST_P(Estimate, PrintReplacesBothTablesAndShowsTheEstimate) {
    auto* s = screen();
    // The header and footer through the rich-text editor, captioned, without details.
    QStringList captions;
    for (QPushButton* b : {s->cmdhd, s->cmdft}) {
        whenShown("frmRichtxt", [&captions, b](QWidget* d) {
            captions << d->windowTitle();
            EXPECT_FALSE(d->findChild<QWidget*>("Frame4")->isVisible());
            auto* box = testsupport::editorBox(d);
            box->setFocus();
            QTest::keyClicks(box, b->text() == "Header" ? "City Lab" : "Thank you");
            testsupport::leaveEditor(d, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    EXPECT_EQ(captions, (QStringList{"Header", "Footer"}));
    EXPECT_TRUE(s->headerText.contains("City Lab"));
    EXPECT_TRUE(s->footerText.contains("Thank you"));
    s->txtname->setText("Ravi Kumar");
    s->txtage->setText("40");
    s->txtsex->setText("M");
    s->tpanel->setText("P1");
    typeCode(s, 1, "ESR");
    typeCode(s, 2, "GLU");
    typeCode(s, 3, "CBC");
    prompts.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
    s->fg1->setCurrent(3, 0);
    // The third row becomes blank between the typed tests and the end of the grid; the tables
    // below show that it writes no row.
    s->deleteEntry();

    // The second print must leave the same contents as the first: one header row and two tests.
    // Adding to the tables would give two and four.
    for (int print = 0; print < 2; ++print) {
        QString shown;
        whenShown("winrct2", [&shown](QWidget* w) {
            shown = w->windowTitle();
            w->close();
        });
        QTest::mouseClick(s->Command1, Qt::LeftButton);
        settle();
        EXPECT_FALSE(shown.isNull());
        EXPECT_EQ(lab.number("select count(*) from ESTIMATEHDFT"), 1);
        const auto hf = tableRows("select head, foot from ESTIMATEHDFT");
        EXPECT_TRUE(hf[0][0].contains("City Lab"));
        EXPECT_TRUE(hf[0][1].contains("Thank you"));
        // The order shows that cost sorts as a number: 450 comes before 80, while as text "80"
        // would come first. GLU costs 80 because its panel rate is -1.
        EXPECT_EQ(tableRows("select name, age, sex, panel, test, cost from tmpestimate order by "
                            "cost desc"),
                  (std::vector<QStringList>{{"Ravi Kumar", "40", "M", "P1", "Test ESR", "450"},
                                            {"Ravi Kumar", "40", "M", "P1", "Test GLU", "80"}}));
    }
    // The grid stays; an empty one writes the header row alone.
    EXPECT_EQ(s->fg1->textMatrix(1, 0), "ESR");
    // The cells are cleared directly, which avoids a question for each row.
    for (int r = 1; r < s->fg1->rows(); ++r)
        for (int c = 0; c < 4; ++c) s->fg1->setTextMatrix(r, c, "");
    whenShown("winrct2", [](QWidget* w) { w->close(); });
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    settle();
    EXPECT_EQ(lab.number("select count(*) from ESTIMATEHDFT"), 1);
    EXPECT_EQ(lab.number("select count(*) from tmpestimate"), 0);

    // The next opening starts from the stored header and footer.
    s->close();
    settle();
    auto* again = screen();
    EXPECT_TRUE(again->headerText.contains("City Lab"));
    EXPECT_TRUE(again->footerText.contains("Thank you"));
}

// Runs every test of the suite once on a local file database and once on MariaDB, so the expected
// values must hold on both.
INSTANTIATE_TEST_SUITE_P(Backends, Estimate,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
