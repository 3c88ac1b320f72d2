/*
 * Drives the settings grid window and the editor call that opens it, against a local database in a
 * temporary program folder. The fixture points the process-wide application state at that
 * database, defines five settings and loads them into the cache. Tests then type through the
 * grid's model or with simulated keys and clicks, and compare three places: the grid cell, the
 * systun row and the cached value. Expected message boxes are queued on a scripted prompter before
 * the action that raises them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/settings/systune.h"
#include "platform/base/ProgramFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/app/GeneralTuning.h"

namespace {

// Rows come out ordered by caption, so with the fixture's settings alone row 0 is lbchlabno, row 1
// syenablelog and row 2 lbdayno. Tests that use fixed row numbers depend on that order; a setting
// added here with an earlier caption would shift them.
class SystemTuning : public ::testing::Test {
protected:
    // The order matters: the program folder and the settings tables must exist before the
    // connection is published, and the settings calls take no connection of their own. The cache
    // is emptied first so that nothing from an earlier test survives, and it is loaded last, once
    // the rows are defined.
    void SetUp() override {
        base::ProgramFolder::setPath(folder.path());
        conn = folder.openLocalDatabase();
        coretest::createSettingsTables(*conn);
        core::app().sharedConnection = conn;
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::SettingsCachePtr()->clear();
        // Fields are split by backticks: the code, the caption and the starting value come first.
        // The two password settings are there to be left out of the grid and the export.
        core::EnsureSettings({QStringLiteral("syenablelog`Enable Logs`Y`C`20"),
                              QStringLiteral("lbdayno`Require Lab No. On Day Basis`N`C`0"),
                              QStringLiteral("lbchlabno`Allow Changing Lab No.`Y`C`0"),
                              QStringLiteral("sysetpwd`Password for Settings`TEMVOK`C`9"),
                              QStringLiteral("sypass`Password`secret`C`9")});
        core::LoadSettings();
    }
    // The connection, role, cache and folder path are process-wide and would otherwise leak into
    // the next test.
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
        core::SettingsCachePtr()->clear();
        base::ProgramFolder::reset();
    }
    // Reads the table rather than the cache, so a test can tell a value that was stored from one
    // that was merely loaded.
    QString stored(const QString& code) {
        return core::ToStr(
            conn->query(QStringLiteral("select value from systun where code=?"), {code}).value(0));
    }
    // A new value in the value cell, as the grid's editor hands it over.
    static void edit(core::systune& w, int row, const QString& text) {
        // Goes through the model, as an editor would; this alone stores nothing in the database,
        // which happens on OK.
        QAbstractItemModel* model = w.grid()->model();
        const QModelIndex index = model->index(row, 2);
        // A failed ASSERT leaves just this helper, not the calling test; the helper returns void
        // because the macro requires it.
        ASSERT_TRUE(model->flags(index) & Qt::ItemIsEditable);
        w.grid()->setCurrentIndex(index);
        ASSERT_TRUE(model->setData(index, text, Qt::EditRole));
    }
    static QString cell(core::systune& w, int row, int column) {
        return w.grid()->model()->index(row, column).data().toString();
    }
    // Members are destroyed in reverse order, so the fixture's connection handle is released
    // before the folder object.
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

}  // namespace

TEST_F(SystemTuning, ListsNoPasswordAndFindsWithoutRegardToCase) {
    testsupport::ScriptedPrompter prompter;
    // Declared after the prompter, so the window is destroyed first and the prompter is there for
    // as long as the window is.
    core::systune w;
    // Passing true keeps the code column visible; false hides it, as the next test checks.
    w.loadRows(true);
    w.show();
    ASSERT_EQ(w.rowCount(), 3);  // the two passwords are not listed
    // This loop would not notice sysetpwd, which has no "pass" in it; the row count above covers
    // that one.
    for (int r = 0; r < w.rowCount(); ++r)
        EXPECT_FALSE(cell(w, r, 0).startsWith(QStringLiteral("sy")) &&
                     cell(w, r, 0).contains(QStringLiteral("pass")));
    // Ordered by caption: Allow..., Enable Logs, Require...
    EXPECT_EQ(cell(w, 0, 0), QStringLiteral("lbchlabno"));
    auto* text = w.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* find = w.findChild<QPushButton*>(QStringLiteral("fnd"));
    auto* next = w.findChild<QPushButton*>(QStringLiteral("nxt"));
    // Typed in capitals to match the lower-case code lbdayno, which is row 2 by caption order.
    QTest::keyClicks(text, QStringLiteral("LBDAY"));
    QTest::mouseClick(find, Qt::LeftButton);
    EXPECT_EQ(w.currentRow(), 2);
    // At the last match Next says so and stays.
    prompter.expectMessage(QStringLiteral("Value not found"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(w.currentRow(), 2);
    // An empty text stops at each row in turn.
    text->clear();
    // Find starts again from the top: the current row was 2, yet it lands on 0. Next goes on from
    // the current row, so it then reaches 1.
    QTest::mouseClick(find, Qt::LeftButton);
    EXPECT_EQ(w.currentRow(), 0);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(w.currentRow(), 1);
    // Only the value column can be edited.
    EXPECT_FALSE(w.grid()->model()->flags(w.grid()->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(w.grid()->model()->flags(w.grid()->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(w.grid()->model()->flags(w.grid()->model()->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(SystemTuning, ChangesLandOnlyWithOkAndTheCacheIsReloaded) {
    testsupport::ScriptedPrompter prompter;
    {
        // The inner block destroys this window before the modal one is opened below.
        core::systune w;
        w.loadRows(false);
        w.show();
        EXPECT_TRUE(w.grid()->isColumnHidden(0));
        // Row 2 is lbdayno, stored as N. The cell shows Y at once, but the table must still hold N
        // after the window is rejected.
        edit(w, 2, QStringLiteral("Y"));
        EXPECT_EQ(cell(w, 2, 2), QStringLiteral("Y"));
        w.reject();  // the close box
    }
    EXPECT_EQ(stored(QStringLiteral("lbdayno")), QStringLiteral("N"));

    // The editor runs modally and blocks its caller, so the user's part has to be queued
    // beforehand. The timer fires inside the dialog's event loop, when the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<core::systune*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        // The pattern lb% leaves two settings, and "Allow Changing Lab No." sorts first, so row 0
        // is lbchlabno going from Y to N.
        edit(*w, 0, QStringLiteral("N"));
        EXPECT_EQ(cell(*w, 0, 2), QStringLiteral("N"));
        // Clicking OK also ends the modal loop; without a close here the call below would not
        // return.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    });
    core::ShowSettingsEditor(QStringLiteral("lb%"));
    EXPECT_EQ(stored(QStringLiteral("lbchlabno")), QStringLiteral("N"));
    // The table was checked on the line before; this reads the loaded settings, which must have
    // been refreshed after the save.
    EXPECT_EQ(core::GetSetting(QStringLiteral("lbchlabno")), QStringLiteral("N"));

    // A list of codes shows just those; quotes in it stay values.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<core::systune*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        // Only syenablelog exists among the two codes asked for. Were the second one read as part
        // of the condition, its or '1'='1' would match other rows and the count would not be 1.
        EXPECT_EQ(w->rowCount(), 1);
        w->reject();
    });
    core::ShowSettingsEditor(
        QStringList{QStringLiteral("syenablelog"), QStringLiteral("x') or ('1'='1")});
}

// A value is checked by its setting's own kind before it is stored: a number takes
// only a number, a flag only Y or N, a text anything.
TEST_F(SystemTuning, AValueIsCheckedByItsSettingsKindBeforeItIsStored) {
    // Chosen so that no single field settles the kind. lbdosdchd1 starts as N, like the flag
    // lbdayno, but is text; sygncashac has N in its fourth field, like lbnotest, but starts with a
    // word and is text too.
    core::EnsureSettings({QStringLiteral("lbnotest`No. Of Test in Patient History`5`N`0"),
                          QStringLiteral("lbdosdchd1`Dos Print double column bill header1`N`C`10"),
                          QStringLiteral("sygncashac`Default Cash A/c`CASH `N`5")});
    core::LoadSettings();
    EXPECT_EQ(core::KindOfSetting("lbnotest"), core::SettingKind::Number);
    // The lookup ignores case: the setting was defined as lbdayno.
    EXPECT_EQ(core::KindOfSetting("LBDAYNO"), core::SettingKind::Flag);
    EXPECT_EQ(core::KindOfSetting("lbdosdchd1"), core::SettingKind::Text) << "a header, not a flag";
    EXPECT_EQ(core::KindOfSetting("sygncashac"), core::SettingKind::Text);
    // An unknown code counts as text, the kind that accepts anything.
    EXPECT_EQ(core::KindOfSetting("nosuchcode"), core::SettingKind::Text);

    testsupport::ScriptedPrompter prompter;
    core::systune w;
    w.loadRows(true);
    // Finds the row by code, because the added settings change the caption order. Codes are
    // trimmed before comparing, and -1 means the code is not listed.
    auto rowOf = [&w](const char* code) {
        for (int r = 0; r < w.rowCount(); ++r)
            if (cell(w, r, 0).trimmed() == QLatin1String(code)) return r;
        return -1;
    };
    // An empty refusal doubles as the mark of a value that is accepted; stored is what the table
    // must hold after OK either way.
    struct Case {
        const char* code;
        const char* typed;
        const char* refusal;  // "" when stored
        const char* stored;
    };
    // All cases run in order on one window and one table. lbnotest stays 5 after abc is refused
    // and then becomes 12; a typed y is stored as the capital Y.
    const Case cases[] = {
        {"lbnotest", "abc",
         "The value of No. Of Test in Patient History must be a number; abc is not.", "5"},
        {"lbnotest", "12", "", "12"},
        {"lbdayno", "Q", "The value of Require Lab No. On Day Basis must be Y or N; Q is neither.",
         "N"},
        {"lbdayno", "y", "", "Y"},
        {"lbdosdchd1", "Cash Receipt", "", "Cash Receipt"},
        {"sygncashac", "CASH IN HAND", "", "CASH IN HAND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int row = rowOf(c.code);
        ASSERT_GE(row, 0);
        edit(w, row, QString::fromLatin1(c.typed));
        // Queued only for refused values, since an accepted one raises no message.
        if (*c.refusal) prompter.expectMessage(QString::fromLatin1(c.refusal));
        EXPECT_EQ(w.okClicked(), !*c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(w.currentRow(), row) << "the refused value is on show";
            // Puts the stored value back into the cell. OK checks the edited values again, so a
            // refused one left here would block the cases that follow.
            edit(w, row, stored(QString::fromLatin1(c.code)));
        }
        EXPECT_EQ(stored(QString::fromLatin1(c.code)), QString::fromLatin1(c.stored));
    }
}

TEST_F(SystemTuning, ExportWritesTheTableUnderTheNameSystun) {
    testsupport::ScriptedPrompter prompter;
    core::systune w;
    w.loadRows(true);
    prompter.expectMessage(QStringLiteral("Data exported to ") +
                           folder.file(QStringLiteral("Systun.xml")));
    // Names the tables to export and must be set before the click. The fixture's TearDown does not
    // touch this list, so the test empties it itself.
    core::app().settingsTableList = {QStringLiteral("systun")};
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    core::app().settingsTableList.clear();
    const QString xml = folder.read(QStringLiteral("Systun.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Table Name='Systun'>")));
    // These are the starting values of the two password settings, which must be missing from the
    // file just as they are from the grid.
    EXPECT_FALSE(xml.contains(QStringLiteral("TEMVOK")));
    EXPECT_FALSE(xml.contains(QStringLiteral("secret")));
}

TEST_F(SystemTuning, OpensWithEveryColumnInSightAndTheFirstValueCurrent) {
    testsupport::ScriptedPrompter prompter;
    // Adds the longest code in the list, in capitals, so the width check at the end measures a
    // demanding case.
    core::EnsureSettings({QStringLiteral("lbADDNEWTEST`Allow New Accept Test`Y`C`0")});
    core::LoadSettings();
    core::systune w;
    w.loadRows(true);
    w.show();
    // Column positions and the viewport size are settled only once the window has been laid out
    // and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableView* grid = w.grid();
    // The current cell is in the last of the three columns, which is what could make the view
    // scroll sideways on opening.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 2));
    // Not scrolled to the current value: the code column starts at the grid's left.
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid->columnViewportPosition(0), 0);
    EXPECT_EQ(grid->rowViewportPosition(0), 0);
    // And the dialog is wide enough for all three.
    EXPECT_LE(grid->columnViewportPosition(2) + grid->columnWidth(2), grid->viewport()->width());
    // The longest code shows whole.
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance("lbADDNEWTEST"));
}

// The whole catalogue in the window as it opens: a code found far down the list is
// the one a double click on its value then edits, after Find and after Next alike,
// and no other row takes the text.
TEST_F(SystemTuning, ADoubleClickOnTheValueFoundEditsThatRowAlone) {
    testsupport::ScriptedPrompter prompter;
    core::DefineGeneralSettings();
    core::DefineLabSettings();
    core::LoadSettings();
    core::systune w;
    w.loadRows(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableView* grid = w.grid();
    // Guards the test's own premise: with fewer rows, the last one might be in view without any
    // scrolling.
    ASSERT_GT(w.rowCount(), 40);
    auto* text = w.findChild<QLineEdit*>(QStringLiteral("Text1"));
    // Despite its name this takes a fresh snapshot at each call; it is used both before the edit
    // and after it.
    const auto before = [&] {
        QStringList values;
        for (int r = 0; r < w.rowCount(); ++r) values << cell(w, r, 2);
        return values;
    };
    const int last = w.rowCount() - 1;
    // Goes from the bottom upwards, so the grid has to scroll both ways. With 41 rows the targets
    // would be 40, 20 and 1.
    for (const int target : {last, last / 2, 1}) {
        const QString code = cell(w, target, 0).trimmed();
        text->setFocus();
        // Selecting everything makes the typed code replace the previous one instead of being
        // added to it.
        text->selectAll();
        QTest::keyClicks(text, code);
        // Find, then Next until the code itself (a code may be found in another's caption).
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("fnd")), Qt::LeftButton);
        // The guard caps the clicks at the row count, so a code that is never reached fails the
        // assertion below instead of looping forever.
        for (int guard = 0; w.currentRow() != target && guard < w.rowCount(); ++guard)
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("nxt")), Qt::LeftButton);
        ASSERT_EQ(w.currentRow(), target) << code.toStdString();
        // Taken after the search and on each round, so it already includes the 7s typed into
        // earlier targets.
        QStringList expected = before();
        expected[target] = QStringLiteral("7");
        // Where the user sees it, with no scrolling of the test's own.
        const QRect at = grid->visualRect(grid->model()->index(target, 2));
        ASSERT_TRUE(grid->viewport()->rect().contains(at)) << code.toStdString();
        QLineEdit* editor = testsupport::doubleClickValue(grid, target);
        ASSERT_NE(editor, nullptr) << code.toStdString();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7"));
        // Clicking the search box takes the focus from the cell editor, which makes the view
        // commit the typed text.
        QTest::mouseClick(text, Qt::LeftButton);
        QApplication::processEvents();
        // Comparing the whole column also catches text that landed in a neighbouring row.
        EXPECT_EQ(before(), expected) << code.toStdString();
    }
}
