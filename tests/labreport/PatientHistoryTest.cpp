// The patient history as the laboratory's staff use it: the main menu's "Patient
// History Report", the patient chosen in its box, Refresh, Reset, F5, Esc and
// Preview, on the local file and on the MariaDB server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "LabReportFixture.h"
#include "app/labreport/history/frmViewHistory.h"
#include "app/labreport/history/frmpatienthistory.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/DeleteWindows.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

using labreport::frmpatienthistory;
using labreport::frmViewHistory;
using labreporttest::ReportDatabase;
using testsupport::LabBackend;
using testsupport::whenShown;

namespace {

// All bookings fall in January 2024. The default hour is what puts "10:00:00" into the expected
// column headings.
base::DateTime At(int day, int hour = 10, int minute = 0, int second = 0) {
    return base::DateTime::fromParts(2024, 1, day, hour, minute, second);
}

// Starts with the two fixed rows, headings and lab numbers, so the first test is at index 2.
QStringList Column(const ui::Grid* g, int col) {
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) out << g->textMatrix(r, col);
    return out;
}

// Starts with the test's name and its hidden code, so the newest lab number is at index 2.
QStringList Row(const ui::Grid* g, int row) {
    QStringList out;
    for (int c = 0; c < g->cols(); ++c) out << g->textMatrix(row, c);
    return out;
}

