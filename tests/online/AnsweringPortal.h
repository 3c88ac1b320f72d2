#pragma once
// A portal on loopback inside the test process, for what the spyne peer cannot show:
// which lab number each post carries, in the order the posts come, an action run
// while a post is on its way, and a transport failure at a chosen post.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace onlinetest {

class AnsweringPortal {
public:
    // Each post is answered "true"; from post `failFrom` on (counted from 0) the
    // connection is closed in the middle of the answer.
    explicit AnsweringPortal(int failFrom = -1) : failFrom_(failFrom) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accepting_ = std::thread([this] { accept(); });
    }
    ~AnsweringPortal() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        accepting_.join();
        {
            std::lock_guard lock(mutex_);
            for (const int c : open_) ::shutdown(c, SHUT_RDWR);
        }
        for (std::thread& t : serving_) t.join();
    }
    AnsweringPortal(const AnsweringPortal&) = delete;
    AnsweringPortal& operator=(const AnsweringPortal&) = delete;

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/portal.asmx").arg(port_); }
    // The lab number of each post taken, failed ones too, in order.
    QStringList posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    // Run on the portal's thread with the post's lab number, before it is answered.
    std::function<void(const QString& labno)> onPost;

private:
    void accept() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::lock_guard lock(mutex_);
            open_.push_back(c);
            serving_.emplace_back([this, c] { serve(c); });
        }
    }
    void serve(int c) {
        static const QByteArray body =
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<updateDataonWebResponse><updateDataonWebResult>true</updateDataonWebResult>"
            "</updateDataonWebResponse></soap:Body></soap:Envelope>";
        static const QByteArray reply =
            "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body;
        static const QRegularExpression labno(QStringLiteral("LB-\\d{7}"));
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
                    const QString text = QString::fromUtf8(in.mid(end + 4, need - end - 4));
                    in.remove(0, need);
                    const QString number = labno.match(text).captured();
                    bool fail = false;
                    {
                        std::lock_guard lock(mutex_);
                        fail = failFrom_ >= 0 && posted_.size() >= failFrom_;
                        posted_ << number;
                    }
                    if (onPost) onPost(number);
                    if (fail) {
                        static const QByteArray cut =
                            "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<soap:Envelope";
                        ::send(c, cut.constData(), size_t(cut.size()), MSG_NOSIGNAL);
                        break;
                    }
                    ::send(c, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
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

    const int failFrom_;
    int fd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    QStringList posted_;
    std::vector<int> open_;
    std::vector<std::thread> serving_;
    std::thread accepting_;
};

}  // namespace onlinetest
