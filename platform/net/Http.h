#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace net {

// One synchronous HTTP request; the caller's window waits for the answer.
struct HttpRequest {
    QByteArray method = "GET";  // GET or POST
    QString url;                // http or https; redirects are not followed
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;  // sent with POST
    int connectTimeoutSeconds = 30;
    int totalTimeoutSeconds = 60;
    QString caFile;  // certificates trusted besides the system's; verification stays on
    // When set, the body goes here piece by piece as it arrives instead of into the
    // response; returning false ends the transfer with an error.
    std::function<bool(const QByteArray& piece)> bodySink;
    // When set, told each response header as it arrives (the name in small letters).
    std::function<void(const QByteArray& name, const QByteArray& value)> headerSink;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
};

// Sends the request and returns the status and body, whatever the status. A
// failed transfer raises base::Error with the transport's description; the
// description names the host at most, never the address's path or query, which
// may carry an account.
HttpResponse httpRequest(const HttpRequest& request);

}  // namespace net
