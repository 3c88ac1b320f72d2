#include "OdbcStatement.h"

#include <cmath>
#include <cstring>

#include "OdbcTypes.h"

namespace db {

using base::Value;

namespace {

using Reader = OdbcStatement::Reader;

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

Value dateOf(const SQL_DATE_STRUCT& d) {
    return dateValue(d.year, d.month, d.day, 0, 0, 0);
}

Value timeOf(const SQL_TIME_STRUCT& t) {
    return Value(base::DateTime::fromParts(1899, 12, 30, t.hour, t.minute, t.second));
}

Value timestampOf(const SQL_TIMESTAMP_STRUCT& t) {
    // Milliseconds are as fine as a date of the system counts.
    const double second = t.second + std::round(t.fraction / 1e6) / 1000.0;
    return dateValue(t.year, t.month, t.day, t.hour, t.minute, second);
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

void OdbcStatement::reuseFor(QString sql) {
    sql_ = std::move(sql);
    bound_.clear();
    described_.clear();
}

void OdbcStatement::closeCursor() {
    SQLFreeStmt(stmt_, SQL_CLOSE);
}

bool OdbcStatement::nextResult() {
    const SQLRETURN rc = SQLMoreResults(stmt_);
    if (rc == SQL_NO_DATA) return false;
    if (!SQL_SUCCEEDED(rc)) {
        DbError e = link_->error(SQL_HANDLE_STMT, stmt_, sql_);
        closeCursor();
        throw e;
    }
    return true;
}

void OdbcStatement::finishResults() {
    // The later statements of a batch run as their results are asked for, and a
    // failure among them is the batch's failure; until then the connection is busy.
    while (nextResult()) {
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
    const std::int64_t rows = rowsChanged();
    finishResults();
    return rows;
}

std::int64_t OdbcStatement::rowsChanged() const {
    SQLLEN rows = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(stmt_, &rows)) || rows < 0) rows = 0;
    return std::int64_t(rows);
}

void OdbcStatement::executeBatch(qsizetype count, qsizetype& ran,
                                 std::vector<std::int64_t>* changed) {
    const auto noteChanged = [&] {
        if (changed) changed->push_back(rowsChanged());
    };
    ran = 0;
    run({});
    noteChanged();
    // The server runs the statements one after another and stops at the first that
    // fails; each result asked for is the next statement's.
    for (ran = 1; ran < count; ++ran) {
        if (!nextResult()) break;
        noteChanged();
    }
    ran = count;
    finishResults();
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

Value OdbcStatement::readCell(SQLUSMALLINT c, Reader kind, CellBuffers& buffers) {
    SQLLEN ind = 0;
    switch (kind) {
        case Reader::Integer: {
            SQLBIGINT n = 0;
            check(SQLGetData(stmt_, c, SQL_C_SBIGINT, &n, 0, &ind));
            return ind == SQL_NULL_DATA ? Value::null() : Value(qint64(n));
        }
        case Reader::Double: {
            double d = 0;
            check(SQLGetData(stmt_, c, SQL_C_DOUBLE, &d, 0, &ind));
            return ind == SQL_NULL_DATA ? Value::null() : Value(d);
        }
        case Reader::Bit: {
            unsigned char bit = 0;
            check(SQLGetData(stmt_, c, SQL_C_BIT, &bit, 0, &ind));
            return ind == SQL_NULL_DATA ? Value::null() : Value(bit != 0);
        }
        case Reader::Date: {
            SQL_DATE_STRUCT d{};
            check(SQLGetData(stmt_, c, SQL_C_TYPE_DATE, &d, sizeof d, &ind));
            return ind == SQL_NULL_DATA ? Value::null() : dateOf(d);
        }
        case Reader::Time: {
            SQL_TIME_STRUCT t{};
            check(SQLGetData(stmt_, c, SQL_C_TYPE_TIME, &t, sizeof t, &ind));
            return ind == SQL_NULL_DATA ? Value::null() : timeOf(t);
        }
        case Reader::Timestamp: {
            SQL_TIMESTAMP_STRUCT t{};
            check(SQLGetData(stmt_, c, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &ind));
            return ind == SQL_NULL_DATA ? Value::null() : timestampOf(t);
        }
        case Reader::Text: {
            if (utf8Text()) return readUtf8(c, buffers.bytesRoom());
            // Long texts come in pieces: each call returns what fits and the
            // rest is there for the next one.
            std::vector<SQLWCHAR>& wbuf = buffers.wideRoom();
            QString text;
            const SQLLEN bytes = SQLLEN(wbuf.size() * sizeof(SQLWCHAR));
            for (;;) {
                const SQLRETURN r = SQLGetData(stmt_, c, SQL_C_WCHAR, wbuf.data(), bytes, &ind);
                if (r == SQL_NO_DATA) break;
                check(r);
                if (ind == SQL_NULL_DATA) return Value::null();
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
            return Value(std::move(text));
        }
        case Reader::Bytes: {
            std::vector<char>& bbuf = buffers.bytesRoom();
            QByteArray data;
            const SQLLEN bytes = SQLLEN(bbuf.size());
            for (;;) {
                const SQLRETURN r = SQLGetData(stmt_, c, SQL_C_BINARY, bbuf.data(), bytes, &ind);
                if (r == SQL_NO_DATA) break;
                check(r);
                if (ind == SQL_NULL_DATA) return Value::null();
                if (r == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind > bytes)) {
                    data.append(bbuf.data(), bytes);
                    continue;
                }
                data.append(bbuf.data(), qsizetype(ind));
                break;
            }
            return Value(data);
        }
    }
    return Value::null();
}

namespace {

// A column fetched into a buffer of its own. Texts and bytes get room for their
// column's size; a long one gets room for what it mostly holds, and a value longer
// than that is read again whole after the fetch.
struct BoundColumn {
    Reader reader;
    SQLSMALLINT cType = SQL_C_DEFAULT;
    // Left unfilled: the driver writes each value before it is read.
    std::unique_ptr<char[]> buffer;
    size_t size = 0;
    SQLLEN indicator = 0;
    bool bound = false;
};

// The largest room of a text or binary column, in bytes, and the room of a long one.
constexpr SQLULEN kBoundBytes = 16384;
constexpr size_t kLongBytes = 2048;

template <typename T>
T fromBuffer(const BoundColumn& c) {
    T v{};
    std::memcpy(&v, c.buffer.get(), sizeof v);
    return v;
}

}  // namespace

void OdbcStatement::readBoundRows(const std::vector<Reader>& readers,
                                  const std::vector<SQLULEN>& sizes, Recordset::Builder& rows) {
    // MariaDB's driver resets every other column of the row on each SQLGetData, so a
    // row read cell by cell costs the square of its width; a fetch into bound
    // buffers costs its width once. A value longer than its room is read whole after
    // the fetch, where the driver reads a bound column so; else long columns stay
    // unbound and are read after the fetch, where the driver reads any unbound
    // column; else only the columns before the first long one are bound.
    SQLUSMALLINT extensions = 0;
    SQLUINTEGER gets = 0;
    if (SQL_SUCCEEDED(
            SQLGetInfo(link_->dbc(), SQL_GETDATA_EXTENSIONS, &gets, sizeof gets, nullptr)))
        extensions = SQLUSMALLINT(gets & (SQL_GD_ANY_COLUMN | SQL_GD_BOUND));
    const bool anyColumn = (extensions & SQL_GD_ANY_COLUMN) != 0;
    std::vector<BoundColumn> columns(readers.size());
    bool binding = true;
    struct Unbind {
        SQLHSTMT stmt;
        ~Unbind() { SQLFreeStmt(stmt, SQL_UNBIND); }
    } unbind{stmt_};
    for (size_t i = 0; i < readers.size(); ++i) {
        BoundColumn& col = columns[i];
        col.reader = readers[i];
        size_t bytes = 0;
        switch (col.reader) {
            case Reader::Integer:
                col.cType = SQL_C_SBIGINT;
                bytes = sizeof(SQLBIGINT);
                break;
            case Reader::Double:
                col.cType = SQL_C_DOUBLE;
                bytes = sizeof(double);
                break;
            case Reader::Bit:
                col.cType = SQL_C_BIT;
                bytes = 1;
                break;
            case Reader::Date:
                col.cType = SQL_C_TYPE_DATE;
                bytes = sizeof(SQL_DATE_STRUCT);
                break;
            case Reader::Time:
                col.cType = SQL_C_TYPE_TIME;
                bytes = sizeof(SQL_TIME_STRUCT);
                break;
            case Reader::Timestamp:
                col.cType = SQL_C_TYPE_TIMESTAMP;
                bytes = sizeof(SQL_TIMESTAMP_STRUCT);
                break;
            case Reader::Text:
                // A character is four bytes at most, and the driver ends the text with a NUL.
                col.cType = SQL_C_CHAR;
                if (sizes[i] > 0 && sizes[i] <= (kBoundBytes - 1) / 4)
                    bytes = sizes[i] * 4 + 1;
                else if (extensions & SQL_GD_BOUND)
                    bytes = kLongBytes;
                break;
            case Reader::Bytes:
                col.cType = SQL_C_BINARY;
                if (sizes[i] > 0 && sizes[i] <= kBoundBytes)
                    bytes = sizes[i];
                else if (extensions & SQL_GD_BOUND)
                    bytes = kLongBytes;
                break;
        }
        if (bytes == 0) {
            if (!anyColumn) binding = false;
            continue;
        }
        if (!binding) continue;
        col.buffer.reset(new char[bytes]);
        col.size = bytes;
        check(SQLBindCol(stmt_, SQLUSMALLINT(i + 1), col.cType, col.buffer.get(), SQLLEN(bytes),
                         &col.indicator));
        col.bound = true;
    }
    CellBuffers buffers;
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt_);
        if (rc == SQL_NO_DATA) break;
        check(rc);
        for (size_t i = 0; i < columns.size(); ++i) {
            const BoundColumn& col = columns[i];
            const auto number = SQLUSMALLINT(i + 1);
            if (!col.bound) {
                rows.add(readCell(number, col.reader, buffers));
                continue;
            }
            if (col.indicator == SQL_NULL_DATA) {
                rows.add(Value::null());
                continue;
            }
            switch (col.reader) {
                case Reader::Integer:
                    rows.add(Value(qint64(fromBuffer<SQLBIGINT>(col))));
                    break;
                case Reader::Double:
                    rows.add(Value(fromBuffer<double>(col)));
                    break;
                case Reader::Bit:
                    rows.add(Value(col.buffer[0] != 0));
                    break;
                case Reader::Date:
                    rows.add(dateOf(fromBuffer<SQL_DATE_STRUCT>(col)));
                    break;
                case Reader::Time:
                    rows.add(timeOf(fromBuffer<SQL_TIME_STRUCT>(col)));
                    break;
                case Reader::Timestamp:
                    rows.add(timestampOf(fromBuffer<SQL_TIMESTAMP_STRUCT>(col)));
                    break;
                case Reader::Text:
                case Reader::Bytes: {
                    const SQLLEN room = SQLLEN(col.size) - (col.cType == SQL_C_CHAR ? 1 : 0);
                    if (col.indicator == SQL_NO_TOTAL || col.indicator > room) {
                        // Longer than its room: read whole, where the driver
                        // allows it for a bound column.
                        if (!(extensions & SQL_GD_BOUND))
                            throw DbError(ErrorKind::Other,
                                          QStringLiteral("A value of column %1 is longer than "
                                                         "its column's size")
                                              .arg(number),
                                          sql_);
                        rows.add(readCell(number, col.reader, buffers));
                        break;
                    }
                    // A text stays UTF-8 until it is read, as the local file's do.
                    if (col.reader == Reader::Text)
                        rows.addUtf8(col.buffer.get(), size_t(col.indicator));
                    else
                        rows.add(QByteArray(col.buffer.get(), qsizetype(col.indicator)));
                    break;
                }
            }
        }
    }
}

std::optional<OdbcStatement::Shape> OdbcStatement::shapeOf(SQLUSMALLINT column) const {
    Shape s;
    const SQLUSMALLINT fields[] = {SQL_DESC_CONCISE_TYPE, SQL_DESC_LENGTH, SQL_DESC_OCTET_LENGTH,
                                   SQL_DESC_PRECISION, SQL_DESC_SCALE};
    for (size_t i = 0; i < std::size(fields); ++i) {
        SQLLEN n = 0;
        if (!SQL_SUCCEEDED(SQLColAttribute(stmt_, column, fields[i], nullptr, 0, nullptr, &n)))
            return std::nullopt;
        s.attributes[i] = n;
    }
    return s;
}

Recordset OdbcStatement::readResult() {
    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(stmt_, &columnCount));
    std::vector<Field> fields;
    std::vector<Reader> readers;
    std::vector<SQLULEN> sizes;
    fields.reserve(size_t(columnCount));
    const bool utf8 = utf8Text();
    // A prepared statement's columns are named by its text unless it takes a
    // table's columns as they stand ("*"): run again, a column whose type and sizes
    // the driver reports as before is the column described the last time, its name
    // not asked for again (the driver converts every name it hands out).
    const bool namedByText = prepared_ && !sql_.contains(QLatin1Char('*'));
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columnCount); ++c) {
        const std::optional<Shape> shape = namedByText ? shapeOf(c) : std::nullopt;
        if (shape && c <= described_.size() && described_[c - 1].shape == shape) {
            const Described& was = described_[c - 1];
            sizes.push_back(was.size);
            readers.push_back(readerOf(was.field.type));
            fields.push_back(was.field);
            continue;
        }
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
        const Described now{f.name, sqlType, columnSize, digits, {}, shape};
        sizes.push_back(columnSize);
        if (c <= described_.size() && described_[c - 1].same(now)) {
            if (prepared_) described_[c - 1].shape = shape;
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

    if (utf8) {
        Recordset::Builder rows(fields.size());
        readBoundRows(readers, sizes, rows);
        finishResults();
        return rows.finish(std::move(fields), sql_);
    }
    {
        CellBuffers buffers;
        for (;;) {
            const SQLRETURN rc = SQLFetch(stmt_);
            if (rc == SQL_NO_DATA) break;
            check(rc);
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columnCount); ++c)
                cells.push_back(readCell(c, readers[c - 1], buffers));
        }
    }
    finishResults();
    return Recordset(std::move(fields), std::move(cells), sql_);
}

}  // namespace db
