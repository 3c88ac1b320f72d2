#pragma once
// The libcurl handles of this layer, released however a request ends. Only the
// layer's own sources include this header.
#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <mutex>

#include "platform/base/Error.h"

namespace net::detail {

constexpr int kTransportError = 1000;

inline void ensureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SList {
    curl_slist* list = nullptr;
    SList() = default;
    SList(const SList&) = delete;
    SList& operator=(const SList&) = delete;
    ~SList() { curl_slist_free_all(list); }
    void add(const QByteArray& line) {
        curl_slist* grown = curl_slist_append(list, line.constData());
        if (!grown) throw base::Error(kTransportError, QStringLiteral("Out of memory"));
        list = grown;
    }
};

struct Easy {
    CURL* h = curl_easy_init();
    Easy() = default;
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;
    ~Easy() {
        if (h) curl_easy_cleanup(h);
    }
};

// The transport's description of a failed transfer.
inline QString failureText(CURLcode rc, const char* errorBuffer) {
    QString text = QString::fromUtf8(errorBuffer).trimmed();
    if (text.isEmpty()) text = QString::fromUtf8(curl_easy_strerror(rc));
    return text;
}

}  // namespace net::detail
