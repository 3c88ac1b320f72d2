// Enter as Tab and the typing shortcuts on a data-entry form whose key-down handler
// calls them, as the screens do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "LocalDatabase.h"
#include "app/core/AppState.h"
#include "app/core/KeyHandling.h"
#include "app/core/QorNum.h"
#include "app/core/QorText.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/FocusKeyLayer.h"
#include "support/ScriptedPrompter.h"

namespace {

// A form with one of each kind of entry control. Qt's tab order follows the order of creation, so
// the order in the constructor decides where Enter leads: text1 to memo, amount to date, qty to
// ok.
struct EntryForm {
    QWidget w;
    QLineEdit* text1;
    QPlainTextEdit* memo;
    zvTextBox* amount;
    zvDate* date;
    QDateTimeEdit* dtp;
    QCheckBox* check;
    core::QorNum* qty;
    QPushButton* ok;
    EntryForm() {
        auto* lay = new QVBoxLayout(&w);
        text1 = new QLineEdit(&w);
        memo = new QPlainTextEdit(&w);
        amount = new zvTextBox(&w);
        amount->setIsNumeric(true);
        date = new zvDate(&w);
        dtp = new QDateTimeEdit(&w);
        check = new QCheckBox("Urgent", &w);
        qty = new core::QorNum(&w);
        ok = new QPushButton("OK", &w);
        for (QWidget* c :
             std::initializer_list<QWidget*>{text1, memo, amount, date, dtp, check, qty, ok}) {
            c->setMinimumHeight(20);
            lay->addWidget(c);
        }
        auto* keys = ui::FocusKeyLayer::install(&w);
        // The key code comes by reference. Enter is handled first, then the macros; a key that a
        // macro has used is set to 0 so that it does not count as typed as well.
        keys->setKeyDown([this](int& code, int shift) {
            core::EnterAsTab(&w, code);
            if (core::ExpandKeyMacro(&w, code, shift)) code = 0;
        });
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void focus(QWidget* c) {
        // Focus is given with the reason a Tab press would give, and the events are run so that
        // the change has settled before the next key is sent.
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    QWidget* focused() { return QApplication::focusWidget(); }
    // The date control is made of several boxes and the focus lies in one of them, so a widget
    // inside the control counts as the control itself.
    static bool inside(QWidget* control, QWidget* w) {
        return w == control || control->isAncestorOf(w);
    }
};

TEST(EnterAsTab, MovesOnFromEntryFieldsOnly) {
    EntryForm f;
    f.focus(f.text1);
    QTest::keyClick(f.focused(), Qt::Key_Return);
    EXPECT_EQ(f.focused(), f.memo);
    QTest::keyClicks(f.memo, "line");
    QTest::keyClick(f.memo, Qt::Key_Return);
    EXPECT_EQ(f.focused(), f.memo) << "Enter stays a new line in a multi-line box";
    EXPECT_EQ(f.memo->toPlainText(), "line\n");
    f.focus(f.amount);
    // The key is sent to whatever holds the focus, which for a composite control can be an inner
    // box.
    QTest::keyClick(f.focused(), Qt::Key_Return);
    EXPECT_TRUE(EntryForm::inside(f.date, f.focused()));
    f.focus(f.check);
    QTest::keyClick(f.focused(), Qt::Key_Return);
    // Enter does not leave a check box; the focus stays put.
    EXPECT_EQ(f.focused(), f.check);
    f.focus(f.qty);
    QTest::keyClick(f.focused(), Qt::Key_Return);
    EXPECT_EQ(f.focused(), f.ok);
    // -1 moves on whatever the key.
    f.focus(f.text1);
    // The function takes the code by reference, so a variable is needed. It comes back as -1,
    // unlike a key that is used up.
    int anyKey = -1;
    core::EnterAsTab(&f.w, anyKey);
    EXPECT_EQ(f.focused(), f.memo);
    EXPECT_EQ(anyKey, -1);
}

TEST(ExpandKeyMacro, AltDigitsSetTheDateControls) {
    EntryForm f;
    struct Case {
        base::DateTime shown;
        Qt::Key key;
        base::DateTime expected;
    };
    // Alt+6 gives the last day of the shown month at 23:59, Alt+5 its first day, Alt+3 the next
    // day and Alt+4 the day before. The dates sit on edges: February of a leap year, December, and
    // steps over the end and the start of a month.
    const std::array<Case, 5> cases{{
        {base::DateTime::fromParts(2024, 2, 10), Qt::Key_6,
         base::DateTime::fromParts(2024, 2, 29, 23, 59)},
        {base::DateTime::fromParts(2023, 12, 5), Qt::Key_6,
         base::DateTime::fromParts(2023, 12, 31, 23, 59)},
        {base::DateTime::fromParts(2024, 3, 31), Qt::Key_5, base::DateTime::fromParts(2024, 3, 1)},
        {base::DateTime::fromParts(2024, 3, 31), Qt::Key_3, base::DateTime::fromParts(2024, 4, 1)},
        {base::DateTime::fromParts(2024, 3, 1), Qt::Key_4, base::DateTime::fromParts(2024, 2, 29)},
    }};
    for (const auto& c : cases) {
        // Each case runs on the date control and again on Qt's own date-time editor, since the
        // shortcuts must give the same result on both.
        f.date->setValue(c.shown);
        f.focus(f.date->box(1));
        QTest::keyClick(f.focused(), c.key, Qt::AltModifier);
        EXPECT_EQ(f.date->value(), c.expected) << c.expected.toIso().toStdString();
        f.dtp->setDateTime(c.shown.toQDateTime());
        f.focus(f.dtp);
        QTest::keyClick(f.focused(), c.key, Qt::AltModifier);
        EXPECT_EQ(base::DateTime::fromQDateTime(f.dtp->dateTime()), c.expected);
    }
    f.date->setValue(base::DateTime::fromParts(2024, 3, 31));
    f.focus(f.date->box(1));
    QTest::keyClick(f.focused(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(f.date->value(), base::DateTime::today());
    // A date other than today is put back first, otherwise a shortcut that wrongly ran could not
    // be told from one that did nothing.
    f.date->setValue(base::DateTime::fromParts(2024, 3, 31));
    QTest::keyClick(f.focused(), Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.date->value(), base::DateTime::fromParts(2024, 3, 31))
        << "Alt+Shift is no shortcut";
}

TEST(ExpandKeyMacro, CtrlAndAltKeysInsertTheStoredTexts) {
    testsupport::TempProgramFolder folder;
    OPEN_LOCAL_DATABASE_OR_SKIP(conn, folder);
    conn->execute(
        "create table macrotable (cntrl varchar(4), mkey varchar(1), descr varchar(200))");
    conn->execute("insert into macrotable values ('ALT', 'H', 'Haemoglobin')");
    conn->execute("insert into macrotable values ('CTRL', 'R', 'Report follows')");
    conn->execute("insert into macrotable values ('ALT', 'E', NULL)");
    // The macros are looked up through the program's shared connection. It is reset at the end of
    // the test so that no later test uses a database whose folder is gone.
    core::app().sharedConnection = conn;
    EntryForm f;
    f.focus(f.text1);
    f.text1->setText("Hb: ");
    // The macro text goes in at the caret, so the caret is put at the end, with nothing selected.
    f.text1->end(false);
    QTest::keyClick(f.text1, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(f.text1->text(), "Hb: Haemoglobin") << "Ctrl also takes an ALT row";
    f.text1->setText("x");
    f.text1->end(false);
    QTest::keyClick(f.text1, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(f.text1->text(), "xReport follows");
    f.text1->setText("y");
    f.text1->end(false);
    // The direct calls pass the modifier as a number, 4 for Alt and 2 for Ctrl. The row for R is
    // stored under CTRL, so Alt finds nothing, while Ctrl+H above did find an ALT row.
    EXPECT_FALSE(core::ExpandKeyMacro(&f.w, 'R', 4)) << "Alt never takes a CTRL row";
    EXPECT_EQ(f.text1->text(), "y");
    f.text1->setText("remove me");
    f.text1->selectAll();
    // The stored text for E is NULL and is taken as an empty text. It still replaces the
    // selection, which is why everything was selected first.
    QTest::keyClick(f.text1, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(f.text1->text(), "") << "an empty text takes the selection away";
    // A key whose character is a quote is looked up safely and finds nothing.
    EXPECT_FALSE(core::ExpandKeyMacro(&f.w, '\'', 2));
    f.focus(f.memo);
    QTest::keyClick(f.memo, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(f.memo->toPlainText(), "Haemoglobin");
    // The numeric box is no standard text box.
    f.focus(f.amount);
    EXPECT_FALSE(core::ExpandKeyMacro(&f.w, 'H', 2));
    core::app().sharedConnection.reset();
}

TEST(ExpandKeyMacro, ADatabaseWithoutTheTableInsertsNothing) {
    // The shared connection before the start-up opened it: every statement fails.
    core::app().sharedConnection.reset();
    EntryForm f;
    f.focus(f.text1);
    f.text1->setText("abc");
    // The missing connection must end in a plain false, with the text left as it was.
    EXPECT_FALSE(core::ExpandKeyMacro(&f.w, 'H', 2));
    EXPECT_EQ(f.text1->text(), "abc");
    QTest::keyClick(f.text1, Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(f.text1->text().contains("Haemoglobin"));
    testsupport::TempProgramFolder folder;
    OPEN_LOCAL_DATABASE_OR_SKIP(conn, folder);
    // Now there is a working connection, but its database has no macrotable, so the look-up itself
    // fails and must again insert nothing.
    core::app().sharedConnection = conn;
    EXPECT_FALSE(core::ExpandKeyMacro(&f.w, 'H', 2));
    // Only the start of the text is compared, because the real Alt+H above may have left something
    // behind it.
    EXPECT_EQ(f.text1->text().left(3), "abc");
    core::app().sharedConnection.reset();
}

}  // namespace

namespace {

TEST(EnterAsTab, MovesOnFromAYesNoFieldWithoutComplaining) {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* urgent = new core::QorText(&w);
    // Format 1 makes this the yes/no field: a typed N becomes NO.
    urgent->setFormat(1);
    auto* next = new QLineEdit(&w);
    lay->addWidget(urgent);
    lay->addWidget(next);
    ui::FocusKeyLayer::install(&w)->setKeyDown([&](int& code, int) { core::EnterAsTab(&w, code); });
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    testsupport::ScriptedPrompter prompts;  // any message would fail the test
    // The focus goes to the inner text box, where a user would type; Enter must then leave the
    // whole control and reach the line edit after it.
    urgent->textBox()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(urgent->textBox(), Qt::Key_N);
    QTest::keyClick(urgent->textBox(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(urgent->text(), "NO");
    // Leaving the field must not have asked or told the user anything.
    EXPECT_TRUE(prompts.asked().empty());
}

}  // namespace
