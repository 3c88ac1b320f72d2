#include "OdbcStatement.h"

#include <cmath>

#include "OdbcTypes.h"

namespace db {

using base::Value;

namespace {

// How a column's values are read.
enum class Reader { Integer, Double, Bit, Date, Time, Timestamp, Text, Bytes };

Reader readerOf(int adoType) {
    switch (adoType) {
        case ado::UnsignedTinyInt:
        case ado::SmallInt:
        case ado::Integer:
        case ado::BigInt:
            return Reader::Integer;
        case ado::Single:
        case ado::Double:
        case ado::Numeric:
            return Reader::Double;
        case ado::Boolean:
            return Reader::Bit;
        case ado::DBDate:
            return Reader::Date;
        case ado::DBTime:
            return Reader::Time;
        case ado::DBTimeStamp:
            return Reader::Timestamp;
        case ado::Binary:
        case ado::VarBinary:
        case ado::LongVarBinary:
            return Reader::Bytes;
        default:
            return Reader::Text;
    }
}

// The server's zero date ("0000-00-00") is no date at all.
Value dateValue(int year, int month, int day, int hour, int minute, double second) {
    if (year <= 0 || month <= 0 || day <= 0) return Value::null();
    return Value(base::DateTime::fromParts(year, month, day, hour, minute, second));
}

QString columnText(SQLHSTMT stmt, SQLUSMALLINT column, SQLUSMALLINT field, bool utf8) {
    if (utf8) {
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                SQLColAttribute(stmt, column, field, text, sizeof(text), &length, nullptr)))
            return {};
        return QString::fromUtf8(reinterpret_cast<const char*>(text));
    }
    SQLWCHAR text[512] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(stmt, column, field, text, sizeof(text), &length, nullptr)))
        return {};
    return OdbcLink::fromWide(text);
}

}  // namespace

OdbcStatement::OdbcStatement(std::shared_ptr<OdbcLink> link, QString sql)
    : link_(std::move(link)), sql_(std::move(sql)) {
    link_->requireConnected();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, link_->dbc(), &stmt_)))
        throw link_->error(SQL_HANDLE_DBC, link_->dbc(), sql_);
}

OdbcStatement::~OdbcStatement() {
    // Disconnecting freed the handle already.
    if (link_->isConnected()) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
}

void OdbcStatement::check(SQLRETURN rc) const {
    if (!SQL_SUCCEEDED(rc)) throw link_->error(SQL_HANDLE_STMT, stmt_, sql_);
}

void OdbcStatement::prepare() {
    check(SQLPrepareW(stmt_, OdbcLink::wide(sql_), SQL_NTS));
    prepared_ = true;
}

void OdbcStatement::closeCursor() {
    SQLFreeStmt(stmt_, SQL_CLOSE);
}

void OdbcStatement::finishResults() {
    // The later statements of a batch run as their results are asked for, and a
    // failure among them is the batch's failure; until then the connection is busy.
    for (;;) {
        const SQLRETURN rc = SQLMoreResults(stmt_);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) {
            DbError e = link_->error(SQL_HANDLE_STMT, stmt_, sql_);
            closeCursor();
            throw e;
        }
    }
    closeCursor();
}

