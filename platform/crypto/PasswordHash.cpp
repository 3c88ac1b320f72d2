/*
 * Makes and checks Argon2id password hashes with libsodium; salt and costs travel inside the
 * stored text, so a check needs only that text and the password.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include "SecretBox.h"
#include "platform/base/Error.h"

namespace crypto {

QString hashPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw base::Error(7, QStringLiteral("Out of memory while hashing a password"),
                          QStringLiteral("crypto"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash) {
    if (!isPasswordHash(storedHash)) return false;
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // isPasswordHash ignores blanks around the text, so they must come off here too, or a padded
    // hash would pass that test and then fail to verify.
    const QByteArray hash = storedHash.trimmed().toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool isPasswordHash(const QString& text) {
    return text.trimmed().startsWith(QLatin1String("$argon2id$"));
}

}  // namespace crypto
