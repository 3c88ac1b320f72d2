#pragma once
// Loopback web peers run by Debian's python3: a spyne SOAP service playing the
// SMS web service, and a plain HTTP peer with canned replies. Each writes every
// request it takes as requestN.json in a folder of its own (loopback.py).
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>

namespace testsupport {

class WebPeer {
public:
    ~WebPeer() { stop(); }
    int port() const { return port_; }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    // The requests taken so far, oldest first; waits for `count` of them.
    std::vector<QJsonObject> requests(int count = 0) const {
        QDir d(out_.path());
        if (count > 0) [[maybe_unused]]
            const bool all = QTest::qWaitFor(
                [&] { return int(d.entryList({QStringLiteral("request*.json")}).size()) >= count; },
                15000);
        // In the order taken; the numbers go on after clearRequests.
        QStringList names = d.entryList({QStringLiteral("request*.json")});
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.mid(7).chopped(5).toInt() < b.mid(7).chopped(5).toInt();
        });
        std::vector<QJsonObject> list;
        for (const QString& name : names) {
            QFile f(d.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                list.push_back(QJsonDocument::fromJson(f.readAll()).object());
        }
        return list;
    }
    int received() const {
        return int(QDir(out_.path()).entryList({QStringLiteral("request*.json")}).size());
    }
    void clearRequests() {
        QDir d(out_.path());
        for (const QString& f : d.entryList({QStringLiteral("request*.json")})) d.remove(f);
    }
    void stop() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(10000)) proc_.kill();
        proc_.waitForFinished(5000);
    }

protected:
    // A script of this folder's peers, or of another folder's by its whole path.
    void start(const QString& script, QStringList args) {
        args.prepend(QDir::isAbsolutePath(script)
                         ? script
                         : QStringLiteral(CORV_MESSAGING_PEERS "/") + script);
        args << QStringLiteral("--out") << out_.path();
        // The peers import loopback.py: -B keeps its compiled copy out of the source tree.
        args.prepend(QStringLiteral("-B"));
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
    QTemporaryDir out_;
    QProcess proc_;
    int port_ = 0;
};

// The SMS web service's sendSMS in a real SOAP stack; answers with `result`.
class SoapPeer : public WebPeer {
public:
    explicit SoapPeer(const QString& serviceNamespace,
                      const QString& result = QStringLiteral("Message Accepted")) {
        start(QStringLiteral("soap_peer.py"), {QStringLiteral("--namespace"), serviceNamespace,
                                               QStringLiteral("--result"), result});
    }
};

// Canned replies, changed between requests with the setters.
class HttpPeer : public WebPeer {
public:
    HttpPeer() {
        start(QStringLiteral("http_peer.py"), {QStringLiteral("--script"), script_.path()});
    }
    void reply(const QString& body, int status = 200) {
        write(QStringLiteral("reply.txt"), body);
        write(QStringLiteral("post_status.txt"), QString::number(status));
    }
    void getStatus(int status) { write(QStringLiteral("get_status.txt"), QString::number(status)); }
    // The answer of a GET that asks for one (the gateway).
    void getReply(const QString& body) { write(QStringLiteral("get_reply.txt"), body); }
    void silent(bool on) {
        if (on)
            write(QStringLiteral("silent.txt"), QString());
        else
            QFile::remove(script_.filePath(QStringLiteral("silent.txt")));
    }

private:
    void write(const QString& name, const QString& text) {
        QFile f(script_.filePath(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
    }
    QTemporaryDir script_;
};

}  // namespace testsupport
