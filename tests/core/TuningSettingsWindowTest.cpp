/*
 * Exercises the window that shows lab, general and print settings as named controls, and the save
 * that writes them back to systun and Companysetting. One fixture uses a local database; the other
 * opens two connections to one database to imitate two workstations. Controls are found by object
 * name, values are changed through them, and the tables, the settings cache and the program values
 * are then compared. Windows opened from the buttons are replaced by static hooks, which the
 * window looks at when it is built.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ProgramValues.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/settings/frmLabtunset.h"
#include "platform/rtf/RichTextBox.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "zvTextBox.h"

namespace {

// Starts from freshly defined settings, so a control shows its catalogue default unless a test
// changes the row first.
class TuningWindow : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        coretest::createSettingsTables(*conn);
        // Left empty on purpose: the tests check that the first save creates a row and that later
        // ones reuse it.
        conn->execute(
            QStringLiteral("create table BookSlipFormat (Header memo null, Footer memo null)"));
        conn->execute(
            QStringLiteral("create table Companysetting (refno char(10), accountno memo, "
                           "accountname memo, branchcode memo, "
                           "bankname memo, branchname memo, add1 memo, add2 memo, telno char(20), "
                           "adminno char(20), fax char(20), "
                           "vatregno char(20), email memo)"));
        core::app().sharedConnection = conn;
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::SettingsCachePtr()->clear();
        // The window draws on all three catalogues, and a code missing from the table makes it
        // raise a message. They must therefore be defined before the settings are loaded.
        core::DefineLabSettings();
        core::DefineGeneralSettings();
        core::DefinePrintSettings();
        core::LoadSettings();
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
        core::SettingsCachePtr()->clear();
        // The hooks are static and outlive any one window. Some capture locals of a test, and
        // another test expects its buttons to have no hook, so they are cleared here.
        core::frmLabtunset::setRichTextEditorHook({});
        core::frmLabtunset::setCountersWindowHook({});
    }
    QString stored(const QString& code) {
        return core::ToStr(
            conn->query(QStringLiteral("select value from systun where code=?"), {code}).value(0));
    }
    void click(QWidget& w, const char* name) {
        auto* b = w.findChild<QPushButton*>(QString::fromUtf8(name));
        // The failed check returns from this helper alone; the pointer is not used after it, but
        // the test itself goes on.
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

}  // namespace

TEST_F(TuningWindow, LoadsTheStoredSettingsAndSavesThemBack) {
    // Written straight to the table, behind the cache filled in SetUp; that is why the settings
    // are loaded again before the window is built.
    conn->execute(QStringLiteral("update systun set value='Z' where code='lbrcprnstyl'"));
    conn->execute(QStringLiteral("update systun set value='Y' where code='lbdno'"));
    conn->execute(
        QStringLiteral("update systun set value='NoSuchFace', descr=descr where code='gsfont'"));
    conn->execute(QStringLiteral("update systun set value='0' where code='gssize'"));
    core::LoadSettings();
    testsupport::ScriptedPrompter prompter;
    core::frmLabtunset w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tunnig Settings"));
    EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("lbchlabno"))->isChecked());  // default Y
    EXPECT_FALSE(w.findChild<QCheckBox*>(QStringLiteral("lbdayno"))->isChecked());   // default N
    EXPECT_FALSE(
        w.findChild<QCheckBox*>(QStringLiteral("LBRQMRDNO"))->isHidden());  // matched without case
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("sybkshead"))->text(),
              QStringLiteral("BOOKING SLIP"));
    // The stored Z selects "Windows" in the receipt style box below, so letters in the table stand
    // behind the texts in the list.
    EXPECT_EQ(w.findChild<zvTextBox*>(QStringLiteral("BSliptop"))->text(), QStringLiteral("0.1"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbRcptStyle"))->currentText(),
              QStringLiteral("Windows"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbCommaStyle"))->currentText(),
              QStringLiteral("Lakhs Style"));
    // The row held a face that does not exist and a size of 0; the label falls back to Arial at 10
    // points instead.
    auto* gs = w.findChild<QLabel*>(QStringLiteral("gsfont"));
    EXPECT_EQ(gs->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(gs->font().pointSizeF(), 10.0);

    auto* dayno = w.findChild<QCheckBox*>(QStringLiteral("lbdayno"));
    // The click is aimed at the left edge because the middle of a wide check box may lie beyond
    // its caption, where a click does not toggle it.
    QTest::mouseClick(dayno, Qt::LeftButton, {},
                      QPoint(6, dayno->height() / 2));  // on the tick box
    EXPECT_TRUE(dayno->isChecked());
    w.findChild<QComboBox*>(QStringLiteral("cmbCommaStyle"))
        ->setCurrentText(QStringLiteral("Million Style"));
    // The sixth entry is stored as F, and "Million Style" above as N in sycurrcomm.
    w.findChild<QComboBox*>(QStringLiteral("cmbRcptStyle"))->setCurrentIndex(5);
    w.findChild<QLineEdit*>(QStringLiteral("txtrefno"))->setText(QStringLiteral("  R1  "));
    prompter.expectMessage(QStringLiteral("Entries Saved"));
    ASSERT_TRUE(w.savedata());
    EXPECT_EQ(stored(QStringLiteral("lbdayno")), QStringLiteral("Y"));
    EXPECT_EQ(stored(QStringLiteral("sycurrcomm")), QStringLiteral("N"));
    // The save also updates the values the running program uses, not just the table.
    EXPECT_FALSE(core::programValues().LakhCommaStyle);
    EXPECT_EQ(stored(QStringLiteral("lbrcprnstyl")), QStringLiteral("F"));
    // The fallback face shown in the window replaces the unknown one in the table.
    EXPECT_EQ(stored(QStringLiteral("gsfont")), QStringLiteral("Arial"));
    // A switch the window does not show is left as it was.
    EXPECT_EQ(stored(QStringLiteral("lbdno")), QStringLiteral("Y"));
    // Read through the cache, which the save must have refreshed as well.
    EXPECT_EQ(core::GetSetting(QStringLiteral("lbdayno")), QStringLiteral("Y"));
    db::Recordset rs = conn->query(QStringLiteral("select refno, add2 from Companysetting"));
    ASSERT_EQ(rs.recordCount(), 1);
    // The text was typed with blanks on both sides; the trim here also takes off any padding of
    // the fixed-width column.
    EXPECT_EQ(core::ToStr(rs.value(0)).trimmed(), QStringLiteral("R1"));
    EXPECT_EQ(core::ToStr(rs.value(1)), QString());
    // Saving again must update the company row the first save created; a second insert would make
    // the count 2.
    prompter.expectMessage(QStringLiteral("Entries Saved"));
    ASSERT_TRUE(w.savedata());
    EXPECT_EQ(
        core::ToDbl(conn->query(QStringLiteral("select count(*) from Companysetting")).value(0)),
        1);
}

TEST_F(TuningWindow, AMissingCodeIsReportedAndItsControlHidden) {
    conn->execute(QStringLiteral("delete from systun where code='srchemail'"));
    core::LoadSettings();
    testsupport::ScriptedPrompter prompter;
    // Queued before the window exists, because the message comes from its constructor.
    prompter.expectMessage(
        QStringLiteral("Tunning with Code srchemail does not exists in Masters"));
    core::frmLabtunset w;
    EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("srchemail"))->isHidden());
    prompter.expectMessage(QStringLiteral("Entries Saved"));
    // One missing code does not stop the rest from being saved.
    EXPECT_TRUE(w.savedata());
}

TEST_F(TuningWindow, TheApprovalSchemesExcludeEachOtherButMayBothBeOff) {
    testsupport::ScriptedPrompter prompter;
    core::frmLabtunset w;
    auto* comp = w.findChild<QCheckBox*>(QStringLiteral("compapprove"));
    auto* head = w.findChild<QCheckBox*>(QStringLiteral("theadapprove"));
    // Ticking either box clears the other. Clearing one does not tick the other, so both may end
    // up off.
    comp->setChecked(true);
    EXPECT_FALSE(head->isChecked());
    head->setChecked(true);
    EXPECT_FALSE(comp->isChecked());
    head->setChecked(false);
    EXPECT_FALSE(comp->isChecked());
    EXPECT_FALSE(head->isChecked());
}

TEST_F(TuningWindow, SlipHeaderAndFooterAreStoredAtOnce) {
    testsupport::ScriptedPrompter prompter;
    // Has to be set before the window is built, since a button without its hook stays disabled.
    // The lambda returns a value, so it can use EXPECT but not ASSERT, which needs a void
    // function.
    core::frmLabtunset::setRichTextEditorHook([](const QString&, const QString& caption) {
        EXPECT_EQ(caption, QStringLiteral("Rich Text Box"));
        return QStringLiteral("{\\rtf1\\ansi Edited text\\par}");
    });
    core::frmLabtunset w;
    // The footer goes first, into an empty table: a row is created with the header left blank. The
    // header must then fill that same row, so the count stays 1.
    click(w, "cmdUpdateFooter");
    db::Recordset rs = conn->query(QStringLiteral("select Header, Footer from BookSlipFormat"));
    ASSERT_EQ(rs.recordCount(), 1);
    // Looks for the words alone, so the markup around them may differ from what the hook returned.
    EXPECT_TRUE(core::ToStr(rs.value(1)).contains(QStringLiteral("Edited text")));
    EXPECT_EQ(core::ToStr(rs.value(0)), QString());
    click(w, "cmdUpdateHeader");
    rs = conn->query(QStringLiteral("select Header, Footer from BookSlipFormat"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_TRUE(core::ToStr(rs.value(0)).contains(QStringLiteral("Edited text")));

    // The 4-inch frame writes its boxes at once, as numbers.
    w.findChild<zvTextBox*>(QStringLiteral("BSliptop"))->setText(QStringLiteral("0.25"));
    // No savedata call follows, so the value can only have been stored by this button.
    click(w, "cmdFourInchOk");
    EXPECT_EQ(stored(QStringLiteral("BSliptop")), QStringLiteral("0.25"));
}

TEST_F(TuningWindow, SetCounterAsksFirstAndOnlyOpensTheCountersOnYes) {
    testsupport::ScriptedPrompter prompter;
    int opened = 0;
    // Counts the openings through a reference to the local above; TearDown clears the hook.
    core::frmLabtunset::setCountersWindowHook([&] { ++opened; });
    core::frmLabtunset w;
    prompter.expectMessage(QStringLiteral("This Is a Very Command and can affect Proper "
                                          "Functioning of software,Have You Consulted Your Vendor"),
                           ui::No);
    click(w, "cmdSetCounter");
    EXPECT_EQ(opened, 0);
    prompter.expectMessage(QStringLiteral("This Is a Very Command and can affect Proper "
                                          "Functioning of software,Have You Consulted Your Vendor"),
                           ui::Yes);
    click(w, "cmdSetCounter");
    EXPECT_EQ(opened, 1);
    // The role is changed after the window was built, so it must be read at the click. A user who
    // is not a manager gets the refusal in place of the question, and the count stays 1.
    core::app().currentUserRole = QStringLiteral("USER");
    prompter.expectMessage(QStringLiteral("You need Manager password to access this option"));
    click(w, "cmdSetCounter");
    EXPECT_EQ(opened, 1);
}

namespace {

// Buttons whose windows this version does not have yet are disabled with their tip,
// and each works once its window is handed over.
TEST_F(TuningWindow, ButtonsWithoutTheirWindowsAreDisabled) {
    // Built while no hook is set, which relies on other tests having cleared theirs.
    core::frmLabtunset w;
    for (const char* name : {"cmdSetCounter", "cmdLogo", "cmdUpdateHeader", "cmdUpdateFooter"}) {
        SCOPED_TRACE(name);
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->toolTip(), QStringLiteral("Not available in this version"));
    }
    core::frmLabtunset::setCountersWindowHook([] {});
    core::frmLabtunset::setLogoWindowHook([] {});
    core::frmLabtunset::setRichTextEditorHook([](const QString& t, const QString&) { return t; });
    // A second window is built because the hooks were set after the first one had been
    // constructed.
    core::frmLabtunset wired;
    for (const char* name : {"cmdSetCounter", "cmdLogo", "cmdUpdateHeader", "cmdUpdateFooter"})
        EXPECT_TRUE(wired.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) << name;
    // The fixture's TearDown clears the other two hooks but not this one.
    core::frmLabtunset::setLogoWindowHook({});
}

}  // namespace

namespace {

// A text is refused at the box once it fills the setting's column: nothing typed is
// cut silently when it is stored.
TEST_F(TuningWindow, ATextBoxTakesNoMoreThanTheSettingsColumnHolds) {
    testsupport::ScriptedPrompter prompter;
    core::frmLabtunset w;
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("sybkshead"));
    ASSERT_TRUE(box);
    // The limit follows the width of the settings column, so the box and the table agree on the
    // longest text.
    EXPECT_EQ(box->maxLength(), 100);
    box->clear();
    // Typed key by key, because the limit has to hold for what a user enters: of 120 characters
    // the last 20 are refused.
    QTest::keyClicks(box, QString(120, QLatin1Char('x')));
    EXPECT_EQ(box->text().size(), 100);
    prompter.expectMessage(QStringLiteral("Entries Saved"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("sybkshead")), QString(100, QLatin1Char('x')));
}

}  // namespace

namespace {

// Two workstations on one database: each window writes only what its user changed.
class TuningDesks : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A failed assertion or a skip in the base SetUp returns from that function only. Without
        // this check the lines below would go on with a database that was not set up.
        if (HasFatalFailure() || IsSkipped()) return;
        testsupport::CreateDeclaredTables(
            {QStringLiteral("BookSlipFormat"), QStringLiteral("Companysetting")});
        core::SettingsCachePtr()->clear();
        core::DefineLabSettings();
        core::DefineGeneralSettings();
        core::DefinePrintSettings();
        core::LoadSettings();
        own = lab.conn;
        // A second connection to the database that own already uses.
        other = lab.openDesk();
    }
    void TearDown() override {
        // Puts the first desk's connection back in case a test stopped early, and lets go of the
        // second one before the base class tears the database down.
        core::app().sharedConnection = own;
        other.reset();
        core::SettingsCachePtr()->clear();
        LabDatabaseTest::TearDown();
    }
    // The other desk saves its window on its own connection.
    void saveOnOtherDesk(core::frmLabtunset& w) {
        // The save picks up whichever connection is shared at that moment, so swapping it makes
        // this window act as the other workstation. EXPECT is used inside, since an ASSERT could
        // return before the connection is put back.
        core::app().sharedConnection = other;
        prompter.expectMessage(QStringLiteral("Entries Saved"));
        EXPECT_TRUE(w.savedata());
        core::app().sharedConnection = own;
    }
    QString stored(const QString& code) {
        return lab.text(QStringLiteral("select value from systun where code = ?"), {code});
    }
    static QLineEdit* box(QWidget& w, const char* name) {
        return w.findChild<QLineEdit*>(QString::fromUtf8(name));
    }

    testsupport::ScriptedPrompter prompter;
    db::ConnectionPtr own, other;
};

TEST_P(TuningDesks, ASaveLeavesWhatAnotherDeskChangedSinceItOpened) {
    // Both windows are opened before either saves, so they remember the same starting values. What
    // a window writes later is judged against those.
    core::frmLabtunset a, b;
    box(b, "syhead1")->setText(QStringLiteral("Lab Of The Other Desk"));
    box(b, "txtemail")->setText(QStringLiteral("desk-b@lab.test"));
    saveOnOtherDesk(b);
    // From here a differs from its starting values in two fields only. It still shows the old lab
    // name and a blank address, and writing these back would undo the other desk's save.
    a.findChild<QCheckBox*>(QStringLiteral("lbdayno"))->setChecked(true);
    box(a, "txtrefno")->setText(QStringLiteral("R1"));
    prompter.expectMessage(QStringLiteral("Entries Saved"));
    ASSERT_TRUE(a.savedata());
    EXPECT_EQ(stored(QStringLiteral("syhead1")), QStringLiteral("Lab Of The Other Desk"));
    EXPECT_EQ(stored(QStringLiteral("lbdayno")), QStringLiteral("Y"));
    // Both desks changed the same row of Companysetting, in different columns; the two values end
    // up side by side.
    EXPECT_EQ(lab.rowsOf(QStringLiteral("select refno, email from Companysetting")),
              QStringList{QStringLiteral("R1|desk-b@lab.test")});
    // After its own save, desk a also sees the other desk's lab name in the cache.
    EXPECT_EQ(core::GetSetting(QStringLiteral("syhead1")), QStringLiteral("Lab Of The Other Desk"));
}

TEST_P(TuningDesks, OneFieldChangedOnBothDesksIsRefusedWithNothingStored) {
    core::frmLabtunset a, b;
    box(b, "syhead1")->setText(QStringLiteral("Lab B"));
    saveOnOtherDesk(b);
    // The one field both desks touched; the two changes after it would be harmless by themselves
    // and are there to show that they are held back too.
    box(a, "syhead1")->setText(QStringLiteral("Lab A"));
    a.findChild<QCheckBox*>(QStringLiteral("lbdayno"))->setChecked(true);
    box(a, "txtrefno")->setText(QStringLiteral("R1"));
    // The message names the field by its caption, not by its code.
    prompter.expectMessage(
        QStringLiteral("Tunnig Settings was changed at another desk since it was shown here "
                       "(\"Name of Lab\"); nothing was saved. Open it again to see what it holds "
                       "now."));
    EXPECT_FALSE(a.savedata());
    EXPECT_EQ(box(a, "syhead1")->text(), QStringLiteral("Lab A")) << "what was typed stays";
    EXPECT_EQ(stored(QStringLiteral("syhead1")), QStringLiteral("Lab B"));
    EXPECT_EQ(stored(QStringLiteral("lbdayno")), QStringLiteral("N"));
    // The save from b had already created the company row, so the expected result is one row with
    // a blank refno rather than no rows.
    EXPECT_EQ(lab.rowsOf(QStringLiteral("select refno from Companysetting")), QStringList{""});
    // The cache must not hold the refused change either.
    EXPECT_EQ(core::GetSetting(QStringLiteral("lbdayno")), QStringLiteral("N"));
    // Opened again, it saves over what is stored now.
    core::frmLabtunset again;
    EXPECT_EQ(box(again, "syhead1")->text(), QStringLiteral("Lab B"));
    box(again, "syhead1")->setText(QStringLiteral("Lab A"));
    prompter.expectMessage(QStringLiteral("Entries Saved"));
    EXPECT_TRUE(again.savedata());
    EXPECT_EQ(stored(QStringLiteral("syhead1")), QStringLiteral("Lab A"));
}

// Runs each TEST_P of the fixture once per backend, so the rules for two desks are checked on the
// local file and on MariaDB alike.
INSTANTIATE_TEST_SUITE_P(Databases, TuningDesks,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
