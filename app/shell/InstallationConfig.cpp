#include "InstallationConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/PrivateFile.h"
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

using Values = QMap<QString, QString>;

// "key=value" lines; a "[General]" header, as older versions wrote the file,
// blank lines and comments are passed over.
Values readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw base::Error(
            75, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString(),
            kSource);
    Values values;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('[')) ||
            line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(eq).trimmed(), value);
    }
    return values;
}

void writeFile(const Values& values) {
    QByteArray out = "[General]\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    crypto::writePrivateFile(InstallationConfig::fileName(), out, true);
}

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

void requireKey() {
    if (crypto::keyFileExists()) return;
    throw base::Error(53,
                      QStringLiteral("The installation key ") + crypto::keyFilePath() +
                          QStringLiteral(" is missing, so the sealed values of ") +
                          InstallationConfig::fileName() +
                          QStringLiteral(" cannot be read. Put back this installation's key "
                                         "file; the program does not go on with built-in "
                                         "values."),
                      kSource);
}

QString readSecret(const char* key) {
    InstallationConfig::prepare();
    const Values values = readFile(InstallationConfig::fileName());
    return openValue(QLatin1String(key), values.value(QLatin1String(key)));
}

void writeSecret(const char* key, const QString& value) {
    InstallationConfig::prepare();
    Values values = readFile(InstallationConfig::fileName());
    values.insert(QLatin1String(key), crypto::seal(value));
    writeFile(values);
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
        writeFile(values);
        return;
    }
    requireKey();
    Values values = readFile(path);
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
    if (rewrite) writeFile(values);
}

QString InstallationConfig::fileName() {
    return base::ProgramFolder::file(QStringLiteral("Corvantis.conf"));
}

QString InstallationConfig::value(const QString& key, const std::function<QString()>& firstValue) {
    prepare();
    Values values = readFile(fileName());
    auto it = values.find(key);
    if (it == values.end()) {
        const QString made = firstValue();
        values.insert(key, crypto::seal(made));
        writeFile(values);
        return made;
    }
    if (!crypto::isSealed(*it)) {
        const QString clear = *it;
        *it = crypto::seal(clear);
        writeFile(values);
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
    const Values values = readFile(fileName());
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
    Values values = readFile(fileName());
    values.insert(loginKey(dataSource, user), crypto::seal(password));
    writeFile(values);
}

QString DatabasePassword() {
    return InstallationConfig::databasePassword();
}

}  // namespace shell
