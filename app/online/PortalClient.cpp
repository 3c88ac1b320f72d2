#include "app/online/PortalClient.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <type_traits>

#include "app/core/Conversions.h"
#include "app/core/ValueTests.h"
#include "app/messaging/WebSettings.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/base/WholeCharacters.h"
#include "platform/base/XmlCharacters.h"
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

}  // namespace

namespace {

// Statement text written straight into its string, which grows ahead of what is
// written and is cut to it when the writing ends: the many short pieces of a row
// (quotes, commas, names, values) cost a store each rather than an append each.
class Sink {
public:
    explicit Sink(QString& out) : out_(out), size_(out.size()) {}
    ~Sink() { out_.resize(size_); }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    qsizetype size() const { return size_; }
    // Takes back what was written from `at` on.
    void truncate(qsizetype at) { size_ = at; }
    // What was written from `at` on, valid until more is written.
    QStringView since(qsizetype at) const { return QStringView(out_.constData() + at, size_ - at); }
    void put(char16_t c) { *room(1) = c; }
    void put(QLatin1StringView text) {
        char16_t* at = room(text.size());
        for (const char c : text) *at++ = char16_t(uchar(c));
    }
    void put(QStringView text) {
        if (text.isEmpty()) return;
        std::memcpy(room(text.size()), text.utf16(), size_t(text.size()) * sizeof(char16_t));
    }

private:
    char16_t* room(qsizetype n) {
        if (size_ + n > out_.size())
            out_.resize(std::max({size_ + n, 2 * out_.size() + 256, out_.capacity()}));
        char16_t* at = reinterpret_cast<char16_t*>(out_.data()) + size_;
        size_ += n;
        return at;
    }
    QString& out_;
    qsizetype size_;
};

char* twoDigits(char* at, int n) {
    *at++ = char('0' + n / 10 % 10);
    *at++ = char('0' + n % 10);
    return at;
}

// #dd/MMM/yyyy hh:nn#, written straight: every date of every row sent is one. The
// text of the last date is kept, since a booking's rows mostly share their dates.
void appendPortalDate(Sink& out, const base::DateTime& when) {
    thread_local double lastSerial = std::numeric_limits<double>::quiet_NaN();
    thread_local char lastText[20];
    thread_local qsizetype lastSize = 0;
    if (when.serial() == lastSerial) {
        out.put(QLatin1StringView(lastText, lastSize));
        return;
    }
    const QDate d = when.date();
    const QTime t = when.time();
    // The parts worked out once: each of QDate's year(), month() and day() works
    // them all out again.
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (year < 0 || year > 9999 || month < 1) {
        const QString text = when.format(QStringLiteral("dd/MMM/yyyy hh:nn"));
        out.put(u'#');
        out.put(QStringView(text));
        out.put(u'#');
        return;
    }
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char text[20];
    char* at = text;
    *at++ = '#';
    at = twoDigits(at, day);
    *at++ = '/';
    std::memcpy(at, kMonths + (month - 1) * 3, 3);
    at += 3;
    *at++ = '/';
    at = twoDigits(twoDigits(at, year / 100), year % 100);
    *at++ = ' ';
    at = twoDigits(at, t.hour());
    *at++ = ':';
    at = twoDigits(at, t.minute());
    *at++ = '#';
    lastSize = at - text;
    std::memcpy(lastText, text, size_t(lastSize));
    lastSerial = when.serial();
    out.put(QLatin1StringView(text, lastSize));
}

// Appends the text escaped as the portal reads its query list (&, < and > as
// entities, a CR as its reference), in one pass that copies the runs between
// them whole; as a quoted literal's body its quotes are doubled too. What XML
// cannot carry (a control character pasted with a name, a NUL) is left out as
// base::xmlCarriable leaves it, so that the list stays well-formed: false when
// anything was.
template <typename View>
bool appendPortalEscaped(Sink& out, View text, bool literal) {
    bool whole = true;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1StringView entity;
        const char16_t c = text[i].unicode();
        switch (c) {
            case '\'':
                if (!literal) continue;
                entity = QLatin1StringView("''");
                break;
            case '&':
                entity = QLatin1StringView("&amp;");
                break;
            case '<':
                entity = QLatin1StringView("&lt;");
                break;
            case '>':
                entity = QLatin1StringView("&gt;");
                break;
            case '\r':
                entity = QLatin1StringView("&#13;");
                break;
            default:
                if (!base::xmlMayNotCarry(c)) continue;
                if constexpr (std::is_same_v<View, QStringView>) {
                    if (!base::xmlCannotCarryAt(text, i)) continue;
                } else if (c >= 0x20 || c == u'\t' || c == u'\n') {
                    continue;
                }
                whole = false;
                // A vertical tab or form feed parted words.
                if (c == u'\v' || c == u'\f') entity = QLatin1StringView(" ");
                break;
        }
        out.put(text.mid(from, i - from));
        out.put(entity);
        from = i + 1;
    }
    out.put(text.mid(from));
    return whole;
}

