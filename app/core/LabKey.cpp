/*
 * Every seal or open starts with databaseKey, which reads the id of the database's current key
 * from its row. That id then leads heldKey to this installation's copy, first in memory and then
 * in the installation file; when there is none, keyFor may fall back to askPassphrase, which
 * unwraps the row's key and keeps it. Sealed texts carry the id of their key, so a text, a row and
 * a copy can be matched before anything is opened. Refusals meant for the user leave as
 * kLabKeyUnavailable, and callers tell them from other errors by that number. Where a new key is
 * made, it is sealed for this installation first, written to the database next and kept locally
 * last.
 */
#include "LabKey.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>

#include "AppState.h"
#include "Conversions.h"
#include "InstallationFile.h"
#include "InTransaction.h"
#include "Logs.h"
#include "SaveAgain.h"
#include "SqlDialect.h"
#include "Statements.h"
#include "TableDeclarations.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretBox.h"
#include "platform/crypto/SharedKey.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

// Stored texts are recognised by this prefix, followed by the key's id and a colon. Changing it
// would leave the texts already stored unrecognised.
const QString kSealedPrefix = QStringLiteral("labsealed:");
const QString kKeyTitle = QStringLiteral("Laboratory key");
// The code column is the primary key, so with this one fixed value a database holds at most one
// key, and a second insert fails; makeKey relies on that.
const QString kKeyRow = QStringLiteral("LAB");
// Counted after normalisation, in choosePassphrase. The prompts and the refusal spell the 10 out
// in words, so they change together with it.
constexpr int kShortestPassphrase = 10;

// One number for every refusal: OpenStoredSecret and StoredPasswordField::load compare against it
// to tell a message for the user from another failure.
base::Error unavailable(const QString& message) {
    return base::Error(kLabKeyUnavailable, message, QStringLiteral("LabKey"));
}

QString notHeld(const QString& what) {
    return QStringLiteral(
               "This workstation does not hold the laboratory key yet, so it cannot "
               "open ") +
           what +
           QStringLiteral(
               ". The manager types the laboratory passphrase here once: log in on "
               "this workstation as the manager and type it when asked.");
}

// Turns a name such as "the mail password" into the start of a sentence, "The mail password"; an
// empty name stays empty.
QString capitalised(const QString& what) {
    return what.left(1).toUpper() + what.mid(1);
}

struct DatabaseKey {
    QString id, wrapped;
};

QSet<QString>& keyTableMade() {
    static QSet<QString> databases;
    return databases;
}

// Identifies the database, not the connection object: two connections to the same place share one
// entry, while the same server with another default database gets its own.
QString databaseName(db::Connection& conn) {
    return conn.connectionString() + QLatin1Char('\n') + conn.defaultDatabase() +
           QLatin1Char('\n') + conn.localFilePath();
}

// The key's table, made where it is missing (once a database in a run, and never
// inside a transaction, which a server would end).
void ensureTable(db::Connection& conn) {
    if (conn.transactionLevel() > 0 || keyTableMade().contains(databaseName(conn))) return;
    EnsureTable(LabKeyDeclarations(), kLabKeyTable, &conn);
    // Noted only after EnsureTable has returned, so a failed attempt is made again at the next
    // call.
    keyTableMade().insert(databaseName(conn));
}

// An empty result means that the database has no key, and SealLabSecret then goes on to make one.
// That is why other errors must not end as an empty result.
std::optional<DatabaseKey> databaseKey(db::Connection& conn) {
    ensureTable(conn);
    try {
        db::Recordset rs = conn.query(QStringLiteral("select keyid, wrapped from ") + kLabKeyTable +
                                          QStringLiteral(" where code = ?"),
                                      {kKeyRow});
        if (rs.eof()) return std::nullopt;
        return DatabaseKey{ToStr(rs.value(0)).trimmed(), ToStr(rs.value(1)).trimmed()};
    } catch (const db::DbError& e) {
        // A database whose table is not made yet (read inside a transaction) has no key.
        if (e.kind() == db::ErrorKind::MissingTable) return std::nullopt;
        // A lost connection, for example, must not pass for a database without a key.
        throw;
    }
}

