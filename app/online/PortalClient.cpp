#include "app/online/PortalClient.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "app/core/Conversions.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "app/messaging/WebSettings.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace online {

namespace {

[[noreturn]] void raise(const QString& description) {
    throw base::Error(kServiceError, description);
}

QString between(const QString& text, qsizetype from, const QString& closing) {
    const qsizetype end = text.indexOf(closing, from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

// The portal's form of one value of a row, or "" for a text column to leave out.
QString portalValue(const db::Field& field, const base::Value& v) {
    if (core::IsNumericType(field.type)) return base::numberText(core::ToDbl(v));
    if (core::IsDateType(field.type)) return PortalDate(core::ToDate(v));
    const QString text = core::ToStr(v).trimmed();
    return text.isEmpty() ? QString() : PortalText(text);
}

}  // namespace

QString PortalDate(const base::DateTime& when) {
    return QLatin1Char('#') + when.format(QStringLiteral("dd/MMM/yyyy hh:nn")) + QLatin1Char('#');
}

QStringList OnlineSettingDefinitions() {
    return {
        QStringLiteral("PORTALNS`Namespace of the portal and error-report services` `C`50"),
        QStringLiteral("PORTALURL`Default address of the portal service` `C`50"),
        QStringLiteral("ONLINEURL`Default address of the online report service` `C`50"),
        QStringLiteral("ONLINENS`Namespace of the online report and suggestion services` `C`50"),
        QStringLiteral("ERRORURL`Address of the error-report service` `C`50"),
        QStringLiteral("SUGGESTURL`Address of the suggestion service` `C`50"),
        QStringLiteral("UPDATEURL`Address of the update download` `C`50"),
        QStringLiteral("UPDATEROOT`Root of the update site` `C`50"),
        QStringLiteral("UPDATEKEY`Public key that signs the updates (base64)` `C`50"),
    };
}

QString OnlineSetting(const char* code) {
    return messaging::InstallationSetting(code, QString());
}

QString RequiredOnlineSetting(const char* code) {
    const QString value = OnlineSetting(code);
    if (value.isEmpty())
        raise(QStringLiteral("The setting %1 is not set, so nothing was sent.")
                  .arg(QLatin1String(code)));
    return value;
}

QString postSoapRequest(const QString& url, const QString& soapAction, const QString& envelope,
                        const QString& addressSetting) {
    if (url.trimmed().isEmpty())
        raise(QStringLiteral("The setting %1 holds no address, so nothing was sent.")
                  .arg(addressSetting));
    return messaging::PostSoapEnvelope(url.trimmed(), soapAction, envelope);
}

QString CallOnlineService(const char* urlSetting, const char* namespaceSetting,
                          const QString& operation, const std::vector<SoapChild>& children) {
    const QString url = RequiredOnlineSetting(urlSetting);
    const QString ns = RequiredOnlineSetting(namespaceSetting);
    return postSoapRequest(url, ns + operation, SoapEnvelope(ns, operation, children),
                           QLatin1String(urlSetting));
}

QString SendErrorReport(const QString& document) {
    return CallOnlineService(kErrorReportUrlSetting, kPortalNamespaceSetting,
                             QStringLiteral("SaveErrorDataForVB"),
                             {{QStringLiteral("xmlDocString"), document, true}});
}

std::optional<QString> FaultText(const QString& reply) {
    const QString open = QStringLiteral("<faultstring>");
    const qsizetype at = reply.indexOf(open);
    if (at < 0) return std::nullopt;
    return between(reply, at + open.size(), QStringLiteral("</faultstring>"));
}

std::optional<QString> ResultText(const QString& reply, const QString& name, bool anyCase) {
    QRegularExpression open(
        QStringLiteral("<([A-Za-z_][\\w.-]*:)?") + QRegularExpression::escape(name) +
            QLatin1Char('>'),
        anyCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
    const QRegularExpressionMatch m = open.match(reply);
    if (!m.hasMatch()) return std::nullopt;
    const QRegularExpression close(QStringLiteral("</([A-Za-z_][\\w.-]*:)?") +
                                   QRegularExpression::escape(name) + QLatin1Char('>'));
    const QRegularExpressionMatch c = close.match(reply, m.capturedEnd());
    return c.hasMatch() ? reply.mid(m.capturedEnd(), c.capturedStart() - m.capturedEnd())
                        : reply.mid(m.capturedEnd());
}

bool QueriesOutcome(const QString& reply, QString& message) {
    if (const auto fault = FaultText(reply)) {
        message = *fault;
        return false;
    }
    if (const auto result = ResultText(reply, QStringLiteral("updateDataonWebResult"), false)) {
        if (*result != QLatin1String("true")) return false;
        message = QStringLiteral("Done");
        return true;
    }
    const qsizetype body = reply.indexOf(QLatin1String("<body>"));
    if (body >= 0) {
        message = between(reply, body + 6, QStringLiteral("</body>"));
        return false;
    }
    message = reply;
    return false;
}

namespace {

// The inner document of a result element, its entities replaced in the order the
// service's replies need (the double quote's is left as it stands).
std::optional<QString> innerDocument(const QString& reply, const QString& element) {
    std::optional<QString> text = ResultText(reply, element, true);
    if (!text) return text;
    for (const auto& [from, to] :
         {std::pair{"&gt;", ">"}, {"&lt;", "<"}, {"&apos;", "'"}, {"&amp;", "&"}})
        text->replace(QLatin1String(from), QLatin1String(to), Qt::CaseInsensitive);
    return text;
}

}  // namespace

QStringList TableColumnsOf(const QString& reply) {
    const std::optional<QString> text =
        innerDocument(reply, QStringLiteral("getTableStructureResult"));
    QStringList columns;
    if (!text) return columns;
    QXmlStreamReader xml(*text);
    QStringList found;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Columns")) return columns;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Column")) {
            const QString name =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toUpper();
            if (!found.contains(name)) found << name;
        } else {
            xml.skipCurrentElement();
        }
    }
    // A document cut short or malformed gives no list at all, as one that did not load.
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) return columns;
    return found;
}

