/*
 * Reads and writes the userrole and userperm tables: adding and changing users, saving their
 * rights, and three passes over stored data for earlier rights, plain passwords and the built-in
 * user. StoredUser and StoredRights give the record to show, and SaveUser and SaveRights take the
 * shown record back together with the edited one. They work out the changed fields, read the
 * stored record again under the save lock, refuse what may not be done and then write the changes.
 * A refusal is an exception raised before the first write of the save.
 */
#include "UserRecords.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "Passwords.h"
#include "Rights.h"
#include "UserAdminSupport.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/LostCommit.h"
#include "app/core/MachineInfo.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "app/core/schema/SchemaRevision.h"
#include "app/core/schema/SeedValues.h"
#include "platform/base/Error.h"

namespace shell {

namespace {

// These names serve both as column names and as field names in the record texts. They stand before
// the lists below because constants of one file are initialised from top to bottom, and the lists
// copy them.
const QString kRole = QStringLiteral("role");
const QString kAllowEdit = QStringLiteral("isallowedit");
const QString kNotInUse = QStringLiteral("Notinuse");
const QString kPassword = QStringLiteral("lpass");
// The fields only a manager changes (the password aside: every user changes his own).
const QStringList kManagerFields = {kRole, kAllowEdit, kNotInUse};
// StoredUser and ShownUser reach these by position, so a change of order here must be followed
// there.
const QStringList kDetails = {QStringLiteral("emailid"), QStringLiteral("mobileno"),
                              QStringLiteral("Description")};

// Never returns, so the checks that call it need no else branch. Called inside a save, it leaves
// the transaction by exception.
[[noreturn]] void refuse(const QString& words) {
    throw base::Error(kUserChangeRefused, words, QStringLiteral("UserRecords"));
}

// A field the record does not hold reads as an empty text, the same as one that is held but empty.
QString textOf(const core::RecordTexts& record, const QString& name) {
    const QString* text = record.find(name);
    return text ? *text : QString();
}

// Any role but the two privileged ones, an empty one included, reads as USER; " admin " reads as
// ADMIN. Two records from StoredUser therefore do not differ merely through blanks or letter case
// in the row.
QString roleText(const QString& stored) {
    const QString role = stored.trimmed().toUpper();
    return role == QLatin1String("MANAGER") || role == QLatin1String("ADMIN")
               ? role
               : QStringLiteral("USER");
}

// A save of a user or of his rights, as the messages of a lost commit name it.
core::SavedBy userSavedBy(const QString& name, bool rightsOnly) {
    // The second member is a function that builds its text when called. It holds the name by
    // value, so it does not depend on the caller's string still existing.
    return {rightsOnly ? QStringLiteral("the rights") : QStringLiteral("the user"),
            [name, rightsOnly] {
                return (rightsOnly ? QStringLiteral("the rights of ") : QStringLiteral("user ")) +
                       name.trimmed();
            }};
}

// A save of users or rights: one transaction under the save lock, its commit found
// out when its answer is lost, run again when the server ended it for a conflict.
template <typename Work>
void saveUnderLock(db::Connection& conn, const QString& what, const core::SavedBy& by, Work work) {
    // The whole block is run again after a conflict, with a new lock object and a new transaction.
    // The work passed in must therefore be repeatable: it reads the stored state anew each time
    // and must not add to variables outside it.
    core::SaveAgainOnConflict(conn, what, [&] {
        core::SaveLock lock(conn);
        core::InTransactionFindingOut(conn, by, [&] {
            // Taken inside the transaction and before the work, so that what the work reads and
            // checks is still true when it writes.
            lock.take();
            work();
        });
    });
}

// A user the program came with is put in use only with a password of his own: the
// built-in one is known to every installation.
void refuseBuiltInPassword(const QString& name, const UserEntry& entry, const QString* stored) {
    // A name without a built-in password has nothing to check. For the others a typed password
    // decides alone, whether or not the user is in use. With none typed, the stored one counts,
    // but only if the edited record has the user in use (Notinuse \"0\"). So such a user can still
    // be edited while he stays out of use. The stored pointer is null for a user being added.
    if (BuiltInPasswordOf(name).isEmpty()) return;
    bool builtIn = false;
    if (entry.passwordTyped)
        builtIn = IsBuiltInPassword(name, entry.password);
    else if (stored)
        builtIn = textOf(entry.boxes, kNotInUse) == QLatin1String("0") &&
                  StillHasBuiltInPassword(name, *stored);
    if (builtIn)
        refuse(QStringLiteral("%1 still has the password the program came with, which every "
                              "installation knows. Give it a password of its own before putting "
                              "it in use.")
                   .arg(name.trimmed()));
}

// The value a field's text is stored as.
base::Value storedValue(const QString& name, const QString& text) {
    // Notinuse is stored as a number: \"1\" gives 1 and every other text, an empty one included,
    // gives 0. All other fields are stored as their text.
    if (name.compare(kNotInUse, Qt::CaseInsensitive) == 0)
        return base::Value(text == QLatin1String("1") ? 1 : 0);
    return base::Value(text);
}

// Who may change what, checked against the fields the save writes.
void refuseWhatMayNotBeChanged(const QString& name, const QString& role, const QStringList& written,
                               const UserEntry& entry, const QString& storedPassword,
                               db::Connection& conn) {
    // The role must be the stored one, not the one in the edited boxes; otherwise a user with
    // manager rights could be edited by first choosing a lower role for him on the screen.
    const UserChangeRights may = MayChangeUser(name, role, &conn);
    if (!may.any) refuse(QLatin1String(kManagersUserText));
    const auto writes = [&written](const QStringList& fields) {
        for (const QString& f : fields)
            if (written.contains(f, Qt::CaseInsensitive)) return true;
        return false;
    };
    if (writes(kManagerFields) && !may.managerFields) refuse(QLatin1String(kManagerOnlyText));
    if (writes(kDetails) && !may.details)
        refuse(QStringLiteral("Sorry, You Don't Have The Power To Edit New User"));
    // What follows concerns the password alone. For one's own the old password is asked even of a
    // manager, since this branch comes first; for another user's, manager rights are enough and no
    // old password is needed.
    if (!written.contains(kPassword, Qt::CaseInsensitive)) return;
    if (may.ownPassword) {
        // Not another who sits at his desk while he is away.
        if (!PasswordMatches(entry.oldPassword, storedPassword))
            refuse(
                QStringLiteral("Your old password does not match. Type it in Old Password "
                               "first, then the new one twice."));
    } else if (!may.managerFields) {
        refuse(QLatin1String(kManagerOnlyText));
    }
}

// In the order of the operation numbers, which index this array: 0 is View and 3 is Delete.
const std::array<const char*, 4> kFlagCaptions = {"View", "Add", "Update", "Delete"};

// The rows of the user's area, as every writer of a right finds them.
const QString kAreaWhere = QStringLiteral("username = ? and upper(ltrim(rtrim(actcode))) = ?");

// The query trims and upper-cases the stored code but not the one passed in, which must therefore
// come in that form already. The user name is compared as it stands.
bool areaHasRow(db::Connection& conn, const QString& user, const base::Value& code) {
    return core::ToDbl(
               conn.query(QStringLiteral("select count(*) from userperm where ") + kAreaWhere,
                          {user, code})
                   .value(0)) > 0;
}

base::Value flagValue(bool given) {
    return base::Value(given ? QStringLiteral("Y") : QStringLiteral("N"));
}

}  // namespace

// A name without a row gives a record with no fields at all, which is how the saves recognise a
// missing user. The name is the key as stored and is not trimmed here.
core::RecordTexts StoredUser(const QString& name, db::Connection* conn) {
    core::RecordTexts out;
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select username, role, isallowedit, Notinuse, emailid, mobileno, "
                       "Description, lpass from userrole where username = ?"),
        {base::Value(name)});
    if (rs.eof()) return out;
    out.set(QStringLiteral("username"), core::ToStr(rs.value(0)));
    out.set(kRole, roleText(core::ToStr(rs.value(1))));
    // Only an exact \"N\" denies editing; every other stored value reads as \"Y\".
    out.set(kAllowEdit, core::ToStr(rs.value(2)) == QLatin1String("N") ? QStringLiteral("N")
                                                                       : QStringLiteral("Y"));
    out.set(kNotInUse, core::ToDbl(rs.value(3)) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    out.set(kDetails[0], core::ToStr(rs.value(4)));
    out.set(kDetails[1], core::ToStr(rs.value(5)));
    out.set(kDetails[2], core::ToStr(rs.value(6)).trimmed());
    // The stored password travels with the record, so that a save can compare it with the typed
    // old one and can notice that it was changed elsewhere.
    out.set(kPassword, core::ToStr(rs.value(7)));
    return out;
}

