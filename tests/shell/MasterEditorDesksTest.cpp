// Every editor of a master on two desks, on both databases: desk A opens a record,
// desk B stores a change of one field, desk A stores a change of another field
// (both kept); then desk A opens it again, desk B changes the first field once
// more, and desk A's change of that field (with another one) is refused in words
// that name it, nothing of A's save stored.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "app/core/settings/systune.h"
#include "app/masters/FieldHooks.h"
#include "app/masters/HookRegistry.h"
#include "app/masters/MasterDefinitions.h"
#include "app/masters/MasterServices.h"
#include "app/masters/dbformgrid.h"
#include "app/receipts/BillSetting.h"
#include "app/reports/DeptCutEditor.h"
#include "app/reports/frmTestWiseRefByCut.h"
#include "app/reports/frmconscut.h"
#include "app/testlib/FrmDepartmentMaster.h"
#include "app/testlib/FrmPanelRate.h"
#include "app/testlib/frmaddNewtest.h"
#include "app/testlib/frmcollcentmast.h"
#include "app/testlib/frmdeptmast.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"

namespace {

using testsupport::LabBackend;
using testsupport::LabDatabase;
using testsupport::ScriptedPrompter;

// Finds a child at any depth by type and object name. A missing one is reported by its name
// without stopping the test, and null is returned.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
}

void click(QWidget* w, const char* name) {
    // A real mouse click has no effect on a disabled button, so this also proves that the button
    // can be used at that moment, unlike a direct call of a screen's click method.
    if (auto* b = child<QPushButton>(w, name)) QTest::mouseClick(b, Qt::LeftButton);
}

// Finds the first row whose cell holds the code, blanks around it ignored. When there is none the
// failure is recorded and row 0 returned, so the caller still has a valid index to go on with.
int rowOf(ui::Grid* g, int column, const QString& code) {
    for (int r = 0; r < g->rows(); ++r)
        if (g->textMatrix(r, column).trimmed() == code) return r;
    ADD_FAILURE() << "no row " << code.toStdString();
    return 0;
}

// The refusal desk A is to be told, or else the message of its save that stored.
void expectOutcome(ScriptedPrompter& prompts, const QString& refusal,
                   const char* stored = nullptr) {
    // A refusal takes precedence over the message of a stored save. With neither given nothing is
    // scripted, for a screen that stores without a word.
    if (!refusal.isEmpty())
        prompts.expectMessage(refusal);
    else if (stored)
        prompts.expectMessage(QString::fromUtf8(stored));
}

// Closes the screen, whatever its close asks answered so.
template <class Screen>
std::function<void()> closing(Screen s, ui::Answer answer) {
    // The pointer is copied into the closure. A shared pointer keeps the screen alive until the
    // desk goes; a QPointer turns null once the screen has deleted itself, which the test before
    // close() relies on.
    return [s, answer] {
        // A prompter of its own takes the questions of the closing, so they need not be scripted
        // among the messages the test checks.
        ScriptedPrompter answers;
        answers.allowAnyMessage(answer);
        if (s) s->close();
    };
}

// Desk A: an editor open on the record, as its user works it.
struct Desk {
    // Its user changes the field the other desk leaves alone.
    std::function<void()> changeOther;
    // Its user changes the field the other desk changed, and another one.
    std::function<void()> changeSame;
    // Its save, the questions it asks answered Yes, then the refusal it is to be
    // told (none: the message of a save that stored, if it shows one).
    std::function<void(const QString& refusal)> save;
    // The screen goes, whatever it holds.
    std::function<void()> close = [] {};
};

// One editor's row in the table of cases. The test body is the same for all of them, so whatever
// differs between editors has to be said here.
struct EditorCase {
    const char* editor;
    // The record both desks edit, and what the editor needs besides.
    std::function<void(LabDatabase&)> seed;
    // Desk B's change of the first field: its statement, with one mark for the value.
    const char* otherDesk;
    // The two values must differ from each other and from the seeded one, or desk B's statement
    // would change nothing. They are bound as text, for numeric columns too, as with the rate 170.
    const char* otherValue;
    const char* otherValueAgain;
    // The two fields as stored.
    const char* storedSql;
    // The rows the stored query gives, one string to a row with the columns joined by a bar.
    // "170|22" is desk B's 170 beside desk A's 22.
    QStringList bothKept;
    // The rows after the refused save: desk B's second value, and beside it what desk A stored in
    // the first round, not what it tried to store in the second.
    QStringList bOverA;
    // Opens the screen on the seeded record, so that its values are already read when desk B
    // writes.
    std::function<Desk(ScriptedPrompter&)> open;
    // What desk A is told of its refused save.
    const char* refusal;
};

