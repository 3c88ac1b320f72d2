/*
 * Drives the department master as a user would, by clicking, typing and answering prompts, then
 * checks both the widgets and the rows in the database. Answers to prompts are queued, and
 * handlers for further windows set up, before the click that needs them, because the lines after
 * the click rely on the whole exchange being over. The dept table starts empty, and tests that
 * need departments insert them before the screen is built, since it shows a record as soon as it
 * opens.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "DepartmentFixture.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/masters/MasterServices.h"
#include "app/printing/frmRichtxt.h"
#include "app/testlib/DepartmentReportPages.h"
#include "app/testlib/FrmDepartmentMaster.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Grid.h"
#include "support/WhenShown.h"
#include "syprop.h"

namespace {

using testlib::DepartmentReportPages;
using testlib::FrmDepartmentMaster;
using testlibtest::DepartmentTest;
using testsupport::ScriptedPrompter;

// Closes the error details window once it shows, remembering that it did.
void closeErrorDetails(bool& shown) {
    // The timer has no parent because it must outlive this function. It looks for the modal window
    // every 10 ms and deletes itself once it has closed it. The caller's flag is held by
    // reference, so it must live at least as long as the timer.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &shown] {
        if (QWidget* w = QApplication::activeModalWidget();
            w && w->objectName() == "frmDetailError") {
            shown = true;
            w->close();
            // Deleted later and not at once, because this code runs inside the timer's own signal.
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Makes a plain picture of an exact pixel size, encoded in memory. Only the size matters to the
// tests, which compare it with the size shown on screen.
QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class DepartmentMaster : public DepartmentTest {
protected:
    // The base set-up comes first because it empties the master services; an editor registered
    // before it would be wiped out again.
    void SetUp() override {
        DepartmentTest::SetUp();
        // The application's rich-text editor, as the start-up registers it.
        printing::RegisterRichTextEditor();
    }
    void TearDown() override {
        masters::masterServices().richTextEditor = nullptr;
        masters::masterServices().openRichTextEditor = nullptr;
        masters::masterServices().openRichTextEditorWithDetails = nullptr;
        DepartmentTest::TearDown();
    }

    static QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
    // This control wraps the real edit field: keyboard focus lands on its textBox(), not on the
    // control itself.
    static zvTextBox* number(QWidget* w, const char* name) { return child<zvTextBox>(w, name); }
    static rtf::RichTextBox* rich(QWidget* w, const char* name) {
        return child<rtf::RichTextBox>(w, name);
    }
    // The editor opened by the button: its title and the details it lists are
    // remembered, the text is replaced by `rtf` and taken with OK.
    void edit(QWidget* w, const char* button, const QString& rtf) {
        // The text is captured by value because the handler runs later, when the editor appears.
        // What it sees goes into the fixture's members, where the test can check it after the
        // call.
        testsupport::whenShown("frmRichtxt", [this, rtf](QWidget* editor) {
            editorCaption = editor->windowTitle();
            editorDetails.clear();
            auto* grid = editor->findChild<ui::Grid*>("fg1");
            // Details are taken only while their frame is visible, so an empty list means that the
            // editor offered none. The last grid row is blank and is left out: with 3 rows the
            // loop reads rows 0 and 1.
            if (editor->findChild<QWidget*>("Frame4")->isVisible())
                for (int r = 0; r + 1 < grid->rows(); ++r) editorDetails << grid->textMatrix(r, 1);
            editor->findChild<rtf::RichTextBox*>("rtb1")->setTextRTF(rtf);
            QTest::mouseClick(editor->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
        });
        // Buttons of the hidden pages cannot be clicked by a user; their blocks
        // still load and save.
        child<QPushButton>(w, button)->click();
    }

    // This and the list below describe the latest edit() only. The next call replaces them, so a
    // test must check them in between.
    QString editorCaption;
    QStringList editorDetails;
};

// The signatory is written in the application's editor, a placeholder copied
// in from its details.
TEST_F(DepartmentMaster, TheSignatoryTakesAPlaceholderFromTheEditorsDetails) {
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    click(&s, "cmdadd");
    ASSERT_TRUE(s.isEditing());
    QStringList captions;
    testsupport::whenShown("frmRichtxt", [&](QWidget* editor) {
        auto* grid = editor->findChild<ui::Grid*>("fg1");
        // Reads every row including the blank last one, hence the empty third caption expected
        // below.
        for (int r = 0; r < grid->rows(); ++r) captions << grid->textMatrix(r, 0);
        EXPECT_TRUE(editor->findChild<QWidget*>("Frame4")->isVisible());
        EXPECT_FALSE(editor->findChild<QWidget*>("Frame8")->isVisible()) << "no test code";
        auto* box = editor->findChild<rtf::RichTextBox*>("rtb1");
        // The trailing space keeps the name apart from the placeholder that is copied in behind
        // it.
        QTest::keyClicks(box, "Dr Rao ");
        // The click goes to the viewport, which is where an item view receives its mouse events.
        // Row 1 is the second detail, the run date.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(1, 0)).center());
        QTest::mouseClick(editor->findChild<QPushButton*>("Cmdcopydetail"), Qt::LeftButton);
        QTest::mouseClick(editor->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    child<QPushButton>(&s, "cmdsignatory")->click();
    EXPECT_EQ(captions, QStringList({"1", "2", ""}));
    // The whole detail is copied in, its description as well as the bracketed part.
    EXPECT_EQ(rich(&s, "rtbsignatory")->Text(), "Dr Rao [XRUNDATE] For Run Date");
    // The entry is still open and unsaved here, so whatever may yet be asked is answered with No.
    prompts.allowAnyMessage(ui::No);
}

TEST_F(DepartmentMaster, EveryPageIsSavedAndReadBack) {
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    EXPECT_EQ(s.windowTitle(), "Department Master");
    EXPECT_FALSE(box(&s, "txtcode")->isEnabled()) << "an empty table opens blank and browsing";
    click(&s, "cmdadd");
    ASSERT_TRUE(s.isEditing());
    QTest::keyClicks(box(&s, "txtcode"), "HAEM");
    QTest::keyClicks(box(&s, "txtname"), "Haematology");
    box(&s, "txtdno")->setText("H-01");
    box(&s, "txtdsno")
        ->setText("Yes");  // hidden without department-wise numbers, saved all the same
    box(&s, "txtsno")->setText("abc");
    number(&s, "txttax")->setText("5.5");
    child<QCheckBox>(&s, "chkspecific")->setChecked(true);
    child<QRadioButton>(&s, "optParagraph")->setChecked(true);

    // Each of the eight blocks gets a text of its own, so one that landed in another block's
    // column would show up in the checks that read it back.
    edit(&s, "cmdheader", R"({\rtf1\ansi {\b Lab} Header\par})");
    EXPECT_EQ(editorCaption, "Rich Text Box");
    EXPECT_TRUE(editorDetails.isEmpty()) << "the header offers no placeholders";
    edit(&s, "cmdfooter", R"({\rtf1\ansi Footer [XUSER]\par})");
    EXPECT_EQ(editorDetails, QStringList({"[XUSER] For User", "[XRUNDATE] For Run Date"}));
    edit(&s, "cmdsignatory", R"({\rtf1\ansi Dr {\ul Rao}\par})");
    edit(&s, "cmdeor", R"({\rtf1\ansi End of report\par})");
    edit(&s, "cmdwebhead", R"({\rtf1\ansi {\b Web} head\par})");
    edit(&s, "cmdwebfoot", R"({\rtf1\ansi Web foot\par})");
    edit(&s, "cmdwebsignatory", R"({\rtf1\ansi Web sign\par})");
    edit(&s, "cmdwebeor", R"({\rtf1\ansi Web end\par})");
    // The web heights are entered before the defaults are restored, and 0.5 and 0.75 are still
    // what gets saved: the restore must leave them alone.
    number(&s, "txtwebheaderh")->setText("0.5");
    number(&s, "txtwebfooterh")->setText("0.75");
    child<QPushButton>(&s, "cmdrestore")->click();
    EXPECT_EQ(number(&s, "txtheaderh")->text(), "1") << "the defaults reach the header and footer";
    EXPECT_EQ(number(&s, "txtfooterh")->text(), "1");
    // Entered after the restore, so that 8.27 replaces the default page width instead of being
    // overwritten by it.
    number(&s, "txtpagew")->setText("8.27");
    child<QCheckBox>(&s, "chksepwidth")->setChecked(true);
    number(&s, "txtnamewid")->setText("2.5");
    number(&s, "txtresultwid")->setText("1.25");
    number(&s, "txtunitwid")->setText("1");
    number(&s, "txtnorrange")->setText("2");
    child<QCheckBox>(&s, "chkdigsign")->setChecked(true);

    prompts.expectMessage("Entries is  saved");
    click(&s, "cmdok");
    EXPECT_FALSE(s.isEditing());

    // The column name is filled in for each check; the code picks out the one row this test has
    // saved.
    const QString row = "select %1 from dept where code = 'HAEM'";
    EXPECT_EQ(value(row.arg("name")), "Haematology");
    EXPECT_EQ(value(row.arg("Dno")), "H-01");
    EXPECT_EQ(value(row.arg("Dsno")), "Y") << "the column keeps one character";
    EXPECT_EQ(value(row.arg("sno")), "0") << "a serial that is no number";
    EXPECT_EQ(value(row.arg("taxperc")), "5.5");
    // X is what the paragraph choice made above is stored as.
    EXPECT_EQ(value(row.arg("Dtyp")), "X");
    EXPECT_EQ(value(row.arg("notinuse")), "N");
    EXPECT_EQ(value(row.arg("hasspecifysetting")), "1");
    EXPECT_EQ(value(row.arg("hasdigtsign")), "1");
    EXPECT_EQ(value(row.arg("isSepWidth")), "1");
    EXPECT_EQ(value(row.arg("isuploaded")), "0");
    EXPECT_TRUE(value(row.arg("hasheader")).contains("\\b")) << "report texts keep their RTF";
    EXPECT_TRUE(value(row.arg("hasheader")).contains("Lab"));
    EXPECT_TRUE(value(row.arg("Signatory")).contains("\\ul"));
    EXPECT_EQ(value(row.arg("webhead")).trimmed(), "Web head") << "web texts keep their words only";
    EXPECT_EQ(value(row.arg("webeor")).trimmed(), "Web end");
    EXPECT_EQ(value(row.arg("webheaderh")), "0.5");
    EXPECT_EQ(value(row.arg("webfooterH")), "0.75");
    // Top, bottom and page height were not typed in: the 1, 0.2 and 11 come from the restored
    // defaults.
    EXPECT_EQ(value(row.arg("hastop")), "1");
    EXPECT_EQ(value(row.arg("hasbottom")), "0.2");
    EXPECT_EQ(value(row.arg("haspageh")), "11");
    EXPECT_EQ(value(row.arg("haspagew")), "8.27");
    EXPECT_EQ(value(row.arg("NameWid")), "2.5");
    EXPECT_EQ(value(row.arg("NorRange")), "2");
    // The first save also creates the department's counter row, with no value in it yet.
    EXPECT_EQ(
        count("select count(*) from Corvantis_labcounter where dcode = 'HAEM' and Cval is null"),
        1);

    // Read back on a screen of its own.
    FrmDepartmentMaster again;
    again.show();
    EXPECT_EQ(box(&again, "txtcode")->text(), "HAEM");
    EXPECT_EQ(number(&again, "txttax")->text(), "5.5");
    EXPECT_TRUE(child<QRadioButton>(&again, "optParagraph")->isChecked());
    // Text() gives the words without their formatting, and trimming takes off the paragraph end
    // that came with the RTF.
    EXPECT_EQ(rich(&again, "rtbsignatory")->Text().trimmed(), "Dr Rao");
    EXPECT_EQ(rich(&again, "rtbwebhead")->Text().trimmed(), "Web head");
    EXPECT_EQ(number(&again, "txtpagew")->text(), "8.27");
    EXPECT_EQ(number(&again, "txtresultwid")->text(), "1.25");
    EXPECT_TRUE(child<QCheckBox>(&again, "chkdigsign")->isChecked());

    // A second save of the same department adds no second counter row.
    click(&again, "cmdedit");
    EXPECT_FALSE(box(&again, "txtcode")->isEnabled()) << "an existing code cannot change";
    prompts.expectMessage("Entries is  saved");
    click(&again, "cmdok");
    EXPECT_EQ(count("select count(*) from Corvantis_labcounter where dcode = 'HAEM'"), 1);
}

TEST_F(DepartmentMaster, AddStartsLikeTheDepartmentShownButTabularInUseAndEmpty) {
    // The tax, web height, header and top margin are given values here although a new department
    // must not take them over; with empty columns a wrongly copied field would go unnoticed. The
    // name width of 3.5 is the one that should carry over.
    conn->execute(
        "insert into dept (code, name, Dtyp, notinuse, NameWid, taxperc, webheaderH, hasheader, "
        "hastop) values ('MICRO', 'Micro', 'X', 'Y', 3.5, 12, 2, 'x', 1)");
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    // Confirms that the screen opened on a department out of use, so that the cleared box after
    // Add is a real change.
    EXPECT_TRUE(child<QCheckBox>(&s, "chknotinuse")->isChecked());
    click(&s, "cmdadd");
    EXPECT_EQ(box(&s, "txtcode")->text(), "");
    EXPECT_TRUE(child<QRadioButton>(&s, "optTabular")->isChecked()) << "a new one is tabular";
    EXPECT_FALSE(child<QCheckBox>(&s, "chknotinuse")->isChecked()) << "a new department is in use";
    EXPECT_EQ(number(&s, "txtnamewid")->text(), "3.5");
    EXPECT_EQ(number(&s, "txttax")->text(), "0");
    EXPECT_EQ(number(&s, "txtwebheaderh")->text(), "0");
    EXPECT_EQ(number(&s, "txttop")->text(), "0") << "an emptied numeric box shows 0";
    EXPECT_EQ(rich(&s, "rtbheader")->Text().trimmed(), "");
}

TEST_F(DepartmentMaster, ARefusedOrFailedSaveKeepsTheEntry) {
    conn->execute("insert into dept (code, name, Dtyp) values ('BIO', 'Biochemistry', 'L')");
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    click(&s, "cmdadd");
    // Nothing has been typed yet, so the first save stops at the blank code.
    prompts.expectMessage("Cannot enter blank value here ");
    click(&s, "cmdok");
    EXPECT_TRUE(s.isEditing());
    // The stored code is BIO. Typing it in small letters shows that the duplicate check ignores
    // case, while the message repeats the code as it was typed.
    box(&s, "txtcode")->setText("bio");
    prompts.expectMessage("This value bio already exists ");
    click(&s, "cmdok");
    EXPECT_TRUE(s.isEditing());

    box(&s, "txtcode")->setText("SERO");
    box(&s, "txtname")->setText("Serology");
    // Only the counter table goes. The dept table could still take the row, so finding none at the
    // end proves that a failure in one undoes the other.
    conn->execute("drop table Corvantis_labcounter");
    bool details = false;
    // Started before the save, because the details window opens while the click below is still
    // being handled.
    closeErrorDetails(details);
    // The message gives a general sentence and the path of the log, not the database's own words;
    // those are looked for in the log file.
    prompts.expectMessage(
        "Threre is some problem in Saving data. Error Description The database reported an "
        "error. The details are in the error log " +
        core::ErrorLogPath() + ".");
    click(&s, "cmdok");
    EXPECT_TRUE(folder.read("Error.txt").contains("no such table: Corvantis_labcounter"))
        << "the database's text is kept for the one who mends it";
    EXPECT_TRUE(details) << "the error details window follows the message";
    EXPECT_TRUE(s.isEditing()) << "a failed save is not shown as saved";
    EXPECT_EQ(box(&s, "txtname")->text(), "Serology");
    EXPECT_EQ(count("select count(*) from dept where code = 'SERO'"), 0)
        << "the department and its counter row are stored together or not at all";
}

// Closed with a department being entered, the screen asks the masters' question:
// Yes saves it, and a save that is refused keeps the screen open as it was.
TEST_F(DepartmentMaster, ClosingWhileEnteringAsksAndNeverDropsTheEntrySilently) {
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    click(&s, "cmdadd");
    box(&s, "txtname")->setText("Serology");
    // Two prompts from one close, in this order: Yes starts the save, and the save then stops at
    // the missing code.
    prompts.expectMessage("Do you want to save data ", ui::Yes)
        .expectMessage("Cannot enter blank value here ");
    // close() returns false when the window has turned the close down.
    EXPECT_FALSE(s.close());
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.isEditing());
    EXPECT_EQ(box(&s, "txtname")->text(), "Serology");

    // With the code filled in, the same question and the same answer now lead to a stored row and
    // a closed window.
    box(&s, "txtcode")->setText("SERO");
    prompts.expectMessage("Do you want to save data ", ui::Yes).expectMessage("Entries is  saved");
    EXPECT_TRUE(s.close());
    EXPECT_EQ(count("select count(*) from dept where code = 'SERO' and name = 'Serology'"), 1);
}

TEST_F(DepartmentMaster, BrowsingStopsAtTheEndsAndCancelShowsTheLast) {
    ScriptedPrompter prompts;
    {
        // In a scope of its own, so this screen is gone before the table gets its rows. Without
        // records both directions are at their end at once.
        FrmDepartmentMaster empty;
        empty.show();
        prompts.expectMessage("This is First record");
        click(&empty, "cmdback");
        prompts.expectMessage("This is Last record");
        click(&empty, "cmdnext");
    }
    conn->execute("insert into dept (code, name) values ('A1', 'Alpha')");
    conn->execute("insert into dept (code, name) values ('B1', 'Beta')");
    conn->execute("insert into dept (code, name) values ('C1', 'Gamma')");
    FrmDepartmentMaster s;
    s.show();
    EXPECT_EQ(box(&s, "txtcode")->text().trimmed(), "C1") << "the screen opens on the last code";
    prompts.expectMessage("This is Last record");
    click(&s, "cmdnext");
    // The message leaves the record where it was; moving on does not wrap round to the first.
    EXPECT_EQ(box(&s, "txtname")->text(), "Gamma");
    // Two steps, from C1 over B1 to A1.
    click(&s, "cmdback");
    click(&s, "cmdback");
    EXPECT_EQ(box(&s, "txtname")->text(), "Alpha");
    prompts.expectMessage("This is First record");
    click(&s, "cmdback");
    EXPECT_EQ(box(&s, "txtname")->text(), "Alpha");
    click(&s, "cmdedit");
    box(&s, "txtname")->setText("changed");
    // Cancel does not return to the record being edited: the edit began on A1, and the screen then
    // shows C1, the last one.
    click(&s, "cmdcancel");
    EXPECT_FALSE(s.isEditing());
    EXPECT_EQ(box(&s, "txtname")->text(), "Gamma");
    // Read from the table, because the screen has moved on and can no longer show whether the
    // changed name was stored.
    EXPECT_EQ(value("select name from dept where code = 'A1'"), "Alpha");
}

TEST_F(DepartmentMaster, DeleteRefusesAUsedDepartmentAndTakesItsCounterAndSignature) {
    conn->execute("insert into dept (code, name) values ('A1', 'Alpha')");
    conn->execute("insert into dept (code, name) values ('B1', 'Beta')");
    // This head puts B1 in use. A1 has no head, only the counter and signature rows that are to go
    // with it.
    conn->execute("insert into testlibhead (code, name, dcode) values ('H1', 'Head', 'B1')");
    conn->execute("insert into Corvantis_labcounter (dcode) values ('A1')");
    conn->execute("insert into QV_DigtSign (code, DeptCode) values ('A1', 'A1')");
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    // The screen opens on B1, the last code. Being in use, it is refused straight away, without
    // the question whether to delete.
    prompts.expectMessage("This Record can not be deleted.");
    click(&s, "cmddelete");
    EXPECT_EQ(count("select count(*) from dept"), 2);
    // Moves to A1, which may be deleted.
    click(&s, "cmdback");
    // The same request is first answered with No, to show that the question alone removes nothing.
    prompts.expectMessage("Are you sure you want to delete this record", ui::No);
    click(&s, "cmddelete");
    EXPECT_EQ(count("select count(*) from dept"), 2);
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes);
    click(&s, "cmddelete");
    EXPECT_EQ(count("select count(*) from dept where code = 'A1'"), 0);
    EXPECT_EQ(count("select count(*) from Corvantis_labcounter where dcode = 'A1'"), 0);
    EXPECT_EQ(count("select count(*) from QV_DigtSign where code = 'A1'"), 0);
    EXPECT_EQ(box(&s, "txtcode")->text().trimmed(), "B1") << "the deleted department is not shown";
    // Entry 0 is the refusal for B1, so entry 1 is the first confirmation, the one answered with
    // No.
    EXPECT_EQ(prompts.asked()[1].title, "Delete Confirmation");
}

TEST_F(DepartmentMaster, TheSignatureIsShownAtItsPrintedSize) {
    conn->execute("insert into dept (code, name) values ('A1', 'Alpha')");
    conn->execute("insert into dept (code, name) values ('B1', 'Beta')");
    conn->execute("insert into dept (code, name) values ('C1', 'Gamma')");
    // B1 has both sizes, 1 inch high and 2 inches wide, and is stretched from a picture of 40 by
    // 20 pixels.
    conn->execute(
        "insert into QV_DigtSign (code, DeptCode, ht, wid, IsStrechable, Digitalimage) values "
        "('B1', 'B1', 1, 2, 1, ?)",
        {base::Value(pngOf(40, 20))});
    // C1 has a width but a height of 0, so its printed size is incomplete.
    conn->execute(
        "insert into QV_DigtSign (code, DeptCode, ht, wid, IsStrechable, Digitalimage) values "
        "('C1', 'C1', 0, 2, 0, ?)",
        {base::Value(pngOf(60, 30))});
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    auto* picture = child<QLabel>(&s, "picdigital");
    auto* size = child<QLabel>(&s, "lblimgsize");
    EXPECT_EQ(picture->size(), QSize(60, 30)) << "without both sizes the picture keeps its own";
    // The pixels are turned into inches at 96 to the inch: 30 / 96 = 0.3125 and 60 / 96 = 0.625.
    // The stored width of 2 is not used.
    EXPECT_EQ(size->text(), "Image : As It Is , Height : 0.3125 Inch , Width : 0.625 Inch");
    click(&s, "cmdback");
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false when
    // only the page around it is not shown.
    EXPECT_FALSE(picture->isHidden());
    // 2 inches by 96 make 192 pixels across and 1 inch makes 96 down, whatever the picture's own
    // 40 by 20.
    EXPECT_EQ(picture->size(), QSize(192, 96));
    EXPECT_EQ(size->text(), "Image : Stretched , Height : 1 Inch , Width : 2 Inch");
    click(&s, "cmdback");
    EXPECT_TRUE(picture->isHidden()) << "a department without a signature shows none";
    EXPECT_EQ(size->text(), "Image : Stretched , Height : 1 Inch , Width : 2 Inch")
        << "the line keeps the last size";
}

TEST_F(DepartmentMaster, APageClickMovesTheFocusOnlyWhileEditing) {
    conn->execute("insert into dept (code, name) values ('A1', 'Alpha')");
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    s.activateWindow();
    // Qt reports a focus widget only for an active window, so the comparisons below would mean
    // nothing without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    auto* pages = child<DepartmentReportPages>(&s, "SSTab1");
    // Hidden pages keep their index, so tab 3 below is still index 3 although page 2 is not shown.
    for (int hidden : {2, 5, 6, 7, 8, 10}) EXPECT_FALSE(pages->isTabVisible(hidden)) << hidden;
    QTabBar* bar = pages->tabBar();
    // Remembered while browsing, to show that the first click on a tab leaves the focus where it
    // was.
    QWidget* before = QApplication::focusWidget();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(QApplication::focusWidget(), before);
    click(&s, "cmdedit");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // The same click as before, now while editing, puts the focus in the page's first entry, the
    // field inside the numeric box.
    EXPECT_EQ(QApplication::focusWidget(), number(&s, "txtfooterh")->textBox());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(&s, "cmdsignatory"));
}

TEST_F(DepartmentMaster, TheDigitalSignatoryWindowSetsThePreviewOnlyWhenItStored) {
    // The department starts with its signature mark on, so that the deletion at the end has
    // something to switch off.
    conn->execute("insert into dept (code, name, hasdigtsign) values ('A1', 'Alpha', 1)");
    const QString file = QDir(QDir::tempPath()).filePath("corv-sign-A1.png");
    // The file prompt hands over a path, so the picture has to exist on disk.
    ASSERT_TRUE(QImage::fromData(pngOf(144, 72)).save(file));
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    click(&s, "cmdedit");
    auto* picture = child<QLabel>(&s, "picdigital");
    auto* size = child<QLabel>(&s, "lblimgsize");
    EXPECT_TRUE(picture->isHidden());

    // Exit after choosing a picture: nothing stored, the master's preview as it was.
    testsupport::whenShown("frmDigitalSignatory", [&](QWidget* w) {
        // Queued inside the handler, just before the button that asks for the file.
        prompts.expectFile(ScriptedPrompter::Kind::OpenFile, file);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdPhoto"), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdcancel"), Qt::LeftButton);
    });
    child<QPushButton>(&s, "cmdsetdigital")->click();
    EXPECT_TRUE(picture->isHidden());
    EXPECT_EQ(count("select count(*) from QV_DigtSign"), 0);

    // Saved: the preview shows the stored picture at its printed size.
    testsupport::whenShown("frmDigitalSignatory", [&](QWidget* w) {
        prompts.expectFile(ScriptedPrompter::Kind::OpenFile, file);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdPhoto"), Qt::LeftButton);
        // Keeps the picture at its own size, which the size line then reports.
        QTest::mouseClick(w->findChild<QRadioButton*>("optasitis"), Qt::LeftButton);
        prompts.expectMessage("Data Saved");
        QTest::mouseClick(w->findChild<QPushButton*>("cmdsave"), Qt::LeftButton);
    });
    child<QPushButton>(&s, "cmdsetdigital")->click();
    EXPECT_FALSE(picture->isHidden());
    // 72 / 96 = 0.75 inch high and 144 / 96 = 1.5 inches wide.
    EXPECT_EQ(size->text(), "Image : As It Is , Height : 0.75 Inch , Width : 1.5 Inch");
    EXPECT_EQ(count("select count(*) from QV_DigtSign where DeptCode = 'A1'"), 1);

    // Deleted: no preview, and the department's mark is off on screen as stored.
    testsupport::whenShown("frmDigitalSignatory", [&](QWidget* w) {
        // The question is answered with Yes and is followed by a notice; both are queued before
        // the one click that brings them up.
        prompts.expectMessage("Do you want to delete Digital Signature Settings ? ", ui::Yes);
        prompts.expectMessage("Data Deleted Successfully");
        QTest::mouseClick(w->findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);
    });
    child<QPushButton>(&s, "cmdsetdigital")->click();
    EXPECT_TRUE(picture->isHidden());
    EXPECT_FALSE(child<QCheckBox>(&s, "chkdigsign")->isChecked());
    EXPECT_EQ(count("select count(*) from QV_DigtSign"), 0);
    // The helper returns the first value of any query, so here it gives the mark itself and not a
    // number of rows.
    EXPECT_EQ(count("select hasdigtsign from dept where code = 'A1'"), 0);
    // The picture was written to the system's temporary folder by this test, so the test takes it
    // away again.
    QFile::remove(file);
}

TEST_F(DepartmentMaster, ThePrintedSignatureNeedsAManagerOrTheSettingsPassword) {
    conn->execute("insert into dept (code, name) values ('A1', 'Alpha')");
    // A user who keeps the departments, without manager rights.
    core::app().currentUserRole = "USER";
    // All four rights are granted for the departments, so the user can open the record for editing
    // and only the signature button asks for more.
    conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('ANNA', 'MA', 'Y', 'Y', 'Y', 'Y')");
    // Put straight into the settings cache, before the screen is built and without a row in a
    // table.
    core::SettingsCachePtr()->add(std::make_shared<syprop>("sysetpwd", "LABPASS"), "sysetpwd");
    ScriptedPrompter prompts;
    FrmDepartmentMaster s;
    s.show();
    click(&s, "cmdedit");
    bool windowOpened = false;
    // A handler for the signature window that notes the opening and leaves by Cancel, so nothing
    // is stored.
    auto watch = [&] {
        testsupport::whenShown("frmDigitalSignatory", [&](QWidget* w) {
            windowOpened = true;
            QTest::mouseClick(w->findChild<QPushButton*>("cmdcancel"), Qt::LeftButton);
        });
    };
    // Cancel at the password: no window.
    testsupport::whenShown("frmPassform", [](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    });
    child<QPushButton>(&s, "cmdsetdigital")->click();
    EXPECT_FALSE(windowOpened);
    // The settings password opens it.
    testsupport::whenShown("frmPassform", [](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>("Text1"), "LABPASS");
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    // Both handlers are waiting before the click, as the password form and the signature window
    // behind it appear within that one call.
    watch();
    child<QPushButton>(&s, "cmdsetdigital")->click();
    EXPECT_TRUE(windowOpened);
}

}  // namespace
