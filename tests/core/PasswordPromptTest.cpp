/*
 * Drives the settings password prompt by simulated typing and clicks, first as a window of its own
 * and then through the calls that open it modally. The fixture stores the password settings in a
 * temporary database and installs a hook that counts openings of the report settings window.
 * Answers to a modal prompt have to be arranged before the call that opens it, because that call
 * does not return until the prompt closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/core/settings/frmPassform.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"

namespace {

class PasswordPrompt : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        coretest::createSettingsTables(*conn);
        core::app().sharedConnection = conn;
        core::SettingsCachePtr()->clear();
        core::EnsureSettings({QStringLiteral("sysetpwd`Password for Settings`TEMVOK`C`9"),
                              QStringLiteral("syreqpasset`Require Password for Setting`Y`C`1")});
        core::LoadSettings();
        // The hook holds a pointer to this fixture, so TearDown must remove it before the fixture
        // is destroyed.
        core::SetReportSettingsWindowHook([this] { ++windowsShown; });
    }
    void TearDown() override {
        core::SetReportSettingsWindowHook({});
        core::app().sharedConnection.reset();
        core::SettingsCachePtr()->clear();
    }
    // Types into the modal prompt once it shows, then presses the button.
    static void answerPrompt(const QString& typed, const char* button) {
        // The lambda runs later, when the prompt shows, so it holds its own copy of the text. The
        // button name is only a pointer and must outlive the wait, as string literals do.
        testsupport::whenShown(QStringLiteral("frmPassform"), [typed, button](QWidget* prompt) {
            QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("Text1")), typed);
            QTest::mouseClick(prompt->findChild<QPushButton*>(QString::fromUtf8(button)),
                              Qt::LeftButton);
        });
    }
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
    int windowsShown = 0;
};

}  // namespace

TEST_F(PasswordPrompt, AWrongPasswordKeepsThePromptOpenUntilTheRightOne) {
    testsupport::ScriptedPrompter prompter;
    core::frmPassform prompt;
    prompt.show();
    auto* text = prompt.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* ok = prompt.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_TRUE(text && ok);
    EXPECT_EQ(text->echoMode(), QLineEdit::Password);
    QTest::keyClicks(text, QStringLiteral("wrong"));
    // Announced before the click, since the message comes up while the click is being handled.
    prompter.expectMessage(QStringLiteral("Password Incorrect"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(prompt.isVisible());
    // quit stays true until the right password is accepted, so a caller can tell a prompt that was
    // left from one that was passed.
    EXPECT_TRUE(prompt.quit);
    EXPECT_EQ(text->text(), QStringLiteral("wrong"));
    // keyClicks adds to what is there, and the wrong entry is kept, so the field is emptied first.
    text->clear();
    // Blanks around the password and its letter case make no difference.
    QTest::keyClicks(text, QStringLiteral("  temvok "));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_FALSE(prompt.quit);
}

TEST_F(PasswordPrompt, ReportSettingsOpenOnlyBehindTheRightPassword) {
    testsupport::ScriptedPrompter prompter;
    // Command2 leaves the prompt without opening the window, so the count stays at 0.
    answerPrompt(QStringLiteral("x"), "Command2");
    core::OpenReportSettings();
    EXPECT_EQ(windowsShown, 0);

    answerPrompt(QStringLiteral("Temvok"), "Command1");
    core::OpenReportSettings();
    EXPECT_EQ(windowsShown, 1);

    // Without the switch a manager opens the window at once; anyone else still
    // needs the password, since the window changes every report.
    core::SaveSetting(QStringLiteral("syreqpasset"), QStringLiteral("N"));
    core::app().currentUserRole = QStringLiteral("MANAGER");
    core::OpenReportSettings();
    EXPECT_EQ(windowsShown, 2);
    core::app().currentUserRole = QStringLiteral("USER");
    // An answer is still needed for this role. Without one the modal prompt would wait forever.
    answerPrompt(QStringLiteral("x"), "Command2");
    core::OpenReportSettings();
    EXPECT_EQ(windowsShown, 2);
    answerPrompt(QStringLiteral("temvok"), "Command1");
    // The same prompt is used here, but only the verdict comes back.
    EXPECT_TRUE(core::ManagerOrSettingsPassword());
    core::app().currentUserRole.clear();
}
