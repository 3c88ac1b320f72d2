#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/messaging/WhatsAppMessages.h"
#include "platform/base/DateTime.h"
#include "platform/db/Recordset.h"
#include "platform/net/Http.h"

namespace online {

// Installation settings (systun) of the online services. Every address names a
// host of the installation's choosing; a new installation names none.
constexpr const char* kPortalNamespaceSetting = "PORTALNS";
constexpr const char* kDefaultPortalUrlSetting = "PORTALURL";
constexpr const char* kReportServiceUrlSetting = "ONLINEURL";
constexpr const char* kReportNamespaceSetting = "ONLINENS";
constexpr const char* kErrorReportUrlSetting = "ERRORURL";
constexpr const char* kSuggestionUrlSetting = "SUGGESTURL";
constexpr const char* kUpdateUrlSetting = "UPDATEURL";
constexpr const char* kUpdateRootUrlSetting = "UPDATEROOT";
constexpr const char* kUpdateKeySetting = "UPDATEKEY";

// Their definitions for systun (blank by default), so the installation can set
// them; ensured when an online screen opens.
QStringList OnlineSettingDefinitions();

// The error number the program's callers catch for a refused or failed call.
constexpr int kServiceError = 1122;

// The envelopes are messaging's, as the SMS and WhatsApp services get them.
using messaging::SoapChild;
using messaging::SoapEnvelope;

// One synchronous POST of the envelope, with the time-outs and trusted
// certificates of the installation; the reply's body whatever the status. An
// empty address sends nothing and raises error 1122 naming `addressSetting`, the
// setting that should hold it; a transport failure raises its description.
QString postSoapRequest(const QString& url, const QString& soapAction, const QString& envelope,
                        const QString& addressSetting);

// One call of a service whose address and namespace are installation settings;
// the reply's body. A blank setting sends nothing and raises error 1122 naming it.
QString CallOnlineService(const char* urlSetting, const char* namespaceSetting,
                          const QString& operation, const std::vector<SoapChild>& children);
// The report of the error details window sent to the error-report service.
QString SendErrorReport(const QString& document);

// An installation setting of the online services, trimmed.
QString OnlineSetting(const char* code);
// The setting's value; a blank one raises error 1122 naming it, before anything
// is sent.
QString RequiredOnlineSetting(const char* code);

// The text between the first "<faultstring>" and "</faultstring>", when there is one.
std::optional<QString> FaultText(const QString& reply);
// The text of a result element `name`, with or without a namespace prefix (a
// standard SOAP stack writes "<tns:name>"), the opening tag found in any case
// when `anyCase`; nothing when it is absent.
std::optional<QString> ResultText(const QString& reply, const QString& name, bool anyCase);
// The outcome of an updateDataonWeb reply: true only for exactly "true"; the
// message becomes "Done", the fault, the HTML page's body text or the whole reply.
bool QueriesOutcome(const QString& reply, QString& message);
// The column names of a getTableStructure reply, trimmed and upper-cased, once each.
QStringList TableColumnsOf(const QString& reply);
// The rows of a getData reply: nothing without the result element; an unopened
// recordset without columns when it does not parse or holds no Row. Values are
// texts of at most 255 characters, trimmed. A later row with a child the first
// row lacks raises error 1122.
std::optional<db::Recordset> readRowsResult(const QString& reply);

// &, < and > as entities, and a CR as the reference "&#13;", so that the portal's
// reading of the query list gives the text back whole; what XML cannot carry (a
// control character, a NUL) left out.
QString xmlEscape(const QString& text);
// A text as a quoted literal of a portal statement: quotes doubled, then escaped
// by xmlEscape.
QString PortalText(const QString& text);

// A date literal of the portal's dialect: #dd/MMM/yyyy hh:mm#.
QString PortalDate(const base::DateTime& when);

// Statements in the portal's dialect (Access: dates as #dd/MMM/yyyy hh:mm#), built
// from the rows of a local selection; each element a "<Query>" text. An empty
// selection gives "". A text value that holds characters XML cannot carry goes
// without them (trimmed again, and left out when nothing remains); `cleaned` gets
// its column as "table.column", once.
QString buildInsertQueries(const db::Recordset& rows, const QString& table,
                           QStringList* cleaned = nullptr);
// An update of the first row, where keyColumn equals the key (quoted here).
QString buildUpdateQuery(const db::Recordset& rows, const QString& table, const QString& keyColumn,
                         const QString& key, QStringList* cleaned = nullptr);
// A delete of the key's rows (of every row for a blank key column), when the
// selection has rows; always when `always` is set.
QString buildDeleteQuery(const db::Recordset& rows, const QString& table, const QString& keyColumn,
                         const QString& key, bool always = false);

// A selection as the portal receives it, the form of each column settled once: the
// statements of many bookings read together come from one selection of each table.
class PortalRows {
public:
    explicit PortalRows(db::Recordset rows = {});
    const db::Recordset& recordset() const { return rows_; }
    // Appends to `out` (where a booking's statements are gathered) what
    // buildInsertQueries gives of the rows given by their index, in that order.
    void appendInserts(QString& out, const QString& table, const std::vector<int>& rows,
                       QStringList* cleaned = nullptr) const;
    // Appends what buildUpdateQuery gives of the row given.
    void appendUpdate(QString& out, const QString& table, const QString& keyColumn,
                      const QString& key, int row, QStringList* cleaned = nullptr) const;