core::ShownRecord ShownUser(const QString& name, const core::RecordTexts& stored) {
    core::ShownRecord shown(QStringLiteral("The user ") + name.trimmed());
    shown.show(stored);
    // The password needs a caption too, because SaveUser can name it among the written fields it
    // gives to refuseOverwrite.
    const std::pair<const QString&, const char*> captions[] = {
        {kRole, "Role"},
        {kAllowEdit, "Allow Edit After Print"},
        {kNotInUse, "Not in Use"},
        {kDetails[0], "Email-ID"},
        {kDetails[1], "Mobile No"},
        {kDetails[2], "Description"},
        {kPassword, "Password"}};
    for (const auto& [field, caption] : captions) shown.setCaption(field, QLatin1String(caption));
    return shown;
}

// Blanks around either name and letter case do not count.
bool IsCurrentUser(const QString& name) {
    return name.trimmed().compare(core::app().currentUserName.trimmed(), Qt::CaseInsensitive) == 0;
}

// Four answers in one: whether the user may be touched at all, then the manager's fields, the
// details and the own password. Someone without manager rights but with the right to modify
// masters gets the details of a plain user and no manager fields. For a user whose role is MANAGER
// he gets nothing, and the remaining answers are not worked out.
UserChangeRights MayChangeUser(const QString& name, const QString& role, db::Connection* conn) {
    UserChangeRights may;
    const bool manager = core::RequireManager(false);
    // The users screen is open to anyone with masters rights: without manager
    // rights of one's own, nobody changes a user who has them.
    may.any = manager || !IsPrivilegedRole(role);
    if (!may.any) return may;
    may.managerFields = manager;
    may.details = manager || ActionAllowed(Masters, Modify, core::ConnOr(conn));
    may.ownPassword = IsCurrentUser(name);
    return may;
}

