#pragma once
#include <QString>
#include <QStringList>

namespace messaging {

// Installation setting (systun): the namespace of the SMS web service's SendSms.
constexpr const char* kSmsServiceNamespaceSetting = "SMSSERVICENS";

// The account at the SMS web service and its site: the internet state and the
// two addresses of SMS_URL.
class clsSMSSending {
public:
    // True unless the network says it is offline. The kinds of connection (LAN,
    // modem, proxy) cannot be told here, so `kind` holds "" when connected.
    bool IsWebConnected(QString& kind);
    // The first row's addresses of SMS_URL, "" without a row.
    QString getServiceURL();
    QString getPATH();
    QString getSiteURL();
};

// One call of the service's SendSms: the values of one lab number's printed tests.
struct PrintedResultsSms {
    QString account, labno, patient, mobile, tests, results, rates;
};

// The SendSms request of the service for one lab number.
QString SendSmsRequest(const QString& serviceNamespace, const PrintedResultsSms& sms);

// The lab numbers with printed tests since the account's registration, each with
// a mobile number, as SendPrintedResultsSms sends them (none without a login of
// today in progLoginStat).
std::vector<PrintedResultsSms> PrintedResultsToSend();

// Sends the printed results of every such lab number to the service's SendSms
// (Service1.asmx of the service address), 120 seconds each; the answers are not
// used. A lab number none of whose rows has a mobile number gets no call.
void SendPrintedResultsSms();

}  // namespace messaging
