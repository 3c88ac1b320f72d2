#pragma once
// An HTTP peer on loopback inside the process, for the tests and benches that need
// to see or time each post themselves: every connection is served by a thread of
// its own, as a web server does, and each request is read whole, by its
// Content-Length, before `answer` tells what goes back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpPeer {
public:
    // The bytes to send for a request's body; `keepOpen` cleared closes the
    // connection once they are sent.
    using Answer = std::function<QByteArray(const QByteArray& body, bool& keepOpen)>;

    explicit LoopbackHttpPeer(Answer answer) : answer_(std::move(answer)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accepting_ = std::thread([this] { accept(); });
    }
    ~LoopbackHttpPeer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        accepting_.join();
        {
            std::lock_guard lock(mutex_);
            for (const int c : open_) ::shutdown(c, SHUT_RDWR);
        }
        for (std::thread& t : serving_) t.join();
    }
    LoopbackHttpPeer(const LoopbackHttpPeer&) = delete;
    LoopbackHttpPeer& operator=(const LoopbackHttpPeer&) = delete;

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(port_) + path;
    }

    // A SOAP 1.1 answer of "true" to `operation`, whole.
    static QByteArray trueAnswer(const QByteArray& operation) {
        const QByteArray body =
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
            operation + "Response><" + operation + "Result>true</" + operation + "Result></" +
            operation + "Response></soap:Body></soap:Envelope>";
        return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

private:
    void accept() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            const int on = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard lock(mutex_);
            open_.push_back(c);
            serving_.emplace_back([this, c] { serve(c); });
        }
    }
    void serve(int c) {
        QByteArray in;
        char buf[65536];
        for (;;) {
            const qsizetype end = in.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = in.left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                const qsizetype eol = head.indexOf("\r\n", at);
                const qsizetype need =
                    end + 4 +
                    (at < 0
                         ? 0
                         : head.mid(at + 15, eol < 0 ? -1 : eol - at - 15).trimmed().toLongLong());
                if (in.size() >= need) {
                    const QByteArray body = in.mid(end + 4, need - end - 4);
                    in.remove(0, need);
                    bool keepOpen = true;
                    const QByteArray out = answer_(body, keepOpen);
                    ::send(c, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
                    if (!keepOpen) break;
                    continue;
                }
            }
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, n);
        }
        std::lock_guard lock(mutex_);
        std::erase(open_, c);
        ::close(c);
    }

    const Answer answer_;
    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<int> open_;
    std::vector<std::thread> serving_;
    std::thread accepting_;
};

}  // namespace testsupport