bool MayAddUsers(db::Connection* conn) {
    // Both are needed: manager rights and the right to add in the masters area.
    return core::RequireManager(false) && ActionAllowed(Masters, Add, core::ConnOr(conn));
}

void AddUser(const UserEntry& entry, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // A name stands as typed at the login, so blanks around it are not kept.
    const QString name = entry.name.trimmed();
    // The right to add and the password are checked before the lock is taken, so a refusal here
    // costs no transaction.
    if (!MayAddUsers(&conn)) refuse(QLatin1String(kManagerOnlyText));
    refuseBuiltInPassword(name, entry, nullptr);
    core::RowValues row;
    row.push_back({QStringLiteral("username"), base::Value(name)});
    // Only the hash is written: the password itself never reaches the table.
    row.push_back({kPassword, base::Value(PasswordHash(entry.password))});
    // Every editable column is written, as a new row has no earlier values to keep. The row is
    // built once outside the block and only read inside it, so a repeated run writes the same
    // values.
    for (const QString& field : kManagerFields + kDetails)
        row.push_back({field, storedValue(field, textOf(entry.boxes, field))});
    row.push_back({QStringLiteral("IsUploaded"), base::Value(0)});
    saveUnderLock(conn, QStringLiteral("Adding the user ") + name, userSavedBy(name, false), [&] {
        // Under the save lock: two desks adding the same name one after the other.
        if (UserNameExists(name, &conn))
            refuse(QStringLiteral("User already exists. Please try using different Name"));
        // Rights rows may be left from an earlier user of this name; without the delete the new
        // user would inherit them.
        conn.execute(QStringLiteral("delete from userperm where username = ?"), {name});
        core::WriteRow(QStringLiteral("userrole"), row, {}, {}, &conn);
    });
}

