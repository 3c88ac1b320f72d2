#pragma once
#include <QString>
#include <QStringList>

#include "platform/net/Http.h"

namespace messaging {

// Installation settings (systun) of every web request of messaging: the seconds
// to connect and for the whole exchange, and extra trusted certificates.
constexpr const char* kWebConnectTimeoutSetting = "WEBCONNSECS";  // default 15
constexpr const char* kWebTimeoutSetting = "WEBTIMEOUT";          // default 60
constexpr const char* kWebCaFileSetting = "WEBCAFILE";

// A request to the address with the time-outs and certificates of the settings.
net::HttpRequest WebRequest(const QString& url, const QByteArray& method = "GET");

// An installation setting read through the shared connection, trimmed; the
// default when it is blank.
QString InstallationSetting(const char* code, const QString& fallback);
int InstallationSeconds(const char* code, int fallback);

// The rows of those settings, blank, so that General Tuning lists them and an
// installation points the WhatsApp link, the SMS service and the mail transport
// at its own services; a blank value keeps the built-in default.
QStringList MessagingSettingDefinitions();
// Adds the rows that are missing; run once at start-up, after the schema step.
void DefineMessagingSettings();

}  // namespace messaging
