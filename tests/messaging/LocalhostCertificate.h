#pragma once
// The certificate of the loopback peers that speak TLS; a test trusts it by its file.
#include <QDir>
#include <QString>

#include "support/PdfTools.h"

namespace testsupport {

// Writes key.pem and cert.pem into the folder: a self-signed certificate of two
// days for localhost and 127.0.0.1.
inline void MakeLocalhostCertificate(const QString& folder) {
    const QDir d(folder);
    runTool(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
             d.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
             d.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
}

}  // namespace testsupport
