/*
 * Checks a detached signature with libsodium, after comparing both sizes, since the library takes
 * bare pointers.
 */
#include "platform/crypto/Signature.h"

#include <sodium.h>

#include "platform/crypto/SecretBox.h"

namespace crypto {

bool verifyDetached(const QByteArray& data, const QByteArray& signature,
                    const QByteArray& publicKey) {
    ensureSodium();
    // The library reads 64 bytes of signature and 32 of key whatever the arrays hold, so a wrong
    // size has to end here.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long long>(data.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

}  // namespace crypto
