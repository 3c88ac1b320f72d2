// The culture test editor and the antibiotic dialog as a microbiologist uses them.
#include <QComboBox>
#include <QFrame>
#include <QTableView>

#include "EditorFixture.h"
#include "app/masters/MasterServices.h"
#include "app/testlib/TestDefinition.h"
#include "app/testlib/frmCulture.h"
#include "app/testlib/frmMedicine.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"

using namespace editortest;
using testlib::frmCulture;
using testlib::frmMedicine;
using testlib::ReadTestDefinition;

namespace {

// Base decides which database the tests run on. Because it is a template parameter, inherited
// members such as conn() have to be reached through this->, or the compiler does not look them up
// in the base.
template <class Base>
class CultureEditorOn : public Base {
protected:
    // Status "N" opens a new test and "E" an existing one. All the inputs are set before show(),
    // because the editor loads from them when it appears; a value set later would miss the load.
    std::unique_ptr<frmCulture> open(const QString& status, const QString& code,
                                     std::int16_t sno = 0) {
        auto ed = std::make_unique<frmCulture>();
        ed->status = status;
        ed->lcode = QStringLiteral("MICRO");
        ed->code = code;
        ed->sno = sno;
        ed->dcode = QStringLiteral("PATH");
        ed->show();
        QApplication::setActiveWindow(ed.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(ed.get()));
        return ed;
    }
    // Types an antibiotic's name into the next row of the grid.
    static void typeAntibiotic(frmCulture& ed, const QString& name) {
        // A pick list that was open leaves the editor to be the active window again.
        QApplication::setActiveWindow(&ed);
        // The focus has to be on the grid, as the first key of a name is what opens the cell
        // editor.
        ed.fg3->setFocus();
        // The grid gets the first letter and opens Text1 with it; the rest goes to Text1 itself.
        // For "Amikacin" that is "A" and then "mikacin". The ASSERT below leaves only this helper,
        // not the calling test.
        QTest::keyClicks(ed.fg3, name.left(1));
        ASSERT_TRUE(ed.Text1->isVisible());
        QTest::keyClicks(ed.Text1, name.mid(1));
        QTest::keyClick(ed.Text1, Qt::Key_Return);
        EXPECT_FALSE(ed.Text1->isVisible()) << "the name went into the grid";
    }
    // Starts at row 1 to pass over the heading. The blank entry row is included, so expected lists
    // usually end in "".
    static QStringList gridCodes(const frmCulture& ed) {
        QStringList codes;
        for (int r = 1; r < ed.fg3->rows(); ++r) codes << ed.fg3->textMatrix(r, 0).trimmed();
        return codes;
    }
    // A stored culture test UCS with its texts and two antibiotics.
    void storeCulture() {
        // int10 and defineTab hold values the editor does not show, so that a test can tell
        // whether a save keeps them. The testlibtr row makes UCS a member of itself, as the editor
        // also does for a new culture.
        this->conn().execute(
            "insert into testlib (code, name, lcode, DCODE, GRP, ISMAIN, ISPF, SNO, TestType, "
            "int10, defineTab, spec2, isUploaded, isModified) values ('UCS', 'Urine culture', "
            "'MICRO', 'PATH', 'UCS', 'Y', 'N', 1, 'CULTURE', 'tenth', 'A`B', 'Pus', 0, 0)");
        this->conn().execute("insert into testlibtr (mCode, Scode, sno) values ('UCS', 'UCS', 1)");
        // The higher code goes in first, so a grid sorted by code would differ from the stored
        // order that the tests expect.
        for (const char* ab : {"M0000002", "M0000001"})
            this->conn().execute(
                "insert into CultureTest (tcode, abcode, isUploaded) values ('UCS', ?, 0)", {ab});
    }
    // Antibiotics M0000101 .. of the master, and the first `used` of them in UCS.
    void manyAntibiotics(int inMaster, int used) {
        // Number 1 becomes M0000101, clear of the low codes already in the master. The names are
        // padded as well (Drug 001, Drug 002), so that ordering by name is the same as ordering by
        // number.
        for (int i = 1; i <= inMaster; ++i) {
            const QString code = QStringLiteral("M%1").arg(100 + i, 7, 10, QLatin1Char('0'));
            this->conn().execute("insert into AntiBiotics (code, name) values (?, ?)",
                                 {code, QStringLiteral("Drug %1").arg(i, 3, 10, QLatin1Char('0'))});
            if (i <= used)
                this->conn().execute("insert into CultureTest (tcode, abcode) values ('UCS', ?)",
                                     {code});
        }
    }
};

using CultureEditor = CultureEditorOn<BothDatabases>;
using CultureScreen = CultureEditorOn<LocalEditor>;

TEST_P(CultureEditor, ANewCultureTestIsStoredWithSpecimensAntibioticsAndConsumables) {
    auto ed = open("N", "");
    // Opened with sno 0; the editor itself gives the first test its number 1.
    EXPECT_EQ(ed->sno, 1);
    EXPECT_EQ(ed->typtest->currentText(), "Culture");
    EXPECT_FALSE(ed->typtest->isEnabled());
    typeInto(ed->tcode, "UCS");
    typeInto(ed->tname, "Urine culture");
    typeInto(ed->tunits, "CFU/ml");

    // F9 is sent to whichever field has the focus, and must open the specimen frame from there.
    // The frame puts the focus in its first field, so the next keys need no click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_TRUE(ed->Frame1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ed->txtspec1[0]);
    QTest::keyClicks(ed->txtspec1[0], "Urine");
    typeInto(ed->txtspec1[2], "Pus");
    QTest::mouseClick(ed->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(ed->Frame1->isVisible());

    typeAntibiotic(*ed, "Amikacin");
    typeAntibiotic(*ed, "Ciprofloxacin");
    // These codes come from the master, where Ampicillin has M0000002 in between. The last entry
    // is the blank row for the next name.
    EXPECT_EQ(gridCodes(*ed), (QStringList{"M0000001", "M0000003", ""}));

    // The handler is set up before the click that opens the dialog, because the dialog is filled
    // in and closed before mouseClick returns. The master holds three antibiotics, so Linezolid
    // gets M0000004 and is appended to the grid.
    whenActive("frmMedicine", [](QWidget* w) {
        QTest::keyClicks(child<QLineEdit>(w, "txtMedicine"), "Linezolid");
        QTest::mouseClick(child<QPushButton>(w, "cmdsave"), Qt::LeftButton);
    });
    QTest::mouseClick(ed->cmdMed, Qt::LeftButton);
    EXPECT_EQ(gridCodes(*ed), (QStringList{"M0000001", "M0000003", "M0000004", ""}));
    EXPECT_EQ(ed->fg3->textMatrix(3, 1), "Linezolid");

    // Each cell is filled the same way: the first key goes to the grid and opens its editor, the
    // rest goes to the focused editor, and Return stores the text and moves on. Only the first
    // cell is chosen by hand; Return then leads from the code past the name to the amount, and
    // from there to the unit.
    whenActive("frmlabitemtest", [](QWidget* w) {
        auto* g = child<ui::Grid>(w, "fgitem");
        g->setFocus();
        g->setCurrent(1, 0);
        QTest::keyClicks(g, "I");
        QTest::keyClicks(QApplication::focusWidget(), "03");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(g, "1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(g, "n");
        QTest::keyClicks(QApplication::focusWidget(), "os");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(w, "cmdok"), Qt::LeftButton);
    });
    QTest::mouseClick(ed->cmd_edit, Qt::LeftButton);

    QTest::mouseClick(ed->okbtn, Qt::LeftButton);
    EXPECT_FALSE(ed->isVisible());
    EXPECT_FALSE(ed->quit);
    EXPECT_EQ(ed->newcode, "UCS");
    // Read back from the database, so that the checks below cover what was stored and not what the
    // closed editor still holds.
    const auto d = ReadTestDefinition("UCS");
    ASSERT_TRUE(d.found);
    EXPECT_TRUE(d.isCulture());
    EXPECT_TRUE(d.isMain);
    EXPECT_EQ(d.sno, 1);
    EXPECT_EQ(d.units, "CFU/ml");
    EXPECT_EQ(d.specimens[0], "Urine");
    EXPECT_EQ(d.specimens[1], "");
    EXPECT_EQ(d.specimens[2], "Pus");
    EXPECT_EQ(d.antibiotics, (std::vector<testlib::CultureAntibiotic>{{"M0000001", "Amikacin"},
                                                                      {"M0000003", "Ciprofloxacin"},
                                                                      {"M0000004", "Linezolid"}}));
    // The unit typed for a culture test is kept.
    EXPECT_EQ(d.consumables, (std::vector<testlib::Consumable>{{"I03", 1, "nos"}}));
    // A main test is listed as its own member.
    EXPECT_EQ(d.members, QStringList{"UCS"});
    EXPECT_EQ(rows("select isUploaded, isModified from testlib where code = 'UCS'"),
              QStringList{"0|0"});
}

TEST_P(CultureEditor, AnEditKeepsWhatTheScreenDoesNotShowAndCancelWritesNothing) {
    storeCulture();
    {
        auto ed = open("E", "UCS", 7);
        // The 7 passed in gives way to the number stored with the test.
        EXPECT_EQ(ed->sno, 1);
        // The array counts from 0 and the columns from 1, so spec2 appears in txtspec1[1].
        EXPECT_EQ(ed->txtspec1[1]->text(), "Pus");
        EXPECT_EQ(gridCodes(*ed), (QStringList{"M0000002", "M0000001", ""}));
        whenActive("frmMedicine", [](QWidget* w) {
            QTest::keyClicks(child<QLineEdit>(w, "txtMedicine"), "Meropenem");
            QTest::mouseClick(child<QPushButton>(w, "cmdsave"), Qt::LeftButton);
        });
        // The dialog writes the new antibiotic to the master at once, while its row in this grid
        // belongs to the unsaved test. Cancel therefore drops the row but not the master entry.
        QTest::mouseClick(ed->cmdMed, Qt::LeftButton);
        QTest::mouseClick(ed->cancelbtn, Qt::LeftButton);
        EXPECT_TRUE(ed->quit);
    }
    EXPECT_EQ(rows("select abcode from CultureTest where tcode = 'UCS'"),
              (QStringList{"M0000002", "M0000001"}));
    // The antibiotic added meanwhile stays in the master.
    EXPECT_EQ(value("select name from AntiBiotics where code = 'M0000004'"), "Meropenem");

    auto ed = open("E", "UCS");
    ed->fg3->setFocus();
    // Row 1 is M0000002, the first one stored, so M0000001 is the one left after the delete.
    ed->fg3->setCurrent(1, 1);
    prompter_.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
    QTest::keyClick(ed->fg3, Qt::Key_F6);
    ASSERT_TRUE(ed->okbtn_Click());
    const auto d = ReadTestDefinition("UCS");
    // int10 is the tenth detail text, at index 9. Neither it nor the table layout is on the
    // screen, so the save has to carry both over from what was loaded.
    EXPECT_EQ(d.detailTexts[9], "tenth");
    EXPECT_EQ(d.tableLayout, "A`B");
    EXPECT_EQ(d.antibiotics.size(), 1u);
    EXPECT_EQ(d.antibiotics[0].code.trimmed(), "M0000001");
    EXPECT_EQ(rows("select isUploaded, isModified from testlib where code = 'UCS'"),
              QStringList{"0|0"});
}

// One culture edited on two desks: the other desk takes an antibiotic out and saves
// first; this desk's save, which would put it back, stores nothing.
TEST_P(CultureEditor, TheLaterOfTwoDesksEditingACultureOverwritesNothing) {
    storeCulture();
    // Two connections stand for the two desks. The editors use whatever sharedConnection holds at
    // the moment, which is why it is swapped around the save of b and put back before a saves.
    const db::ConnectionPtr own = core::app().sharedConnection, other = openDesk();
    // Both editors must load before either one saves; otherwise a would already show the change
    // made by b and there would be no conflict.
    auto a = open("E", "UCS");
    auto b = open("E", "UCS");
    b->fg3->setFocus();
    b->fg3->setCurrent(1, 1);
    prompter_.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
    QTest::keyClick(b->fg3, Qt::Key_F6);
    core::app().sharedConnection = other;
    ASSERT_TRUE(b->okbtn_Click());
    core::app().sharedConnection = own;
    EXPECT_EQ(rows("select abcode from CultureTest where tcode = 'UCS'"), QStringList{"M0000001"});

    QApplication::setActiveWindow(a.get());
    a->tname->setText("Urine culture and sensitivity");
    // The message names the part that changed at the other desk, the antibiotics, although this
    // desk only altered the name.
    prompter_.expectMessage(
        "The test UCS was changed at another desk since it was shown here (the antibiotics); "
        "nothing was saved. Open it again to see what it holds now.");
    EXPECT_FALSE(a->okbtn_Click());
    EXPECT_TRUE(a->isVisible());
    // The refused editor stays open with the typed text still in it.
    EXPECT_EQ(a->tname->text(), "Urine culture and sensitivity");
    EXPECT_EQ(rows("select abcode from CultureTest where tcode = 'UCS'"), QStringList{"M0000001"});
    // The name is checked too: the refusal has to hold back the whole save, not only the
    // antibiotic rows.
    EXPECT_EQ(value("select name from testlib where code = 'UCS'"), "Urine culture");
}

TEST_F(CultureScreen, ImportingPastSixtyAntibioticsStopsAtTheLimit) {
    storeCulture();
    // Clears the two antibiotics of the stored culture, so that the 59 added next are the whole
    // count.
    conn().execute("delete from CultureTest");
    manyAntibiotics(62, 59);
    auto ed = open("E", "UCS");
    EXPECT_EQ(ed->GetNoMed(), 59);
    whenActive("MULSEL", [](QWidget* w) {
        auto* g = w->findChild<QTableView*>("MSHFlexGrid1");
        // Ordered by name: the last three are the ones not in the test yet.
        for (int r : {62, 63, 64})
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                              g->visualRect(g->model()->index(r, 0)).center());
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    });
    // 59 + 1 = 60, so the first pick fits and the second one brings up the message. One message is
    // expected for the two picks left over, as the import stops there.
    prompter_.expectMessage("Number of medicines cannot be more than 60");
    QTest::mouseClick(ed->Command1, Qt::LeftButton);
    EXPECT_EQ(ed->GetNoMed(), 60);
    // The heading and 60 antibiotics; at the limit there is no blank row for another.
    EXPECT_EQ(ed->fg3->rows(), 61);
    // The grid editor refuses a 61st too.
    prompter_.expectMessage("Number of medicines cannot be more than 60");
    ed->fg3->setFocus();
    QTest::keyClicks(ed->fg3, "D");
    EXPECT_FALSE(ed->Text1->isVisible());
}

TEST_F(CultureScreen, TypedWorkIsDroppedOnlyWhenTheUserAgrees) {
    storeCulture();
    auto ed = open("E", "UCS");
    QTest::keyClick(ed->tname, Qt::Key_Escape);
    EXPECT_FALSE(ed->isVisible());  // nothing typed: no question

    ed = open("E", "UCS");
    ed->tname->setFocus();
    QTest::keyClicks(ed->tname, " Changed");
    // Each expected message answers one question, so it is set again before every attempt to
    // close.
    prompter_.expectMessage("Close the screen without saving the test?", ui::No);
    // close() returns false when the window refuses to close, here because the answer was No.
    EXPECT_FALSE(ed->close());
    EXPECT_TRUE(ed->isVisible());
    prompter_.expectMessage("Close the screen without saving the test?", ui::No);
    // Esc has to ask the same question as the window's own close box.
    QTest::keyClick(ed->tname, Qt::Key_Escape);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->tname->text().endsWith(" Changed"));
    prompter_.expectMessage("Close the screen without saving the test?", ui::Yes);
    EXPECT_TRUE(ed->close());
    EXPECT_FALSE(ed->isVisible());
}

