// The update download against a loopback site of the program's updates, signed
// with a key pair the test makes; a recorder plays the copier program.
#include <gtest/gtest.h>
#include <sodium.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "OnlinePeers.h"
#include "app/online/PortalClient.h"
#include "app/online/frmupdatecorvantis.h"
#include "app/shell/Form1.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "support/LabDatabase.h"
#include "support/WhenShown.h"

using namespace testsupport;
using online::frmupdatecorvantis;

namespace {

class UpdatePeer : public WebPeer {
public:
    UpdatePeer() {
        start(QStringLiteral(CORV_ONLINE_PEERS "/update_peer.py"),
              {QStringLiteral("--script"), script_.path()});
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(script_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    void remove(const QString& name) { QFile::remove(script_.filePath(name)); }

private:
    QTemporaryDir script_;
};

// A window with unsaved work that refuses to close.
class Unsaved : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

class UpdateDownload : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
        ASSERT_GT(site.port(), 0);
        lab.setSetting(QLatin1String(online::kUpdateRootUrlSetting), site.url("/"));
        lab.setSetting(QLatin1String(online::kUpdateUrlSetting), site.url("/copyCorvantisExe.exe"));
        lab.setSetting(QLatin1String(online::kUpdateKeySetting),
                       QString::fromLatin1(
                           QByteArray(reinterpret_cast<const char*>(publicKey), 32).toBase64()));
        // The copier the site offers: a recorder of how it was started.
        copier = "#!/bin/sh\necho \"$# $1\" > \"$(dirname \"$0\")/copier-ran.txt\"\n";
        offer(copier);
        lab.folder.write("copyCorvantisExe.exe", "old copier");
        keepEnd = frmupdatecorvantis::programEnd();
        frmupdatecorvantis::programEnd() = [this] { ++ended; };
    }
    void TearDown() override {
        frmupdatecorvantis::programEnd() = keepEnd;
        LabDatabaseTest::TearDown();
    }
    void offer(const QByteArray& bytes, bool signature = true) {
        site.write("copier.bin", bytes);
        if (!signature) return site.remove("copier.sig");
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.constData()),
                             bytes.size(), secretKey);
        site.write("copier.sig", QByteArray(reinterpret_cast<const char*>(sig), sizeof sig));
    }
    QByteArray installed() { return lab.folder.read("copyCorvantisExe.exe").toUtf8(); }

    UpdatePeer site;
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    QByteArray copier;
    int ended = 0;
    std::function<void()> keepEnd;
};

TEST(UpdateProgress, TheProgressTextInKilobytesAndMegabytes) {
    struct Case {
        qint64 received, total;
        const char* text;
    };
    const Case cases[] = {
        {524288, 1048576, "Download Progress: 50 % (512 KB  of 1 MB ) Completed."},
        {1536 * 1024, 2048 * 1024, "Download Progress: 75 % (1.5 MB  of 2 MB ) Completed."},
        // Halves go to the even neighbour: 12.5 % and 2.5 KB.
        {2560, 20480, "Download Progress: 12 % (2 KB  of 20 KB ) Completed."},
        {1536, 1536, "Download Progress: 100 % (2 KB  of 2 KB ) Completed."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(online::DownloadProgressText(c.received, c.total), c.text) << c.received;
}

TEST_P(UpdateDownload, TheWelcomeLabelOpensTheWindowAndASignedCopierStartsAfterTheWindowsClose) {
    shell::RegisterShellWindows();
    shell::MDIForm1 main;
    shell::Form1 welcome(&main);
    auto* label = welcome.findChild<QLabel*>("lblUp");
    ASSERT_TRUE(label && label->isEnabled());
    Unsaved unsaved;
    unsaved.show();
    QString title;
    whenShown("frmupdatecorvantis", [&](QWidget* w) {
        title = w->windowTitle();
        auto* update = static_cast<frmupdatecorvantis*>(w);
        // A window that keeps its work: nothing starts.
        prompts.expectMessage(" Update Downloaded Successfully, restarting copyCorvantisExe ..",
                              ui::Yes);
        update->findChild<QPushButton*>("cmdupdate")->click();
        EXPECT_EQ(ended, 0);
        EXPECT_FALSE(QFile::exists(lab.folder.file("copier-ran.txt")));
        EXPECT_EQ(update->findChild<QLabel*>("lblMsg2")->text(), "Downloading Complete");
        w->close();
    });
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(title, "Update Corvantis");
    EXPECT_EQ(installed(), copier);  // verified and kept
    const auto requests = site.requests(3);
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0]["path"].toString(), "/");
    EXPECT_EQ(requests[1]["headers"].toObject()["Range"].toString(), "bytes=0-");

    // Nothing keeps its work now: the copier starts with the version, no shell.
    unsaved.hide();
    frmupdatecorvantis w;
    w.show();
    site.write("status.txt", "206");
    prompts.expectMessage(" Update Downloaded Successfully, restarting copyCorvantisExe ..",
                          ui::Yes);
    w.update();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !lab.folder.read("copier-ran.txt").isEmpty(); }, 10000));
    EXPECT_EQ(lab.folder.read("copier-ran.txt"), "1 31.8\n");
}

