#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"

namespace core {

// The server's "Lock wait timeout exceeded".
inline constexpr int kLockWaitTimeout = 1205;

// Reads that do not depend on one another, sent as one statement where the
// database is a server that answers every statement in a round trip (MariaDB: a
// "union all" of the reads, each in parentheses so that it keeps its own order,
// limit and lock, their columns sharing the union's columns of their kind); else-
// where each read runs as the statement it is on its own. Either way each read's
// rows come back apart, in the order its own statement gives them.
class ReadsTogether {
public:
    // A read of the select list `columns`, one column for each letter of `kinds`
    // ('t' a text, 'n' a number), and the rest of its statement (" from ... where
    // ..."), ordered by `orderBy` when given; with firstRow only its first row is
    // read (SqlFirstRows). Returns its number.
    int add(const QString& columns, const char* kinds, const QString& rest, db::Params params,
            const QString& orderBy = {}, bool firstRow = false);
    // A locking read (Connection::queryForUpdate) of one table; on MariaDB it waits
    // at most waitSeconds for rows another transaction locks, when given (elsewhere
    // the database's own wait).
    int addLocking(const QString& table, const QString& columns, const char* kinds,
                   const QString& where, db::Params params, int waitSeconds = 0);

    bool empty() const { return reads_.empty(); }
    // Runs the reads added since the last run; rows(n) then holds read n's rows.
    void run(db::Connection& conn);
    db::Recordset& rows(int read);

private:
    struct Read {
        QString columns, kinds, rest, orderBy, table, where;
        db::Params params;
        bool firstRow = false, locking = false;
        int wait = 0;
        // The same statement text but for the values.
        bool sameShape(const Read& other) const;
    };
    // The statement of the reads from `first` on as one union, and the places of
    // each read's columns in it (by read, as reads_ counts them).
    struct UnionText {
        QString sql;
        std::vector<std::vector<int>> places;
    };
    std::shared_ptr<const UnionText> unionOf(size_t first) const;
    QString alone(const Read& r) const;
    void runAlone(db::Connection& conn, size_t first);
    std::vector<Read> reads_;
    std::vector<db::Recordset> rows_;
    size_t ran_ = 0;
};

}  // namespace core
