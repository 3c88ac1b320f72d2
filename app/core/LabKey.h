#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

// The laboratory key: the passwords the program keeps in the database to hand to
// other services later (the mail account's, the WhatsApp service's, the doctors'
// web logins) are sealed with one random key of the database, so that every
// workstation of a shared database can open them and none stands in the clear in
// the database, its files or its logs.
//
// The key is made once per database, by the manager, at the first save of such a
// password; the manager chooses the laboratory passphrase then. The database
// keeps the key only wrapped under that passphrase (Argon2id), in table
// Corvantis_labkey; each installation keeps its own copy sealed with its
// installation key in Corvantis.conf. A workstation without a copy gets it once,
// when the manager types the passphrase there (at the manager's login, or where a
// password is first needed). A password sealed by an earlier version with one
// installation's own key still opens on that installation and is sealed again
// with the laboratory key when it is read there.
namespace core {

// A refusal or failure of the laboratory key, raised with the message to show.
inline constexpr int kLabKeyUnavailable = 1131;

// The table of the database's laboratory key.
QStringList LabKeyDeclarations();
inline const QString kLabKeyTable = QStringLiteral("Corvantis_labkey");

// True for a text sealed with a laboratory key.
bool IsLabSealed(const QString& text);
// True for a password kept protected in any form the program writes (sealed with
// the laboratory key or an installation's key, or hashed): never shown or logged.
bool IsProtectedText(const QString& text);

// Whether opening a password may ask the user for the laboratory passphrase:
// never inside a transaction, nor where nobody waits at the screen (the notice
// after a booking).
enum class KeyAsk { No, Yes };

// The password sealed with the laboratory key, ready to store. A database without
// a key gets one when the user is the manager, who chooses the passphrase (typed
// twice); a workstation without its copy asks for the passphrase. Runs outside
// the caller's transaction. Raises kLabKeyUnavailable, with the message to show,
// when no key can be had; nothing is stored then.
QString SealLabSecret(const QString& plainText, db::Connection* conn = nullptr);

// Where a password is stored: its row, so that a password stored the older way is
// sealed again with the laboratory key where it is read, and what it is, for the
// messages ("the mail password").
struct StoredSecret {
    QString table, column;  // the program's own names, never typed by a user
    QString where;          // the row, with ? marks
    db::Params params;
    QString what;
};

// The password a stored text holds: "" for an empty one; a text sealed with the
// laboratory key opened with this installation's copy (asked for when `ask`
// allows); a text an earlier version sealed with this installation's key, or one
// stored in the clear, as it stands, and sealed again with the laboratory key in
// its row when the key is at hand without asking (the row is changed only while
// it still holds that text). Raises kLabKeyUnavailable with the message to show
// when the text cannot be opened here.
QString OpenStoredSecret(const QString& stored, const StoredSecret& at, KeyAsk ask,
                         db::Connection* conn = nullptr);

// The password box of a settings screen. What it shows of a stored password, and
// what a save stores for what it holds then: a password that cannot be opened on
// this workstation shows as an empty box, and a save that leaves the box empty
// keeps it as stored rather than wiping it.
class StoredPasswordField {
public:
    // The text for the box (the stored password opened, asking for the passphrase
    // when it may); "" with the reason in `refusal` when it cannot be opened here.
    QString load(const QString& stored, const StoredSecret& at, QString* refusal = nullptr,
                 db::Connection* conn = nullptr);
    // What to store for the box's text (SealLabSecret of it; may raise as that does).
    QString toStore(const QString& typed, db::Connection* conn = nullptr) const;

private:
    QString unopened_;
};

// At the manager's login: a database with a laboratory key that this installation
// does not hold yet asks for the passphrase once; Cancel leaves it for later.
void OfferLabKey(db::Connection* conn = nullptr);

// The manager's change of the laboratory passphrase (one that leaked, say): the
// key wrapped again under the new passphrase, typed twice, on a workstation that
// holds the key (the current passphrase is asked for where it does not). Every
// stored password stays as it is. False when the manager cancels; raises
// kLabKeyUnavailable with the message to show.
bool ChangeLabPassphrase(db::Connection* conn = nullptr);

// The manager's new laboratory key: made under a new passphrase (typed twice), and
// every stored password sealed with the old key sealed again with it, in one
// transaction with the key's row; the old passphrase opens nothing afterwards. Every
// other workstation gets the new key from the new passphrase. False when the
// manager cancels; raises as ChangeLabPassphrase.
bool ReplaceLabKey(db::Connection* conn = nullptr);

// Forgets the keys read in this run (tests that play several installations).
void ForgetLabKeys();

}  // namespace core
