/*
 * Checks the search that lists bookings by department, first with plain criteria against a
 * database and then through the search screen. The base fixture seeds bookings D01 to D05, and the
 * search tests compare the lines that come back, written as lab number, department and department
 * number, with expected lists in a fixed order. The screen fixture builds on the same rows, so its
 * grid has D01 on row 1 and D02 on row 2. Its tests watch what choosing a line does: open result
 * entry, or keep the lab number for the opener and hide.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "RegisterFixture.h"
#include "app/booking/BookingServices.h"
#include "app/booking/DepartmentSearch.h"
#include "app/booking/frmnewSrchpat.h"
#include "app/shell/BookingRegisterMenus.h"
#include "app/shell/MDIForm1.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "support/TypedSearchTexts.h"
#include "support/WhenShown.h"

using namespace booking;
using namespace bookingtest;

namespace {

class DepartmentSearch : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from the base, so it is checked
        // again here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        addPatient("P1", "Kevin O'Brien", 15, "M", "9811111111");
        addPatient("P2", "Asha Rao", 30, "F", "9822222222");
        addPatient("P3", "Ravi Kumar", 51, "M", "9833333333");
        const base::DateTime today = now.datePart();
        // Two departments in one booking; two bookings at the same minute with the
        // same department numbers; yesterday's last minute; a week back.
        addBooking("D01", today.addDays(9.0 / 24), "P1",
                   {{"CBC", "Y", "N", "1", "LAB", "1"},
                    {"ESR", "N", "N", "", "LAB", "1"},
                    {"GLU", "N", "N", "", "BIO", "7"}});
        addBooking("D02", today.addDays(10.0 / 24), "P2", {{"CBC", "N", "N", "", "LAB", ""}});
        addBooking("D03", today.addDays(10.0 / 24), "P3", {{"CBC", "N", "N", "", "LAB", ""}});
        // Minus thirty seconds written in days, so D04 stands at 23:59:30 yesterday: outside a
        // search of today, inside the week.
        addBooking("D04", today.addDays(-1.0 / 86400 * 30), "P2",
                   {{"CBC", "N", "N", "", "LAB", "2"}});
        addBooking("D05", today.addDays(-7), "P3", {{"CBC", "N", "N", "", "LAB", "3"}});
        lab.conn->execute(
            "update labm set collcent = 'CC2', cashval = 'Credit', panel = 'PN1' "
            "where labno = 'D03'");
    }
    // Fixes the search's clock to the fixture's now, so that today and the week are counted from
    // the seeded days. The order of the lines is kept as it comes back, because the tests compare
    // it too.
    QStringList lines(DepartmentCriteria c) {
        c.now = now;
        QStringList out;
        for (const DepartmentLine& l : SearchDepartmentBookings(c))
            out << l.labno.trimmed() + "/" + l.dcode.trimmed() + "/" + l.dno.trimmed();
        return out;
    }
};

}  // namespace

TEST_P(DepartmentSearch, OneLinePerLabNumberDepartmentAndDepartmentNumber) {
    struct Case {
        const char* what;
        // Changes freshly made criteria, so whatever a case leaves alone keeps its default. The
        // default dates take in today only, which is why D04 and D05 turn up in the week case
        // alone.
        std::function<void(DepartmentCriteria&)> set;
        QStringList expected;
    };
    // The 9:00 booking comes before the two of 10:00, and those two, being at the same time,
    // follow by lab number.
    const QStringList todayLab{"D01/LAB/1", "D02/LAB/", "D03/LAB/"};
    const std::vector<Case> cases{
        {"the laboratory today from 0:00", [](DepartmentCriteria& c) { c.department = "LAB"; },
         todayLab},
        {"every department",
         [](DepartmentCriteria&) {},
         {"D01/BIO/7", "D01/LAB/1", "D02/LAB/", "D03/LAB/"}},
        {"within a week",
         [](DepartmentCriteria& c) {
             c.department = "LAB";
             c.dates = SearchDates::Week;
         },
         QStringList{"D05/LAB/3", "D04/LAB/2"} + todayLab},
        {"a name with a quote",
         [](DepartmentCriteria& c) { c.name = "o'brien"; },
         {"D01/BIO/7", "D01/LAB/1"}},
        {"15-30 holds 15 and 30",
         [](DepartmentCriteria& c) {
             c.department = "LAB";
             c.ageBand = "15-30";
         },
         {"D01/LAB/1", "D02/LAB/"}},
        {"51 and above", [](DepartmentCriteria& c) { c.ageBand = "51 and above"; }, {"D03/LAB/"}},
        {"female", [](DepartmentCriteria& c) { c.sex = "Female"; }, {"D02/LAB/"}},
        {"collection centre",
         [](DepartmentCriteria& c) { c.collectionCentre = "CC2"; },
         {"D03/LAB/"}},
        {"all centres",
         [](DepartmentCriteria& c) {
             c.collectionCentre = "All";
             c.department = "LAB";
         },
         todayLab},
        {"pay mode", [](DepartmentCriteria& c) { c.payMode = "Credit"; }, {"D03/LAB/"}},
        {"panel", [](DepartmentCriteria& c) { c.panel = "PN1"; }, {"D03/LAB/"}},
        {"mobile", [](DepartmentCriteria& c) { c.mobile = "2222"; }, {"D02/LAB/"}},
        {"test names",
         [](DepartmentCriteria& c) {
             // The text is found despite the blanks around it. It is looked for in the test names
             // of the whole booking, so the department is given as well to leave out D01's LAB
             // line.
             c.test = " Sugar ";
             c.department = "BIO";
         },
         {"D01/BIO/7"}},
        {"nothing", [](DepartmentCriteria& c) { c.name = "Nobody"; }, {}},
    };
    for (const Case& k : cases) {
        DepartmentCriteria c;
        k.set(c);
        EXPECT_EQ(lines(c), k.expected) << k.what;
    }
}

// A name or a test is found as it was typed, its backslash, "%", "_" and quote
// standing for themselves.
TEST_P(DepartmentSearch, TypedTextsAreFoundAsTyped) {
    // A hundred days back keeps the seeded bookings, at most a week old, out of the searched
    // range.
    const base::DateTime day = now.datePart().addDays(-100);
    const QStringList& stored = testsupport::StoredSearchTexts();
    for (int i = 0; i < stored.size(); ++i) {
        const QString labno = QStringLiteral("T%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        addPatient("Q" + labno, stored[i], 40, "M");
        // Noon of the day. The search below has from and to both equal to that day, so it must
        // take in the whole last day and not stop at its midnight.
        addBooking(labno, day.addDays(0.5), "Q" + labno, {{"CBC", "N", "N", "", "LAB", ""}});
        lab.conn->execute("update labm set testnames = ? where labno = ?", {stored[i], labno});
    }
    const std::pair<const char*, QString DepartmentCriteria::*> fields[] = {
        {"name", &DepartmentCriteria::name}, {"test", &DepartmentCriteria::test}};
    for (const QString& typed : testsupport::TypedSearchTexts())
        for (const auto& [what, field] : fields) {
            DepartmentCriteria c;
            c.dates = SearchDates::Range;
            c.from = c.to = day;
            c.*field = typed;
            QStringList expected;
            // The lab number is worked back from the text's place in the stored list: index 0 is
            // T01, index 11 is T12. A text that is not stored would give index -1 and so T00,
            // which no booking has.
            for (const QString& t : testsupport::FoundAsTyped(typed, testsupport::Found::Anywhere))
                expected << QStringLiteral("T%1/LAB/")
                                .arg(stored.indexOf(t) + 1, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(lines(c), expected) << what << " " << typed.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Databases, DepartmentSearch,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

namespace {

class DepartmentScreen : public DepartmentSearch {
protected:
    // The shared screen can outlive the test that opened it, so it is deleted here, before the
    // base takes down what the screen works on.
    void TearDown() override {
        delete frmnewSrchpat::instance();
        DepartmentSearch::TearDown();
    }
    template <typename T>
    static T* c(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Focus given with setFocus takes effect only in the active window, so tests call this before
    // they send keys.
    static void activate(QWidget* w) {
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

}  // namespace

TEST_P(DepartmentScreen, ALineOpensResultEntryOfItsDepartmentNumber) {
    std::vector<std::pair<QString, QString>> opened;
    auto saved = bookingServices().openPerformTest;
    bookingServices().openPerformTest = [&](const QString& l, const QString& d) {
        opened.push_back({l, d});
    };
    frmnewSrchpat* w = frmnewSrchpat::openShared();
    activate(w);
    auto* grid = c<ui::Grid>(w, "Display");
    EXPECT_EQ(c<QLineEdit>(w, "txtdept")->text(), "LAB");
    EXPECT_EQ(c<QComboBox>(w, "cmbCollect")->currentText(), "All");
    EXPECT_EQ(c<QComboBox>(w, "cmdbPattype")->currentText(), "All");
    EXPECT_TRUE(c<QRadioButton>(w, "optper")->isChecked());
    EXPECT_EQ(c<QLabel>(w, "result")->text(), "Total Match = 3");
    // Row 0 holds the captions and the three matches follow it, so five rows leave one that is no
    // match.
    EXPECT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->textMatrix(1, 1), "1");
    EXPECT_EQ(grid->textMatrix(1, 8), "D01");
    EXPECT_EQ(grid->textMatrix(1, 2), "Kevin O'Brien");
    EXPECT_EQ(grid->textMatrix(1, 9), "9811111111");
    EXPECT_EQ(grid->textMatrix(0, 9), "Mobile No");
    EXPECT_EQ(grid->colWidth(8), 0);
    // The amount's column, 400 twips by its layout, is widened to its caption and
    // its amounts.
    for (int r = 0; r < grid->rows(); ++r)
        EXPECT_GE(ui::twipsToPixels(grid->colWidth(3)),
                  grid->fontMetrics().horizontalAdvance(grid->textMatrix(r, 3)))
            << r;
    grid->setFocus();
    grid->setCurrent(1, 2);
    // F3 and the double click each open the line, which gives the two recorded calls. The screen
    // stays visible because optper is the chosen mode; with optedt it hides, as the last test
    // shows.
    QTest::keyClick(grid, Qt::Key_F3);
    emit grid->cellDoubleClicked(1, 2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->xlabno, "D01");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (std::pair<QString, QString>{"D01", "1"}));

    // F3 in the test box opens only the list of test names.
    lab.conn->execute("update testlib set name = 'Glucose' where code = 'GLU'");
    auto* box = c<QLineEdit>(w, "testname");
    box->setFocus();
    // The answer to the list is arranged before the key is sent, because the key click comes back
    // only after a name has been chosen.
    testsupport::whenShown("lISTfORM",
                           [](QWidget* list) { testsupport::chooseInList(list, "Glucose"); });
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(box->text(), "Glucose");
    EXPECT_EQ(opened.size(), 2u);

    // F5 shows the lab number column until the next search.
    activate(w);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_EQ(grid->colWidth(8), 1200);
    EXPECT_EQ(grid->colWidth(0), 1200);
    lab.setSetting("reqaproval", "Y");
    lab.conn->execute("update labm set approvedby = 'ASHA' where labno = 'D02'");
    // The chosen test name would still narrow the search; without it D02 is on row 2 again, where
    // its approver is read.
    box->clear();
    c<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(grid->colWidth(8), 0);
    EXPECT_EQ(grid->textMatrix(0, 9), "Approved By");
    EXPECT_EQ(grid->textMatrix(2, 9), "ASHA");
    // The recorder refers to the local list of calls, so the former opener goes back before that
    // list is gone.
    bookingServices().openPerformTest = saved;
}

TEST_P(DepartmentScreen, EditDetailsHandsTheLabNumberToAModalOpener) {
    frmnewSrchpat w;
    w.frmedit = true;
    QString handed;
    bool hidden = false;
    testsupport::whenShown("frmnewSrchpat", [&](QWidget* shown) {
        auto* grid = c<ui::Grid>(shown, "Display");
        grid->setFocus();
        grid->setCurrent(2, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        // Read here and not after exec(), when the screen would be hidden whatever the key had
        // done.
        hidden = !shown->isVisible();
    });
    w.exec();
    handed = w.xlabno;
    EXPECT_TRUE(hidden);
    EXPECT_EQ(handed, "D02");
}

// Opened from result entry in the main window, Edit Details hides the shared screen
// with the frame that holds it: no empty frame stays, and the next Search shows
// both again with the lines.
TEST_P(DepartmentScreen, EditDetailsInTheMainWindowLeavesNoEmptyFrame) {
    shell::RegisterBookingRegisterMenuActions();
    shell::MDIForm1 frame;
    frame.show();
    activate(&frame);
    frmnewSrchpat* w = frmnewSrchpat::openShared();
    // A widget added to an MDI area has its QMdiSubWindow as parent, so the cast also proves that
    // the screen opened inside the main window.
    auto* holder = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(holder);
    auto* grid = c<ui::Grid>(w, "Display");
    c<QRadioButton>(w, "optedt")->setChecked(true);
    grid->setFocus();
    grid->setCurrent(1, 2);
    emit grid->cellDoubleClicked(1, 2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(frmnewSrchpat::openShared(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(c<QLabel>(w, "result")->text(), "Total Match = 3");
    delete w;
}

INSTANTIATE_TEST_SUITE_P(LocalFile, DepartmentScreen, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);
