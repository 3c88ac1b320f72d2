// The standard test editor as a laboratory manager defines a test on it.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include "EditorFixture.h"
#include "app/core/SaveAgain.h"
#include "app/testlib/TestDefinition.h"
#include "app/testlib/frmAddtestdetails.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "support/DeadlockRival.h"
#include "support/LostCommitDesk.h"

using namespace editortest;
using testlib::frmAddtestdetails;
using testlib::ReadTestDefinition;

namespace {

// The helpers are written once and take the database from Base, so the same screen steps run on
// both databases, on the local one or on the server alone. Base depends on the template argument,
// which is why its members are reached through this->.
template <class Base>
class StandardEditorOn : public Base {
protected:
    // Fills in what the calling screen would hand over and then shows the editor, which works from
    // these fields. Status N defines a new test and E edits the one in code. The sno is the place
    // asked for a new test; for a stored test the stored number wins. Pass activate as false for a
    // second editor beside an active one, or for one that closes by itself.
    std::unique_ptr<frmAddtestdetails> open(const QString& status, const QString& code,
                                            std::int16_t sno = 0, bool activate = true) {
        auto ed = std::make_unique<frmAddtestdetails>();
        ed->status = status;
        ed->lcode = QStringLiteral("HAEM");
        ed->code = code;
        ed->sno = sno;
        ed->dcode = QStringLiteral("PATH");
        ed->show();
        if (activate) {
            QApplication::setActiveWindow(ed.get());
            // Focus checks and typed keys depend on an active window. This is an EXPECT because an
            // ASSERT cannot be used in a function that returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowActive(ed.get()));
        }
        return ed;
    }
    // HB as a test of long standing: every part of a definition filled in.
    void fillHb(int isUploaded) {
        db::Connection& c = this->conn();
        // Several parts are edge cases for the screen: RDAY marks Monday and Sunday, the third
        // detail has a text but no name, and the second detail has neither. The words condition,
        // int1 and int3 are reserved in MariaDB, so these column names pass through col(). No
        // value in the text may hold a percent sign with a digit, or arg() would replace it.
        const QString sql =
            QStringLiteral(
                "update testlib set name = 'Haemoglobin', RATE = 80, units = 'g/dl', "
                "lbound = '12', Ubound = '16', lboundmC = '11', UboundmC = '13', lboundfC = '10', "
                "UboundfC = '12', AgeC = 12, AgeA = 60, lboundmA = '13', UboundmA = '17', "
                "agemon1 = 6, lbagemon1Male = '9', Ubagemon1FeMale = '14', TestType = 'Table', "
                "FORMULA = '{TLC}/{|10}', %1 = '{HB}~<~25', option3 = 'Third', "
                "PRESAMPLE = 'FAST', RDAY = '1000001', name1 = 'Sodium', %2 = '{\\rtf1 Na}', "
                "name3 = '', %3 = '{\\rtf1 only text}', name10 = 'Tenth', "
                "int10 = '{\\rtf1 ten}', defineTab = 'A`B`C', details = '{\\rtf1 interp}', "
                "precautions = '{\\rtf1 prec}', tableFont = 'Arial', tableFontsize = 10, "
                "tableColWidth = 1.5, tableCaptionWidth = 2.25, rptime = 3, rphrs = 4, "
                "method = 'Cyanmeth', isUploaded = ?, isModified = 0 where code = 'HB'")
                .arg(this->col("condition"), this->col("int1"), this->col("int3"));
        // isModified starts at 0, so a later 1 can come from nothing but the save under test.
        c.execute(sql, {isUploaded});
        for (const char* o : {"Low", "Normal", "High"})
            c.execute("insert into TESTLINT (CODE, OPTIONID, OPTIONDS) values ('HB', ?, '')", {o});
        c.execute(
            "insert into labitemtest (tcode, icode, qty, unit) values ('HB', 'I01', 1, 'pc')");
        c.execute(
            "insert into labitemtest (tcode, icode, qty, unit) values ('HB', 'I02', 2.5, 'ml')");
    }
    static void doubleClick(ui::Grid* g, int row, int col) {
        g->setCurrent(row, col);
        QApplication::processEvents();  // the grid lays its rows out
        const QPoint at = g->cellGeometry(row, col, g->viewport()).center();
        // The events go to the viewport, since that is the widget of a table view that receives
        // the mouse; the cell's centre is given in the viewport's coordinates for the same reason.
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    static void enterOnGrid(ui::Grid* g, int row, int col, const QString& text) {
        g->setFocus();
        g->setCurrent(row, col);
        // The first character goes to the grid and opens the cell's editor, which takes the focus;
        // the rest goes to whatever has the focus then. For "Positive" the grid gets "P" and the
        // editor "ositive". The text must not be empty, or no editor opens and Return goes to the
        // grid itself.
        QTest::keyClicks(g, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
};

using StandardEditor = StandardEditorOn<BothDatabases>;
using StandardScreen = StandardEditorOn<LocalEditor>;

// What only the server does: end a save's transaction for another workstation's.
class ServerEditor : public EditorBase {
protected:
    // This open is the base's, which takes a backend. StandardEditorOn declares another open that
    // hides it, so the database has to be chosen here, below the template.
    void SetUp() override { open(Backend::MariaDb); }
};
using StandardEditorOnServer = StandardEditorOn<ServerEditor>;

TEST_P(StandardEditor, ANewTestDefinedOnTheScreenReadsBackFieldByField) {
    auto ed = open("N", "", 3);
    typeInto(ed->tcode, "GLU");
    QTest::keyClick(ed->tcode, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ed->tname);
    typeInto(ed->tname, "Glucose (Fasting)");
    // The numeric boxes are composite controls, so the keys go to the line edit inside them.
    typeInto(ed->trate->textBox(), "120.5");
    typeInto(ed->tunits, "mg/dl");
    typeInto(ed->tlbound, "70");
    typeInto(ed->tubound, "110");
    typeInto(ed->tformula, "{HB}*{|3}");
    typeInto(ed->tcondition, "{GLU}~<~500");
    typeInto(ed->tremarks, "Fasting 8 hours");
    typeInto(ed->txtmethod, "GOD-POD");
    typeInto(ed->txtPreSample, "FAST");
    // Return looks the code up and shows its name beside the box, which the label check relies on.
    QTest::keyClick(ed->txtPreSample, Qt::Key_Return);
    EXPECT_EQ(ed->lblpresample->text(), "Fasting sample");

    // The bands
    QTest::mouseClick(ed->advbtn, Qt::LeftButton);
    // Their frame leaves the test's code, name and rate in sight.
    const QRect bands(ed->fraBands->pos(), ed->fraBands->size());
    for (QWidget* w : {static_cast<QWidget*>(ed->tcode), static_cast<QWidget*>(ed->tname),
                       static_cast<QWidget*>(ed->trate)}) {
        // The boxes may sit inside other containers, so their corners are translated to the
        // editor's coordinates before they are compared with the frame.
        const QRect r(w->mapTo(ed.get(), QPoint(0, 0)), w->size());
        EXPECT_FALSE(bands.intersects(r)) << w->objectName().toStdString();
    }
    ASSERT_TRUE(ed->fraBands->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ed->zvagemon1->textBox());
    typeInto(ed->tagec->textBox(), "12");
    // Row 2 of the bounds belongs to the years band C: 11 and 14.5 become its first pair, 10.5 and
    // 13 its second. Row 0 belongs to the first infant band, where column 3 alone is filled, so it
    // reads back as an empty first pair and a second pair with just the upper bound 9.
    typeInto(ed->bandBounds[2][0], "11");
    typeInto(ed->bandBounds[2][1], "14.5");
    typeInto(ed->bandBounds[2][2], "10.5");
    typeInto(ed->bandBounds[2][3], "13");
    typeInto(ed->zvagemon1->textBox(), "6");
    typeInto(ed->bandBounds[0][3], "9");
    QTest::mouseClick(ed->f2done, Qt::LeftButton);
    EXPECT_FALSE(ed->fraBands->isVisible());

    // Monday, Wednesday and Sunday
    QTest::mouseClick(ed->cmdday, Qt::LeftButton);
    ASSERT_TRUE(ed->fgday->isVisible());
    // Rows 1 to 7 stand for Monday to Sunday, and Return marks the current row.
    ed->fgday->setCurrent(1, 0);
    QTest::keyClick(ed->fgday, Qt::Key_Return);
    ed->fgday->setCurrent(3, 0);
    QTest::keyClick(ed->fgday, Qt::Key_Return);
    ed->fgday->setCurrent(7, 0);
    QTest::keyClick(ed->fgday, Qt::Key_Return);
    // Return on row 7, the last day, brings the current row round to 1 again.
    EXPECT_EQ(ed->fgday->row(), 1);
    EXPECT_EQ(ed->txtday->text(), "MONDAY,WEDNESDAY,SUNDAY");

    // Two options, the second with blanks kept
    QTest::mouseClick(ed->Optionbtn, Qt::LeftButton);
    ASSERT_TRUE(ed->frameoptions->isVisible());
    enterOnGrid(ed->FOPTION, 1, 1, "Positive");
    QTest::keyClick(ed->FOPTION, Qt::Key_F8);
    // The caption row, the option just typed and the row added by F8 make 3.
    EXPECT_EQ(ed->FOPTION->rows(), 3);
    enterOnGrid(ed->FOPTION, 2, 1, "Negative ");
    QTest::mouseClick(ed->cmdHide, Qt::LeftButton);

    // A detail named in place
    enterOnGrid(ed->fgdetail, 2, 0, "Sodium");
    EXPECT_EQ(ed->fgdetail->textMatrix(2, 0), "Sodium");
    EXPECT_FALSE(ed->fgdetail->textMatrix(2, 2).isEmpty());

    // One consumable
    whenActive("frmlabitemtest", [](QWidget* w) {
        auto* g = child<ui::Grid>(w, "fgitem");
        g->setFocus();
        g->setCurrent(1, 0);
        QTest::keyClicks(g, "I");
        QTest::keyClicks(QApplication::focusWidget(), "01");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(g->textMatrix(1, 1), "Vacutainer");
        QTest::keyClicks(g, "2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(g, "p");
        QTest::keyClicks(QApplication::focusWidget(), "cs");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(g->rows(), 3);
        QTest::mouseClick(child<QPushButton>(w, "cmdok"), Qt::LeftButton);
    });
    QTest::mouseClick(ed->cmdedittest, Qt::LeftButton);

    QTest::mouseClick(ed->okbtn, Qt::LeftButton);
    EXPECT_FALSE(ed->isVisible());
    // These two fields are how the editor answers its caller: quit stays false after a save, and
    // newcode carries the code that was stored.
    EXPECT_FALSE(ed->quit);
    EXPECT_EQ(ed->newcode, "GLU");

    const auto d = ReadTestDefinition("GLU");
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.name, "Glucose (Fasting)");
    EXPECT_EQ(d.lcode, "HAEM");
    EXPECT_EQ(d.dcode, "PATH");
    // Nothing was typed as the main test, so the test is grouped under its own code. That makes it
    // a main test and the one member of itself.
    EXPECT_EQ(d.grp, "GLU");
    EXPECT_TRUE(d.isMain);
    EXPECT_FALSE(d.isComposite());
    EXPECT_EQ(d.rate, 120.5);
    EXPECT_EQ(d.sno, 3);
    EXPECT_EQ(d.testType, "Normal");
    EXPECT_EQ(d.units, "mg/dl");
    EXPECT_EQ(d.ranges.defaults, (testlib::BoundPair{"70", "110"}));
    EXPECT_EQ(d.ranges.years[testlib::NormalRangeBands::C],
              (testlib::AgeBand{12, {"11", "14.5"}, {"10.5", "13"}}));
    EXPECT_EQ(d.ranges.infants[0], (testlib::AgeBand{6, {"", ""}, {"", "9"}}));
    EXPECT_EQ(d.formula.text, "{HB}*{|3}");
    EXPECT_EQ(d.formula.testCodes(), QStringList{"HB"});
    EXPECT_EQ(d.condition.comparison, testlib::ParsedCondition::Comparison::Less);
    EXPECT_EQ(d.remarks, "Fasting 8 hours");
    EXPECT_EQ(d.method, "GOD-POD");
    EXPECT_EQ(d.preSample.trimmed(), "FAST");
    // One digit for each day from Monday on: the first, third and seventh are set for Monday,
    // Wednesday and Sunday.
    EXPECT_EQ(d.scheduleText, "1010001");
    EXPECT_EQ(d.detailNames[1], "Sodium");
    EXPECT_EQ(d.options, (std::vector<testlib::TestOption>{{"Positive", ""}, {"Negative ", ""}}));
    EXPECT_EQ(d.consumables, (std::vector<testlib::Consumable>{{"I01", 2, "pcs"}}));
    EXPECT_EQ(d.members, QStringList{"GLU"});
    // Room was made at position 3; no member numbers of other tests moved.
    EXPECT_EQ(serials(), (QStringList{"DLC=4", "ESR=6", "GLU=3", "HB=1", "NEUT=5", "TLC=2"}));
    // NEUT now has 5 in testlib but keeps 4 as a member of DLC: the two numbers are kept apart.
    EXPECT_EQ(rows("select mCode, sno from testlibtr where Scode = 'NEUT'"), QStringList{"DLC|4"});
    EXPECT_EQ(rows("select isUploaded, isModified from testlib where code = 'GLU'"),
              QStringList{"0|0"});
}

TEST_P(StandardEditor, AStoredTestShowsWhatItHoldsAndSavesBackUnchanged) {
    fillHb(0);
    // Read before the editor opens, so it can be compared with what the untouched save writes
    // back.
    const auto before = ReadTestDefinition("HB");
    // The 9 is deliberately wrong; the editor must replace it by the stored serial 1.
    auto ed = open("E", "HB", 9);
    EXPECT_EQ(ed->sno, 1);
    EXPECT_FALSE(ed->tcode->isEnabled());
    EXPECT_EQ(ed->tname->text(), "Haemoglobin");
    EXPECT_EQ(ed->trate->text(), "80");
    EXPECT_EQ(ed->typtest->currentText(), "Table");
    EXPECT_EQ(ed->toption[2]->text(), "Third");
    EXPECT_EQ(ed->txtPreSample->text().trimmed(), "FAST");
    EXPECT_EQ(ed->treporttime->text(), "3");
    EXPECT_EQ(ed->tagec->text(), "12");
    EXPECT_EQ(ed->txtday->text(), "MONDAY,SUNDAY");
    EXPECT_EQ(ed->fgday->textMatrix(7, 1), "*");
    // Three options, the caption row and one empty row for a new entry make 5. The two consumables
    // make 4 in fg1 in the same way.
    EXPECT_EQ(ed->FOPTION->rows(), 5);
    EXPECT_EQ(ed->FOPTION->textMatrix(3, 1), "High");
    EXPECT_EQ(ed->fg1->rows(), 4);
    // A detail text without a name shows under its number.
    EXPECT_EQ(ed->fgdetail->textMatrix(3, 0), "3");
    EXPECT_FALSE(ed->fgdetail->textMatrix(3, 2).isEmpty());
    EXPECT_TRUE(ed->fgdetail->textMatrix(2, 2).isEmpty());
    EXPECT_EQ(ed->tableSettings, (testlib::clsTableFontSettings{"Arial", 10, 1.5, 2.25}));

    QTest::mouseClick(ed->okbtn, Qt::LeftButton);
    EXPECT_EQ(ed->newcode, "HB");
    auto after = ReadTestDefinition("HB");
    after.detailNames[2] = "";  // the number the screen showed for the unnamed text
    EXPECT_EQ(after.detailNames[2], before.detailNames[2]);
    EXPECT_TRUE(after == before);
    // Two definitions that both lost a part would still be equal, so some parts are also checked
    // against what fillHb wrote.
    EXPECT_EQ(after.options.size(), 3u);
    EXPECT_EQ(after.consumables, before.consumables);
    EXPECT_EQ(after.detailTexts[9], "{\\rtf1 ten}");
    // Never uploaded: isModified stays as stored.
    EXPECT_EQ(rows("select isUploaded, isModified from testlib where code = 'HB'"),
              QStringList{"0|0"});
    // The profile membership PRF1 has to outlive the save beside the test's own row.
    EXPECT_EQ(rows("select mCode, sno from testlibtr where Scode = 'HB' order by mCode"),
              (QStringList{"HB|1", "PRF1|1"}));
}

// One test saved from two desks: the later save finds the test changed since its
// editor read it and stores nothing over the other desk's change; what it typed
// stays on its screen.
TEST_P(StandardEditor, TheLaterOfTwoDesksSavingOneTestOverwritesNothing) {
    // A save goes through the shared connection, so swapping that one pointer makes it come from
    // another desk. The first connection is kept in own because it has to be put back before
    // editor a saves.
    const db::ConnectionPtr own = core::app().sharedConnection, other = openDesk();
    auto a = open("E", "HB");
    // Both editors read HB before either saves; that is what makes the reading of a out of date.
    // The second is not activated, as its button is clicked without any focus check.
    auto b = open("E", "HB", 0, false);
    b->tname->setText("Haemoglobin (Hb)");
    core::app().sharedConnection = other;
    QTest::mouseClick(b->okbtn, Qt::LeftButton);
    core::app().sharedConnection = own;
    EXPECT_EQ(b->newcode, "HB");
    QApplication::setActiveWindow(a.get());
    // The desks change different fields, units here and name there, and the save is still refused.
    // The word in brackets in the message is the field the other desk changed.
    a->tunits->setText("mg/dl");
    prompter_.expectMessage(
        "The test HB was changed at another desk since it was shown here (name); nothing was "
        "saved. Open it again to see what it holds now.");
    QTest::mouseClick(a->okbtn, Qt::LeftButton);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->tunits->text(), "mg/dl");
    EXPECT_EQ(rows("select name, coalesce(units, '') from testlib where code = 'HB'"),
              QStringList{"Haemoglobin (Hb)|"});
    // Opened again, it saves over what it holds now.
    a.reset();
    auto again = open("E", "HB");
    EXPECT_EQ(again->tname->text(), "Haemoglobin (Hb)");
    again->tunits->setText("mg/dl");
    QTest::mouseClick(again->okbtn, Qt::LeftButton);
    EXPECT_EQ(rows("select name, units from testlib where code = 'HB'"),
              QStringList{"Haemoglobin (Hb)|mg/dl"});
}

TEST_P(StandardEditor, AnUploadedTestIsMarkedModifiedWhenSaved) {
    fillHb(1);
    auto ed = open("E", "HB");
    QTest::mouseClick(ed->okbtn, Qt::LeftButton);
    // The save turns isUploaded from 1 back to 0 and sets isModified to 1. A test that was never
    // uploaded keeps 0 in both.
    EXPECT_EQ(rows("select isUploaded, isModified from testlib where code = 'HB'"),
              QStringList{"0|1"});
}

TEST_F(StandardScreen, StoredTestTypesShowAsTheListNamesThem) {
    // An empty type shows as Normal, and an x with blanks round it as Paragraph. A type the list
    // does not know shows as it stands, though a new test with such a type is refused on saving.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Normal"}, {" x ", "Paragraph"}, {"Table", "Table"}, {"Odd kind", "Odd kind"}};
    for (const auto& [stored, shown] : cases) {
        // Stored before the editor opens, and a new editor is made for each case, because the type
        // is read on opening.
        conn().execute("update testlib set TestType = ? where code = 'TLC'", {stored});
        auto ed = open("E", "TLC");
        EXPECT_EQ(ed->typtest->currentText(), shown) << stored;
    }
}

TEST_F(StandardScreen, AnEntryTheSaveCannotStoreIsRefusedWithItsReason) {
    struct Case {
        const char* code;
        const char* name;
        const char* type;
        const char* formula;
        const char* condition;
        const char* message;
    };
    // Each case has a single bad entry and is otherwise fit to be stored, so the message cannot
    // come from another check.
    const Case cases[] = {
        {"   ", "New test", "Normal", "", "", "Please Enter a Code"},
        {"HB", "New test", "Normal", "", "", "Code Already Exists"},
        {"NEW1", "  ", "Normal", "", "", "Please Enter a Name"},
        {"NEW1", "New test", "Odd kind", "", "", "Please Choose type of Test from the List"},
        {"NEW1", "New test", "Normal", "{HB}+", "",
         "The Formula cannot be stored: the formula ends with an operator.\n"
         "A formula reads like {DLC}+{TLC}/{|100}."},
        {"NEW1", "New test", "Normal", "", "{HB} ~ < ~ 20",
         "The Condition cannot be stored: the operator \" < \" must be =, > or < with no blank "
         "beside it.\nA condition reads like {DLC}+{TLC}~=~100."},
    };
    const double tests = number("select count(*) from testlib");
    for (const Case& c : cases) {
        auto ed = open("N", "");
        // Setting the text directly passes by the checks made on leaving a box, so the save has to
        // find the fault on its own.
        ed->tcode->setText(c.code);
        ed->tname->setText(c.name);
        ed->typtest->setEditText(c.type);
        ed->tformula->setText(c.formula);
        ed->tcondition->setText(c.condition);
        prompter_.expectMessage(c.message);
        EXPECT_FALSE(ed->okbtn_Click()) << c.message;
        EXPECT_EQ(prompter_.messages().last(), c.message);
        EXPECT_TRUE(ed->isVisible());
        EXPECT_TRUE(ed->newcode.isEmpty());
        // The focus waits in the box the message names.
        if (QString(c.message).startsWith("Please Enter a ")) {
            // Checked for the two blank entries, code and name. The other messages start
            // differently and are not tied to a box here.
            EXPECT_EQ(QApplication::focusWidget(),
                      QString(c.message).endsWith("Name") ? ed->tname : ed->tcode);
        }
    }
    EXPECT_EQ(number("select count(*) from testlib"), tests);
    // The counts alone would not show it if a refused save had already shifted the serials to make
    // room.
    EXPECT_EQ(serials(), (QStringList{"DLC=3", "ESR=5", "HB=1", "NEUT=4", "TLC=2"}));
}

TEST_P(StandardEditor, ASubTestTakesItsPlaceAmongTheMembersOfItsMainTest) {
    auto ed = open("N", "", 5);
    ed->tcode->setText("LYMPH");
    ed->tname->setText("Lymphocytes");
    ed->tgrpunder->setText("DLC");
    ASSERT_TRUE(ed->okbtn_Click());
    // LYMPH takes 5, so ESR moves from 5 to 6, while NEUT stays at 4 before it.
    EXPECT_EQ(serials(), (QStringList{"DLC=3", "ESR=6", "HB=1", "LYMPH=5", "NEUT=4", "TLC=2"}));
    EXPECT_EQ(rows("select Scode, sno from testlibtr where mCode = 'DLC' order by sno"),
              (QStringList{"DLC|3", "NEUT|4", "LYMPH|5"}));
    // A test grouped under another code than its own is no main test.
    EXPECT_EQ(value("select ISMAIN from testlib where code = 'LYMPH'"), "N");
}

TEST_P(StandardEditor, AGroupUnderNamingTheCodeInOtherLettersMakesAMainTest) {
    auto ed = open("N", "", 0);
    ed->tcode->setText("CBC");
    ed->tname->setText("Complete Blood Count");
    // Blanks and letter case are ignored when this is compared with the code, so " cbc " means CBC
    // itself. The group is stored as the code is written, and with no place asked for, the test
    // goes to the end: the highest serial is 5, so it gets 6.
    ed->tgrpunder->setText(" cbc ");
    ASSERT_TRUE(ed->okbtn_Click());
    EXPECT_EQ(rows("select GRP, ISMAIN, SNO from testlib where code = 'CBC'"),
              QStringList{"CBC|Y|6"});
    EXPECT_EQ(rows("select mCode, sno from testlibtr where Scode = 'CBC'"), QStringList{"CBC|6"});
}

TEST_P(StandardEditor, MovingATestToAnotherMainTestKeepsItsProfileMembership) {
    auto ed = open("E", "HB");
    ed->tgrpunder->setText("DLC");
    ASSERT_TRUE(ed->okbtn_Click());
    // The row under HB itself gives way to one under DLC, while the profile's row PRF1 is left
    // alone. A save that rewrote every membership from the main test would lose it.
    EXPECT_EQ(rows("select mCode, sno from testlibtr where Scode = 'HB' order by mCode"),
              (QStringList{"DLC|1", "PRF1|1"}));
}

TEST_P(StandardEditor, AFailedSaveLeavesTheStoredTestAsItWas) {
    fillHb(0);
    const auto before = ReadTestDefinition("HB");
    auto ed = open("E", "HB");
    // Dropped after the editor has opened, so the reading succeeds and the save is what fails. The
    // checks below then look at other tables, where anything the save wrote before failing must
    // have been undone.
    conn().execute("drop table labitemtest");
    ed->tname->setText("Changed");
    ed->tgrpunder->setText("DLC");
    prompter_.expectMessageContaining(
        "The test could not be saved. The database did not take it; nothing of it was stored. "
        "The details are in the error log ");
    EXPECT_FALSE(ed->okbtn_Click());
    EXPECT_FALSE(prompter_.messages().back().contains("labitemtest", Qt::CaseInsensitive))
        << "the database's own words stay in the error log";
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->newcode.isEmpty());
    // The typed entry stays on the screen although nothing of it was stored.
    EXPECT_EQ(ed->tgrpunder->text(), "DLC");
    EXPECT_EQ(value("select name from testlib where code = 'HB'"), "Haemoglobin");
    EXPECT_EQ(rows("select OPTIONID from TESTLINT where CODE = 'HB'").size(), 3);
    EXPECT_EQ(rows("select mCode from testlibtr where Scode = 'HB' order by mCode"),
              (QStringList{"HB", "PRF1"}));
}

// A save the server ends for another workstation's at the same moment, at the lock
// or at a read of what it checks, is saved again whole; one that loses every try
// is refused in plain words with nothing stored.
TEST_F(StandardEditorOnServer, ASaveEndedByAnotherWorkstationsIsSavedAgainOrRefusedPlainly) {
    // The function at picks, by its SQL text, the statement at which the save loses. It loses
    // there the given number of times, and stored tells whether the save should still get through.
    struct Case {
        const char* step;
        std::function<bool(const QString&)> at;
        int times;
        bool stored;
    };
    const auto lockRead = [](const QString& sql) {
        return sql.contains("Corvantis_savelock", Qt::CaseInsensitive) &&
               sql.contains("for update");
    };
    const auto definitionRead = [](const QString& sql) {
        // Matches the exact beginning of the statement, letter case included. If that text changes
        // in the editor the rival never strikes, and the check on rival.lost() shows it.
        return sql.startsWith("select * from testlib where code");
    };
    // After one loss there are tries left and the save succeeds. With as many losses as there are
    // tries, none is left and the user is told.
    const Case cases[] = {{"the lock", lockRead, 1, true},
                          {"the definition's read", definitionRead, 1, true},
                          {"every try at the lock", lockRead, core::kSaveTries, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Each round has a name of its own, so the stored name shows which save got through: after
        // the third, refused round the table still holds "Haemoglobin 2".
        const QString name = QStringLiteral("Haemoglobin %1").arg(++n);
        auto ed = open("E", "HB");
        // Set up after the editor has opened, so that a read made while opening cannot use up the
        // loss meant for the save.
        testsupport::DeadlockRival rival(*maria_, conn());
        rival.loseAt(c.at, c.times);
        ed->tname->setText(name);
        if (!c.stored)
            prompter_.expectMessage(QStringLiteral("The test could not be saved. ") +
                                    core::SaveConflictText());
        EXPECT_EQ(ed->okbtn_Click(), c.stored);
        EXPECT_EQ(rival.lost(), c.times);
        EXPECT_EQ(value("select name from testlib where code = 'HB'") == name, c.stored);
        // A save that is run again must not leave a membership twice or drop one.
        EXPECT_EQ(rows("select mCode from testlibtr where Scode = 'HB' order by mCode"),
                  (QStringList{"HB", "PRF1"}));
    }
}

TEST_F(StandardScreen, LeavingTheCodeChecksItUnlessTheUserCancels) {
    auto ed = open("N", "");
    prompter_.expectMessage("Code Can't have a Blank Value");
    ed->tcode->setFocus();
    QTest::keyClick(ed->tcode, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ed->tcode);
    typeInto(ed->tcode, "ESR");
    prompter_.expectMessage("Code Already Exists");
    QTest::keyClick(ed->tcode, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ed->tcode);
    // Nine characters do not fit the code column.
    typeInto(ed->tcode, "ABCDEFGHI");
    EXPECT_EQ(ed->tcode->text(), "ABCDEFGH");
    // A new code accepted, the name comes next, and the fields follow their groups.
    QTest::keyClick(ed->tcode, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ed->tname);
    for (QWidget* next : std::initializer_list<QWidget*>{ed->trate, ed->tlbound, ed->tubound,
                                                         ed->typtest, ed->tgrpunder}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // The numeric box and the combo box hand the focus to a widget inside them, so an ancestor
        // of the focused widget counts as reached too.
        EXPECT_TRUE(f == next || next->isAncestorOf(f)) << next->objectName().toStdString();
    }
    // The code is made blank once more with the focus in it. No message is expected this time:
    // leaving by way of Cancel must not bring up the check that Tab met above.
    ed->tcode->setEnabled(true);
    ed->tcode->setFocus();
    ed->tcode->clear();
    QTest::mouseClick(ed->cancelbtn, Qt::LeftButton);
    EXPECT_TRUE(ed->quit);
    EXPECT_FALSE(ed->isVisible());
}

TEST_F(StandardScreen, EscapeLeavesWithoutWriting) {
    // Nothing typed: Esc closes at once.
    auto untouched = open("E", "TLC");
    QTest::keyClick(untouched->tname, Qt::Key_Escape);
    EXPECT_TRUE(untouched->quit);
    EXPECT_FALSE(untouched->isVisible());

    // Typed work is dropped only when the user agrees; No keeps the editor as it was.
    auto ed = open("E", "TLC");
    typeInto(ed->tname, "Changed");
    prompter_.expectMessage("Close the screen without saving the test?", ui::No);
    QTest::keyClick(ed->tname, Qt::Key_Escape);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->tname->text(), "Changed");
    // The window's close box asks the same.
    prompter_.expectMessage("Close the screen without saving the test?", ui::No);
    // close() gives false when the window refuses to close, which is how the answer No shows here.
    EXPECT_FALSE(ed->close());
    EXPECT_TRUE(ed->isVisible());
    prompter_.expectMessage("Close the screen without saving the test?", ui::Yes);
    QTest::keyClick(ed->tname, Qt::Key_Escape);
    EXPECT_TRUE(ed->quit);
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(value("select name from testlib where code = 'TLC'"), "Test TLC");
}

TEST_F(StandardScreen, ATestDeletedMeanwhileIsAnnouncedAndNothingOpens) {
    prompter_.expectMessage("The test GONE is no longer in the test library.");
    auto ed = open("E", "GONE", 0, false);
    // The editor closes by itself once the event loop runs, so the check is repeated until then.
    // Waiting for it to become active would fail, hence the false passed to open.
    QTRY_VERIFY(!ed->isVisible());
    EXPECT_TRUE(ed->quit);
}

TEST_F(StandardScreen, AGroupUnderThatIsNoMainTestOfTheDepartmentOpensTheList) {
    auto ed = open("N", "");
    ed->tcode->setText("NEW1");
    // NEUT is a member of DLC and no main test, so it cannot have tests grouped under it. Return
    // then opens the list of main tests, and leaving that with Esc empties the box.
    typeInto(ed->tgrpunder, "NEUT");
    QStringList listed;
    whenActive("lISTfORM", [&listed](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 0).data().toString().trimmed();
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    QTest::keyClick(ed->tgrpunder, Qt::Key_Return);
    // The list was filled through a reference while the key press above was still running, so it
    // is complete by now.
    EXPECT_EQ(listed, (QStringList{"DLC", "ESR", "HB", "PRF1", "TLC"}));
    EXPECT_EQ(ed->tgrpunder->text(), "");
    // A main test of the department stays as typed.
    picktest::NoWindow none("lISTfORM");
    typeInto(ed->tgrpunder, "DLC");
    QTest::keyClick(ed->tgrpunder, Qt::Key_Return);
    EXPECT_EQ(ed->tgrpunder->text(), "DLC");
}

TEST_F(StandardScreen, OptionsDeletedWithF6AreNotStored) {
    fillHb(0);
    auto ed = open("E", "HB");
    QTest::mouseClick(ed->Optionbtn, Qt::LeftButton);
    ed->FOPTION->setCurrent(2, 1);
    prompter_.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
    QTest::keyClick(ed->FOPTION, Qt::Key_F6);
    // F6 empties the row but does not remove it, so the count stays 5. The save passes over the
    // empty row, which leaves Low and High.
    EXPECT_EQ(ed->FOPTION->textMatrix(2, 1), "");
    EXPECT_EQ(ed->FOPTION->rows(), 5);
    // F8 adds a row only while the options show.
    QTest::mouseClick(ed->cmdHide, Qt::LeftButton);
    ed->tname->setFocus();
    QTest::keyClick(ed->tname, Qt::Key_F8);
    EXPECT_EQ(ed->FOPTION->rows(), 5);
    ASSERT_TRUE(ed->okbtn_Click());
    EXPECT_EQ(rows("select OPTIONID from TESTLINT where CODE = 'HB'"),
              (QStringList{"Low", "High"}));
}

TEST_F(StandardScreen, ConsumablesLeftWithCancelStayAsTheyWere) {
    fillHb(0);
    auto ed = open("E", "HB");
    whenActive("frmlabitemtest", [](QWidget* w) {
        auto* g = child<ui::Grid>(w, "fgitem");
        EXPECT_EQ(g->textMatrix(1, 1), "Vacutainer");
        g->setFocus();
        g->setCurrent(1, 0);
        // Clears the first consumable in the window's own grid. The editor's grid fg1 must not see
        // this after Cancel, so it still has the caption, two items and an empty row.
        QTest::keyClick(g, Qt::Key_F6);
        QTest::mouseClick(child<QPushButton>(w, "cmdcancel"), Qt::LeftButton);
    });
    QTest::mouseClick(ed->cmdedittest, Qt::LeftButton);
    EXPECT_EQ(ed->fg1->rows(), 4);
    EXPECT_EQ(ed->fg1->textMatrix(1, 1), "I01");
}

TEST_F(StandardScreen, TheWeekdayListFollowsTheOrderOfMarking) {
    conn().execute("update testlib set RDAY = '1100000' where code = 'TLC'");
    auto ed = open("E", "TLC");
    EXPECT_EQ(ed->txtday->text(), "MONDAY,TUESDAY");
    QTest::mouseClick(ed->cmdday, Qt::LeftButton);
    // A newly marked day is added at the end of the text. Return on a marked day takes the mark
    // away again, as happens next with Tuesday and Monday.
    doubleClick(ed->fgday, 5, 0);
    EXPECT_EQ(ed->txtday->text(), "MONDAY,TUESDAY,FRIDAY");
    ed->fgday->setCurrent(2, 0);
    QTest::keyClick(ed->fgday, Qt::Key_Return);
    EXPECT_EQ(ed->txtday->text(), "MONDAY,FRIDAY");
    ed->fgday->setCurrent(1, 0);
    QTest::keyClick(ed->fgday, Qt::Key_Return);
    EXPECT_EQ(ed->txtday->text(), "FRIDAY");
    // The text follows the order of marking, but the stored form has a fixed place for each day:
    // Friday is the fifth digit.
    EXPECT_EQ(ed->get_Day(), "0000100");
}

TEST_F(StandardScreen, ADetailTextIsEditedUnderItsNameInCapitals) {
    fillHb(0);
    auto ed = open("E", "HB");
    QString caption;
    whenActive("frmRichtxt", [&caption](QWidget* w) {
        caption = w->windowTitle();
        // The text box may go by either of two names, so the second is tried when the first is not
        // found.
        auto* box = w->findChild<QWidget*>("rtb1");
        if (!box) box = w->findChild<QWidget*>("RichTextBox1");
        // A composite box passes its focus on to a widget inside, and the key has to go to that
        // one to be typed.
        QTest::keyClicks(box->focusProxy() ? box->focusProxy() : box, "K");
        static_cast<QDialog*>(w)->accept();
    });
    doubleClick(ed->fgdetail, 1, 2);
    EXPECT_EQ(caption, "SODIUM");
    // Column 1 holds the text itself and column 2 just its mark, so the change is looked for in
    // column 1.
    EXPECT_NE(ed->fgdetail->textMatrix(1, 1), "{\\rtf1 Na}");
    // No name, no editor: a double click on the mark cell of an empty row does nothing.
    picktest::NoWindow none("frmRichtxt");
    doubleClick(ed->fgdetail, 5, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, StandardEditor,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

// A test whose save loses its connection in the commit: once connected again the
// editor says what the database holds of the test, found by its code.
class StandardEditorLostCommit : public StandardEditor {};

TEST_P(StandardEditorLostCommit, TheEditorSaysWhatTheDatabaseKeptOfATestWhoseCommitWasCut) {
    int n = 0;
    for (const testsupport::LostCase& c : testsupport::kLostCommits) {
        SCOPED_TRACE(c.name);
        // Units differ in each round, u1, u2 and so on, so a value kept from an earlier round
        // cannot pass for this one's.
        const QString units = QStringLiteral("u%1").arg(++n);
        testsupport::LostCommitDesk desk(*maria_, conn_);
        desk.reconnect = c.reconnect;
        auto ed = open("E", "HB");
        ed->tunits->setText(units);
        // Armed after the test has been read and changed, so that the cut falls on the commit of
        // this save.
        desk.arm(c.cut);
        testsupport::ExpectLostEndMessage(prompter_, c, "the test", "test code HB");
        QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        EXPECT_FALSE(prompter_.pending());
        EXPECT_TRUE(desk.cutter.cutMade());
        EXPECT_EQ(desk.asked, 1);
        // When the cut comes before the answer, the database has already committed and the new
        // units are there, though the editor was never told. With any other cut the old units must
        // remain.
        const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
        EXPECT_EQ(value("select units from testlib where code = 'HB'") == units, kept);
    }
}

// Runs on the server alone, since a connection to it is what gets cut.
INSTANTIATE_TEST_SUITE_P(Backends, StandardEditorLostCommit, testing::Values(Backend::MariaDb),
                         backendName);

}  // namespace
