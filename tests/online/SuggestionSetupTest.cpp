// The welcome screen's suggestion and the upload program's set-up, opened as the
// program opens them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "OnlinePeers.h"
#include "app/core/AppState.h"
#include "app/online/PortalClient.h"
#include "app/online/frmCreateAccount.h"
#include "app/online/frmsuggestion.h"
#include "app/shell/Form1.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/base/ProgramFolder.h"
#include "support/LabDatabase.h"

using namespace testsupport;
using namespace onlinetest;

namespace {

// Fixture for screens reached through the shell's main window. Each test runs once per database
// kind, and the helpers look windows up by class and child widgets by object name, so a test
// touches what the running program would show rather than objects it built itself.
class WelcomeServices : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be checked here before the laboratory's settings are written.
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting(QLatin1String(online::kReportNamespaceSetting), kReportNamespace);
        shell::RegisterShellWindows();
    }
    // Finds the open windows of one class by casting the widget inside each MDI subwindow. The
    // list comes in creation order, so back() on the result is the newest window.
    template <class Screen>
    static QList<Screen*> screens(shell::MDIForm1& w) {
        QList<Screen*> found;
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
            if (auto* s = qobject_cast<Screen*>(sub->widget())) found << s;
        return found;
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        auto* c = w->findChild<T*>(QLatin1String(name));
        // A fatal assertion cannot be used in a function that returns a value, so a miss is
        // recorded with the name looked for and null goes back to the caller. Both the class and
        // the object name must match.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void closeAll(shell::MDIForm1& w) {
        // subWindowList() returns a list of its own, so closing windows inside the loop does not
        // disturb the iteration.
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList()) sub->close();
    }
};

TEST_P(WelcomeServices, ASuggestionIsSentAndTheServicesAnswerShown) {
    OnlinePeerOptions o;
    o.service = QStringLiteral("suggestion");
    o.ns = kReportNamespace;
    // The answer travels between markers inside the result; the user is shown only the text
    // between them, here "Thank you".
    o.result = QStringLiteral("<SuggectionXMLSuccess>Thank you</SuggectionXMLSuccess>");
    OnlinePeer peer(o);
    ASSERT_GT(peer.port(), 0);
    // The peer's port is known only once it is listening, so the address is stored after the peer
    // is made and before anything is sent.
    lab.setSetting(QLatin1String(online::kSuggestionUrlSetting),
                   peer.url(QStringLiteral("/suggestion/service.asmx")));

    shell::MDIForm1 main;
    shell::Form1 welcome(&main);
    click(child<QPushButton>(&welcome, "Command11"));
    click(child<QPushButton>(&welcome, "Command11"));
    ASSERT_EQ(screens<online::frmsuggestion>(main).size(), 2) << "a new window each press";
    // The rest of the test works on the second of the two windows.
    online::frmsuggestion* s = screens<online::frmsuggestion>(main).back();
    EXPECT_EQ(s->windowTitle(), "Suggestion and Modification");
    QStringList captions;
    for (const char* n : {"Label2", "Label1", "Label5", "Label3"})
        captions << child<QLabel>(s, n)->text();
    captions << child<QRadioButton>(s, "rdbModification")->text()
             << child<QRadioButton>(s, "rdbSuggestion")->text()
             << child<QPushButton>(s, "command10")->text();
    EXPECT_EQ(captions, QStringList({"Suggestions / Modifications", "What Do you want to Say:- ",
                                     "Email ID :", "(Our modification Charges  USD 8/hour )",
                                     "Need Urgently I am ready to pay for it", "Only a suggestion",
                                     "Suggestion To Corvantis"}));
    EXPECT_TRUE(child<QRadioButton>(s, "rdbSuggestion")->isChecked());

    // No address: the reminder, then the stop, and nothing sent.
    auto* email = child<QLineEdit>(s, "txtemail");
    // Three spaces count as no address, although an address that has other characters is later
    // sent with its surrounding spaces untouched.
    email->setText(QStringLiteral("   "));
    // Expected messages are queued before the click that raises them. Both appear in one press:
    // the empty suggestion does not stop the sending, the blank address does.
    prompts.expectMessage(QStringLiteral(" Fill Suggestion if you have any "));
    prompts.expectMessage(QStringLiteral("Email ID CanNot be blank "));
    click(child<QPushButton>(s, "command10"));
    EXPECT_EQ(peer.received(), 0);

    // A blank suggestion is a reminder only; values reach the service as typed.
    email->setText(QStringLiteral(" lab@example.test "));
    prompts.expectMessage(QStringLiteral(" Fill Suggestion if you have any "));
    prompts.expectMessage(QStringLiteral("Thank you"));
    click(child<QPushButton>(s, "command10"));
    child<QPlainTextEdit>(s, "txtSuggection")->setPlainText(QStringLiteral("A & B < C"));
    child<QRadioButton>(s, "rdbModification")->setChecked(true);
    prompts.expectMessage(QStringLiteral("Thank you"));
    click(child<QPushButton>(s, "command10"));
    const auto requests = peer.requests(2);
    ASSERT_EQ(requests.size(), 2u);
    for (const QJsonObject& r : requests)
        ExpectSoapRequest(r, kReportNamespace, QStringLiteral("SaveSuggestion"));
    // The service takes its values by position: suggestion text, address, modification flag,
    // suggestion flag. The first press had the default choice and gives "0", "1"; checking
    // rdbModification turns that into "1", "0". The text "A & B < C" must come back whole, which
    // shows that it was escaped for the XML.
    const auto values = [&](int i) {
        QStringList out;
        for (const auto& v : requests[i]["values"].toArray()) out << v.toString();
        return out;
    };
    EXPECT_EQ(values(0), QStringList({"", " lab@example.test ", "0", "1"}));
    EXPECT_EQ(values(1), QStringList({"A & B < C", " lab@example.test ", "1", "0"}));
    closeAll(main);
}

