// The key and focus layer driven as a person uses a screen: keys typed with QTest
// into a small form, the focus moving between its fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/ChildWindowCloser.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace {

struct Form {
    QWidget w;
    QLineEdit* text1;
    QPlainTextEdit* memo;
    QComboBox* combo;
    QCheckBox* check;
    QLineEdit* text2;
    QPushButton* ok;
    QPushButton* cancel;
    Form() {
        auto* lay = new QVBoxLayout(&w);
        text1 = new QLineEdit(&w);
        text1->setObjectName("Text1");
        memo = new QPlainTextEdit(&w);
        memo->setObjectName("txtMemo");
        combo = new QComboBox(&w);
        combo->setObjectName("Combo1");
        combo->addItems({"A", "B"});
        check = new QCheckBox("Check", &w);
        check->setObjectName("Check1");
        text2 = new QLineEdit(&w);
        text2->setObjectName("Text2");
        ok = new QPushButton("OK", &w);
        ok->setObjectName("cmdOK");
        cancel = new QPushButton("Cancel", &w);
        cancel->setObjectName("cmdCancel");
        for (QWidget* c :
             std::initializer_list<QWidget*>{text1, memo, combo, check, text2, ok, cancel})
            lay->addWidget(c);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void focus(QWidget* c) {
        c->setFocus();
        QApplication::processEvents();
    }
};

TEST(FocusKeyLayer, KeyPreviewSeesSystemCodesAndShiftMaskBeforeTheControl) {
    Form f;
    auto* keys = ui::FocusKeyLayer::install(&f.w);
    EXPECT_EQ(keys, ui::FocusKeyLayer::install(&f.w));
    std::vector<std::pair<int, int>> seen;
    keys->setKeyDown([&](int& code, int shift) {
        // The modifier keys come as key downs of their own (16 Shift, 18 Alt).
        if (code == ui::vbKey::Shift || code == ui::vbKey::Menu) return;
        seen.emplace_back(code, shift);
        if (code == ui::vbKey::F1) code = 0;  // the screen takes F1 itself
        if (code == 'X' && shift == ui::vbShift::Ctrl) code = 0;
    });
    f.focus(f.text1);
    QTest::keyClick(f.text1, Qt::Key_F1);
    QTest::keyClick(f.text1, Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier);
    QTest::keyClick(f.text1, Qt::Key_Escape);
    QTest::keyClick(f.text1, Qt::Key_Return);
    QTest::keyClick(f.text1, Qt::Key_7);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_pair(112, 0));
    EXPECT_EQ(seen[1], std::make_pair(65, 1 + 4));
    EXPECT_EQ(seen[2], std::make_pair(27, 0));
    EXPECT_EQ(seen[3], std::make_pair(13, 0));
    EXPECT_EQ(seen[4], std::make_pair(55, 0));
    EXPECT_TRUE(f.text1->text().endsWith("7"));
}

TEST(FocusKeyLayer, KeyPressCanDropOrReplaceTheTypedCharacter) {
    Form f;
    auto* keys = ui::FocusKeyLayer::install(&f.w);
    keys->setKeyPress([](int& ascii) {
        if (ascii == '\'')
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    f.focus(f.text1);
    QTest::keyClicks(f.text1, "ab'c");
    EXPECT_EQ(f.text1->text(), "ABC");
}

TEST(FocusKeyLayer, EnterMovesOnOutsideMultiLineBoxesOnly) {
    Form f;
    ui::FocusKeyLayer::install(&f.w)->setEnterAsTab(true);
    f.focus(f.text1);
    QTest::keyClick(f.text1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
    // Enter stays a new line in the memo.
    QTest::keyClicks(f.memo, "a");
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, "b");
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
    EXPECT_EQ(f.memo->toPlainText(), "a\nb");
    f.focus(f.combo);
    QTest::keyClick(f.combo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.check);
    // A check box and a button are left alone.
    QTest::keyClick(f.check, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.check);
    int clicks = 0;
    QObject::connect(f.ok, &QPushButton::clicked, [&] { ++clicks; });
    f.focus(f.ok);
    QTest::keyClick(f.ok, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), f.ok);
    EXPECT_EQ(clicks, 1);
}

TEST(FocusKeyLayer, EnterSkipsDisabledAndHiddenFields) {
    Form f;
    ui::FocusKeyLayer::install(&f.w)->setEnterAsTab(true);
    f.memo->setEnabled(false);
    f.combo->hide();
    f.check->setEnabled(false);
    f.focus(f.text1);
    QTest::keyClick(f.text1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.text2);
}

TEST(FocusKeyLayer, ValidatorKeepsTheFocusUnlessCancelIsPressed) {
    Form f;
    auto* keys = ui::FocusKeyLayer::install(&f.w);
    ui::setCausesValidation(f.cancel, false);
    int checks = 0;
    keys->setValidator(f.text1, [&](bool strict) {
        ++checks;
        return !strict || !f.text1->text().isEmpty();
    });
    int okClicks = 0, cancelClicks = 0;
    QObject::connect(f.ok, &QPushButton::clicked, [&] { ++okClicks; });
    QObject::connect(f.cancel, &QPushButton::clicked, [&] { ++cancelClicks; });

    f.focus(f.text1);
    QTest::keyClick(f.text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.text1) << "an empty field keeps the focus";
    EXPECT_EQ(checks, 1);

    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f.text1);
    EXPECT_EQ(okClicks, 0) << "the click that failed validation does not press the button";

    QTest::mouseClick(f.cancel, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f.cancel);
    EXPECT_EQ(cancelClicks, 1);

    f.focus(f.text1);
    QTest::keyClicks(f.text1, "x");
    QTest::keyClick(f.text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
}

// Checks that move the focus themselves, or refuse while another field refuses
// too, must not start a round of leaves: each leave is checked once.
TEST(FocusKeyLayer, ChecksThatMoveTheFocusNeverTradeItBetweenFields) {
    Form f;
    auto* keys = ui::FocusKeyLayer::install(&f.w);
    int checks1 = 0, checks2 = 0;
    keys->setValidator(f.text1, [&](bool) {
        ++checks1;
        f.text2->setFocus();  // as a hook that shows the user another field
        return false;
    });
    keys->setValidator(f.text2, [&](bool) {
        ++checks2;
        return !f.text2->text().isEmpty();
    });
    f.focus(f.text1);
    QTest::keyClick(f.text1, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.text1);
    EXPECT_EQ(checks1, 1);
    EXPECT_EQ(checks2, 0) << "the check's own focus moves are no leaving";
    EXPECT_EQ(f.text1->text(), "ab") << "keys typed after the refused Tab stay in the field";

    // A leave whose check waits is checked before the next click takes effect.
    int okClicks = 0;
    QObject::connect(f.ok, &QPushButton::clicked, [&] { ++okClicks; });
    keys->setValidator(f.text1, {});
    f.text2->clear();
    f.focus(f.text2);
    f.ok->setFocus();  // no event loop turn between the move and the click
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(checks2, 1);
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.text2);
}