std::optional<db::Recordset> readRowsResult(const QString& reply) {
    const std::optional<QString> text = innerDocument(reply, QStringLiteral("getDataResult"));
    if (!text) return std::nullopt;
    {
        QXmlStreamReader check(*text);
        while (!check.atEnd()) check.readNext();
        if (check.hasError()) return db::Recordset();
    }
    QXmlStreamReader xml(*text);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Rows")) return db::Recordset();
    std::vector<db::Field> fields;
    std::vector<base::Value> cells;
    bool first = true;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Row")) {
            xml.skipCurrentElement();
            continue;
        }
        std::vector<std::pair<QString, QString>> values;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            values.emplace_back(name, value.left(255).trimmed());
        }
        if (first) {
            for (const auto& [name, value] : values)
                fields.push_back(db::Field{name, db::ado::VarChar, 255, QString()});
            first = false;
        }
        const size_t at = cells.size();
        cells.resize(at + fields.size(), base::Value::null());
        for (const auto& [name, value] : values) {
            const int index = db::FieldIndexIn(fields, name);
            if (index < 0) raise(QStringLiteral("Item cannot be found in the collection: ") + name);
            cells[at + size_t(index)] = base::Value(value);
        }
    }
    if (first) return db::Recordset();
    return db::Recordset(std::move(fields), std::move(cells));
}

QString xmlEscape(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // The portal reads the query list as XML, which folds a literal CR LF of a
    // value (a paragraph result's line end) into LF; a reference it restores.
    s.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return s;
}

QString PortalText(const QString& text) {
    return QLatin1Char('\'') + xmlEscape(core::EscapeQuotes(text)) + QLatin1Char('\'');
}

namespace {

// The columns of one row that the portal receives, with their values.
std::vector<std::pair<QString, QString>> rowValues(const db::Recordset& rows, int row) {
    std::vector<std::pair<QString, QString>> out;
    for (int f = 0; f < rows.fieldCount(); ++f) {
        const QString value = portalValue(rows.field(f), rows.cell(row, f));
        if (!value.isEmpty()) out.emplace_back(rows.field(f).name.trimmed(), value);
    }
    return out;
}

const QString kStatementEnd = QStringLiteral("\r\n");

}  // namespace