// A text between quotes, its body escaped as a literal; false when characters XML
// cannot carry were left out.
template <typename View>
bool appendPortalText(Sink& out, View text) {
    out.put(u'\'');
    const bool whole = appendPortalEscaped(out, text, true);
    out.put(u'\'');
    return whole;
}

// A trimmed text value as appendPortalText writes it, but trimmed again once what XML
// cannot carry is left out of it, and left out itself (false) when nothing remains:
// the value as it would stand had the characters never been pasted. `cleaned` is
// told when anything was left out.
template <typename View>
bool appendPortalValueText(Sink& out, View trimmed, bool* cleaned) {
    const qsizetype at = out.size();
    if (appendPortalText(out, trimmed)) return true;
    out.truncate(at);
    if (cleaned) *cleaned = true;
    QString text;
    text.append(trimmed);
    const QString carried = base::xmlCarriable(text).trimmed();
    if (carried.isEmpty()) return false;
    appendPortalText(out, QStringView(carried));
    return true;
}

// A number as numberText writes it, whole numbers without a text of their own.
void appendNumber(Sink& out, double d) {
    if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, static_cast<long long>(d)).ptr;
        out.put(QLatin1StringView(text, end - text));
        return;
    }
    const QString text = base::numberText(d);
    out.put(QStringView(text));
}

}  // namespace

QString PortalDate(const base::DateTime& when) {
    QString out;
    out.reserve(19);
    {
        Sink sink(out);
        appendPortalDate(sink, when);
    }
    return out;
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

namespace {

// The opening and closing tags of a result element, compiled once for each name:
// a run reads one reply a call.
struct ResultTags {
    QRegularExpression open, close;
};

const ResultTags& resultTags(const QString& name, bool anyCase) {
    thread_local QHash<QString, ResultTags> known;
    const QString key = (anyCase ? QLatin1Char('i') : QLatin1Char('s')) + name;
    auto it = known.constFind(key);
    if (it == known.constEnd()) {
        const QString escaped = QRegularExpression::escape(name);
        it = known.insert(
            key, ResultTags{QRegularExpression(QStringLiteral("<([A-Za-z_][\\w.-]*:)?") + escaped +
                                                   QLatin1Char('>'),
                                               anyCase ? QRegularExpression::CaseInsensitiveOption
                                                       : QRegularExpression::NoPatternOption),
                            QRegularExpression(QStringLiteral("</([A-Za-z_][\\w.-]*:)?") + escaped +
                                               QLatin1Char('>'))});
    }
    return *it;
}

}  // namespace

std::optional<QString> ResultText(const QString& reply, const QString& name, bool anyCase) {
    const ResultTags& tags = resultTags(name, anyCase);
    const QRegularExpressionMatch m = tags.open.match(reply);
    if (!m.hasMatch()) return std::nullopt;
    const QRegularExpressionMatch c = tags.close.match(reply, m.capturedEnd());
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
    // The portal reads the query list as XML, which folds a literal CR LF of a
    // value (a paragraph result's line end) into LF; a reference it restores.
    QString s;
    s.reserve(text.size());
    {
        Sink sink(s);
        appendPortalEscaped(sink, QStringView(text), false);
    }
    return s;
}

QString PortalText(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    {
        Sink sink(out);
        appendPortalText(sink, QStringView(text));
    }
    return out;
}

namespace {

using Column = PortalRows::Column;

std::vector<Column> portalColumns(const db::Recordset& rows) {
    std::vector<Column> out;
    out.reserve(size_t(rows.fieldCount()));
    for (int f = 0; f < rows.fieldCount(); ++f) {
        const db::Field& field = rows.field(f);
        out.push_back({field.name.trimmed(), core::IsNumericType(field.type) ? Column::Number
                                             : core::IsDateType(field.type)  ? Column::Date
                                                                             : Column::Text});
    }
    return out;
}

// Appends the portal's form of one value; false, with nothing appended, for a
// blank text, which the statements leave out.
// The values a column mostly holds are taken as they are; the others are converted
// as everywhere else.
bool appendPortalValue(Sink& out, Column::Kind kind, const base::Value& v, bool* cleaned) {
    switch (kind) {
        case Column::Number:
            appendNumber(out, v.isInteger() ? double(v.asInteger())
                              : v.isNull()  ? 0.0
                                            : core::ToDbl(v));
            return true;
        case Column::Date:
            appendPortalDate(out, v.isDate()   ? v.asDate()
                                  : v.isNull() ? base::DateTime::zero()
                                               : core::ToDate(v));
            return true;
        case Column::Text:
            break;
    }
    if (v.isNull()) return false;
    const QString text = v.isText() ? v.asText() : core::ToStr(v);
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty()) return false;
    return appendPortalValueText(out, trimmed, cleaned);
}

// A text cell's UTF-8 as appendPortalValue writes its text. ASCII, as nearly every
// value is, is trimmed and escaped from its bytes without a text of its own.
bool appendPortalUtf8(Sink& out, QByteArrayView utf8, bool* cleaned) {
    if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) >= 0x80; })) {
        const QString text = QString::fromUtf8(utf8);
        const QStringView trimmed = QStringView(text).trimmed();
        if (trimmed.isEmpty()) return false;
        return appendPortalValueText(out, trimmed, cleaned);
    }
    // The blanks QStringView::trimmed takes away, of ASCII.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype from = 0, to = utf8.size();
    while (from < to && blank(utf8[from])) ++from;
    while (to > from && blank(utf8[to - 1])) --to;
    if (from == to) return false;
    return appendPortalValueText(out, QLatin1StringView(utf8.data() + from, to - from), cleaned);
}