TEST_P(UpdateDownload, OnlyAWholeSignedFileReplacesTheCopier) {
    frmupdatecorvantis w;
    // No answers no.
    prompts.expectMessage(" Update Downloaded Successfully, restarting copyCorvantisExe ..",
                          ui::No);
    prompts.expectMessage(
        "You can update your copyCorvantisExe anytime by visiting this page "
        "with the downloaded file.");
    w.update();
    EXPECT_EQ(installed(), copier);
    lab.folder.write("copyCorvantisExe.exe", "old copier");

    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    const QString improper = QStringLiteral("File isn't downloaded properly.");
    const Case cases[] = {
        {"announced more than sent", [&] { site.write("length.txt", "more"); }, improper},
        {"no length",
         [&] {
             site.write("length.txt", "none");
             prompts.expectMessage("Error in Giving download progress. Division by zero");
         },
         improper},
        {"empty", [&] { offer(""); }, improper},
        {"a changed byte",
         [&] {
             offer(copier);
             QByteArray changed = copier;
             changed[3] = 'X';
             site.write("copier.bin", changed);
         },
         "The update was not kept: its signature does not match the maker's key, so it may "
         "have been changed."},
        {"no signature", [&] { offer(copier, false); },
         "The update was not kept: the site has no signature for it."},
        {"no key",
         [&] {
             offer(copier);
             lab.setSetting(QLatin1String(online::kUpdateKeySetting), QString());
         },
         "The update was not kept: the setting UPDATEKEY holds no key to check its signature "
         "with."},
    };
    for (const Case& c : cases) {
        site.remove("length.txt");
        lab.folder.write("copyCorvantisExe.ex", "stale part");
        c.arrange();
        prompts.expectMessage(c.message);
        w.update();
        EXPECT_EQ(installed(), "old copier") << c.what;
        EXPECT_FALSE(QFile::exists(lab.folder.file("copyCorvantisExe.ex")) &&
                     lab.folder.read("copyCorvantisExe.ex") == "stale part")
            << c.what;
        EXPECT_EQ(ended, 0);
    }
}

TEST_P(UpdateDownload, TheSiteMustAnswerFirst) {
    frmupdatecorvantis w;
    const QString offline =
        QStringLiteral("Your internet is not working. Please check for internet connection.");
    site.write("root_status.txt", "404");
    prompts.expectMessage(offline);
    w.update();
    EXPECT_EQ(site.received(), 1);
    lab.setSetting(QLatin1String(online::kUpdateRootUrlSetting), "http://127.0.0.1:9/");
    prompts.expectMessage(offline);
    w.update();
    // A server error still means the site is reached.
    lab.setSetting(QLatin1String(online::kUpdateRootUrlSetting), site.url("/"));
    site.write("root_status.txt", "500");
    prompts.expectMessage(" Update Downloaded Successfully, restarting copyCorvantisExe ..",
                          ui::No);
    prompts.expectMessageContaining("You can update");
    w.update();
    EXPECT_EQ(installed(), copier);

    // The old copier moved aside, as a call.
    lab.folder.write("copyCorvantisExe_old.exe", "older");
    EXPECT_FALSE(w.renameExistingUpdate());
    EXPECT_EQ(lab.folder.read("copyCorvantisExe_old.exe").toUtf8(), copier);
    EXPECT_FALSE(QFile::exists(lab.folder.file("copyCorvantisExe.exe")));
}

INSTANTIATE_TEST_SUITE_P(Databases, UpdateDownload, testing::Values(LabBackend::LocalFile),
                         labBackendName);

}  // namespace