// The history form is opened from the main window's menu, so each test runs a whole main window on
// top of the database, once for each backend.
class PatientHistory : public testing::TestWithParam<LabBackend> {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once with db and frame still null. TearDown runs all the same
        // and only resets them.
        if (!lab.open(GetParam())) GTEST_SKIP() << "no MariaDB server";
        db = std::make_unique<ReportDatabase>(lab);
        testsupport::CreateDeclaredTables({"tagmemo", "historypageset"});
        db->dept("LAB");
        // The places 2, 10 and 1000 are picked so that sorting them as text would give 10, 1000,
        // 2. Only a numeric sort keeps this order.
        db->head("BIO", "BIOCHEMISTRY", 2);
        db->head("HAEM", "HAEMATOLOGY", 10);
        db->head("SERO", "SEROLOGY", 1000);
        db->test("GLU", "Glucose Fasting", "BIO", 1, {}, "mg/dl", "70", "110");
        db->test("CREAT", "Creatinine", "BIO", 2, {}, "mg/dl", "0.6", "1.2");
        db->test("HB", "Haemoglobin", "HAEM", 1, {}, "g/dl", "13", "17");
        db->test("HIV", "HIV Antibodies", "SERO", 1);
        // These three have results booked but must not get a row in the grid. The type of the last
        // is a small "x", so the test for it may not depend on case.
        db->test("PS", "Peripheral Smear", "HAEM", 5, "PARAGRAPH");
        db->test("DLC", "Cell Counts", "HAEM", 6, "TABLE");
        db->test("XR", "X-Ray Note", "HAEM", 7, "x");
        db->patient("P1", "Ram Kumar", 25, "M");
        db->patient("P2", "Sita Devi", 40, "F");
        db->set("patient", "P1", "pre", QString("Mr."));
        db->set("patient", "P2", "pre", QString("Mrs."));
        shell::RegisterShellWindows();
        frame = std::make_unique<shell::MDIForm1>();
        frame->show();
        // Qt gives the keyboard focus only to widgets of the active window, and the tests type
        // into the form.
        QApplication::setActiveWindow(frame.get());
    }
    void TearDown() override {
        // Preview opens its windows at the top level, so they are found by object name and deleted
        // before the main window and the database go.
        ui::DeleteWindowsWhere([](QWidget* w) {
            return w->objectName() == QLatin1String("frmViewHistory") ||
                   w->objectName() == QLatin1String("frmsetting");
        });
        frame.reset();
        db.reset();
        lab.close();
    }

    // The booking is made first and then given its date and MRD number, since db->booking is not
    // passed either of them here.
    void book(const QString& labno, const QString& pcode, const base::DateTime& when,
              const QString& patno = {}) {
        db->booking(labno, pcode);
        lab.conn->execute("update labm set tdate = ?, patno = ? where labno = ?",
                          {when, patno, labno});
    }
    // The history of P1 in January: five lab numbers in the period and one after it.
    void bookHistory() {
        book("LB-0000001", "P1", At(5));
        // The blanks are there to be removed: the grid must show "145".
        db->result("LB-0000001", "GLU", 1, " 145 ");
        db->result("LB-0000001", "HB", 2, "15.2");
        db->result("LB-0000001", "ZZZ", 3, "kept");  // no longer in the test library
        // Shares its time with LB-0000003, which tests the order within one moment. Being
        // midnight, it also tests that the heading then shows the date alone.
        book("LB-0000002", "P1", At(6, 0, 0));
        db->result("LB-0000002", "PS", 1, "Normocytic");
        db->result("LB-0000002", "DLC", 2, "table");
        db->result("LB-0000002", "XR", 3, "note");
        book("LB-0000003", "P1", At(6, 0, 0));
        db->result("LB-0000003", "GLU", 1, "99");
        db->result("LB-0000003", "CREAT", 2, "0.9", false);  // not performed
        book(longLab(), "P1", At(7, 23, 59, 30));            // the last second of the period
        db->result(longLab(), "HIV", 1, QString(120, QLatin1Char('N')));
        db->result(longLab(), "CREAT", 2, "1.1");
        book("LB-0000009", "P1", At(8));  // after the period
        db->result("LB-0000009", "GLU", 1, "300");
        // Another patient on the same day as LB-0000001; its 9.0 must not turn up in P1's
        // haemoglobin row.
        book("LB-0000010", "P2", At(5));
        db->result("LB-0000010", "HB", 1, "9.0");
    }

    // The server's bookings keep ten characters; the local file holds longer ones.
    QString longLab() const {
        return GetParam() == LabBackend::LocalFile ? "LB-2024-000000012" : "LB-0000012";
    }
    static void key(QWidget* control, Qt::Key k) {
        QApplication::setActiveWindow(control->window());
        control->setFocus();
        // A compound control may hand the focus on to an inner widget, and the key has to go to
        // that one. If nothing has the focus, the control itself gets the key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : control;
        QTest::keyClick(target, k);
    }
    static void settle() {
        QApplication::processEvents();
        // processEvents alone does not carry out a deleteLater, so the pending deletions are sent
        // by hand. Without this a closed form could still be found as a child of the main window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives null if the menu did not bring up the form, so callers check it. The pointer is no
    // longer valid once the form has been closed and settle() has run.
    frmpatienthistory* open() {
        frame->runMenu(QStringLiteral("mnupathisrep"));
        auto* s = frame->findChild<frmpatienthistory*>();
        if (s) {
            QApplication::setActiveWindow(s->window());
            s->activateWindow();
        }
        return s;
    }
    // The Tab at the end matters: leaving the box is what looks up the patient. The box is emptied
    // first because the form may have opened with a remembered value.
    static void type(QLineEdit* box, const QString& text) {
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    static void period(frmpatienthistory* s, int from, int to) {
        s->fromdte->setValue(At(from).datePart());
        s->todte->setValue(At(to).datePart());
    }
    // The default period of 1 to 7 January takes in four of P1's bookings and leaves out the one
    // on the 8th. The patient is entered before Refresh is pressed, as the grid is built for the
    // code in the box.
    frmpatienthistory* refreshed(const QString& code, int from = 1, int to = 7) {
        frmpatienthistory* s = open();
        if (!s) return nullptr;
        type(s->Text1, code);
        period(s, from, to);
        QTest::mouseClick(s->Command1, Qt::LeftButton);
        return s;
    }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
    // Declared last and therefore destroyed first, so the main window never outlives the database
    // it works on.
    std::unique_ptr<shell::MDIForm1> frame;
};

TEST_P(PatientHistory, RefreshShowsTheLabNumbersNewestFirstAndTheTestsByTheirPlaces) {
    bookHistory();
    frmpatienthistory* s = refreshed("P1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Label2->text(), "Mr. Ram Kumar");
    EXPECT_FALSE(s->Text1->isEnabled());
    EXPECT_FALSE(s->Command1->isEnabled());
    const ui::Grid* g = s->fg1;
    ASSERT_TRUE(g->isVisible());
    // The last day counts whole; at one time the greater lab number comes first;
    // a lab number longer than ten characters keeps its results.
    EXPECT_EQ(Row(g, 1),
              (QStringList{"", "", longLab(), "LB-0000003", "LB-0000002", "LB-0000001"}));
    const QString day6 = At(6).datePart().toText();
    // The time goes on a second line of the heading. Both bookings of the 6th were made at
    // midnight and show only the date.
    EXPECT_EQ(Row(g, 0), (QStringList{"", "", At(7).datePart().toText() + "\n23:59:30", day6, day6,
                                      At(5).datePart().toText() + "\n10:00:00"}));
    EXPECT_EQ(g->colWidth(0), 3000);
    // The test's code stays in the grid with a width of 0, so it can be read here without being
    // seen on screen.
    EXPECT_EQ(g->colWidth(1), 0);
    for (int c = 2; c < 6; ++c) EXPECT_EQ(g->colWidth(c), 1450) << c;
    // Heads by their place as numbers (a head at 1000 after one at 10), a test
    // missing from the library first with head place 0; paragraph, table and "X"
    // tests get no row.
    EXPECT_EQ(Column(g, 1), (QStringList{"", "", "ZZZ", "GLU", "CREAT", "HB", "HIV"}));
    // ZZZ has a row but no name, because names come from the test library.
    EXPECT_EQ(Column(g, 0), (QStringList{"", "", "", "Glucose Fasting", "Creatinine", "Haemoglobin",
                                         "HIV Antibodies"}));
    // The columns run from the newest lab number to the oldest, so 99 stands under LB-0000003 and
    // 145 under LB-0000001.
    EXPECT_EQ(Row(g, 3), (QStringList{"Glucose Fasting", "GLU", "", "99", "", "145"}));
    // LB-0000003 has 0.9 for this test, but marked as not performed, so its cell stays empty.
    EXPECT_EQ(Row(g, 4), (QStringList{"Creatinine", "CREAT", "1.1", "", "", ""}));
    EXPECT_EQ(g->textMatrix(6, 2), QString(120, QLatin1Char('N')));  // never cut
    EXPECT_EQ(g->cellAlignment(3, 3) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Column 4 is LB-0000002, whose results all belong to tests without a row, so nothing set its
    // cells to the left.
    EXPECT_NE(g->cellAlignment(3, 4) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);  // no results
}

TEST_P(PatientHistory, APatientWithoutLabNumbersKeepsTheTwoFixedRows) {
    bookHistory();
    // P2's only booking is on the 5th, outside this period. The name still appears, because it
    // comes from the code typed and not from the bookings.
    frmpatienthistory* s = refreshed("P2", 20, 25);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->fg1->rows(), 2);
    EXPECT_EQ(s->fg1->cols(), 2);
    EXPECT_EQ(s->Label2->text(), "Mrs. Sita Devi");
}

TEST_P(PatientHistory, AnUnknownCodeOpensTheSearchFormAndEscLeavesTheBoxEmpty) {
    bookHistory();
    frmpatienthistory* s = open();
    ASSERT_TRUE(s);
    QString caption;
    // Has to be waiting before type() is called: the Tab in there opens the list, and the list
    // must be answered before the checks that follow.
    whenShown("lISTfORM", [&caption](QWidget* list) {
        caption = list->windowTitle();
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    type(s->Text1, "NOBODY");
    EXPECT_EQ(caption, "Search form");
    EXPECT_EQ(s->Text1->text(), "");
    EXPECT_EQ(s->Label2->text(), "");
    // The box is locked even though the search was given up, so Reset is needed before another
    // code can be typed.
    EXPECT_FALSE(s->Text1->isEnabled());
    // Reset enables the box without clearing anything.
    s->Label2->setText("kept");
    QTest::mouseClick(s->cmdReset, Qt::LeftButton);
    EXPECT_TRUE(s->Text1->isEnabled());
    EXPECT_TRUE(s->Command1->isEnabled());
    EXPECT_EQ(s->Label2->text(), "kept");
    whenShown("lISTfORM", [](QWidget* list) { testsupport::chooseInList(list, "P2"); });
    type(s->Text1, "P9");
    EXPECT_EQ(s->Text1->text(), "P2");
    EXPECT_EQ(s->Label2->text(), "Mrs. Sita Devi");
}

TEST_P(PatientHistory, AnMrdNumberNamesThePatientOfItsBookingAndResetRebuilds) {
    bookHistory();
    // Only two of P1's bookings carry the number, so the grid must show two columns and not the
    // patient's whole history.
    lab.conn->execute(
        "update labm set patno = 'MRD-77' where labno in ('LB-0000001', "
        "'LB-0000003')");
    frmpatienthistory* s = open();
    ASSERT_TRUE(s);
    // The choice has to come before the typing, because the lookup on leaving the box depends on
    // it.
    s->optpno->setChecked(true);
    type(s->Text1, "MRD-77");
    period(s, 1, 7);
    EXPECT_EQ(s->Label2->text(), "Mr. Ram Kumar");
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    EXPECT_EQ(Row(s->fg1, 1), (QStringList{"", "", "LB-0000003", "LB-0000001"}));
    // Reset hides the grid and keeps it; Refresh with another patient starts afresh.
    QTest::mouseClick(s->cmdReset, Qt::LeftButton);
    EXPECT_FALSE(s->fg1->isVisible());
    // Two fixed columns and two lab numbers, still there although the grid is hidden.
    EXPECT_EQ(s->fg1->cols(), 4);
    s->optpcode->setChecked(true);
    type(s->Text1, "P2");
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    EXPECT_EQ(Row(s->fg1, 1), (QStringList{"", "", "LB-0000010"}));
    EXPECT_EQ(Column(s->fg1, 1), (QStringList{"", "", "HB"}));
}

TEST_P(PatientHistory, KeysAndTheRememberedValues) {
    frmpatienthistory* s = open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->optpcode->isChecked());
    EXPECT_EQ(s->cmbrep->currentText(), "N");
    EXPECT_TRUE(s->Frame1->isHidden());
    key(s->Text1, Qt::Key_F5);
    EXPECT_FALSE(s->Frame1->isHidden());
    s->cmbrep->setCurrentText("y");
    key(s->Text1, Qt::Key_F5);
    EXPECT_TRUE(s->Frame1->isHidden());
    s->optpno->setChecked(true);
    // Set directly and not typed, as leaving the box with an unknown number would open the search
    // form.
    s->Text1->setText("MRD-1");
    key(s->Text1, Qt::Key_Escape);
    settle();
    EXPECT_EQ(frame->findChild<frmpatienthistory*>(), nullptr);
    s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cmbrep->currentText(), "y");
    EXPECT_TRUE(s->optpno->isChecked());
    EXPECT_EQ(s->Text1->text(), "MRD-1");
    s->close();
    settle();
    // With the hospital link on, the MRD number is chosen whatever was remembered.
    lab.setSetting("LBLINKLAB", "y");
    // Without the remembered values the form would open on the patient code again, so the MRD
    // choice found below can come only from the link's setting.
    lab.conn->execute("delete from tagmemo");
    s = open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->optpno->isChecked());
}

TEST_P(PatientHistory, PreviewWritesGroupsOfFiveLabNumbersAndOpensAWindowAtEachPress) {
    for (int i = 1; i <= 7; ++i) {
        // Pads the number to seven digits, so i = 3 gives LB-0000003.
        const QString labno = QString("LB-%1").arg(i, 7, 10, QLatin1Char('0'));
        book(labno, "P1", At(i));
        // Haemoglobin is 10 + i, so a value tells its booking: 17 belongs to LB-0000007. The
        // fourth booking gets no result at all but still takes a column.
        if (i != 4) db->result(labno, "HB", 1, QString::number(10 + i));
        // Glucose is found only in the first group of five and creatinine only in the second. Each
        // group prints just the tests it has results for, which makes 2 + 2 rows.
        if (i == 7) db->result(labno, "GLU", 2, "88");
        if (i <= 2) db->result(labno, "CREAT", 3, "0.8");
    }
    frmpatienthistory* s = open();
    ASSERT_TRUE(s);
    type(s->Text1, "P1");
    period(s, 1, 7);
    // Preview before any Refresh builds the grid first.
    frmViewHistory* w = s->Command4_Click();
    EXPECT_TRUE(s->fg1->isVisible());
    EXPECT_FALSE(s->Command1->isEnabled());
    const std::vector<labreport::HistoryPrintRow> rows = s->savedataintmp();
    // Columns newest first: group 1 holds LB-7 .. LB-3, group 2 LB-2 and LB-1.
    ASSERT_EQ(rows.size(), 4u);
    auto tname = [&](int i) { return rows[i].tname.toStdString(); };
    EXPECT_EQ(tname(0), "Glucose Fasting");
    EXPECT_EQ(tname(1), "Haemoglobin");
    EXPECT_EQ(tname(2), "Creatinine");
    EXPECT_EQ(tname(3), "Haemoglobin");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].srno, i + 1);
        EXPECT_EQ(rows[i].grp, i < 2 ? 1 : 2);
    }
    // Slot 0 is the newest booking of the group, so slot 3 of the first group is LB-0000004.
    EXPECT_EQ(rows[1].val[0].toText(), "17");
    EXPECT_EQ(rows[1].val[3].toText(), "");  // LB-4 has no result: an empty text
    EXPECT_EQ(rows[1].lab[3].toText(), "LB-0000004");
    EXPECT_EQ(rows[3].lab[0].toText(), "LB-0000002");
    EXPECT_EQ(rows[3].head[1].toText(), At(1).datePart().toText() + "\n10:00:00");
    // The second group has only two lab numbers. Its unused slots are null, which keeps them apart
    // from the empty text of a booking without a result.
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(rows[3].val[i].isNull());
        EXPECT_TRUE(rows[3].head[i].isNull());
        EXPECT_TRUE(rows[3].lab[i].isNull());
    }
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    frmViewHistory* again = s->Command4_Click();
    EXPECT_NE(again, w);
    int windows = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        windows += t->objectName() == QLatin1String("frmViewHistory") && t->isVisible();
    EXPECT_EQ(windows, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, PatientHistory,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace

namespace {

// Two workstations on one server: the second builds its history while the first
// is between its two statements.
class PatientHistoryOnTheServer : public PatientHistory {};

// The second form runs in full from inside the first one's statement observer, which fixes the
// overlap at one exact point without threads or waiting.
TEST_P(PatientHistoryOnTheServer, TwoHistoriesBuiltAtOnceEachShowOnlyTheirPatient) {
    bookHistory();
    const db::ConnectionPtr first = lab.conn, second = lab.maria->openAnother();
    QStringList written;
    auto watch = [&](const QString& sql, const db::Params&) {
        // Notes each statement whose first word is not "select", on either connection, so a shared
        // work table would be noticed as soon as one of them wrote to it.
        if (sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower() != QLatin1String("select"))
            written << sql;
    };
    second->setStatementObserver(watch);
    std::unique_ptr<frmpatienthistory> other;
    first->setStatementObserver([&](const QString& sql, const db::Params& params) {
        watch(sql, params);
        // Once the other form exists, later statements are only watched, so it is opened a single
        // time.
        if (other || !sql.startsWith(QLatin1String("select labtest.labno"))) return;
        // The new form is to use its own connection, so the shared one is exchanged while it
        // works. It must be put back before returning, as the first form is still in the middle of
        // its refresh.
        core::app().sharedConnection = second;
        other = std::make_unique<frmpatienthistory>();
        other->show();
        type(other->Text1, "P2");
        period(other.get(), 1, 7);
        QTest::mouseClick(other->Command1, Qt::LeftButton);
        core::app().sharedConnection = first;
    });
    frmpatienthistory* s = refreshed("P1");
    // The observers refer to local variables of this test, while the connections live on, so they
    // are taken off before those variables go.
    first->setStatementObserver({});
    second->setStatementObserver({});
    ASSERT_TRUE(s);
    // Also proves that the awaited statement came; otherwise the two histories would never have
    // overlapped.
    ASSERT_TRUE(other);
    EXPECT_EQ(Row(s->fg1, 1),
              (QStringList{"", "", longLab(), "LB-0000003", "LB-0000002", "LB-0000001"}));
    EXPECT_EQ(Row(other->fg1, 1), (QStringList{"", "", "LB-0000010"}));
    EXPECT_EQ(Row(other->fg1, 2), (QStringList{"Haemoglobin", "HB", "9.0"}));
    EXPECT_EQ(s->fg1->textMatrix(3, 5), "145");
    // Nothing either wrote could reach the other.
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Server, PatientHistoryOnTheServer, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
