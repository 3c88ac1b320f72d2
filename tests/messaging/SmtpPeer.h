#pragma once
// An aiosmtpd peer on a free loopback port, run by Debian's python3, that writes
// each message it takes as parsed by the standard mail parser.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "messaging/LocalhostCertificate.h"

namespace testsupport {

struct ReceivedMail {
    QJsonObject json;
    QStringList rcpts() const {
        QStringList out;
        for (const auto& v : json[QStringLiteral("rcpt_tos")].toArray()) out << v.toString();
        return out;
    }
    QString header(const QString& name) const {
        for (const auto& v : json[QStringLiteral("headers")].toArray()) {
            const QJsonArray kv = v.toArray();
            if (kv[0].toString().compare(name, Qt::CaseInsensitive) == 0) return kv[1].toString();
        }
        return {};
    }
    bool hasHeader(const QString& name) const {
        for (const auto& v : json[QStringLiteral("headers")].toArray())
            if (v.toArray()[0].toString().compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    QJsonArray parts() const { return json[QStringLiteral("parts")].toArray(); }
    // The first part of the type (not an attachment).
    QString text(const QString& type) const {
        for (const auto& p : parts()) {
            const QJsonObject o = p.toObject();
            if (o[QStringLiteral("type")].toString() == type &&
                o[QStringLiteral("filename")].toString().isEmpty())
                return o[QStringLiteral("text")].toString();
        }
        return {};
    }
};

class SmtpPeer {
public:
    struct Options {
        QString user, password;
        bool starttls = false;
    };
    SmtpPeer() : SmtpPeer(Options()) {}
    explicit SmtpPeer(const Options& o) {
        if (o.starttls) MakeLocalhostCertificate(dir_.path());
        QStringList args{QStringLiteral(CORV_MESSAGING_PEERS "/smtp_peer.py"),
                         QStringLiteral("--out"), dir_.path()};
        if (!o.user.isEmpty())
            args << QStringLiteral("--user") << o.user << QStringLiteral("--password")
                 << o.password;
        if (o.starttls)
            args << QStringLiteral("--starttls") << QStringLiteral("--cert") << certFile()
                 << QStringLiteral("--key") << dir_.filePath(QStringLiteral("key.pem"));
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start(QStringLiteral("/usr/bin/python3"), args);
        QByteArray line;
        [[maybe_unused]] const bool started = QTest::qWaitFor(
            [&] {
                proc_.waitForReadyRead(100);
                line += proc_.readAll();
                return line.contains('\n') || proc_.state() == QProcess::NotRunning;
            },
            20000);
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 2 && words[0] == "READY") port_ = words[1].toInt();
    }
    ~SmtpPeer() {
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(10000)) proc_.kill();
    }
    int port() const { return port_; }
    QString certFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    // Waits until `count` messages were taken.
    std::vector<ReceivedMail> mails(int count = 1) const {
        QDir d(dir_.path());
        [[maybe_unused]] const bool all = QTest::qWaitFor(
            [&] { return int(d.entryList({QStringLiteral("mail*.json")}).size()) >= count; },
            15000);
        std::vector<ReceivedMail> out;
        for (int i = 1;; ++i) {
            QFile f(dir_.filePath(QStringLiteral("mail%1.json").arg(i)));
            if (!f.open(QIODevice::ReadOnly)) break;
            out.push_back({QJsonDocument::fromJson(f.readAll()).object()});
        }
        return out;
    }
    int received() const {
        return int(QDir(dir_.path()).entryList({QStringLiteral("mail*.json")}).size());
    }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
};

}  // namespace testsupport
