#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

namespace testsupport {

// A relay on a loopback port of its own to a server's socket, as a branch's link or a
// proxy in front of a cluster's nodes is. Each connection it takes goes to the first of
// its routes (a server's socket) not marked down, as a proxy's backups do; the server's
// first bytes of each connection (its greeting) may be held back a while, as a server
// slow to greet new connections sends them. It runs in a process of its own (the
// test binary started again), as a proxy does: a connection's socket, which the data
// layer finds as the one socket its connect added, is then the only one the
// workstation's process makes.
class SocketRelay {
public:
    explicit SocketRelay(const QStringList& routes);
    ~SocketRelay();
    SocketRelay(const SocketRelay&) = delete;
    SocketRelay& operator=(const SocketRelay&) = delete;

    int port() const;
    // The string of a MariaDB connection through the relay to the database.
    QString connectionString(const QString& database) const;
    // How long the greeting of each connection taken from now on is held back.
    void setGreetingDelay(std::chrono::milliseconds delay);
    // The route (from 0) takes no new connection from now on (those it has go on).
    void setDown(int route);
    // How many connections the relay has taken so far.
    int taken();

private:
    QByteArray answer();
    int order(const QByteArray& line);

    QProcess child_;
    int port_ = 0;
};

}  // namespace testsupport
