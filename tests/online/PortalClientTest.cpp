/*
 * Follows the portal client from the text it writes to the answers it reads. Rows become insert,
 * update and delete statements in Query elements, which are gathered into a list and carried in a
 * SOAP envelope; the statement tests compare that text letter for letter. The reply tests hand
 * written answers to the readers and need neither database nor network. The call tests send
 * requests to loopback peers and check what arrived, what came back and what was raised; they need
 * the namespace setting and the client's address in place before a call.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include <QElapsedTimer>
#include "OnlinePeers.h"
#include "app/messaging/WebSettings.h"
#include "app/online/PortalClient.h"
#include "support/LabDatabase.h"

using namespace testsupport;
using namespace onlinetest;
using online::PortalClient;

namespace {

// Each statement ends with this line end, just before its closing Query tag.
const QString kCrLf = QStringLiteral("\r\n");

// The error the code raises; number 0 when it raises none.
base::Error raised(const std::function<void()>& f) {
    // Only base::Error is turned into a value. Another exception passes through and fails the
    // test.
    try {
        f();
    } catch (const base::Error& e) {
        return e;
    }
    return base::Error(0, QString());
}

// T has a text, a number and a date column, one for each way a value is written. K serves for
// ordering and is not selected, so it does not show up in the statements.
class PortalStatements : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.conn->execute(QStringLiteral(
            "create table T (A varchar(50), B double precision, C datetime, K varchar(20))"));
    }
    // Empties T first, so the recordset holds this one row and nothing of the case before.
    db::Recordset row(const base::Value& a, const base::Value& b, const base::Value& c) {
        lab.conn->execute(QStringLiteral("delete from T"));
        lab.conn->execute(QStringLiteral("insert into T (A, B, C, K) values (?, ?, ?, 'k')"),
                          {a, b, c});
        return lab.conn->query(QStringLiteral("select A, B, C from T"));
    }
};

TEST_P(PortalStatements, RowsBecomeStatementsOfThePortalsDialect) {
    const base::Value null = base::Value::null();
    const base::DateTime when = base::DateTime::fromParts(2024, 1, 5, 14, 30);
    // Rules the cases pin down: a null or blank text drops its column, while a null number becomes
    // 0 and a null date the zero date 30/Dec/1899. Quotes are doubled for SQL and the result is
    // escaped for XML, so O'Neil & Co becomes O''Neil &amp; Co. Numbers carry at most 15 digits,
    // as 1/3 shows, and 100.0 is written as 100.
    struct Case {
        base::Value a, b, c;
        const char* insert;
        bool cleaned = false;  // characters XML cannot carry were left out of A
    } cases[] = {
        {QStringLiteral("O'Neil & Co"), 12.5, when,
         " insert into T ( A,B,C ) values ( 'O''Neil &amp; Co',12.5,#05/Jan/2024 14:30#) "},
        {QStringLiteral("O'Neil & <Co>"), 0.5, when,
         " insert into T ( A,B,C ) values ( 'O''Neil &amp; &lt;Co&gt;',0.5,#05/Jan/2024 14:30#) "},
        {QStringLiteral("   "), null, null,
         " insert into T ( B,C ) values ( 0,#30/Dec/1899 00:00#) "},
        {QStringLiteral("x"), 100.0, null,
         " insert into T ( A,B,C ) values ( 'x',100,#30/Dec/1899 00:00#) "},
        {QStringLiteral("x"), 1.0 / 3, null,
         " insert into T ( A,B,C ) values ( 'x',0.333333333333333,#30/Dec/1899 00:00#) "},
        // A paragraph's line ends: the CR as the reference the portal's reader restores.
        {QStringLiteral("Fair\r\nno growth"), 1.0, null,
         " insert into T ( A,B,C ) values ( 'Fair&#13;\nno growth',1,#30/Dec/1899 00:00#) "},
        // Pasted control characters are left out (a vertical tab becomes a blank), the
        // value trimmed again; one of nothing else is left out as a blank one is.
        {QStringLiteral("O'Neil\x01 & Co\v"), 3.0, null,
         " insert into T ( A,B,C ) values ( 'O''Neil &amp; Co',3,#30/Dec/1899 00:00#) ", true},
        {QStringLiteral(" \x1b\x02 "), 4.0, null,
         " insert into T ( B,C ) values ( 4,#30/Dec/1899 00:00#) ", true},
        {QStringLiteral("Asha\fRao"), 5.0, null,
         " insert into T ( A,B,C ) values ( 'Asha Rao',5,#30/Dec/1899 00:00#) ", true},
    };
    // Collects the single statements in case order, as the expected text for the selection of all
    // rows further down.
    QString all;
    for (const Case& c : cases) {
        const db::Recordset rs = row(c.a, c.b, c.c);
        const QString insert = QStringLiteral("<Query>") + QString::fromUtf8(c.insert) + kCrLf +
                               QStringLiteral("</Query>");
        QStringList cleaned;
        EXPECT_EQ(online::buildInsertQueries(rs, QStringLiteral("T"), &cleaned), insert)
            << c.insert;
        // The column is named when something was left out of its text.
        EXPECT_EQ(cleaned, c.cleaned ? QStringList{"T.A"} : QStringList{}) << c.insert;
        // A statement must also leave the list around it well-formed, which comparing the text
        // alone would not prove.
        EXPECT_TRUE(WellFormed(online::QueryList(insert))) << c.insert;
        all += insert;
    }
    // The rows of one selection, each with its own columns and values whatever the row
    // before it had.
    lab.conn->execute(QStringLiteral("delete from T"));
    // K holds the index as text and sets the order of the rows. This works for indexes of one
    // digit; "10" would sort before "2", so more than ten cases need another key.
    for (size_t i = 0; i < std::size(cases); ++i)
        lab.conn->execute(QStringLiteral("insert into T (A, B, C, K) values (?, ?, ?, ?)"),
                          {cases[i].a, cases[i].b, cases[i].c, QString::number(i)});
    // The list of cleaned columns is left out here, as it is optional.
    EXPECT_EQ(online::buildInsertQueries(lab.conn->query(QStringLiteral("select A, B, C from T "
                                                                        "order by K")),
                                         QStringLiteral("T")),
              all);
    // Blank texts are left out of the assignments; the key is quoted here.
    const db::Recordset blank = row(QStringLiteral(" "), 2.0, when);
    // The key is passed raw and its quote doubled by the call: L'1 becomes 'L''1'. The blank A is
    // missing from the assignments, so an update leaves that column as it is on the portal.
    EXPECT_EQ(online::buildUpdateQuery(blank, QStringLiteral("labm"), QStringLiteral("labno"),
                                       QStringLiteral("L'1")),
              QStringLiteral("<Query> update labm set B=2, C=#05/Jan/2024 14:30# where "
                             "labno='L''1'") +
                  kCrLf + QStringLiteral("</Query>"));
    // Without a key column the delete has no where clause and empties the whole table.
    EXPECT_EQ(
        online::buildDeleteQuery(blank, QStringLiteral("WebReportSettings"), QString(), QString()),
        QStringLiteral("<Query> delete from WebReportSettings") + kCrLf +
            QStringLiteral("</Query>"));
    // The condition is false for each row, so the recordset has its columns but no rows. All three
    // builders then give an empty text, the delete too, although its wording would not need any
    // value of a row.
    const db::Recordset none = lab.conn->query(QStringLiteral("select * from T where 1=2"));
    EXPECT_EQ(online::buildInsertQueries(none, QStringLiteral("T")), "");
    EXPECT_EQ(online::buildUpdateQuery(none, QStringLiteral("T"), QStringLiteral("K"),
                                       QStringLiteral("k")),
              "");
    EXPECT_EQ(online::buildDeleteQuery(none, QStringLiteral("T"), QStringLiteral("K"),
                                       QStringLiteral("k")),
              "");
}

// Every pasted text reaches the query list and its envelope as XML can carry it, in
// an insert and in an update, and the update's key too.
TEST(PortalStatementsOfPastedTexts, TheQueryListAndItsEnvelopeStayWellFormed) {
    // Each pasted text comes with the form in which it must be sent. The trace names the text, so
    // a failure tells which one broke.
    for (const testsupport::PastedText& t : testsupport::PastedTexts()) {
        SCOPED_TRACE(t.what);
        // The recordset is built in memory, which is why this test needs no database and runs
        // once.
        const db::Recordset rs({db::Field{QStringLiteral("A"), db::ado::VarChar, 255, QString()}},
                               {base::Value(t.text)});
        QStringList cleaned;
        // Both calls add to the same list, and the column is expected in it once although insert
        // and update each cleaned it.
        const QString statements = online::buildInsertQueries(rs, QStringLiteral("T"), &cleaned) +
                                   online::buildUpdateQuery(rs, QStringLiteral("T"),
                                                            QStringLiteral("K"), t.text, &cleaned);
        // The same text is the value in both statements and the key of the update, so one
        // comparison covers all three places.
        EXPECT_EQ(statements, QStringLiteral("<Query> insert into T ( A ) values ( '") + t.sent +
                                  QStringLiteral("') ") + kCrLf +
                                  QStringLiteral("</Query><Query> update T set A='") + t.sent +
                                  QStringLiteral("' where K='") + t.sent + QLatin1Char('\'') +
                                  kCrLf + QStringLiteral("</Query>"));
        // A text that goes out changed must be reported. The key was cleaned as well, but only the
        // column A is named.
        EXPECT_EQ(cleaned, t.sent == t.text ? QStringList{} : QStringList{"T.A"});
        const QString list = online::QueryList(statements);
        EXPECT_TRUE(WellFormed(list));
        // The list travels as a value inside the envelope, so it is checked on its own and again
        // with the envelope around it.
        EXPECT_TRUE(
            WellFormed(online::SoapEnvelope(kPortalNamespace, QStringLiteral("updateDataonWeb"),
                                            {{QStringLiteral("ipXML"), list, true}})));
    }
}

// Number and date values are read back from each database, and the statements must come out the
// same from both.
INSTANTIATE_TEST_SUITE_P(Databases, PortalStatements,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

TEST(PortalReplies, TheOutcomeOfSendingStatements) {
    // The message starts out as "as passed", so a case expecting those words shows that it was
    // left alone. Only the exact text true is a success: "True" and " true " fail without a new
    // message. A fault beside a true result wins, and a page that is no SOAP answer gives its text
    // without the tags.
    struct Case {
        const char* reply;
        bool ok;
        const char* message;
    } cases[] = {
        {"<soap:Fault><faultstring>no such table</faultstring></soap:Fault>", false,
         "no such table"},
        {"<updateDataonWebResult>true</updateDataonWebResult>", true, "Done"},
        {"<tns:updateDataonWebResult>true</tns:updateDataonWebResult>", true, "Done"},
        {"<updateDataonWebResult>True</updateDataonWebResult>", false, "as passed"},
        {"<updateDataonWebResult> true </updateDataonWebResult>", false, "as passed"},
        {"<faultstring>refused</faultstring><updateDataonWebResult>true</updateDataonWebResult>",
         false, "refused"},
        {"<html><body>Service Unavailable</body></html>", false, "Service Unavailable"},
        {"anything else", false, "anything else"},
    };
    for (const Case& c : cases) {
        QString message = QStringLiteral("as passed");
        EXPECT_EQ(online::QueriesOutcome(QString::fromUtf8(c.reply), message), c.ok) << c.reply;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.reply;
    }
}

TEST(PortalReplies, ResultsAreReadAsData) {
    // The opening tag in any case, entities in capitals, a prefix of a SOAP stack.
    EXPECT_EQ(online::TableColumnsOf(
                  QStringLiteral("<GETTABLESTRUCTURERESULT>&LT;Columns&GT;&lt;Column&gt; labno "
                                 "&lt;/Column&gt;&lt;Column&gt;x&apos;); drop table labm; "
                                 "--&lt;/Column&gt;&lt;/Columns&gt;</getTableStructureResult>")),
              QStringList({"LABNO", "X'); DROP TABLE LABM; --"}));
    // A namespace prefix on the result element makes no difference, and the column name comes back
    // in capitals.
    EXPECT_EQ(online::TableColumnsOf(QStringLiteral(
                  "<tns:getTableStructureResult>&lt;Columns&gt;&lt;Column&gt;a&lt;/Column&gt;"
                  "&lt;/Columns&gt;</tns:getTableStructureResult>")),
              QStringList({"A"}));
    // An answer without the result element gives no columns instead of an error.
    EXPECT_TRUE(online::TableColumnsOf(QStringLiteral("<html>no</html>")).isEmpty());
    // The inner document is cut off after its first column. Nothing of it is used, not even the
    // name that was read in full.
    EXPECT_TRUE(online::TableColumnsOf(
                    QStringLiteral("<getTableStructureResult>&lt;Columns&gt;&lt;Column&gt;a"
                                   "</getTableStructureResult>"))
                    .isEmpty());

    // Three outcomes are told apart here: no result element gives nothing at all, while a broken
    // inner document and an empty list of rows both give a recordset that is not open. A caller
    // therefore has to check the result first and isOpen() next.
    EXPECT_FALSE(online::readRowsResult(QStringLiteral("<html>no</html>")));
    const auto broken = online::readRowsResult(
        QStringLiteral("<getDataResult>&lt;Rows&gt;&lt;Row&gt;</getDataResult>"));
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->isOpen());
    EXPECT_EQ(broken->fieldCount(), 0);
    const auto empty =
        online::readRowsResult(QStringLiteral("<getDataResult>&lt;Rows/&gt;</getDataResult>"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isOpen());

    // Longer than the 255 characters a field holds, to see it cut.
    const QString longValue(300, QLatin1Char('v'));
    // The inner XML is escaped once as a whole, so its own entities appear escaped twice:
    // &amp;amp; becomes &amp; when the result is read and & when the rows are. The second row has
    // no name element, which is accepted.
    const QString rows =
        QStringLiteral(
            "<tns:getDataResult>&lt;Rows&gt;&lt;Row&gt;&lt;labno&gt;  L'1 "
            "&lt;/labno&gt;&lt;name&gt;A &amp;amp; B &amp;quot;&lt;/name&gt;&lt;/Row&gt;"
            "&lt;Row&gt;&lt;labno&gt;%1&lt;/labno&gt;&lt;/Row&gt;&lt;/Rows&gt;"
            "</tns:getDataResult>")
            .arg(longValue);
    auto rs = online::readRowsResult(rows);
    ASSERT_TRUE(rs && rs->isOpen());
    ASSERT_EQ(rs->fieldCount(), 2);
    // The first row gives the fields their names, in the letter case the portal used.
    EXPECT_EQ(rs->field(0).name, "labno");
    EXPECT_EQ(rs->field(0).definedSize, 255);
    ASSERT_EQ(rs->recordCount(), 2);
    // The blanks around the value are trimmed and the quote is kept as data.
    EXPECT_EQ(rs->cell(0, 0).toText(), "L'1");
    EXPECT_EQ(rs->cell(0, 1).toText(), "A & B \"");
    // Of the 300 characters sent, the first 255 remain.
    EXPECT_EQ(rs->cell(1, 0).toText(), QString(255, QLatin1Char('v')));

    // The second row brings a column the first did not have. Unlike a missing column, this raises
    // the service error.
    const QString unknown = QStringLiteral(
        "<getDataResult>&lt;Rows&gt;&lt;Row&gt;&lt;a&gt;1&lt;/a&gt;&lt;/Row&gt;&lt;Row&gt;"
        "&lt;evil&gt;2&lt;/evil&gt;&lt;/Row&gt;&lt;/Rows&gt;</getDataResult>");
    EXPECT_EQ(raised([&] { online::readRowsResult(unknown); }).number(), online::kServiceError);
}

// The namespace comes from the settings for all calls, while each test sets the address on its own
// client.
class PortalCalls : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting(QLatin1String(online::kPortalNamespaceSetting), kPortalNamespace);
    }
};

TEST_P(PortalCalls, EnvelopesReachARealSoapStackWhateverTheyHold) {
    OnlinePeerOptions o;
    // With a fixed answer the portal's database plays no part, and the test can look at the
    // request alone.
    o.result = QStringLiteral("stored");
    OnlinePeer peer(o);
    ASSERT_GT(peer.port(), 0);
    PortalClient client;
    client.serviceUrl = peer.url(QStringLiteral("/corvantisonline/corvantiswebservice.asmx"));
    QString message;
    // A statement's CR LF end and a lone CR reach the service as sent.
    const QString list =
        online::QueryList(QStringLiteral("<Query> insert into T ( A ) values ( 'a ]]> b &amp; "
                                         "&lt;c&gt;\r') \r\n</Query>"));
    // The call itself raises nothing: an answer other than true is reported through the return
    // value.
    EXPECT_FALSE(client.sendQueries(list, message));  // "stored" is no "true"
    const auto requests = peer.requests(1);
    ASSERT_EQ(requests.size(), 1u);
    ExpectSoapRequest(requests[0], kPortalNamespace, QStringLiteral("updateDataonWeb"));
    EXPECT_EQ(requests[0]["path"].toString(), "/corvantisonline/corvantiswebservice.asmx");
    const QJsonArray values = requests[0]["values"].toArray();
    ASSERT_EQ(values.size(), 2);
    // Equal text after the peer's parsing means the envelope added its own layer of escaping. An
    // unescaped CR would have been read as LF, the statement's entities would have been resolved,
    // and ]]> may not stand in plain XML text.
    EXPECT_EQ(values[0].toString(), list);
    EXPECT_EQ(values[1].toString(), "aa");
}

TEST_P(PortalCalls, FaultsAndMissingAddressesSendNothingOrAreRaised) {
    PortalClient client;
    // The client has no address yet, so the error names the setting it is expected to come from.
    EXPECT_EQ(raised([&] { client.getTableColumns(QStringLiteral("labm")); }).description(),
              "The setting URLUPLOAD holds no address, so nothing was sent.");
    // Now the address is there and the namespace is not. The error names the setting and not a
    // failed connection, so the check comes before anything is sent.
    lab.setSetting(QLatin1String(online::kPortalNamespaceSetting), QString());
    client.serviceUrl = QStringLiteral("http://127.0.0.1:9/");
    EXPECT_EQ(raised([&] { client.getTableColumns(QStringLiteral("labm")); }).description(),
              "The setting PORTALNS is not set, so nothing was sent.");
    // Put back, as the calls below have to get as far as the peer.
    lab.setSetting(QLatin1String(online::kPortalNamespaceSetting), kPortalNamespace);

    // A wrong child is a fault of the SOAP stack: shown, then raised.
    HttpPeer http;
    client.serviceUrl = http.url(QStringLiteral("/"));
    http.reply(QStringLiteral("<soap:Envelope><soap:Body><soap:Fault><faultstring>bad "
                              "child</faultstring></soap:Fault></soap:Body></soap:Envelope>"),
               500);
    // The fault's text is expected twice: in the message shown to the user here and in the raised
    // error below.
    prompts.expectMessage(QStringLiteral("bad child"));
    const base::Error e = raised([&] { client.getWebData(QStringLiteral("select 1")); });
    EXPECT_EQ(e.number(), online::kServiceError);
    EXPECT_EQ(e.description(), "bad child");

    // A peer that takes the connection and never answers is given up on in time.
    lab.setSetting(QLatin1String(messaging::kWebTimeoutSetting), QStringLiteral("2"));
    // From here on the peer keeps silent. With the timeout set to 2 the call must end by itself,
    // and the limit of 15 seconds leaves room for a slow machine.
    http.silent(true);
    QString message;
    QElapsedTimer t;
    // Started right before the call, so that the preparations do not count.
    t.start();
    EXPECT_NE(raised([&] { client.sendQueries(online::QueryList({}), message); }).description(),
              "");
    EXPECT_LT(t.elapsed(), 15000);
}

TEST_P(PortalCalls, TheRealPortalAnswersOverTlsWithTheInstallationsCertificate) {
    // Declared before the peer and so destroyed after it: the database file outlives the process
    // that uses it.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("portal.sqlite"));
    {
        QProcess p;
        // The table is made with the sqlite3 command-line tool, which must be installed, and is
        // complete before the peer is started on the file.
        p.start(QStringLiteral("sqlite3"),
                {db, QStringLiteral("create table labm (labno varchar(20), tdate datetime);")});
        ASSERT_TRUE(p.waitForFinished(20000));
    }
    // No fixed result is given, so the portal answers from its database.
    OnlinePeerOptions o;
    o.db = db;
    o.tls = true;
    OnlinePeer peer(o);
    ASSERT_GT(peer.port(), 0);
    // The peer's certificate was made for this run and is trusted only through this setting, which
    // has to be written before the first call.
    lab.setSetting(QLatin1String(messaging::kWebCaFileSetting), peer.certFile());
    PortalClient client;
    client.serviceUrl = peer.tlsUrl(QStringLiteral("/"));
    EXPECT_EQ(client.getTableColumns(QStringLiteral("labm")), QStringList({"LABNO", "TDATE"}));
    QString message;
    // The statement goes in the portal's dialect: the entity and the doubled quote must be
    // resolved, and the date between # signs understood, before the row can be stored.
    EXPECT_TRUE(client.sendQueries(
        online::QueryList(QStringLiteral("<Query> insert into labm ( labno,tdate ) values ( "
                                         "'O''N &amp; 1',#05/Jan/2024 14:30#) \r\n</Query>")),
        message));
    EXPECT_EQ(message, "Done");
    const auto rows = client.getWebData(QStringLiteral("select labno, tdate from labm"));
    ASSERT_TRUE(rows && rows->recordCount() == 1);
    // What was sent as 'O''N &amp; 1' comes back as O'N & 1, through one round of escaping each
    // way.
    EXPECT_EQ(rows->cell(0, 0).toText(), "O'N & 1");
    // The date was sent as 05/Jan/2024 14:30 and is returned as text in the database's own form,
    // with seconds.
    EXPECT_EQ(rows->cell(0, 1).toText(), "2024-01-05 14:30:00");
    // One request each for the columns, the statement and the rows.
    for (const QJsonObject& r : peer.requests(3)) EXPECT_TRUE(WellFormed(r["body"].toString()));

    // Without the certificate trusted, nothing is exchanged.
    lab.setSetting(QLatin1String(messaging::kWebCaFileSetting), QString());
    // The client, the address and the running peer are unchanged, so the error can only come from
    // the certificate setting.
    EXPECT_NE(raised([&] { client.getTableColumns(QStringLiteral("labm")); }).number(), 0);
}

// The client reads its settings from the laboratory's database, so the calls are run against both
// kinds.
INSTANTIATE_TEST_SUITE_P(Databases, PortalCalls,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
