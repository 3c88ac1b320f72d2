#pragma once
// A save killed in the middle: a workstation in a process of its own (Workstation.h)
// runs the save until it is about to send a chosen statement, says so, and waits
// there until the test kills it with SIGKILL, as a power cut or the task manager
// would; its database connection is never closed.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>

#include "Workstation.h"

namespace bookingtest {

// In the workstation: the shared connection stops before the first statement that
// starts with `statement` (letter case aside), printing "HELD" on its own line.
inline void HoldBefore(const QString& statement) {
    core::SharedConnection().setStatementObserver(
        [statement](const QString& sql, const db::Params&) {
            if (!sql.trimmed().startsWith(statement, Qt::CaseInsensitive)) return;
            std::fputs("HELD\n", stdout);
            std::fflush(stdout);
            for (;;) QThread::sleep(60);
        });
}

// In the test: runs the disabled test `test` as a workstation on the database of
// `lab`, waits until it holds, and kills it. False when it never held.
inline bool KillWhenHeld(const QString& test, const testsupport::LabDatabase& lab,
                         const std::vector<std::pair<QString, QString>>& more = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CORV_WORKER_TYPE", lab.maria ? "MYSQL" : "ACCESS");
    env.insert("CORV_WORKER_DATABASE",
               lab.maria ? lab.maria->connectionString() : lab.conn->localFilePath());
    env.insert("CORV_WORKER_ID", "9");
    for (const auto& [name, value] : more) env.insert(name, value);
    auto workers = StartWorkstations(test, {env});
    QProcess& p = *workers.front();
    QByteArray out;
    const QDeadlineTimer deadline(120000);
    while (!out.contains("HELD\n") && p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        p.waitForReadyRead(200);
        out += p.readAll();
    }
    const bool held = out.contains("HELD\n");
    p.kill();  // SIGKILL
    p.waitForFinished(20000);
    if (!held) ADD_FAILURE() << "the workstation never held:\n" << out.toStdString();
    return held;
}

}  // namespace bookingtest
