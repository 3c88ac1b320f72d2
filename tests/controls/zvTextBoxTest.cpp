// The numeric text box on a small host form: typed keys, pasted texts and the
// host's own writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "controls/numericbox/zvTextBox.h"
#include "support/ScriptedPrompter.h"

namespace {

struct TextBoxHost {
    QWidget w;
    zvTextBox* box;
    QLineEdit* other;
    TextBoxHost(int decimals, bool allowNegative) {
        box = new zvTextBox(&w);
        box->setObjectName("txtAmount");
        box->setIsNumeric(true);
        box->setDecimalPlaces(decimals);
        box->setAllowNegative(allowNegative);
        other = new QLineEdit(&w);
        other->move(0, 40);
        w.show();
        box->setFocus();
        QApplication::processEvents();
    }
    QLineEdit* inner() { return box->findChild<QLineEdit*>("TextBox"); }
    void paste(const QString& text) {
        inner()->selectAll();
        QApplication::clipboard()->setText(text);
        inner()->paste();
    }
};

TEST(zvTextBox, ANegativeIsRefusedAloudWhereNegativesAreNotAllowed) {
    testsupport::ScriptedPrompter prompts;
    TextBoxHost h(1, false);
    h.box->setText("-3");
    EXPECT_EQ(h.box->text(), "0") << "the host's own write is not told to the user";
    h.box->setText("7.5");
    prompts.expectMessage("A negative number cannot be entered here.");
    h.paste("-12.5");
    EXPECT_EQ(h.box->text(), "7.5") << "the amount must not turn positive";
    prompts.expectMessage("A negative number cannot be entered here.");
    h.paste("5-");
    EXPECT_EQ(h.box->text(), "7.5");
    prompts.expectMessage("A negative number cannot be entered here.");
    QTest::keyClick(h.inner(), Qt::Key_Minus);
    EXPECT_EQ(h.box->text(), "7.5");
    TextBoxHost n(1, true);
    n.paste("-12.5");
    EXPECT_EQ(n.box->text(), "-12.5");
    n.paste("5-");
    EXPECT_EQ(n.box->text(), "-5");
}

struct NormCase {
    const char* text;
    int decimals;
    bool negative;
    const char* expected;
};

class zvTextBoxNormalise : public ::testing::TestWithParam<NormCase> {};

TEST_P(zvTextBoxNormalise, WritesAnyTextAsTheNumberItSpells) {
    const NormCase c = GetParam();
    TextBoxHost h(c.decimals, c.negative);
    h.box->setText("1");
    h.paste(QString::fromUtf8(c.text));
    EXPECT_EQ(h.box->text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(h.inner()->cursorPosition(), h.box->text().size());
    EXPECT_FALSE(h.inner()->hasSelectedText());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, zvTextBoxNormalise,
    ::testing::Values(NormCase{"12.345", 2, false, "12.34"}, NormCase{"12.", 0, false, "12"},
                      NormCase{"12.", 2, false, "12."}, NormCase{"abc", 2, false, "0"},
                      NormCase{"12a", 2, false, "12"}, NormCase{"1.2.3", 2, false, "1.2"},
                      NormCase{"", 2, false, "0"}, NormCase{"1e3", 0, false, "1000"},
                      NormCase{"5-", 0, true, "-5"}, NormCase{"-3-", 0, true, "-3"},
                      NormCase{"04", 0, false, "4"}, NormCase{"007.5", 2, false, "7.5"},
                      NormCase{"00", 0, false, "0"}, NormCase{"0.5", 2, false, "0.5"},
                      NormCase{"-04", 0, true, "-4"}, NormCase{"100", 0, false, "100"}));

TEST(zvTextBox, KeyFilterTakesDigitsOnePointAndOneMinus) {
    TextBoxHost h(2, true);
    h.box->setText("");
    EXPECT_EQ(h.box->text(), "0");
    h.inner()->selectAll();
    QTest::keyClicks(h.inner(), "1a.2.3-4");
    EXPECT_EQ(h.box->text(), "-1.23")
        << "second point refused, third decimal cut, minus to the front";
    QTest::keyClick(h.inner(), Qt::Key_Minus);
    EXPECT_EQ(h.box->text(), "-1.23") << "a second minus is refused";
    QTest::keyClick(h.inner(), Qt::Key_Return);
    EXPECT_EQ(h.box->text(), "-1.23");
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("A negative number cannot be entered here.");
    TextBoxHost whole(0, false);
    whole.inner()->selectAll();
    QTest::keyClicks(whole.inner(), "5.-6");
    EXPECT_EQ(whole.box->text(), "56");
    // The first key typed over the selection stays: -3 and .5 come out as typed.
    TextBoxHost signedBox(2, true);
    signedBox.inner()->selectAll();
    QTest::keyClicks(signedBox.inner(), "-3");
    EXPECT_EQ(signedBox.box->text(), "-3");
    signedBox.inner()->selectAll();
    QTest::keyClicks(signedBox.inner(), ".5");
    EXPECT_EQ(signedBox.box->text(), "0.5");
    signedBox.inner()->selectAll();
    QTest::keyClicks(signedBox.inner(), "-.25");
    EXPECT_EQ(signedBox.box->text(), "-0.25");
}

// A box emptied with Backspace holds 0 again, the caret after it: what is typed then
// is the number, without the 0 before it.
TEST(zvTextBox, WhatIsTypedIntoAnEmptiedBoxIsTheNumber) {
    TextBoxHost h(0, false);
    h.box->setText("35");
    h.inner()->setCursorPosition(2);
    QTest::keyClick(h.inner(), Qt::Key_Backspace);
    QTest::keyClick(h.inner(), Qt::Key_Backspace);
    EXPECT_EQ(h.box->text(), "0");
    QTest::keyClicks(h.inner(), "22");
    EXPECT_EQ(h.box->text(), "22");
}

TEST(zvTextBox, TabLeavesANumericBox) {
    TextBoxHost h(2, false);
    QApplication::setActiveWindow(&h.w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.w));
    h.box->setFocus();
    QTest::keyClicks(h.inner(), "12");
    QTest::keyClick(h.inner(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), h.other);
    EXPECT_EQ(h.box->text(), "12");
}

TEST(zvTextBox, RaisesChangeOncePerOutsideChange) {
    TextBoxHost h(1, false);
    QSignalSpy changes(h.box, &zvTextBox::Change);
    h.box->setText("7.50");
    EXPECT_EQ(h.box->text(), "7.5");
    EXPECT_EQ(changes.count(), 1);
    h.inner()->selectAll();
    QTest::keyClick(h.inner(), Qt::Key_Backspace);
    EXPECT_EQ(h.box->text(), "0");
    EXPECT_EQ(changes.count(), 2);
}

TEST(zvTextBox, NumericModeRightAlignsAndPlainModeTakesAnything) {
    QWidget w;
    zvTextBox box(&w);
    EXPECT_EQ(box.text(), "Text1");
    EXPECT_EQ(box.alignment(), 0);
    box.setText("a'b-c");
    EXPECT_EQ(box.text(), "a'b-c");
    box.setIsNumeric(true);
    EXPECT_EQ(box.alignment(), 1);
    box.setIsNumeric(false);
    EXPECT_EQ(box.alignment(), 1) << "switching it off keeps the alignment";
    box.setMaxLength(5);
    EXPECT_EQ(box.maxLength(), 5);
    w.show();
    box.resize(100, 30);
    EXPECT_EQ(box.textBox()->height(), 28);
    EXPECT_EQ(box.textBox()->width(), 100);
}

TEST(zvTextBox, ALayoutGivesTheBoxTheHeightItsTextNeeds) {
    QWidget page;
    auto* form = new QFormLayout(&page);
    auto* box = new zvTextBox(&page);
    box->setIsNumeric(true);
    box->setText("1");
    form->addRow("Round Off to nearest Rupees", box);
    page.resize(500, 100);
    page.show();
    QApplication::processEvents();
    EXPECT_GE(box->textBox()->height(), box->textBox()->sizeHint().height());
}

}  // namespace