// The keys of this run, by installation key file and key id.
QHash<QString, QByteArray>& heldKeys() {
    static QHash<QString, QByteArray> keys;
    return keys;
}

// The key file's path is part of the name, so a run that switches to another installation does not
// find the keys of the former one.
QString heldName(const QString& id) {
    return crypto::keyFilePath() + QLatin1Char('\n') + id;
}

// One entry for each key id, so the keys of several databases, or an old and a new key of one
// database, stand side by side in the installation file.
QString configName(const QString& id) {
    return QStringLiteral("labKey.") + id;
}

// A missing file counts as one without values, so keepKey can write the first key of a fresh
// installation.
InstallationValues installationValues() {
    return QFileInfo::exists(InstallationFileName()) ? ReadInstallationFile()
                                                     : InstallationValues{};
}

// This installation's copy of the key named `id`, or nothing.
std::optional<QByteArray> heldKey(const QString& id) {
    auto it = heldKeys().constFind(heldName(id));
    if (it != heldKeys().constEnd()) return *it;
    const QString sealed = installationValues().value(configName(id));
    if (sealed.isEmpty()) return std::nullopt;
    try {
        // The key is bytes and crypto::seal takes text, so the copy is sealed as Base64, as
        // installationCopy writes it.
        const QByteArray key = QByteArray::fromBase64(crypto::open(sealed).toLatin1());
        // The id is worked out again from the key itself: a copy filed under the wrong id counts
        // as not held, and only a copy that passes is remembered for the run.
        if (crypto::sharedKeyId(key) != id) return std::nullopt;
        heldKeys().insert(heldName(id), key);
        return key;
    } catch (const base::Error& e) {
        // A copy this installation cannot open is no copy: the passphrase is asked again.
        LogError(QStringLiteral("The laboratory key kept in ") + InstallationFileName() +
                     QStringLiteral(" does not open"),
                 false, 1, &e);
        return std::nullopt;
    }
}

// The key as this installation keeps it, sealed with the installation's key.
QString installationCopy(const QByteArray& key) {
    return crypto::seal(QString::fromLatin1(key.toBase64()));
}

// Takes the sealed copy ready made, so that makeKey and ReplaceLabKey can seal it before they
// touch the database. The file's values are read and written back whole, which keeps the other
// entries. Memory comes last: if the write throws, the key does not count as held.
void keepKey(const QByteArray& key, const QString& copy) {
    const QString id = crypto::sharedKeyId(key);
    InstallationValues values = installationValues();
    values.insert(configName(id), copy);
    WriteInstallationFile(values);
    heldKeys().insert(heldName(id), key);
}

void keepKey(const QByteArray& key) {
    keepKey(key, installationCopy(key));
}

// Drawing a key from a passphrase takes a quarter of a gigabyte: a workstation
// that cannot give it is told so, not that a password is damaged.
base::Error outOfMemory() {
    return unavailable(
        QStringLiteral("This workstation ran out of memory while it worked out the key of the "
                       "laboratory passphrase (it needs 256 MB free). Close other programs and "
                       "try again."));
}

// Two outcomes must stay apart: an empty result, which askPassphrase treats as a wrong passphrase,
// and an error. Only the out-of-memory error is reworded as a refusal; others pass on unchanged.
std::optional<QByteArray> unwrapped(const QString& wrapped, const QString& passphrase) {
    try {
        return crypto::unwrapSharedKey(wrapped, passphrase);
    } catch (const base::Error& e) {
        if (e.number() == crypto::kOutOfMemory) throw outOfMemory();
        throw;
    }
}

// Gives the text for the wrapped column, with the same rewording of an out-of-memory error as in
// unwrapped.
QString wrapped(const QByteArray& key, const QString& passphrase) {
    try {
        return crypto::wrapSharedKey(key, passphrase);
    } catch (const base::Error& e) {
        if (e.number() == crypto::kOutOfMemory) throw outOfMemory();
        throw;
    }
}

