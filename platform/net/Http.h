#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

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
