#include "InstallationConfig.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "app/core/InstallationFile.h"
#include "platform/base/Error.h"
#include "platform/crypto/SecretBox.h"

namespace shell {

namespace {

const QString kSource = QStringLiteral("InstallationConfig");

struct Entry {
    const char* key;
    const char* initial;  // what a new installation starts with
};
// The database password starts empty: an installation sets its own.
const Entry kEntries[] = {
    {"bootstrapLogin", "corvlabs"}, {"defaultLogin", "KESTRAL7"}, {"databasePassword", ""}};

using Values = core::InstallationValues;

QString openValue(const QString& key, const QString& sealed) {
    try {
        return crypto::open(sealed);
    } catch (const base::Error& e) {
        throw base::Error(5,
                          QStringLiteral("The value ") + key + QStringLiteral(" of ") +
                              InstallationConfig::fileName() +
                              QStringLiteral(" does not open with the installation key ") +
                              crypto::keyFilePath() + QStringLiteral(" (") + e.description() +
                              QStringLiteral("). Put back this installation's key file; the "
                                             "program does not go on with built-in values."),
                          kSource);
    }
}

// The key the values of the file are sealed with. A file without it that holds
// values in clear only is a new workstation's, where the administrator wrote the
// database user's password (databasePassword=...) before its first start: its key
// is made here, and prepare seals the values with it. A sealed value without its key is never read,
// and no key is made beside it, which would leave it unreadable for good.
void requireKey(const Values& values) {
    if (crypto::keyFileExists()) return;
    const bool sealedValue = std::any_of(values.cbegin(), values.cend(),
                                         [](const QString& v) { return crypto::isSealed(v); });
    if (!sealedValue) {
        crypto::createKeyFile();
        return;
    }
    throw base::Error(53,
                      QStringLiteral("The installation key ") + crypto::keyFilePath() +
                          QStringLiteral(" is missing, so the sealed values of ") +
                          InstallationConfig::fileName() +
                          QStringLiteral(" cannot be read. Put back this installation's key "
                                         "file; the program does not go on with built-in "
                                         "values. (A new workstation's ") +
                          InstallationConfig::fileName() +
                          QStringLiteral(" holds its values in clear, such as "
                                         "databasePassword=..., and no sealed one.)"),
                      kSource);
}

QString readSecret(const char* key) {
    InstallationConfig::prepare();
    const Values values = core::ReadInstallationFile();
    return openValue(QLatin1String(key), values.value(QLatin1String(key)));
}

void writeSecret(const char* key, const QString& value) {
    InstallationConfig::prepare();
    Values values = core::ReadInstallationFile();
    values.insert(QLatin1String(key), crypto::seal(value));
    core::WriteInstallationFile(values);
}

// The key of a login's password: the data source and user in hex, so that no
// character of theirs can break a line of the file.
QString loginKey(const QString& dataSource, const QString& user) {
    return QStringLiteral("login.") +
           QString::fromLatin1((dataSource.trimmed().toUpper() + QLatin1Char('\n') + user.trimmed())
                                   .toUtf8()
                                   .toHex());
}

}  // namespace

void InstallationConfig::prepare() {
    const QString path = fileName();
    if (!QFileInfo::exists(path)) {
        // The key is made only here, for an installation that has never had one:
        // a key made anew beside an existing configuration would leave every value
        // sealed with the old one unreadable for good.
        if (!crypto::keyFileExists()) crypto::createKeyFile();
        Values values;
        for (const Entry& e : kEntries)
            values.insert(QLatin1String(e.key), crypto::seal(QString::fromUtf8(e.initial)));
        core::WriteInstallationFile(values);
        return;
    }
    Values values = core::ReadInstallationFile();
    requireKey(values);
    bool rewrite = (QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther));
    for (const Entry& e : kEntries) {
        const QString key = QLatin1String(e.key);
        auto it = values.find(key);
        if (it == values.end()) {
            // A file an older version wrote holds only the values that were set.
            values.insert(key, crypto::seal(QString::fromUtf8(e.initial)));
            rewrite = true;
        } else if (!crypto::isSealed(*it)) {
            // A value an administrator typed in clear is sealed at once.
            *it = crypto::seal(*it);
            rewrite = true;
        } else {
            openValue(key, *it);
        }
    }
    if (rewrite) core::WriteInstallationFile(values);
}

QString InstallationConfig::fileName() {
    return core::InstallationFileName();
}

QString InstallationConfig::value(const QString& key, const std::function<QString()>& firstValue) {
    prepare();
    Values values = core::ReadInstallationFile();
    auto it = values.find(key);
    if (it == values.end()) {
        const QString made = firstValue();
        values.insert(key, crypto::seal(made));
        core::WriteInstallationFile(values);
        return made;
    }
    if (!crypto::isSealed(*it)) {
        const QString clear = *it;
        *it = crypto::seal(clear);
        core::WriteInstallationFile(values);
        return clear;
    }
    return openValue(key, *it);
}

QString InstallationConfig::bootstrapLogin() {
    return readSecret("bootstrapLogin");
}
QString InstallationConfig::defaultLogin() {
    return readSecret("defaultLogin");
}
QString InstallationConfig::databasePassword() {
    return readSecret("databasePassword");
}

void InstallationConfig::setBootstrapLogin(const QString& v) {
    writeSecret("bootstrapLogin", v);
}
void InstallationConfig::setDefaultLogin(const QString& v) {
    writeSecret("defaultLogin", v);
}
void InstallationConfig::setDatabasePassword(const QString& v) {
    writeSecret("databasePassword", v);
}

QString InstallationConfig::keptLoginPassword(const QString& dataSource, const QString& user) {
    prepare();
    const Values values = core::ReadInstallationFile();
    const QString sealed = values.value(loginKey(dataSource, user));
    if (sealed.isEmpty()) return {};
    try {
        return crypto::open(sealed);
    } catch (const base::Error&) {
        // A copy this installation cannot open is no copy: the password is asked again.
        return {};
    }
}

void InstallationConfig::keepLoginPassword(const QString& dataSource, const QString& user,
                                           const QString& password) {
    if (keptLoginPassword(dataSource, user) == password) return;
    Values values = core::ReadInstallationFile();
    values.insert(loginKey(dataSource, user), crypto::seal(password));
    core::WriteInstallationFile(values);
}

QString DatabasePassword() {
    return InstallationConfig::databasePassword();
}

}  // namespace shell