// One cell of the rows, as appendPortalValue writes its value, read without being
// kept by the recordset.
bool appendPortalCell(Sink& out, Column::Kind kind, const db::Recordset& rs, int row, int field,
                      bool* cleaned) {
    const db::Recordset::Peek cell = rs.peek(row, field);
    if (!cell.isUtf8()) return appendPortalValue(out, kind, cell.value(), cleaned);
    if (kind == Column::Text) return appendPortalUtf8(out, cell.utf8(), cleaned);
    return appendPortalValue(out, kind, rs.cell(row, field), cleaned);
}

// Names the column among those of `table` that lost characters XML cannot carry.
void noteCleaned(QStringList* cleaned, const QString& table, const Column& column) {
    if (!cleaned) return;
    const QString name = table + QLatin1Char('.') + column.name;
    if (!cleaned->contains(name)) cleaned->append(name);
}

const QLatin1StringView kStatementEnd("\r\n");

void appendInserts(QString& text, const db::Recordset& rs, const std::vector<Column>& columns,
                   const QString& table, const std::vector<int>& rows, QStringList* cleaned) {
    if (rows.empty()) return;
    // A row's values, then the names of its columns that have one: the same as the
    // row before's, mostly, and then not written again. Their room is kept for the
    // next rows and the next tables.
    thread_local QString valueText, nameText;
    std::vector<char> named, hasValue(columns.size());
    bool first = true;
    Sink values(valueText), names(nameText), out(text);
    for (const int r : rows) {
        values.truncate(0);
        for (size_t f = 0; f < columns.size(); ++f) {
            const qsizetype at = values.size();
            if (at > 0) values.put(u',');
            bool lost = false;
            hasValue[f] = appendPortalCell(values, columns[f].kind, rs, r, int(f), &lost);
            if (lost) noteCleaned(cleaned, table, columns[f]);
            if (!hasValue[f]) values.truncate(at);
        }
        if (first || hasValue != named) {
            names.truncate(0);
            for (size_t f = 0; f < columns.size(); ++f) {
                if (!hasValue[f]) continue;
                if (names.size() > 0) names.put(u',');
                names.put(QStringView(columns[f].name));
            }
            named = hasValue;
            first = false;
        }
        out.put(QLatin1StringView("<Query> insert into "));
        out.put(QStringView(table));
        out.put(QLatin1StringView(" ( "));
        out.put(names.since(0));
        out.put(QLatin1StringView(" ) values ( "));
        out.put(values.since(0));
        out.put(QLatin1StringView(") "));
        out.put(kStatementEnd);
        out.put(QLatin1StringView("</Query>"));
    }
}

