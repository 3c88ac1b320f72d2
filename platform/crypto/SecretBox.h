#pragma once
#include <QString>

namespace crypto {

// Initialises the library once; every routine of this layer calls it.
void ensureSodium();

// Secrets that must be read back (passwords of other services) are stored sealed
// with a key of this installation, kept in a file that only the owner may read.
// The key is made once, for a new installation (createKeyFile); sealing and
// opening never make one, since a new key would leave every value sealed with the
// lost one unreadable for good. Without the key both raise error 53.
QString keyFilePath();
void setKeyFilePath(const QString& path);  // tests and installations elsewhere
bool keyFileExists();
// A new random key, mode 0600 from its first byte; error 58 when a key file exists.
void createKeyFile();

// "sealed:" followed by nonce and cipher text in Base64.
QString seal(const QString& plainText);
// The plain text of a sealed text; error 5 when it was not sealed with this key.
QString open(const QString& sealedText);
bool isSealed(const QString& text);

}  // namespace crypto
