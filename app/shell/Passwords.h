#pragma once
#include <QString>

namespace shell {

// Compares a typed password with the stored one: a stored hash is verified; a
// plain stored value of an older installation is compared as text. Both sides
// are trimmed and upper-cased first, as the older program did and the stored
// databases rely on: a password is not case-sensitive. An empty or blank typed
// password never matches, and neither does a stored value that is neither a hash
// nor plain.
bool PasswordMatches(const QString& typed, const QString& stored);
// True for a stored password an older installation kept in clear: not blank, no
// longer than the 10 characters its column held, and no "$..." hash of any scheme.
bool IsPlainStoredPassword(const QString& stored);
// The stored form of a password: a salted one-way hash of the trimmed, upper-cased text.
QString PasswordHash(const QString& typed);

// The password a user of that name came with in a new database: the manager's and
// the plain user's of the installation's seed values (names compared trimmed and
// without case); empty for any other name.
QString BuiltInPasswordOf(const QString& userName);
// Whether a typed password is the built-in one of that user, as the login compares.
bool IsBuiltInPassword(const QString& userName, const QString& typed);
// Whether the stored password of that user still opens with its built-in one.
bool StillHasBuiltInPassword(const QString& userName, const QString& stored);

}  // namespace shell