// Returns false when there is nothing to write, without opening a transaction; true means the save
// went through, and a refusal is raised as an error.
bool SaveUser(const core::ShownRecord& shown, const UserEntry& entry, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString& name = entry.name;
    QStringList written;
    // Only the fields a screen edits: never the name, the key of the row.
    for (const QString& field : core::ShownRecord::changedIn(shown.texts(), entry.boxes))
        if ((kManagerFields + kDetails).contains(field, Qt::CaseInsensitive)) written << field;
    // The password is left out of the field filter above and comes in only through this flag, so a
    // difference in the record texts alone never rewrites it.
    if (entry.passwordTyped) written << kPassword;
    if (written.isEmpty()) return false;
    saveUnderLock(
        conn, QStringLiteral("Saving the user ") + name.trimmed(), userSavedBy(name, false), [&] {
            // Read again under the lock: the shown record may be old, and the role and password
            // checked below must be those in the table now.
            const core::RecordTexts stored = StoredUser(name, &conn);
            if (stored.fields().empty())
                refuse(QStringLiteral("The user %1 was not found; it may have been "
                                      "deleted elsewhere. Nothing was saved.")
                           .arg(name.trimmed()));
            const QString storedPassword = textOf(stored, kPassword);
            refuseWhatMayNotBeChanged(name, textOf(stored, kRole), written, entry, storedPassword,
                                      conn);
            // Given only the fields about to be written, so a change made elsewhere to another
            // field does not stop this save.
            shown.refuseOverwrite(stored, written);
            refuseBuiltInPassword(name, entry, &storedPassword);
            core::RowValues row;
            for (const QString& field : written)
                row.push_back({field, field == kPassword
                                          ? base::Value(PasswordHash(entry.password))
                                          : storedValue(field, textOf(entry.boxes, field))});
            // A changed user is due to be sent again.
            row.push_back({QStringLiteral("IsUploaded"), base::Value(0)});
            core::WriteRow(QStringLiteral("userrole"), row, QStringLiteral("username = ?"), {name},
                           &conn);
        });
    return true;
}

// The field name of one right, the area's code and the operation's column joined by a dot.
// StoredRights, ShownRights and SaveRights all build it here, which is what lets their records be
// compared.
QString RightName(int area, int operation) {
    return RightsAreaCode(area) + QLatin1Char('.') + RightsOperationColumn(operation);
}

// Begins with \"N\" for every right and then lays the stored rows over it, so an area without a
// row still has all its fields and shows as not allowed. Codes that belong to no area are skipped
// and, when a list is passed, added to it.
core::RecordTexts StoredRights(const QString& user, QStringList* unknownCodes,
                               db::Connection* conn) {
    core::RecordTexts out;
    for (int area = 0; area < kRightsAreas; ++area)
        for (int op = 0; op < kRightsOperations; ++op)
            out.set(RightName(area, op), QStringLiteral("N"));
    std::array<bool, kRightsAreas> placed{};
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select actcode, allowview, allowadd, allowmod, allowdel from userperm "
                       "where username = ?"),
        {base::Value(user)});
    for (; !rs.eof(); rs.moveNext()) {
        const int area = RightsAreaOfCode(core::ToStr(rs.value(0)));
        if (area < 0) {
            if (unknownCodes) *unknownCodes << core::ToStr(rs.value(0));
            continue;
        }
        // When an area has several rows, the first one read counts and the later ones are passed
        // over.
        if (placed[size_t(area)]) continue;
        placed[size_t(area)] = true;
        for (int op = 0; op < kRightsOperations; ++op)
            out.set(RightName(area, op), RightsFlagAllows(core::ToStr(rs.value(op + 1)))
                                             ? QStringLiteral("Y")
                                             : QStringLiteral("N"));
    }
    return out;
}

