#pragma once
#include <QString>
#include <functional>

namespace shell {

// Values of the installation rather than of the program: the bootstrap login
// word of the data source, the default login written into QVINFO and the
// database password of the connection files. They live in Corvantis.conf in the
// program folder (mode 0600), each sealed with the installation's key, so that an
// installation can change them and none stands in the program's code paths.
//
// A value that does not open (the key lost, replaced or from another
// installation) is an error that names the value and both files: the program
// never goes on with a built-in value in its place. The key is made only for a
// file that holds no sealed value: a new installation, or a new workstation whose
// Corvantis.conf was written by hand with values in clear.
class InstallationConfig {
public:
    // Brings the installation's files in order before anything reads them: a new
    // installation gets its key and Corvantis.conf with the starting values; a
    // value an administrator wrote in clear is sealed in place (with a key made for
    // it when the file holds nothing sealed yet); a missing value gets its starting
    // one; a file others may read is rewritten 0600. Raises error 53 when a sealed
    // value is there without its key, error 5 when a value does not open, 75 when a
    // file cannot be read.
    static void prepare();

    static QString bootstrapLogin();
    static QString defaultLogin();
    static QString databasePassword();

    static void setBootstrapLogin(const QString& v);
    static void setDefaultLogin(const QString& v);
    static void setDatabasePassword(const QString& v);

    static QString fileName();

    // A further value of the installation, sealed as the others; a new installation
    // (or one that lacks it) keeps what `firstValue` makes the first time it is read.
    static QString value(const QString& key, const std::function<QString()>& firstValue);

    // The password of a login named in a data source's QVINFO, as this workstation
    // keeps it (sealed with its key, in Corvantis.conf); "" when it keeps none or
    // its copy does not open. QVINFO itself holds only a hash of it, so that every
    // workstation of a shared database keeps a copy of its own.
    static QString keptLoginPassword(const QString& dataSource, const QString& user);
    static void keepLoginPassword(const QString& dataSource, const QString& user,
                                  const QString& password);
};

// The configured database password (the password of every connection-file connection).
QString DatabasePassword();

}  // namespace shell
