#include "Passwords.h"

#include <utility>

#include "app/core/schema/SeedValues.h"
#include "platform/crypto/PasswordHash.h"

namespace shell {

bool IsPlainStoredPassword(const QString& stored) {
    const QString s = stored.trimmed();
    return !s.isEmpty() && s.size() <= 10 && !s.startsWith(QLatin1Char('$'));
}

bool PasswordMatches(const QString& typed, const QString& stored) {
    const QString t = typed.trimmed().toUpper();
    // An empty password never opens anything, whatever the row holds.
    if (t.isEmpty()) return false;
    if (crypto::isPasswordHash(stored)) return crypto::verifyPassword(t, stored);
    // Only a password an older installation stored in clear is compared as text;
    // a hash of another scheme typed back as the password must not log in.
    return IsPlainStoredPassword(stored) && stored.trimmed().toUpper() == t;
}

QString PasswordHash(const QString& typed) {
    return crypto::hashPassword(typed.trimmed().toUpper());
}

QString BuiltInPasswordOf(const QString& userName) {
    const core::SeedValues& seed = core::seedValues();
    const QString name = userName.trimmed();
    for (const auto& [user, password] : {std::pair{seed.managerUser, seed.managerPassword},
                                         std::pair{seed.plainUser, seed.plainPassword}})
        if (!user.trimmed().isEmpty() && name.compare(user.trimmed(), Qt::CaseInsensitive) == 0)
            return password;
    return {};
}

bool IsBuiltInPassword(const QString& userName, const QString& typed) {
    const QString builtIn = BuiltInPasswordOf(userName);
    return !builtIn.trimmed().isEmpty() && builtIn.trimmed().toUpper() == typed.trimmed().toUpper();
}

bool StillHasBuiltInPassword(const QString& userName, const QString& stored) {
    const QString builtIn = BuiltInPasswordOf(userName);
    return !builtIn.trimmed().isEmpty() && PasswordMatches(builtIn, stored);
}

}  // namespace shell