// A field whose child window is hidden while it holds the focus (as the frame
// maximises it) was not left by the user: its check waits for a real leave. A
// field hidden itself is checked as it loses the keyboard.
TEST(FocusKeyLayer, AFieldHiddenWithItsChildWindowIsNotChecked) {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* area = new QMdiArea(&w);
    auto* other = new QLineEdit(&w);
    lay->addWidget(area);
    lay->addWidget(other);
    auto* screen = new QWidget;
    auto* field = new QLineEdit(screen);
    new QLineEdit(screen);
    QMdiSubWindow* sub = area->addSubWindow(screen);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* keys = ui::FocusKeyLayer::install(screen);
    int checks = 0;
    keys->setValidator(field, [&](bool) {
        ++checks;
        return true;
    });
    field->setFocus();
    QApplication::processEvents();
    sub->hide();
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), field);
    EXPECT_EQ(checks, 0);

    sub->show();
    field->setFocus();
    QApplication::processEvents();
    field->hide();
    QApplication::processEvents();
    EXPECT_EQ(checks, 1);
}

// Esc closes the screen (or its child window) while a field with a check holds
// the focus: the user did not leave the field, so its check runs neither while the
// window closes nor once it is gone, whatever it would do: show a message (which
// the user answers with Esc or Enter) or refuse the leave. The program goes on,
// the window closed, with no message left open.
TEST(FocusKeyLayer, EscClosingItsWindowRunsNoCheckOfTheFieldWithTheFocus) {
    struct Case {
        const char* name;
        bool message;       // the check shows a message; else it refuses
        Qt::Key answer;     // the key that answers the message
        bool closesWindow;  // Esc closes the child window, not the screen in it
    };
    const Case cases[] = {
        {"a message answered by Esc", true, Qt::Key_Escape, false},
        {"a message answered by Enter", true, Qt::Key_Return, false},
        {"a refusal", false, Qt::Key_unknown, false},
        {"a message, the child window closed", true, Qt::Key_Return, true},
        {"a refusal, the child window closed", false, Qt::Key_unknown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget frame;
        auto* lay = new QVBoxLayout(&frame);
        auto* area = new QMdiArea(&frame);
        lay->addWidget(area);
        // A screen behind, which takes the keyboard once the other one is gone.
        area->addSubWindow(new QLineEdit)->show();
        auto* screen = new QWidget;
        auto* screenLay = new QVBoxLayout(screen);
        auto* field = new QLineEdit(screen);
        screenLay->addWidget(field);
        screenLay->addWidget(new QLineEdit(screen));
        QPointer<QMdiSubWindow> sub = area->addSubWindow(screen);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        ui::CloseChildWindowWithScreen(screen, sub);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        sub->show();
        area->setActiveSubWindow(sub);
        auto* keys = ui::FocusKeyLayer::install(screen);
        keys->setKeyDown([&](int& key, int) {
            if (key != ui::vbKey::Escape) return;
            key = 0;
            if (c.closesWindow)
                sub->close();
            else
                screen->close();
        });
        int checks = 0;
        keys->setValidator(field, [&](bool) {
            ++checks;
            if (c.message) ui::msgBox(QStringLiteral("Please give a valid name"));
            return false;
        });
        field->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), field);

        // A message that shows is answered as the user would.
        int shown = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ++shown;
                QTest::keyClick(box, c.answer);
            }
        });
        answer.start(20);
        QTest::keyClick(field, Qt::Key_Escape);
        for (int i = 0; i < 100 && sub; ++i) QTest::qWait(10);
        answer.stop();
        EXPECT_FALSE(sub) << "the child window closed with its screen";
        EXPECT_EQ(checks, 0);
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
}

