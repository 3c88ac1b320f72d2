/*
 * Drives the report layout windows the way a user does, finding widgets by object name, clicking
 * and typing, and then compares the database rows with what the windows should have stored. The
 * fixtures build on LayoutDatabase. A message or file dialog has to be announced to its prompter
 * before the action that raises it, and whenShown is likewise set before the click that opens
 * another window, because the handler must have run by the time the click returns. Rows a window
 * should load are stored before it is constructed or shown, and failOn makes a chosen write fail
 * so that the old rows can be checked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "ReportLayoutFixture.h"
#include "app/core/Settings.h"
#include "app/core/settings/frmPassform.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/ReportSettingsServices.h"
#include "app/labreport/frmCustomReportSettings.h"
#include "app/labreport/frmDosRepHeaderFooter.h"
#include "app/labreport/frmLogoSettings.h"
#include "app/labreport/frmReportSettings.h"
#include "app/labreport/frmReportingStyles.h"
#include "app/labreport/testsupto.h"
#include "app/shell/LabReportMenus.h"
#include "app/shell/ReportLayoutMenus.h"
#include "controls/numericbox/zvTextBox.h"
#include "support/WhenShown.h"

using namespace labreport;
using reportlayouttest::LayoutDatabase;
using testsupport::LabBackend;
using testsupport::whenShown;

namespace {

// Looks the widget up by type and object name together, so a name on a widget of another type
// counts as not found. A miss is recorded with the name and null is returned; a fatal ASSERT
// cannot be used here, since it needs a function returning void.
template <typename T>
T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Sends a real press and release to the button, so a disabled button does not react. Only names
// that belong to a QPushButton can be clicked this way.
void click(QWidget& w, const char* name) {
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// ---- header style -----------------------------------------------------------

class HeaderStyle : public LayoutDatabase {};

// The stored text is read as a number, so 4.0 still selects the fourth option. A number without an
// option (7), an empty text and a letter all fall back to Option1, so one option is always
// checked.
TEST_P(HeaderStyle, ShowsTheStoredTypeAndAnythingElseAsTheFirst) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Option1"},   {"2", "Option2"}, {"3", "Option3"}, {"4", "Option4"},
        {"4.0", "Option4"}, {"7", "Option1"}, {"", "Option1"},  {"x", "Option1"}};
    for (auto [stored, option] : cases) {
        // The setting is written before the window is constructed and the window is never shown,
        // so the constructor alone has to read it.
        lab.setSetting("lbHeadtype", stored);
        frmReportingStyles w;
        EXPECT_TRUE(child<QRadioButton>(w, option)->isChecked()) << stored;
    }
}

// Cancel must leave the empty setting empty although Option3 was checked. Saving without choosing
// then stores 1, because an empty setting is shown as the first option and the save writes what is
// shown.
TEST_P(HeaderStyle, SaveStoresTheChosenTypeAndCancelNothing) {
    lab.setSetting("lbHeadtype", "");
    {
        frmReportingStyles w;
        w.show();
        child<QRadioButton>(w, "Option3")->setChecked(true);
        click(w, "Command1");  // Cancel
    }
    // Read from the table itself, so that a value held only in memory could not pass for a stored
    // one.
    EXPECT_EQ(lab.text("select value from systun where code = 'lbHeadtype'"), "");
    frmReportingStyles w;
    w.show();
    click(w, "Command2");
    EXPECT_EQ(lab.text("select value from systun where code = 'lbHeadtype'"), "1");
    child<QRadioButton>(w, "Option4")->setChecked(true);
    click(w, "Command2");
    EXPECT_EQ(lab.text("select value from systun where code = 'lbHeadtype'"), "4");
    // The settings reader must agree with the table after the save; a value remembered from before
    // it would still be 1 or empty.
    EXPECT_EQ(core::GetSetting("lbHeadtype"), "4");
    EXPECT_FALSE(w.isVisible());
}

// The menu actions and layout windows are registered first, as the settings button opens its
// window through them. The stored 2 must show as Option2, which proves that the opened window
// reads the setting too.
TEST_P(HeaderStyle, PrintReportsOpensItForAManager) {
    shell::RegisterLabReportMenuActions();
    shell::RegisterReportLayoutWindows();
    lab.setSetting("lbHeadtype", "2");
    testsupto screen;
    screen.show();
    // Checked first because a click on a disabled button does nothing, and the test would then
    // fail only at the flag below, without the reason.
    ASSERT_TRUE(child<QPushButton>(screen, "Cmdsettings")->isEnabled());
    bool opened = false;
    whenShown("frmReportingStyles", [&opened](QWidget* w) {
        opened = true;
        EXPECT_TRUE(child<QRadioButton>(*w, "Option2")->isChecked());
        // Cancel closes the opened window again, which lets the click on Cmdsettings return.
        click(*w, "Command1");
    });
    click(screen, "Cmdsettings");
    EXPECT_TRUE(opened);
}

// A user without the manager role gets the password window: cancelling it refuses, and the right
// password is accepted whatever its letter case and with a blank after it. The role decides first,
// so a manager passes without the window.
TEST_P(HeaderStyle, AnyoneButAManagerNeedsTheSettingsPassword) {
    lab.setSetting("sysetpwd", "LabSecret");
    core::app().currentUserRole = "USER";
    auto answer = [](const char* typed) {
        // The handler runs after answer() has returned, so it captures the pointer by value. The
        // string literals it points to live as long as the program.
        whenShown("frmPassform", [typed](QWidget* p) {
            // An empty answer stands for the cancel button; nothing is typed in that case.
            if (QString::fromLatin1(typed).isEmpty()) return click(*p, "Command2");
            child<QLineEdit>(*p, "Text1")->setText(QString::fromLatin1(typed));
            click(*p, "Command1");
        });
    };
    answer("");
    EXPECT_FALSE(core::ManagerOrSettingsPassword());
    answer("labsecret ");
    EXPECT_TRUE(core::ManagerOrSettingsPassword());
    core::app().currentUserRole = "MANAGER";
    EXPECT_TRUE(core::ManagerOrSettingsPassword());  // asks nothing
}

// ---- custom header grid -----------------------------------------------------

class CustomHeaderGrid : public LayoutDatabase {
protected:
    // Writes a cell straight into the table, past the window's own checks, so a test can store
    // field numbers the list does not offer or rows the grid does not have.
    void store(int row, int column, int value) {
        lab.conn->execute(
            "insert into LABCustomReportSetting (Rowsno, Colsno, valuetoprint) values (?, ?, ?)",
            {row, column, value});
    }
    // Gives the whole table as texts such as 3,0=6 for row 3, column 0, field 6. The order by row
    // and column makes the lists comparable whatever order the save wrote them in.
    QStringList stored() {
        QStringList out;
        db::Recordset rs = lab.conn->query(
            "select Rowsno, Colsno, valuetoprint from LABCustomReportSetting order by rowsno, "
            "colsno");
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1,%2=%3")
                       .arg(core::ToStr(rs.value(0)), core::ToStr(rs.value(1)),
                            core::ToStr(rs.value(2)));
        return out;
    }
};

// The table stores field numbers while the grid shows names. Numbers 0 and 38, on either side of
// the known range, give an empty name, and an unknown name gives 0, so 0 never stands for a field.
// The search by name ignores letter case and outer blanks, which is why a padded patientname still
// finds 4.
TEST_P(CustomHeaderGrid, NamesAndNumbersMapBothWays) {
    EXPECT_EQ(frmCustomReportSettings::getNameforHeader(1), "LabRefno");
    EXPECT_EQ(frmCustomReportSettings::getNameforHeader(28), "Remark");
    EXPECT_EQ(frmCustomReportSettings::getNameforHeader(37), "INVESTIGATION");
    EXPECT_EQ(frmCustomReportSettings::getNameforHeader(0), "");
    EXPECT_EQ(frmCustomReportSettings::getNameforHeader(38), "");
    EXPECT_EQ(frmCustomReportSettings::getEnumnoagainstName("  patientname "), 4);
    EXPECT_EQ(frmCustomReportSettings::getEnumnoagainstName("Nobody"), 0);
    frmCustomReportSettings w;
    auto* list = child<QComboBox>(w, "Combo1");
    // Fewer entries than the 37 numbers that have names: Remark is number 28 but is not offered,
    // as the last check shows.
    ASSERT_EQ(list->count(), 31);
    EXPECT_EQ(list->itemText(0), "Date");
    // The position in the list is not the stored number: LabNo is at position 1 but stored as 2,
    // and LabRefno at position 2 but stored as 1. A save therefore has to go through the name.
    EXPECT_EQ(list->itemText(1), "LabNo");
    EXPECT_EQ(list->itemText(2), "LabRefno");
    EXPECT_EQ(list->itemText(21), "BloodSource");
    EXPECT_EQ(list->itemText(22), "SampleType");
    EXPECT_EQ(list->itemText(23), "COLLECTIONCENTER");
    EXPECT_EQ(list->findText("Remark"), -1);
}

TEST_P(CustomHeaderGrid, StoredCellsComeBackAndAreSavedAsTheyStand) {
    store(0, 0, 2);
    store(0, 1, 28);  // not offered by the list, kept all the same
    store(15, 1, 37);
    store(20, 0, 5);  // no cell in the grid: a save leaves it alone
    frmCustomReportSettings w;
    EXPECT_EQ(w.cellText(0, 0), "LabNo");
    EXPECT_EQ(w.cellText(0, 1), "Remark");
    EXPECT_EQ(w.cellText(15, 1), "INVESTIGATION");
    // Outer blanks and letter case do not matter here either, so this text is stored as field 6.
    w.setCellText(3, 0, " age ");
    prompts.expectMessage("Data Saved");
    w.ok();
    // The stored cells come back with their old numbers, the new one is added between them, and
    // the row beyond the grid is still there. A save may thus clear only the rows the grid can
    // show.
    EXPECT_EQ(stored(), QStringList({"0,0=2", "0,1=28", "3,0=6", "15,1=37", "20,0=5"}));
}

// The check covers the whole grid before anything is written, so the valid PatientName in cell 1,1
// is not saved while another cell is wrong. A repeat is found by field and not by exact text: the
// second entry differs in case and has a blank in front.
TEST_P(CustomHeaderGrid, ARepeatOrAnUnknownTextIsRefusedAndNothingSaved) {
    store(0, 0, 2);
    frmCustomReportSettings w;
    w.setCellText(1, 1, "PatientName");
    w.setCellText(4, 0, " patientNAME");
    prompts.expectMessage("Following entry PatientName is repeated");
    w.ok();
    // Overwriting the second entry ends the repeat, so the next save gets as far as the unknown
    // name, which the message quotes as typed.
    w.setCellText(4, 0, "Pateint Name");
    prompts.expectMessage("Following entry Pateint Name is not a field of the report");
    w.ok();
    EXPECT_EQ(stored(), QStringList({"0,0=2"}));
    EXPECT_EQ(prompts.messages().first(), "Following entry PatientName is repeated");
}

// Deleting the old cells and inserting the new ones has to be one transaction. Without it, a
// failure halfway would leave the report with part of its header.
TEST_P(CustomHeaderGrid, TheGridIsSavedWholeOrNotAtAll) {
    store(0, 0, 2);
    store(1, 0, 3);
    frmCustomReportSettings w;
    w.setCellText(2, 0, "Age");
    // Limited to grid row 2, so that the inserts for rows 0 and 1 can succeed first and the
    // failure comes in the middle of the save.
    lab.failOn("LABCustomReportSetting", "insert", "new.Rowsno = 2");
    EXPECT_THROW(w.ok(), base::Error);
    EXPECT_EQ(stored(), QStringList({"0,0=2", "1,0=3"}));
}

// Blank cells are not stored as field 0 and are not refused as unknown; the old row is deleted,
// nothing is inserted, and the save still reports success.
TEST_P(CustomHeaderGrid, AnEmptyGridEmptiesTheLayout) {
    store(5, 1, 7);
    frmCustomReportSettings w;
    w.setCellText(5, 1, "");
    prompts.expectMessage("Data Saved");
    w.ok();
    EXPECT_TRUE(stored().isEmpty());
}

// Follows the keyboard path from start to end: a letter opens the list over the current cell,
// Return puts the text into the cell and hides the list, and the OK button saves it.
TEST_P(CustomHeaderGrid, ACellIsFilledThroughTheListWithTheKeyboard) {
    frmCustomReportSettings w;
    w.show();
    auto* grid = child<QTableWidget>(w, "fg1");
    grid->setFocus();
    grid->setCurrentCell(2, 1);
    QTest::keyClick(grid, Qt::Key_R);  // opens the list over the cell
    auto* list = child<QComboBox>(w, "Combo1");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentText(), "r");  // the typed letter is kept
    // Replaces the r that opened the list; otherwise the new text would follow it.
    list->lineEdit()->setText("RoomNo");
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w.cellText(2, 1), "RoomNo");
    prompts.expectMessage("Data Saved");
    click(w, "cmdok");
    // Row 2, column 1 holds RoomNo, which is stored as number 18.
    EXPECT_EQ(stored(), QStringList({"2,1=18"}));
}

// ---- logo and footer picture ------------------------------------------------

class LogoWindows : public LayoutDatabase {
protected:
    // Joins the first row in the order left, height, width, top and file name, with height before
    // width. A row without a file name ends in a bar, as in 0|0|0|0|, and an empty table gives an
    // empty text.
    QString logoRow(const QString& table) {
        db::Recordset rs = lab.conn->query("select lft, ht, wid, tp, flname from " + table);
        if (rs.eof()) return {};
        QStringList v;
        for (int i = 0; i < 5; ++i) v << core::ToStr(rs.value(i));
        return v.join('|');
    }
    // Writes the test picture into the database's folder and returns its path. The pixel size and
    // the resolution together give the size in inches that the logo window is expected to take
    // over.
    QString picture(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // 3780 dots per metre times 0.0254 is about 96 per inch, so a picture of 144 by 72 pixels
        // measures 1.5 by 0.75 inches. PNG files keep this resolution.
        image.setDotsPerMeterX(3780);  // 96 dpi
        image.setDotsPerMeterY(3780);
        const QString path = lab.folder.file("logo.png");
        image.save(path);
        return path;
    }
};

TEST_P(LogoWindows, TheReportSettingsWindowOpensTheLabLogoWindow) {
    shell::RegisterReportLayoutWindows();
    frmreportsettings settings;
    settings.openWindow();
    settings.show();
    // The logo button must be enabled before the click can show whether its window opens.
    ASSERT_TRUE(settings.control("cmdLogosetting")->isEnabled());
    EXPECT_TRUE(settings.control("cmdShowDosHdFt")->isEnabled());
    bool opened = false;
    whenShown("frmLogoSettings", [&opened](QWidget* w) {
        opened = true;
        w->close();
    });
    click(settings, "cmdLogosetting");
    EXPECT_TRUE(opened);
    // The registered services are shared by the whole process, so they are emptied for the tests
    // that follow.
    reportSettingsServices() = {};
}

// With no row to load, the numbers start at 0 and the file name empty, and OK inserts the row that
// was missing. The receipt table stays empty because chk was not set.
TEST_P(LogoWindows, AnEmptyTableOpensEmptyAndOkStoresOneRowOfZeros) {
    frmLogoSettings w;
    w.show();
    EXPECT_EQ(child<zvTextBox>(w, "zvleft")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(w, "txtLogoFile")->text(), "");
    prompts.expectMessage("Saved Successfully");
    click(w, "cmdOk");
    EXPECT_EQ(logoRow("LogoSettings"), "0|0|0|0|");
    EXPECT_EQ(lab.rows("LogoSettingsRcpt"), 0);
}

TEST_P(LogoWindows, SelectingAPictureTakesItsOwnSizeAndSavingTwiceKeepsOneRow) {
    const QString path = picture(144, 72);
    // The picture is read into memory: nothing is written where the program was
    // started or beside it.
    QTemporaryDir started;
    const QString wasCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    auto pictureFiles = [&] {
        QStringList files = QDir(lab.folder.path()).entryList(QDir::Files);
        // Names starting with one of the listed prefixes are left out, so that changes to those
        // files do not count as a written picture.
        files = files.filter(QRegularExpression("^(?!Corvantis|Error\\.txt|Query\\.txt)"));
        return files + QDir(started.path()).entryList(QDir::Files);
    };
    // Taken after the test picture was created, so that file is in the list before and after.
    const QStringList before = pictureFiles();
    // The null left margin and the half-inch top check how stored values reach the boxes, before
    // the picture replaces width and height.
    lab.conn->execute("insert into LogoSettings (lft, ht, wid, tp) values (null, 1, 1, 0.5)");
    frmLogoSettings w;
    w.show();
    EXPECT_EQ(child<zvTextBox>(w, "zvleft")->text(), "0");  // Null shows as 0
    EXPECT_EQ(child<zvTextBox>(w, "zvlentop")->text(), "0.5");
    prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, path);
    click(w, "cmdSelfile");
    // The size comes from the file: 144 pixels at 96 per inch is 1.5 and 72 is 0.75, shown with
    // three decimals and no leading zero. The 1 and 1 loaded from the row are overwritten.
    EXPECT_EQ(child<zvTextBox>(w, "zvlentwid")->text(), "1.500");
    EXPECT_EQ(child<zvTextBox>(w, "zvlenht")->text(), ".750");
    // Numbers only: a letter typed into a box is not taken.
    auto* left = child<zvTextBox>(w, "zvleft")->textBox();
    // Selecting the old 0 lets the typed digits replace it.
    left->selectAll();
    QTest::keyClicks(left, "a0.25");
    EXPECT_EQ(child<zvTextBox>(w, "zvleft")->text(), "0.25");
    prompts.expectMessage("Saved Successfully");
    click(w, "cmdOk");
    // The same order as in logoRow: left 0.25, height 0.75, width 1.5, top 0.5. The database
    // receives numbers, so .750 comes back as 0.75.
    EXPECT_EQ(logoRow("LogoSettings"), "0.25|0.75|1.5|0.5|" + path);
    frmLogoSettings again;
    again.show();
    prompts.expectMessage("Saved Successfully");
    // Saving what was just loaded replaces the row and does not add a second one.
    click(again, "cmdOk");
    EXPECT_EQ(lab.rows("LogoSettings"), 1);
    EXPECT_EQ(pictureFiles(), before);
    // The current directory belongs to the whole process. It is put back before the temporary
    // directory is removed at the end of the test, so later tests do not start in a deleted one.
    QDir::setCurrent(wasCurrent);
}

// One window class serves the header logo and the receipt logo, and chk tells it which table to
// use. The footer picture has its own window and a third table. The header's 9 must survive both
// saves.
TEST_P(LogoWindows, TheReceiptLogoAndTheFooterPictureKeepTheirOwnTables) {
    lab.conn->execute("insert into LogoSettings (lft) values (9)");
    {
        frmLogoSettings w;
        // Set before show(), where the rows are read; the 0 expected below shows that the receipt
        // table was asked.
        w.chk = true;
        w.show();
        EXPECT_EQ(child<zvTextBox>(w, "zvleft")->text(), "0");  // not the header logo's 9
        child<zvTextBox>(w, "zvleft")->setText("1");
        prompts.expectMessage("Saved Successfully");
        click(w, "cmdOk");
    }
    frmLogoSettingFooter f;
    f.show();
    EXPECT_EQ(f.windowTitle(), " Digital Signature Setting");
    child<zvTextBox>(f, "zvlentop")->setText("2");
    prompts.expectMessage("Saved Successfully");
    click(f, "cmdOk");
    EXPECT_EQ(lab.number("select lft from LogoSettings"), 9);
    EXPECT_EQ(logoRow("LogoSettingsRcpt"), "1|0|0|0|");
    EXPECT_EQ(logoRow("LogoSettingsFooter"), "0|0|0|2|");
}

TEST_P(LogoWindows, AMissingPictureIsSaidAndTheBoxesStillSave) {
    lab.conn->execute("insert into LogoSettings (wid, ht, flname) values (1, 1, ?)",
                      {lab.folder.file("gone.png")});
    frmLogoSettings w;
    // Announced between constructing and showing the window, because the missing file is noticed
    // when the window is shown.
    prompts.expectMessageContaining("File not found");
    w.show();
    EXPECT_EQ(prompts.messages().size(), 1);
    // The save replaces the row, so a failing insert must also undo the removal of the old one;
    // the row count at the end checks this.
    lab.failOn("LogoSettings", "insert");
    // A failed save is shown by the button's barrier and keeps the window and the old row.
    prompts.expectMessageContaining("The database did not take the change to ");
    click(w, "cmdOk");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(lab.rows("LogoSettings"), 1);
}

// ---- text-mode lines --------------------------------------------------------

class DosLines : public LayoutDatabase {};

// The window edits two tables, and each save button writes only its own. Dosformat starts with a
// bare row and LabSlipDosformat with none, so the first slip save has to insert its row and the
// later one has to update it.
TEST_P(DosLines, AFreshDatabaseOpensEmptyAndEachSaveWritesItsOwnTable) {
    lab.conn->execute("insert into Dosformat (doshead) values ('')");
    frmDosRepHeaderFooter w;
    w.show();
    EXPECT_EQ(child<QLineEdit>(w, "txtRHD1")->text(), "");
    EXPECT_EQ(child<zvTextBox>(w, "txtPageLen")->text(), "0");
    EXPECT_FALSE(child<QCheckBox>(w, "chkpageBreak")->isChecked());
    child<QLineEdit>(w, "txtLHD1")->setText("   SLIP HEAD");
    // Longer than the column takes: of the 300 characters, the receipt save below stores the first
    // 255 and does not fail.
    child<QLineEdit>(w, "txtRHD2")->setText(QString(300, 'x'));
    child<zvTextBox>(w, "txtleft")->setText("0.5");
    // The three numbers take three decimals, as typed.
    auto* top = child<zvTextBox>(w, "txttop")->textBox();
    top->selectAll();
    QTest::keyClicks(top, "1.23456");
    // The fourth and later decimals are not accepted as they are typed; rounding would have given
    // 1.235.
    EXPECT_EQ(child<zvTextBox>(w, "txttop")->text(), "1.234");
    child<QCheckBox>(w, "chkdisablelen")->setChecked(true);
    prompts.expectMessage("Data Saved Successfully");
    click(w, "cmdSave2");
    EXPECT_EQ(lab.rows("LabSlipDosformat"), 1);
    EXPECT_EQ(lab.number("select count(*) from LabSlipDosformat where LSHd1 = '   SLIP HEAD'"), 1);
    EXPECT_EQ(lab.text("select RctHd2 from Dosformat"), "");  // the receipt tab is not saved
    prompts.expectMessage("Data Saved Successfully");
    click(w, "cmdSave1");
    // The row that was already there is updated, so the count stays at 1.
    EXPECT_EQ(lab.rows("Dosformat"), 1);
    EXPECT_EQ(lab.text("select RctHd2 from Dosformat"), QString(255, 'x'));
    EXPECT_EQ(lab.number("select lmargin from Dosformat"), 0.5);
    EXPECT_EQ(lab.number("select tmargin from Dosformat"), 1.234);
    EXPECT_EQ(lab.number("select chkpagelen from Dosformat"), 1);
    EXPECT_EQ(lab.number("select chkpagebrk from Dosformat"), 0);
    child<QLineEdit>(w, "txtLHD1")->setText("SECOND");
    prompts.expectMessage("Data Saved Successfully");
    click(w, "cmdSave2");
    EXPECT_EQ(lab.rows("LabSlipDosformat"), 1);
    EXPECT_EQ(lab.text("select LSHd1 from LabSlipDosformat"), "SECOND");
}

// The window shows the first row only, but a save writes its values to all rows: afterwards both
// have RctHd1 one. The heading H is not among the values written and stays. Leaving with Back
// drops the change typed before it.
TEST_P(DosLines, EveryRowTakesTheSaveAndBackWritesNothing) {
    lab.conn->execute("insert into Dosformat (RctHd1, doshead, tmargin) values ('one', 'H', 1.25)");
    lab.conn->execute("insert into Dosformat (RctHd1, doshead) values ('two', 'H')");
    {
        frmDosRepHeaderFooter w;
        w.show();
        EXPECT_EQ(child<QLineEdit>(w, "txtRHD1")->text(), "one");
        EXPECT_EQ(child<zvTextBox>(w, "txttop")->text(), "1.25");
        child<QLineEdit>(w, "txtRHD1")->setText("changed");
        click(w, "cmdBack");
    }
    EXPECT_EQ(lab.number("select count(*) from Dosformat where RctHd1 = 'changed'"), 0);
    frmDosRepHeaderFooter w;
    w.show();
    prompts.expectMessage("Data Saved Successfully");
    click(w, "cmdSave1");
    EXPECT_EQ(lab.number("select count(*) from Dosformat where RctHd1 = 'one' and doshead = 'H'"),
              2);
    prompts.expectMessage(
        "Printers which accept continuous stationary might not require the fixed page length, In "
        "that case you should choose this option");
    // Label12 is a push button in spite of its name, and pressing it shows the explanation
    // announced above.
    click(w, "Label12");
}

// Runs the suite once for each backend and adds the backend to the test name. Without a MariaDB
// server those runs are skipped, not failed.
INSTANTIATE_TEST_SUITE_P(Databases, HeaderStyle,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Databases, CustomHeaderGrid,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
// The logo windows run on the local file only.
INSTANTIATE_TEST_SUITE_P(Databases, LogoWindows, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Databases, DosLines,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