void OdbcStatement::bind(const Params& params) {
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    bound_.clear();
    // The driver keeps the addresses until the statement has run: no reallocation.
    bound_.reserve(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        Bound& b = bound_.emplace_back();
        const auto number = SQLUSMALLINT(i + 1);
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLSMALLINT sqlType = SQL_WVARCHAR;
        SQLULEN columnSize = 1;
        SQLSMALLINT digits = 0;
        SQLPOINTER data = nullptr;
        SQLLEN bufferLength = 0;
        switch (v.kind()) {
            case Value::Kind::Empty:
            case Value::Kind::Null: {
                // A typed NULL where the driver can tell the column's type, so that
                // servers that refuse to convert a text NULL to binary take it.
                SQLSMALLINT described = 0;
                SQLULEN describedSize = 0;
                SQLSMALLINT nullable = 0;
                if (prepared_ &&
                    SQL_SUCCEEDED(SQLDescribeParam(stmt_, number, &described, &describedSize,
                                                   &digits, &nullable))) {
                    sqlType = described;
                    columnSize = describedSize;
                } else {
                    sqlType = SQL_VARCHAR;
                    digits = 0;
                }
                cType = SQL_C_DEFAULT;
                b.indicator = SQL_NULL_DATA;
                break;
            }
            case Value::Kind::Boolean:
                b.bit = v.asBool() ? 1 : 0;
                cType = SQL_C_BIT;
                sqlType = SQL_BIT;
                data = &b.bit;
                break;
            case Value::Kind::Integer:
                b.integer = v.asInteger();
                cType = SQL_C_SBIGINT;
                sqlType = SQL_BIGINT;
                columnSize = 19;
                data = &b.integer;
                break;
            case Value::Kind::Double:
                b.number = v.asDouble();
                cType = SQL_C_DOUBLE;
                sqlType = SQL_DOUBLE;
                columnSize = 15;
                data = &b.number;
                break;
            case Value::Kind::Date: {
                const QDateTime dt = v.asDate().toQDateTime();
                const QDate d = dt.date();
                const QTime t = dt.time();
                b.timestamp.year = SQLSMALLINT(d.year());
                b.timestamp.month = SQLUSMALLINT(d.month());
                b.timestamp.day = SQLUSMALLINT(d.day());
                b.timestamp.hour = SQLUSMALLINT(t.hour());
                b.timestamp.minute = SQLUSMALLINT(t.minute());
                b.timestamp.second = SQLUSMALLINT(t.second());
                b.timestamp.fraction = SQLUINTEGER(t.msec()) * 1000000u;
                cType = SQL_C_TYPE_TIMESTAMP;
                sqlType = SQL_TYPE_TIMESTAMP;
                columnSize = t.msec() ? 23 : 19;
                digits = t.msec() ? 3 : 0;
                data = &b.timestamp;
                bufferLength = sizeof(b.timestamp);
                break;
            }
            case Value::Kind::Text:
                b.text = v.asText();
                if (utf8Text()) {
                    // The MariaDB driver stores a wide text with a NUL at the end and
                    // reads it back one character short; as UTF-8 every character
                    // stays, a NUL inside included.
                    b.bytes = b.text.toUtf8();
                    cType = SQL_C_CHAR;
                    sqlType = b.bytes.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
                    columnSize = SQLULEN(std::max<qsizetype>(b.text.size(), 1));
                    data = b.bytes.data();
                    bufferLength = SQLLEN(b.bytes.size());
                    b.indicator = bufferLength;
                    break;
                }
                cType = SQL_C_WCHAR;
                sqlType = b.text.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
                columnSize = SQLULEN(std::max<qsizetype>(b.text.size(), 1));
                data = OdbcLink::wide(b.text);
                bufferLength = SQLLEN(b.text.size() * sizeof(SQLWCHAR));
                b.indicator = bufferLength;
                break;
            case Value::Kind::Bytes:
                b.bytes = v.asBytes();
                cType = SQL_C_BINARY;
                sqlType = b.bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
                columnSize = SQLULEN(std::max<qsizetype>(b.bytes.size(), 1));
                data = b.bytes.data();
                bufferLength = SQLLEN(b.bytes.size());
                b.indicator = bufferLength;
                break;
            case Value::Kind::Object:
                throw DbError(ErrorKind::Other,
                              QStringLiteral("An object cannot be a value of a statement"), sql_);
        }
        check(SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, cType, sqlType, columnSize, digits,
                               data, bufferLength, &b.indicator));
    }
}

void OdbcStatement::run(const Params& params) {
    link_->requireConnected();
    closeCursor();
    bind(params);
    const SQLRETURN rc =
        prepared_ ? SQLExecute(stmt_) : SQLExecDirectW(stmt_, OdbcLink::wide(sql_), SQL_NTS);
    // SQL_NO_DATA: a searched UPDATE or DELETE that met no row.
    if (rc != SQL_NO_DATA) check(rc);
}

std::int64_t OdbcStatement::execute(const Params& params) {
    run(params);
    // A batch reports the rows of its first statement, as the old data layer did.
    SQLLEN rows = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(stmt_, &rows)) || rows < 0) rows = 0;
    finishResults();
    return std::int64_t(rows);
}

