#include "InstallationConfig.h"

#include <QSettings>

#include "platform/base/ProgramFolder.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretBox.h"

namespace shell {

namespace {
// The values an installation starts with; each can be changed in Corvantis.conf.
constexpr const char* kDefaultBootstrap = "corvlabs";
constexpr const char* kDefaultLogin = "KESTRAL7";


QString readSecret(const char* key, const QString& fallback) {
    QSettings s(InstallationConfig::fileName(), QSettings::IniFormat);
    const QString sealed = s.value(QLatin1String(key)).toString();
    if (sealed.isEmpty()) return fallback;
    try {
        return crypto::isSealed(sealed) ? crypto::open(sealed) : sealed;
    } catch (const std::exception&) {
        return fallback;
    }
}

void writeSecret(const char* key, const QString& value) {
    QSettings s(InstallationConfig::fileName(), QSettings::IniFormat);
    s.setValue(QLatin1String(key), crypto::seal(value));
    s.sync();
}
}  // namespace

QString InstallationConfig::fileName() { return base::ProgramFolder::file(QStringLiteral("Corvantis.conf")); }

QString InstallationConfig::bootstrapLogin() { return readSecret("bootstrapLogin", QLatin1String(kDefaultBootstrap)); }
QString InstallationConfig::defaultLogin() { return readSecret("defaultLogin", QLatin1String(kDefaultLogin)); }
QString InstallationConfig::databasePassword() { return readSecret("databasePassword", QString()); }

void InstallationConfig::setBootstrapLogin(const QString& v) { writeSecret("bootstrapLogin", v); }
void InstallationConfig::setDefaultLogin(const QString& v) { writeSecret("defaultLogin", v); }
void InstallationConfig::setDatabasePassword(const QString& v) { writeSecret("databasePassword", v); }

QString DatabasePassword() { return InstallationConfig::databasePassword(); }

}  // namespace shell