// Esc does what the screen gives it to do (its Exit) unless the screen's key
// handler takes the key, or an editor open in a list's cell has the keyboard: that
// Esc ends the edit and no more.
TEST(FocusKeyLayer, EscDoesTheScreensExitUnlessTheKeyHandlerOrACellEditorTakesIt) {
    Form f;
    auto* list = new QTableWidget(2, 2, &f.w);
    list->setItem(0, 0, new QTableWidgetItem(QStringLiteral("A")));
    f.w.layout()->addWidget(list);
    auto* keys = ui::FocusKeyLayer::install(&f.w);
    int exits = 0;
    bool handlerTakes = false;
    keys->setEscape([&] { ++exits; });
    keys->setKeyDown([&](int& key, int) {
        if (handlerTakes && key == ui::vbKey::Escape) key = 0;
    });
    const struct {
        const char* where;
        bool inList;
        bool handlerTakes;
        bool editing;
        int exits;
    } cases[] = {
        {"a text box", false, false, false, 1},
        {"a text box whose screen takes Esc itself", false, true, false, 0},
        {"a list", true, false, false, 1},
        {"an editor in a list's cell", true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        exits = 0;
        handlerTakes = c.handlerTakes;
        QWidget* at = c.inList ? static_cast<QWidget*>(list) : f.text1;
        f.focus(at);
        if (c.editing) {
            list->setCurrentCell(0, 0);
            list->editItem(list->item(0, 0));
            QApplication::processEvents();
            at = QApplication::focusWidget();
            ASSERT_TRUE(at && list->isAncestorOf(at) && at != list->viewport());
        }
        QTest::keyClick(at, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(exits, c.exits);
        if (c.editing) {
            EXPECT_EQ(QApplication::focusWidget(), list) << "the edit ended";
        }
    }
}

// A press refused by a check whose release never reached the button (it went to
// the message box the check showed) must not cost the next click.
TEST(FocusKeyLayer, TheClickAfterARefusedPressWhoseReleaseWentElsewhereCounts) {
    Form f;
    auto* keys = ui::FocusKeyLayer::install(&f.w);
    keys->setValidator(f.text1, [&](bool strict) { return !strict || !f.text1->text().isEmpty(); });
    int okClicks = 0;
    QObject::connect(f.ok, &QPushButton::clicked, [&] { ++okClicks; });
    f.focus(f.text1);
    QTest::mousePress(f.ok, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.text1);
    QTest::keyClicks(f.text1, "A1");
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(okClicks, 1) << "the first click after the refusal presses the button";
    EXPECT_EQ(QApplication::focusWidget(), f.ok);
}

TEST(FocusKeyLayer, CompositeControlsSayHowTheyTakeEnter) {
    QWidget w;
    auto* composite = new QWidget(&w);
    composite->setProperty(ui::kEnterAsTabProperty, true);
    auto* inner = new QLineEdit(composite);
    auto* plain = new QLineEdit(&w);
    auto* memo = new QPlainTextEdit(&w);
    auto* optOut = new QWidget(&w);
    optOut->setProperty(ui::kEnterAsTabProperty, false);
    auto* innerOut = new QLineEdit(optOut);
    EXPECT_TRUE(ui::takesEnterAsTab(inner));
    EXPECT_FALSE(ui::isStandardTextBox(inner));
    EXPECT_TRUE(ui::isStandardTextBox(plain));
    EXPECT_FALSE(ui::takesEnterAsTab(memo));
    EXPECT_FALSE(ui::takesEnterAsTab(innerOut));
}

TEST(KeyCodes, MapQtKeysToTheSystemsCodesAndBack) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code;
    };
    const std::array<Case, 9> cases{{{Qt::Key_Return, {}, 13},
                                     {Qt::Key_Enter, Qt::KeypadModifier, 13},
                                     {Qt::Key_Escape, {}, 27},
                                     {Qt::Key_F1, {}, 112},
                                     {Qt::Key_F12, {}, 123},
                                     {Qt::Key_5, {}, 53},
                                     {Qt::Key_5, Qt::KeypadModifier, 101},
                                     {Qt::Key_Z, {}, 90},
                                     {Qt::Key_Right, {}, 39}}};
    for (const auto& c : cases) {
        EXPECT_EQ(ui::vbKeyCode(c.key, c.mods), c.code) << c.code;
        EXPECT_EQ(ui::qtKeyOf(c.code), c.code == 13 ? Qt::Key_Return : c.key) << c.code;
    }
    EXPECT_EQ(ui::vbShiftState(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
}

}  // namespace