// The key from the passphrase the user types; nothing when the user cancels.
std::optional<QByteArray> askPassphrase(const DatabaseKey& stored) {
    // Asks until a passphrase fits or the user cancels; there is no limit on the tries. Errors
    // from unwrapping or from keeping the key leave the loop.
    for (;;) {
        const std::optional<QString> typed = ui::prompter().password(
            QStringLiteral("This workstation does not hold the laboratory key that opens the "
                           "laboratory's stored passwords (mail, WhatsApp, the doctors' web "
                           "logins). Type the laboratory passphrase; the key is then kept sealed "
                           "on this workstation."),
            kKeyTitle);
        if (!typed) return std::nullopt;
        const std::optional<QByteArray> key = unwrapped(stored.wrapped, *typed);
        // The id is compared as well, so a key that unwraps but does not belong to the row's id is
        // not kept.
        if (key && crypto::sharedKeyId(*key) == stored.id) {
            keepKey(*key);
            return key;
        }
        ui::msgBox(QStringLiteral("That is not the laboratory passphrase."), ui::Exclamation,
                   kKeyTitle);
    }
}

// The role is compared without regard to case or outer blanks, so " manager " passes; an empty
// role does not.
bool userIsManager() {
    const QString role = app().currentUserRole.trimmed().toUpper();
    return role == QLatin1String("MANAGER") || role == QLatin1String("ADMIN");
}

const QString kFirstPassphrase = QStringLiteral(
    "This database has no laboratory key yet. Choose the laboratory passphrase (at least 10 "
    "characters): the manager types it once on every other workstation, so that each can use "
    "the laboratory's stored passwords. Keep it safe; the program keeps no copy of it.");

// The passphrase a manager chooses, typed twice; nothing on Cancel.
std::optional<QString> choosePassphrase(const QString& prompt = kFirstPassphrase) {
    for (;;) {
        const std::optional<QString> first = ui::prompter().password(prompt, kKeyTitle);
        if (!first) return std::nullopt;
        // Composed characters count once: nine letters and a combining accent that joins one of
        // them are 10 units as typed but 9 after normalisation, and are refused.
        if (first->normalized(QString::NormalizationForm_C).size() < kShortestPassphrase) {
            ui::msgBox(QStringLiteral("The laboratory passphrase must have at least 10 "
                                      "characters."),
                       ui::Exclamation, kKeyTitle);
            continue;
        }
        const std::optional<QString> again = ui::prompter().password(
            QStringLiteral("Type the laboratory passphrase again."), kKeyTitle);
        if (!again) return std::nullopt;
        // Compared in composed form, so an accented letter entered as one character matches the
        // same letter entered as letter plus accent. The first entry is returned as typed. After a
        // mismatch both are asked for again.
        if (again->normalized(QString::NormalizationForm_C) ==
            first->normalized(QString::NormalizationForm_C))
            return first;
        ui::msgBox(QStringLiteral("The two passphrases differ."), ui::Exclamation, kKeyTitle);
    }
}

