#include "app/messaging/clsSMSSending.h"

#include <QNetworkInformation>
#include <QXmlStreamWriter>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/messaging/ResultsSms.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/WhatsAppMessages.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/XmlCharacters.h"
#include "platform/db/Recordset.h"

namespace messaging {

namespace {

QString firstUrl(const char* column) {
    db::Recordset rs = core::SharedConnection().query(QStringLiteral("select * from SMS_URL"));
    return rs.eof() ? QString() : core::ToStr(rs.value(QLatin1String(column)));
}

}  // namespace

bool clsSMSSending::IsWebConnected(QString& kind) {
    kind.clear();
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* info = QNetworkInformation::instance();
    // Without a backend nothing is known: the request itself will tell.
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QString clsSMSSending::getServiceURL() {
    return firstUrl("serviceurl");
}

QString clsSMSSending::getSiteURL() {
    return firstUrl("siteurl");
}

QString clsSMSSending::getPATH() {
    return base::ProgramFolder::path();
}

QString SendSmsRequest(const QString& serviceNamespace, const PrintedResultsSms& sms) {
    // The writer puts no encoding into the declaration of a text, so the declaration is
    // written here and the writer goes on after it.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    QXmlStreamWriter xml(&text);
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    xml.writeNamespace(soap, QStringLiteral("soap"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    xml.writeStartElement(QStringLiteral("SendSms"));
    xml.writeDefaultNamespace(serviceNamespace);
    const std::pair<const char*, const QString*> values[] = {
        {"account", &sms.account}, {"labno", &sms.labno}, {"patient", &sms.patient},
        {"mobile", &sms.mobile},   {"tests", &sms.tests}, {"results", &sms.results},
        {"rates", &sms.rates}};
    // Escaped by the writer: the service receives each value as it stands, but for
    // what XML cannot carry (SendPrintedResultsSms notes where it was).
    for (const auto& [name, value] : values)
        xml.writeTextElement(QLatin1String(name), base::xmlCarriable(*value));
    xml.writeEndDocument();
    return text;
}

std::vector<PrintedResultsSms> PrintedResultsToSend() {
    db::Connection& conn = core::SharedConnection();
    QString account;
    base::DateTime since;  // the zero date without a registration
    db::Recordset details = conn.query(QStringLiteral("select * from SMS_Details"));
    if (!details.eof()) {
        account = core::ToStr(details.value(QStringLiteral("code"))).trimmed();
        const base::Value rdate = details.value(QStringLiteral("rdate"));
        if (!rdate.isNull() && rdate.isDateLike()) since = core::ToDate(rdate).datePart();
    }
    details.close();
    const base::DateTime today = base::DateTime::now().datePart();
    db::Recordset logins =
        conn.query(QStringLiteral("select count(*) from progLoginStat where progLoginTime >= ? and "
                                  "progLoginTime < ?"),
                   {today, today.addDays(1)});
    if (core::ToDbl(logins.value(0)) == 0) return {};
    logins.close();
    QStringList labnos;
    db::Recordset printed = conn.query(
        QStringLiteral("select distinct labno from labtest where ISPRNT = 'Y' and tdate >= ?"),
        {since});
    for (; !printed.eof(); printed.moveNext()) labnos << core::ToStr(printed.value(0));
    printed.close();
    std::vector<PrintedResultsSms> out;
    for (const QString& labno : labnos) {
        PrintedResultsSms sms;
        sms.account = account;
        db::Recordset rows = conn.query(
            QStringLiteral("select labtest.labno, testlib.name, labtest.tval, labtest.RATE, "
                           "patient.pre, patient.name, patient.mobile "
                           "from (labtest inner join testlib on labtest.bcode = testlib.code) "
                           "inner join patient on labtest.pcode = patient.code "
                           "where labtest.labno = ? order by labtest.tcode"),
            {base::Value(labno)});
        for (; !rows.eof(); rows.moveNext()) {
            const QString mobile = core::ToStr(rows.value(6)).trimmed();
            if (mobile.isEmpty()) continue;
            sms.labno = core::ToStr(rows.value(0)).trimmed();
            sms.mobile = mobile;
            sms.patient = core::ToStr(rows.value(4)).trimmed() + QLatin1Char(' ') +
                          core::ToStr(rows.value(5)).trimmed();
            sms.tests += core::ToStr(rows.value(1)).trimmed() + QLatin1Char('/');
            sms.results += PlainResultText(core::ToStr(rows.value(2))).trimmed() + QLatin1Char('/');
            sms.rates += core::ToStr(rows.value(3)).trimmed() + QLatin1Char('/');
        }
        if (!sms.mobile.isEmpty()) out.push_back(sms);
    }
    return out;
}

void SendPrintedResultsSms() {
    clsSMSSending service;
    QString kind;
    if (!service.IsWebConnected(kind)) return;
    const QString ns =
        InstallationSetting(kSmsServiceNamespaceSetting, QStringLiteral("http://tempuri.org/"));
    const QString address = service.getServiceURL() + QStringLiteral("Service1.asmx");
    for (const PrintedResultsSms& sms : PrintedResultsToSend()) {
        QStringList cleaned;
        const std::pair<const char*, const QString*> fields[] = {
            {"the patient's name", &sms.patient}, {"the test names", &sms.tests},
            {"the results", &sms.results},        {"the rates", &sms.rates},
            {"the mobile number", &sms.mobile},   {"the lab number", &sms.labno}};
        for (const auto& [field, value] : fields)
            if (!base::xmlCarries(*value)) cleaned << QLatin1String(field);
        core::NoteLeftOutOfXml(QStringLiteral("the results SMS of booking ") + sms.labno, cleaned);
        net::HttpRequest request = WebRequest(address, "POST");
        request.totalTimeoutSeconds = 120;
        request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                           {"SOAPAction", (ns + QStringLiteral("SendSms")).toUtf8()}};
        request.body = SendSmsRequest(ns, sms).toUtf8();
        net::httpRequest(request);
    }
}

}  // namespace messaging
