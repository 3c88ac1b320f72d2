#pragma once
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace testsupport {

// A socket in front of the MariaDB test server's (or another server's, a node of the
// test cluster) that passes every byte both ways and, when armed, ends the
// connection that sends the next COMMIT (alone, or first of a batch): before the
// server sees it (the server undoes the transaction), or once the server has
// answered it and before the answer reaches the client (the server kept it; the
// client cannot know). Or it lets the answer through and meets the client's next
// command: the connection ends there, or the next read of the session's mark on a
// node of the cluster (corv_session_mark) is answered as a read of a table that is
// not there, as a session that a proxy moved to another node would find its
// temporary tables gone. Or the COMMIT comes late: the client's connection ends at
// once while the server's stays open, as over a link that broke on the client's side
// only, and the COMMIT reaches the server `late` afterwards, as a packet sent again
// once the link works (the server has the session, idle in its transaction, until
// then). Connections through it are otherwise as direct ones; connections made after
// sendNewTo go to that socket (a proxy that moved to another node).
class CommitCutter {
public:
    enum class Cut {
        BeforeTheServer,
        BeforeTheAnswer,
        AtTheNextCommand,
        NextFindsNoTable,
        LateToTheServer
    };

    explicit CommitCutter(const QString& serverSocket = {});
    ~CommitCutter();
    CommitCutter(const CommitCutter&) = delete;
    CommitCutter& operator=(const CommitCutter&) = delete;

    bool listening() const { return listener_ >= 0; }
    // The connection string of a database of the test server, through this socket.
    QString connectionString(const QString& database) const;
    // A connection string of the server this socket is in front of, made to go through it.
    QString through(QString connectionString) const;
    void arm(Cut cut, std::chrono::milliseconds late = std::chrono::milliseconds(3000));
    // True once an armed cut has been made.
    bool cutMade() const { return made_; }
    // A late COMMIT: true once it was sent and the server answered it or closed the
    // session (a session it had ended takes nothing).
    bool lateDone() const { return lateDone_; }
    // Whether the server took the late COMMIT and answered it.
    bool lateAnswered() const { return lateAnswered_; }
    void sendNewTo(const QString& serverSocket);

private:
    void run();

    QTemporaryDir dir_;
    QString path_;
    QString serverPath_;
    QString target_;  // where new connections go, when not serverPath_
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<int> armed_{0};  // 0, or 1 + Cut
    std::atomic<bool> made_{false};
    std::atomic<bool> lateDone_{false};
    std::atomic<bool> lateAnswered_{false};
    std::atomic<int> lateMs_{3000};
    std::mutex serverPathLock_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