// The generic master screen with a hooked save: a PRO's name and consultants.
Desk proMaster(ScriptedPrompter& prompts) {
    // The function hands out the screen without its ownership, so it is held by a QPointer, which
    // turns null if the screen is deleted.
    QPointer<masters::dbformgrid> s = masters::ShowProMaster();
    EXPECT_TRUE(s);
    EXPECT_TRUE(s->moveToCode("P1"));
    s->ShowRecord();
    click(s, "Edit");
    // Finds the text box through the database column it is bound to, as the generic screen's boxes
    // are told apart by number and not by name. The column's case is ignored; an unknown column
    // gives null.
    auto box = [s](const char* column) -> QLineEdit* {
        for (const auto& f : s->contcol)
            if (f.csource.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return s->textBox(f.sno);
        return nullptr;
    };
    auto addConsultant = [s](const char* code) {
        ui::Grid* g = s->detailGrid();
        // The grid grows first, since the new row is the one written to. P1 is seeded with DR1, so
        // adding DR2 makes the count 2; DR3 belongs to the refused save, and the count must stay
        // at 2.
        g->setRows(g->rows() + 1);
        g->setTextMatrix(g->rows() - 1, 0, QLatin1String(code));
    };
    return {[=] { addConsultant("DR2"); },
            [=] {
                box("NAME")->setText("Desk A");
                addConsultant("DR3");
            },
            [=, &prompts](const QString& refusal) {
                // The message is scripted before the click because it comes up while the click is
                // being handled. The other editors' saves keep to the same order.
                expectOutcome(prompts, refusal);
                click(s, "OK");
            },
            closing(s, ui::No)};
}

Desk departmentMaster(ScriptedPrompter& prompts) {
    // The closures share ownership of the screen, so it lives as long as the desk that holds them.
    auto s = std::make_shared<testlib::FrmDepartmentMaster>();
    s->show();
    child<QLineEdit>(s.get(), "txtcode")->setText("D1");
    // Setting the text does not load anything by itself. The record is loaded first and then put
    // into edit, and what was loaded is the state desk B's change is measured against.
    s->LoadDepartment();
    s->Edit_Click();
    return {[=] { child<QLineEdit>(s.get(), "txtname")->setText("Desk A"); },
            [=] {
                // The signatory is the field desk B changes, the name is the other one. After the
                // refusal the stored name must still be "Desk A" from the first round; "Desk A
                // again" would mean that half of the save went through.
                child<rtf::RichTextBox>(s.get(), "rtbsignatory")->setText("Dr Desk A");
                child<QLineEdit>(s.get(), "txtname")->setText("Desk A again");
            },
            [=, &prompts](const QString& refusal) {
                expectOutcome(prompts, refusal, "Entries is  saved");
                s->Ok_Click();
            },
            closing(s, ui::No)};
}

// A screen of a name box and a rich-text box, in its edit: the older department
// master, the collection centre master.
template <class Screen>
Desk nameAndTextDesk(ScriptedPrompter& prompts, const char* nameBox, const char* textBox,
                     std::function<void(Screen&)> save, const char* saved = nullptr) {
    // No code is entered: the seeds used with this helper put a single record into the table, and
    // that is the one the screen is expected to edit. The desk keeps the default close, so the
    // screen goes when the desk's closures do.
    auto s = std::make_shared<Screen>();
    s->show();
    s->Edit_Click();
    return {[=] { child<QLineEdit>(s.get(), nameBox)->setText("Desk A"); },
            [=] {
                child<rtf::RichTextBox>(s.get(), textBox)->setText("Dr Desk A");
                child<QLineEdit>(s.get(), nameBox)->setText("Desk A again");
            },
            [=, &prompts](const QString& refusal) {
                expectOutcome(prompts, refusal, saved);
                save(*s);
            }};
}

Desk olderDepartmentMaster(ScriptedPrompter& prompts) {
    // No message is passed for a save that stores, so any message after a good save counts as
    // unexpected. The screen type has to be named, as it cannot be deduced from a lambda.
    return nameAndTextDesk<testlib::frmdeptmast>(prompts, "Text2", "RichTextBox1",
                                                 [](testlib::frmdeptmast& s) { s.Save_Click(); });
}

Desk testHead(ScriptedPrompter& prompts) {
    auto e = std::make_shared<testlib::frmaddNewtest>();
    // The screen is told its mode, head and department through its fields before it is shown,
    // where the other screens get their record from a box or a button.
    e->status = QStringLiteral("E");
    e->TESTCODE = QStringLiteral("H1");
    e->dcode = QStringLiteral("D1");
    e->show();
    // Remarks is the field desk B changes. The print comment is changed in the first round, and
    // the method box joins the remarks in the second, so the stored method must still read N after
    // the refusal.
    return {[=] { e->txtprintcomnt->setText("Desk A"); },
            [=] {
                e->tremarks->setPlainText("Desk A");
                e->Chkmethod->setChecked(true);
            },
            [=, &prompts](const QString& refusal) {
                expectOutcome(prompts, refusal);
                e->okbtn_Click();
            },
            closing(e, ui::Yes)};
}

Desk panelRates(ScriptedPrompter& prompts) {
    // Made on the heap and set to delete itself on closing, so the desk's close is what frees it,
    // and the QPointer notices.
    QPointer<testlib::FrmPanelRate> s = new testlib::FrmPanelRate;
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->show();
    child<QLineEdit>(s, "Text1")->setText("CGHS");
    click(s, "Command1");
    auto rate = [s](const char* test, const char* value) {
        // Column 0 holds the test code and column 3 the panel's rate.
        s->grid()->setTextMatrix(rowOf(s->grid(), 0, QLatin1String(test)), 3, QLatin1String(value));
    };
    // T1 has no rate for this panel in the seed, so the first save has to add a row, while T2's
    // rate of 150 exists and is the one desk B changes to 170 and then 180.
    return {[=] { rate("T1", "22"); },
            [=] {
                rate("T2", "44");
                rate("T1", "55");
            },
            [=, &prompts](const QString& refusal) {
                // The question comes before the outcome and is answered Yes in both rounds: a
                // refusal is given after the user has confirmed, not instead of asking.
                prompts.expectMessage("Are You sure You Want to save the Data", ui::Yes);
                expectOutcome(prompts, refusal);
                click(s, "Command2");
            },
            closing(s, ui::No)};
}

Desk consultantCuts(ScriptedPrompter& prompts) {
    auto s = std::make_shared<reports::frmconscut>();
    s->show();
    s->tdept->setText("BIO");
    // Setting the text from code does not move the focus away, so the check that a user would
    // trigger by leaving the box, and which brings up the department, is called by hand.
    s->tdept_Validate();
    auto cut = [s](const char* cons, const char* value) {
        s->fg1->setTextMatrix(rowOf(s->fg1, 0, QLatin1String(cons)), 2, QLatin1String(value));
    };
    // DR1 has no cut in the seed and gets its first one here. DR2 has the seeded cut of 10, which
    // desk B changes.
    return {[=] { cut("DR1", "22"); },
            [=] {
                cut("DR2", "44");
                cut("DR1", "55");
            },
            [=, &prompts](const QString& refusal) {
                prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
                expectOutcome(prompts, refusal);
                s->SaveBtn_Click();
            }};
}

Desk testCuts(ScriptedPrompter& prompts) {
    auto s = std::make_shared<reports::frmTestWiseRefByCut>();
    s->show();
    s->txtcons->setText("DR1");
    // The consultant is validated before the department, in the order the two boxes are filled,
    // and the grid is used only after both.
    s->txtcons_Validate();
    s->txtDepart->setText("BIO");
    s->txtDepart_Validate();
    auto cut = [s](const char* test, const char* value) {
        // The cut is in column 3 here, but in column 2 on the two other screens of cuts.
        s->fg1->setTextMatrix(rowOf(s->fg1, 0, QLatin1String(test)), 3, QLatin1String(value));
    };
    return {[=] { cut("T1", "22"); },
            [=] {
                cut("T2", "44");
                cut("T1", "55");
            },
            [=, &prompts](const QString& refusal) {
                prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
                expectOutcome(prompts, refusal, "Saved successfully.");
                s->savedata();
            }};
}

Desk departmentCuts(ScriptedPrompter& prompts) {
    // This screen gets its consultant from the constructor, so there is no box to fill or
    // validate.
    auto s = std::make_shared<reports::CONSCUTREFER>("DR1", "Dr One");
    s->show();
    auto cut = [s](const char* dept, const char* value) {
        s->fg1->setTextMatrix(rowOf(s->fg1, 0, QLatin1String(dept)), 2, QLatin1String(value));
    };
    return {[=] { cut("HAEM", "22"); },
            [=] {
                cut("BIO", "44");
                cut("HAEM", "55");
            },
            [=, &prompts](const QString& refusal) {
                expectOutcome(prompts, refusal, "Record Saved.");
                s->cmdsave_Click();
            }};
}

Desk billHeading(ScriptedPrompter& prompts) {
    auto s = std::make_shared<receipts::BillSettingFrm>();
    s->show();
    // Here the changes are removals. Desk A may remove r02, which desk B leaves alone; removing
    // l01 after desk B has moved it would throw that move away, so it has to be refused, and r01
    // must survive with it.
    return {[=] { s->remove("r02"); },
            [=] {
                s->remove("l01");
                s->remove("r01");
            },
            [=, &prompts](const QString& refusal) {
                expectOutcome(prompts, refusal);
                s->save();
            }};
}

Desk generalTuning(ScriptedPrompter& prompts) {
    auto s = std::make_shared<core::systune>();
    // The condition limits the editor to the two seeded settings, so the schema's own settings
    // stay out of this test.
    s->loadRows(true, QStringLiteral("code in ('lbdeskone', 'lbdesktwo')"));
    s->show();
    auto edit = [s](const char* code, const char* value) {
        QAbstractItemModel* m = s->grid()->model();
        // The code is in column 0 and the value in column 2. A code that is not listed changes
        // nothing, and the comparison of the stored rows would then show it.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QLatin1String(code))
                m->setData(m->index(r, 2), QLatin1String(value), Qt::EditRole);
    };
    return {[=] { edit("lbdesktwo", "A2"); },
            [=] {
                edit("lbdeskone", "A3");
                edit("lbdesktwo", "A4");
            },
            [=, &prompts](const QString& refusal) {
                expectOutcome(prompts, refusal);
                s->okClicked();
            }};
}

Desk collectionCentre(ScriptedPrompter& prompts) {
    // Unlike the older department master, this screen confirms a save that stored, so its message
    // is expected when there is no refusal.
    return nameAndTextDesk<testlib::frmcollcentmast>(
        prompts, "tname", "rtb1", [](testlib::frmcollcentmast& s) { s.OK_Click(); },
        "Record Saved");
}

// Used by both department masters and the test head. The older master opens without a code, so the
// department must stay the sole row.
void seedDepartment(LabDatabase& lab) {
    lab.conn->execute(
        "insert into dept (code, name, Signatory, Dtyp, sno) values ('D1', 'Old', 'Dr Old', 'L', "
        "1)");
}

// Two departments and two consultants give the cut screens a row for each desk: one with a cut
// from the case's own seed, one still without.
void seedCutDepartments(LabDatabase& lab) {
    for (const char* sql : {"insert into dept (code, name) values ('BIO', 'Biochemistry')",
                            "insert into dept (code, name) values ('HAEM', 'Haematology')",
                            "insert into consmast (code, name) values ('DR1', 'Dr One')",
                            "insert into consmast (code, name) values ('DR2', 'Dr Two')"})
        lab.conn->execute(QString::fromLatin1(sql));
}

const EditorCase kCases[] = {
    {"PRO master",
     [](LabDatabase& lab) {
         // DR2 and DR3 must exist as consultants because desk A adds them to P1 in the two rounds.
         // DR1 is the one P1 already has.
         for (const char* sql : {"insert into consmast (code, name) values ('DR1', 'Dr One')",
                                 "insert into consmast (code, name) values ('DR2', 'Dr Two')",
                                 "insert into consmast (code, name) values ('DR3', 'Dr Three')",
                                 "insert into promast (code, name) values ('P1', 'Old')",
                                 "insert into protr (code, cons) values ('P1', 'DR1')"})
             lab.conn->execute(QString::fromLatin1(sql));
     },
     "update promast set name = ? where code = 'P1'",
     "Desk B",
     "Desk B again",
     "select p.name, (select count(*) from protr where protr.code = p.code) from promast p",
     {"Desk B|2"},
     {"Desk B again|2"},
     proMaster,
     "The record P1 was changed at another desk since it was shown here (\"Name\"); nothing was "
     "saved. Open it again to see what it holds now."},
    {"Department Master",
     seedDepartment,
     "update dept set Signatory = ? where code = 'D1'",
     "Dr Desk B",
     "Dr Desk B again",
     "select Signatory, name from dept",
     {"Dr Desk B|Desk A"},
     {"Dr Desk B again|Desk A"},
     departmentMaster,
     "The department D1 was changed at another desk since it was shown here (\"Signatory\"); "
     "nothing was saved. Open it again to see what it holds now."},
    {"Department Master (older)",
     seedDepartment,
     "update dept set Signatory = ? where code = 'D1'",
     "Dr Desk B",
     "Dr Desk B again",
     "select Signatory, name from dept",
     {"Dr Desk B|Desk A"},
     {"Dr Desk B again|Desk A"},
     olderDepartmentMaster,
     "The department D1 was changed at another desk since it was shown here (\"Signatory\"); "
     "nothing was saved. Open it again to see what it holds now."},
    {"Test head",
     [](LabDatabase& lab) {
         // The department comes first, as the head refers to it by its code and the screen is
         // opened with both.
         seedDepartment(lab);
         lab.conn->execute(
             "insert into testlibhead (code, name, dcode, remarks, prntcomnt, reqmethod) values "
             "('H1', 'Head', 'D1', 'Old', 'Old', 'N')");
     },
     "update testlibhead set remarks = ? where code = 'H1'",
     "Desk B",
     "Desk B again",
     "select remarks, prntcomnt, reqmethod from testlibhead",
     {"Desk B|Desk A|N"},
     {"Desk B again|Desk A|N"},
     testHead,
     "The test head H1 was changed at another desk since it was shown here (\"Remarks\"); "
     "nothing was saved. Open it again to see what it holds now."},
    {"Panel Wise Rates",
     [](LabDatabase& lab) {
         lab.conn->execute("insert into panel (code, name) values ('CGHS', 'Government')");
         // The head H1 and its two tests fill the grid's rows. T2 alone gets a rate of the panel's
         // own.
         lab.addHead("H1", "D1");
         lab.addTest("T1", "H1", "D1", 100);
         lab.addTest("T2", "H1", "D1", 200);
         lab.conn->execute("insert into PanelRate (tcode, Panel, Rate) values ('T2', 'CGHS', 150)");
     },
     "update PanelRate set Rate = ? where Panel = 'CGHS' and tcode = 'T2'",
     "170",
     "180",
     "select (select Rate from PanelRate where Panel = 'CGHS' and tcode = 'T2'), (select Rate "
     "from PanelRate where Panel = 'CGHS' and tcode = 'T1') from panel",
     {"170|22"},
     {"180|22"},
     panelRates,
     "The panel CGHS was changed at another desk since it was shown here (the rate of T2); "
     "nothing was saved. Open it again to see what it holds now."},
    {"Consultant cuts of a department",
     [](LabDatabase& lab) {
         seedCutDepartments(lab);
         // The percentage starts at 10. Desk B makes it 17 and then 18, while desk A's 44 for the
         // same consultant must not arrive.
         lab.conn->execute(
             "insert into conscut (cons, dcode, cutp, cuta) values ('DR2', 'BIO', 10, 0)");
     },
     "update conscut set cutp = ? where cons = 'DR2' and dcode = 'BIO'",
     "17",
     "18",
     "select (select cutp from conscut where cons = 'DR2'), (select cutp from conscut where "
     "cons = 'DR1') from dept where code = 'BIO'",
     {"17|22"},
     {"18|22"},
     consultantCuts,
     "The department BIO was changed at another desk since it was shown here (the cut of "
     "consultant DR2); nothing was saved. Open it again to see what it holds now."},
    {"Test cuts of a consultant",
     [](LabDatabase& lab) {
         seedCutDepartments(lab);
         // The tests belong to BIO, the department that the screen is opened with, so that both
         // are listed in its grid.
         lab.addHead("H1", "BIO");
         lab.addTest("T1", "H1", "BIO", 100);
         lab.addTest("T2", "H1", "BIO", 200);
         lab.conn->execute(
             "insert into testcut (ccode, tcode, cutp, cutamt) values ('DR1', 'T2', 10, 0)");
     },
     "update testcut set cutp = ? where ccode = 'DR1' and tcode = 'T2'",
     "17",
     "18",
     "select (select cutp from testcut where tcode = 'T2'), (select cutp from testcut where "
     "tcode = 'T1') from dept where code = 'BIO'",
     {"17|22"},
     {"18|22"},
     testCuts,
     "The consultant DR1 was changed at another desk since it was shown here (the cut of test "
     "T2); nothing was saved. Open it again to see what it holds now."},
    {"Department cuts of a consultant",
     [](LabDatabase& lab) {
         seedCutDepartments(lab);
         // HAEM is left without a cut, so the 22 that desk A enters for it has to be added as a
         // new row.
         lab.conn->execute("insert into refbycut (ccode, dept, cut) values ('DR1', 'BIO', 10)");
     },
     "update refbycut set cut = ? where ccode = 'DR1' and dept = 'BIO'",
     "17",
     "18",
     "select (select cut from refbycut where dept = 'BIO'), (select cut from refbycut where "
     "dept = 'HAEM') from dept where code = 'BIO'",
     {"17|22"},
     {"18|22"},
     departmentCuts,
     "The consultant DR1 was changed at another desk since it was shown here (the cut of "
     "department BIO); nothing was saved. Open it again to see what it holds now."},
    {"Bill settings",
     [](LabDatabase& lab) {
         // Three items, one for each part played: l01 is moved by desk B, r02 is removed in the
         // first round, and r01 is removed in the refused save. The stored query selects from
         // r01's row, so if r01 were gone it would give no row at all and the comparison would
         // fail.
         for (const char* code : {"l01", "r01", "r02"})
             lab.conn->execute(
                 "insert into labhead (code, lleft, ltop, lheight, lwidth, lfont, lfontsize, "
                 "lfontbold, lcolor, lcaption) values (?, 600, 300, 255, 1815, 'Liberation "
                 "Sans', 9, 'F', '0', ?)",
                 {QString::fromLatin1(code), QString::fromLatin1(code)});
     },
     "update labhead set lleft = ? where code = 'l01'",
     "900",
     "1200",
     "select (select lleft from labhead where code = 'l01'), (select count(*) from labhead "
     "where code = 'r02') from labhead where code = 'r01'",
     {"900|0"},
     {"1200|0"},
     billHeading,
     "The bill heading was changed at another desk since it was shown here (the item l01); "
     "nothing was saved. Open it again to see what it holds now."},
    {"General Tuning",
     [](LabDatabase& lab) {
         // The description is built from the code without its first six letters: "lbdeskone"
         // becomes "Desk setting one". The refusal names the setting by this description and not
         // by the code.
         for (const char* code : {"lbdeskone", "lbdesktwo"})
             lab.conn->execute("insert into systun (code, descr, value) values (?, ?, 'Old')",
                               {QString::fromLatin1(code),
                                QStringLiteral("Desk setting ") + QLatin1String(code).mid(6)});
     },
     "update systun set value = ? where code = 'lbdeskone'",
     "B1",
     "B2",
     "select (select value from systun where code = 'lbdeskone'), (select value from systun "
     "where code = 'lbdesktwo') from systun where code = 'lbdeskone'",
     {"B1|A2"},
     {"B2|A2"},
     generalTuning,
     "System Tunning was changed at another desk since it was shown here (Desk setting one); "
     "nothing was saved. Open it again to see what it holds now."},
    {"Collection centre master",
     [](LabDatabase& lab) {
         // The screen is opened without a code, so this centre has to be the sole one in the
         // table.
         lab.conn->execute(
             "insert into collcentre (code, name, header) values ('C1', 'Old', 'Old header')");
     },
     "update collcentre set header = ? where code = 'C1'",
     "Desk B",
     "Desk B again",
     "select header, name from collcentre",
     {"Desk B|Desk A"},
     {"Desk B again|Desk A"},
     collectionCentre,
     "The collection centre C1 was changed at another desk since it was shown here "
     "(\"Header\"); nothing was saved. Open it again to see what it holds now."},
};

// The parameter is the position of a case in the table and the database to run it on. The position
// is used because the case itself holds functions, which neither compare nor print usefully.
class MasterEditorDesks : public testing::TestWithParam<std::tuple<int, LabBackend>> {
protected:
    void SetUp() override {
        if (!lab.open(std::get<1>(GetParam()))) REQUIRE_MARIADB(*lab.maria);
        // The tables must exist before the indexes below are made on them and before a case seeds
        // them. An editor added to the cases may need its tables added to this list.
        testsupport::CreateDeclaredTables({"promast", "protr", "consmast", "panel", "PanelRate",
                                           "conscut", "TestCut", "refbycut", "perfbycut", "LabHead",
                                           "COLLCENTRE", "QV_DigtSign"});
        core::EnsureListIndexes();
        // Services and hooks are global, so they are emptied first: a hook left by another test
        // could otherwise change what the generic master screen does on a save. The field hooks
        // are then registered afresh.
        masters::masterServices() = {};
        masters::HookRegistry::globalfn().clear();
        masters::HookRegistry::commfunc().clear();
        masters::RegisterFieldHooks();
        // Desk B is a second connection to the same database, opened once the tables are there, so
        // its writes reach desk A only through the database.
        other = lab.openDesk();
    }
    void TearDown() override {
        // The hooks are cleared again so that they do not reach later tests, and desk B's
        // connection is released before the database is closed.
        masters::HookRegistry::globalfn().clear();
        masters::HookRegistry::commfunc().clear();
        other.reset();
        lab.close();
    }
    const EditorCase& editor() const { return kCases[std::get<0>(GetParam())]; }
    QStringList stored() { return lab.rowsOf(QString::fromUtf8(editor().storedSql)); }

    ScriptedPrompter prompts;
    LabDatabase lab;
    db::ConnectionPtr other;
};

TEST_P(MasterEditorDesks, AnEditKeepsAnotherDesksChangeAndIsRefusedWhereItWouldUndoIt) {
    const EditorCase& c = editor();
    c.seed(lab);
    {
        Desk a = c.open(prompts);
        // Desk B writes after desk A's screen has read the record and before it saves. Any other
        // order would leave nothing for the screen to detect.
        other->execute(QString::fromUtf8(c.otherDesk), {QString::fromUtf8(c.otherValue)});
        a.changeOther();
        // An empty refusal means that the save is expected to store. Desk A's screen still shows
        // desk B's field with its old value, so a save that wrote the whole record back would undo
        // desk B's change and fail the comparison below.
        a.save({});
        // True is returned while a scripted message has not come up, so this catches a save that
        // left out a question or its confirmation.
        EXPECT_FALSE(prompts.pending()) << "desk A's save asked what it should not";
        EXPECT_EQ(stored(), c.bothKept) << "both desks' changes are kept";
        a.close();
    }
    {
        // A new screen reads the record with both changes of the first round. Desk B's next write
        // is therefore the one change made since it was shown, and the refusal has to name that
        // field alone.
        Desk a = c.open(prompts);
        other->execute(QString::fromUtf8(c.otherDesk), {QString::fromUtf8(c.otherValueAgain)});
        a.changeSame();
        a.save(QString::fromUtf8(c.refusal));
        EXPECT_FALSE(prompts.pending()) << "desk A is told";
        // The save held two changes, of which just one collides with desk B. The other must not be
        // stored either: for the panel the result is "180|22", not "180|55".
        EXPECT_EQ(stored(), c.bOverA) << "nothing of desk A's save is stored over desk B's";
        a.close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editors, MasterEditorDesks,
    testing::Combine(testing::Range(0, int(std::size(kCases))),
                     testing::Values(LabBackend::LocalFile, LabBackend::MariaDb)),
    [](const testing::TestParamInfo<std::tuple<int, LabBackend>>& info) {
        // gtest takes letters, digits and underscores in a test name, so the rest is removed: "PRO
        // master" on the local file becomes "PROmaster_LocalFile". Two editors whose names differ
        // only in the removed characters would clash, as the names must be unique.
        QString name = QString::fromUtf8(kCases[std::get<0>(info.param)].editor);
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
        return name.toStdString() +
               (std::get<1>(info.param) == LabBackend::LocalFile ? "_LocalFile" : "_MariaDb");
    });

}  // namespace
