#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>
#include <optional>
#include <vector>

#include "app/accounts/ReceiptNumbers.h"
#include "app/booking/BookingSave.h"
#include "app/booking/LabNumbering.h"
#include "app/core/Settings.h"
#include "support/LabDatabase.h"
#include "syprop.h"

namespace bookingtest {

// The program's state of one workstation run in a process of its own (the
// concurrency tests): a connection of its own to the database the environment
// names (CORV_WORKER_TYPE, CORV_WORKER_DATABASE), user "desk" + CORV_WORKER_ID,
// and the settings read from that database.
inline void OpenWorkstation() {
    const QString type = qEnvironmentVariable("CORV_WORKER_TYPE");
    auto conn = std::make_shared<db::Connection>();
    if (type == "MYSQL")
        conn->openOdbc(qEnvironmentVariable("CORV_WORKER_DATABASE"), db::Dialect::MySql);
    else
        conn->openLocalFile(qEnvironmentVariable("CORV_WORKER_DATABASE"), false);
    core::app().sharedConnection = conn;
    core::app().databaseType = type;
    core::app().currentUserName = "desk" + qEnvironmentVariable("CORV_WORKER_ID");
    core::app().currentUserRole = "MANAGER";
    auto cache = core::SettingsCachePtr();
    for (db::Recordset rs = conn->query("select code, value from systun"); !rs.eof(); rs.moveNext())
        cache->add(std::make_shared<syprop>(core::ToStr(rs.value(0)), core::ToStr(rs.value(1))),
                   core::ToStr(rs.value(0)));
}

// Starts a process of this test binary for each environment, running the one
// (disabled) test `test`: a workstation of its own each.
inline std::vector<std::unique_ptr<QProcess>> StartWorkstations(
    const QString& test, const std::vector<QProcessEnvironment>& environments) {
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QProcessEnvironment& env : environments) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=" + test, "--gtest_also_run_disabled_tests"});
        workers.push_back(std::move(p));
    }
    return workers;
}

// A workstation's user, who types the next number of the series into the
// re-entry dialog when the one shown was taken meanwhile.
class WorkstationHost : public booking::BookingSaveHost {
public:
    int asked = 0;
    QStringList errors;
    std::optional<QString> askNewNumber(const QString&, const QString& label,
                                        const QString&) override {
        ++asked;
        if (label == QLatin1String("Lab No"))
            return booking::SeriesLabNo({}, base::DateTime::now(), false, false);
        return accounts::NextSeriesReceiptNo();
    }
    void showErrorDetails(const QString& description) override { errors << description; }
};

// A new cash booking of a new patient named `who`, as a workstation's user types
// it: each test at a rate of 150. With counters the patient code and the lab
// number are left to the save; otherwise the patient code is typed and the lab
// number box is left as the screen leaves it, blank under the series' next number
// shown as proposed, or holds `labNo` when one is typed.
inline booking::BookingEntry WorkstationBooking(const QString& who, const QStringList& codes,
                                                const QString& labNo = {}) {
    const bool counters = core::GetSetting("UseCounter") == "Y";
    booking::BookingEntry e;
    e.frmstatus = "A";
    e.TxtPatientID = counters ? QString() : "P" + who;
    if (!labNo.isEmpty())
        e.txtlabno = labNo;
    else if (!counters)
        e.proposedLabNo = booking::SeriesLabNo({}, base::DateTime::now(), false, false);
    e.Text3 = who;
    e.SEXCOMBO = "MALE";
    e.zvDate1 = base::DateTime::today();
    e.zvhours = "9";
    e.zvminutes = "15";
    for (const QString& code : codes) {
        booking::BookingGridRow row;
        row.testId = code;
        row.rate = "150";
        row.dept = "HAEM";
        e.fg1.push_back(row);
    }
    e.Testamt = e.amttot = e.tamtPAID = QString::number(150 * codes.size());
    return e;
}

}  // namespace bookingtest
