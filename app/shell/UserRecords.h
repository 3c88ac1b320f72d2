#pragma once
#include <QString>
#include <QStringList>

#include "app/core/ShownRecord.h"
#include "platform/db/Connection.h"

namespace shell {

// The records of the users (table userrole) and of their rights (table userperm):
// every row of either is written here, below the screens that edit them. An
// editor hands over what it showed (a core::ShownRecord made by ShownUser or
// ShownRights) and what its user typed; the save writes only what its user
// changed, in one transaction under the save lock, and refuses with
// core::kChangedSinceShown where another desk changed the same field since it was
// shown. Who may change what is checked here, by the user at work
// (core::app().currentUserName and currentUserRole), whatever the screen let him
// type: a refusal raises kUserChangeRefused with its words, and nothing is written.

// A change of a user or of rights that the user at work may not make.
inline constexpr int kUserChangeRefused = 1163;
// Its words for an addition, or a change of a manager's field, by one without
// manager rights.
inline constexpr const char* kManagerOnlyText =
    "Only a Manager can add users, or change a user's password, role, \"Allow Edit After "
    "Print\" or \"Not in Use\"";
// Its words for any change of a user with manager rights by one without them.
inline constexpr const char* kManagersUserText =
    "Only a Manager can create, change or delete a Manager or Admin user";

// The fields of a user as the users screen shows them, each a text under its
// column's name, in the form its boxes hold them: username as stored, and
//   role         "USER", "MANAGER" or "ADMIN" (any other stored role reads "USER")
//   isallowedit  "Y" or "N" (anything but a stored N reads "Y", as result entry reads it)
//   Notinuse     "1" or "0" (any number but 0 is out of use, as the login reads it)
//   emailid, mobileno, Description (trimmed)
// and lpass, the password as stored: never shown, only compared.
core::RecordTexts StoredUser(const QString& name, db::Connection* conn = nullptr);
// What the users screen shows of the user, with its captions: its save's subject.
core::ShownRecord ShownUser(const QString& name, const core::RecordTexts& stored);

// What the user at work may change of the user `name`, whose stored role is `role`.
struct UserChangeRights {
    // Any field at all: not of a manager's user, unless he has manager rights himself.
    bool any = false;
    // The role, "Allow Edit After Print ", "Not in Use" and another user's password.
    bool managerFields = false;
    // The e-mail, the mobile number and the description (the Masters modify right).
    bool details = false;
    // His own password, with his old one typed first.
    bool ownPassword = false;
};
UserChangeRights MayChangeUser(const QString& name, const QString& role,
                               db::Connection* conn = nullptr);
// Whether the user at work may add users: a manager with the Masters add right.
bool MayAddUsers(db::Connection* conn = nullptr);
// Whether `name` is the user at work (names compared trimmed and without case).
bool IsCurrentUser(const QString& name);

// What the users screen hands over at its OK.
struct UserEntry {
    QString name;
    // The boxes at the save, in the texts of StoredUser (lpass aside).
    core::RecordTexts boxes;
    // Whether a password was typed (in both boxes, alike: the screen checks that).
    bool passwordTyped = false;
    QString password;
    // A user changing his own password types his old one first.
    QString oldPassword;
};

// Adds a user, his name trimmed: only a manager adds one (MayAddUsers), and a
// name taken already (without regard to case and blanks) is refused. The new user
// has no rights until a manager gives them: rights rows a former user of the name
// left are removed with the addition.
void AddUser(const UserEntry& entry, db::Connection* conn = nullptr);
// Stores what the user of the screen changed of the user `shown` showed: the boxes
// whose text differs from the shown one, and the password when one was typed.
// True when something was written.
bool SaveUser(const core::ShownRecord& shown, const UserEntry& entry,
              db::Connection* conn = nullptr);

// A user's rights as the rights screen shows them: one text per right, named
// RightName ("MA.allowadd"), "Y" or "N". A right is given only by its flag "Y"
// (trimmed, without regard to case) in the user's row of its area; no row, an
// empty, a null or any other flag gives none. The first row of an area decides.
// Rows of a code that is no area are left out, their codes put in `unknownCodes`.
core::RecordTexts StoredRights(const QString& user, QStringList* unknownCodes = nullptr,
                               db::Connection* conn = nullptr);
QString RightName(int area, int operation);
// What the rights screen shows of the user's rights, with its captions ("Masters View").
core::ShownRecord ShownRights(const QString& user, const core::RecordTexts& stored);
// Stores the rights whose text in `edited` differs from what `shown` showed, each
// right on its own, so that a right another desk changed meanwhile is refused, not
// given back: only a manager changes rights. True when something was written.
bool SaveRights(const core::ShownRecord& shown, const QString& user,
                const core::RecordTexts& edited, db::Connection* conn = nullptr);

// The schema revision from which no row of an area means no right of it.
inline constexpr int kRightsByRowsRevision = 2;
// On a database an earlier revision left, a user without a row for an area had
// every right of it: he keeps them, by a row of every right for each such area,
// once, before its default rows are written. A user still on the password the
// program came with gets none (he cannot log in until the manager gives him a
// password, and rights with it). The rows written.
int KeepRightsOfAnEarlierDatabase(db::Connection* conn = nullptr);

// The login's writes of a password, each only where the row still holds the
// password the login read (`stored`), the check of what it showed in the statement
// itself: the password as now stored, or "" where another desk changed it meanwhile.
QString ReplaceStoredPassword(const QString& name, const QString& stored, const QString& password,
                              db::Connection* conn = nullptr);
// Replaces every plain password of table userrole by its hash, in one
// transaction; the number of rows changed. The start-up runs it once a start, so
// no password of an older database stays readable.
int HashPlainPasswords(db::Connection* conn = nullptr);
// Puts out of use the plain user while its password is still the built-in one,
// which every installation knows; the number of rows changed. The start-up runs it
// once a start. The manager keeps his and is asked for a new one at the login.
int KeepBuiltInUsersOutOfUse(db::Connection* conn = nullptr);

}  // namespace shell
