// The text and number entry controls typed into as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/core/QorNum.h"
#include "app/core/QorText.h"
#include "support/ScriptedPrompter.h"

namespace {

// Shows the control and a spare line edit in one window, so that a test can type into the control
// and move the focus away from it. Both are children of w, which deletes them.
template <class Control>
struct Host {
    QWidget w;
    Control* c;
    QLineEdit* other;
    Host() {
        c = new Control(&w);
        c->setObjectName("QorText1");
        other = new QLineEdit(&w);
        other->move(0, 60);
        w.show();
        w.activateWindow();
        // A window that is not active gives its children no focus, so focus() has to come after
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        focus();
    }
    // Keys go to the line edit inside the control, which is found by its object name; findChild
    // gives null when no child has that name.
    QLineEdit* box() { return c->template findChild<QLineEdit*>("Text1"); }
    void focus() {
        box()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Leaves an empty box with the cursor at the start. The text goes in through the control's own
    // setText, so signals may be raised on the way.
    void clear() {
        c->setText(QString());
        box()->setCursorPosition(0);
    }
};

TEST(QorText, LetterCaseRulesApplyAsTyped) {
    Host<core::QorText> h;
    EXPECT_EQ(h.c->text(), "QorText") << "a new control shows its name";
    h.c->setTextFormat(core::QorText::Upper);
    h.clear();
    QTest::keyClicks(h.box(), "ab");
    EXPECT_EQ(h.box()->text(), "AB");
    EXPECT_EQ(h.c->text(), "AB");
    h.c->setTextFormat(core::QorText::CodeForm);
    h.clear();
    // The hyphen and the blank are dropped and the letters raised, so "a-b x" ends as "ABX".
    QTest::keyClicks(h.box(), "a-b x");
    EXPECT_EQ(h.c->text(), "ABX");
    h.c->setTextFormat(core::QorText::Title);
    h.clear();
    QTest::keyClicks(h.box(), "hELLO wORLD");
    EXPECT_EQ(h.c->text(), "Hello World");
    // Only a blank starts a new word here: the letters after the quote and the hyphen are lowered,
    // not raised.
    EXPECT_EQ(core::QorText::GetFormattedText("o'NEIL-SMITH"), "O'neil-smith");
}

TEST(QorText, TypingAtTheStartGoesInFrontAndBackspaceThereRemovesNothing) {
    Host<core::QorText> h;
    h.c->setText("ab");
    h.box()->setCursorPosition(0);
    QTest::keyClick(h.box(), Qt::Key_X);
    EXPECT_EQ(h.c->text(), "xab");
    h.box()->setCursorPosition(0);
    QTest::keyClick(h.box(), Qt::Key_Backspace);
    EXPECT_EQ(h.c->text(), "xab");
    // The cursor stands between a and b of "xab", so Backspace takes the a.
    h.box()->setCursorPosition(2);
    QTest::keyClick(h.box(), Qt::Key_Backspace);
    EXPECT_EQ(h.c->text(), "xb");
    // A selection is replaced by the typed character alone.
    h.c->setText("hello");
    // Selects "el". The box ends as "x" and not as "hxlo".
    h.box()->setSelection(1, 2);
    QTest::keyClick(h.box(), Qt::Key_X);
    EXPECT_EQ(h.c->text(), "x");
}

TEST(QorText, SingleQuoteIsRefusedOnlyWhenQuotesAreNotAllowed) {
    Host<core::QorText> h;
    h.c->setAllowQuotes(false);
    h.clear();
    testsupport::ScriptedPrompter prompts;
    // Expected before any key is sent, since the message comes up in the middle of the typing.
    prompts.expectMessage(
        "The Software Does Not Support ' (Single Quote), You Can Use ` (Reverse Quote Instead)");
    QTest::keyClicks(h.box(), "O'Neil");
    // Only the quote is lost; the letters typed after the message are still taken.
    EXPECT_EQ(h.c->text(), "ONeil");
    EXPECT_EQ(prompts.messages().size(), 1);
    h.c->setAllowQuotes(true);
    h.clear();
    QTest::keyClicks(h.box(), "O'Neil");
    EXPECT_EQ(h.c->text(), "O'Neil");
}

TEST(QorText, YesNoFieldTakesYOrNOnly) {
    Host<core::QorText> h;
    // Format 1 makes the box a yes or no field, which starts at YES.
    h.c->setFormat(1);
    EXPECT_EQ(h.box()->text(), "YES");
    QTest::keyClick(h.box(), Qt::Key_N);
    EXPECT_EQ(h.box()->text(), "NO");
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("PLEASE ENTER YES OR NO");
    QTest::keyClick(h.box(), Qt::Key_X);
    EXPECT_EQ(h.box()->text(), "NO");
    // A text that is neither answer does not keep the NO already there: it sets the field to YES.
    h.c->setText("maybe");
    EXPECT_EQ(h.box()->text(), "YES");
}

TEST(QorText, ShiftF3CyclesTheCaseOfTheSelection) {
    Host<core::QorText> h;
    h.c->setText("a word here");
    // Selects "word" once for all three presses. Each press must leave the selection in place, or
    // the next would have nothing to change: word, WORD, word, Word.
    const auto select = [&] { h.box()->setSelection(2, 4); };
    select();
    QTest::keyClick(h.box(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(h.c->text(), "a WORD here");
    QTest::keyClick(h.box(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(h.c->text(), "a word here");
    QTest::keyClick(h.box(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(h.c->text(), "a Word here");
    EXPECT_EQ(h.box()->selectedText(), "Word");
}

TEST(QorText, EventsReportZeroAndALockedBoxRaisesNone) {
    Host<core::QorText> h;
    QSignalSpy keyDown(h.c, &core::QorText::KeyDown);
    QSignalSpy keyPress(h.c, &core::QorText::KeyPress);
    QSignalSpy change(h.c, &core::QorText::Change);
    h.clear();
    // Drops whatever the clearing raised, so that the count below comes from the typed key alone.
    change.clear();
    QTest::keyClick(h.box(), Qt::Key_A);
    ASSERT_EQ(keyPress.count(), 1);
    EXPECT_EQ(keyPress[0][0].toInt(), 0);
    // KeyDown carries the key's code, 65 for A, while KeyPress carries 0 for the same key.
    EXPECT_EQ(keyDown[0][0].toInt(), 65);
    EXPECT_GE(change.count(), 1);
    h.c->setLocked(true);
    keyDown.clear();
    keyPress.clear();
    change.clear();
    QTest::keyClick(h.box(), Qt::Key_B);
    // Changes the inner box without a key, so a locked control must also keep quiet about a change
    // it did not get from typing.
    h.box()->setText("changed");
    EXPECT_EQ(keyDown.count() + keyPress.count() + change.count(), 0);
}

TEST(QorText, HighlightsWhileFocused) {
    Host<core::QorText> h;
    EXPECT_EQ(h.box()->palette().color(QPalette::Base), QColor(210, 240, 251));
    h.other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(h.box()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(QorNum, TypesDigitsUpToTheDecimalsAllowed) {
    Host<core::QorNum> h;
    h.c->setDecimals(2);
    EXPECT_EQ(h.c->text(), "0");
    h.focus();
    // The 0 must be selected, so that the first digit typed replaces it. Of "1.234" the 4 is
    // refused as a third decimal.
    EXPECT_TRUE(h.box()->hasSelectedText());
    QTest::keyClicks(h.box(), "1.234");
    EXPECT_EQ(h.c->text(), "1.23");
    // The letter is refused, and so is a second point.
    QTest::keyClicks(h.box(), "a.");
    EXPECT_EQ(h.c->text(), "1.23");
}

TEST(QorNum, PointMinusAndBackspace) {
    Host<core::QorNum> h;
    h.c->setText(5);
    h.box()->setCursorPosition(1);
    QTest::keyClick(h.box(), Qt::Key_Period);
    QTest::keyClick(h.box(), Qt::Key_Minus);
    EXPECT_EQ(h.c->text(), "5") << "no decimals, no negatives";
    h.c->setAllowNegative(true);
    // The cursor is behind the 5, yet the minus goes in front of it. A second minus neither adds a
    // sign nor takes the first away, and a 0 takes none.
    QTest::keyClick(h.box(), Qt::Key_Minus);
    EXPECT_EQ(h.c->text(), "-5");
    QTest::keyClick(h.box(), Qt::Key_Minus);
    EXPECT_EQ(h.c->text(), "-5");
    h.c->setText(0);
    QTest::keyClick(h.box(), Qt::Key_Minus);
    EXPECT_EQ(h.c->text(), "0");
    h.c->setText(7);
    h.box()->setCursorPosition(1);
    // Removing the last digit leaves 0 and not an empty box, with the cursor behind it.
    QTest::keyClick(h.box(), Qt::Key_Backspace);
    EXPECT_EQ(h.c->text(), "0");
    EXPECT_EQ(h.box()->cursorPosition(), 1);
    // A digit typed at the very start goes in front.
    h.c->setText(5);
    h.box()->setCursorPosition(0);
    QTest::keyClick(h.box(), Qt::Key_1);
    EXPECT_EQ(h.c->text(), "15");
    h.box()->setCursorPosition(0);
    QTest::keyClick(h.box(), Qt::Key_Backspace);
    EXPECT_EQ(h.c->text(), "15");
}

TEST(QorNum, WritesValuesWithTheirDecimals) {
    struct Case {
        base::Value v;
        int decimals;
        const char* shown;
    };
    // With no decimals a half goes to the even neighbour, 2.5 to 2 and 3.5 to 4, while 7.125 with
    // two decimals goes up to 7.13. A whole number gets no zeros added, a text that is no number
    // gives 0, and -1 leaves 1.5 as it is.
    const std::array<Case, 7> cases{{{2.5, 0, "2"},
                                     {3.5, 0, "4"},
                                     {12.5, 2, "12.50"},
                                     {12, 2, "12"},
                                     {"abc", 2, "0"},
                                     {"7.125", 2, "7.13"},
                                     {1.5, -1, "1.5"}}};
    for (const auto& c : cases)
        EXPECT_EQ(core::QorNum::formatValue(c.v, c.decimals), c.shown) << c.shown;
    Host<core::QorNum> h;
    QSignalSpy keyPress(h.c, &core::QorNum::KeyPress);
    QTest::keyClick(h.box(), Qt::Key_3);
    ASSERT_EQ(keyPress.count(), 1);
    EXPECT_EQ(keyPress[0][0].toInt(), 0);
}

}  // namespace
