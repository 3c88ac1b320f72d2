/*
 * Seals texts with a key held by the caller, and wraps that key under a passphrase so it can be
 * handed on. Both ways share sealBytes and openBytes, which put a fresh nonce before the cipher
 * text; wrapping first draws a second key from the passphrase and seals the shared key with it.
 * The texts carry what opening needs besides the secret: the key id in one, the costs and the salt
 * in the other. Malformed text raises error 5, while a passphrase that does not fit gives an empty
 * result.
 */
#include "SharedKey.h"

#include <sodium.h>

#include <QStringList>

#include "SecretBox.h"
#include "platform/base/Error.h"

namespace crypto {

namespace {

const QString kSource = QStringLiteral("crypto");
const QString kWrappedPrefix = QStringLiteral("wrapped1:");

// The costs of drawing a key from a passphrase: the wrapped copy may be read by
// anyone who reads the database, so each guess must cost a second and a quarter
// of a gigabyte, well beyond what a login check could afford.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_MODERATE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_MODERATE;

const unsigned char* bytes(const QByteArray& a) {
    return reinterpret_cast<const unsigned char*>(a.constData());
}
unsigned char* bytes(QByteArray& a) {
    return reinterpret_cast<unsigned char*>(a.data());
}

base::Error damaged() {
    return base::Error(5, QStringLiteral("The sealed text is damaged"), kSource);
}

// The result is nonce, tag and cipher text in one array: a 32-byte key becomes 24 + 16 + 32 = 72
// bytes. openBytes cuts it at the same places, so the two must change together.
QByteArray sealBytes(const QByteArray& key, const QByteArray& msg) {
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray cipher(msg.size() + crypto_secretbox_MACBYTES, '\0');
    crypto_secretbox_easy(bytes(cipher), bytes(msg), quint64(msg.size()), bytes(nonce), bytes(key));
    return nonce + cipher;
}

// The message, or nothing when the bytes were not sealed with the key.
std::optional<QByteArray> openBytes(const QByteArray& key, const QByteArray& all) {
    // Too few bytes for a nonce and a tag cannot come from sealBytes, whatever the key, so this is
    // damage and not the empty result of a key that does not fit.
    if (all.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) throw damaged();
    const QByteArray nonce = all.left(crypto_secretbox_NONCEBYTES);
    const QByteArray cipher = all.mid(crypto_secretbox_NONCEBYTES);
    QByteArray msg(cipher.size() - int(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(bytes(msg), bytes(cipher), quint64(cipher.size()), bytes(nonce),
                                   bytes(key)) != 0)
        return std::nullopt;
    return msg;
}

// The library reads a fixed 32 bytes through a bare pointer, so the length is checked before a
// caller's key reaches it.
void requireKeySize(const QByteArray& key) {
    if (key.size() != int(crypto_secretbox_KEYBYTES))
        throw base::Error(5, QStringLiteral("The shared key is damaged"), kSource);
}

// The same passphrase, salt and costs give the same key, which is how unwrapping finds it again.
// The salt must hold at least crypto_pwhash_SALTBYTES bytes, since its length is not passed on.
QByteArray keyOfPassphrase(const QString& passphrase, const QByteArray& salt,
                           unsigned long long ops, size_t mem) {
    QByteArray utf8 = passphrase.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    const int rc = crypto_pwhash(bytes(key), quint64(key.size()), utf8.constData(),
                                 quint64(utf8.size()), bytes(salt), ops, mem,
                                 crypto_pwhash_ALG_ARGON2ID13);
    // Wiped before the result is looked at, so the passphrase bytes are cleared on the failing
    // path too.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    // The library's only failure for costs it accepts is memory it could not have.
    if (rc != 0 || passphraseSeam().outOfMemory)
        throw base::Error(kOutOfMemory,
                          QStringLiteral("Out of memory while reading a passphrase"), kSource);
    return key;
}

}  // namespace

// One object serves the whole process: a test that sets outOfMemory must set it back, or later
// draws go on failing.
PassphraseSeam& passphraseSeam() {
    static PassphraseSeam seam;
    return seam;
}

QByteArray newSharedKey() {
    ensureSodium();
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(bytes(key));
    return key;
}

QString sharedKeyId(const QByteArray& key) {
    ensureSodium();
    static const QByteArray context("shared key id");
    QByteArray id(8, '\0');
    crypto_generichash(bytes(id), size_t(id.size()), bytes(key), size_t(key.size()), bytes(context),
                       size_t(context.size()));
    return QString::fromLatin1(id.toHex());
}

QString sealWithSharedKey(const QByteArray& key, const QString& prefix, const QString& plainText) {
    ensureSodium();
    requireKeySize(key);
    // The id stands readable before the cipher text, so sharedKeyIdOf can name the key without
    // having it.
    return prefix + sharedKeyId(key) + QLatin1Char(':') +
           QString::fromLatin1(sealBytes(key, plainText.toUtf8()).toBase64());
}

QString sharedKeyIdOf(const QString& prefix, const QString& sealedText) {
    const QString t = sealedText.trimmed();
    if (!t.startsWith(prefix)) return {};
    // The search starts behind the prefix, which may hold a colon itself. With the prefix
    // "shared1:" of 8 characters and an id of 16, the colon is found at 24 and the id is the 16
    // characters from 8.
    const qsizetype colon = t.indexOf(QLatin1Char(':'), prefix.size());
    return colon < 0 ? QString() : t.mid(prefix.size(), colon - prefix.size());
}

QString openWithSharedKey(const QByteArray& key, const QString& prefix, const QString& sealedText) {
    ensureSodium();
    requireKeySize(key);
    const QString id = sharedKeyIdOf(prefix, sealedText);
    if (id.isEmpty()) throw damaged();
    // Compared before opening, because a failed tag check alone could not tell another key from
    // damage.
    if (id != sharedKeyId(key))
        throw base::Error(5, QStringLiteral("The text was sealed with another shared key"),
                          kSource);
    const QString t = sealedText.trimmed();
    // The extra 1 steps over the colon: with a prefix of 8 and an id of 16, the Base64 starts at
    // 25.
    const std::optional<QByteArray> msg =
        openBytes(key, QByteArray::fromBase64(t.mid(prefix.size() + id.size() + 1).toLatin1()));
    if (!msg) throw damaged();
    return QString::fromUtf8(*msg);
}

QString wrapSharedKey(const QByteArray& key, const QString& passphrase) {
    ensureSodium();
    requireKeySize(key);
    QByteArray salt(crypto_pwhash_SALTBYTES, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    // An accented letter typed as a base letter and a combining accent is composed first, so both
    // spellings draw the same key.
    QByteArray wrapping = keyOfPassphrase(passphrase.normalized(QString::NormalizationForm_C),
                                          salt, kOpsLimit, kMemLimit);
    const QByteArray sealed = sealBytes(wrapping, key);
    sodium_memzero(wrapping.data(), size_t(wrapping.size()));
    // The costs are written out so that a text still opens after the constants change, within the
    // bounds unwrapSharedKey sets. Base64 has no colon, so splitting what follows the prefix gives
    // exactly three parts.
    return kWrappedPrefix + QString::number(kOpsLimit) + QLatin1Char(':') +
           QString::number(kMemLimit) + QLatin1Char(':') +
           QString::fromLatin1((salt + sealed).toBase64());
}

std::optional<QByteArray> unwrapSharedKey(const QString& wrapped, const QString& passphrase) {
    ensureSodium();
    const QString t = wrapped.trimmed();
    if (!t.startsWith(kWrappedPrefix)) throw damaged();
    const QStringList parts = t.mid(kWrappedPrefix.size()).split(QLatin1Char(':'));
    if (parts.size() != 3) throw damaged();
    bool opsOk = false, memOk = false;
    const unsigned long long ops = parts[0].toULongLong(&opsOk);
    const unsigned long long mem = parts[1].toULongLong(&memOk);
    // Costs outside what the library takes, or far above what this program writes,
    // are a damaged (or planted) text, not a reason to run out of memory.
    if (!opsOk || !memOk || ops < crypto_pwhash_OPSLIMIT_MIN || ops > 4 * kOpsLimit ||
        mem < crypto_pwhash_MEMLIMIT_MIN || mem > 4 * kMemLimit)
        throw damaged();
    const QByteArray all = QByteArray::fromBase64(parts[2].toLatin1());
    // Only the salt is measured here; openBytes checks that the rest can hold a nonce and a tag.
    if (all.size() < int(crypto_pwhash_SALTBYTES)) throw damaged();
    const auto openWith = [&](const QString& typed) {
        QByteArray wrapping =
            keyOfPassphrase(typed, all.left(crypto_pwhash_SALTBYTES), ops, size_t(mem));
        std::optional<QByteArray> opened = openBytes(wrapping, all.mid(crypto_pwhash_SALTBYTES));
        sodium_memzero(wrapping.data(), size_t(wrapping.size()));
        return opened;
    };
    const QString composed = passphrase.normalized(QString::NormalizationForm_C);
    // A passphrase already in composed form costs one slow draw; one typed otherwise costs a
    // second when the first does not open the key.
    std::optional<QByteArray> key = openWith(composed);
    // A key wrapped before the passphrase was taken in one form opens under the
    // characters as they were typed then.
    if (!key && composed != passphrase) key = openWith(passphrase);
    // Bytes that opened but have the wrong length for a key raise error 5 instead of reaching the
    // caller.
    if (key) requireKeySize(*key);
    return key;
}

}  // namespace crypto
