#pragma once
#include <QByteArray>

namespace crypto {

// True when `signature` is a detached Ed25519 signature of `data` by the holder of
// the secret key of `publicKey` (32 bytes). A key or signature of the wrong size
// never verifies.
bool verifyDetached(const QByteArray& data, const QByteArray& signature,
                    const QByteArray& publicKey);

}  // namespace crypto
