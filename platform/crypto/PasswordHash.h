#pragma once
#include <QString>

namespace crypto {

// Salted, deliberately slow password hashes (Argon2id). A stored hash is a
// self-describing text of fewer than 100 characters, so it fits the value columns
// that used to hold the password itself.
QString hashPassword(const QString& password);
// True when the password gives the stored hash; False for a wrong password and for
// a stored text that is not a hash.
bool verifyPassword(const QString& password, const QString& storedHash);
// True for a text that hashPassword could have made.
bool isPasswordHash(const QString& text);

}  // namespace crypto
