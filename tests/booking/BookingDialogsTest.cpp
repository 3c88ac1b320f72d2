/*
 * Drives three booking dialogs through their own fields, buttons and keys: the one asking for
 * another lab or receipt number, the patient details and the advance details. The tests set a
 * dialog's public members, show it, act on it and then check what it wrote back, with attention to
 * which ways of closing it hand values over. Where a dialog blocks in its own event loop,
 * whenModal must be called first to queue the action that will close it. The fixture stores the
 * few codes and numbers that the dialogs look up.
 */
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>

#include "BookingLibrary.h"
#include "app/booking/Form3.h"
#include "app/booking/frmadvanceaccepttest.h"
#include "app/booking/frmlabPatient.h"
#include "app/core/ReportValues.h"
#include "controls/numericbox/zvTextBox.h"

using namespace booking;
using namespace bookingtest;

namespace {

// Acts on the modal window the next exec() opens, once it shows.
void whenModal(std::function<void(QWidget*)> act) {
    // The zero timer fires once an event loop runs, normally the dialog's own. If no modal window
    // is up yet it queues itself again. The action is captured by value because this function has
    // returned by then.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            whenModal(act);
            return;
        }
        act(w);
    });
}

class Dialogs : public BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"PrefixMas", "CONSMAST"});
        lab.conn->execute("insert into prefixmas (code) values ('MR')");
        lab.conn->execute("insert into prefixmas (code) values ('MRS')");
        lab.conn->execute("insert into consmast (code, name) values ('D01', 'Dr Mehta')");
        lab.conn->execute("insert into consmast (code, name) values ('D02', 'Dr Bose')");
        // LB0000013 and receipt R9 are the numbers already in use that the re-entry cases run
        // into.
        lab.conn->execute("insert into labm (labno) values ('LB0000013')");
        lab.conn->execute(
            "insert into payment (rectno, labno, sno, paymode) values ('R9', 'X', 1, 'C')");
    }
};

}  // namespace