// Called by SealLabSecret when the database has no key row. Cancelling the passphrase raises the
// refusal before the database or the installation file has been changed.
QByteArray makeKey(db::Connection& conn) {
    if (!userIsManager())
        throw unavailable(
            QStringLiteral("This database has no laboratory key yet, so no password can be "
                           "stored: the manager makes it by saving a password once (Email "
                           "Setting) and chooses the laboratory passphrase then."));
    // Sealed for this installation first: a key this workstation could not keep is
    // never given to the database.
    const QByteArray key = crypto::newSharedKey();
    const QString id = crypto::sharedKeyId(key);
    const QString copy = installationCopy(key);
    const std::optional<QString> passphrase = choosePassphrase();
    if (!passphrase)
        throw unavailable(
            QStringLiteral("No laboratory passphrase was chosen, so the password was not "
                           "stored."));
    try {
        // The user name is cut to 10 characters because madeby is a varchar(10).
        conn.execute(QStringLiteral("insert into ") + kLabKeyTable +
                         QStringLiteral(" (code, keyid, wrapped, madeon, madeby) values (?, ?, ?, "
                                        "?, ?)"),
                     {kKeyRow, id, wrapped(key, *passphrase), ServerNow(&conn),
                      app().currentUserName.left(10)});
    } catch (const base::Error& e) {
        // Another workstation made the key meanwhile: its passphrase opens it.
        std::optional<DatabaseKey> theirs = databaseKey(conn);
        // Without a row nobody else made a key: the insert failed for a reason of its own, or
        // wrapped ran out of memory inside the same try, and that first error goes on.
        if (!theirs) throw;
        LogError(QStringLiteral("The laboratory key was made by another workstation meanwhile"),
                 false, 1, &e);
        ui::msgBox(QStringLiteral("Another workstation made the laboratory key just now."),
                   ui::Information, kKeyTitle);
        std::optional<QByteArray> other = askPassphrase(*theirs);
        if (!other) throw unavailable(notHeld(QStringLiteral("the laboratory's stored passwords")));
        // The key drawn above is dropped here without having reached the installation file.
        // askPassphrase has already kept the other workstation's key.
        return *other;
    }
    // Kept only once the row is in the database, so the installation file gets no key that the
    // database never took.
    keepKey(key, copy);
    return key;
}

// The database's key as this installation holds it (asked for when allowed).
QByteArray keyFor(db::Connection& conn, const DatabaseKey& stored, KeyAsk ask,
                  const QString& what) {
    // A key at hand is used whatever `ask` says. Asking also needs a connection outside a
    // transaction, which would otherwise stay open while the user types.
    if (std::optional<QByteArray> key = heldKey(stored.id)) return *key;
    // Only the manager knows the passphrase: anyone else is told whom to ask.
    if (ask == KeyAsk::Yes && userIsManager() && conn.transactionLevel() == 0)
        if (std::optional<QByteArray> key = askPassphrase(stored)) return *key;
    // Reached when asking was not allowed and also when the manager cancelled.
    throw unavailable(notHeld(what));
}

// Seals an older form again with the laboratory key, when the key is at hand.
void sealAgain(const QString& stored, const QString& plain, const StoredSecret& at,
               db::Connection& conn) {
    // An empty `where` means that the caller names no row. The update would then have no condition
    // to stand on, so the text is left as it is.
    if (conn.transactionLevel() > 0 || at.where.isEmpty()) return;
    try {
        const std::optional<DatabaseKey> dbKey = databaseKey(conn);
        if (!dbKey) return;
        const std::optional<QByteArray> key = heldKey(dbKey->id);
        if (!key) return;
        // The values follow the order of the ? marks. With where "id = ?" and params {7} the
        // statement reads "set C = ? where id = ? and C = ?" and takes the new text, 7 and the old
        // text.
        db::Params params{crypto::sealWithSharedKey(*key, kSealedPrefix, plain)};
        params.insert(params.end(), at.params.begin(), at.params.end());
        // The text exactly as it was read, not trimmed: if someone has saved another password
        // since, the update finds no row and leaves the newer one alone.
        params.push_back(stored);
        conn.execute(QStringLiteral("update ") + at.table + QStringLiteral(" set ") + at.column +
                         QStringLiteral(" = ? where ") + at.where + QStringLiteral(" and ") +
                         at.column + QStringLiteral(" = ?"),
                     params);
    } catch (const base::Error& e) {
        // The password was read; it stays as stored until the next read.
        LogError(QStringLiteral("Sealing ") + at.what + QStringLiteral(" with the laboratory key"),
                 false, 1, &e);
    }
}

}  // namespace

QStringList LabKeyDeclarations() {
    // In each entry the column's name stands before the comma and its SQL definition after it. The
    // width of code fits kKeyRow, and makeKey and ChangeLabPassphrase cut the user's name to the
    // width of madeby.
    return {QStringLiteral("code,code char(3) not null primary key"),
            QStringLiteral("keyid,keyid varchar(32) not null"),
            QStringLiteral("wrapped,wrapped varchar(255) not null"),
            QStringLiteral("madeon,madeon datetime null"),
            QStringLiteral("madeby,madeby varchar(10) null")};
}

