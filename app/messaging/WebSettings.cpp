#include "app/messaging/WebSettings.h"

#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/messaging/MailSender.h"
#include "app/messaging/WhatsAppMessages.h"
#include "app/messaging/clsSMSSending.h"
#include "app/messaging/frmSMSSetting.h"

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

QStringList MessagingSettingDefinitions() {
    const auto row = [](const char* code, const char* caption) {
        return QLatin1String(code) + QLatin1Char('`') + QLatin1String(caption) +
               QStringLiteral("` `C`50");
    };
    return {
        row(kWhatsAppUrlSetting, "Address of the WhatsApp message service (sendSMS)"),
        row(kWhatsAppNamespaceSetting, "Namespace of the WhatsApp message service"),
        row(kReachabilityPageSetting, "Page that tells whether the internet is reached"),
        row(kWhatsAppSignUpSetting, "Sign-up page of the WhatsApp message service"),
        row(kSmsServiceNamespaceSetting, "Namespace of the SMS web service"),
        row(kSmsReachabilityPageSetting, "Page that tells whether the SMS gateway is reached"),
        row(kWebConnectTimeoutSetting, "Seconds to connect to a web service"),
        row(kWebTimeoutSetting, "Seconds for a whole web service call"),
        row(kWebCaFileSetting, "File of further trusted certificates for web services"),
        row(kMailTimeoutSetting, "Seconds for sending one mail"),
        row(kMailCaFileSetting, "File of further trusted certificates for mail"),
    };
}

void DefineMessagingSettings() {
    core::EnsureSettings(MessagingSettingDefinitions());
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