void appendUpdate(QString& text, const db::Recordset& rs, const std::vector<Column>& columns,
                  const QString& table, const QString& keyColumn, const QString& key, int row,
                  QStringList* cleaned) {
    Sink out(text);
    out.put(QLatin1StringView("<Query> update "));
    out.put(QStringView(table));
    out.put(QLatin1StringView(" set "));
    bool first = true;
    for (size_t f = 0; f < columns.size(); ++f) {
        const qsizetype at = out.size();
        if (!first) out.put(QLatin1StringView(", "));
        out.put(QStringView(columns[f].name));
        out.put(u'=');
        bool lost = false;
        const bool has = appendPortalCell(out, columns[f].kind, rs, row, int(f), &lost);
        if (lost) noteCleaned(cleaned, table, columns[f]);
        if (!has) {
            out.truncate(at);
            continue;
        }
        first = false;
    }
    out.put(QLatin1StringView(" where "));
    out.put(QStringView(keyColumn));
    out.put(u'=');
    appendPortalText(out, QStringView(key));
    out.put(kStatementEnd);
    out.put(QLatin1StringView("</Query>"));
}

std::vector<int> everyRow(const db::Recordset& rs) {
    std::vector<int> rows(size_t(std::max(rs.recordCount(), 0)));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

}  // namespace

PortalRows::PortalRows(db::Recordset rows)
    : rows_(std::move(rows)), columns_(portalColumns(rows_)) {}

void PortalRows::appendInserts(QString& out, const QString& table, const std::vector<int>& rows,
                               QStringList* cleaned) const {
    if (rows_.isOpen()) online::appendInserts(out, rows_, columns_, table, rows, cleaned);
}

void PortalRows::appendUpdate(QString& out, const QString& table, const QString& keyColumn,
                              const QString& key, int row, QStringList* cleaned) const {
    if (!rows_.isOpen() || row < 0 || row >= rows_.recordCount()) return;
    online::appendUpdate(out, rows_, columns_, table, keyColumn, key, row, cleaned);
}

QString buildInsertQueries(const db::Recordset& rows, const QString& table, QStringList* cleaned) {
    QString out;
    if (rows.isOpen())
        appendInserts(out, rows, portalColumns(rows), table, everyRow(rows), cleaned);
    return out;
}

QString buildUpdateQuery(const db::Recordset& rows, const QString& table, const QString& keyColumn,
                         const QString& key, QStringList* cleaned) {
    QString out;
    if (rows.isOpen() && rows.recordCount() > 0)
        appendUpdate(out, rows, portalColumns(rows), table, keyColumn, key, 0, cleaned);
    return out;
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

void PortalClient::requireAddress() const {
    if (serviceUrl.trimmed().isEmpty())
        raise(QStringLiteral("The setting %1 holds no address, so nothing was sent.")
                  .arg(addressSetting));
}

QString PortalClient::call(const QString& operation, const std::vector<SoapChild>& children) {
    requireAddress();
    const QString ns = serviceNamespace();
    return post(ns + operation, SoapEnvelope(ns, operation, children));
}

net::HttpRequest PortalClient::request() {
    const QString url = serviceUrl.trimmed();
    if (!holdSettings_) return messaging::WebRequest(url, "POST");
    if (!heldRequest_ || heldRequest_->url != url)
        heldRequest_ = messaging::WebRequest(url, "POST");
    return *heldRequest_;
}

QString PortalClient::post(const QString& soapAction, const QString& envelope) {
    return messaging::PostSoapEnvelope(request(), soapAction, envelope);
}

QString PortalClient::serviceNamespace() {
    if (!holdSettings_) return RequiredOnlineSetting(kPortalNamespaceSetting);
    if (heldNamespace_.isEmpty()) heldNamespace_ = RequiredOnlineSetting(kPortalNamespaceSetting);
    return heldNamespace_;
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

QueriesCall PortalClient::prepareQueries() {
    requireAddress();
    QueriesCall out;
    out.namespace_ = serviceNamespace();
    out.request_ = request();
    return out;
}

bool QueriesCall::send(const QString& queryList, QString& message) const {
    return sendEnvelope(envelope(queryList), message);
}

QString QueriesCall::envelope(const QString& queryList) const {
    return SoapEnvelope(namespace_, QStringLiteral("updateDataonWeb"),
                        {{QStringLiteral("ipXML"), queryList, true},
                         {QStringLiteral("stDataName"), QStringLiteral("aa")}});
}

bool QueriesCall::sendEnvelope(const QString& envelope, QString& message) const {
    return sendEnvelope(envelope.toUtf8(), message);
}

bool QueriesCall::sendEnvelope(QByteArray envelope, QString& message) const {
    const QString reply = messaging::PostSoapEnvelope(
        request_, namespace_ + QStringLiteral("updateDataonWeb"), std::move(envelope));
    return QueriesOutcome(reply, message);
}

bool PortalClient::sendQueries(const QString& queryList, QString& message) {
    return prepareQueries().send(queryList, message);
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