bool IsLabSealed(const QString& text) {
    // Outer blanks are ignored, but the prefix must match in case.
    return text.trimmed().startsWith(kSealedPrefix);
}

bool IsProtectedText(const QString& text) {
    return IsLabSealed(text) || crypto::isSealed(text) || crypto::isPasswordHash(text);
}

QString SealLabSecret(const QString& plainText, db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    // The row is read at every save rather than remembered. After a key change on another
    // workstation the new id shows here, no copy is found under it, and keyFor asks for the new
    // passphrase instead of sealing with the old key.
    const std::optional<DatabaseKey> stored = databaseKey(conn);
    const QByteArray key =
        stored ? keyFor(conn, *stored, KeyAsk::Yes, QStringLiteral("the laboratory's passwords"))
               : makeKey(conn);
    return crypto::sealWithSharedKey(key, kSealedPrefix, plainText);
}

QString OpenStoredSecret(const QString& stored, const StoredSecret& at, KeyAsk ask,
                         db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    const QString text = stored.trimmed();
    // A text that is empty or only blanks comes back unchanged, before the key's row is read.
    if (text.isEmpty()) return stored;
    if (IsLabSealed(text)) {
        const std::optional<DatabaseKey> dbKey = databaseKey(conn);
        // Compared before keyFor is called, so a text sealed with a replaced key is refused with
        // its own message and the user is not asked for a passphrase that could not open it.
        if (!dbKey || crypto::sharedKeyIdOf(kSealedPrefix, text) != dbKey->id)
            throw unavailable(capitalised(at.what) +
                              QStringLiteral(" was sealed with another laboratory key than "
                                             "this database's: type the password again and "
                                             "save it."));
        try {
            return crypto::openWithSharedKey(keyFor(conn, *dbKey, ask, at.what), kSealedPrefix,
                                             text);
        } catch (const base::Error& e) {
            // keyFor runs inside this try, and its refusal already says what to do; it must not be
            // reworded as a damaged password.
            if (e.number() == kLabKeyUnavailable) throw;
            LogError(QStringLiteral("Opening ") + at.what, false, 1, &e);
            throw unavailable(capitalised(at.what) +
                              QStringLiteral(" is damaged: type the password again and save "
                                             "it."));
        }
    }
    // A text in neither sealed form is taken as the password itself and returned untrimmed.
    QString plain = stored;
    if (crypto::isSealed(text)) {
        try {
            plain = crypto::open(text);
        } catch (const base::Error& e) {
            LogError(QStringLiteral("Opening ") + at.what, false, 1, &e);
            throw unavailable(
                capitalised(at.what) +
                QStringLiteral(" was stored by another workstation before this database had a "
                               "laboratory key, so it opens only there: save its settings once "
                               "on that workstation, or type the password again here and save "
                               "it."));
        }
    }
    // Only texts without the laboratory prefix get here. sealAgain logs its base::Error failures
    // instead of raising them, so the password just read is still returned.
    sealAgain(stored, plain, at, conn);
    return plain;
}

QString StoredPasswordField::load(const QString& stored, const StoredSecret& at, QString* refusal,
                                  db::Connection* conn) {
    // Cleared first, so a field loaded a second time does not carry over the text of the earlier
    // load.
    unopened_.clear();
    try {
        return OpenStoredSecret(stored, at, KeyAsk::Yes, conn);
    } catch (const base::Error& e) {
        // Only a refusal turns into an empty box with a reason; other errors, such as a failed
        // database read, go on to the caller.
        if (e.number() != kLabKeyUnavailable) throw;
        unopened_ = stored;
        if (refusal) *refusal = e.description();
        return {};
    }
}