    struct Column {
        QString name;  // trimmed
        enum Kind { Number, Date, Text } kind;
    };

private:
    db::Recordset rows_;
    std::vector<Column> columns_;
};

// A query list: the declaration, "<Queries>", the elements, "</Queries>".
QString QueryList(const QString& elements);

// An updateDataonWeb call made ready where the database is at hand: the address
// checked, the namespace and the web settings read. Sending it reads no setting and
// touches no database, so it may go from another thread than the one that made it.
class QueriesCall {
public:
    bool send(const QString& queryList, QString& message) const;
    // The two halves of send: the envelope of a query list, made on any thread, and
    // its post.
    QString envelope(const QString& queryList) const;
    bool sendEnvelope(const QString& envelope, QString& message) const;
    // The same with the envelope in the UTF-8 that is sent, so that a run of posts
    // does not wait while each is converted.
    bool sendEnvelope(QByteArray envelope, QString& message) const;

private:
    friend class PortalClient;
    net::HttpRequest request_;
    QString namespace_;
};

// The portal's sync service at one address.
class PortalClient {
public:
    // The address, and the setting that holds it (named when it is blank).
    QString serviceUrl;
    QString addressSetting = QStringLiteral("URLUPLOAD");

    // A fault is shown and raised as error 1122.
    QString callGetTableStructure(const QString& table);
    QStringList getTableColumns(const QString& table);
    bool sendQueries(const QString& queryList, QString& message);
    // A blank address raises error 1122 naming its setting, as a call does.
    QueriesCall prepareQueries();
    void callUpdateDataonWeb(const QString& queryList);
    // Plain statements, each escaped; the outcome is dropped.
    void sendStatementList(const QStringList& statements);
    std::optional<db::Recordset> getWebData(const QString& select);

    // For its life, the service namespace and the web settings of the calls (their
    // time-outs and trusted certificates) are read once, at the first call, and not
    // again for every call of a run.
    class RunSettings {
    public:
        explicit RunSettings(PortalClient& client) : client_(client), held_(client.holdSettings_) {
            client.holdSettings_ = true;
        }
        ~RunSettings() {
            if (held_) return;
            client_.holdSettings_ = false;
            client_.heldNamespace_.clear();
            client_.heldRequest_.reset();
        }
        RunSettings(const RunSettings&) = delete;
        RunSettings& operator=(const RunSettings&) = delete;

    private:
        PortalClient& client_;
        bool held_;
    };

private:
    QString serviceNamespace();
    QString post(const QString& soapAction, const QString& envelope);
    net::HttpRequest request();
    void requireAddress() const;
    bool holdSettings_ = false;
    QString heldNamespace_;
    std::optional<net::HttpRequest> heldRequest_;
    QString call(const QString& operation, const std::vector<SoapChild>& children);
    QString callShowingFault(const QString& operation, const std::vector<SoapChild>& children);
};

}  // namespace online
