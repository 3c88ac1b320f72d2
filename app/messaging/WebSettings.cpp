#include "app/messaging/WebSettings.h"

#include "app/core/AppState.h"
#include "app/core/Settings.h"

namespace messaging {

QString InstallationSetting(const char* code, const QString& fallback) {
    const QString value =
        core::GetSetting(QLatin1String(code), QString(), nullptr, &core::SharedConnection())
            .trimmed();
    return value.isEmpty() ? fallback : value;
}

int InstallationSeconds(const char* code, int fallback) {
    bool ok = false;
    const int n = InstallationSetting(code, QString()).toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

net::HttpRequest WebRequest(const QString& url, const QByteArray& method) {
    net::HttpRequest r;
    r.method = method;
    r.url = url;
    r.connectTimeoutSeconds = InstallationSeconds(kWebConnectTimeoutSetting, 15);
    r.totalTimeoutSeconds = InstallationSeconds(kWebTimeoutSetting, 60);
    r.caFile = InstallationSetting(kWebCaFileSetting, QString());
    return r;
}

}  // namespace messaging