TEST_F(CultureScreen, ImportWithNothingChosenAddsAnEmptyRow) {
    auto ed = open("N", "");
    const int rowsBefore = ed->fg3->rows();
    whenActive("MULSEL", [](QWidget* w) {
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    });
    QTest::mouseClick(ed->Command1, Qt::LeftButton);
    // The import adds a row even without a choice, but GetNoMed() does not count empty rows and
    // stays at 0.
    EXPECT_EQ(ed->fg3->rows(), rowsBefore + 1);
    EXPECT_EQ(ed->GetNoMed(), 0);
}

TEST_F(CultureScreen, AnAntibioticNotInTheMasterIsPickedFromTheList) {
    auto ed = open("N", "");
    whenActive("lISTfORM", [](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        // Typing in the list finds the entry by its first letters, whatever their case; Return
        // takes it.
        QTest::keyClicks(grid, "amp");
        QTest::keyClick(grid, Qt::Key_Return);
    });
    // "Ampi" is not a full name in the master, so the Return inside this helper opens the list.
    // The handler above must already be waiting by then.
    typeAntibiotic(*ed, "Ampi");
    EXPECT_EQ(ed->fg3->textMatrix(1, 1), "Ampicillin");
    EXPECT_EQ(ed->fg3->textMatrix(1, 0), "M0000002");
    // Esc in the list leaves the row empty.
    whenActive("lISTfORM", [](QWidget* w) {
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    typeAntibiotic(*ed, "Zzz");
    EXPECT_EQ(ed->fg3->textMatrix(2, 0), "");
    EXPECT_EQ(ed->fg3->textMatrix(2, 1), "");
}

class AntibioticDialog : public LocalEditor {};

TEST_F(AntibioticDialog, NextCodeFollowsTheProgramsOwnSeries) {
    // Each case pairs the codes already in the master with the one expected next. The number is
    // the highest of the series plus one, padded to seven digits: 9 gives M0000010, and 99 with
    // 100 gives M0000101. An empty master starts at M0000001.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{}, "M0000001"},
        {{"M0000009"}, "M0000010"},
        {{"M0000099", "M0000100"}, "M0000101"},
        // Codes typed in other forms are not the series.
        {{"M0000003", "ZZ9", "MED12"}, "M0000004"},
    };
    for (const auto& [codes, next] : cases) {
        // Emptied for each case, so that the next code depends only on the codes listed in it.
        conn().execute("delete from AntiBiotics");
        for (const char* c : codes)
            conn().execute("insert into AntiBiotics (code, name) values (?, 'x')", {c});
        frmMedicine dialog;
        // An empty name is accepted, which is why the stored row reads "|0": no name, then
        // isUploaded 0.
        dialog.txtMedicine->setText("");
        ASSERT_TRUE(dialog.savedata()) << next;
        EXPECT_EQ(dialog.strcode, next);
        EXPECT_EQ(rows("select name, isUploaded from AntiBiotics where code = ?", {next}),
                  QStringList{"|0"});
    }
}

TEST_F(AntibioticDialog, TheMasterKeepsEachAntibioticCodeOnce) {
    frmMedicine first;
    first.txtMedicine->setText("Amoxicillin");
    ASSERT_TRUE(first.savedata());
    EXPECT_EQ(first.strcode, "M0000004");
    // The unique key now guards the codes: a second insert of the same code fails.
    EXPECT_THROW(conn().execute("insert into AntiBiotics (code, name) values ('M0000004', 'y')"),
                 base::Error);
}

TEST_F(AntibioticDialog, CloseAndTheWindowsBoxWriteNothing) {
    const double before = number("select count(*) from AntiBiotics");
    for (bool byFrame : {false, true}) {
        frmMedicine dialog;
        // Set to false first, so that the true expected below must come from closing the dialog.
        dialog.quit = false;
        dialog.show();
        dialog.txtMedicine->setText("Nothing");
        if (byFrame)
            dialog.close();
        else
            QTest::mouseClick(dialog.cmdClose, Qt::LeftButton);
        EXPECT_TRUE(dialog.quit);
        // An empty strcode tells the caller that no antibiotic was added.
        EXPECT_TRUE(dialog.strcode.isEmpty());
    }
    EXPECT_EQ(number("select count(*) from AntiBiotics"), before);
}

TEST_F(AntibioticDialog, AUserWithoutTheMastersAddRightIsRefused) {
    // Refuses just one pair of area and operation and allows all others, so the refusal shows
    // which right savedata() asks for.
    masters::masterServices().isActionAllowed = [](int area, int op) {
        return !(area == 3 && op == 1);
    };
    frmMedicine dialog;
    dialog.txtMedicine->setText("Refused");
    prompter_.expectMessage("Sorry, You Don't Have The Power To Add Antibiotics");
    EXPECT_FALSE(dialog.savedata());
    // The services outlive this test; without the reset the refusal would carry over into later
    // ones.
    masters::masterServices().isActionAllowed = nullptr;
    EXPECT_EQ(number("select count(*) from AntiBiotics where name = 'Refused'"), 0);
}

// Runs each CultureEditor test once per database. The CultureScreen and AntibioticDialog tests are
// not parameterized and run on the local one only.
INSTANTIATE_TEST_SUITE_P(Backends, CultureEditor,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

}  // namespace
