/*
 * Checks the report settings window end to end: the binding table that ties each control to a
 * setting code, the way stored values appear in the controls, and what a save, a factory restore
 * or a close does to the database and to the settings in memory. Most tests follow one path: put
 * values into the table or straight into memory, open the window, change controls, save, then read
 * back through stored(), flagged() and core::GetReportValue. The window reads its values from
 * memory, so a test that changes the table by SQL before opening calls core::LoadReportSettings()
 * first. Questions and messages are scripted on a prompter before the step that raises them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include "ReportSettingsInMemory.h"
#include "ReportSettingsWindowFixture.h"
#include "app/core/Logs.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/ReportValues.h"
#include "app/labreport/ColourSwatch.h"
#include "app/labreport/frmReportSettings.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/report/Units.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"
#include "zvTextBox.h"

using namespace labreport;
using testsupport::LabBackend;
using testsupport::ScriptedPrompter;

namespace {

// Adds nothing to the fixture; it gives the tests that read or write the database a suite name of
// their own, so that they can be instantiated for both backends.
class ReportSettingsWindow : public labreporttest::ReportSettingsWindowFixture {};

// Each TEST_P of this suite runs once per backend. Without a MariaDB server the fixture's SetUp
// skips the second run instead of failing it.
INSTANTIATE_TEST_SUITE_P(Databases, ReportSettingsWindow,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// Local file only: what is tested does not reach the database.
class ReportSettingsScreen : public ReportSettingsWindow {};
// A derived suite does not inherit the instantiation of its base. Without this one the
// ReportSettingsScreen tests would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(Databases, ReportSettingsScreen, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);

}  // namespace

// Compares two static tables, so it needs neither a window nor a database and is a plain TEST.
// Codes are put in upper case before they are compared, so two bindings that differ only in case
// count as duplicates.
TEST(ReportSettingBindingTable, ShowsEveryCatalogueSettingButTheReceiptPageOnesOnce) {
    QSet<QString> codes, controls;
    for (const SettingBinding& b : ReportSettingBindings()) {
        EXPECT_FALSE(codes.contains(QString(b.code).toUpper())) << b.code;
        EXPECT_FALSE(controls.contains(b.control)) << b.control;
        codes.insert(QString(b.code).toUpper());
        controls.insert(b.control);
        // A caption box has to be bound as a text setting in its own right, otherwise what the
        // user types there would belong to no setting code.
        if (b.captionBox) {
            const SettingBinding* caption = BindingOfControl(b.captionBox);
            ASSERT_NE(caption, nullptr) << b.captionBox;
            EXPECT_EQ(caption->kind, SettingKind::TextBox);
        }
        // Holds in both directions: a check box must name a tick rule, and a control of another
        // kind must have none.
        EXPECT_EQ(b.kind == SettingKind::CheckBox, b.tick != TickRule::None) << b.control;
    }
    QStringList missing;
    for (const core::ReportSettingRow& row : core::ReportSettingCatalogue()) {
        const QString code = QString(row.code).toUpper();
        const bool elsewhere = SettingsNotOnTheWindow().contains(row.code, Qt::CaseInsensitive);
        // remove() returns true when the code was bound. The row is reported when both sides
        // agree: bound although listed as not on the window (true == true), or neither bound nor
        // listed (false == false). Removing also means that whatever is left in codes after the
        // loop has no catalogue row.
        if (codes.remove(code) == elsewhere) missing << row.code;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    EXPECT_TRUE(codes.isEmpty()) << "bound but not in the catalogue";
    int captionBoxes = 0;
    for (const SettingBinding& b : ReportSettingBindings()) captionBoxes += b.captionBox ? 1 : 0;
    // Pins the number of check boxes that have a caption. Adding or dropping a captionBox in the
    // table means changing this number too.
    EXPECT_EQ(captionBoxes, 28);
}

// Fixes the rules by literal values, because the window test below takes its expected ticks from
// Ticks() itself and would not notice a changed rule. Blanks and longer words separate them: " Y"
// and "TRUE" tick only under YesWord, while "y" fails only under YExact.
TEST(ReportSettingBindingTable, TheThreeTickRules) {
    struct Case {
        const char* value;
        bool anyCase, exact, yesWord;
    };
    const Case cases[] = {
        {"Y", true, true, true},      {"y", true, false, true},     {"Yes", false, false, true},
        {"TRUE", false, false, true}, {" Y", false, false, true},   {"N", false, false, false},
        {"", false, false, false},    {"YES ", false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ticks(TickRule::YAnyCase, c.value), c.anyCase) << c.value;
        EXPECT_EQ(Ticks(TickRule::YExact, c.value), c.exact) << c.value;
        EXPECT_EQ(Ticks(TickRule::YesWord, c.value), c.yesWord) << c.value;
    }
}

TEST_P(ReportSettingsScreen, EachCheckBoxReadsItsValueByItsRuleAndUnlocksItsCaption) {
    // Together the four values tell the rules apart: "y" is refused by YExact, "Yes" and " Y" are
    // accepted only by YesWord, and "N" by none. Each pass opens a new window, since the values
    // have to be in memory before it opens.
    for (const char* value : {"y", "Yes", " Y", "N"}) {
        for (const SettingBinding& b : ReportSettingBindings())
            if (b.kind == SettingKind::CheckBox) labreporttest::SetReportSetting(b.code, value);
        auto w = open();
        for (const SettingBinding& b : ReportSettingBindings()) {
            if (b.kind != SettingKind::CheckBox) continue;
            auto* c = child<QCheckBox>(*w, b.control);
            EXPECT_EQ(c->isChecked(), Ticks(b.tick, value)) << b.control << " '" << value << "'";
            if (b.captionBox) {
                EXPECT_EQ(w->control(b.captionBox)->isEnabled(), c->isChecked()) << b.captionBox;
            }
        }
    }
    // The value "y" leaves exactly the boxes that want "Y" itself unticked.
    for (const SettingBinding& b : ReportSettingBindings())
        if (b.kind == SettingKind::CheckBox) labreporttest::SetReportSetting(b.code, "y");
    // The loop above ended with "N" in memory, so a further window is opened on "y" alone.
    auto w = open();
    QStringList unticked;
    for (const SettingBinding& b : ReportSettingBindings())
        if (b.kind == SettingKind::CheckBox && !child<QCheckBox>(*w, b.control)->isChecked())
            unticked << b.control;
    // The names are spelled out rather than worked out from the table, so giving a box another
    // rule by mistake shows here. They are gathered in the order of the binding table, and moving
    // a binding can therefore change the expected order.
    EXPECT_EQ(unticked, QStringList({"chkpanel", "chksampl", "chkreg", "chkNationality",
                                     "chkulsubhead", "chkauthsignpf", "ChkPGNO"}));
    // Clicking a box unlocks its caption, clearing it locks the caption again.
    auto* age = child<QCheckBox>(*w, "chkage");
    // chkage is not among the unticked boxes above, so it starts ticked and this click clears it.
    // The click goes 5 pixels from the left edge because the default, the centre of the widget,
    // may lie beyond the indicator and text of a wide check box, where a click does nothing.
    QTest::mouseClick(age, Qt::LeftButton, {}, QPoint(5, age->height() / 2));
    EXPECT_FALSE(age->isChecked());
    EXPECT_FALSE(w->control("txtage")->isEnabled());
}

// Puts awkward stored forms into memory, opens the window once and checks how each is shown.
// Margins are shown as plain numbers ("1.50" as 1.5, an empty one as 0), while the result width
// and the detail font size keep their stored text.
TEST_P(ReportSettingsScreen, NumbersColoursFontsAndTheWeekDayShowInTheirOwnForm) {
    using labreporttest::SetReportSetting;
    SetReportSetting("lbtopmrgn", "1.50");
    SetReportSetting("lbbotmrgn", "0.0");
    SetReportSetting("lblftmrgn", "");
    SetReportSetting("lbreswd", "1.50");
    SetReportSetting("lbszedt", "10.0");
    SetReportSetting("lculsensiz", "10.0");
    SetReportSetting("lbnoclr", "255");
    // This value and the next end in a half and show the rounding to the even neighbour: 2.5
    // becomes 2 and 3.5 becomes 4. Rounding halves up would give 3 for the first.
    SetReportSetting("lbabclr", "2.5");
    SetReportSetting("lbcltname", "3.5");
    // Text that is no number gives black. The next value is a number but, being 2 to the power of
    // 32, does not fit in 32 bits; that is the case the message scripted below is about.
    SetReportSetting("lbclunits", "grey");
    SetReportSetting("lbclnorng", "4294967296");
    SetReportSetting("lbfntdt", "Courier New");
    SetReportSetting("lbasname", "Patient");
    SetReportSetting("lbwkdyoff", "SUNDAY");
    // Takes the setting out of memory altogether, which is not the same as an empty value: its
    // check box must then open unticked and without a tooltip.
    core::ReportSettingsCache()->remove("lbrqtname");
    // Scripted before open(), because the message comes while the window loads its values.
    prompts.expectMessage(
        "The colour stored for lbclnorng (4294967296) is no colour; its swatch keeps its colour "
        "and the stored value stays until another colour is chosen.");
    auto w = open();
    EXPECT_EQ(box(*w, "txttopmargin")->text(), "1.5");
    EXPECT_EQ(box(*w, "txtBottomMargin")->text(), "0");
    EXPECT_EQ(box(*w, "txtleftmargin")->text(), "0");
    EXPECT_EQ(box(*w, "txtresultWD")->text(), "1.50");  // shown as stored
    EXPECT_EQ(box(*w, "tfont")->text(), "10.0");
    EXPECT_EQ(box(*w, "txtSizesens")->text(), "10");
    // The size box cannot be typed into; the size changes through the font dialog of its item.
    EXPECT_FALSE(box(*w, "tfont")->isEnabled());
    auto colour = [&](const char* name) { return child<ColourSwatch>(*w, name)->colour(); };
    // The red part is the lowest byte of the stored number, so 255 is pure red and not blue.
    EXPECT_EQ(colour("lnormal"), QColor(255, 0, 0));
    EXPECT_EQ(child<ColourSwatch>(*w, "labnormal")->storedText(), "2");
    EXPECT_EQ(child<ColourSwatch>(*w, "ltnamecolor")->storedText(), "4");
    EXPECT_EQ(colour("lunitcolor"), QColor(0, 0, 0));
    EXPECT_EQ(colour("lrangecolor"), QColor(0, 0, 0));
    EXPECT_EQ(child<QLabel>(*w, "lfont")->font().family(), "Courier New");
    EXPECT_EQ(child<QLabel>(*w, "lfont")->text(), "Font Of Detail");
    EXPECT_EQ(child<QLineEdit>(*w, "txtname")->text(), "Patient");
    auto* days = child<QComboBox>(*w, "weekdaycombo");
    EXPECT_EQ(days->count(), 7);
    EXPECT_EQ(days->currentText(), "SUNDAY");
    EXPECT_TRUE(days->toolTip().isEmpty());
    // Descriptions as tooltips, none for a setting memory lacks.
    EXPECT_EQ(w->control("chkrqhd")->toolTip(), "Require Header In The Report");
    EXPECT_TRUE(w->control("chktestname")->toolTip().isEmpty());
    EXPECT_FALSE(child<QCheckBox>(*w, "chktestname")->isChecked());
    // Opening changes nothing, the refused colour included.
    EXPECT_TRUE(w->changedSettings().isEmpty());
}

// F2 moves through two runs of tabs: from tab 7 it returns to 0 and so passes over 8 to 10, while
// from 8 it goes on to 9, 10 and then 0. Reaching tab 10 opens the wizard.
TEST_P(ReportSettingsScreen, ElevenTabsThatF2WalksAndTheSignatoryTabOpensTheWizard) {
    int wizards = 0;
    // Stands in for the signatory wizard, which its own window provides.
    reportSettingsServices().openSignatoryWizard = [&](QWidget*) { ++wizards; };
    auto w = open();
    QTabWidget* tabs = w->tabs();
    ASSERT_EQ(tabs->count(), 11);
    EXPECT_EQ(tabs->tabText(3), "Head&Name ");
    EXPECT_EQ(tabs->tabText(10), "Signatory");
    focus(tabs->tabBar());
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 0};
    for (int next : expected) {
        // The key goes to whichever widget has the focus at that moment, because changing the tab
        // can move the focus away from the tab bar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        EXPECT_EQ(tabs->currentIndex(), next);
    }
    tabs->setCurrentIndex(8);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(tabs->currentIndex(), 9);
    EXPECT_EQ(wizards, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(tabs->currentIndex(), 10);
    EXPECT_EQ(wizards, 1);
    // With Shift held F2 does nothing: the tab stays at 10 and, as the count further down
    // confirms, the wizard is not opened a second time.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(wizards, 1);
    reportSettingsServices().openSignatoryWizard = nullptr;
    // Without the wizard the tab cannot be chosen and says why.
    auto plain = open();
    EXPECT_FALSE(plain->tabs()->isTabEnabled(10));
    EXPECT_EQ(plain->tabs()->tabToolTip(10), "Not available in this version");
    for (const char* name :
         {"Command37", "cmdLogosetting", "cmdDigitalSignSetting", "cmdreceipt", "cmdShowDosHdFt"}) {
        EXPECT_FALSE(plain->control(name)->isEnabled()) << name;
        EXPECT_EQ(plain->control(name)->toolTip(), "Not available in this version");
    }
}

// Only three controls are changed, so exactly three rows may lose their uploaded mark. Saving also
// has to refresh the values in memory, which is where GetReportValue looks.
TEST_P(ReportSettingsWindow, OkWritesOnlyWhatChangedAndEveryReaderSeesItAtOnce) {
    // "y" and "1.50" are forms the window shows differently, as a tick and as 1.5. A save that
    // compared the shown form with the stored one would rewrite both rows although nobody touched
    // them.
    lab.conn->execute("update reposettings set val = 'y' where code = 'LBRQSEX'");
    lab.conn->execute("update reposettings set val = '1.50' where code = 'LBTOPMRGN'");
    core::LoadReportSettings();
    auto w = open();
    auto* footer = child<QCheckBox>(*w, "chkrqft");
    // The box is flipped from whatever value was loaded, so the test does not depend on the
    // factory value; the expected "Y" or "N" follows from wasOn.
    const bool wasOn = footer->isChecked();
    footer->setChecked(!wasOn);
    child<QLineEdit>(*w, "txtname")->setText("Patient Name");
    box(*w, "txtleftmargin")->setText("1.25");
    ASSERT_TRUE(w->saveSettings());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored("lbrqft"), wasOn ? "N" : "Y");
    EXPECT_EQ(stored("lbasname"), "Patient Name");
    EXPECT_EQ(stored("lblftmrgn"), "1.25");
    EXPECT_EQ(flagged(), 3);
    // Untouched values keep their stored form.
    EXPECT_EQ(stored("lbrqsex"), "y");
    EXPECT_EQ(stored("lbtopmrgn"), "1.50");
    EXPECT_EQ(core::GetReportValue("LBASNAME"), "Patient Name");
    EXPECT_EQ(core::GetReportValue("lbrqft"), wasOn ? "N" : "Y");

    // A second opening without a change writes nothing.
    lab.conn->execute("update reposettings set isUploaded = 1");
    // The uploaded marks were just set again, so a single needless write would make flagged()
    // differ from 0. Having nothing to save still counts as success.
    auto again = open();
    ASSERT_TRUE(again->saveSettings());
    EXPECT_EQ(flagged(), 0);
}

TEST_P(ReportSettingsWindow, AFailedSaveWritesNothingAndSaysSoOnce) {
    auto w = open();
    child<QLineEdit>(*w, "txtname")->setText("Patient Name");
    child<QLineEdit>(*w, "txtage")->setText("Years");
    // Only the update of LBASAGE fails, while the change to LBASNAME could succeed by itself. The
    // checks on lbasname below therefore show that the save is all or nothing, whichever of the
    // two rows is written first.
    lab.failOn("reposettings", "update", "new.code = 'LBASAGE'");
    prompts.expectMessage(
        "The report settings were not saved; every setting keeps its stored value.\nThe database "
        "reported an error. The details are in the error log " +
        core::ErrorLogPath() + ".");
    EXPECT_FALSE(w->saveSettings());
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(child<QLineEdit>(*w, "txtname")->text(), "Patient Name");
    EXPECT_NE(stored("lbasname"), "Patient Name");
    // Memory must not run ahead of the table either: after a failed save readers go on seeing the
    // old value, while the window stays open with the typed text for another try.
    EXPECT_NE(core::GetReportValue("lbasname"), "Patient Name");
    EXPECT_EQ(flagged(), 0);
}

// An update that matches no row is no database error, so a save relying on it alone would lose the
// value silently. Here the row has to come back complete, with its description and marked as not
// yet uploaded.
TEST_P(ReportSettingsWindow, ARowDeletedMeanwhileIsWrittenAgain) {
    auto w = open();
    child<QLineEdit>(*w, "txtname")->setText("Patient Name");
    lab.conn->execute("delete from reposettings where code = 'LBASNAME'");
    ASSERT_TRUE(w->saveSettings());
    EXPECT_EQ(stored("lbasname"), "Patient Name");
    // The expected description is looked up in the catalogue rather than written out, so rewording
    // it there does not break this test.
    QString description;
    for (const core::ReportSettingRow& row : core::ReportSettingCatalogue())
        if (QString(row.code) == "lbasname") description = row.description;
    EXPECT_EQ(lab.text("select descr from reposettings where code = 'LBASNAME'"), description);
    EXPECT_EQ(lab.text("select isUploaded from reposettings where code = 'LBASNAME'"), "0");
    EXPECT_EQ(core::GetReportValue("lbasname"), "Patient Name");
}

// The Exit button drops the change without a question, whereas Esc asks first and closes only
// because the answer is Yes. Neither way may touch the table or the values in memory.
TEST_P(ReportSettingsScreen, ExitAndEscWriteNothing) {
    for (bool esc : {false, true}) {
        auto w = open();
        child<QLineEdit>(*w, "txtname")->setText("Changed");
        if (esc) {
            // Esc asks first about what was changed.
            ScriptedPrompter prompts;
            prompts.expectMessage("Close the screen without saving the report settings?", ui::Yes);
            QTest::keyClick(focus(child<QLineEdit>(*w, "txtname")), Qt::Key_Escape);
        } else {
            QTest::mouseClick(child<QPushButton>(*w, "Command2"), Qt::LeftButton);
        }
        EXPECT_FALSE(w->isVisible());
        EXPECT_NE(stored("lbasname"), "Changed");
        EXPECT_NE(core::GetReportValue("lbasname"), "Changed");
    }
    EXPECT_EQ(flagged(), 0);
}

// Checks the two limits of the result width and then the page size. Both 1 and 3 are themselves
// allowed.
TEST_P(ReportSettingsScreen, TheResultWidthAndThePageMustLeaveAUsableReport) {
    auto w = open();
    auto* width = box(*w, "txtresultWD");
    for (const char* ok : {"1", "3", "2.5"}) {
        width->setText(ok);
        EXPECT_TRUE(w->checkResultWidth()) << ok;
    }
    for (const char* wrong : {"0.5", "3.5"}) {
        width->setText(wrong);
        prompts.expectMessage("Width you Had Specified is not with in range(1-3)");
        EXPECT_FALSE(w->checkResultWidth()) << wrong;
        EXPECT_EQ(width->text(), wrong);  // refused, not replaced
    }
    // Leaving the box with a width out of range keeps the focus there.
    w->tabs()->setCurrentIndex(1);
    focus(width->textBox());
    prompts.expectMessage("Width you Had Specified is not with in range(1-3)");
    QTest::keyClick(width->textBox(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), width->textBox());
    // The same message is scripted again because saving repeats the check by itself; it does not
    // rely on the user having left the box.
    prompts.expectMessage("Width you Had Specified is not with in range(1-3)");
    EXPECT_FALSE(w->saveSettings());
    width->setText("2");

    // Left and right margin add up to 1 + 1 = 2, exactly the page width. Equality is refused too,
    // as nothing would be left to print on.
    box(*w, "txtpgwd")->setText("2");
    box(*w, "txtleftmargin")->setText("1");
    box(*w, "txtRightMargin")->setText("1");
    prompts.expectMessage(
        "The left and right margins leave no printable width on the page: the page width must be "
        "more than the two margins together.");
    EXPECT_FALSE(w->saveSettings());
    // The width is put right first, so that the next refusal can only come from the height.
    box(*w, "txtpgwd")->setText("8");
    box(*w, "txtpght")->setText("3");
    prompts.expectMessage(
        "The margins, the header height and the footer height leave no room for the report on the "
        "page: the page height must be more than the four together.");
    EXPECT_FALSE(w->saveSettings());
    // The three refused saves above have not written a single row, not even for the boxes whose
    // own values were fine.
    EXPECT_EQ(flagged(), 0);
    box(*w, "txtpght")->setText("11");
    EXPECT_TRUE(w->saveSettings());
    EXPECT_EQ(stored("lbreswd"), "2");
}

// The restore is tried twice with the same question: answered No it leaves the stored value alone,
// answered Yes it resets the whole table and reloads the window.
TEST_P(ReportSettingsWindow, FactoryRestoreAsksFirstAndReopensOnTheHeaderTab) {
    lab.conn->execute("update reposettings set val = 'Heading' where code = 'LBASNAME'");
    lab.conn->execute("update reposettings set val = '2' where code = 'LBLRECTOP'");
    lab.conn->execute("update reposettings set val = '3' where code = 'LBTOPMRGN'");
    core::LoadReportSettings();
    auto w = open();
    // Moves away from the first tab, so that the index 0 checked after the restore shows a real
    // change.
    w->tabs()->setCurrentIndex(4);
    prompts.expectMessage(
        "Every report setting of every workstation, the receipt page settings and the report's top "
        "margin included, goes back to its factory value. Restore the factory settings?",
        ui::No);
    w->restoreFactorySettings();
    EXPECT_EQ(stored("lbasname"), "Heading");

    prompts.expectMessage(
        "Every report setting of every workstation, the receipt page settings and the report's top "
        "margin included, goes back to its factory value. Restore the factory settings?",
        ui::Yes);
    QTest::mouseClick(child<QPushButton>(*w, "Command25"), Qt::LeftButton);
    EXPECT_EQ(stored("lbasname"), "Name");
    EXPECT_EQ(stored("lblrectop"), "1");
    EXPECT_EQ(stored("lbtopmrgn"), "1");
    EXPECT_EQ(lab.rows("reposettings"), int(core::ReportSettingCatalogue().size()));
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(*w, "txtname")->text(), "Name");
    EXPECT_EQ(box(*w, "txttopmargin")->text(), "1");
    // The boxes were filled again from the restored values and these count as the new starting
    // point; otherwise the next OK would write settings the user never changed.
    EXPECT_TRUE(w->changedSettings().isEmpty());
}

TEST_P(ReportSettingsWindow, AFailedRestoreKeepsEveryStoredValue) {
    lab.conn->execute("update reposettings set val = 'Heading' where code = 'LBASNAME'");
    core::LoadReportSettings();
    auto w = open();
    // The failure hits the inserting of rows. If the restore has already removed the old ones by
    // then, they must come back, which is why the row count is checked as well as one value.
    lab.failOn("reposettings", "insert");
    prompts.expectMessage(
        "Every report setting of every workstation, the receipt page settings and the report's top "
        "margin included, goes back to its factory value. Restore the factory settings?",
        ui::Yes);
    prompts.expectMessageContaining("The factory settings were not restored");
    w->restoreFactorySettings();
    EXPECT_EQ(stored("lbasname"), "Heading");
    EXPECT_EQ(lab.rows("reposettings"), int(core::ReportSettingCatalogue().size()));
    EXPECT_EQ(core::GetReportValue("lbasname"), "Heading");
}

// The grid draws the header line in twips: odd columns are the items, and each even column is the
// space before the next one. A gap is the item's left minus the end of the item before it, and
// reading the grid back adds the widths up again.
TEST_P(ReportSettingsScreen, TheSampleGridFollowsTheHeaderPositionsBothWays) {
    auto w = open();
    auto* grid = w->findChild<ui::Grid*>("FG1");
    ASSERT_NE(grid, nullptr);
    auto widths = [&] {
        QList<int> v;
        for (int c = 0; c < 8; ++c) v << int(grid->colWidth(c));
        return v;
    };
    // The first item begins at 100 and is 1200 wide, so it ends at 1300; the gap of 400 puts the
    // second left at 1700. That item ends at 5700, and 300 more gives the third left, 6000.
    EXPECT_EQ(widths(), QList<int>({100, 1200, 400, 4000, 300, 1200, 0, 4000}));
    EXPECT_EQ(grid->textMatrix(1, 3), "Sample Patient");
    EXPECT_EQ(grid->cellBackColor(1, 2), QColor(192, 192, 192));
    // Typing a left and leaving the box redraws the grid.
    w->tabs()->setCurrentIndex(3);
    auto* second = box(*w, "txt2lft");
    focus(second->textBox());
    second->setText("2000");
    QTest::keyClick(second->textBox(), Qt::Key_Tab);
    QApplication::processEvents();
    // 2000 minus 1300, the end of the first item, leaves a gap of 700.
    EXPECT_EQ(int(grid->colWidth(2)), 700);
    // A wider gap in the grid moves every later left.
    second->setText("1700");
    // setText alone does not redraw the grid; that happens on leaving the box, so here the test
    // asks for it.
    w->fillSampleGrid();
    grid->setColWidth(2, 500);
    auto clickGrid = [&] {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 1)).center());
    };
    // A click in the grid copies its widths back to the boxes. With the gap at 500 the second left
    // is 1300 + 500 = 1800, the third 1800 + 4000 + 300 = 6100 and the fourth 6100 + 1200 = 7300.
    // The item widths stay as they were.
    clickGrid();
    EXPECT_EQ(second->text(), "1800");
    EXPECT_EQ(box(*w, "txt3lft")->text(), "6100");
    EXPECT_EQ(box(*w, "txt4lft")->text(), "7300");
    EXPECT_EQ(box(*w, "txt2wd")->text(), "4000");
    // A width the user drags counts too: 40 pixels are 600 twips.
    grid->horizontalHeader()->resizeSection(2, 40);
    clickGrid();
    // 1300 + 600 = 1900, at 15 twips to the pixel.
    EXPECT_EQ(second->text(), "1900");
    // A fourth left past the third column comes back as it was typed.
    second->setText("1700");
    box(*w, "txt3lft")->setText("6000");
    box(*w, "txt4lft")->setText("7500");
    w->fillSampleGrid();
    // The third item ends at 6000 + 1200 = 7200, so a fourth left of 7500 needs a gap of 300.
    // Reading back has to add this gap, or the box would return 7200.
    EXPECT_EQ(int(grid->colWidth(6)), 300);
    w->readSampleGrid();
    EXPECT_EQ(box(*w, "txt4lft")->text(), "7500");
    // A left inside the column before it draws no gap and does not fail.
    box(*w, "txt2lft")->setText("200");
    w->fillSampleGrid();
    // 200 lies before 1300, where the first item ends. The difference of -1100 is no usable column
    // width, so the gap is held at 0.
    EXPECT_EQ(int(grid->colWidth(2)), 0);
}

TEST_P(ReportSettingsScreen, ControlsStayInPlaceWhateverTheWindowSize) {
    auto w = open();
    const QPoint tabs = w->tabs()->pos();
    const QPoint ok = w->control("Command1")->pos();
    // The last size repeats the first, so a shift that builds up from one resize to the next would
    // show as well.
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024), QSize(1024, 768)}) {
        w->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(w->tabs()->pos(), tabs);
        EXPECT_EQ(w->control("Command1")->pos(), ok);
    }
}

TEST_P(ReportSettingsWindow, TheMenuEntryOpensOneWindowInTheMainWindow) {
    shell::RegisterShellWindows();
    shell::MDIForm1 main;
    main.show();
    main.activateWindow();
    main.runMenu("mnurepset");
    // The second run must find the window that is already open and not add another one.
    main.runMenu("mnurepset");
    const auto subs = main.mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    auto* w = qobject_cast<frmreportsettings*>(subs[0]->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(subs[0]->isMaximized());
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    EXPECT_EQ(w->windowTitle(), "Report Settings");
    child<QLineEdit>(*w, "txtname")->setText("Patient Name");
    QTest::mouseClick(child<QPushButton>(*w, "Command1"), Qt::LeftButton);
    // Runs the pending events before the list is read, so that a closing that goes through the
    // event queue has taken effect.
    QApplication::processEvents();
    EXPECT_EQ(stored("lbasname"), "Patient Name");
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
}

// A caption wider than the box would be cut off on the screen. The width is measured with the
// box's own font and must exceed the text, both for the value loaded on opening and for text set
// later.
TEST_P(ReportSettingsScreen, ACaptionBoxShowsItsCaptionWhole) {
    labreporttest::SetReportSetting("lbasfname", "Father's/Husband's Name");
    auto w = open();
    auto* box = child<QLineEdit>(*w, "txtfname");
    EXPECT_EQ(box->text(), "Father's/Husband's Name");
    const int text = box->fontMetrics().horizontalAdvance(box->text());
    EXPECT_GT(box->width(), text);
    // What the user types longer grows the box with it.
    box->setText("Name of the Father or of the Husband");
    QApplication::processEvents();
    EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(box->text()));
}

// Goes through the ways out of the window: Esc and close() ask as soon as something was changed,
// and with No the window stays open with the typed text intact. Exit counts as a decision already
// made and closes without asking.
TEST_P(ReportSettingsScreen, ChangedSettingsAreDroppedOnlyWhenTheUserAgreesOrExits) {
    auto untouched = open();
    QTest::keyClick(focus(untouched->control("txtfname")), Qt::Key_Escape);
    EXPECT_FALSE(untouched->isVisible());  // nothing changed: no question

    auto w = open();
    auto* box = child<QLineEdit>(*w, "txtfname");
    QTest::keyClicks(focus(box), " Changed");
    const QString typed = box->text();
    ScriptedPrompter prompts;
    prompts.expectMessage("Close the screen without saving the report settings?", ui::No);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    prompts.expectMessage("Close the screen without saving the report settings?", ui::No);
    // close() returns false when the window refuses to close, so closing it by other means than
    // Esc is held back by the same question.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(box->text(), typed);
    QTest::mouseClick(child<QPushButton>(*w, "Command2"), Qt::LeftButton);  // Exit
    EXPECT_FALSE(w->isVisible());
}