core::ShownRecord ShownRights(const QString& user, const core::RecordTexts& stored) {
    core::ShownRecord shown(QStringLiteral("The rights of ") + user.trimmed());
    shown.show(stored);
    for (int area = 0; area < kRightsAreas; ++area)
        for (int op = 0; op < kRightsOperations; ++op)
            shown.setCaption(RightName(area, op), RightsAreaCaption(area) + QLatin1Char(' ') +
                                                      QLatin1String(kFlagCaptions[size_t(op)]));
    return shown;
}

// Writes only the rights that differ between the shown and the edited record. False means that
// none did and no transaction was opened.
bool SaveRights(const core::ShownRecord& shown, const QString& user,
                const core::RecordTexts& edited, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    if (!core::RequireManager(false))
        refuse(QStringLiteral("You need Manager password to access this option"));
    const QStringList written = core::ShownRecord::changedIn(shown.texts(), edited);
    // The rights written, area by area.
    std::map<int, std::vector<int>> byArea;
    for (int area = 0; area < kRightsAreas; ++area)
        for (int op = 0; op < kRightsOperations; ++op)
            if (written.contains(RightName(area, op), Qt::CaseInsensitive))
                byArea[area].push_back(op);
    // Tests the grouped rights, not the list of changes: a changed field that is no right's name
    // leaves nothing to write.
    if (byArea.empty()) return false;
    const auto given = [&edited](int area, int op) {
        return flagValue(RightsFlagAllows(textOf(edited, RightName(area, op))));
    };
    saveUnderLock(
        conn, QStringLiteral("Saving the rights of ") + user.trimmed(), userSavedBy(user, true),
        [&] {
            // Rights rows of a name no user has would be a later user's of that name.
            if (StoredUser(user, &conn).fields().empty())
                refuse(
                    QStringLiteral("There is no user %1; nothing was saved.").arg(user.trimmed()));
            shown.refuseOverwrite(StoredRights(user, nullptr, &conn), written);
            for (const auto& [area, ops] : byArea) {
                const base::Value code(RightsAreaCode(area));
                core::RowValues row;
                if (areaHasRow(conn, user, code)) {
                    // Only the changed columns are updated, so the other rights of the area keep
                    // what the table holds. The condition covers every row of the area, should
                    // there be more than one.
                    for (int op : ops) row.push_back({RightsOperationColumn(op), given(area, op)});
                    core::WriteRow(QStringLiteral("userperm"), row, kAreaWhere, {user, code},
                                   &conn);
                    continue;
                }
                // An area without a row gave no right: its other rights stay none.
                row = {{QStringLiteral("username"), base::Value(user)},
                       {QStringLiteral("actcode"), code}};
                for (int op = 0; op < kRightsOperations; ++op) {
                    const bool changed = std::find(ops.begin(), ops.end(), op) != ops.end();
                    // If only View was set to \"Y\", the new row gets \"Y\" there and \"N\" in its
                    // other operations.
                    row.push_back(
                        {RightsOperationColumn(op), changed ? given(area, op) : flagValue(false)});
                }
                core::WriteRow(QStringLiteral("userperm"), row, {}, {}, &conn);
            }
        });
    return true;
}

