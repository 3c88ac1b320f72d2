#pragma once
#include <QString>

namespace crypto {

// Initialises the library once; every routine of this layer calls it.
void ensureSodium();

// Secrets that must be read back (passwords of other services) are stored sealed
// with a key of this installation, kept in a file that only the owner may read.
// The key file is made on first use.
QString keyFilePath();
void setKeyFilePath(const QString& path);  // tests and installations elsewhere

// "sealed:" followed by nonce and cipher text in Base64.
QString seal(const QString& plainText);
// The plain text of a sealed text; error 5 when it was not sealed with this key.
QString open(const QString& sealedText);
bool isSealed(const QString& text);

}  // namespace crypto
