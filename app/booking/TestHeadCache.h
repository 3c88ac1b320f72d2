#pragma once
#include <QHash>
#include <QString>

#include "platform/db/Connection.h"

namespace booking {

// Each test's head (testlib.lcode), read once when a booking screen opens, so
// that the save's approval step finds the head of every booked code without a
// query per code. Tests added to the library later are not in it.
class TestHeadCache {
public:
    // Reads every testlib row (code order within head).
    void load(db::Connection* conn = nullptr);
    // The head code of the test; the code itself when the test is not cached.
    QString gettesthead(const QString& code) const;
    int size() const { return int(heads_.size()); }

private:
    QHash<QString, QString> heads_;  // trimmed, upper-cased test code -> head code
};

}  // namespace booking
