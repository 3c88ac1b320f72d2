#include "support/SocketRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/ChildWork.h"
#include "support/MariaDb.h"

namespace testsupport {

namespace {

// The relay itself, in a process of its own (see the header).
struct Relay {
    QStringList routes;
    std::vector<bool> down;
    std::chrono::milliseconds greeting{0};
    std::mutex m;
    int listener = -1;
    int port = 0;
    std::thread accepting;
    std::atomic<int> taken{0};

    // The socket of the first route not marked down, connected; -1 when none is.
    int connectRoute(std::chrono::milliseconds* greeting) {
        QString path;
        {
            std::lock_guard lock(m);
            for (int i = 0; i < routes.size() && path.isEmpty(); ++i)
                if (!down[size_t(i)]) path = routes[i];
            *greeting = this->greeting;
        }
        if (path.isEmpty()) return -1;
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.toLocal8Bit().constData(), sizeof a.sun_path - 1);
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(s);
            return -1;
        }
        return s;
    }

    // Copies both ways until either side ends, the server's first bytes held back.
    void pump(int client, int server, std::chrono::milliseconds greeting) {
        bool greeted = greeting.count() == 0;
        const auto since = std::chrono::steady_clock::now();
        char buf[16384];
        for (;;) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, short(greeted ? POLLIN : 0), 0}};
            if (!greeted && std::chrono::steady_clock::now() - since >= greeting) {
                greeted = true;
                continue;
            }
            if (::poll(fds, 2, 50) < 0) break;
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0 || ::send(server, buf, size_t(n), MSG_NOSIGNAL) != n) break;
            }
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(server, buf, sizeof buf);
                if (n <= 0 || ::send(client, buf, size_t(n), MSG_NOSIGNAL) != n) break;
            }
        }
    }

    void accept() {
        for (;;) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++taken;
            std::chrono::milliseconds greeting{0};
            const int server = connectRoute(&greeting);
            if (server < 0) {
                ::close(client);
                continue;
            }
            // Each pump ends with its connection, or with the process.
            std::thread([this, client, server, greeting] {
                pump(client, server, greeting);
                ::close(client);
                ::close(server);
            }).detach();
        }
    }

    void start() {
        down.assign(size_t(routes.size()), false);
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;  // one the system hands out, shared with no other run
        socklen_t len = sizeof a;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener, 64) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("the relay cannot listen");
        port = ntohs(a.sin_port);
        accepting = std::thread([this] { accept(); });
    }
};

// The child's side: routes as arguments; it says its port, then takes one order a
// line on its standard input ("greet MS", "down I", "taken"), answering each, and
// ends with its input.
int relayWork(const QStringList& args) {
    Relay relay;
    relay.routes = args;
    relay.start();
    std::printf("port %d\n", relay.port);
    std::fflush(stdout);
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        int n = 0;
        if (std::sscanf(line, "greet %d", &n) == 1) {
            std::lock_guard lock(relay.m);
            relay.greeting = std::chrono::milliseconds(n);
        } else if (std::sscanf(line, "down %d", &n) == 1) {
            std::lock_guard lock(relay.m);
            relay.down[size_t(n)] = true;
        }
        std::printf("taken %d\n", relay.taken.load());
        std::fflush(stdout);
    }
    // Its sockets end with the process.
    std::_Exit(0);
}

const bool registered = registerChildWork("socket-relay", relayWork);

}  // namespace

SocketRelay::SocketRelay(const QStringList& routes) {
    (void)registered;
    startChildWork(child_, "socket-relay", routes);
    const QByteArray said = answer();
    port_ = said.startsWith("port ") ? said.mid(5).trimmed().toInt() : 0;
}

SocketRelay::~SocketRelay() {
    child_.closeWriteChannel();
    if (!child_.waitForFinished(5000)) {
        child_.kill();
        child_.waitForFinished(5000);
    }
}

QByteArray SocketRelay::answer() {
    while (!child_.canReadLine())
        if (!child_.waitForReadyRead(10000)) return {};
    return child_.readLine();
}

int SocketRelay::order(const QByteArray& line) {
    child_.write(line + '\n');
    child_.waitForBytesWritten(5000);
    const QByteArray said = answer();
    return said.startsWith("taken ") ? said.mid(6).trimmed().toInt() : -1;
}

int SocketRelay::port() const {
    return port_;
}

QString SocketRelay::connectionString(const QString& database) const {
    // The relay speaks to the server's socket: the server takes it for a client of
    // its own machine, with the tests' login.
    QString s = MariaDbDatabase::connectionStringAt(QStringLiteral("relay"), database);
    return s.replace(QLatin1String("SOCKET=relay;"),
                     QStringLiteral("SERVER=127.0.0.1;PORT=%1;").arg(port_));
}

int SocketRelay::taken() {
    return order("taken");
}

void SocketRelay::setGreetingDelay(std::chrono::milliseconds delay) {
    order("greet " + QByteArray::number(qint64(delay.count())));
}

void SocketRelay::setDown(int route) {
    order("down " + QByteArray::number(route));
}

}  // namespace testsupport
