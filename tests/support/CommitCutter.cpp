#include "CommitCutter.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <cstring>
#include <vector>

#include "MariaDb.h"

namespace testsupport {

namespace {

int connectTo(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = path.toLocal8Bit();
    std::strncpy(a.sun_path, p.constData(), sizeof(a.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// One client's connection and its own to the server. The client's bytes are cut
// into protocol packets (three bytes of length, one of sequence, the payload), so
// that a COMMIT is seen whole whatever the reads bring.
struct Pair {
    int client = -1;
    int server = -1;
    QByteArray pending;        // the client's bytes not yet a whole packet
    bool cutAtAnswer = false;  // the server's next bytes end the connection
    int atNextCommand = 0;     // 0, or 1 + the Cut the client's next command meets
    // A COMMIT held back for the server alone, the client's side gone, and when it goes.
    QByteArray late;
    std::chrono::steady_clock::time_point lateAt;
    bool lateSent = false;
    void close() {
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
        client = server = -1;
    }
};

bool isCommit(const QByteArray& packet) {
    // COM_QUERY (3) whose text is COMMIT.
    if (packet.size() < 5 || packet[4] != 3) return false;
    const QByteArray text = packet.mid(5).trimmed().toUpper();
    return text == "COMMIT" || text.startsWith("COMMIT;");
}

// Whether a command carries the text of a statement (COM_QUERY, or the
// COM_STMT_PREPARE of one the driver runs at once) that reads the session's mark.
bool readsTheMark(const QByteArray& packet) {
    return packet.size() > 5 && packet[3] == 0 && (packet[4] == 3 || packet[4] == 0x16) &&
           packet.indexOf("corv_session_mark") > 0;
}

}  // namespace

CommitCutter::CommitCutter(const QString& serverSocket) {
    serverPath_ =
        serverSocket.isEmpty() ? qEnvironmentVariable("CORV_MARIADB_SOCKET") : serverSocket;
    if (serverPath_.isEmpty() || !dir_.isValid()) return;
    path_ = dir_.filePath(QStringLiteral("cut.sock"));
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = path_.toLocal8Bit();
    std::strncpy(a.sun_path, p.constData(), sizeof(a.sun_path) - 1);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        ::listen(listener_, 16) != 0 || ::pipe(wake_) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

CommitCutter::~CommitCutter() {
    if (listener_ < 0) return;
    stop_ = true;
    const char b = 0;
    if (::write(wake_[1], &b, 1) < 0) {
    }
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

QString CommitCutter::connectionString(const QString& database) const {
    return through(MariaDbDatabase::serverConnectionString(database));
}

QString CommitCutter::through(QString connectionString) const {
    return connectionString.replace(QStringLiteral("SOCKET=") + serverPath_,
                                    QStringLiteral("SOCKET=") + path_);
}

void CommitCutter::arm(Cut cut, std::chrono::milliseconds late) {
    made_ = false;
    lateDone_ = false;
    lateAnswered_ = false;
    lateMs_ = int(late.count());
    armed_ = 1 + int(cut);
}

void CommitCutter::sendNewTo(const QString& serverSocket) {
    std::lock_guard lock(serverPathLock_);
    target_ = serverSocket;
}

void CommitCutter::run() {
    std::vector<Pair> pairs;
    char buffer[65536];
    using Clock = std::chrono::steady_clock;
    while (!stop_) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        int timeout = -1;
        for (Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
            if (p.late.isEmpty() || p.lateSent) continue;
            // The late COMMIT goes when its time comes.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(p.lateAt - Clock::now());
            if (left.count() <= 0) {
                p.lateSent = true;
                if (!sendAll(p.server, p.late.constData(), size_t(p.late.size()))) {
                    lateDone_ = true;
                    p.close();
                }
                continue;
            }
            timeout = timeout < 0 ? int(left.count()) : std::min(timeout, int(left.count()));
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0) continue;
        if (fds[1].revents) break;
        // A connection accepted now was not polled yet: only the ones before it have
        // their entries in fds.
        const size_t polled = pairs.size();
        if (fds[0].revents & POLLIN) {
            Pair p;
            p.client = ::accept(listener_, nullptr, nullptr);
            {
                std::lock_guard lock(serverPathLock_);
                p.server = connectTo(target_.isEmpty() ? serverPath_ : target_);
            }
            if (p.client >= 0 && p.server >= 0)
                pairs.push_back(p);
            else
                p.close();
        }
        for (size_t i = 0; i < polled; ++i) {
            Pair& p = pairs[i];
            const short fromClient = fds[2 + 2 * i].revents;
            const short fromServer = fds[3 + 2 * i].revents;
            // Only the server's side is left, waiting for its late COMMIT: what the
            // server answers to it (or its end of the session) ends it.
            if (p.client < 0 && p.server >= 0) {
                if (!fromServer) continue;
                const ssize_t n = ::recv(p.server, buffer, sizeof(buffer), 0);
                if (n > 0 && !p.lateSent) continue;
                if (n > 0) lateAnswered_ = true;
                lateDone_ = true;
                p.close();
                continue;
            }
            if (p.client < 0) continue;
            if (fromServer) {
                const ssize_t n = ::recv(p.server, buffer, sizeof(buffer), 0);
                if (n <= 0 || p.cutAtAnswer || !sendAll(p.client, buffer, size_t(n))) {
                    if (p.cutAtAnswer) made_ = true;
                    p.close();
                    continue;
                }
            }
            if (fromClient) {
                const ssize_t n = ::recv(p.client, buffer, sizeof(buffer), 0);
                if (n <= 0) {
                    p.close();
                    continue;
                }
                p.pending.append(buffer, n);
                while (p.client >= 0 && p.pending.size() >= 4) {
                    const auto* h = reinterpret_cast<const unsigned char*>(p.pending.constData());
                    const qsizetype length = h[0] | (h[1] << 8) | (h[2] << 16);
                    if (p.pending.size() < 4 + length) break;
                    QByteArray packet = p.pending.left(4 + length);
                    p.pending.remove(0, 4 + length);
                    // A command's first packet has the sequence number 0.
                    if (p.atNextCommand - 1 == int(Cut::AtTheNextCommand) && packet[3] == 0) {
                        p.atNextCommand = 0;
                        made_ = true;
                        p.close();
                        break;
                    }
                    // The mark's table named apart, in a text of the same length.
                    if (p.atNextCommand - 1 == int(Cut::NextFindsNoTable) && readsTheMark(packet)) {
                        p.atNextCommand = 0;
                        made_ = true;
                        packet.replace("corv_session_mark", "corv_session_gone");
                    }
                    const int armed = armed_;
                    if (armed != 0 && isCommit(packet)) {
                        armed_ = 0;
                        const Cut cut = Cut(armed - 1);
                        if (cut == Cut::BeforeTheServer) {
                            made_ = true;
                            p.close();
                            break;
                        }
                        if (cut == Cut::LateToTheServer) {
                            made_ = true;
                            p.late = packet;
                            p.lateAt = Clock::now() + std::chrono::milliseconds(lateMs_.load());
                            ::close(p.client);
                            p.client = -1;
                            break;
                        }
                        if (cut == Cut::BeforeTheAnswer)
                            p.cutAtAnswer = true;
                        else
                            p.atNextCommand = armed;
                    }
                    if (!sendAll(p.server, packet.constData(), size_t(packet.size()))) p.close();
                }
            }
        }
        std::erase_if(pairs, [](const Pair& p) { return p.client < 0 && p.server < 0; });
    }
    for (Pair& p : pairs) p.close();
}

}  // namespace testsupport