QString StoredPasswordField::toStore(const QString& typed, db::Connection* conn) const {
    // An empty box has two meanings. After a refused load it gives back the stored text, so saving
    // changes nothing; after a load that succeeded unopened_ is empty, so clearing the box stores
    // an empty password.
    if (typed.isEmpty()) return unopened_;
    return SealLabSecret(typed, conn);
}

void OfferLabKey(db::Connection* connArg) {
    if (!userIsManager()) return;
    db::Connection& conn = ConnOr(connArg);
    try {
        const std::optional<DatabaseKey> stored = databaseKey(conn);
        // A database without a key is not offered one here, since makeKey does that at a save.
        if (!stored || heldKey(stored->id)) return;
        // The result is not needed: askPassphrase has kept the key itself, or the manager
        // cancelled.
        askPassphrase(*stored);
    } catch (const base::Error& e) {
        // The login goes on; the key is asked for again where it is needed.
        LogError(QStringLiteral("Offering the laboratory key"), false, 1, &e);
    }
}

namespace {

// The whole name must match, in any case: "PassWord" does, "mailpassword" does not. ReplaceLabKey
// finds the texts to seal again by this test, so a column that stores what SealLabSecret returns
// must bear one of these names.
bool isPasswordColumn(const QString& name) {
    for (const char* n : {"password", "passwd", "pass"})
        if (name.trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The database's key and this workstation's copy of it, for the manager's change of
// the passphrase or of the key: asked for when this workstation does not hold it.
std::pair<DatabaseKey, QByteArray> keyToChange(db::Connection& conn) {
    // The role and the transaction are checked before the key's row is read, so a refusal for
    // either touches nothing. The row is returned with the key because both callers use its id to
    // guard their update.
    if (!userIsManager())
        throw unavailable(QStringLiteral(
            "Only the manager can change the laboratory passphrase or the laboratory key."));
    if (conn.transactionLevel() > 0)
        throw unavailable(QStringLiteral("The laboratory key cannot be changed inside another "
                                         "piece of work; nothing was changed."));
    const std::optional<DatabaseKey> stored = databaseKey(conn);
    if (!stored)
        throw unavailable(
            QStringLiteral("This database has no laboratory key yet: it is made, with its "
                           "passphrase, when the manager first saves a password."));
    return {*stored, keyFor(conn, *stored, KeyAsk::Yes, QStringLiteral("the laboratory key"))};
}

base::Error changedMeanwhile() {
    return unavailable(
        QStringLiteral("The laboratory key was changed on another workstation just now; nothing "
                       "was changed here."));
}

}  // namespace

bool ChangeLabPassphrase(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    // The key and its id stay the same; only the wrapping in the row is replaced. Copies on other
    // workstations are found by id and therefore go on working.
    const auto [stored, key] = keyToChange(conn);
    const std::optional<QString> passphrase = choosePassphrase(QStringLiteral(
        "Choose the new laboratory passphrase (at least 10 characters). Workstations that hold "
        "the laboratory key go on as they are; the manager types the new passphrase on any "
        "other workstation."));
    if (!passphrase) return false;
    // Only while the key is still the one this workstation holds.
    const std::int64_t changed = conn.execute(
        QStringLiteral("update ") + kLabKeyTable +
            QStringLiteral(" set wrapped = ?, madeon = ?, madeby = ? where code = ? and keyid = ?"),
        {wrapped(key, *passphrase), ServerNow(&conn), app().currentUserName.left(10), kKeyRow,
         stored.id});
    // No row matches once ReplaceLabKey has run elsewhere. Without the keyid condition the old key
    // would be wrapped beside the new id, and askPassphrase would then turn down every passphrase.
    if (changed != 1) throw changedMeanwhile();
    ui::msgBox(QStringLiteral("The laboratory passphrase was changed."), ui::Information,
               kKeyTitle);
    return true;
}

bool ReplaceLabKey(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    const auto [stored, oldKey] = keyToChange(conn);
    const std::optional<QString> passphrase = choosePassphrase(QStringLiteral(
        "A new laboratory key seals every stored password again, and the old passphrase opens "
        "nothing any more. Choose the passphrase of the new key (at least 10 characters): the "
        "manager types it once on every other workstation."));
    if (!passphrase) return false;
    // Sealed for this installation first: a key this workstation could not keep is
    // never given to the database.
    const QByteArray key = crypto::newSharedKey();
    const QString id = crypto::sharedKeyId(key);
    const QString copy = installationCopy(key);
    // Done before the transaction, so the slow and memory-hungry wrapping does not hold locks, and
    // running the block again uses the same key and text.
    const QString wrappedKey = wrapped(key, *passphrase);
    // Every column that keeps a password the program reads back, in any table.
    std::vector<std::pair<QString, QString>> places;
    for (const db::TableColumns& t : conn.tableColumns())
        for (const db::ColumnInfo& c : t.columns)
            if (isPasswordColumn(c.name)) places.emplace_back(t.table, c.name);
    // For a stored id "ab12" this is "labsealed:ab12:". Texts under other ids are left out, and
    // the closing colon keeps a longer id that begins the same way from matching.
    const QString prefix = kSealedPrefix + stored.id + QLatin1Char(':');
    const int sealedAgain = SaveAgainOnConflict(conn, QStringLiteral("The new laboratory key"), [&] {
        int count = 0;
        InTransaction(conn, QStringLiteral("Undoing the new laboratory key"), [&] {
            // Set back whenever the block starts, so texts counted in a run that was undone are
            // not counted twice.
            count = 0;
            // The key's row first: a second manager at the same moment waits, and then
            // finds the key changed.
            if (conn.execute(QStringLiteral("update ") + kLabKeyTable +
                                 QStringLiteral(" set keyid = ?, wrapped = ?, madeon = ?, madeby "
                                                "= ? where code = ? and keyid = ?"),
                             {id, wrappedKey, ServerNow(&conn), app().currentUserName.left(10),
                              kKeyRow, stored.id}) != 1)
                throw changedMeanwhile();
            for (const auto& [table, column] : places) {
                // Table and column names cannot be passed as ? values, so they are quoted into the
                // statement.
                const QString col = SqlQuoteName(column);
                db::Recordset rs =
                    conn.query(QStringLiteral("select distinct ") + col + QStringLiteral(" from ") +
                                   SqlQuoteName(table) + QStringLiteral(" where ") + SqlLike(col),
                               {SqlLikePattern(prefix, LikeMatch::StartsWith)});
                QStringList texts;
                // All texts are read before the first update, so the rows are not changed while
                // the result is still being walked.
                for (; !rs.eof(); rs.moveNext()) texts << ToStr(rs.value(0));
                for (const QString& text : texts) {
                    // A text that does not open throws out of the transaction block, which stops
                    // the whole replacement instead of leaving that text under the old key.
                    const QString plain = crypto::openWithSharedKey(oldKey, kSealedPrefix, text);
                    // One update covers all rows holding the same text, which is why the query
                    // asks for distinct ones. Two rows with an identical text add 2 to the count.
                    count += int(conn.execute(QStringLiteral("update ") + SqlQuoteName(table) +
                                                  QStringLiteral(" set ") + col +
                                                  QStringLiteral(" = ? where ") + col +
                                                  QStringLiteral(" = ?"),
                                              {crypto::sealWithSharedKey(key, kSealedPrefix, plain),
                                               text}));
                }
            }
        });
        return count;
    });
    // Kept only after the transaction is through: if that throws, this installation still holds
    // just the old key, which the database still uses.
    keepKey(key, copy);
    ui::msgBox(QStringLiteral("A new laboratory key was made, and ") +
                   QString::number(sealedAgain) +
                   QStringLiteral(" stored passwords were sealed with it. The manager types the "
                                  "new passphrase once on every other workstation."),
               ui::Information, kKeyTitle);
    return true;
}

// Clears memory only. Copies in the installation file stay, and heldKey reads them from there
// again.
void ForgetLabKeys() {
    heldKeys().clear();
    keyTableMade().clear();
}

}  // namespace core