// Checks the reading of replies on its own first, then what the window does when a reply has no
// answer in it.
TEST_P(WelcomeServices, TheSuggestionServicesRepliesAreReadByTheirMarkers) {
    struct Case {
        const char* reply;
        // Empty when the reply holds no readable answer, which is distinct from an answer with no
        // text.
        std::optional<QString> answer;
    };
    // The markers arrive escaped, as text within the reply. Success and error markers both yield
    // their inner text, so the returned value does not tell which it was. Lower-case markers, or
    // an opening marker without its closing one, yield no answer instead of a partial one.
    const Case cases[] = {
        {"&lt;SuggectionXMLSuccess&gt;Thank you&lt;/SuggectionXMLSuccess&gt;", "Thank you"},
        {"<r>&lt;suggectionxmlsuccess&gt;x&lt;/suggectionxmlsuccess&gt;</r>", std::nullopt},
        {"&lt;SuggectionXMLError&gt;Invalid e-mail&lt;/SuggectionXMLError&gt;", "Invalid e-mail"},
        {"&lt;SuggectionXMLSuccess&gt;Thank you", std::nullopt},
        {"<html><body>Server Error</body></html>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(online::SuggestionAnswer(QLatin1String(c.reply)), c.answer) << c.reply;

    // Neither marker: a failure message, and the window keeps what was typed.
    HttpPeer http;
    http.reply(QStringLiteral("True"));
    lab.setSetting(QLatin1String(online::kSuggestionUrlSetting), http.url(QStringLiteral("/s")));
    online::frmsuggestion s;
    s.findChild<QLineEdit*>("txtemail")->setText(QStringLiteral("a@b.test"));
    s.findChild<QPlainTextEdit*>("txtSuggection")->setPlainText(QStringLiteral("More reports"));
    prompts.expectMessageContaining(QStringLiteral("could not be read"));
    s.send();
    EXPECT_EQ(s.findChild<QPlainTextEdit*>("txtSuggection")->toPlainText(), "More reports");
    // A new installation names no host.
    lab.setSetting(QLatin1String(online::kSuggestionUrlSetting), QString());
    prompts.expectMessage(
        QStringLiteral("The setting SUGGESTURL is not set, so nothing was sent."));
    s.send();
    // Still the one request from the first send: with an empty address setting, the second send
    // stopped before reaching the network.
    EXPECT_EQ(http.received(), 1);
}

TEST_P(WelcomeServices, YesNamesTheDatabaseForTheUploadProgramAndStartsIt) {
    // The set-up files are expected for the local database file only; on the server the program is
    // started without them being written.
    const bool local = GetParam() == LabBackend::LocalFile;
    lab.folder.write(QStringLiteral("createnewaccount.TXT"), "Terms of the online service.");
    // The upload program, played by a recorder of its arguments.
    lab.folder.write(QStringLiteral("rovudodavozadiv.exe"),
                     "#!/bin/sh\necho \"started $#\" >> \"$(dirname \"$0\")/started.txt\"\n");
    // A newly written file has no execute permission, and the shell must also be able to read the
    // script.
    QFile::setPermissions(lab.folder.file(QStringLiteral("rovudodavozadiv.exe")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    shell::MDIForm1 main;
    main.runMenu(QStringLiteral("mnuCreateAccount"));
    ASSERT_EQ(screens<online::frmCreateAccount>(main).size(), 1);
    auto* s = screens<online::frmCreateAccount>(main).back();
    EXPECT_EQ(s->windowTitle(), "Create New Online Acoount");
    EXPECT_EQ(child<QPlainTextEdit>(s, "txtMessage")->toPlainText(),
              "Terms of the online service.");
    auto* yes = child<QPushButton>(s, "cmdYes");
    EXPECT_EQ(yes->text(), "&Yes");
    EXPECT_FALSE(yes->isEnabled());
    child<QCheckBox>(s, "ckAgree")->setChecked(true);
    EXPECT_TRUE(yes->isEnabled());
    click(yes);
    // Delivers events the click left pending, before the window list is checked.
    QApplication::processEvents();
    EXPECT_TRUE(screens<online::frmCreateAccount>(main).isEmpty());
    // For a database named lab this is "lab.mdb||Access"; set.txt and patset.txt must both hold
    // it.
    const QString expected = lab.conn->defaultDatabase() + ".mdb||Access";
    EXPECT_EQ(QFile::exists(lab.folder.file("set.txt")), local);
    if (local) {
        EXPECT_EQ(lab.folder.read("set.txt"), expected);
        EXPECT_EQ(lab.folder.read("patset.txt"), expected);
    }
    // The program runs as a separate process, so its file can appear after the click has returned;
    // this waits up to ten seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lab.folder.read("started.txt").isEmpty(); }, 10000));
    // The recorder appends one line per start with its argument count, so this exact text means
    // one start with no arguments.
    EXPECT_EQ(lab.folder.read("started.txt"), "started 0\n");

    // Without the program and without the terms: written again, nothing shown.
    QFile::remove(lab.folder.file("rovudodavozadiv.exe"));
    QFile::remove(lab.folder.file("createnewaccount.TXT"));
    // Known old content shows whether this second run writes: it is replaced on the local file and
    // stays "old" on the server.
    lab.folder.write("set.txt", "old");
    main.runMenu(QStringLiteral("mnuCreateAccount"));
    s = screens<online::frmCreateAccount>(main).back();
    EXPECT_EQ(child<QPlainTextEdit>(s, "txtMessage")->toPlainText(), "");
    child<QCheckBox>(s, "ckAgree")->setChecked(true);
    click(child<QPushButton>(s, "cmdYes"));
    QApplication::processEvents();
    EXPECT_EQ(lab.folder.read("set.txt"), local ? expected : QStringLiteral("old"));

    // A user without the masters' view right is refused.
    CreateDeclaredTables({QStringLiteral("userperm")});
    // The permission row below must carry this same user name, and its 'N' under allowview is what
    // refuses the menu entry.
    core::app().currentUserName = "BOB";
    core::app().currentUserRole = "USER";
    lab.conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('BOB', 'MA', 'N', 'N', 'N', 'N')");
    prompts.expectMessage(
        QStringLiteral("Sorry, You Don't Have The Power To View the Create Online Account"));
    main.runMenu(QStringLiteral("mnuCreateAccount"));
    EXPECT_TRUE(screens<online::frmCreateAccount>(main).isEmpty());
    closeAll(main);
}

// Runs every test of the fixture on both database kinds, with the kind in the test's name.
INSTANTIATE_TEST_SUITE_P(Databases, WelcomeServices,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
