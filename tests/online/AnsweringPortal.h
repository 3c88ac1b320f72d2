#pragma once
// A portal on loopback inside the test process, for what the spyne peer cannot show:
// which lab number each post carries, in the order the posts come, an action run
// while a post is on its way, and a transport failure at a chosen post.
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

#include "tests/support/LoopbackHttpPeer.h"

namespace onlinetest {

class AnsweringPortal {
public:
    // Each post is answered "true"; from post `failFrom` on (counted from 0) the
    // connection is closed in the middle of the answer.
    explicit AnsweringPortal(int failFrom = -1)
        : failFrom_(failFrom),
          peer_([this](const QByteArray& body, bool& keepOpen) { return answer(body, keepOpen); }) {
    }

    QString url() const { return peer_.url(QStringLiteral("portal.asmx")); }
    // The lab number of each post taken, failed ones too, in order.
    QStringList posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    // Run on the portal's thread with the post's lab number, before it is answered.
    std::function<void(const QString& labno)> onPost;

private:
    QByteArray answer(const QByteArray& body, bool& keepOpen) {
        static const QByteArray accepted =
            testsupport::LoopbackHttpPeer::trueAnswer("updateDataonWeb");
        static const QByteArray cut =
            "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<soap:Envelope";
        static const QRegularExpression labno(QStringLiteral("LB-\\d{7}"));
        const QString number = labno.match(QString::fromUtf8(body)).captured();
        bool fail = false;
        {
            std::lock_guard lock(mutex_);
            fail = failFrom_ >= 0 && posted_.size() >= failFrom_;
            posted_ << number;
        }
        if (onPost) onPost(number);
        keepOpen = !fail;
        return fail ? cut : accepted;
    }

    const int failFrom_;
    mutable std::mutex mutex_;
    QStringList posted_;
    // Last: its threads call answer(), so it goes before what answer() uses.
    testsupport::LoopbackHttpPeer peer_;
};

}  // namespace onlinetest
