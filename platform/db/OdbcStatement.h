#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "Backend.h"
#include "OdbcLink.h"

namespace db {

// One statement handle of an ODBC connection: run once with values bound to its
// "?" marks, or prepared once and run many times. Every result is read whole
// into a Recordset.
class OdbcStatement : public StatementBackend {
public:
    OdbcStatement(std::shared_ptr<OdbcLink> link, QString sql);
    ~OdbcStatement() override;
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    // Compiles the statement once for the runs that follow.
    void prepare();
    // The handle, its last statement ended and never compiled, made ready to run
    // `sql` once.
    void reuseFor(QString sql);

    std::int64_t execute(const Params& params) override;
    // Runs the handle's text of `count` statements without values as one batch,
    // raising the first failure; `ran` counts the statements that ran before it.
    // With `changed`, the rows each statement that ran changed, in their order.
    void executeBatch(qsizetype count, qsizetype& ran,
                      std::vector<std::int64_t>* changed = nullptr);
    Recordset query(const Params& params) override;

    // How a column's values are read.
    enum class Reader { Integer, Double, Bit, Date, Time, Timestamp, Text, Bytes };

    // For the catalogue functions, which fill the handle's result themselves.
    SQLHSTMT handle() const { return stmt_; }
    // Reads the current result of the handle, then finishes the handle's batch.
    Recordset readResult();
    void check(SQLRETURN rc) const;

private:
    // A bound value, kept in place until the statement has run.
    struct Bound {
        std::int64_t integer = 0;
        double number = 0;
        unsigned char bit = 0;
        SQL_TIMESTAMP_STRUCT timestamp{};
        QString text;
        QByteArray bytes;
        SQLLEN indicator = 0;
    };

    // MYSQL connections carry texts as UTF-8 both ways.
    bool utf8Text() const;
    base::Value readUtf8(SQLUSMALLINT column, std::vector<char>& buffer);
    // The buffers a cell is read through, kept for a whole result; made when a
    // cell is first read through them (a result fetched into bound buffers mostly
    // needs none).
    struct CellBuffers {
        std::vector<SQLWCHAR>& wideRoom() {
            if (wide.empty()) wide.resize(4096);
            return wide;
        }
        std::vector<char>& bytesRoom() {
            if (bytes.empty()) bytes.resize(16384);
            return bytes;
        }

    private:
        std::vector<SQLWCHAR> wide;
        std::vector<char> bytes;
    };
    // One cell of the fetched row, read by SQLGetData as its column's reader says.
    base::Value readCell(SQLUSMALLINT column, Reader reader, CellBuffers& buffers);
    // Every row of the result, fetched into bound buffers (the MariaDB way).
    void readBoundRows(const std::vector<Reader>& readers, const std::vector<SQLULEN>& sizes,
                       Recordset::Builder& rows);
    void run(const Params& params);
    // The rows the current result's statement changed (0 when the driver cannot tell).
    std::int64_t rowsChanged() const;
    void bind(const Params& params);
    void closeCursor();
    // Moves to the batch's next result: false when there is none; a failure there is
    // raised, the cursor closed.
    bool nextResult();
    // Runs the rest of a batch, raising its first failure, and closes the cursor.
    void finishResults();

    // What the driver tells of a result column by number alone: its type and
    // sizes, without its name.
    struct Shape {
        SQLLEN attributes[5] = {};
        bool operator==(const Shape&) const = default;
    };
    std::optional<Shape> shapeOf(SQLUSMALLINT column) const;

    // A result column as the driver described it, and the field read from it.
    struct Described {
        QString name;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        Field field;
        std::optional<Shape> shape;
        bool same(const Described& o) const {
            return sqlType == o.sqlType && size == o.size && digits == o.digits && name == o.name;
        }
    };

    std::shared_ptr<OdbcLink> link_;
    QString sql_;
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    bool prepared_ = false;
    std::vector<Bound> bound_;
    std::vector<Described> described_;  // the columns of the last result, when prepared
};

}  // namespace db
