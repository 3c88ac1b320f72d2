/*
 * Builds a fresh collection-desk database for a test and drives the label screen through real
 * mouse and key events. SetUp creates the tables and registers the windows; the test then inserts
 * its rows with the small SQL helpers and calls openScreen, which makes the main window on first
 * use. The static helpers read or click the grids of the screen it returns. Rows have to be in
 * place before the screen searches, since the helpers write straight to the database and tell no
 * open screen.
 */
#pragma once
// The collection desk's database: bookings, their tests, heads, groups and
// pre-samples, on the local file and on the MariaDB server, with the screens
// registered as start-up registers them.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "app/labels/frmlabelprint.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/WhenShown.h"

namespace labeltest {

inline const QStringList& SampleDeskTables() {
    static const QStringList names{"PrintLabel",     "lab_samp_collect", "LabTestGroups",
                                   "LabTestGroupTR", "lab_Sample_Coll",  "VODUR_Sample_type",
                                   "labelmast",      "minilabel"};
    return names;
}

class SampleDeskTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        testsupport::LabDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables(SampleDeskTables());
        // Copied before RegisterShellWindows runs, so that TearDown can put back the menu actions
        // as they stood before this test.
        savedMenus_ = shell::MDIForm1::menuActions();
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        // The main window goes first, while the database and the registered menu actions are still
        // there; the base TearDown comes last.
        main_.reset();  // as the program's end does, without its good-bye
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QApplication::processEvents();
        // After a skip SetUp never took the copy, so writing back the empty savedMenus_ would wipe
        // the registered actions.
        if (!IsSkipped()) shell::MDIForm1::menuActions() = savedMenus_;
        testsupport::LabDatabaseTest::TearDown();
    }

    void exec(const QString& sql, const db::Params& params = {}) { lab.conn->execute(sql, params); }

    base::DateTime now() const { return core::ServerNow(); }
    base::DateTime today(int hour = 10, int minute = 0, int second = 0) const {
        const QDate d = now().date();
        return base::DateTime::fromParts(d.year(), d.month(), d.day(), hour, minute, second);
    }

    // The codes come from the end of labno: LB0000012 gives pcode P0012 and patno PN012, so
    // bookings with the same last four digits share both.
    void booking(const QString& labno, const QString& name, const base::DateTime& when,
                 const QString& mrdtype = "O", const QString& mrdno = "M1") {
        exec(
            "insert into labm (labno, tdate, pcode, patname, patno, mrdtype, mrdno, patage, "
            "patsex, cashval) values (?, ?, ?, ?, ?, ?, ?, '45', 'M', 'CASH')",
            {labno, when, "P" + labno.right(4), name, "PN" + labno.right(3), mrdtype, mrdno});
    }
    void head(const QString& code, const QString& name) {
        exec("insert into testlibhead (code, name) values (?, ?)", {code, name});
    }
    void test(const QString& code, const QString& head, int sno, const QString& presample = {},
              const QString& dept = "D1") {
        exec(
            "insert into testlib (code, name, lcode, ismain, sno, presample, dcode) values (?, ?, "
            "?, 'Y', ?, ?, ?)",
            {code, "Test " + code, head, sno, presample, dept});
    }
    void booked(const QString& labno, const QStringList& codes) {
        for (const QString& c : codes)
            exec("insert into labtest (labno, tcode) values (?, ?)", {labno, c});
    }
    // The member name is built as test() builds it, "Test " plus the code, so both tables agree on
    // it.
    void group(const QString& code, const QString& name, const QStringList& tests) {
        exec("insert into LabTestGroups (Code, Name) values (?, ?)", {code, name});
        for (const QString& t : tests)
            exec("insert into LabTestGroupTR (tcode, gcode, tname) values (?, ?, ?)",
                 {t, code, "Test " + t});
    }

    // A new screen from the main menu, shown in the main window.
    labels::frmlabelprint* openScreen() {
        if (!main_) {
            main_ = std::make_unique<shell::MDIForm1>();
            main_->resize(1400, 1000);
            main_->show();
            QApplication::setActiveWindow(main_.get());
        }
        // Screens already open are noted first; the one to return is the one that was not among
        // them, which lets a test open several.
        const auto before = main_->findChildren<labels::frmlabelprint*>();
        main_->runMenu("mnusampleCollect");
        for (auto* s : main_->findChildren<labels::frmlabelprint*>())
            if (!before.contains(s)) {
                if (s->parentWidget()) s->parentWidget()->resize(1300, 900);
                QApplication::processEvents();
                return s;
            }
        // Recorded without leaving the function, because gtest's fatal assertions need a void
        // return type.
        ADD_FAILURE() << "Sample Collection opened no window";
        return nullptr;
    }

    // Row 0 holds the headings, so reading starts at 1; blank filler rows are left out.
    static QStringList listed(labels::frmlabelprint* s) {
        QStringList out;
        for (int r = 1; r < s->Display->rows(); ++r)
            if (!s->Display->textMatrix(r, 0).isEmpty())
                out << s->Display->textMatrix(r, 0).trimmed();
        return out;
    }
    static int rowOf(labels::frmlabelprint* s, const QString& labno) {
        for (int r = 1; r < s->Display->rows(); ++r)
            if (s->Display->textMatrix(r, 0).trimmed() == labno) return r;
        return -1;
    }
    static void key(QWidget* w, Qt::Key k) {
        // After a dialog the screen's window takes the keys again, as a click on it does.
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        QTest::keyClick(w, k);
    }
    // Selects the booking as the desk does: a double click on its list row.
    static void choose(labels::frmlabelprint* s, const QString& labno) {
        const int r = rowOf(s, labno);
        // Ends choose() only; the calling test runs on with the failure recorded.
        ASSERT_GT(r, 0) << labno.toStdString() << " is not listed";
        s->Display->setCurrent(r, 0);
        // The click goes to a position in the viewport, so the row has to be scrolled into sight
        // or the click would miss it.
        s->Display->scrollToItem(s->Display->item(r, 0));
        QApplication::processEvents();  // the grid lays its rows out
        const QPoint at = s->Display->cellGeometry(r, 0, s->Display->viewport()).center();
        QTest::mouseClick(s->Display->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->Display->viewport(), Qt::LeftButton, {}, at);
    }
    // Does not scroll, unlike choose(), so the cell must already be visible.
    static void clickCell(ui::Grid* g, int r, int c) {
        QApplication::processEvents();
        const QPoint at = g->cellGeometry(r, c, g->viewport()).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<shell::MDIForm1> main_;

private:
    QHash<QString, shell::MDIForm1::MenuAction> savedMenus_;
};

}  // namespace labeltest
