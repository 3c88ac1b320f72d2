/*
 * Checks password hashes, text sealed with a key kept in a file, the rights of private files, and
 * text sealed with a shared key that is itself wrapped by a passphrase. The key file path is one
 * setting for the whole process: the SecretBox tests set it before they create a key, seal or
 * open, and clear it at the end. Refusals are compared by number through errorNumber. The watching
 * of new files rests on Linux inotify.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include <QFileInfo>

#include "platform/base/Error.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/PrivateFile.h"
#include "platform/crypto/SecretBox.h"
#include "platform/crypto/SharedKey.h"
#include "support/TempProgramFolder.h"

TEST(PasswordHash, VerifiesOnlyTheRightPasswordAndSaltsEveryHash) {
    const QString a = crypto::hashPassword(QStringLiteral("TEMVOK"));
    const QString b = crypto::hashPassword(QStringLiteral("TEMVOK"));
    // The salt makes two hashes of one password differ, so a password can only be checked with
    // verifyPassword, not by hashing it again and comparing.
    EXPECT_NE(a, b);
    EXPECT_LT(a.size(), 100);
    EXPECT_TRUE(crypto::isPasswordHash(a));
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("TEMVOK"), a));
    EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("temvok"), a));
    // Stored plain text is no hash and does not match, even when it equals the password typed.
    EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("TEMVOK"), QStringLiteral("TEMVOK")));
}

namespace {

unsigned modeOf(const QString& path) {
    struct stat st {};
    // A failed stat gives a value that no result masked with 0777 can equal, so a missing file
    // fails the comparison with 0600.
    if (::stat(path.toLocal8Bit().constData(), &st) != 0) return 07777;
    return st.st_mode & 0777;
}

// Runs the work under a permissive umask, which a 0600 file must not depend on.
template <typename F>
void withUmask(mode_t mask, F work) {
    // The umask belongs to the whole process, hence the old one is put back after the work. With 0
    // nothing is masked out, and a file shows the very mode it was created with.
    const mode_t old = ::umask(mask);
    work();
    ::umask(old);
}

int errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::Error& e) {
        return e.number();
    }
    // 0 means that nothing was raised; exceptions other than base::Error pass through to the test.
    return 0;
}

}  // namespace

TEST(SecretBox, SealedTextOpensOnlyWithTheKeyOfItsInstallation) {
    testsupport::TempProgramFolder folder;
    crypto::setKeyFilePath(folder.file(QStringLiteral("test.key")));
    withUmask(0, [] { crypto::createKeyFile(); });
    EXPECT_EQ(modeOf(folder.file(QStringLiteral("test.key"))), 0600u);
    const QString sealed = crypto::seal(QStringLiteral("smtp secret"));
    EXPECT_FALSE(sealed.contains(QStringLiteral("smtp")));
    EXPECT_TRUE(crypto::isSealed(sealed));
    EXPECT_EQ(crypto::open(sealed), QStringLiteral("smtp secret"));

    // A second key is refused and the first stays as it was.
    const QString before = folder.read(QStringLiteral("test.key"));
    // Overwriting the key would leave text sealed with it impossible to open.
    EXPECT_EQ(errorNumber([] { crypto::createKeyFile(); }), 58);
    EXPECT_EQ(folder.read(QStringLiteral("test.key")), before);
    EXPECT_EQ(crypto::open(sealed), QStringLiteral("smtp secret"));

    // Another installation's key does not open it; a missing key is not made anew.
    crypto::setKeyFilePath(folder.file(QStringLiteral("other.key")));
    // The number tells the cases apart: 53 while other.key does not exist, then 5 once it exists
    // but is not the key that sealed the text.
    EXPECT_EQ(errorNumber([&] { crypto::open(sealed); }), 53);
    EXPECT_EQ(errorNumber([] { crypto::seal(QStringLiteral("x")); }), 53);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("other.key"))));
    crypto::createKeyFile();
    EXPECT_EQ(errorNumber([&] { crypto::open(sealed); }), 5);
    crypto::setKeyFilePath({});
}

TEST(SecretBox, NoOneElseCanEverReadAKeyFileBeingMade) {
    // Another user who opens the file while it is being made keeps reading it; so
    // no moment may show it with more than the owner's rights. A watcher is woken
    // by every file made in the folder and looks at its rights at once.
    testsupport::TempProgramFolder folder;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const QByteArray dir = folder.file(QString()).toLocal8Bit();
    // The watch stands before the thread and the first file, so no creation goes unreported.
    ASSERT_GE(::inotify_add_watch(watch, dir.constData(), IN_CREATE), 0);
    std::atomic<int> exposed{0}, seen{0};
    std::thread watcher([&] {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(watch, buf, sizeof buf);
            if (n <= 0) return;
            // One read can return several events, each a header followed by len bytes of name; the
            // step to the next must add both.
            for (char* p = buf; p < buf + n;) {
                auto* ev = reinterpret_cast<inotify_event*>(p);
                if (ev->len && std::strcmp(ev->name, "stop") == 0) return;
                struct stat st {};
                // A file already gone or renamed when its event is handled fails here and is not
                // counted.
                if (ev->len && ::stat((dir + '/' + ev->name).constData(), &st) == 0) {
                    ++seen;
                    // 077 covers the rights of group and others: 0600 leaves 0, while 0644 would
                    // leave 044 and count as exposed.
                    if (st.st_mode & 077) ++exposed;
                }
                p += sizeof(inotify_event) + ev->len;
            }
        }
    });
    withUmask(0, [&] {
        // The watcher races with the creation, so one file could slip by unseen; many rounds give
        // it many chances.
        for (int i = 0; i < 300; ++i) {
            crypto::setKeyFilePath(folder.file(QStringLiteral("k%1.key").arg(i)));
            crypto::createKeyFile();
        }
        crypto::writePrivateFile(folder.file(QStringLiteral("Corvantis.conf")), "a=1\n", true);
        crypto::writePrivateFile(folder.file(QStringLiteral("Corvantis.conf")), "a=2\n", true);
    });
    // The watcher blocks in read, and this name is what ends its loop. It is made last, so the
    // events of the files above are handled first.
    QFile(folder.file(QStringLiteral("stop"))).open(QIODevice::WriteOnly);
    watcher.join();
    ::close(watch);
    crypto::setKeyFilePath({});
    // Without this, a watcher that saw no file at all would pass as having found none exposed.
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(exposed.load(), 0);
    EXPECT_EQ(modeOf(folder.file(QStringLiteral("Corvantis.conf"))), 0600u);
    EXPECT_EQ(folder.read(QStringLiteral("Corvantis.conf")), QStringLiteral("a=2\n"));
}

TEST(SharedKey, OpensOnlyWithItsKeyAndUnwrapsOnlyWithItsPassphrase) {
    const QByteArray key = crypto::newSharedKey(), other = crypto::newSharedKey();
    ASSERT_EQ(key.size(), 32);
    EXPECT_NE(key, other);
    const QString id = crypto::sharedKeyId(key);
    EXPECT_EQ(id.size(), 16);
    EXPECT_EQ(crypto::sharedKeyId(key), id);
    EXPECT_NE(crypto::sharedKeyId(other), id);

    const QString prefix = QStringLiteral("p:");
    const QString sealed =
        crypto::sealWithSharedKey(key, prefix, QStringLiteral("mail pass \u20ac"));
    // The key's id stands in the sealed text, so sharedKeyIdOf can tell which key is needed
    // without opening it.
    EXPECT_TRUE(sealed.startsWith(prefix + id + QLatin1Char(':')));
    EXPECT_FALSE(sealed.contains(QStringLiteral("mail")));
    EXPECT_NE(crypto::sealWithSharedKey(key, prefix, QStringLiteral("mail pass \u20ac")), sealed)
        << "every seal has a nonce of its own";
    EXPECT_EQ(crypto::sharedKeyIdOf(prefix, sealed), id);
    EXPECT_EQ(crypto::sharedKeyIdOf(prefix, QStringLiteral("sealed:abc")), QString());
    EXPECT_EQ(crypto::openWithSharedKey(key, prefix, sealed), QStringLiteral("mail pass \u20ac"));
    EXPECT_EQ(errorNumber([&] { crypto::openWithSharedKey(other, prefix, sealed); }), 5);
    QString tampered = sealed;
    // Swapping to B when the character is A, and to A otherwise, guarantees a real change.
    tampered[tampered.size() - 3] =
        tampered[tampered.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(errorNumber([&] { crypto::openWithSharedKey(key, prefix, tampered); }), 5);

    const QString wrapped = crypto::wrapSharedKey(key, QStringLiteral("north wing 42"));
    EXPECT_LT(wrapped.size(), 255) << "it fits a varchar(255)";
    EXPECT_FALSE(wrapped.contains(QString::fromLatin1(key.toBase64())));
    EXPECT_EQ(crypto::unwrapSharedKey(wrapped, QStringLiteral("north wing 42")), key);
    // A wrong passphrase is an ordinary answer, nullopt, whereas malformed text raises 5.
    EXPECT_EQ(crypto::unwrapSharedKey(wrapped, QStringLiteral("north wing 43")), std::nullopt);
    // Costs far beyond what is written are refused, not run.
    QString greedy = wrapped;
    // The wrapped text carries its own cost, raised here 256 times. The check below proves that
    // the number was found; otherwise the text would be unchanged and only a wrong passphrase
    // would be tried.
    greedy.replace(QStringLiteral(":268435456:"), QStringLiteral(":68719476736:"));
    ASSERT_NE(greedy, wrapped);
    EXPECT_EQ(errorNumber([&] { crypto::unwrapSharedKey(greedy, QStringLiteral("x")); }), 5);
    EXPECT_EQ(
        errorNumber([&] { crypto::unwrapSharedKey(QStringLiteral("junk"), QStringLiteral("x")); }),
        5);
}

// The passphrase in one Unicode form: "Café" with a composed é and with e and a
// combining accent (as another input method types it) are one passphrase; a draw
// that cannot have its memory says so with its own number.
TEST(SharedKey, APassphraseOpensInEitherUnicodeFormAndOutOfMemoryIsToldApart) {
    const QByteArray key = crypto::newSharedKey();
    const QString composed = QStringLiteral("Caf\u00e9 au lait 42");
    const QString decomposed = QStringLiteral("Cafe\u0301 au lait 42");
    // They look alike but differ in length, 15 units against 16. Both directions are tried because
    // wrapping and unwrapping must each bring the passphrase to the same form.
    ASSERT_NE(composed, decomposed);
    EXPECT_EQ(crypto::unwrapSharedKey(crypto::wrapSharedKey(key, composed), decomposed), key);
    EXPECT_EQ(crypto::unwrapSharedKey(crypto::wrapSharedKey(key, decomposed), composed), key);

    // Wrapped before the seam is set, since wrapping fails under it too.
    const QString wrapped = crypto::wrapSharedKey(key, composed);
    crypto::passphraseSeam().outOfMemory = true;
    EXPECT_EQ(errorNumber([&] { crypto::unwrapSharedKey(wrapped, composed); }),
              crypto::kOutOfMemory);
    EXPECT_EQ(errorNumber([&] { crypto::wrapSharedKey(key, composed); }), crypto::kOutOfMemory);
    // The seam outlasts the test; left set, later wraps in this process would fail as well.
    crypto::passphraseSeam() = {};
}
