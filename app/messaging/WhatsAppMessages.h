#pragma once
#include <QString>
#include <vector>

#include "platform/net/Http.h"

namespace messaging {

// Installation settings (systun) of the WhatsApp service: its address, its
// namespace (the start of the SOAP action), the page that tells whether the
// internet is there when no address is given, and the account sign-up page.
constexpr const char* kWhatsAppUrlSetting = "WAURL";
constexpr const char* kWhatsAppNamespaceSetting = "WANAMESPACE";
constexpr const char* kReachabilityPageSetting = "WACHECKURL";
constexpr const char* kWhatsAppSignUpSetting = "WASIGNUPURL";
QString WhatsAppServiceUrl();
QString WhatsAppNamespace();
QString WhatsAppSignUpUrl();

// The message of an event (1 booking saved, 2 report delivered) for a lab number,
// as the settings of whatsappMsgSetting ask. True only when the service accepted
// it. Nothing of a failure reaches the caller: a booking is stored whether or not
// its message leaves.
bool SendWhatsAppForLab(const QString& labno, int event);

// Fills the template from the lab number's booking (the destination is then the
// prefix and the patient's mobile; without a booking the mobile number as given)
// and posts it. True when the service accepted it; a fault or refusal is shown.
bool SendWhatsAppMessage(const QString& labno, QString text, const QString& account,
                         const QString& password, const QString& prefix, const QString& mobile);

// The sendSMS request of the service for the four values, each escaped by
// getHTMLDataforString and held in a CDATA section.
QString SendSmsEnvelope(const QString& serviceNamespace, const QString& account,
                        const QString& password, const QString& mobile, const QString& message);

// One child of an operation element; a CDATA value is written as a section (the
// writer splits a "]]>" in it, so no value can end the section early). A CR of
// either kind of value is written as "&#13;", so that it reaches the service.
struct SoapChild {
    QString name;
    QString value;
    bool cdata = false;
};

// A SOAP 1.1 envelope with one operation element in the service namespace.
QString SoapEnvelope(const QString& serviceNamespace, const QString& operation,
                     const std::vector<SoapChild>& children);

// One SOAP 1.1 POST; the response text. A failed transfer raises.
QString PostSoapEnvelope(const QString& address, const QString& action, const QString& envelope);
// The same through a request already made by WebRequest (its address and settings),
// for a run of calls that reads the settings once.
QString PostSoapEnvelope(net::HttpRequest request, const QString& action, const QString& envelope);
// The same with the envelope already in UTF-8, made where the post does not wait for it.
QString PostSoapEnvelope(net::HttpRequest request, const QString& action, QByteArray envelope);

// A value as the service takes it: trimmed, "&", "'", "<", ">" as entities, a
// double quote and each CR LF pair as one blank.
QString getHTMLDataforString(const QString& value);

// False when the page answers 404 or cannot be reached; the reachability page of
// the settings when no address is given.
bool CheckNetCon(const QString& address = QString());

}  // namespace messaging
