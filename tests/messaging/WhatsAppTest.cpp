/*
 * Follows a WhatsApp message from a saved booking to the service and back. The fixture prepares a
 * laboratory database, points the program at a peer run by the test and saves bookings, and the
 * save itself sends the message through the booking services; other tests call the sender directly
 * with an event number. What the peer received is compared value by value, and the replies it is
 * told to give are compared with the sender's answer and the message shown. After a reopen,
 * tables, settings and address have to be set again. The last tests build envelopes alone, without
 * a database.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "MessagingTestTools.h"
#include "WebPeers.h"
#include "app/booking/BookingServices.h"
#include "app/core/Statements.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/WhatsAppMessages.h"
#include "app/messaging/clsSMSSending.h"
#include "app/shell/ShellWindows.h"
#include "booking/SaveFixture.h"
#include "platform/crypto/SecretBox.h"
#include "support/PastedTexts.h"

using namespace testsupport;
using namespace messagingtest;
using booking::BookingEntry;

namespace {

// The query belongs to the path: the peer reports both together, and the first test compares them
// as one string.
const QString kServicePath = QStringLiteral("/qorsmsmanage/qorWebService.asmx?op=sendSMS");

// The values come in the order of the envelope: account, password, mobile number, text. Tests that
// look only at the message therefore take index 3.
QStringList values(const QJsonObject& request) {
    QStringList out;
    for (const auto& v : request[QStringLiteral("values")].toArray()) out << v.toString();
    return out;
}

// One row of whatsappMsgSetting with every switch on, so a test changes only what it is about. The
// ampersand in the password makes its escaping visible in the request.
struct Settings {
    int isSend = 1, book = 1, rep = 1;
    QString bookText = QStringLiteral("Booked <<labno>>");
    QString repText = QStringLiteral("Ready <<labno>>");
    QString prefix = QStringLiteral("+91");
    QString account = QStringLiteral("acct");
    QString password = QStringLiteral("pa&ss word");
};

// The WhatsApp sender as the start-up lends it to the booking save, against a
// SOAP peer playing the service.
class WhatsApp : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prepare();
    }
    void TearDown() override {
        // The sender sits in services shared by the whole process, so it is removed before the
        // database closes and cannot serve a later test.
        booking::bookingServices().sendWhatsAppForLab = nullptr;
        SaveTest::TearDown();
    }
    // Kept apart from SetUp because tests call it again after reopen(), when the table and the
    // settings have to be made anew.
    void prepare() {
        crypto::setKeyFilePath(lab.folder.file(QStringLiteral("wa.key")));
        // An existing key file is kept, as this can run more than once in a test and a new key
        // would not open what the old one sealed.
        if (!crypto::keyFileExists()) crypto::createKeyFile();
        CreateDeclaredTables({QStringLiteral("whatsappMsgSetting")});
        // As the schema step widens it, so the sealed password fits.
        core::ExecuteSql(
            core::WidenColumnSql({QStringLiteral("whatsappMsgSetting"), QStringLiteral("pass"), 255,
                                  QStringLiteral("varchar(255)")}));
        lab.setSetting(QLatin1String(messaging::kWhatsAppNamespaceSetting), kNamespace);
        lab.setSetting(QLatin1String(messaging::kWebTimeoutSetting), QStringLiteral("5"));
        shell::RegisterShellWindows();
    }
    // Writes to the settings of the open database, so it has to be repeated after a reopen.
    void pointAt(const WebPeer& peer) {
        lab.setSetting(QLatin1String(messaging::kWhatsAppUrlSetting), peer.url(kServicePath));
    }
    void store(const Settings& s) {
        // Clears the table first, so that there is one settings row however often a test stores.
        lab.conn->execute(QStringLiteral("delete from whatsappMsgSetting"));
        // The password is sealed with the key file that prepare() made, so prepare() has to run
        // before this.
        lab.conn->execute(
            QStringLiteral("insert into whatsappMsgSetting (isSend, account, pass, isSendToBook, "
                           "isSendToRep, testbookmsg, testrepmsg, mobprifix) values "
                           "(?, ?, ?, ?, ?, ?, ?, ?)"),
            {s.isSend, s.account, crypto::seal(s.password), s.book, s.rep, s.bookText, s.repText,
             s.prefix});
    }
    // A booking saved as the screen saves it; its lab number.
    QString book(const QString& name = QStringLiteral("Asha Rao"),
                 const QString& mobile = QStringLiteral("9800000001")) {
        BookingEntry e = entry({"CBC"});
        e.Text3 = name;
        e.txtmobileno = mobile;
        // With a sender in place and the switches on, this save also sends the message. A failed
        // save lists the errors the host collected.
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        // Kept for the test that saves the same booking a second time as an edit.
        last = e;
        return e.txtlabno;
    }
    BookingEntry last;
};

TEST_P(WhatsApp, ANewBookingSendsOneMessageWithItsValuesAndAnEditNone) {
    SoapPeer peer(kNamespace);
    ASSERT_GT(peer.port(), 0);
    pointAt(peer);
    Settings s;
    // The spaces around the prefix must not reach the service: the number is expected as
    // +919800000001.
    s.prefix = QStringLiteral(" +91 ");
    // Tags are matched by case, so <<Patient>> is filled in while <<patient>> stays and arrives
    // escaped. The line break, two characters long, becomes one space, and each double quote
    // becomes a space, so the end reads "Thanks  Lab " with two spaces before Lab and one after
    // it.
    s.bookText = QStringLiteral(
        "Dear <<Patient>> <<patient>>, lab <<labno>> (<<patno>>) Rs <<amt>> to "
        "<<mobileno>>\r\nThanks \"Lab\"");
    store(s);
    const QString labno = book(QStringLiteral("R&D रमेश"));
    const auto requests = peer.requests(1);
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject& r = requests[0];
    EXPECT_EQ(r["path"].toString(), kServicePath);
    EXPECT_EQ(r["content_type"].toString(), "text/xml; charset=utf-8");
    EXPECT_EQ(r["soap_action"].toString(), kNamespace + "sendSMS");
    // The expected text is built from the name as the database holds it and not from the name
    // typed, so changes made by the save do not matter. The assertion makes sure the Devanagari
    // letters survived storing.
    const QString name = lab.text("select name from patient where code = 'P0000001'");
    ASSERT_TRUE(name.contains(QStringLiteral("रमेश")));
    QString expectedName = name.trimmed();
    // The ampersand is the one character in this name that needs escaping.
    expectedName.replace("&", "&amp;");
    EXPECT_EQ(values(r),
              (QStringList{"acct", "pa&amp;ss word", "+919800000001",
                           "Dear " + expectedName + " &lt;&lt;patient&gt;&gt;, lab " + labno +
                               " (P0000001) Rs 150 to 9800000001 Thanks  Lab "}));
    // The envelope as the service's stack reads it, each value one CDATA section.
    const QString envelope = r["envelope"].toString();
    EXPECT_TRUE(envelope.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    // The values are escaped and also wrapped in CDATA. A reader does not decode entities inside
    // CDATA, so the service receives "pa&amp;ss word" literally, which is why the values above are
    // compared in their escaped form.
    EXPECT_TRUE(
        QRegularExpression(
            "<sendSMS xmlns=\"http://sms.example.test/\"><account><!\\[CDATA\\[acct\\]\\]>"
            "</account><password><!\\[CDATA\\[pa&amp;ss word\\]\\]></password>"
            "<mobileno><!\\[CDATA\\[\\+919800000001\\]\\]></mobileno><msgText><!\\[CDATA\\[")
            .match(envelope)
            .hasMatch())
        << envelope.toStdString();
    const QString file = lab.folder.file(QStringLiteral("envelope.xml"));
    {
        // The inner block closes the file, and so writes out its buffer, before xmllint reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(envelope.toUtf8());
    }
    // Needs xmllint on the path. If the program cannot be started, execute returns a negative
    // number and the check fails as it does for malformed XML.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}), 0);
    EXPECT_TRUE(host.errors.isEmpty());

    // An edit of the booking sends nothing.
    last.bookingLoaded = true;
    ASSERT_TRUE(save(last));
    // The count still includes the request of the first save, so 1 means that the edit added none.
    EXPECT_EQ(peer.received(), 1);
    // The password went to the service only.
    for (const char* log : {"Query.txt", "Error.txt"})
        EXPECT_FALSE(fileText(lab.folder.file(QLatin1String(log))).contains("pa&ss")) << log;
}

TEST_P(WhatsApp, TheBookingIsStoredWhateverItsMessageMeets) {
    enum class Trouble { PeerDown, NoSettings, Fault };
    for (Trouble t : {Trouble::PeerDown, Trouble::NoSettings, Trouble::Fault}) {
        SCOPED_TRACE(int(t));
        // Each trouble gets a database of its own, so the plain select on labm below finds just
        // the booking of this round.
        reopen();
        prepare();
        HttpPeer peer;
        ASSERT_GT(peer.port(), 0);
        pointAt(peer);
        if (t != Trouble::NoSettings) store(Settings());
        // Stopped only after its address is in the settings, so the program calls a port where
        // nothing listens any more.
        if (t == Trouble::PeerDown) peer.stop();
        if (t == Trouble::Fault) {
            // A SOAP fault comes with status 500, and its text is still read and shown to the
            // user. The booking must be stored all the same, with no error reported to the host.
            peer.reply(
                "<?xml version=\"1.0\"?><soap:Envelope "
                "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                "<faultcode>soap:Server</faultcode><faultstring>Account is locked</faultstring>"
                "</soap:Fault></soap:Body></soap:Envelope>",
                500);
            prompts.expectMessage(QStringLiteral("Account is locked"));
        }
        host.errors.clear();
        const QString labno = book();
        EXPECT_EQ(lab.text("select labno from labm"), labno);
        EXPECT_TRUE(host.errors.isEmpty());
    }
}

TEST_P(WhatsApp, EventsFollowTheSwitchesOfTheSettings) {
    SoapPeer peer(kNamespace);
    ASSERT_GT(peer.port(), 0);
    pointAt(peer);
    const QString labno = book();  // no settings row yet: nothing sent
    EXPECT_EQ(peer.received(), 0);
    // Without a settings row the sender answers false, also when it is called directly.
    EXPECT_FALSE(messaging::SendWhatsAppForLab(labno, 1));
    // The first three members are the stored switches. Event 1 sends the booking text and event 2
    // the report text.
    struct Case {
        int isSend, book, rep, event;
        bool sent;
    };
    // Both the general switch and the event's own switch must be on. With {1, 0, 1} event 1 sends
    // nothing but event 2 does; with {0, 1, 1} event 1 is held back by the general switch. Events
    // 3 and 0 send nothing even with all switches on.
    const Case cases[] = {
        {1, 0, 1, 1, false}, {1, 0, 1, 2, true},  {1, 1, 0, 2, false}, {1, 1, 1, 1, true},
        {0, 1, 1, 1, false}, {1, 1, 1, 3, false}, {1, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isSend << c.book << c.rep << " event " << c.event);
        Settings s;
        s.isSend = c.isSend;
        s.book = c.book;
        s.rep = c.rep;
        store(s);
        // The peer counts over all rounds, so each round compares with the count before it.
        const int before = peer.received();
        // Called as the delivery screen calls it for event 2: true marks the booking.
        EXPECT_EQ(messaging::SendWhatsAppForLab(labno, c.event), c.sent);
        // Asserted, because the next step takes the last request from a list that must not be
        // empty.
        ASSERT_EQ(peer.received(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(values(peer.requests().back())[3],
                      (c.event == 1 ? "Booked " : "Ready ") + labno);
        }
    }
    // A message held back by a switch is no error: the user sees nothing.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_P(WhatsApp, APatientWithoutAMobileNumberOrACreditBookingGetsWhatItShould) {
    SoapPeer peer(kNamespace);
    ASSERT_GT(peer.port(), 0);
    pointAt(peer);
    Settings s;
    // With the booking switch off the save sends nothing, so the one request seen later comes from
    // the direct call with event 2.
    s.book = 0;
    s.repText = QStringLiteral("Paid <<amt>>.");
    store(s);
    // A credit booking has no receipt, so no payment row.
    const QString credit = book();
    lab.conn->execute(QStringLiteral("delete from payment"));
    EXPECT_TRUE(messaging::SendWhatsAppForLab(credit, 2));
    // The amount is read from the payment row. With that row gone the tag is replaced by nothing,
    // so "Paid <<amt>>." becomes "Paid ." and the message still goes out.
    EXPECT_EQ(values(peer.requests(1).back())[3], "Paid .");
    reopen();
    prepare();
    // The reopened database knows neither the address nor the settings row. The peer itself runs
    // on and keeps its count.
    pointAt(peer);
    store(s);
    const int before = peer.received();
    const QString noMobile = book(QStringLiteral("Asha Rao"), QString());
    // The stored prefix +91 alone does not make a number to send to, so the sender answers false
    // and calls nobody.
    EXPECT_FALSE(messaging::SendWhatsAppForLab(noMobile, 2));
    EXPECT_EQ(peer.received(), before);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_P(WhatsApp, APastedNameGoesWithoutWhatXmlCannotCarryAndTheLogSaysWhere) {
    SoapPeer peer(kNamespace);
    ASSERT_GT(peer.port(), 0);
    pointAt(peer);
    Settings s;
    s.bookText = QStringLiteral("Dear <<Patient>>, lab <<labno>>");
    store(s);
    // A name copied from a word processor: a control character and a line break of
    // its own inside it.
    const QString labno = book(QStringLiteral("Asha\x01\vRao"));
    const QString stored = lab.text("select name from patient where code = 'P0000001'");
    // The name has to be stored with its control character. If the save had removed it, the checks
    // on the message below would prove nothing.
    ASSERT_TRUE(stored.contains(QChar(0x01))) << stored.toStdString();
    const auto requests = peer.requests(1);
    ASSERT_EQ(requests.size(), 1u);
    // A real SOAP stack read the envelope.
    EXPECT_EQ(values(requests[0])[3], "Dear Asha Rao, lab " + labno);
    EXPECT_TRUE(testsupport::WellFormed(requests[0]["envelope"].toString()));
    // The log names the column and the booking, so the name can be found and corrected by hand.
    EXPECT_TRUE(fileText(lab.folder.file(QStringLiteral("Error.txt")))
                    .contains("were left out of patient.name in the WhatsApp message of booking " +
                              labno + "."));
    // Characters left out are a matter for the log only; the booking save reports no error.
    EXPECT_TRUE(host.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Databases, WhatsApp,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

// The service's replies, as a plain peer gives them, and the reachability test.
class WhatsAppReplies : public WhatsApp {};

// Also used with bodies that are no sendSMS answer, such as a fault or an unknown element.
QString envelopeOf(const QString& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           body + "</soap:Body></soap:Envelope>";
}
QString result(const QString& text) {
    return envelopeOf("<sendSMSResponse xmlns=\"http://sms.example.test/\"><sendSMSResult>" + text +
                      "</sendSMSResult></sendSMSResponse>");
}

TEST_P(WhatsAppReplies, EachReplyGivesItsAnswerAndMessage) {
    HttpPeer peer;
    ASSERT_GT(peer.port(), 0);
    pointAt(peer);
    store(Settings());
    const QString labno = book();
    // Each send first makes a GET to see whether the service can be reached and only then the
    // POST.
    ASSERT_EQ(peer.received(), 2);  // the reachability GET and the POST
    // A null message means that none is expected, which is why the cases write {} there and the
    // loop asks isNull().
    struct Case {
        const char* what;
        QString reply;
        int getStatus;
        bool sent;
        QString message;  // shown whole; "~" + fragment when only a part is known
        int requests;     // GET and POST made
    };
    const QString fault =
        "<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Bad account "
        "name</faultstring></soap:Fault>";
    // A result containing "Error" with a capital E is a refusal, and the text shown drops its
    // first eleven characters. "0000 Error:" is eleven long, so " no credit left" remains with its
    // leading space, giving two spaces after the colon; "Error 12345" and "Error" leave nothing. A
    // blank, absent or unreadable answer is false without a message, but a result cut short gets
    // one. A fault wins over a result that follows it. A status of 500 on the GET still lets the
    // POST go, while 404 stops it after one request.
    const Case cases[] = {
        {"accepted", result("Queued 1234"), 200, true, {}, 2},
        {"prefixed by its stack",
         envelopeOf(
             "<tns:sendSMSResponse xmlns:tns=\"http://sms.example.test/\"><tns:sendSMSResult>"
             "Queued</tns:sendSMSResult></tns:sendSMSResponse>"),
         200,
         true,
         {},
         2},
        {"fault", envelopeOf(fault), 200, false, "Bad account name", 2},
        {"fault and result", envelopeOf(fault) + result("Queued"), 200, false, "Bad account name",
         2},
        {"refused", result("0000 Error: no credit left"), 200, false,
         "WhatsApp Message Send Error :  no credit left", 2},
        {"error in lower case", result("no error at all"), 200, true, {}, 2},
        {"eleven characters", result("Error 12345"), 200, false,
         "WhatsApp Message Send Error : ", 2},
        {"shorter than eleven", result("Error"), 200, false, "WhatsApp Message Send Error : ", 2},
        {"empty result", result("  "), 200, false, {}, 2},
        {"no result", envelopeOf("<other/>"), 200, false, {}, 2},
        {"no XML", QStringLiteral("Service unavailable"), 200, false, {}, 2},
        {"result cut short",
         "<?xml version=\"1.0\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><sendSMSResponse>"
         "<sendSMSResult>Queued",
         200, false, "~The reply of the service cannot be read", 2},
        {"reachability 500", result("Queued"), 500, true, {}, 2},
        {"reachability 404", result("Queued"), 404, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the requests of the save and of earlier cases, so the count below belongs to this
        // case alone.
        peer.clearRequests();
        peer.reply(c.reply);
        peer.getStatus(c.getStatus);
        if (c.message.startsWith("~"))
            prompts.expectMessageContaining(c.message.mid(1));
        else if (!c.message.isNull())
            prompts.expectMessage(c.message);
        EXPECT_EQ(messaging::SendWhatsAppForLab(labno, 1), c.sent);
        EXPECT_EQ(peer.received(), c.requests);
        // An expected message that was never shown would still be pending here.
        EXPECT_FALSE(prompts.pending());
    }
}

TEST_P(WhatsAppReplies, AServiceThatIsGoneOrSilentGivesFalseInTime) {
    store(Settings());
    const QString labno = book();  // no peer at the default address
    HttpPeer peer;
    ASSERT_GT(peer.port(), 0);
    pointAt(peer);
    // The address is stored while the peer runs; stopping it afterwards leaves a port that nobody
    // serves.
    peer.stop();
    EXPECT_FALSE(messaging::SendWhatsAppForLab(labno, 1));
    HttpPeer silent;
    ASSERT_GT(silent.port(), 0);
    pointAt(silent);
    // This peer can be reached but gives no answer, so only the timeout set below ends the call.
    silent.silent(true);
    lab.setSetting(QLatin1String(messaging::kWebTimeoutSetting), QStringLiteral("2"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(messaging::SendWhatsAppForLab(labno, 1));
    // In milliseconds, and far looser than the wait itself: it catches a call that hangs, not a
    // slow machine.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// What these tests check lies in the replies and not in the database, so they run on the local
// file only.
INSTANTIATE_TEST_SUITE_P(Databases, WhatsAppReplies, testing::Values(LabBackend::LocalFile),
                         labBackendName);

}  // namespace

// The envelope's own declaration names its encoding; a value that holds a declaration of
// its own (a document sent whole in CDATA) reaches the service as it was written.
TEST(SoapEnvelopes, OnlyTheEnvelopesOwnDeclarationNamesItsEncoding) {
    const QString inner = QStringLiteral("<?xml version=\"1.0\"?><doc>a</doc>");
    // The third member, true, asks for the value to be wrapped in CDATA; without it the value goes
    // in as plain element text.
    const QString text =
        messaging::SoapEnvelope(QStringLiteral("http://example.org/"), QStringLiteral("Put"),
                                {{QStringLiteral("data"), inner, true}});
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("<data><![CDATA[") + inner + QStringLiteral("]]></data>")))
        << text.toStdString();
    // The inner declaration names no encoding and must not be given one, so the word appears only
    // in the envelope's own.
    EXPECT_EQ(text.count(QStringLiteral("encoding=")), 1);
}

namespace {

// The text of the first element of that name, as a reader of the document gets it.
QString elementText(const QString& document, const QString& name) {
    // Matches the local name, whatever the prefix. The loop also ends on malformed XML, since
    // atEnd() is true after an error.
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == name) return xml.readElementText();
    }
    // Differs from an empty string, so an element that is absent is not mistaken for one without
    // text.
    return QStringLiteral("<missing>");
}

}  // namespace

// Pasted text with characters XML cannot carry leaves every envelope well-formed: the
// characters are left out and the rest reaches the service as it was.
TEST(SoapEnvelopes, TextsXmlCannotCarryLeaveEveryEnvelopeWellFormed) {
    const QString ns = QStringLiteral("http://sms.example.test/");
    for (const testsupport::PastedText& t : testsupport::PastedTexts()) {
        SCOPED_TRACE(t.what);
        // The same text goes in twice, once in CDATA and once as plain text, because the two are
        // written by different rules and both must give back t.sent.
        const QString envelope = messaging::SoapEnvelope(
            ns, QStringLiteral("Put"),
            {{QStringLiteral("data"), t.text, true}, {QStringLiteral("plain"), t.text}});
        EXPECT_TRUE(testsupport::WellFormed(envelope));
        EXPECT_EQ(elementText(envelope, QStringLiteral("data")), t.sent);
        EXPECT_EQ(elementText(envelope, QStringLiteral("plain")), t.sent);

        // The WhatsApp envelope is built from the same text, so it has to drop the same
        // characters.
        const QString whatsApp =
            messaging::SendSmsEnvelope(ns, QStringLiteral("acct"), QStringLiteral("pw"),
                                       QStringLiteral("+919800000001"), t.text);
        EXPECT_TRUE(testsupport::WellFormed(whatsApp));
        EXPECT_EQ(elementText(whatsApp, QStringLiteral("msgText")), t.sent);

        messaging::PrintedResultsSms sms;
        sms.account = QStringLiteral("acct");
        sms.labno = QStringLiteral("LB0000001");
        sms.patient = t.text;
        // The slash after the pasted text shows that what follows a dropped character is kept,
        // even when that character is the last one of the text.
        sms.results = t.text + QLatin1Char('/');
        const QString results = messaging::SendSmsRequest(ns, sms);
        EXPECT_TRUE(testsupport::WellFormed(results));
        EXPECT_EQ(elementText(results, QStringLiteral("patient")), t.sent);
        EXPECT_EQ(elementText(results, QStringLiteral("results")), t.sent + QLatin1Char('/'));
    }
}
