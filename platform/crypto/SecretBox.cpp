/*
 * Seals secrets into text with the key of one file, and opens them again. seal and open read that
 * file at each call, so a path given to setKeyFilePath counts from the next call on. The sealed
 * text carries a random nonce and the authenticated cipher text, so opening needs nothing else but
 * the key. The key file must exist before either is called; createKeyFile makes it.
 */
#include "SecretBox.h"

#include <sodium.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PrivateFile.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"

namespace crypto {
namespace {

// An empty path stands for the default place in the program folder. Being local to the function,
// the string is built at its first use, whatever order other static objects start in.
QString& keyPathOverride() {
    static QString path;
    return path;
}

const char* const sealedPrefix = "sealed:";

QByteArray loadKey() {
    const QString path = keyFilePath();
    QFile f(path);
    if (!f.exists())
        throw base::Error(53,
                          QStringLiteral("The installation key ") + path +
                              QStringLiteral(" is missing; values sealed with it cannot be read"),
                          QStringLiteral("crypto"));
    if (!f.open(QIODevice::ReadOnly))
        throw base::Error(75, QStringLiteral("Cannot read the installation key ") + path,
                          QStringLiteral("crypto"));
    QByteArray key = f.readAll();
    // The library takes a bare pointer and reads the full key length from it, so a shorter file
    // must be refused here.
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw base::Error(
            5, QStringLiteral("The installation key ") + path + QStringLiteral(" is damaged"),
            QStringLiteral("crypto"));
    return key;
}

}  // namespace

void ensureSodium() {
    // sodium_init gives 0 at the first start, 1 when already started and -1 on failure. The static
    // runs it once even with several threads calling, and a failure is remembered: later calls
    // raise error 51 without trying again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw base::Error(51, QStringLiteral("The cryptography library cannot start"),
                          QStringLiteral("crypto"));
}

QString keyFilePath() {
    if (!keyPathOverride().isEmpty()) return keyPathOverride();
    return QDir(base::ProgramFolder::path()).filePath(QStringLiteral("Corvantis.key"));
}

void setKeyFilePath(const QString& path) {
    keyPathOverride() = path;
}

bool keyFileExists() {
    return QFileInfo::exists(keyFilePath());
}

void createKeyFile() {
    ensureSodium();
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    writePrivateFile(keyFilePath(), key, false);
    sodium_memzero(key.data(), size_t(key.size()));
}

QString seal(const QString& plainText) {
    ensureSodium();
    const QByteArray key = loadKey();
    const QByteArray msg = plainText.toUtf8();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    // A nonce must not serve twice under one key; 24 random bytes make a repeat practically
    // impossible. Sealing the same text twice therefore gives different results, so sealed texts
    // cannot be compared for equality.
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    // The authentication tag adds 16 bytes: a 10-byte secret gives 26 bytes of cipher text, and 50
    // with the nonce before Base64.
    QByteArray cipher(msg.size() + crypto_secretbox_MACBYTES, '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(cipher.data()),
                          reinterpret_cast<const unsigned char*>(msg.constData()),
                          quint64(msg.size()),
                          reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(sealedPrefix) + QString::fromLatin1((nonce + cipher).toBase64());
}

QString open(const QString& sealedText) {
    ensureSodium();
    if (!isSealed(sealedText))
        throw base::Error(5, QStringLiteral("The text is not sealed"), QStringLiteral("crypto"));
    const QByteArray key = loadKey();
    // fromBase64 skips characters outside its alphabet instead of failing, so damage shows only in
    // the length test or the tag check below.
    const QByteArray all =
        QByteArray::fromBase64(sealedText.trimmed().mid(int(qstrlen(sealedPrefix))).toLatin1());
    // An empty text seals to exactly 24 + 16 = 40 bytes; anything shorter would make the size of
    // msg below negative.
    if (all.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        throw base::Error(5, QStringLiteral("The sealed text is damaged"),
                          QStringLiteral("crypto"));
    const QByteArray nonce = all.left(crypto_secretbox_NONCEBYTES);
    const QByteArray cipher = all.mid(crypto_secretbox_NONCEBYTES);
    QByteArray msg(cipher.size() - int(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(msg.data()),
                                   reinterpret_cast<const unsigned char*>(cipher.constData()),
                                   quint64(cipher.size()),
                                   reinterpret_cast<const unsigned char*>(nonce.constData()),
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        throw base::Error(
            5, QStringLiteral("The sealed text does not open with this installation's key"),
            QStringLiteral("crypto"));
    return QString::fromUtf8(msg);
}

bool isSealed(const QString& text) {
    return text.trimmed().startsWith(QLatin1String(sealedPrefix));
}

}  // namespace crypto