// For a database whose schema revision lies before the one that made rows decide the rights: each
// area without a row gets one that allows everything. Areas that have a row are left as they are,
// so a second run adds nothing for them. Returns the number of rows added.
int KeepRightsOfAnEarlierDatabase(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    if (core::ReadSchemaRevision(conn).revision >= kRightsByRowsRevision) return 0;
    std::vector<QString> users;
    for (db::Recordset rs = conn.query(QStringLiteral("select username, lpass from userrole"));
         !rs.eof(); rs.moveNext()) {
        const QString name = core::ToStr(rs.value(0));
        // Users who still have the built-in password are left out and gain no rights here. The
        // names are gathered first, so that the reading is over before the inserts begin.
        if (!StillHasBuiltInPassword(name, core::ToStr(rs.value(1)))) users.push_back(name);
    }
    int written = 0;
    core::InTransaction(conn, [&] {
        for (const QString& name : users) {
            for (int area = 0; area < kRightsAreas; ++area) {
                const base::Value code(RightsAreaCode(area));
                if (areaHasRow(conn, name, code)) continue;
                core::RowValues row = {{QStringLiteral("username"), base::Value(name)},
                                       {QStringLiteral("actcode"), code}};
                for (int op = 0; op < kRightsOperations; ++op)
                    row.push_back({RightsOperationColumn(op), flagValue(true)});
                core::WriteRow(QStringLiteral("userperm"), row, {}, {}, &conn);
                ++written;
            }
        }
    });
    return written;
}

// The update also asks for the old stored text, so it takes effect only if the password is still
// the one the caller read. If it was changed meanwhile, no row matches and the result is empty;
// otherwise it is the new hash, which the caller can keep as the stored value.
QString ReplaceStoredPassword(const QString& name, const QString& stored, const QString& password,
                              db::Connection* conn) {
    const QString hashed = PasswordHash(password);
    const bool written =
        core::ConnOr(conn).execute(
            QStringLiteral("update userrole set lpass = ? where username = ? and lpass = ?"),
            {base::Value(hashed), base::Value(name), base::Value(stored)}) > 0;
    return written ? hashed : QString();
}

int HashPlainPasswords(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    db::Recordset rs = conn.query(QStringLiteral("select username, lpass from userrole"));
    std::vector<std::pair<QString, QString>> plain;
    // The plain entries are collected before any update, so the table is not changed while it is
    // being read.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString stored = core::ToStr(rs.value(1));
        if (IsPlainStoredPassword(stored)) plain.emplace_back(core::ToStr(rs.value(0)), stored);
    }
    if (plain.empty()) return 0;
    core::InTransaction(conn, [&] {
        // A plain entry is the password itself, so the same text serves as the old stored value
        // and as the password to hash. The user goes on logging in with the password he knows.
        for (const auto& [name, stored] : plain) ReplaceStoredPassword(name, stored, stored, &conn);
    });
    // Counts the plain passwords found by the read above.
    return int(plain.size());
}

// Takes the built-in user out of use as long as he still has the built-in password; with no such
// user named in the seed values there is nothing to do. A null Notinuse counts as in use, like 0.
// Returns the number of rows handled.
int KeepBuiltInUsersOutOfUse(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString plain = core::seedValues().plainUser;
    if (plain.trimmed().isEmpty()) return 0;
    db::Recordset rs = conn.query(
        QStringLiteral("select username, lpass from userrole where (notinuse is null or notinuse "
                       "= 0) and username = ?"),
        {base::Value(plain)});
    int changed = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = core::ToStr(rs.value(0));
        if (name.trimmed().compare(plain.trimmed(), Qt::CaseInsensitive) != 0 ||
            !StillHasBuiltInPassword(name, core::ToStr(rs.value(1))))
            continue;
        // Name and password are bound exactly as read, so a user who was given a password of his
        // own since the read no longer matches and stays in use.
        conn.execute(
            QStringLiteral("update userrole set notinuse = 1 where username = ? and lpass = ?"),
            {rs.value(0), rs.value(1)});
        ++changed;
    }
    return changed;
}

}  // namespace shell
