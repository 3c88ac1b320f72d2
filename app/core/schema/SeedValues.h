#pragma once
#include <QString>

namespace core {

// Values of the installation that the schema step and the default rows write into
// a new database. They are configuration, not constants of the program: the
// installation (or a test) sets them before the start-up runs the schema step.
struct SeedValues {
    // The row written into an empty SMS_URL: base addresses of the SMS web service
    // and of its site on one host, each ending in "/".
    QString smsServiceUrl = QStringLiteral("http://localhost:3792/");
    QString smsSiteUrl = QStringLiteral("http://localhost:1315/");
    // The two users written into an empty users table; their passwords are stored
    // hashed, as the login checks them.
    QString managerUser = QStringLiteral("KESTRAL7");
    QString managerPassword = QStringLiteral("KESTRAL7");
    QString plainUser = QStringLiteral("PIKO4");
    QString plainPassword = QStringLiteral("PIKO4");
};

SeedValues& seedValues();

}  // namespace core
