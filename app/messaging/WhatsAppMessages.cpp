#include "app/messaging/WhatsAppMessages.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/TextUtilities.h"
#include "app/messaging/StoredPasswords.h"
#include "app/messaging/WebSettings.h"
#include "platform/base/Error.h"
#include "platform/base/XmlCharacters.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompter.h"

namespace messaging {

namespace {

// What the service answered: the first fault text or the first result.
struct SoapReply {
    bool fault = false, result = false;
    QString faultText, resultText;
};

// The reply read by element names, whatever prefix the service's SOAP stack
// writes ("<tns:sendSMSResult>" as well as "<sendSMSResult>"). A reply that is
// no XML holds neither; one cut inside the element raises.
SoapReply readReply(const QString& response) {
    SoapReply reply;
    QXmlStreamReader xml(response);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("faultstring") && !reply.fault) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (xml.hasError()) break;
            reply.fault = true;
            reply.faultText = text;
            return reply;  // a fault decides, wherever the result stands
        }
        if (name == QLatin1String("sendSMSResult") && !reply.result) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (xml.hasError()) break;
            reply.result = true;
            reply.resultText = text;
        }
    }
    if (xml.hasError() && !reply.fault &&
        (response.contains(QLatin1String("sendSMSResult")) ||
         response.contains(QLatin1String("faultstring"))))
        throw base::Error(
            1000, QStringLiteral("The reply of the service cannot be read: ") + xml.errorString());
    return reply;
}

// A child's value as the service's XML reader must read it back. A reader folds
// a literal CR LF, or a lone CR, into one LF, inside a CDATA section too, so a
// paragraph result's line ends would reach the service changed; each CR is
// therefore written as the character reference &#13;, which a reader restores.
// A CDATA value becomes its sections between the CRs.
// A value that holds what XML cannot carry goes without it (each sender has noted
// the field it came from): one such character would make the whole envelope
// ill-formed, and the service refuse all of it.
void writeSoapValue(QXmlStreamWriter& xml, const SoapChild& c) {
    const QString value = base::xmlCarries(c.value) ? c.value : base::xmlCarriable(c.value);
    const QStringList pieces = value.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) xml.writeEntityReference(QStringLiteral("#13"));
        if (!c.cdata)
            xml.writeCharacters(pieces[i]);
        else if (!pieces[i].isEmpty() || pieces.size() == 1)
            xml.writeCDATA(pieces[i]);
    }
}

}  // namespace

QString WhatsAppServiceUrl() {
    return InstallationSetting(
        kWhatsAppUrlSetting,
        QStringLiteral("http://localhost/qorsmsmanage/qorWebService.asmx?op=sendSMS"));
}

QString WhatsAppNamespace() {
    return InstallationSetting(kWhatsAppNamespaceSetting, QStringLiteral("http://tempuri.org/"));
}

QString WhatsAppSignUpUrl() {
    return InstallationSetting(kWhatsAppSignUpSetting, QStringLiteral("http://localhost/"));
}

QString getHTMLDataforString(const QString& value) {
    return core::HtmlDataText(value);
}