Recordset OdbcStatement::query(const Params& params) {
    run(params);
    return readResult();
}

bool OdbcStatement::utf8Text() const {
    return link_->dialect() == Dialect::MySql;
}

// A text column read as UTF-8, in pieces: each piece but the last fills the
// buffer less its closing NUL. The length comes from the driver, never from a
// NUL, so a NUL inside the text stays.
Value OdbcStatement::readUtf8(SQLUSMALLINT column, std::vector<char>& buffer) {
    QByteArray bytes;
    const SQLLEN size = SQLLEN(buffer.size());
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN r = SQLGetData(stmt_, column, SQL_C_CHAR, buffer.data(), size, &ind);
        if (r == SQL_NO_DATA) break;
        check(r);
        if (ind == SQL_NULL_DATA) return Value::null();
        if (r == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind >= size)) {
            bytes.append(buffer.data(), size - 1);
            continue;
        }
        bytes.append(buffer.data(), ind == SQL_NO_TOTAL
                                        ? qsizetype(qstrnlen(buffer.data(), size_t(size)))
                                        : qsizetype(ind));
        break;
    }
    return Value(QString::fromUtf8(bytes));
}

Recordset OdbcStatement::readResult() {
    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(stmt_, &columnCount));
    std::vector<Field> fields;
    std::vector<Reader> readers;
    fields.reserve(size_t(columnCount));
    const bool utf8 = utf8Text();
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columnCount); ++c) {
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN columnSize = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        Field f;
        if (utf8) {
            SQLCHAR name[1024] = {};
            check(SQLDescribeCol(stmt_, c, name, SQLSMALLINT(std::size(name)), &nameLength,
                                 &sqlType, &columnSize, &digits, &nullable));
            f.name = QString::fromUtf8(reinterpret_cast<const char*>(name));
        } else {
            SQLWCHAR name[512] = {};
            check(SQLDescribeColW(stmt_, c, name, SQLSMALLINT(std::size(name)), &nameLength,
                                  &sqlType, &columnSize, &digits, &nullable));
            f.name = OdbcLink::fromWide(name);
        }
        // A statement run again describes its columns as it did the last time, unless
        // the layout changed meanwhile: what the column's type name tells (three more
        // calls, each converting its text) is taken from that time.
        const Described now{f.name, sqlType, columnSize, digits, {}};
        if (c <= described_.size() && described_[c - 1].same(now)) {
            readers.push_back(readerOf(described_[c - 1].field.type));
            fields.push_back(described_[c - 1].field);
            continue;
        }
        const QString typeName = columnText(stmt_, c, SQL_DESC_TYPE_NAME, utf8);
        f.type = adoTypeOfSqlType(sqlType, typeName);
        // SQLULEN: a driver may say "no limit" with the largest value.
        const auto size =
            columnSize > SQLULEN(INT32_MAX) ? std::int64_t(INT32_MAX) : std::int64_t(columnSize);
        f.definedSize = definedSizeOf(f.type, size);
        // A computed column belongs to no table and has no declaration.
        if (!columnText(stmt_, c, SQL_DESC_BASE_TABLE_NAME, utf8).isEmpty() ||
            !columnText(stmt_, c, SQL_DESC_TABLE_NAME, utf8).isEmpty())
            f.declaredType = declaredTypeOf(typeName, f.type, size, digits);
        readers.push_back(readerOf(f.type));
        if (prepared_) {
            described_.resize(c - 1);
            described_.push_back(now);
            described_.back().field = f;
        }
        fields.push_back(std::move(f));
    }
    std::vector<Value> cells;
    if (columnCount == 0) {
        finishResults();
        return Recordset({}, {}, sql_);
    }

    std::vector<SQLWCHAR> wbuf(4096);
    std::vector<char> bbuf(16384);
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt_);
        if (rc == SQL_NO_DATA) break;
        check(rc);
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columnCount); ++c) {
            SQLLEN ind = 0;
            switch (readers[c - 1]) {
                case Reader::Integer: {
                    SQLBIGINT n = 0;
                    check(SQLGetData(stmt_, c, SQL_C_SBIGINT, &n, 0, &ind));
                    cells.push_back(ind == SQL_NULL_DATA ? Value::null() : Value(qint64(n)));
                    break;
                }
                case Reader::Double: {
                    double d = 0;
                    check(SQLGetData(stmt_, c, SQL_C_DOUBLE, &d, 0, &ind));
                    cells.push_back(ind == SQL_NULL_DATA ? Value::null() : Value(d));
                    break;
                }
                case Reader::Bit: {
                    unsigned char bit = 0;
                    check(SQLGetData(stmt_, c, SQL_C_BIT, &bit, 0, &ind));
                    cells.push_back(ind == SQL_NULL_DATA ? Value::null() : Value(bit != 0));
                    break;
                }
                case Reader::Date: {
                    SQL_DATE_STRUCT d{};
                    check(SQLGetData(stmt_, c, SQL_C_TYPE_DATE, &d, sizeof d, &ind));
                    cells.push_back(ind == SQL_NULL_DATA
                                        ? Value::null()
                                        : dateValue(d.year, d.month, d.day, 0, 0, 0));
                    break;
                }
                case Reader::Time: {
                    SQL_TIME_STRUCT t{};
                    check(SQLGetData(stmt_, c, SQL_C_TYPE_TIME, &t, sizeof t, &ind));
                    cells.push_back(ind == SQL_NULL_DATA
                                        ? Value::null()
                                        : Value(base::DateTime::fromParts(1899, 12, 30, t.hour,
                                                                          t.minute, t.second)));
                    break;
                }
                case Reader::Timestamp: {
                    SQL_TIMESTAMP_STRUCT t{};
                    check(SQLGetData(stmt_, c, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &ind));
                    // Milliseconds are as fine as a date of the system counts.
                    const double second = t.second + std::round(t.fraction / 1e6) / 1000.0;
                    cells.push_back(ind == SQL_NULL_DATA ? Value::null()
                                                         : dateValue(t.year, t.month, t.day, t.hour,
                                                                     t.minute, second));
                    break;
                }
                case Reader::Text: {
                    if (utf8Text()) {
                        cells.push_back(readUtf8(c, bbuf));
                        break;
                    }
                    // Long texts come in pieces: each call returns what fits and the
                    // rest is there for the next one.
                    QString text;
                    bool isNull = false;
                    const SQLLEN bytes = SQLLEN(wbuf.size() * sizeof(SQLWCHAR));
                    for (;;) {
                        const SQLRETURN r =
                            SQLGetData(stmt_, c, SQL_C_WCHAR, wbuf.data(), bytes, &ind);
                        if (r == SQL_NO_DATA) break;
                        check(r);
                        if (ind == SQL_NULL_DATA) {
                            isNull = true;
                            break;
                        }
                        const bool more =
                            r == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind >= bytes);
                        if (more) {
                            text += OdbcLink::fromWide(wbuf.data(), qsizetype(wbuf.size()) - 1);
                            continue;
                        }
                        text += ind == SQL_NO_TOTAL
                                    ? OdbcLink::fromWide(wbuf.data())
                                    : OdbcLink::fromWide(wbuf.data(),
                                                         qsizetype(ind / SQLLEN(sizeof(SQLWCHAR))));
                        break;
                    }
                    cells.push_back(isNull ? Value::null() : Value(std::move(text)));
                    break;
                }
                case Reader::Bytes: {
                    QByteArray data;
                    bool isNull = false;
                    const SQLLEN bytes = SQLLEN(bbuf.size());
                    for (;;) {
                        const SQLRETURN r =
                            SQLGetData(stmt_, c, SQL_C_BINARY, bbuf.data(), bytes, &ind);
                        if (r == SQL_NO_DATA) break;
                        check(r);
                        if (ind == SQL_NULL_DATA) {
                            isNull = true;
                            break;
                        }
                        if (r == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind > bytes)) {
                            data.append(bbuf.data(), bytes);
                            continue;
                        }
                        data.append(bbuf.data(), qsizetype(ind));
                        break;
                    }
                    cells.push_back(isNull ? Value::null() : Value(data));
                    break;
                }
            }
        }
    }
    finishResults();
    return Recordset(std::move(fields), std::move(cells), sql_);
}

}  // namespace db
