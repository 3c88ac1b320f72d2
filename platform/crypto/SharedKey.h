#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace crypto {

// A key that several installations share, held in memory by the caller: made
// once, kept by each installation sealed with its own key (seal/open), and
// handed to a new installation wrapped under a passphrase.
//
// A text sealed with it reads "<prefix><key id>:" followed by nonce and cipher
// text in Base64, so that a text sealed with another shared key is told apart
// from a damaged one.

// 32 random bytes.
QByteArray newSharedKey();
// 16 hexadecimal digits that name the key without telling anything of it.
QString sharedKeyId(const QByteArray& key);

QString sealWithSharedKey(const QByteArray& key, const QString& prefix, const QString& plainText);
// The key id a sealed text names; "" when the text is not of that form.
QString sharedKeyIdOf(const QString& prefix, const QString& sealedText);
// The plain text; error 5 when the text was not sealed with this key or is damaged.
QString openWithSharedKey(const QByteArray& key, const QString& prefix, const QString& sealedText);

// The error a wrap or an unwrap raises when the memory Argon2id needs cannot be had.
inline constexpr int kOutOfMemory = 7;

// The key wrapped under a passphrase: a key drawn from the passphrase by Argon2id
// (a salt of its own, the costs written with it) seals the shared key. Slow on
// purpose, so that the wrapped copy, which others may read, does not give the
// passphrase away to guessing. The passphrase is taken in one Unicode form (NFC),
// so that the same words typed by another keyboard or input method open it too.
// Error kOutOfMemory when Argon2id cannot have its memory.
QString wrapSharedKey(const QByteArray& key, const QString& passphrase);
// The key, or nothing when the passphrase is not the one it was wrapped under;
// error 5 when the wrapped text is damaged.
std::optional<QByteArray> unwrapSharedKey(const QString& wrapped, const QString& passphrase);

// Tests: a draw from a passphrase that fails as one without its memory does.
struct PassphraseSeam {
    bool outOfMemory = false;
};
PassphraseSeam& passphraseSeam();

}  // namespace crypto
