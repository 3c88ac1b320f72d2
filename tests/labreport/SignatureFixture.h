#pragma once
// A laboratory database with departments for the signature windows, and a way
// to act on a modal window once it is up.
#include <QApplication>
#include <QTimer>
#include <functional>

#include "support/LabDatabase.h"

namespace labreporttest {

class SignatureDatabase {
public:
    explicit SignatureDatabase(testsupport::LabDatabase& lab) : lab(lab) {
        testsupport::CreateDeclaredTables({"QV_DigtSign", "reposettings"});
    }
    db::Connection& conn() { return *lab.conn; }
    void dept(const QString& code, const QString& name, const QString& signatory = {}) {
        conn().execute(
            "insert into dept (code, name, signatory, hasdigtsign, isuploaded) values (?, ?, ?, "
            "1, 1)",
            {code, name, signatory});
    }
    QString value(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn().query(sql, params);
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText();
    }
    int count(const QString& sql, const db::Params& params = {}) {
        return int(conn().query(sql, params).value(0).toDouble());
    }
    testsupport::LabDatabase& lab;
};

// Runs `act` on the first modal window of type T once it is visible; the act
// closes it (or makes it close itself).
template <class T>
void WhenModalOpens(std::function<void(T&)> act, int* opened = nullptr) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, opened] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        if (opened) ++*opened;
        act(*w);
    });
    timer->start(5);
}

}  // namespace labreporttest