QString buildInsertQueries(const db::Recordset& rows, const QString& table) {
    if (!rows.isOpen()) return {};
    QString out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList names, values;
        for (const auto& [name, value] : rowValues(rows, r)) {
            names << name;
            values << value;
        }
        out += QStringLiteral("<Query> insert into ") + table + QStringLiteral(" ( ") +
               names.join(QLatin1Char(',')) + QStringLiteral(" ) values ( ") +
               values.join(QLatin1Char(',')) + QStringLiteral(") ") + kStatementEnd +
               QStringLiteral("</Query>");
    }
    return out;
}

QString buildUpdateQuery(const db::Recordset& rows, const QString& table, const QString& keyColumn,
                         const QString& key) {
    if (!rows.isOpen() || rows.recordCount() == 0) return {};
    QStringList assignments;
    for (const auto& [name, value] : rowValues(rows, 0))
        assignments << name + QLatin1Char('=') + value;
    return QStringLiteral("<Query> update ") + table + QStringLiteral(" set ") +
           assignments.join(QStringLiteral(", ")) + QStringLiteral(" where ") + keyColumn +
           QLatin1Char('=') + PortalText(key) + kStatementEnd + QStringLiteral("</Query>");
}

QString buildDeleteQuery(const db::Recordset& rows, const QString& table, const QString& keyColumn,
                         const QString& key, bool always) {
    if (!always && (!rows.isOpen() || rows.recordCount() == 0)) return {};
    QString out = QStringLiteral("<Query> delete from ") + table;
    if (!keyColumn.trimmed().isEmpty())
        out += QStringLiteral(" where ") + keyColumn + QLatin1Char('=') + PortalText(key);
    return out + kStatementEnd + QStringLiteral("</Query>");
}

QString QueryList(const QString& elements) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><Queries>") + elements +
           QStringLiteral("</Queries>");
}

QString PortalClient::call(const QString& operation, const std::vector<SoapChild>& children) {
    if (serviceUrl.trimmed().isEmpty())
        raise(QStringLiteral("The setting %1 holds no address, so nothing was sent.")
                  .arg(addressSetting));
    const QString ns = RequiredOnlineSetting(kPortalNamespaceSetting);
    return postSoapRequest(serviceUrl, ns + operation, SoapEnvelope(ns, operation, children),
                           addressSetting);
}

QString PortalClient::callShowingFault(const QString& operation,
                                       const std::vector<SoapChild>& children) {
    const QString reply = call(operation, children);
    if (const auto fault = FaultText(reply)) {
        ui::msgBox(*fault, ui::OkOnly);
        raise(*fault);
    }
    return reply;
}

QString PortalClient::callGetTableStructure(const QString& table) {
    return callShowingFault(QStringLiteral("getTableStructure"),
                            {{QStringLiteral("TableName"), table, true}});
}

QStringList PortalClient::getTableColumns(const QString& table) {
    return TableColumnsOf(callGetTableStructure(table));
}

bool PortalClient::sendQueries(const QString& queryList, QString& message) {
    const QString reply = call(QStringLiteral("updateDataonWeb"),
                               {{QStringLiteral("ipXML"), queryList, true},
                                {QStringLiteral("stDataName"), QStringLiteral("aa")}});
    return QueriesOutcome(reply, message);
}

void PortalClient::callUpdateDataonWeb(const QString& queryList) {
    callShowingFault(QStringLiteral("updateDataonWeb"),
                     {{QStringLiteral("ipXML"), queryList, true},
                      {QStringLiteral("stDataName"), QStringLiteral("aa")}});
}

void PortalClient::sendStatementList(const QStringList& statements) {
    QString elements;
    for (const QString& s : statements)
        elements += QStringLiteral("<Query> ") + xmlEscape(s) + QStringLiteral("</Query> ");
    QString message;
    sendQueries(QueryList(elements), message);
}

std::optional<db::Recordset> PortalClient::getWebData(const QString& select) {
    return readRowsResult(callShowingFault(
        QStringLiteral("getData"), {{QStringLiteral("ipQry"), select, true},
                                    {QStringLiteral("stDataName"), QStringLiteral("string")}}));
}

}  // namespace online
