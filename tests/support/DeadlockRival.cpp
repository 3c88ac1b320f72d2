/*
 * Forces a deadlock from inside the save connection's statement observer, using two rows locked in
 * opposite order. The rival locks row 2 and the save row 1, then a thread has the rival ask for
 * row 1 while the save asks for row 2. The error the save meets is rethrown out of the observer,
 * in place of the statement that was about to run.
 */
#include "DeadlockRival.h"

#include <QDeadlineTimer>
#include <QThread>
#include <thread>

namespace testsupport {

DeadlockRival::DeadlockRival(const MariaDbDatabase& server, db::Connection& save)
    : save_(save), rival_(server.openAnother()), look_(server.openAnother()) {
    rivalSession_ = rival_->query(QStringLiteral("SELECT CONNECTION_ID()")).value(0).toInteger();
    rival_->execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS Rival_pair (id int primary key, v int)"));
    rival_->execute(QStringLiteral("INSERT IGNORE INTO Rival_pair VALUES (1, 0), (2, 0)"));
    rival_->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Rival_rows (id int)"));
    save_.setStatementObserver([this](const QString& sql, const db::Params&) { observe(sql); });
}

DeadlockRival::~DeadlockRival() {
    save_.setStatementObserver({});
}

void DeadlockRival::loseAt(std::function<bool(const QString&)> at, int times) {
    at_ = std::move(at);
    times_ = times;
}

void DeadlockRival::observe(const QString& sql) {
    // The statements sent on the save below come back to this observer, and inside_ lets them
    // pass.
    if (inside_ || times_ == 0 || !at_ || save_.transactionLevel() == 0 ||
        save_.transactionEnded() || !at_(sql))
        return;
    inside_ = true;
    --times_;
    // The rival has written more than a save, so the server takes the save.
    rival_->beginTransaction();
    rival_->execute(QStringLiteral("INSERT INTO Rival_rows SELECT seq FROM seq_1_to_2000"));
    rival_->execute(QStringLiteral("UPDATE Rival_pair SET v = v + 1 WHERE id = 2"));
    save_.execute(QStringLiteral("UPDATE Rival_pair SET v = v + 1 WHERE id = 1"));
    std::thread waiting([this] {
        try {
            rival_->execute(QStringLiteral("UPDATE Rival_pair SET v = v + 1 WHERE id = 1"));
        } catch (const db::DbError&) {
        }
        // The rival leaves nothing: only the save's own rows are looked at.
        while (rival_->transactionLevel() > 0) rival_->rollback();
    });
    // The rival's statement under way: it waits for the save's row.
    const QDeadlineTimer deadline(30000);
    // A third connection looks, as the rival's is busy in the thread. Asking for row 2 before the
    // rival waits would close no cycle.
    while (look_->query(QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist "
                                       "WHERE id = ? AND info LIKE 'UPDATE Rival_pair%'"),
                        {rivalSession_})
                   .value(0)
                   .toInteger() == 0 &&
           !deadline.hasExpired())
        QThread::msleep(5);
    std::exception_ptr met;
    try {
        save_.execute(QStringLiteral("UPDATE Rival_pair SET v = v + 1 WHERE id = 2"));
    } catch (...) {
        met = std::current_exception();
    }
    // The thread must be joined before the rethrow, since destroying a joinable std::thread ends
    // the program.
    waiting.join();
    inside_ = false;
    if (met) {
        ++lost_;
        std::rethrow_exception(met);
    }
}

}  // namespace testsupport
