#pragma once
#include <QString>

namespace shell {

// Values of the installation rather than of the program: the bootstrap login
// word of the data source, the default login written into QVINFO and the
// database password of the connection files. They live in Corvantis.conf in the
// program folder, the secrets sealed with the installation's key, so that an
// installation can change them and none stands in the program's code paths.
class InstallationConfig {
public:
    static QString bootstrapLogin();
    static QString defaultLogin();
    static QString databasePassword();

    static void setBootstrapLogin(const QString& v);
    static void setDefaultLogin(const QString& v);
    static void setDatabasePassword(const QString& v);

    static QString fileName();
};

// The configured database password (the password of every connection-file connection).
QString DatabasePassword();

}  // namespace shell
