#include "platform/net/Http.h"

#include <QUrl>
#include <memory>

#include "platform/net/CurlHandles.h"

namespace net {

namespace {

size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

size_t toSink(char* data, size_t size, size_t count, void* target) {
    const auto& sink = *static_cast<const std::function<bool(const QByteArray&)>*>(target);
    return sink(QByteArray(data, qsizetype(size * count))) ? size * count : 0;
}

size_t toHeaderSink(char* data, size_t size, size_t count, void* target) {
    const auto& sink =
        *static_cast<const std::function<void(const QByteArray&, const QByteArray&)>*>(target);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    const qsizetype colon = line.indexOf(':');
    // A status line (of each response, a 100 too) is no header.
    if (!line.startsWith("HTTP/") && colon > 0)
        sink(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    return size * count;
}

// The description without the address's path and query.
QString withoutAddress(QString text, const QString& url) {
    const QUrl u(url);
    for (const QString& part : {url, u.toString(QUrl::FullyEncoded), u.query(QUrl::FullyDecoded),
                                u.query(QUrl::FullyEncoded), u.path(QUrl::FullyEncoded)})
        if (part.size() > 1) text.replace(part, QStringLiteral("..."));
    return text;
}

// The handle a thread's requests go through, kept so that its connections stay open
// between them: a run of calls to one service (a day's upload, one call a booking)
// connects once, and over TLS shakes hands once, where a handle of each call's own
// would connect again every time. Its options (which point at the request's own
// buffers) are reset when the request ends.
class KeptHandle {
public:
    KeptHandle() {
        thread_local detail::Easy kept;
        thread_local bool busy = false;
        if (!busy && kept.h) {
            h_ = kept.h;
            busy_ = &busy;
            busy = true;
        } else {
            // A request made while the thread's handle serves another.
            own_ = std::make_unique<detail::Easy>();
            h_ = own_->h;
        }
    }
    ~KeptHandle() {
        if (!busy_) return;
        curl_easy_reset(h_);
        *busy_ = false;
    }
    KeptHandle(const KeptHandle&) = delete;
    KeptHandle& operator=(const KeptHandle&) = delete;
    CURL* get() const { return h_; }

private:
    CURL* h_ = nullptr;
    bool* busy_ = nullptr;
    std::unique_ptr<detail::Easy> own_;
};

}  // namespace

HttpResponse httpRequest(const HttpRequest& request) {
    detail::ensureCurl();
    const KeptHandle easy;
    if (!easy.get())
        throw base::Error(detail::kTransportError,
                          QStringLiteral("The web transport cannot start"));
    CURL* h = easy.get();
    const QByteArray url = QUrl(request.url.trimmed()).toEncoded();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(request.connectTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(request.totalTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = request.caFile.toLocal8Bit();
    if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    if (request.method.toUpper() == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    detail::SList headers;
    for (const auto& [name, value] : request.headers) {
        // A line break in a value would start a header of its own.
        QByteArray v = value;
        v.replace('\r', ' ').replace('\n', ' ');
        headers.add(name + ": " + v);
    }
    // No "Expect: 100-continue" wait before the body.
    headers.add("Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    HttpResponse response;
    if (request.bodySink) {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, toSink);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &request.bodySink);
    } else {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
    }
    if (request.headerSink) {
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, toHeaderSink);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &request.headerSink);
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK)
        throw base::Error(detail::kTransportError,
                          withoutAddress(detail::failureText(rc, errorText), request.url) +
                              QStringLiteral(" (") + QUrl(request.url).host() +
                              QStringLiteral(")"));
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    return response;
}

}  // namespace net