QString SoapEnvelope(const QString& serviceNamespace, const QString& operation,
                     const std::vector<SoapChild>& children) {
    // The writer puts no encoding into the declaration of a text, so the declaration is
    // written here and the writer goes on after it.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    QXmlStreamWriter xml(&text);
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                       QStringLiteral("xsi"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    xml.writeNamespace(soap, QStringLiteral("soap"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    // The operation declares the service namespace as its default, so it and its
    // children stand in it without a prefix.
    xml.writeStartElement(operation);
    xml.writeDefaultNamespace(serviceNamespace);
    for (const SoapChild& c : children) {
        xml.writeStartElement(c.name);
        writeSoapValue(xml, c);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return text;
}

QString SendSmsEnvelope(const QString& serviceNamespace, const QString& account,
                        const QString& password, const QString& mobile, const QString& message) {
    return SoapEnvelope(serviceNamespace, QStringLiteral("sendSMS"),
                        {{QStringLiteral("account"), getHTMLDataforString(account), true},
                         {QStringLiteral("password"), getHTMLDataforString(password), true},
                         {QStringLiteral("mobileno"), getHTMLDataforString(mobile), true},
                         {QStringLiteral("msgText"), getHTMLDataforString(message), true}});
}

QString PostSoapEnvelope(const QString& address, const QString& action, const QString& envelope) {
    return PostSoapEnvelope(WebRequest(address, "POST"), action, envelope);
}

QString PostSoapEnvelope(net::HttpRequest request, const QString& action, const QString& envelope) {
    return PostSoapEnvelope(std::move(request), action, envelope.toUtf8());
}

QString PostSoapEnvelope(net::HttpRequest request, const QString& action, QByteArray envelope) {
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                       {"SOAPAction", action.toUtf8()}};
    request.body = std::move(envelope);
    return QString::fromUtf8(net::httpRequest(request).body);
}

bool CheckNetCon(const QString& address) {
    const QString page = address.trimmed().isEmpty()
                             ? InstallationSetting(kReachabilityPageSetting,
                                                   QStringLiteral("https://www.example.com/"))
                             : address.trimmed();
    try {
        return net::httpRequest(WebRequest(page)).status != 404;
    } catch (const base::Error&) {
        return false;
    }
}

bool SendWhatsAppMessage(const QString& labno, QString text, const QString& account,
                         const QString& password, const QString& prefix, const QString& mobile) {
    // Pasted text may bring characters XML cannot carry: they are left out of what
    // is sent, and the fields they stood in are named in the error log.
    QStringList cleaned;
    const auto carried = [&cleaned](const QString& value, const char* field) {
        if (base::xmlCarries(value)) return value;
        if (!cleaned.contains(QLatin1String(field))) cleaned << QLatin1String(field);
        return base::xmlCarriable(value);
    };
    text = carried(text, "the message template");
    QString destination = carried(mobile, "the mobile number");
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select labm.labno, patient.code, patient.name, patient.mobile, payment.amt "
                       "from (labm left outer join patient on labm.pcode = patient.code) "
                       "left outer join payment on labm.rctno = payment.rectno "
                       "where labm.labno = ?"),
        {base::Value(labno)});
    if (!rs.eof()) {
        const QString patientMobile = carried(core::ToStr(rs.value(3)), "patient.mobile");
        text.replace(QLatin1String("<<labno>>"), carried(core::ToStr(rs.value(0)), "labm.labno"));
        text.replace(QLatin1String("<<patno>>"), carried(core::ToStr(rs.value(1)), "patient.code"));
        const base::Value amount = rs.value(4);
        text.replace(QLatin1String("<<amt>>"), amount.isNull() ? QString() : core::ToStr(amount));
        text.replace(QLatin1String("<<mobileno>>"), patientMobile);
        text.replace(QLatin1String("<<Patient>>"),
                     carried(core::ToStr(rs.value(2)), "patient.name"));
        // A patient without a mobile number gets no message, whatever the prefix.
        if (patientMobile.trimmed().isEmpty()) return false;
        destination = carried(prefix.trimmed(), "the mobile prefix") + patientMobile.trimmed();
    }
    rs.close();
    if (destination.trimmed().isEmpty()) return false;
    const QString address = WhatsAppServiceUrl();
    if (!CheckNetCon(address)) return false;
    const QString sentAccount = carried(account, "the account");
    const QString sentPassword = carried(password, "the password");
    core::NoteLeftOutOfXml(QStringLiteral("the WhatsApp message of booking ") + labno, cleaned);
    try {
        const QString ns = WhatsAppNamespace();
        const QString envelope = SendSmsEnvelope(ns, sentAccount, sentPassword, destination, text);
        const SoapReply reply =
            readReply(PostSoapEnvelope(address, ns + QStringLiteral("sendSMS"), envelope));
        if (reply.fault) {
            if (!reply.faultText.trimmed().isEmpty()) ui::msgBox(reply.faultText);
            return false;
        }
        if (!reply.result || reply.resultText.trimmed().isEmpty()) return false;
        if (reply.resultText.contains(QLatin1String("Error"))) {
            // The service's refusal reads from its 12th character on.
            ui::msgBox(QStringLiteral("WhatsApp Message Send Error : ") + reply.resultText.mid(11));
            return false;
        }
        return true;
    } catch (const base::Error& e) {
        ui::msgBox(e.description());
        return false;
    }
}

bool SendWhatsAppForLab(const QString& labno, int event) {
    try {
        db::Recordset rs =
            core::SharedConnection().query(QStringLiteral("select * from whatsappMsgSetting"));
        if (rs.eof()) return false;
        if (core::ToDbl(rs.value(QStringLiteral("isSend"))) != 1) return false;
        QString text;
        if (event == 1) {
            if (core::ToDbl(rs.value(QStringLiteral("isSendToBook"))) != 1) return false;
            text = core::ToStr(rs.value(QStringLiteral("testbookmsg")));
        } else if (event == 2) {
            if (core::ToDbl(rs.value(QStringLiteral("isSendToRep"))) != 1) return false;
            text = core::ToStr(rs.value(QStringLiteral("testrepmsg")));
        } else {
            return false;
        }
        const QString account = core::ToStr(rs.value(QStringLiteral("account")));
        // Sealed with the laboratory key by the settings screen, or stored the older
        // way. Nobody waits at the screen for this notice, so nothing is asked: a
        // workstation without the key says so in the error log.
        const QString password =
            core::OpenStoredSecret(core::ToStr(rs.value(QStringLiteral("pass"))),
                                   WhatsAppPasswordPlace(), core::KeyAsk::No);
        const QString prefix = core::ToStr(rs.value(QStringLiteral("mobprifix"))).trimmed();
        rs.close();
        return SendWhatsAppMessage(labno, text, account, password, prefix, QString());
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("SendWhatsAppForLab ") + labno, false, 1, &e);
        return false;
    }
}

}  // namespace messaging