TEST_P(Dialogs, TheReEntryDialogTakesOnlyAFreeNumberOfTheSameSeries) {
    struct Case {
        const char* label;
        const char* old;
        const char* typed;
        const char* refusal;  // "" accepted, "series" the series panel
    };
    // The series is compared before the number is looked up: LB0000013 typed for R-1 shows the
    // series panel although that number is taken. Letter case does not matter to the series, and
    // typing the old number again is refused when it is stored.
    const std::array<Case, 8> cases{{
        {"Lab No", "LB0000012", "LB0000014", ""},
        {"Lab No", "LB0000012", "lb0000014", ""},
        {"Lab No", "LB0000012", "LA0000099", "series"},
        {"Lab No", "LB0000012", "LB0000013", "This Lab No already exist"},
        {"Lab No", "LB0000013", "LB0000013", "This Lab No already exist"},
        {"Lab No", "LB0000012", "   ", "Please Enter Lab No"},
        {"Reciept No", "R8", "R9", "This Reciept No already exist"},
        {"Reciept No", "R-1", "LB0000013", "series"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.typed);
        Form3 f;
        // The same member carries the message in and the accepted number out. After a refusal it
        // must therefore still read "taken", while an accepted lb0000014 comes back exactly as
        // typed.
        f.lblmain = "taken";
        f.lbllbl = c.label;
        f.lblold = c.old;
        f.show();
        EXPECT_EQ(f.windowTitle(), QString("Genrate") + c.label);
        EXPECT_EQ(f.lbloldno->text(), QString("Old ") + c.label + "=" + c.old);
        QTest::keyClicks(f.txtrctno, c.typed);
        const QString refusal = c.refusal;
        // A series refusal appears in a panel of the dialog, not as a message. The other refusals
        // must be announced to the prompter before the click that raises them.
        if (!refusal.isEmpty() && refusal != "series") prompts.expectMessage(refusal);
        QTest::mouseClick(f.cmdok, Qt::LeftButton);
        EXPECT_EQ(f.accepted(), refusal.isEmpty());
        EXPECT_EQ(f.frmseries->isVisible(), refusal == "series");
        EXPECT_EQ(f.lblmain, refusal.isEmpty() ? QString(c.typed) : QString("taken"));
    }
    EXPECT_EQ(Form3::seriesRuleText().size(), 293);
}

TEST_P(Dialogs, TheReEntryDialogClosedByItsFrameGivesNoNumber) {
    whenModal([](QWidget* w) {
        auto* f = qobject_cast<Form3*>(w);
        // The typed number is already stored, yet no refusal is expected: closing by the frame
        // skips the checks and ask() returns no value.
        QTest::keyClicks(f->txtrctno, "LB0000013");
        f->close();
    });
    EXPECT_EQ(Form3::ask("This Labno Number LB0000012 is already used.", "Lab No", "LB0000012"),
              std::nullopt);
    whenModal([](QWidget* w) {
        auto* f = qobject_cast<Form3*>(w);
        QTest::keyClicks(f->txtrctno, "LB0000020");
        QTest::keyClick(f->txtrctno, Qt::Key_Return);
    });
    EXPECT_EQ(Form3::ask("used", "Lab No", "LB0000012"), QString("LB0000020"));
}

TEST_P(Dialogs, PatientDetailsAreEditedOnOkAndKeptOnCancel) {
    lab.setSetting("syasnation", "Y");
    lab.conn->execute("insert into nationmast (code) values (' Indian ')");
    clsLabPatient p;
    p.code = "P0000001";
    p.Name = "Asha";
    p.sex = "FEMALE";
    p.ageyr = 34;
    p.Address1 = "12 Hill Road";
    p.nationality = "Indian";
    {
        frmlabPatient d;
        // The dialog works on the caller's object through this pointer, so the patient is declared
        // outside the block and outlives it. Edits stay in the widgets until OK, which is why
        // Cancel leaves the address as it was.
        d.objLabpat = &p;
        d.show();
        EXPECT_FALSE(d.txtregion->isVisible());
        EXPECT_EQ(d.txtNationality->itemText(0), "Indian");
        EXPECT_EQ(d.txtaddr1->text(), "12 Hill Road");
        EXPECT_EQ(d.txtage->text(), "34");
        d.txtaddr1->setText("3 Lake View");
        QTest::mouseClick(d.cmdcancel, Qt::LeftButton);
    }
    EXPECT_EQ(p.Address1, "12 Hill Road");
    EXPECT_FALSE(p.detailsKnown);
    {
        frmlabPatient d;
        d.objLabpat = &p;
        d.show();
        d.activateWindow();
        // Keyboard focus needs an active window, so the test waits for it before setting focus and
        // pressing F5, which accepts the dialog as OK does.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.txtaddr1->setText("3 Lake View");
        d.txtGname->setText("Ravi");
        // An emptied month field is stored as 0.
        d.txtmon->setText("");
        d.SEXCOMBO->setCurrentText(" female ");
        d.txtNationality->setCurrentText(" Kenyan ");
        d.txtGname->setFocus();
        QTest::keyClick(d.txtGname, Qt::Key_F5);
    }
    EXPECT_EQ(p.Address1, "3 Lake View");
    EXPECT_EQ(p.GName, "Ravi");
    EXPECT_EQ(p.sex, "FEMALE");
    EXPECT_EQ(p.agemon, 0);
    EXPECT_EQ(p.nationality, "Kenyan");
    EXPECT_TRUE(p.detailsKnown);
    // A nationality not yet in the list is trimmed and added to nationmast when the dialog is
    // accepted.
    EXPECT_EQ(lab.text("select code from nationmast where code = 'Kenyan'"), "Kenyan");
    // Anything but the two words becomes MALE.
    frmlabPatient d;
    d.objLabpat = &p;
    d.show();
    d.SEXCOMBO->setCurrentText("F");
    QTest::mouseClick(d.cmdok, Qt::LeftButton);
    EXPECT_EQ(p.sex, "MALE");
}

TEST_P(Dialogs, TheRegionalNameFontIsNeverBelowEightPoints) {
    lab.setSetting("lbpatregion", "Y");
    auto settings = std::make_shared<base::Collection>();
    core::ReportSettingsCache() = settings;
    auto set = [&](const char* code, const char* value) {
        auto v = std::make_shared<core::clsrepoValue>();
        v->code = code;
        v->codevalue = value;
        // The earlier entry is removed first, so that the second pass replaces size 6 with 12
        // under the same code.
        if (settings->contains(code)) settings->remove(code);
        settings->add(v, code);
    };
    set("lbfntpname", "Liberation Serif");
    for (auto [size, expected] : {std::pair{"6", 8.0}, std::pair{"12", 12.0}}) {
        set("lbszepname", size);
        frmlabPatient d;
        d.show();
        EXPECT_EQ(d.txtname->font().pointSizeF(), expected) << size;
        EXPECT_EQ(d.txtname->font().family(), "Liberation Serif");
    }
    // The cache is shared by the whole process. Left filled, it would hand this font to later
    // tests.
    core::ReportSettingsCache().reset();
}

TEST_P(Dialogs, AdvanceDetailsComeBackOnHideOnly) {
    frmadvanceaccepttest d;
    d.treatdoctor = "D01";
    d.diagnosis = "fever";
    d.show();
    EXPECT_EQ(d.lbltreatingdoctor->text(), "Dr Mehta");
    EXPECT_EQ(d.txtdiag->text(), "fever");
    d.txtscheme->setText("Gold");
    d.close();
    // Closing the window copies nothing to the members, but the text stays in its field: the Hide
    // click further down delivers the same "Gold" without it being typed again.
    EXPECT_EQ(d.scheme, "");
    // An unknown code opens the consultant list; Esc there leaves nothing.
    d.txttreatdr->setText("D9");
    // Queued before the click, because the click does not return until the consultant list is
    // closed.
    whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::mouseClick(d.cmdsearch, Qt::LeftButton);
    EXPECT_EQ(d.txttreatdr->text(), "");
    EXPECT_EQ(d.lbltreatingdoctor->text(), "");
    d.txttreatdr->setText("D02");
    // D02 is a stored code, so its name is filled in directly and no list opens.
    QTest::mouseClick(d.cmdsearch, Qt::LeftButton);
    EXPECT_EQ(d.lbltreatingdoctor->text(), "Dr Bose");
    QTest::mouseClick(d.cmdhide, Qt::LeftButton);
    EXPECT_EQ(d.scheme, "Gold");
    EXPECT_EQ(d.treatdoctor, "D02");
    EXPECT_EQ(d.diagnosis, "fever");
}

INSTANTIATE_TEST_SUITE_P(Databases, Dialogs, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);
