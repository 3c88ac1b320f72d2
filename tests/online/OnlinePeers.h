#pragma once
// The online services' loopback peers: the spyne services of online_peer.py and
// the plain HTTP peer of messaging, with the tools the tests check requests by.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryFile>

#include "messaging/LocalhostCertificate.h"
#include "messaging/WebPeers.h"
#include "support/PastedTexts.h"

namespace onlinetest {

inline const QString kPortalNamespace = QStringLiteral("http://portal.example.test/");
inline const QString kReportNamespace = QStringLiteral("http://reports.example.test/");

struct OnlinePeerOptions {
    QString service = QStringLiteral("portal");
    QString ns = kPortalNamespace;
    QString result;  // the fixed answer; the portal's own database answers without it
    QString db;      // the portal's SQLite file
    bool tls = false;
};

class OnlinePeer : public testsupport::WebPeer {
public:
    explicit OnlinePeer(const OnlinePeerOptions& o = {}) {
        QStringList args{QStringLiteral("--service"), o.service, QStringLiteral("--namespace"),
                         o.ns};
        if (!o.result.isNull()) args << QStringLiteral("--result") << o.result;
        if (!o.db.isEmpty()) args << QStringLiteral("--db") << o.db;
        if (o.tls) {
            testsupport::MakeLocalhostCertificate(certs_.path());
            args << QStringLiteral("--cert") << certFile() << QStringLiteral("--key")
                 << certs_.filePath(QStringLiteral("key.pem"));
        }
        start(QStringLiteral(CORV_ONLINE_PEERS "/online_peer.py"), args);
    }
    QString tlsUrl(const QString& path) const {
        return QStringLiteral("https://localhost:%1%2").arg(port()).arg(path);
    }
    QString certFile() const { return certs_.filePath(QStringLiteral("cert.pem")); }

private:
    QTemporaryDir certs_;
};

using testsupport::WellFormed;

// Every request a SOAP peer takes carries the service's headers and a body that
// xmllint reads.
inline void ExpectSoapRequest(const QJsonObject& r, const QString& ns, const QString& operation) {
    EXPECT_EQ(r["method"].toString(), "POST");
    EXPECT_EQ(r["content_type"].toString(), "text/xml; charset=utf-8");
    EXPECT_EQ(r["soap_action"].toString(), ns + operation);
    EXPECT_TRUE(WellFormed(r["body"].toString())) << r["body"].toString().toStdString();
}

}  // namespace onlinetest
